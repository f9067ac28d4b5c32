#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <sys/stat.h>

// What the file system tells about a file's content without reading it. Any
// change of content changes the change time (ctime), which no program can set.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;

    static FileStamp of(const struct stat &st);
    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

// Plain POSIX file access for profile files, so that failures keep their
// errno (the description shown to the user is made from it).
namespace ProfileFile {

// Bigger files are refused: a profile file is a few MB at most, and a
// mistaken path must not fill the memory.
inline constexpr qint64 maxFileSize = qint64(256) * 1024 * 1024;

// stat() of a regular file. A folder fails with EISDIR, another kind of
// file (pipe, device) with ENODEV, a missing folder on the way with ENOTDIR.
bool statFile(const QByteArray &path, struct stat &st, int &error);

// Reads the whole regular file; st describes what was read.
bool readFile(const QByteArray &path, QByteArray &bytes, struct stat &st, int &error);

// Replaces the file with bytes so that it is never torn: the bytes go to a
// temporary file beside it, which is synced and renamed over the old file.
// A file or folder without any write permission bits counts as read-only for
// everyone (root too), as renaming would otherwise replace it silently.
// On failure the old file is unchanged. stat receives the new file.
bool writeFile(const QByteArray &path, QByteArrayView bytes, struct stat &st, int &error);

// The description of an errno value in the program's usual wording; 0 gives
// "An unknown error has occured".
QString errorText(int error);

} // namespace ProfileFile
