/*
 * Recognises DVD, VideoCD and SuperVideoCD discs on mounted drives by finding a track folder and a
 * signature file inside it, matching both names in any letter case. discMode hands out one
 * constant description per kind. searchDisc walks the drive roots in their given order with
 * findEntryAnyCase and returns the first drive that matches. ordinaryFiles and scanDrives supply
 * the file list and the drive list used around that search.
 */
#include "media/disc_search.h"

#include "platform/drives.h"

#include <QDir>
#include <QFileInfo>

// The function-local statics are built on the first call and live for the whole program, so the
// returned reference stays valid. Svcd, and any value outside the two earlier cases, returns svcd.
const DiscMode &discMode(DiscKind kind)
{
    static const DiscMode dvd{DiscKind::Dvd,
                              QStringLiteral("VIDEO_TS"),
                              QStringLiteral("VIDEO_TS.IFO"),
                              QStringLiteral("DVD mode"),
                              QStringLiteral("No DVD Found"),
                              false};
    static const DiscMode vcd{DiscKind::Vcd,
                              QStringLiteral("MPEGAV"),
                              QStringLiteral("AVSEQ01.DAT"),
                              QStringLiteral("VideoCD"),
                              QStringLiteral("No VCD Found"),
                              true};
    static const DiscMode svcd{DiscKind::Svcd,
                               QStringLiteral("MPEG2"),
                               QStringLiteral("AVSEQ01.MPG"),
                               QStringLiteral("SuperVideoCD"),
                               QStringLiteral("No SVCD Found"),
                               true};
    switch (kind) {
    case DiscKind::Dvd:
        return dvd;
    case DiscKind::Vcd:
        return vcd;
    case DiscKind::Svcd:
        break;
    }
    return svcd;
}

// The exact spelling is tried first with a single lookup. Only if that fails is the whole folder
// listed, sorted by name, and the first case-insensitive match is returned, for example "video_ts"
// for "VIDEO_TS".
QString findEntryAnyCase(const QString &folder, const QString &name, bool directory)
{
    const QDir dir(folder);
    const QFileInfo exact(dir.filePath(name));
    if (directory ? exact.isDir() : exact.isFile())
        return name;
    const QDir::Filters filters =
        (directory ? QDir::Dirs : QDir::Files) | QDir::Hidden | QDir::NoDotAndDotDot;
    const QStringList entries = dir.entryList(filters, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

DiscLocation searchDisc(const QStringList &roots, const DiscMode &mode)
{
    for (int i = 0; i < roots.size(); ++i) {
        const QString root = roots.at(i);
        const QString folder = findEntryAnyCase(root, mode.trackFolder, true);
        if (folder.isEmpty())
            continue;
        // The folder name is joined as it is spelt on the disc and given a trailing slash, so
        // callers can append a file name directly. For example, "D:/" and "video_ts" give
        // "D:/video_ts/".
        QString trackFolder = QDir(root).filePath(folder);
        if (!trackFolder.endsWith(QLatin1Char('/')))
            trackFolder += QLatin1Char('/');
        const QString signature = findEntryAnyCase(trackFolder, mode.signatureFile, false);
        // A drive that has the folder but not the signature file is passed over, so a later drive
        // can still match.
        if (signature.isEmpty())
            continue;
        return {int(i), trackFolder, signature};
    }
    return {};
}

QStringList ordinaryFiles(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList scanDrives()
{
    // An empty list is returned when no drive is mounted.
    QStringList roots;
    for (const Drives::Drive &drive : Drives::mountedDrives())
        roots << drive.rootPath;
    return roots;
}
