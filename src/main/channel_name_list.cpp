/*
 * Keeps the sorted name list and its selection index in step. NameOrder supplies both the
 * comparison and the bulk sort. Each change of content either resets m_index to -1 or shifts it,
 * so it stays either -1 or a valid entry.
 */
#include "main/channel_name_list.h"

#include "text/name_order.h"

#include <algorithm>

void ChannelNameList::clear()
{
    m_items.clear();
    m_index = -1;
}

int ChannelNameList::compareNames(const QString &a, const QString &b)
{
    return NameOrder::compare(a, b);
}

void ChannelNameList::addItem(const QString &name)
{
    const auto pos =
        std::upper_bound(m_items.cbegin(), m_items.cend(), name,
                         [](const QString &x, const QString &y) { return compareNames(x, y) < 0; });
    // upper_bound gives the position after the last equal name. Inserting into four names with the
    // selection on index 2 and at = 1 moves the selection to 3, which is still the same name.
    const auto at = int(pos - m_items.cbegin());
    m_items.insert(at, name);
    // A list box keeps its selection on the same entry when one is inserted above it.
    if (m_index >= at)
        ++m_index;
}

void ChannelNameList::setItems(QStringList names)
{
    NameOrder::sort(names);
    m_items = std::move(names);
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
    // With no selection this returns an empty string instead of reading m_items at -1.
    return m_index >= 0 ? m_items.at(m_index) : QString();
}
