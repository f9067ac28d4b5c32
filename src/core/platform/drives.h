#pragma once

#include <QList>
#include <QString>
#include <functional>

// The machine's drives: the mounted volumes that may hold media or a disc.
namespace Drives {

// Kinds of drive, in the classic numbering the windows rely on.
enum class Kind {
    Unknown = 0,
    NoRootDirectory = 1,
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
    RamDisk = 6,
};

struct Drive {
    QString rootPath; // mount point, ending in "/"
    Kind kind = Kind::Unknown;
};

// One entry of the mount table, as the system lists it.
struct MountEntry {
    QString mountPoint;
    QString fileSystemType;
    QString device;
};

// The entries of a mount table in the form of /proc/self/mounts (octal
// escapes such as "\040" for a blank decoded).
QList<MountEntry> parseMountTable(const QByteArray &text);

// The kind of a mounted file system, judged from its type alone (no call
// that could touch a network server). Pseudo file systems (proc, tmpfs,
// cgroup, ...) are NoRootDirectory.
Kind kindOf(const MountEntry &entry);

// Drives from a mount table: pseudo and network file systems left out (a
// stale network mount must never be touched), each mount point once, in
// root-path order.
QList<Drive> drivesFromMounts(const QList<MountEntry> &mounts);

// The mounted volumes of this machine (through the test seam when set).
QList<Drive> mountedDrives();

// Test seam: when set, mountedDrives() returns what it gives.
using Provider = std::function<QList<Drive>()>;
void setProvider(Provider provider);

} // namespace Drives
