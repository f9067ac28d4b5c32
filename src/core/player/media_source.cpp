#include "player/media_source.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <pugixml.hpp>

namespace {

bool isNetworkScheme(const QString &scheme)
{
    // The list is lower case and matched exactly; this works because addressScheme always returns
    // the scheme in lower case.
    static const QStringList schemes = {
        QStringLiteral("http"),  QStringLiteral("https"), QStringLiteral("mms"),
        QStringLiteral("mmsh"),  QStringLiteral("mmst"),  QStringLiteral("rtsp"),
        QStringLiteral("rtsps"), QStringLiteral("rtmp"),  QStringLiteral("rtmps"),
        QStringLiteral("rtmpt"), QStringLiteral("rtmpe"), QStringLiteral("rtp"),
        QStringLiteral("srt"),   QStringLiteral("udp"),   QStringLiteral("ftp"),
    };
    return schemes.contains(scheme);
}

bool hasAsxSuffix(const QString &fileName)
{
    // The pattern is anchored at the end, so "a.asx.mp3" is not a playlist, while "LIST.ASX" is.
    static const QRegularExpression re(QStringLiteral("\\.(asx|wax|wvx|wmx)$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(fileName).hasMatch();
}

bool isDiscIndex(const QString &fileName)
{
    return fileName.compare(QLatin1String("VIDEO_TS.IFO"), Qt::CaseInsensitive) == 0;
}

MediaSource invalid(const QString &text)
{
    MediaSource s;
    s.kind = MediaSource::Kind::Invalid;
    s.errorText = text;
    return s;
}

// The disc check comes before the ASX check. A Dvd keeps the IFO file in localPath, and the folder
// that holds it becomes dvdDevice.
MediaSource localSource(const QString &path)
{
    MediaSource s;
    const QFileInfo info(path);
    s.localPath = path;
    s.engineUrl = path;
    if (isDiscIndex(info.fileName())) {
        s.kind = MediaSource::Kind::Dvd;
        s.engineUrl = QStringLiteral("dvd://");
        s.dvdDevice = info.absolutePath();
    } else if (hasAsxSuffix(info.fileName())) {
        s.kind = MediaSource::Kind::LocalAsx;
    } else {
        s.kind = MediaSource::Kind::LocalFile;
    }
    return s;
}

QString resolveEntry(const QString &href, const QUrl &base)
{
    const QString trimmed = href.trimmed();
    if (trimmed.isEmpty())
        return QString();
    if (!addressScheme(trimmed).isEmpty())
        return trimmed;
    QUrl resolved = base.isValid() ? base.resolved(QUrl(trimmed)) : QUrl(trimmed);
    if (resolved.isLocalFile())
        return resolved.toLocalFile();
    return resolved.isValid() ? resolved.toString() : trimmed;
}

bool nameIs(const pugi::xml_node &node, const char *name)
{
    // Text, comment and other non-element nodes never match, whatever their name.
    return node.type() == pugi::node_element && qstricmp(node.name(), name) == 0;
}

QString hrefOf(const pugi::xml_node &ref)
{
    for (const pugi::xml_attribute &a : ref.attributes()) {
        if (qstricmp(a.name(), "href") == 0)
            return QString::fromUtf8(a.value());
    }
    return QString();
}

// Any element that is not an entry is searched recursively, so entries inside wrappers are found
// in document order. A ref whose href resolves to empty is skipped, and the next ref of that entry
// is tried.
void collectEntries(const pugi::xml_node &node, const QUrl &base, QStringList &out)
{
    for (const pugi::xml_node &child : node.children()) {
        if (nameIs(child, "entry")) {
            for (const pugi::xml_node &ref : child.children()) {
                if (!nameIs(ref, "ref"))
                    continue;
                const QString entry = resolveEntry(hrefOf(ref), base);
                if (!entry.isEmpty()) {
                    // Further refs of an entry are alternatives to the first.
                    out.append(entry);
                    break;
                }
            }
        } else if (child.type() == pugi::node_element) {
            collectEntries(child, base, out); // e.g. <repeat>
        }
    }
}

QStringList lenientAsxEntries(const QByteArray &data, const QUrl &base)
{
    // The entry match is non-greedy, so each entry stops at its own closing tag.
    static const QRegularExpression entryRe(QStringLiteral("<entry\\b[^>]*>(.*?)</entry\\s*>"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression refRe(
        QStringLiteral("<ref\\b[^>]*?\\bhref\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>/]+))"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    const QString text = QString::fromUtf8(data);
    for (auto it = entryRe.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch entry = it.next();
        // Only the first ref of an entry is tried here; if its href resolves to empty, the entry
        // is dropped.
        const QRegularExpressionMatch ref = refRe.match(entry.captured(1));
        if (!ref.hasMatch())
            continue;
        // Only one of the three alternatives (double-quoted, single-quoted, bare) takes part in a
        // match, so joining the three groups yields that one.
        QString href = ref.captured(1) + ref.captured(2) + ref.captured(3);
        href.replace(QLatin1String("&amp;"), QLatin1String("&"));
        const QString resolved = resolveEntry(href, base);
        if (!resolved.isEmpty())
            out.append(resolved);
    }
    return out;
}

// Each whitespace character becomes its UTF-8 bytes in upper-case percent form, for example a
// space becomes "%20" and U+00A0 becomes "%C2%A0".
QString encodeBlanks(const QString &address)
{
    QString out;
    out.reserve(address.size());
    for (const QChar c : address) {
        if (c.isSpace()) {
            for (const char byte : QString(c).toUtf8())
                out +=
                    QStringLiteral("%%1").arg(uint(uchar(byte)), 2, 16, QLatin1Char('0')).toUpper();
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString addressScheme(const QString &address)
{
    // The pattern needs a letter followed by at least one more character, then "://". So "C:\x"
    // and "mailto:x" both count as paths.
    static const QRegularExpression re(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+)://"));
    const QRegularExpressionMatch m = re.match(address);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

MediaSource classifyMediaSource(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return invalid(QStringLiteral("No address"));

    const QString scheme = addressScheme(trimmed);
    if (scheme.isEmpty())
        return localSource(trimmed);

    if (scheme == QLatin1String("file")) {
        const QUrl url(trimmed);
        if (!url.isValid() || url.toLocalFile().isEmpty())
            return invalid(QStringLiteral("Invalid address"));
        return localSource(url.toLocalFile());
    }
    if (scheme == QLatin1String("dvd")) {
        MediaSource s;
        s.kind = MediaSource::Kind::Dvd;
        s.engineUrl = trimmed;
        return s;
    }
    // Any scheme outside the network list and the two above is refused, engine-specific ones
    // included.
    if (!isNetworkScheme(scheme)) {
        MediaSource s;
        s.kind = MediaSource::Kind::UnsupportedScheme;
        s.errorText = QStringLiteral("Unsupported address");
        return s;
    }

    // People write addresses with blanks ("http://host/my radio.mp3"); the
    // server expects them percent-encoded. A blank in the host stays invalid.
    const QString encoded = encodeBlanks(trimmed);
    const QUrl url(encoded, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return invalid(QStringLiteral("Invalid address"));

    MediaSource s;
    s.engineUrl = encoded;
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    // Only web addresses are fetched as playlists. url.fileName() leaves out the query, so
    // "list.asx?id=1" still counts as ASX.
    s.kind = web && hasAsxSuffix(url.fileName()) ? MediaSource::Kind::RemoteAsx
                                                 : MediaSource::Kind::Remote;
    return s;
}

QStringList parseAsxEntries(const QByteArray &data, const QUrl &base)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(data.constData(), size_t(data.size()), pugi::parse_default);
    // A document pugixml cannot parse is read leniently instead of failing.
    if (!parsed)
        return lenientAsxEntries(data, base);
    QStringList out;
    collectEntries(doc, base, out);
    return out;
}

bool isAcceptablePlaylistEntry(const QString &entry, bool playlistIsRemote)
{
    switch (classifyMediaSource(entry).kind) {
    case MediaSource::Kind::Remote:
        return true;
    case MediaSource::Kind::LocalFile:
    case MediaSource::Kind::Dvd:
        return !playlistIsRemote;
    case MediaSource::Kind::Invalid:
    case MediaSource::Kind::UnsupportedScheme:
    // ASX sources are refused here, so a playlist never opens another playlist.
    case MediaSource::Kind::LocalAsx:
    case MediaSource::Kind::RemoteAsx:
        break;
    }
    return false;
}
