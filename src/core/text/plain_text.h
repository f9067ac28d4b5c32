#pragma once

#include <QString>

// Text from channel lists, language files, favourites and streams is shown as
// it is written, never as markup: Qt guesses rich text for labels, tool tips
// and message boxes, and a guessed <img src=/dev/zero> or a table nested
// twenty deep makes the window read a device or lay out for ever. Labels
// take Qt::PlainText; tool tips, which always guess, go through here.
namespace PlainText {

// A tool tip that shows `text` exactly. Text Qt would take for markup is
// escaped and wrapped so that the tool tip shows its characters; any other
// text is returned unchanged.
QString toolTip(const QString &text);

} // namespace PlainText
