#pragma once

#include <QString>
#include <QStringList>

// The hidden sorted list of the channel names of one country (List1). It
// behaves like a sorted list box: names are kept in the user's alphabetical
// order without regard to letter case (equal names keep the order they came
// in), and it has a current index that can only be moved onto an existing
// entry.
class ChannelNameList {
public:
    void clear();
    // Sorted insert after every name that compares equal.
    void addItem(const QString &name);
    // Replaces the content with the names, sorted once (stable); the same
    // order as adding them one by one, without the quadratic inserts.
    void setItems(QStringList names);

    int listCount() const { return int(m_items.size()); }
    const QString &list(int index) const { return m_items.at(index); }
    const QStringList &items() const { return m_items; }

    // -1 when nothing is selected.
    int listIndex() const { return m_index; }
    // Moves the current index; -1 deselects. An index outside the list is an
    // invalid value: the call fails and the index stays where it was.
    bool setListIndex(int index);
    // The current name, empty when nothing is selected.
    QString text() const;

    // The order the list keeps: negative, zero or positive.
    static int compareNames(const QString &a, const QString &b);

private:
    QStringList m_items;
    int m_index = -1;
};
