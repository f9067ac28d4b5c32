#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class ProfileDocument;
enum class ProfileEncoding;

// Reads and writes profile (INI) files by section and key. Point it at a file
// with setFilename(), then call the operations; one instance may serve several
// files one after another. The file format is described in
// profile/profile_document.h.
//
// Every operation returns true on success. On failure it returns false, sets
// LastErrorDescription() and leaves its out-parameters exactly as passed
// (except ReadSection stopped by a line without "=", see there). Callers keep
// a "no list yet" state of their own for a failed ReadSection or
// Enum_SectionNames.
//
// Reads share one parse cache (profile/profile_cache.h), so they are cheap
// yet always see the file's current content. Writes replace the whole file
// atomically, in UTF-8 with CR LF line ends. User-interface thread only.
class CDS_CIni {
public:
    QString filename() const { return m_filename; }
    void setFilename(const QString &filename);
    QString LastErrorDescription() const { return m_lastErrorDescription; }
    // errno of the last failure; 0 when there was none or it had no errno.
    int LastErrorCode() const { return m_lastErrorCode; }

    // The first value of the key in the section, cut to 254 characters. A
    // missing key and an empty value both fail.
    bool ReadValue(const QString &section, const QString &key, QString &value);
    // Every entry of the section in file order, repeated keys included; blank
    // lines are skipped. A line without "=" ends the walk: the lists then hold
    // the entries before it plus one empty key and value, and the result is
    // false. An empty or missing section fails with the lists untouched.
    bool ReadSection(const QString &section, QStringList &keys, QStringList &values);
    // Replaces the value of the key's first line in the section, or adds the
    // line at the end of the section; adds the section (at the end of the
    // file) or the file when missing. Every other line stays as it was.
    bool WriteValue(const QString &section, const QString &key, const QString &value);
    // Replaces all entries of the section with keys[i]=values[i], adding the
    // section when missing.
    bool WriteSection(const QString &section, const QStringList &keys, const QStringList &values);
    // Names of all sections in file order; a file without sections fails.
    bool Enum_SectionNames(QStringList &names);

private:
    bool fail(int error);
    bool fail(const QString &description, int error);
    bool checkFilename();
    // The file's current content, or null after fail().
    std::shared_ptr<const ProfileDocument> loadForRead();
    // The same, but a missing file (not a missing folder) is an empty one.
    std::shared_ptr<const ProfileDocument> loadForWrite();
    // Writes the whole new content of the file and records it in the cache.
    bool writeText(const QString &text, ProfileEncoding encoding);

    QString m_filename;
    QByteArray m_nativeFilename;
    QString m_lastErrorDescription;
    int m_lastErrorCode = 0; // errno of the last failure, 0 when there was none
};
