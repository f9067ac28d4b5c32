/*
 * Finds the local mounted volumes that may hold media. The kernel mount table is read, each entry
 * is classed from its file-system type and mount point alone, and pseudo, network and unknown
 * entries are dropped. parseMountTable turns text into entries, kindOf classes one entry, and
 * drivesFromMounts filters, removes repeats and sorts; mountedDrives then checks each remaining
 * folder on disk. A shared provider function, when set, replaces all of this for mountedDrives.
 */
#include "platform/drives.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>

namespace Drives {
namespace {

Provider &provider()
{
    static Provider p;
    return p;
}

// Types whose data lives on another machine. Touching such a mount may
// block for minutes when its server is gone, so they are never listed.
bool isNetworkType(const QString &type)
{
    static const QSet<QString> types = {
        QStringLiteral("nfs"),
        QStringLiteral("nfs4"),
        QStringLiteral("cifs"),
        QStringLiteral("smb"),
        QStringLiteral("smb3"),
        QStringLiteral("smbfs"),
        QStringLiteral("ncpfs"),
        QStringLiteral("afs"),
        QStringLiteral("coda"),
        QStringLiteral("ceph"),
        QStringLiteral("glusterfs"),
        QStringLiteral("9p"),
        QStringLiteral("lustre"),
        QStringLiteral("gfs2"),
        QStringLiteral("ocfs2"),
        QStringLiteral("davfs"),
        QStringLiteral("fuse.sshfs"),
        QStringLiteral("fuse.rclone"),
        QStringLiteral("fuse.s3fs"),
        QStringLiteral("fuse.glusterfs"),
        QStringLiteral("fuse.gvfsd-fuse"),
        QStringLiteral("fuse.cephfs"),
    };
    // The prefix test also catches nfs variants that the set does not name.
    return types.contains(type) || type.startsWith(QLatin1String("nfs"));
}

// Kernel and memory file systems: no user's media, no discs.
bool isPseudoType(const QString &type)
{
    static const QSet<QString> types = {
        QStringLiteral("proc"),
        QStringLiteral("sysfs"),
        QStringLiteral("devtmpfs"),
        QStringLiteral("devpts"),
        QStringLiteral("tmpfs"),
        QStringLiteral("ramfs"),
        QStringLiteral("cgroup"),
        QStringLiteral("cgroup2"),
        QStringLiteral("securityfs"),
        QStringLiteral("debugfs"),
        QStringLiteral("tracefs"),
        QStringLiteral("configfs"),
        QStringLiteral("fusectl"),
        QStringLiteral("pstore"),
        QStringLiteral("bpf"),
        QStringLiteral("mqueue"),
        QStringLiteral("hugetlbfs"),
        QStringLiteral("autofs"),
        QStringLiteral("binfmt_misc"),
        QStringLiteral("efivarfs"),
        QStringLiteral("rpc_pipefs"),
        QStringLiteral("nsfs"),
        QStringLiteral("selinuxfs"),
        QStringLiteral("devfs"),
        QStringLiteral("squashfs"),
        QStringLiteral("fuse.portal"),
        QStringLiteral("fuse.lxcfs"),
        QStringLiteral("nfsd"),
        QStringLiteral("overlayfs-meta"),
    };
    return types.contains(type);
}

// "\040" and the other octal escapes of the mount table.
QString unescapeMountField(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        // The backslash needs three characters after it; a shorter tail is copied unchanged.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = false;
            const int value = digits.toInt(&ok, 8);
            // Only a full three-digit octal group is decoded: "\040" becomes a blank and the index
            // skips the digits, while "\04x" fails to parse and the backslash stays literal.
            if (ok && digits.size() == 3) {
                out.append(char(value));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    // The raw bytes become text through QFile::decodeName, which reverses the encoding the file
    // APIs use for names.
    return QFile::decodeName(out);
}

QList<MountEntry> readMountTable()
{
    QFile file(QStringLiteral("/proc/self/mounts"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // /proc files report no size: read to the end as it comes.
    return parseMountTable(file.readAll());
}

QString withTrailingSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace

QList<MountEntry> parseMountTable(const QByteArray &text)
{
    QList<MountEntry> mounts;
    for (const QByteArray &line : text.split('\n')) {
        // After trimming, the line is split on single blanks. The table lists device, mount point
        // and type first, so a line with fewer than three fields is skipped.
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.size() < 3)
            continue;
        mounts.append({unescapeMountField(fields[1]), QString::fromLatin1(fields[2]),
                       unescapeMountField(fields[0])});
    }
    return mounts;
}

Kind kindOf(const MountEntry &entry)
{
    // Lower-cased so that any spelling matches the type sets, which are all lower case.
    const QString type = entry.fileSystemType.toLower();
    if (type.isEmpty() || entry.mountPoint.isEmpty())
        return Kind::Unknown;
    // Network types are tested before pseudo types, so a type that matches both counts as Remote.
    if (isNetworkType(type))
        return Kind::Remote;
    if (isPseudoType(type))
        return Kind::NoRootDirectory;
    if (type == QLatin1String("iso9660") || type == QLatin1String("udf"))
        return Kind::CdRom;
    // Only mounts below /media/ or /run/media/ count as Removable; the folders themselves have no
    // trailing slash and fall through to Fixed.
    const bool mediaFolder = entry.mountPoint.startsWith(QLatin1String("/media/")) ||
                             entry.mountPoint.startsWith(QLatin1String("/run/media/"));
    if (mediaFolder)
        return Kind::Removable;
    return Kind::Fixed;
}

QList<Drive> drivesFromMounts(const QList<MountEntry> &mounts)
{
    QList<Drive> drives;
    QSet<QString> seen;
    for (const MountEntry &entry : mounts) {
        const Kind kind = kindOf(entry);
        if (kind == Kind::Unknown || kind == Kind::NoRootDirectory || kind == Kind::Remote)
            continue;
        // The slash is added before the repeat check, so "/mnt/a" and "/mnt/a/" are one drive, and
        // the first entry's kind wins.
        const QString root = withTrailingSlash(entry.mountPoint);
        if (seen.contains(root))
            continue;
        seen.insert(root);
        drives.append({root, kind});
    }
    // The order is plain text order of root paths, e.g. "/" before "/home/" before "/media/x/".
    std::sort(drives.begin(), drives.end(),
              [](const Drive &a, const Drive &b) { return a.rootPath < b.rootPath; });
    return drives;
}

QList<Drive> mountedDrives()
{
    if (provider())
        return provider()();
    QList<MountEntry> mounts = readMountTable();
    // An empty list means the table could not be opened or had no line with three fields.
    if (mounts.isEmpty()) {
        // No mount table to read: the root volume at least.
        const QStorageInfo root = QStorageInfo::root();
        // The fallback entry goes through the same filter, so a root of a pseudo type still gives
        // no drive.
        mounts.append({root.rootPath(), QString::fromLatin1(root.fileSystemType()),
                       QString::fromLocal8Bit(root.device())});
    }
    QList<Drive> drives;
    for (const Drive &drive : drivesFromMounts(mounts)) {
        // Only local volumes reach this point, so asking about them is safe.
        // A file bind-mounted over another file is no drive.
        if (!QFileInfo(drive.rootPath).isDir())
            continue;
        const QStorageInfo info(drive.rootPath);
        // isReady drops volumes that are mounted but not usable now, such as a disc drive with no
        // disc in it.
        if (info.isValid() && info.isReady())
            drives.append(drive);
    }
    return drives;
}

void setProvider(Provider p)
{
    // An empty function makes mountedDrives read the system again, since it tests whether a
    // provider is set.
    provider() = std::move(p);
}

} // namespace Drives
