#include "text/name_order.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <vector>

namespace NameOrder {
namespace {

// The collator of the current default locale, made again when it changes.
// The C locale (a desktop without a language, "C.UTF-8") has no collation
// of its own and would order by code point; English stands in for it.
const QCollator &collator()
{
    static QString name;
    static QCollator cached;
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    if (locale.name() != name) {
        name = locale.name();
        cached = QCollator(locale);
        cached.setCaseSensitivity(Qt::CaseInsensitive);
        cached.setNumericMode(false);
        cached.setIgnorePunctuation(false);
    }
    return cached;
}

} // namespace

int compare(const QString &a, const QString &b)
{
    return collator().compare(a, b);
}

void sort(QStringList &names)
{
    // One sort key per name instead of collating on every comparison: a
    // country may hold tens of thousands of names.
    const QCollator &c = collator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(names.size()));
    for (const QString &name : std::as_const(names))
        keys.push_back(c.sortKey(name));
    std::vector<qsizetype> order(size_t(names.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return keys[size_t(a)].compare(keys[size_t(b)]) < 0;
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (qsizetype i : order)
        sorted.append(std::move(names[i]));
    names = std::move(sorted);
}

} // namespace NameOrder
