/*
 * Answers section-and-key reads and writes on profile files through the shared parse cache. Reads
 * take the cached document and look up sections, keys and values in it. Writes first check the
 * names and value, then load the document, with a missing file counting as empty. They build the
 * whole new text with TextBuilder from the old lines plus the changed entries, and hand it to
 * writeText, which writes the file and puts the parse of the written bytes back in the cache. Each
 * failure goes through fail(), which records the error and returns false.
 */
#include "profile/cds_cini.h"

#include "profile/profile_cache.h"
#include "profile/profile_document.h"
#include "profile/profile_file.h"

#include <QFile>

#include <cerrno>

namespace {

// The longest value ReadValue gives back.
constexpr qsizetype maxValueLength = 254;

bool hasLineBreak(QStringView text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// Names and keys that could not be read back as written (a line break, a
// section name with "]", a key with "=" or starting with "[") are refused:
// they would split the line or turn it into a section.
bool writableSection(QStringView section)
{
    return !hasLineBreak(section) && !section.contains(u']');
}

bool writableKey(QStringView key)
{
    return !hasLineBreak(key) && !key.contains(u'=') && !key.trimmed().startsWith(u'[');
}

// Builds the new text of a file line by line, each line ended by CR LF.
class TextBuilder {
public:
    explicit TextBuilder(const ProfileDocument &doc) : m_doc(doc)
    {
        // The old text's size, plus one character per line and 256 spare, is only a starting
        // estimate; the string still grows past it when needed.
        m_text.reserve(doc.text().size() + doc.lineCount() + 256);
    }
    void copyLines(qsizetype from, qsizetype to)
    {
        for (qsizetype i = from; i < to; ++i)
            addLine(m_doc.lineText(i));
    }
    void addLine(QStringView line)
    {
        m_text += line;
        m_text += u"\r\n";
    }
    void addEntry(QStringView key, QStringView value)
    {
        m_text += key;
        m_text += u'=';
        addLine(value);
    }
    void addHeader(QStringView section)
    {
        m_text += u'[';
        m_text += section.trimmed();
        addLine(u"]");
    }
    // Moves the text out, so it is meant to be called once, after the last line.
    QString take() { return std::move(m_text); }

private:
    const ProfileDocument &m_doc;
    QString m_text;
};

} // namespace

void CDS_CIni::setFilename(const QString &filename)
{
    m_filename = filename;
    // The encoded name is what the file calls and the cache's stat and read use; the QString name
    // is the cache's key.
    m_nativeFilename = QFile::encodeName(filename);
}

bool CDS_CIni::fail(int error)
{
    return fail(ProfileFile::errorText(error), error);
}

bool CDS_CIni::fail(const QString &description, int error)
{
    m_lastErrorCode = error;
    // The description is cut to 255 characters; the errno is kept as given, 0 when the failure has
    // none.
    m_lastErrorDescription = description.left(255);
    return false;
}

bool CDS_CIni::checkFilename()
{
    if (!m_filename.isEmpty())
        return true;
    // Code 0, as a missing filename has no errno.
    return fail(QStringLiteral("No filename specified"), 0);
}

std::shared_ptr<const ProfileDocument> CDS_CIni::loadForRead()
{
    if (!checkFilename())
        return nullptr;
    int error = 0;
    // The cache decides whether the file must be read again; on failure it fills error with the
    // errno passed to fail().
    auto doc = ProfileCache::shared().load(m_filename, m_nativeFilename, error);
    if (!doc)
        fail(error);
    return doc;
}

std::shared_ptr<const ProfileDocument> CDS_CIni::loadForWrite()
{
    int error = 0;
    // No checkFilename here: both write operations call it before loading.
    auto doc = ProfileCache::shared().load(m_filename, m_nativeFilename, error);
    if (doc)
        return doc;
    // Only ENOENT counts as an empty file, so the write creates it; any other errno fails and
    // nothing is written.
    if (error == ENOENT)
        return ProfileDocument::parse(QString());
    fail(error);
    return nullptr;
}

bool CDS_CIni::ReadValue(const QString &section, const QString &key, QString &value)
{
    const auto doc = loadForRead();
    if (!doc)
        return false;
    const qsizetype s = doc->findSection(section);
    // A missing section and a missing key both give -1, and fail(0) leaves value as passed.
    const qsizetype line = s < 0 ? -1 : doc->findKey(s, key);
    if (line < 0)
        return fail(0);
    QStringView found = doc->value(line);
    // An empty value fails just like a missing key, so callers cannot tell the two apart.
    if (found.isEmpty())
        return fail(0);
    if (found.size() > maxValueLength) {
        // Never cut a character in half.
        const bool split = found[maxValueLength - 1].isHighSurrogate();
        found = found.first(split ? maxValueLength - 1 : maxValueLength);
    }
    value = found.toString();
    return true;
}

bool CDS_CIni::ReadSection(const QString &section, QStringList &keys, QStringList &values)
{
    const auto doc = loadForRead();
    if (!doc)
        return false;
    const qsizetype s = doc->findSection(section);
    if (s < 0)
        return fail(0);
    // The body runs from the line after headerLine up to, but not including, endLine; that count
    // bounds the entries, so the reserve below always suffices.
    const ProfileDocument::Section &sec = doc->sections()[size_t(s)];

    QStringList newKeys;
    QStringList newValues;
    newKeys.reserve(sec.endLine - sec.headerLine);
    newValues.reserve(sec.endLine - sec.headerLine);
    bool complete = true;
    for (qsizetype i = sec.headerLine + 1; i < sec.endLine; ++i) {
        // Blank lines are skipped, a negative kind (a line without "=") stops the walk after one
        // empty key and value, and any other kind is read as an entry.
        const qint32 kind = doc->line(i).equals;
        if (kind == ProfileDocument::Blank)
            continue;
        if (kind < 0) {
            newKeys.append(QString());
            newValues.append(QString());
            complete = false;
            break;
        }
        newKeys.append(doc->key(i).toString());
        newValues.append(doc->value(i).toString());
    }
    // Taken when the section holds only blank lines, leaving the lists as passed; a line without
    // "=" first in the section still gives one empty pair, so that case goes on and returns false.
    if (newKeys.isEmpty())
        return fail(0);
    keys = std::move(newKeys);
    values = std::move(newValues);
    // The lists are replaced before the result is known, so a stopped walk hands back its partial
    // lists with false and error code 0.
    return complete || fail(0);
}

bool CDS_CIni::Enum_SectionNames(QStringList &names)
{
    const auto doc = loadForRead();
    if (!doc)
        return false;
    // A file without sections fails and leaves names as passed.
    if (doc->sections().empty())
        return fail(0);
    QStringList found;
    found.reserve(qsizetype(doc->sections().size()));
    for (const auto &section : doc->sections())
        found.append(section.name);
    names = std::move(found);
    return true;
}

bool CDS_CIni::WriteValue(const QString &section, const QString &key, const QString &value)
{
    if (!checkFilename())
        return false;
    // Checked before the file is loaded, so a refused name or value never touches the file or the
    // cache.
    if (!writableSection(section) || !writableKey(key) || hasLineBreak(value))
        return fail(EINVAL);
    const auto doc = loadForWrite();
    if (!doc)
        return false;

    TextBuilder out(*doc);
    const qsizetype s = doc->findSection(section);
    if (s < 0) {
        // Missing section: every old line is kept, and the new section with its one entry goes at
        // the end.
        out.copyLines(0, doc->lineCount());
        out.addHeader(section);
        out.addEntry(key.trimmed(), value);
    } else if (const qsizetype line = doc->findKey(s, key); line >= 0) {
        // The key keeps its spelling in the file; only the value changes.
        out.copyLines(0, line);
        out.addEntry(doc->rawKey(line), value);
        out.copyLines(line + 1, doc->lineCount());
    } else {
        // The new entry goes after the section's last entry and ahead of its trailing blank lines,
        // which stay between it and the next section.
        const qsizetype at = doc->sectionContentEnd(s);
        out.copyLines(0, at);
        out.addEntry(key.trimmed(), value);
        out.copyLines(at, doc->lineCount());
    }
    // The document's encoding decides how writeText encodes the new text.
    return writeText(out.take(), doc->encoding());
}

bool CDS_CIni::WriteSection(const QString &section, const QStringList &keys,
                            const QStringList &values)
{
    if (!checkFilename())
        return false;
    // Checked before the names, so mismatched lists fail with their own description.
    if (keys.size() != values.size())
        return fail(QStringLiteral("Key array and Value array must be of the same size"), EINVAL);
    bool writable = writableSection(section);
    for (qsizetype i = 0; writable && i < keys.size(); ++i)
        writable = writableKey(keys[i]) && !hasLineBreak(values[i]);
    if (!writable)
        return fail(EINVAL);
    const auto doc = loadForWrite();
    if (!doc)
        return false;

    TextBuilder out(*doc);
    const qsizetype s = doc->findSection(section);
    // rest is the first old line copied after the new entries; for a missing section nothing is
    // left to copy.
    qsizetype rest = doc->lineCount();
    if (s < 0) {
        out.copyLines(0, doc->lineCount());
        out.addHeader(section);
    } else {
        // Blank lines after the old entries still separate it from the next section.
        out.copyLines(0, doc->sections()[size_t(s)].headerLine + 1);
        rest = doc->sectionContentEnd(s);
    }
    for (qsizetype i = 0; i < keys.size(); ++i)
        out.addEntry(keys[i].trimmed(), values[i]);
    out.copyLines(rest, doc->lineCount());
    return writeText(out.take(), doc->encoding());
}

bool CDS_CIni::writeText(const QString &text, ProfileEncoding encoding)
{
    // A UTF-16 file stays UTF-16; the others are written as UTF-8, which
    // cannot hold a half of a surrogate pair: refused, as it would not read
    // back as written.
    QByteArray bytes;
    // EINVAL when the text cannot be encoded in the chosen encoding.
    if (!encodeProfileText(text, encoding, bytes))
        return fail(EINVAL);
    struct stat st;
    int error = 0;
    // st is filled with the written file's status, whose stamp goes into the cache entry.
    if (!ProfileFile::writeFile(m_nativeFilename, bytes, st, error))
        return fail(error);
    // Parsed from the bytes, so the cache holds exactly what a fresh read would.
    ProfileCache::shared().store(m_filename, ProfileDocument::fromBytes(bytes), bytes, st);
    return true;
}
