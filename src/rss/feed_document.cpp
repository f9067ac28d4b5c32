/*
 * Turns a fetched feed body into UTF-8 text and parses it with pugixml, keeping the RSS items
 * addressable by index. feedTextAsUtf8 picks the encoding. load keeps the converted bytes in
 * m_buffer because the parser works in place on them, then collects the item nodes. titles and
 * headline read text out of those nodes, walking nested markup with textOf. A new or failed load
 * clears the items first, so count() is zero after any failure.
 */
#include "rss/feed_document.h"

#include "profile/profile_document.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {

const QString kNoTitle = QStringLiteral("(No Title)");
const QString kNoDate = QStringLiteral("N/A");

// Takes the first charset parameter of a Content-Type header, quoted or not. Gives an empty string
// when there is none.
QString charsetOf(const QByteArray &contentType)
{
    static const QRegularExpression re(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9._:-]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(QString::fromLatin1(contentType));
    return m.hasMatch() ? m.captured(1) : QString();
}

QString declaredEncoding(const QByteArray &body)
{
    if (!body.startsWith("<?xml"))
        return QString();
    // The declaration is read only when the body opens with "<?xml" and closes it within the first
    // 512 bytes. Otherwise no encoding comes from it.
    const qsizetype end = body.indexOf("?>");
    if (end < 0 || end > 512)
        return QString();
    static const QRegularExpression re(
        QStringLiteral("\\sencoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
    const auto m = re.match(QString::fromLatin1(body.left(end)));
    return m.hasMatch() ? m.captured(1) : QString();
}

bool isUtf8Label(const QString &label)
{
    return label.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0 ||
           label.compare(QLatin1String("utf8"), Qt::CaseInsensitive) == 0;
}

bool isWindows1252Label(const QString &label)
{
    static const QStringList labels{
        QStringLiteral("iso-8859-1"), QStringLiteral("iso8859-1"), QStringLiteral("latin1"),
        QStringLiteral("latin-1"),    QStringLiteral("l1"),        QStringLiteral("iso_8859-1"),
        QStringLiteral("us-ascii"),   QStringLiteral("ascii"),     QStringLiteral("windows-1252"),
        QStringLiteral("cp1252"),     QStringLiteral("x-cp1252"),
    };
    return labels.contains(label, Qt::CaseInsensitive);
}

// The text in the named encoding; false when Qt does not know the name.
bool decodeAs(const QString &label, QByteArrayView bytes, QString &text)
{
    // Every label of the Windows-1252 group goes through decodeWindows1252, never through Qt's
    // decoder.
    if (isWindows1252Label(label)) {
        text = decodeWindows1252(bytes);
        return true;
    }
    // Qt gives an invalid decoder for a name it does not know, and the caller then falls back.
    QStringDecoder decoder(label.toLatin1().constData());
    if (!decoder.isValid())
        return false;
    text = decoder.decode(bytes);
    return true;
}

// Concatenated character data below the node, as a DOM's text property
// gives it. Iterative: a document may nest deeper than any stack.
QString textOf(pugi::xml_node node)
{
    QByteArray bytes;
    pugi::xml_node current = node.first_child();
    // Pre-order walk. It descends into an element's first child; otherwise it climbs until an
    // ancestor has a next sibling, stopping once back at node. Comments and processing
    // instructions add nothing.
    while (current) {
        const pugi::xml_node_type type = current.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata)
            bytes += current.value();
        if (type == pugi::node_element && current.first_child()) {
            current = current.first_child();
            continue;
        }
        while (current && current != node && !current.next_sibling())
            current = current.parent();
        if (!current || current == node)
            break;
        current = current.next_sibling();
    }
    // Bytes are gathered and decoded once, since the buffer is UTF-8. Outer whitespace is trimmed,
    // but inner line breaks stay.
    return QString::fromUtf8(bytes).trimmed();
}

QString childText(pugi::xml_node item, const char *name)
{
    // Only the first child of that name counts. A missing child gives an empty string.
    const pugi::xml_node child = item.child(name);
    return child ? textOf(child) : QString();
}

} // namespace

QByteArray feedTextAsUtf8(const QByteArray &body, const QByteArray &contentType)
{
    // The UTF-8 byte-order mark is stripped. Invalid sequences after it become replacement
    // characters through fromUtf8.
    if (body.startsWith("\xEF\xBB\xBF")) {
        const QByteArray rest = body.mid(3);
        if (rest.isValidUtf8())
            return rest;
        return QString::fromUtf8(rest).toUtf8();
    }
    if (body.startsWith("\xFF\xFE") || body.startsWith("\xFE\xFF")) {
        // The Utf16 decoder reads the byte-order mark to choose the byte order.
        QStringDecoder utf16(QStringDecoder::Utf16);
        return QString(utf16.decode(body)).toUtf8();
    }
    // UTF-16 without a byte-order mark still starts with "<" next to a NUL.
    if (body.startsWith(QByteArrayView("<\0", 2))) {
        QStringDecoder utf16(QStringDecoder::Utf16LE);
        return QString(utf16.decode(body)).toUtf8();
    }
    if (body.startsWith(QByteArrayView("\0<", 2))) {
        QStringDecoder utf16(QStringDecoder::Utf16BE);
        return QString(utf16.decode(body)).toUtf8();
    }
    const QString declared = declaredEncoding(body);
    // The server's charset wins over the document's declaration. The declaration is kept for the
    // fallback: with charset=utf-8, a declared windows-1251 and invalid UTF-8, the body is decoded
    // as windows-1251.
    QString label = charsetOf(contentType);
    if (label.isEmpty())
        label = declared;
    if (label.isEmpty() || isUtf8Label(label)) {
        // A valid body is returned as the same QByteArray, sharing its data with the caller.
        if (body.isValidUtf8())
            return body;
        // Mislabelled: try what the document itself declares, then 1252.
        QString text;
        if (declared.isEmpty() || isUtf8Label(declared) || !decodeAs(declared, body, text))
            text = decodeWindows1252(body);
        return text.toUtf8();
    }
    QString text;
    // For a label Qt does not know, a valid UTF-8 body is kept as it is; anything else is read as
    // Windows-1252.
    if (!decodeAs(label, body, text)) {
        if (body.isValidUtf8())
            return body;
        text = decodeWindows1252(body);
    }
    return text.toUtf8();
}

bool FeedDocument::load(QByteArray body, const QByteArray &contentType, QString *error)
{
    m_items.clear();
    // Clearing both first keeps no items of the previous feed after a failed load.
    m_document.reset();
    // Every node points into m_buffer's bytes, so m_buffer stays untouched until the next load.
    m_buffer = feedTextAsUtf8(body, contentType);
    // Releasing the parameter leaves m_buffer the sole owner, unless the caller still holds a
    // copy. data() below then need not detach into a fresh copy.
    body = QByteArray();
    if (m_buffer.isEmpty()) {
        if (error)
            *error = QStringLiteral("The feed is empty");
        return false;
    }
    try {
        // encoding_utf8 is passed explicitly, so the converted bytes are read as UTF-8 whatever
        // the declaration inside still names.
        const pugi::xml_parse_result result = m_document.load_buffer_inplace(
            m_buffer.data(), size_t(m_buffer.size()), pugi::parse_default, pugi::encoding_utf8);
        if (!result) {
            m_document.reset();
            if (error)
                *error = QStringLiteral("The feed is not well-formed XML (%1 at byte %2)")
                             .arg(QString::fromUtf8(result.description()))
                             .arg(result.offset);
            return false;
        }
        // The path starts at the document, so only a root element named rss yields items.
        static const pugi::xpath_query itemPath("rss/channel/item");
        const pugi::xpath_node_set items = itemPath.evaluate_node_set(m_document);
        m_items.reserve(items.size());
        for (const pugi::xpath_node &item : items)
            m_items.push_back(item.node());
    } catch (const std::exception &e) {
        // Reached on allocation or XPath exceptions. The state is reset as for a parse failure.
        m_items.clear();
        m_document.reset();
        if (error)
            *error =
                QStringLiteral("The feed could not be read (%1)").arg(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

QStringList FeedDocument::titles() const
{
    QStringList rows;
    rows.reserve(count());
    for (const pugi::xml_node &item : m_items) {
        const pugi::xml_node title = item.child("title");
        // The common case, one text child, without building a copy first.
        const pugi::xml_node text = title.first_child();
        QString row;
        // simplified() folds line breaks and runs of blanks into single spaces, which keeps each
        // row on one line.
        if (text && !text.next_sibling() &&
            (text.type() == pugi::node_pcdata || text.type() == pugi::node_cdata))
            row = QString::fromUtf8(text.value()).simplified();
        else if (title)
            row = textOf(title).simplified();
        // A missing title, or one holding only whitespace, gives the placeholder.
        rows << (row.isEmpty() ? kNoTitle : row);
    }
    return rows;
}

FeedStore::Headline FeedDocument::headline(int index) const
{
    FeedStore::Headline h;
    // An index out of range gives an empty Headline, with no "N/A" date.
    if (index < 0 || index >= count())
        return h;
    const pugi::xml_node item = m_items[size_t(index)];
    h.title = childText(item, "title");
    h.link = childText(item, "link");
    h.description = childText(item, "description");
    // Evaluated against the item, so only the item's direct children count.
    static const pugi::xpath_query datePath("pubDate|dc:date");
    pugi::xml_node date;
    try {
        date = datePath.evaluate_node(item).node();
    } catch (const std::exception &) {
        // A query failure counts as no date and so shows "N/A".
        date = pugi::xml_node();
    }
    h.date = date ? textOf(date) : kNoDate;
    return h;
}
