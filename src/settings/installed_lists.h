#pragma once

#include <QList>
#include <QString>

struct AppError;

// The additional channel lists installed in the application folder, as the
// settings window offers them for removal.
struct InstalledList {
    QString name;     // what the user sees: the file name up to its last "."
    QString fileName; // the file itself, e.g. "Sports.chn" or "Sports.CHN"
};

// Every file of appDir whose name contains ".chn" (in any letter case, as
// the main window's additional menu finds them), in alphabetical order,
// except the shipped lists "TV.chn" and "Rad.chn".
QList<InstalledList> installedLists(const QString &appDir);

// Deletes the list's own file from appDir, and nothing else: a name that is
// not a plain file name, or names a shipped list, is refused. False with
// the reason in *error when the file cannot be deleted.
bool removeInstalledList(const QString &appDir, const InstalledList &list, AppError *error);
