#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Version texts of the update manifest.
namespace UpdateVersions {

// The program's version as the manifest writes it: major, minor and
// revision run together ("1.0.0" gives "100").
QString programVersionText();

// "Greater" of the update lists: text compared character by character on
// character codes, so "9" is greater than "10". Equal texts are not greater.
bool textGreater(const QString &a, const QString &b);

// Whether an offered version replaces the installed one: textGreater, except
// that an offer whose number is lower than the installed one is refused when
// both are whole numbers (a replayed old manifest must not downgrade).
bool isNewer(const QString &offered, const QString &installed);

} // namespace UpdateVersions

// One content item of the manifest (section "List" + number).
struct UpdateItem {
    int number = 0;
    QString fileName;    // FN
    QString ageRestrict; // AgeRestrict
    QString latestVer;   // LatestVer
    QString latestInfo;  // Latestinfo: the listed text, unique in the manifest
    QString latestLoc;   // LatestLoc
    QString sha256;      // SHA256 of the item's file
};

// The update manifest (Updt.dll), read through the profile file. A missing
// key reads as an empty text.
struct UpdateManifest {
    QString appLatestVer;
    QString appLatestInfo;
    QString appLatestLoc;
    QString appSha256;
    bool hasCount = false; // LIST/count is present
    // Item sections that exist, numbers 1 to count, in number order. The
    // count may be any number: only the sections in the file are read.
    QList<UpdateItem> items;

    static UpdateManifest read(const QString &path);

    // The first item whose Latestinfo equals the text, or nullptr.
    const UpdateItem *findByInfo(const QString &info) const;
    // Whether the program update is offered: a newer version with a checksum.
    bool offersProgramUpdate(const QString &programVersion) const;
};

// What the Live Update window lists.
struct UpdateList {
    QStringList entries;        // the program update first, then the items
    QList<int> itemNumbers;     // the listed items' numbers, in list order
    bool programUpdate = false; // the first entry is the program update
    bool itemsRead = false;     // the manifest had LIST/count
};

// Files of the application folder that no manifest may replace: the
// program, the user's settings and favourites, and the start-up installer.
QStringList reservedAppFiles();

// Whether an item may be downloaded and installed at all: a plain file name
// that is not reserved, and a checksum to check it against.
bool isInstallable(const UpdateItem &item);

// Builds the list: the program update when offered, then every installable
// item of the user's rating ("18" admits all) whose file is missing from the
// application folder or carries an older VersionInfo/VERSION.
UpdateList buildUpdateList(const UpdateManifest &manifest, const QString &appFolder,
                           const QString &programVersion, const QString &rating);
