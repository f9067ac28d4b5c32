#include "main/channel_name_list.h"

#include <algorithm>
#include <numeric>
#include <vector>

void ChannelNameList::clear()
{
    m_items.clear();
    m_index = -1;
}

int ChannelNameList::compareNames(const QString &a, const QString &b)
{
    return a.toCaseFolded().compare(b.toCaseFolded());
}

void ChannelNameList::addItem(const QString &name)
{
    const auto pos =
        std::upper_bound(m_items.cbegin(), m_items.cend(), name,
                         [](const QString &x, const QString &y) { return compareNames(x, y) < 0; });
    const auto at = int(pos - m_items.cbegin());
    m_items.insert(at, name);
    // A list box keeps its selection on the same entry when one is inserted above it.
    if (m_index >= at)
        ++m_index;
}

void ChannelNameList::setItems(QStringList names)
{
    // Fold once instead of on every comparison: a country may hold tens of
    // thousands of names.
    std::vector<QString> folded;
    folded.reserve(size_t(names.size()));
    for (const QString &name : std::as_const(names))
        folded.push_back(name.toCaseFolded());
    std::vector<int> order(size_t(names.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&folded](int a, int b) { return folded[size_t(a)] < folded[size_t(b)]; });
    QStringList sorted;
    sorted.reserve(names.size());
    for (int i : order)
        sorted.append(std::move(names[i]));
    m_items = std::move(sorted);
    m_index = -1;
}

bool ChannelNameList::setListIndex(int index)
{
    if (index < -1 || index >= listCount())
        return false;
    m_index = index;
    return true;
}

QString ChannelNameList::text() const
{
    return m_index >= 0 ? m_items.at(m_index) : QString();
}
