#pragma once

#include <QString>
#include <QStringList>

// Whether a name that came from outside (a server, a downloaded list) may
// become a file in one of the program's folders: not empty, no "/" or "\",
// not "." or "..", no NUL, and none of `reserved` (the program's own files
// in that folder, compared exactly).
bool isPlainFileName(const QString &name, const QStringList &reserved = {});
