#pragma once

#include "profile/profile_document.h"
#include "profile/profile_file.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

// Parsed profile files shared by every CDS_CIni of the process, so that a
// read does not parse an unchanged file again.
//
// Every lookup stats the file and compares device, inode, size, modification
// and change time (to the nanosecond) with what was parsed; any difference
// means the file is read again, so a change made by another accessor, another
// program or an in-place rewrite of the same size is seen by the next read.
// File systems stamp times with a coarse clock, so a file changed moments
// ago could change again without a new stamp: such a recent entry is trusted
// only after its bytes were read again and found equal.
//
// Bounded: a few files, least recently used dropped first. User-interface
// thread only, like the accessors.
class ProfileCache {
public:
    static ProfileCache &shared();

    // The current content of the file, or null with an errno value.
    std::shared_ptr<const ProfileDocument> load(const QString &path, const QByteArray &nativePath,
                                                int &error);
    // Records what a writer has just put into the file (st from after the write).
    void store(const QString &path, std::shared_ptr<const ProfileDocument> doc,
               const QByteArray &bytes, const struct stat &st);
    void remove(const QString &path);
    void clear();

    // Files parsed so far (tests use it to see that reads reuse the cache).
    quint64 parseCount() const { return m_parseCount; }

    static constexpr qsizetype maxFiles = 8;
    static constexpr qsizetype maxCost = qsizetype(192) * 1024 * 1024;
    // Longer than the timestamp step of any common file system (FAT: 2 s).
    static constexpr qint64 racyWindowNs = qint64(2100) * 1000 * 1000;

private:
    struct Entry {
        QString path;
        FileStamp stamp;
        size_t contentHash = 0;
        bool trusted = false;
        std::shared_ptr<const ProfileDocument> doc;
    };

    Entry *find(const QString &path);
    void insertFront(Entry entry);
    void trim();
    static bool trustworthy(const FileStamp &stamp, qint64 nowNs);

    std::vector<Entry> m_entries; // most recently used first
    quint64 m_parseCount = 0;
};
