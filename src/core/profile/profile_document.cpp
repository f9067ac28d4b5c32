/*
 * Turns a profile file's bytes into text and a line index over that text, and turns text back into
 * bytes. decodeProfile picks the encoding from a byte-order mark, and without one it falls back
 * line by line from UTF-8 to Windows-1252. parse then walks the text once, classing each line as
 * blank, header, entry or plain, and records section ranges and a first-wins name index. A
 * section's key table is built only when findKey first asks for it, in the mutable m_keyIndex that
 * parse sizes to the section count. encodeProfileText turns text back into bytes in the encoding
 * the document remembered.
 */
#include "profile/profile_document.h"

#include <QStringDecoder>

namespace {

// The same blanks as QStringView::trimmed(), so names and keys agree.
bool isBlank(char16_t c)
{
    return QChar::isSpace(c);
}

} // namespace

std::shared_ptr<ProfileDocument> ProfileDocument::parse(QString text)
{
    auto doc = std::make_shared<ProfileDocument>();
    doc->m_text = std::move(text);
    // Lines and sections store offsets into m_text, so the text is moved into the document before
    // scanning; the offsets hold only while m_text stays as parsed.
    const char16_t *p = reinterpret_cast<const char16_t *>(doc->m_text.constData());
    const qsizetype n = doc->m_text.size();

    // Channel lists hold about 30 characters per line.
    doc->m_lines.reserve(size_t(n / 24 + 1));
    qsizetype i = 0;
    while (i < n) {
        Line line;
        line.start = qint32(i);
        // The first "=" is noted for every line, but only a line that turns out to be an entry
        // keeps it.
        qint32 equals = -1;
        while (i < n && p[i] != u'\n' && p[i] != u'\r') {
            if (p[i] == u'=' && equals < 0)
                equals = qint32(i - line.start);
            ++i;
        }
        line.length = qint32(i - line.start);
        // CR LF counts as one terminator and any other CR or LF as one each, so "a\r\r\nb" gives
        // "a", an empty line and "b". A final terminator adds no empty line because the loop stops
        // at n.
        if (i < n) {
            if (p[i] == u'\r' && i + 1 < n && p[i + 1] == u'\n')
                i += 2;
            else
                ++i;
        }

        qsizetype first = line.start;
        const qsizetype end = line.start + line.length;
        while (first < end && isBlank(p[first]))
            ++first;
        if (first == end) {
            line.equals = Blank;
        } else if (p[first] == u'[') {
            line.equals = Header;
            // Without "]" the name runs to the line end; text after "]" is ignored.
            qsizetype close = first + 1;
            while (close < end && p[close] != u']')
                ++close;
            // A header closes the previous section at its own line index; lines before the first
            // header belong to no section.
            if (!doc->m_sections.empty())
                doc->m_sections.back().endLine = qint32(doc->m_lines.size());
            Section section;
            section.name = QStringView(p + first + 1, close - first - 1).trimmed().toString();
            section.headerLine = qint32(doc->m_lines.size());
            // The first section of a name wins.
            const QString lookup = lookupForm(section.name);
            if (!doc->m_sectionIndex.contains(lookup))
                doc->m_sectionIndex.insert(lookup, qint32(doc->m_sections.size()));
            doc->m_sections.push_back(std::move(section));
        } else {
            // For "k = a=b" equals is 2, so value() later returns " a=b".
            line.equals = equals >= 0 ? equals : qint32(Plain);
        }
        doc->m_lines.push_back(line);
    }
    if (!doc->m_sections.empty())
        doc->m_sections.back().endLine = qint32(doc->m_lines.size());
    // One empty slot per section, so findKey can index by section and fill the slot on first use.
    doc->m_keyIndex.resize(doc->m_sections.size());
    return doc;
}

std::shared_ptr<ProfileDocument> ProfileDocument::fromBytes(QByteArrayView bytes)
{
    DecodedProfile decoded = decodeProfile(bytes);
    auto doc = parse(std::move(decoded.text));
    doc->m_encoding = decoded.encoding;
    return doc;
}

QStringView ProfileDocument::lineText(qsizetype index) const
{
    const Line &l = line(index);
    return QStringView(m_text).sliced(l.start, l.length);
}

QStringView ProfileDocument::rawKey(qsizetype index) const
{
    const Line &l = line(index);
    // Precondition: index names an entry line, since a kind value here is negative.
    Q_ASSERT(l.equals >= 0);
    return QStringView(m_text).sliced(l.start, l.equals);
}

QStringView ProfileDocument::key(qsizetype index) const
{
    return rawKey(index).trimmed();
}

QStringView ProfileDocument::value(qsizetype index) const
{
    const Line &l = line(index);
    Q_ASSERT(l.equals >= 0);
    // The value starts one past the "=": for "k =v" (length 4, equals 2) it is "v".
    return QStringView(m_text).sliced(l.start + l.equals + 1, l.length - l.equals - 1);
}

QString ProfileDocument::lookupForm(QStringView name)
{
    // Both index building and lookups go through this, so a header "[ uk ]" and a lookup of "UK"
    // meet at the same folded form.
    return name.trimmed().toString().toCaseFolded();
}

qsizetype ProfileDocument::findSection(QStringView name) const
{
    const auto it = m_sectionIndex.constFind(lookupForm(name));
    return it == m_sectionIndex.constEnd() ? -1 : it.value();
}

qsizetype ProfileDocument::findKey(qsizetype section, QStringView key) const
{
    // section must be a valid index into m_sections; the table is built once and reused by every
    // later lookup in that section.
    auto &index = m_keyIndex[size_t(section)];
    if (!index) {
        const Section &s = m_sections[size_t(section)];
        index = std::make_unique<QHash<QString, qint32>>();
        index->reserve(s.endLine - s.headerLine);
        // Starting one past the header skips it; blank and plain lines are left out because their
        // equals is below 0.
        for (qint32 l = s.headerLine + 1; l < s.endLine; ++l) {
            if (m_lines[size_t(l)].equals < 0)
                continue;
            // The first line of a key wins.
            QString lookup = lookupForm(this->key(l));
            if (!index->contains(lookup))
                index->insert(std::move(lookup), l);
        }
    }
    const auto it = index->constFind(lookupForm(key));
    return it == index->constEnd() ? -1 : it.value();
}

qsizetype ProfileDocument::sectionContentEnd(qsizetype section) const
{
    const Section &s = m_sections[size_t(section)];
    qsizetype end = s.endLine;
    while (end > s.headerLine + 1 && m_lines[size_t(end - 1)].equals == Blank)
        --end;
    return end;
}

qsizetype ProfileDocument::memoryCost() const
{
    // The per-item figures are fixed estimates, not measured sizes.
    qsizetype keyTables = 0;
    for (const auto &index : m_keyIndex) {
        if (index)
            keyTables += index->size() * 48;
    }
    return m_text.size() * 2 + qsizetype(m_lines.size() * sizeof(Line)) +
           qsizetype(m_sections.size()) * 96 + keyTables;
}

QString decodeWindows1252(QByteArrayView bytes)
{
    static constexpr char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // One byte becomes one UTF-16 unit, so the lengths match; only bytes 0x80 to 0x9F go through
    // the table, and every other byte keeps its value.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? high[b - 0x80] : char16_t(b);
    }
    return text;
}

namespace {

// One line of an 8-bit file: UTF-8 when it is valid, else Windows-1252.
void appendLine(QString &out, QByteArrayView line)
{
    // A fresh stateless decoder per line, so an error on one line does not carry into the next.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(line);
    out += utf8.hasError() ? decodeWindows1252(line) : text;
}

QString decode8Bit(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // Whole-file UTF-8 is tried first; the per-line path runs only when some byte sequence fails.
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    // Decided line by line: a list edited in two editors holds both.
    text.clear();
    text.reserve(bytes.size());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype end = i;
        while (end < n && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        appendLine(text, bytes.sliced(i, end - i));
        // Terminator bytes are ASCII and are copied one for one, a whole run at once, so blank
        // lines and CR LF pairs stay as they were.
        for (; end < n && (bytes[end] == '\n' || bytes[end] == '\r'); ++end)
            text += QLatin1Char(bytes[end]);
        i = end;
    }
    return text;
}

QString decodeUtf16(QByteArrayView bytes, bool littleEndian)
{
    // By hand: a converter would turn an unpaired surrogate into U+FFFD, and
    // the next write would then change that entry.
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned lo = in[2 * i + (littleEndian ? 0 : 1)];
        const unsigned hi = in[2 * i + (littleEndian ? 1 : 0)];
        // Example: the bytes 41 00 give U+0041 when little-endian and U+4100 when big-endian.
        out[i] = char16_t(lo | (hi << 8));
    }
    return text;
}

bool hasUnpairedSurrogate(const QString &text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // A high unit followed by a low one is skipped as a pair; a high unit at the end or before
        // any other unit, or a lone low unit, counts as unpaired.
        if (c.isHighSurrogate()) {
            if (i + 1 >= n || !text.at(i + 1).isLowSurrogate())
                return true;
            ++i;
        } else if (c.isLowSurrogate()) {
            return true;
        }
    }
    return false;
}

} // namespace

DecodedProfile decodeProfile(QByteArrayView bytes)
{
    // The UTF-16 marks are stripped and decide the encoding; a UTF-8 mark is only stripped, and a
    // file with no mark at all is also read as Utf8.
    if (bytes.startsWith("\xFF\xFE"))
        return {decodeUtf16(bytes.sliced(2), true), ProfileEncoding::Utf16LE};
    if (bytes.startsWith("\xFE\xFF"))
        return {decodeUtf16(bytes.sliced(2), false), ProfileEncoding::Utf16BE};
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    return {decode8Bit(bytes), ProfileEncoding::Utf8};
}

QString decodeProfileBytes(QByteArrayView bytes)
{
    return decodeProfile(bytes).text;
}

bool encodeProfileText(const QString &text, ProfileEncoding encoding, QByteArray &bytes)
{
    if (encoding == ProfileEncoding::Utf8) {
        // UTF-8 has no form for a lone surrogate, so such text is refused and bytes is left as it
        // was.
        if (hasUnpairedSurrogate(text))
            return false;
        bytes = text.toUtf8();
        return true;
    }
    const bool little = encoding == ProfileEncoding::Utf16LE;
    // One extra unit holds the byte-order mark U+FEFF, written first; each unit then goes out low
    // byte first for Utf16LE and high byte first for Utf16BE.
    bytes.resize(2 * (text.size() + 1));
    auto *out = reinterpret_cast<unsigned char *>(bytes.data());
    const qsizetype units = text.size() + 1;
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned u = i == 0 ? 0xFEFFu : text.at(i - 1).unicode();
        out[2 * i + (little ? 0 : 1)] = u & 0xFF;
        out[2 * i + (little ? 1 : 0)] = u >> 8;
    }
    return true;
}
