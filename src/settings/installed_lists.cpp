/*
 * Lists the extra channel list files in the application folder and deletes one on request, leaving
 * the two shipped lists alone in both cases.
 */
#include "settings/installed_lists.h"

#include "platform/app_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Exact, case-sensitive match of the two shipped list names.
bool isShippedList(const QString &fileName)
{
    return fileName == QLatin1String("TV.chn") || fileName == QLatin1String("Rad.chn");
}

// Rejects names that could leave appDir or point at it: empty, ".", "..", any slash or backslash,
// or a NUL character.
bool isPlainName(const QString &fileName)
{
    return !fileName.isEmpty() && fileName != QLatin1String(".") &&
           fileName != QLatin1String("..") && !fileName.contains(QLatin1Char('/')) &&
           !fileName.contains(QLatin1Char('\\')) && !fileName.contains(QChar(0));
}

void setError(AppError *error, int number)
{
    if (error)
        *error = AppError::fromNumber(number);
}
} // namespace

QList<InstalledList> installedLists(const QString &appDir)
{
    const QStringList files = QDir(appDir).entryList({QStringLiteral("*.chn*")}, QDir::Files,
                                                     QDir::Name | QDir::IgnoreCase);
    QList<InstalledList> lists;
    for (const QString &file : files) {
        if (isShippedList(file))
            continue;
        // The display name is everything before the last dot. "Sports.chn" gives "Sports", and
        // "Extra.chn.old", also matched by the pattern, gives "Extra.chn".
        lists.append({file.left(file.lastIndexOf(QLatin1Char('.'))), file});
    }
    return lists;
}

bool removeInstalledList(const QString &appDir, const InstalledList &list, AppError *error)
{
    if (!isPlainName(list.fileName) || isShippedList(list.fileName)) {
        setError(error, ErrorNumber::BadFileName);
        return false;
    }
    const QString path = QDir(appDir).filePath(list.fileName);
    const QFileInfo info(path);
    // exists() is false for a broken symbolic link, so the isSymLink test lets such a link still
    // be removed.
    if (!info.exists() && !info.isSymLink()) {
        setError(error, ErrorNumber::FileNotFound);
        return false;
    }
    if (info.isDir()) {
        setError(error, ErrorNumber::PathFileAccess);
        return false;
    }
    QFile file(path);
    if (file.remove())
        return true;
    setError(error, file.error() == QFileDevice::PermissionsError ? ErrorNumber::PermissionDenied
                                                                  : ErrorNumber::PathFileAccess);
    return false;
}
