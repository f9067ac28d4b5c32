#include "video/video_scraper.h"

#include "text/text_between.h"
#include "text/url_decode.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

// Longer "titles" and "ids" are runs of page text between markers that lie
// far apart, not what an entry shows: taking them would let a page of
// overlapping entries cost time and memory by the square of its size.
constexpr qsizetype kMaxTitle = 1000;
constexpr qsizetype kMaxId = 256;

// Finds a marker at or after ever-growing positions of one text. A scan
// never goes over text an earlier scan of the same finder already passed,
// so all the scans of a page together stay linear in its length.
class ForwardFinder {
public:
    // The marker is ASCII; a case-insensitive one is given in lower case.
    ForwardFinder(const QString &text, QLatin1String marker, Qt::CaseSensitivity cs)
        : m_text(text), m_marker(marker), m_cs(cs)
    {
    }

    // First occurrence at or after `from`; -1 when there is none.
    qsizetype from(qsizetype from)
    {
        if (m_exhausted)
            return -1;
        if (m_found >= from)
            return m_found;
        m_found =
            m_cs == Qt::CaseSensitive ? m_text.indexOf(m_marker, from) : indexIgnoringCase(from);
        if (m_found < 0)
            m_exhausted = true;
        return m_found;
    }

    qsizetype size() const { return m_marker.size(); }

private:
    // Qt's own case-insensitive search folds every character through the
    // Unicode tables; an ASCII marker needs only a bit to fold, and the
    // candidates are found by the quick exact search for its first letter.
    qsizetype indexIgnoringCase(qsizetype from)
    {
        const QStringView text(m_text);
        const qsizetype m = m_marker.size();
        const char *marker = m_marker.data();
        const auto fold = [](QChar c) {
            const char16_t u = c.unicode();
            return u >= u'A' && u <= u'Z' ? char16_t(u | 0x20) : u;
        };
        const QChar lower = QLatin1Char(marker[0]);
        const QChar upper = QChar(lower).toUpper();
        for (qsizetype i = qMax<qsizetype>(from, 0);;) {
            if (m_nextLower != -2 && m_nextLower < i)
                m_nextLower = text.indexOf(lower, i);
            if (m_nextUpper != -2 && m_nextUpper < i)
                m_nextUpper = text.indexOf(upper, i);
            if (m_nextLower == -1)
                m_nextLower = -2; // none left
            if (m_nextUpper == -1)
                m_nextUpper = -2;
            qsizetype at = -1;
            if (m_nextLower >= 0)
                at = m_nextLower;
            if (m_nextUpper >= 0 && (at < 0 || m_nextUpper < at))
                at = m_nextUpper;
            if (at < 0 || at + m > text.size())
                return -1;
            qsizetype k = 1;
            while (k < m && fold(text[at + k]) == char16_t(marker[k]))
                ++k;
            if (k == m)
                return at;
            i = at + 1;
        }
    }

    const QString &m_text;
    QLatin1String m_marker;
    Qt::CaseSensitivity m_cs;
    qsizetype m_found = -1;
    bool m_exhausted = false;
    // Next places of the first letter in either case (-2: none left).
    qsizetype m_nextLower = -1;
    qsizetype m_nextUpper = -1;
};

// TextBetween on the block [blockStart, blockEnd) of the page, through the
// page's finders.
QString between(const QString &page, ForwardFinder &start, ForwardFinder &end, qsizetype blockStart,
                qsizetype blockEnd, qsizetype maxLength)
{
    const qsizetype s = start.from(blockStart);
    if (s < 0 || s + start.size() > blockEnd)
        return QString();
    const qsizetype from = s + start.size();
    const qsizetype e = end.from(from);
    if (e < 0 || e + end.size() > blockEnd || e - from > maxLength)
        return QString();
    return page.mid(from, e - from);
}

} // namespace

SearchResults ListSearchResults(const QString &page)
{
    SearchResults results;
    ForwardFinder entry(page, QLatin1String("video-entry yt-uix-hovercard"), Qt::CaseInsensitive);
    ForwardFinder cell(page, QLatin1String("video-cell"), Qt::CaseInsensitive);
    ForwardFinder titleStart(page, QLatin1String("hovercard-title\" >"), Qt::CaseSensitive);
    ForwardFinder titleEnd(page, QLatin1String("</strong>"), Qt::CaseSensitive);
    ForwardFinder idStart(page, QLatin1String("watch?v="), Qt::CaseSensitive);
    ForwardFinder idEnd(page, QLatin1String("\""), Qt::CaseSensitive);

    qsizetype p = 0;
    for (;;) {
        const qsizetype e = entry.from(p);
        if (e < 0)
            break;
        p = e + 1;
        const qsizetype c = cell.from(p);
        if (c < 0)
            break;
        // The block runs from just after the entry marker's first character
        // up to and including the first character of "video-cell".
        const qsizetype blockStart = e + 1;
        const qsizetype blockEnd = c + 1;
        const QString title = between(page, titleStart, titleEnd, blockStart, blockEnd, kMaxTitle);
        if (title.isEmpty())
            continue;
        results.titles << title;
        results.ids << between(page, idStart, idEnd, blockStart, blockEnd, kMaxId);
    }
    return results;
}

VideoInfo ReadVideoInfo(const QString &page)
{
    VideoInfo info;
    info.title = TextBetween(page, QStringLiteral("VIDEO_TITLE': '"), QStringLiteral("',"));
    for (const QChar c : {u'/', u'\\', u'\'', u':', u'(', u')'})
        info.title.remove(c);
    info.author =
        TextBetween(page, QStringLiteral("data-discoverbox-username=\""), QStringLiteral("\" >"));
    info.date = TextBetween(page, QStringLiteral("watch-video-added post-date\">"),
                            QStringLiteral("</span>"));
    info.category =
        TextBetween(page, QStringLiteral("VideoCategoryLink');\">"), QStringLiteral("</a>"));
    info.description = TextBetween(page, QStringLiteral("watch-video-desc description\">"),
                                   QStringLiteral("</span>"));
    const QString span = QStringLiteral("<span >");
    const qsizetype inner = info.description.indexOf(span);
    if (inner >= 0)
        info.description = info.description.mid(inner + span.size());
    info.length = UrlUnescape(
        TextBetween(page, QStringLiteral("length_seconds\": \""), QStringLiteral("\",")));
    info.rating = UrlUnescape(
        TextBetween(page, QStringLiteral("master-sprite ratingL ratingL-"), QStringLiteral("\"")));
    info.views = UrlUnescape(
        TextBetween(page, QStringLiteral("watch-view-count\">"), QStringLiteral("</span>")));
    return info;
}

QString FirstSubMatch(const QString &text, const QString &pattern)
{
    const QRegularExpression re(pattern);
    if (!re.isValid())
        return QString();
    const QRegularExpressionMatch match = re.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString GetFmtUrlMap(const QString &page)
{
    return FirstSubMatch(page, QStringLiteral("\"fmt_url_map\": \"([^\"]+)"));
}

QString GetURLs(const QString &page, const QString &previous)
{
    QString address = previous;
    const QStringList pieces = URLDecode(GetFmtUrlMap(page)).split(QLatin1Char(','));
    for (const QString &piece : pieces) {
        const qsizetype bar = piece.indexOf(QLatin1Char('|'));
        if (bar < 0)
            break;
        address = piece.mid(bar + 1);
    }
    return address;
}

bool isWebAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    static const QRegularExpression blank(QStringLiteral("\\s"));
    if (trimmed.isEmpty() || trimmed.contains(blank))
        return false;
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
