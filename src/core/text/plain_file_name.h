#pragma once

#include <QString>
#include <QStringList>

// Whether a name from outside may become a file in one of the program's
// folders: not empty, no "/" or "\", not "." or "..", no NUL character, and
// not one of the reserved names (compared without regard to case).
bool isPlainFileName(const QString &name, const QStringList &reserved = {});
