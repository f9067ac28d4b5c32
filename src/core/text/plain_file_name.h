#pragma once

#include <QStringList>
#include <QStringView>

// Whether a name that came from outside (a server's list, a catalogue, a
// text box) may become a file in one of the program's folders: not empty or
// only blanks, no "/" or "\", not "." or "..", no NUL or other control
// character, at most 255 bytes in UTF-8 (the file system's limit), and not
// one of the folder's reserved names (compared without letter case, so a
// name that only differs in case cannot shadow them either).
bool isPlainFileName(QStringView name, const QStringList &reserved = {});
