/*
 * Maps the 18 row captions onto a window of the sorted name list. fillRows and scrollRows copy
 * names by stepping the list's current index with setListIndex and reading text(), so the index
 * ends on the name after the last one shown, or on the last name. refillRows reads by position and
 * then sets the index to the same place.
 */
#include "main/channel_rows.h"

#include <algorithm>

namespace ChannelRows {

std::optional<int> fillRows(ChannelNameList &list, QStringList &rows, int lastVisibleRow)
{
    if (!list.setListIndex(0))
        return std::nullopt;
    const int count = list.listCount();
    // Three limits apply. With lastVisibleRow 5, 3 names and 18 rows, last is 2 and the return
    // value is 3 - 2 - 1 = 0.
    const int last = std::min({lastVisibleRow, count - 1, int(rows.size()) - 1});
    for (int k = 0; k <= last; ++k) {
        rows[k] = list.text();
        // The step past the last name fails and leaves the index on it.
        list.setListIndex(k + 1);
    }
    // With 20 names and rows 0..5, the result is 20 - 5 - 1 = 14, the largest first name that
    // still fills all six rows.
    return count - last - 1;
}

void scrollRows(ChannelNameList &list, QStringList &rows, int lastVisibleRow, int value)
{
    if (!list.setListIndex(value))
        return;
    // shown counts rows, so lastVisibleRow 5 writes six captions when the list has enough names.
    const int shown = std::min(lastVisibleRow + 1, int(rows.size()));
    for (int k = 1; k <= shown; ++k) {
        rows[k - 1] = list.text();
        // Stepping past the end fails, which stops the loop and leaves the lower rows with their
        // old text.
        if (!list.setListIndex(value + k))
            return;
    }
}

std::optional<Refill> refillRows(ChannelNameList &list, QStringList &rows, int lastVisibleRow,
                                 int firstShown)
{
    for (QString &row : rows)
        row.clear();
    const int count = list.listCount();
    if (count == 0)
        return std::nullopt;
    const int last = std::min({lastVisibleRow, count - 1, int(rows.size()) - 1});
    Refill result;
    result.scrollMaximum = count - last - 1;
    result.firstShown = std::clamp(firstShown, 0, result.scrollMaximum);
    // With 20 names and last 9, the scroll maximum is 10, so a firstShown of 14 is pulled back to
    // 10 and rows show names 10..19.
    for (int r = 0; r <= last; ++r)
        rows[r] = list.list(result.firstShown + r);
    // Leave the index where a filling of these rows would leave it.
    list.setListIndex(std::min(result.firstShown + last + 1, count - 1));
    return result;
}

} // namespace ChannelRows
