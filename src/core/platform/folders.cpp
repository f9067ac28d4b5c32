/*
 * Builds the program's folder and file paths from an environment override, the executable's
 * folder, the platform's generic data location and the home folder; only ensureUserDataFolder
 * creates anything.
 */
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace Folders {

QString appFolder()
{
    const QString overridden = qEnvironmentVariable("TUNELOOM_APP_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);
    return QCoreApplication::applicationDirPath();
}

QString appFile(const QString &name)
{
    return appFolder() + QLatin1Char('/') + name;
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Tuneloom");
}

QString userDataFile(const QString &name)
{
    return userDataFolder() + QLatin1Char('/') + name;
}

bool ensureUserDataFolder()
{
    return QDir().mkpath(userDataFolder());
}

QString defaultDownloadsFolder()
{
    QString base = qEnvironmentVariable("HOMEDRIVE");
    if (base.isEmpty())
        base = QDir::homePath();
    // Trailing slashes are cut so that the join adds exactly one. A bare "/" becomes empty, so the
    // result is "/TNL Downloads" and not "//TNL Downloads".
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base == QLatin1String("/"))
        base.clear();
    return base + QStringLiteral("/TNL Downloads");
}

} // namespace Folders
