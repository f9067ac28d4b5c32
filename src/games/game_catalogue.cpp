/*
 * Answers the games window's questions about the game list profile: its categories, which game
 * numbers exist, the names in a category and a game's location. Each function opens its own
 * CDS_CIni on the file and keeps nothing between calls. gameNumbers decides which games exist, and
 * gameNames and gameLocation visit only those numbers, reading Game<i>, GameType<i> and GameLoc<i>
 * by key.
 */
#include "games/game_catalogue.h"

#include "profile/cds_cini.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace GameCatalogue {

namespace {
// Keys are looked up without regard to case, as the profile file does.
const QRegularExpression kGameKey(QStringLiteral("^game([1-9][0-9]{0,17})$"),
                                  QRegularExpression::CaseInsensitiveOption);

QString value(CDS_CIni &ini, const QString &key)
{
    QString text;
    ini.ReadValue(kSection, key, text);
    return text;
}
} // namespace

bool categories(const QString &file, QStringList *out, AppError *error)
{
    const QFileInfo info(file);
    // A file that does not exist skips the size check and is left for ReadSection to report.
    if (info.exists() && info.size() > kMaxFileBytes) {
        *error = AppError{ErrorNumber::Overflow, QStringLiteral("Games list too large")};
        return false;
    }
    CDS_CIni ini;
    ini.setFilename(file);
    QStringList keys;
    QStringList values;
    // Only a failed read that also gave no keys is an error; a section read with no keys returns
    // true with an empty list.
    if (!ini.ReadSection(kSection, keys, values) && keys.isEmpty()) {
        *error = AppError::fromNumber(ErrorNumber::SubscriptOutOfRange);
        return false;
    }
    QStringList found;
    for (int i = 0; i < keys.size(); ++i) {
        if (keys.at(i).startsWith(QLatin1String("GameType")) && !values.at(i).isEmpty() &&
            !found.contains(values.at(i)))
            found << values.at(i);
    }
    *out = found;
    return true;
}

qint64 gameCount(const QString &file)
{
    CDS_CIni ini;
    ini.setFilename(file);
    bool ok = false;
    // Example: " 12 " trims to 12, while "-3", "0" or "ten" all give 0.
    const qint64 count = value(ini, QStringLiteral("COUNT")).trimmed().toLongLong(&ok);
    return ok && count > 0 ? count : 0;
}

QList<qint64> gameNumbers(const QString &file)
{
    const qint64 count = gameCount(file);
    if (count == 0)
        return {};
    CDS_CIni ini;
    ini.setFilename(file);
    QStringList keys;
    QStringList values;
    ini.ReadSection(kSection, keys, values);
    QList<qint64> numbers;
    for (const QString &key : std::as_const(keys)) {
        const QRegularExpressionMatch match = kGameKey.match(key.trimmed());
        if (!match.hasMatch())
            continue;
        // The pattern allows at most 18 digits, so the number always fits in qint64. With COUNT
        // 10, Game3 gives 3 and game12 gives 12, which is dropped; Game0, Game03 and GameType3 do
        // not match. Sorting and unique keep a single 3 when both Game3 and GAME3 appear.
        const qint64 number = match.captured(1).toLongLong();
        if (number <= count)
            numbers << number;
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

QStringList gameNames(const QString &file, const QString &category)
{
    CDS_CIni ini;
    ini.setFilename(file);
    QStringList names;
    for (const qint64 i : gameNumbers(file)) {
        const QString name = value(ini, QStringLiteral("Game%1").arg(i));
        if (name.isEmpty())
            continue;
        // A null category takes every game; an empty but non-null one keeps only the games whose
        // GameType is empty.
        if (!category.isNull() && value(ini, QStringLiteral("GameType%1").arg(i)) != category)
            continue;
        names << name;
    }
    return names;
}

bool gameLocation(const QString &file, const QString &name, QString *location)
{
    if (name.isEmpty())
        return false;
    CDS_CIni ini;
    ini.setFilename(file);
    for (const qint64 i : gameNumbers(file)) {
        if (value(ini, QStringLiteral("Game%1").arg(i)) == name) {
            *location = value(ini, QStringLiteral("GameLoc%1").arg(i));
            return true;
        }
    }
    return false;
}

void sortLikeListBox(QStringList &names)
{
    // Example: b, Apple, apple sorts to Apple, apple, b, with the two apples kept in input order.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}

int firstMatch(const QStringList &entries, const QString &prefix)
{
    for (int i = 0; i < entries.size(); ++i) {
        // An empty prefix matches the first entry, so an empty search selects the first row.
        if (entries.at(i).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

} // namespace GameCatalogue
