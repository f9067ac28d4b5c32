/*
 * Decides, before anything is loaded, whether a movie location may be played and how. Remote
 * http(s) addresses and local files are separated first; a local file is then resolved to its
 * canonical path and must lie inside the application folder. looksLikeSwf checks the first bytes
 * of a movie once they are at hand.
 */
#include "flash/movie_source.h"

#include <QDir>
#include <QFileInfo>

namespace {
MovieSource refused(int number, const QString &description)
{
    MovieSource source;
    source.error = AppError{number, description};
    return source;
}

bool isPageName(const QString &path)
{
    return path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
}
} // namespace

MovieSource classifyMovie(const QString &location, const QString &appFolder)
{
    const QString text = location.trimmed();
    if (text.isEmpty() || text.contains(QChar(0)))
        return refused(ErrorNumber::BadFileName, QStringLiteral("No game location"));

    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A one-letter scheme is a drive letter of a path written for another system.
    if (url.isValid() && scheme.size() > 1 && scheme != QLatin1String("file")) {
        // An http(s) address without a host, such as "http:/a.swf", is refused with the other
        // schemes.
        if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
            !url.host().isEmpty()) {
            MovieSource source;
            source.kind = isPageName(url.path()) ? MovieSource::RemotePage : MovieSource::RemoteSwf;
            source.url = url;
            return source;
        }
        return refused(ErrorNumber::PathFileAccess,
                       QStringLiteral("Game location not allowed (http, https or a file of "
                                      "the program folder)"));
    }

    // Example: "games/a.swf" with appFolder "/opt/app" becomes "/opt/app/games/a.swf".
    QString path = scheme == QLatin1String("file") ? url.toLocalFile() : text;
    if (QFileInfo(path).isRelative())
        path = QDir(appFolder).filePath(path);
    const QString root = QFileInfo(appFolder).canonicalFilePath();
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty when the path does not exist; a folder exists but is not a file.
    if (canonical.isEmpty() || !info.isFile())
        return refused(ErrorNumber::FileNotFound, QStringLiteral("Game file not found"));
    // The added slash keeps a sibling such as "/opt/app2/a.swf" from passing for "/opt/app".
    // Because links are already resolved, a link inside the folder that points outside is refused.
    if (root.isEmpty() || !canonical.startsWith(root + QLatin1Char('/')))
        return refused(ErrorNumber::PathFileAccess,
                       QStringLiteral("Game file outside the program folder"));
    MovieSource source;
    source.kind = isPageName(canonical) ? MovieSource::LocalPage : MovieSource::LocalSwf;
    source.localPath = canonical;
    return source;
}

bool looksLikeSwf(const QByteArray &head)
{
    // A SWF header is three signature bytes, a version byte and a four-byte length, so anything
    // shorter is not a movie.
    if (head.size() < 8)
        return false;
    const QByteArray magic = head.left(3);
    return magic == "FWS" || magic == "CWS" || magic == "ZWS";
}
