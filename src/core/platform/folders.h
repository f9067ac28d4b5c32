#pragma once

#include <QString>

// The program's folders. The application folder holds the shipped and
// installed data files beside the executable; the per-user folder holds
// downloads of Live Update and other per-user files.
namespace Folders {

// Folder of the executable, or TUNELOOM_APP_DIR when that is set.
QString appFolder();
// appFolder() + "/" + name
QString appFile(const QString &name);

// ~/.local/share/Tuneloom (the platform's generic data location).
QString userDataFolder();
QString userDataFile(const QString &name);
// Creates the per-user folder; failures are ignored by callers.
bool ensureUserDataFolder();

// HOMEDRIVE when set, else HOME, + "/TNL Downloads" (no trailing separator).
QString defaultDownloadsFolder();

} // namespace Folders
