#pragma once

#include <QString>

struct AppError;

// The user's preferences in Settings.ini in the application folder. Nothing
// is cached: every reader opens the file at the moment it needs the value and
// applies its own default when the key is missing or empty; every writer
// writes at once. A value written by one window is seen by the next read in
// any other.
namespace SettingsFile {

// Application folder + "/Settings.ini".
QString path();

// Raw access: the value, or `fallback` when the key, section or file is
// missing or the value is empty.
QString read(const QString &section, const QString &key, const QString &fallback = {});
// Writes one value (creating the file and section when missing). A failed
// write returns false and, when asked, says why in *error (the run-time
// number and description shown to the user).
bool write(const QString &section, const QString &key, const QString &value,
           AppError *error = nullptr);

// GENERAL/Language: the chosen caption language, "" when none was chosen.
QString language();
bool setLanguage(const QString &name, AppError *error = nullptr);

// GENERAL/AUTOUPDATE: Live Update runs at start for "1" or a missing value;
// any other value ("0", "yes", ...) suppresses it.
bool autoUpdate();
// The stored text, "" when missing.
QString autoUpdateRaw();
// Writes "1" or "0".
bool setAutoUpdate(bool on, AppError *error = nullptr);

// GENERAL/CONTENTRATING: "0" when missing, otherwise the stored text
// ("18" admits adult content).
QString contentRating();
bool setContentRating(const QString &rating, AppError *error = nullptr);

// GENERAL/Font and GENERAL/Fontsize: kept for the record only.
bool setFont(const QString &font);
bool setFontsize(const QString &size);

// Vidzone/SavePath as stored, "" when missing.
QString savePath();
bool setSavePath(const QString &folder, AppError *error = nullptr);

// The downloads folder to use. A stored SavePath is used as it stands
// unless it names an existing plain file; a missing value or a file falls
// back to the default downloads folder, which is created and written back
// (with a trailing "/" when asked; readers accept both forms). Creation and
// write failures are ignored: the default is still returned.
QString resolveDownloadsFolder(bool trailingSeparator = false);

// Servers/Content: base address of the content server (no trailing "/"),
// "http://127.0.0.1:8777" when missing.
QString contentServer();
// Servers/Website: the vendor's home page opened by "Visit Website".
QString vendorWebsite();

// Update/PublicKey: the minisign public key that Live Update manifests must
// be signed with, "" when none is configured.
QString updatePublicKey();

} // namespace SettingsFile
