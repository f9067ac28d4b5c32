#pragma once

#include <QString>
#include <QStringList>

// The three kinds of video disc and how each is recognised on a drive.
enum class DiscKind { Dvd, Vcd, Svcd };

struct DiscMode {
    DiscKind kind;
    QString trackFolder;   // relative to the drive root: "VIDEO_TS"
    QString signatureFile; // inside the track folder: "VIDEO_TS.IFO"
    QString modeCaption;   // "DVD mode"
    QString notFoundText;  // "No DVD Found"
    bool autoNext;         // "Auto Next" after loading
};

const DiscMode &discMode(DiscKind kind);

// Where a disc was found: the drive's index in the list, the track folder as
// it is spelt on the disc (ending in "/") and the signature file's name.
struct DiscLocation {
    int driveIndex = -1;
    QString trackFolder;
    QString signatureFile;

    bool found() const { return driveIndex >= 0; }
};

// The name of the entry of `folder` called `name` in any letter case (an ISO
// 9660 disc may show "video_ts"), preferring the exact spelling; empty when
// there is none. Directories when `directory`, ordinary files otherwise.
QString findEntryAnyCase(const QString &folder, const QString &name, bool directory);

// The first drive root (each ending in "/") in order that holds the mode's
// signature file.
DiscLocation searchDisc(const QStringList &roots, const DiscMode &mode);

// The ordinary files of a folder, by name (hidden ones included, as a disc
// lists them); empty when the folder cannot be read.
QStringList ordinaryFiles(const QString &folder);

// The drive list: the roots of the mounted local volumes, in root order.
QStringList scanDrives();
