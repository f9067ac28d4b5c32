#include "profile/profile_file.h"

#include "platform/app_error.h"

#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FileStamp FileStamp::of(const struct stat &st)
{
    FileStamp s;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

namespace ProfileFile {
namespace {

QByteArray parentOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

// A missing file in a missing folder reads as a missing path.
int missingError(const QByteArray &path)
{
    struct stat st;
    const QByteArray parent = parentOf(path);
    if (::stat(parent.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return ENOTDIR;
    return ENOENT;
}

int kindError(const struct stat &st)
{
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return ENODEV;
    return 0;
}

bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(std::min<qsizetype>(size, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// A temporary file younger than this may belong to a writer that has just
// made it and not yet taken its lock.
constexpr time_t kStaleTempSeconds = 10;

QByteArray tempPrefix(const QByteArray &base)
{
    return "." + base + ".tmp-";
}

// "." + base + ".tmp-" + up to 16 lowercase hex digits: the names writeFile
// gives its temporary files, and nothing else.
bool isTempName(const char *name, const QByteArray &prefix)
{
    const size_t length = std::strlen(name);
    const auto prefixLength = size_t(prefix.size());
    if (length <= prefixLength || length > prefixLength + 16 ||
        std::memcmp(name, prefix.constData(), prefixLength) != 0)
        return false;
    for (size_t i = prefixLength; i < length; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// Removes what writers of this file left behind when they died before
// their rename. A writer holds a lock on its temporary file until the
// rename, so a file whose lock is free (and that is not brand new) is an
// orphan. Only regular files of this user with exactly our names are
// touched.
void removeStaleTemps(const QByteArray &folder, const QByteArray &base)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const QByteArray prefix = tempPrefix(base);
    const time_t now = std::time(nullptr);
    while (const dirent *entry = ::readdir(dir)) {
        if (!isTempName(entry->d_name, prefix))
            continue;
        const QByteArray path = folder + '/' + entry->d_name;
        struct stat st;
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || now - st.st_mtime < kStaleTempSeconds)
            continue;
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace

bool statFile(const QByteArray &path, struct stat &st, int &error)
{
    if (::stat(path.constData(), &st) != 0) {
        error = errno == ENOENT ? missingError(path) : errno;
        return false;
    }
    error = kindError(st);
    return error == 0;
}

bool readFile(const QByteArray &path, QByteArray &bytes, struct stat &st, int &error)
{
    // O_NONBLOCK: a pipe given as the path must not hang the window.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = errno == ENOENT ? missingError(path) : errno;
        return false;
    }
    bool ok = false;
    if (::fstat(fd, &st) != 0) {
        error = errno;
    } else if ((error = kindError(st)) != 0) {
    } else if (st.st_size > maxFileSize) {
        error = EFBIG;
    } else {
        bytes.resize(qsizetype(st.st_size));
        qsizetype filled = 0;
        ok = true;
        for (;;) {
            // The file may grow while it is read: read up to the end anyway.
            if (filled == bytes.size()) {
                if (bytes.size() >= maxFileSize) {
                    error = EFBIG;
                    ok = false;
                    break;
                }
                bytes.resize(std::min<qsizetype>(maxFileSize, bytes.size() + 65536));
            }
            const ssize_t n = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                error = errno;
                ok = false;
                break;
            }
            if (n == 0)
                break;
            filled += n;
        }
        bytes.truncate(filled);
    }
    ::close(fd);
    if (!ok)
        bytes.clear();
    return ok;
}

bool writeFile(const QByteArray &path, QByteArrayView bytes, struct stat &st, int &error)
{
    QByteArray target = path;
    struct stat old;
    bool exists = false;
    if (::lstat(path.constData(), &old) == 0) {
        if (S_ISLNK(old.st_mode)) {
            // Write through a link to the file it names, keeping the link.
            char resolved[PATH_MAX];
            if (!::realpath(path.constData(), resolved)) {
                error = errno == ENOENT ? ENOTDIR : errno;
                return false;
            }
            target = QByteArray(resolved);
            if (::stat(target.constData(), &old) != 0) {
                error = errno;
                return false;
            }
        }
        exists = true;
        if ((error = kindError(old)) != 0)
            return false;
        if (::access(target.constData(), W_OK) != 0) {
            error = errno;
            return false;
        }
        if ((old.st_mode & 0222) == 0) {
            error = EACCES;
            return false;
        }
    } else if (errno != ENOENT) {
        error = errno;
        return false;
    }
    if (target.endsWith('/')) {
        error = EISDIR;
        return false;
    }

    const QByteArray folder = parentOf(target);
    struct stat dirSt;
    if (::stat(folder.constData(), &dirSt) != 0 || !S_ISDIR(dirSt.st_mode)) {
        error = ENOTDIR;
        return false;
    }
    if (::access(folder.constData(), W_OK | X_OK) != 0) {
        error = errno;
        return false;
    }
    if ((dirSt.st_mode & 0222) == 0) {
        error = EACCES;
        return false;
    }

    const QByteArray base = target.mid(target.lastIndexOf('/') + 1);
    removeStaleTemps(folder, base);
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = folder + '/' + tempPrefix(base) +
               QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    exists ? (old.st_mode & 0777) : 0666);
        if (fd < 0 && errno != EEXIST) {
            error = errno;
            return false;
        }
    }
    if (fd < 0) {
        error = EEXIST;
        return false;
    }
    // Held until the file has its final name (see removeStaleTemps).
    (void)::flock(fd, LOCK_EX | LOCK_NB);
    if (exists) {
        // Keep the old file's mode and, when allowed, its owner.
        (void)::fchmod(fd, old.st_mode & 07777);
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            (void)::fchown(fd, old.st_uid, old.st_gid);
    }
    bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    if (!ok)
        error = errno;
    // Renamed while still open, so the lock lasts as long as the name.
    if (ok && ::rename(temp.constData(), target.constData()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok)
        ::unlink(temp.constData());
    ::close(fd);
    if (!ok)
        return false;
    // Make the rename itself durable; a failure here loses nothing already written.
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
    if (::stat(target.constData(), &st) != 0)
        std::memset(&st, 0, sizeof st);
    error = 0;
    return true;
}

QString errorText(int error)
{
    switch (error) {
    case 0:
        return QStringLiteral("An unknown error has occured");
    case ENOENT:
        return errorDescription(ErrorNumber::FileNotFound);
    case ENOTDIR:
        return errorDescription(ErrorNumber::PathNotFound);
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return errorDescription(ErrorNumber::PermissionDenied);
    case ENOSPC:
    case EDQUOT:
        return errorDescription(ErrorNumber::DiskFull);
    case EIO:
        return errorDescription(ErrorNumber::DeviceIO);
    case EISDIR:
    case ENODEV:
        return errorDescription(ErrorNumber::PathFileAccess);
    case ENAMETOOLONG:
        return errorDescription(ErrorNumber::BadFileName);
    case EINVAL:
        return errorDescription(ErrorNumber::InvalidProcedureCall);
    default:
        return QString::fromLocal8Bit(std::strerror(error)).left(255);
    }
}

} // namespace ProfileFile
