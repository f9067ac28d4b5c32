#pragma once

#include "main/channel_name_list.h"

#include <QStringList>
#include <optional>

// How the channel rows of the main window show the sorted name list: a
// window of as many rows as are visible, moved over the list by the scroll
// bar. The functions work on the 18 row captions and move the list's current
// index the way the rows are filled, one name after the other.
namespace ChannelRows {

inline constexpr int kRowCount = 18;
inline constexpr int kAlwaysVisible = 6;

// Fills rows 0..lastVisibleRow from the start of the list. Returns the scroll
// maximum, or nothing when the list is empty (then no row is written and the
// caller reports it). Rows past the last name are not touched.
std::optional<int> fillRows(ChannelNameList &list, QStringList &rows, int lastVisibleRow);

// Shows the names from `value` on. Stops at the end of the list; the rows
// below keep their text. Nothing happens when `value` lies past the list.
void scrollRows(ChannelNameList &list, QStringList &rows, int lastVisibleRow, int value);

struct Refill {
    int scrollMaximum = 0;
    int firstShown = 0; // the name in row 0, also the new scroll value
};

// After the number of visible rows changed: clears all rows and shows the
// names again from `firstShown` (the scroll value), pulled back when the
// larger window would otherwise show empty rows below the last name.
// Nothing but the clearing happens for an empty list.
std::optional<Refill> refillRows(ChannelNameList &list, QStringList &rows, int lastVisibleRow,
                                 int firstShown);

} // namespace ChannelRows
