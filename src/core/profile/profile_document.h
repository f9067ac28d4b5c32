#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

// How a profile file's bytes stand for its text.
enum class ProfileEncoding {
    Utf8,    // UTF-8 (a BOM is dropped), lines that are not UTF-8 read as Windows-1252
    Utf16LE, // marked by its byte-order mark, kept on writing
    Utf16BE,
};

// The parsed form of one profile (INI) file, read-only once built.
//
// Format rules, shared by every reader and writer of profile files:
// - A line ends at CR LF, LF or a lone CR; a missing final terminator is fine.
// - A line whose first non-blank character is "[" opens a section. Its name is
//   the text up to the first "]" (or the line end when there is none), with
//   blanks around it removed: "[ UK ]" is the section "UK".
// - Lines holding only blanks belong to no entry: readers skip them, writers
//   keep them where they are.
// - Any other line is an entry when it holds "=": the key is the text before
//   the first "=" with surrounding blanks removed, the value everything after
//   it exactly as written (blanks and further "=" included). ReadValue and
//   ReadSection both use these keys and values, so they always agree.
// - A non-blank line without "=" holds no key; ReadSection stops at it.
// - Lines before the first section belong to no section.
// - Section names and keys compare without regard to letter case; the first
//   section of a name and the first line of a key in it win.
// - There are no comment lines: ";x=1" is the key ";x".
class ProfileDocument {
public:
    // What a line is; the values below 0 are kinds, 0 and above is the
    // offset of the first "=" in an entry line.
    enum LineKind : qint32 { Plain = -1, Blank = -2, Header = -3 };

    struct Line {
        qint32 start = 0;   // offset of the line in text()
        qint32 length = 0;  // without the terminator
        qint32 equals = -1; // offset of the first "=" from start, or a LineKind
    };

    struct Section {
        QString name;          // blanks removed, letter case as written
        qint32 headerLine = 0; // index of the "[...]" line
        qint32 endLine = 0;    // one past its last line (next header or end)
    };

    ProfileDocument() = default;
    ProfileDocument(const ProfileDocument &) = delete;
    ProfileDocument &operator=(const ProfileDocument &) = delete;

    // Builds the document from decoded text.
    static std::shared_ptr<ProfileDocument> parse(QString text);
    // Builds the document from a file's bytes, remembering their encoding.
    static std::shared_ptr<ProfileDocument> fromBytes(QByteArrayView bytes);

    ProfileEncoding encoding() const { return m_encoding; }

    const QString &text() const { return m_text; }
    qsizetype lineCount() const { return qsizetype(m_lines.size()); }
    const Line &line(qsizetype index) const { return m_lines[size_t(index)]; }
    QStringView lineText(qsizetype index) const;
    // Key (blanks removed) and value (as written) of an entry line.
    QStringView key(qsizetype index) const;
    QStringView value(qsizetype index) const;
    // The text of an entry line before its "=", as written.
    QStringView rawKey(qsizetype index) const;

    const std::vector<Section> &sections() const { return m_sections; }
    // Index of the first section of that name (blanks around it ignored), or -1.
    qsizetype findSection(QStringView name) const;
    // Line index of the first entry of that key in the section, or -1. The
    // section's key table is built on its first lookup.
    qsizetype findKey(qsizetype section, QStringView key) const;
    // One past the last non-blank line of the section: where a new entry goes,
    // keeping the blank lines that separate it from the next section.
    qsizetype sectionContentEnd(qsizetype section) const;

    // Rough memory held, for the cache's budget.
    qsizetype memoryCost() const;

    // Normal form of a section name or key for lookups.
    static QString lookupForm(QStringView name);

private:
    QString m_text;
    ProfileEncoding m_encoding = ProfileEncoding::Utf8;
    std::vector<Line> m_lines;
    std::vector<Section> m_sections;
    QHash<QString, qint32> m_sectionIndex;
    // Built lazily per section: lookup form of a key -> first line with it.
    mutable std::vector<std::unique_ptr<QHash<QString, qint32>>> m_keyIndex;
};

struct DecodedProfile {
    QString text;
    ProfileEncoding encoding = ProfileEncoding::Utf8;
};

// Decodes the bytes of a profile file. Without a UTF-16 byte-order mark each
// line is UTF-8 when it is valid UTF-8 and Windows-1252 otherwise (lists
// made on Windows), so one stray byte garbles nothing but its own line.
// UTF-16 is taken code unit by code unit, an unpaired surrogate included.
// Either way the text holds everything the bytes said, so writing it back
// changes no entry.
DecodedProfile decodeProfile(QByteArrayView bytes);
QString decodeProfileBytes(QByteArrayView bytes);

// The bytes to store text in a file of that encoding (UTF-16 with its
// byte-order mark). UTF-8 cannot hold an unpaired surrogate: false then.
bool encodeProfileText(const QString &text, ProfileEncoding encoding, QByteArray &bytes);

// Windows-1252 to text; the five unassigned bytes map to the C1 controls of
// the same number, as Windows itself does.
QString decodeWindows1252(QByteArrayView bytes);
