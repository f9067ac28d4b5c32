/*
 * Reads and writes single keys of the settings profile in the application folder, using a fresh
 * profile object for each call. Each reader applies its key's default. The typed getters and
 * setters are thin wrappers over read and write. write turns a failed profile write's error code
 * into the application's error number and a description. resolveDownloadsFolder combines a read,
 * folder creation and a write-back to settle the downloads folder.
 */
#include "settings/settings_file.h"

#include "platform/app_error.h"
#include "platform/folders.h"
#include "profile/cds_cini.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace SettingsFile {
namespace {
const QString General = QStringLiteral("GENERAL");
const QString Vidzone = QStringLiteral("Vidzone");
const QString Servers = QStringLiteral("Servers");

// The run-time number a failed profile write is reported with.
int errorNumberOf(int errnoValue)
{
    // Several codes share one error number, and any value not listed here ends up as the general
    // path/file access error.
    switch (errnoValue) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return ErrorNumber::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
        return ErrorNumber::DiskFull;
    case EIO:
        return ErrorNumber::DeviceIO;
    case ENOENT:
    case ENOTDIR:
        return ErrorNumber::PathNotFound;
    case ENAMETOOLONG:
        return ErrorNumber::BadFileName;
    default:
        return ErrorNumber::PathFileAccess;
    }
}
} // namespace

QString path()
{
    return Folders::appFile(QStringLiteral("Settings.ini"));
}

QString read(const QString &section, const QString &key, const QString &fallback)
{
    CDS_CIni ini;
    ini.setFilename(path());
    QString value = fallback;
    // A failed read leaves the value as passed: the caller's default.
    ini.ReadValue(section, key, value);
    return value;
}

bool write(const QString &section, const QString &key, const QString &value, AppError *error)
{
    CDS_CIni ini;
    ini.setFilename(path());
    if (ini.WriteValue(section, key, value))
        return true;
    if (error) {
        error->number = errorNumberOf(ini.LastErrorCode());
        error->description = ini.LastErrorDescription();
        // The profile's own description is kept; the generic text for the number is used only when
        // the profile gives none.
        if (error->description.isEmpty())
            error->description = errorDescription(error->number);
    }
    return false;
}

QString language()
{
    return read(General, QStringLiteral("Language"));
}

bool setLanguage(const QString &name, AppError *error)
{
    return write(General, QStringLiteral("Language"), name, error);
}

QString autoUpdateRaw()
{
    return read(General, QStringLiteral("AUTOUPDATE"));
}

bool autoUpdate()
{
    const QString value = autoUpdateRaw();
    // The match is exact, with no trimming. Example: "" gives true and "1" gives true, while "0",
    // "yes" and " 1" all give false.
    return value.isEmpty() || value == QLatin1String("1");
}

bool setAutoUpdate(bool on, AppError *error)
{
    return write(General, QStringLiteral("AUTOUPDATE"),
                 on ? QStringLiteral("1") : QStringLiteral("0"), error);
}

QString contentRating()
{
    return read(General, QStringLiteral("CONTENTRATING"), QStringLiteral("0"));
}

bool setContentRating(const QString &rating, AppError *error)
{
    return write(General, QStringLiteral("CONTENTRATING"), rating, error);
}

bool setFont(const QString &font)
{
    // No error object is passed, so a failure shows only in the return value.
    return write(General, QStringLiteral("Font"), font);
}

bool setFontsize(const QString &size)
{
    return write(General, QStringLiteral("Fontsize"), size);
}

QString savePath()
{
    return read(Vidzone, QStringLiteral("SavePath"));
}

bool setSavePath(const QString &folder, AppError *error)
{
    return write(Vidzone, QStringLiteral("SavePath"), folder, error);
}

QString resolveDownloadsFolder(bool trailingSeparator)
{
    const QString stored = savePath();
    // Only a path naming an existing plain file is refused; a folder that
    // does not exist (yet) is the user's choice and is kept as it is.
    if (!stored.isEmpty() && !QFileInfo(stored).isFile())
        return stored;

    QString folder = Folders::defaultDownloadsFolder();
    // The folder is created before it is stored, so a later call finds a real folder. A value
    // stored with a trailing "/" is returned unchanged by the first branch next time.
    QDir().mkpath(folder);
    if (trailingSeparator)
        folder += QLatin1Char('/');
    setSavePath(folder);
    return folder;
}

QString contentServer()
{
    QString base =
        read(Servers, QStringLiteral("Content"), QStringLiteral("http://127.0.0.1:8777")).trimmed();
    // Callers append "/LiveV2/..."; a stored trailing "/" would double it.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString vendorWebsite()
{
    return read(Servers, QStringLiteral("Website"), QStringLiteral("https://tuneloom.example.org"))
        .trimmed();
}

QString updatePublicKey()
{
    return read(QStringLiteral("Update"), QStringLiteral("PublicKey")).trimmed();
}

} // namespace SettingsFile
