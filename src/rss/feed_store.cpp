/*
 * Keeps feeds as files in an RSS folder, one address per file, and writes the Feed.html page that
 * shows one headline. Folder and page go beside the program when that folder is writable,
 * otherwise into the per-user data folder. ensureFeedFolder creates the folder and seeds it from
 * the shipped one. Writes go through replaceFile, and failures return as an AppError built from an
 * error number. tameMarkup and pageHtml turn a headline into the page that writePage stores.
 */
#include "rss/feed_store.h"

#include "platform/folders.h"
#include "profile/profile_document.h"
#include "text/plain_file_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QUrl>

namespace FeedStore {
namespace {

const QString kFolderName = QStringLiteral("RSS");
const QString kPageName = QStringLiteral("Feed.html");
const QString kPagePicture = QStringLiteral("html.png");
// A feed file holds one address; a first line longer than this is no address.
constexpr qint64 kMaxAddressLine = 64 * 1024;

// Root may write anywhere, so a folder without any write permission bit
// counts as read-only for everyone, as the profile files treat it.
bool isWritableFolder(const QString &path)
{
    const QFileInfo info(path);
    constexpr auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.isDir() && info.isWritable() && (info.permissions() & anyWrite);
}

bool appFolderWritable()
{
    return isWritableFolder(Folders::appFolder());
}

int openErrorNumber(const QFileDevice &file)
{
    // A permissions failure maps to PermissionDenied. Every other failure, a missing file
    // included, maps to PathFileAccess.
    return file.error() == QFileDevice::PermissionsError ? ErrorNumber::PermissionDenied
                                                         : ErrorNumber::PathFileAccess;
}

AppError fileError(int number)
{
    return AppError::fromNumber(number);
}

// Replaces the file with bytes, never leaving a torn file.
std::optional<AppError> replaceFile(const QString &path, const QByteArray &bytes)
{
    // A directory at the path is refused up front.
    if (QFileInfo(path).isDir())
        return fileError(ErrorNumber::PathFileAccess);
    // QSaveFile writes to a temporary file and replaces the target only on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fileError(openErrorNumber(file));
    if (file.write(bytes) != bytes.size()) {
        // A short write with a resource error maps to DiskFull. Any other short write maps to
        // DeviceIO.
        const int number = file.error() == QFileDevice::ResourceError ? ErrorNumber::DiskFull
                                                                      : ErrorNumber::DeviceIO;
        // Dropping the temporary file leaves the old file whole.
        file.cancelWriting();
        return fileError(number);
    }
    if (!file.commit())
        return fileError(openErrorNumber(file));
    return std::nullopt;
}

void seedFrom(const QString &shipped, const QString &folder)
{
    // QFile::copy refuses an existing destination, so feeds already in the folder are not
    // overwritten.
    for (const QString &name : feedNames(shipped))
        QFile::copy(shipped + QLatin1Char('/') + name, folder + QLatin1Char('/') + name);
}

} // namespace

QString feedFolder()
{
    const QString appFeeds = Folders::appFile(kFolderName);
    const QFileInfo info(appFeeds);
    // The app folder's RSS is used when it is a writable folder. It is also used when it does not
    // exist yet but the app folder is writable, so it can be made. A file of that name, or a
    // read-only folder, sends the feeds to the user data folder.
    if (info.isDir() ? isWritableFolder(appFeeds) : (!info.exists() && appFolderWritable()))
        return appFeeds;
    return Folders::userDataFile(kFolderName);
}

QString pagePath()
{
    // The page follows only the app folder's writability, not the feed folder's choice.
    return appFolderWritable() ? Folders::appFile(kPageName) : Folders::userDataFile(kPageName);
}

QString ensureFeedFolder()
{
    const QString folder = feedFolder();
    if (QFileInfo(folder).isDir())
        return folder;
    // An empty string means the folder could not be made.
    if (!QDir().mkpath(folder))
        return QString();
    const QString shipped = Folders::appFile(kFolderName);
    // Seeding happens only when the folder is first created outside the app folder.
    if (folder != shipped && QFileInfo(shipped).isDir())
        seedFrom(shipped, folder);
    return folder;
}

void prepare()
{
    ensureFeedFolder();
    writePage(Headline{});
}

QStringList feedNames(const QString &folder)
{
    // QDir with an empty path would list the current directory, so an empty folder name gives no
    // names.
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QString readFeedAddress(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Only the first line counts, and anything after it is ignored. A file that cannot be opened
    // gives an empty address.
    const QByteArray line = file.readLine(kMaxAddressLine);
    QString text = line.isValidUtf8() ? QString::fromUtf8(line) : decodeWindows1252(line);
    // Both line ends are removed, so CRLF and LF files read alike.
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text.trimmed();
}

const QStringList &reservedNames()
{
    // These names cover the feed folder, the page and its picture as well as other files, so no
    // feed can overwrite them.
    static const QStringList names{
        QStringLiteral("Updt.dll"),
        QStringLiteral("RSSdata.dll"),
        QStringLiteral("Live.bin"),
        QStringLiteral("pic.bin"),
        QStringLiteral("Temp"),
        kFolderName,
        kPageName,
        kPagePicture,
    };
    return names;
}

bool isFeedName(const QString &name)
{
    return isPlainFileName(name, reservedNames());
}

std::optional<AppError> createFeed(const QString &name, const QString &address)
{
    if (!isFeedName(name))
        return fileError(ErrorNumber::BadFileName);
    Folders::ensureUserDataFolder();
    const QString staged = Folders::userDataFile(name);
    // The address, ended by CRLF, is first staged in a file of the same name in the user data
    // folder, then copied into the feed folder. An error at either step is returned.
    if (auto error = replaceFile(staged, address.toUtf8() + "\r\n"))
        return error;

    const QString folder = ensureFeedFolder();
    // The feed folder could not be created.
    if (folder.isEmpty())
        return fileError(ErrorNumber::PathNotFound);
    QFile copy(staged);
    if (!copy.open(QIODevice::ReadOnly))
        return fileError(openErrorNumber(copy));
    return replaceFile(folder + QLatin1Char('/') + name, copy.readAll());
}

std::optional<AppError> deleteFeed(const QString &name)
{
    if (!isFeedName(name))
        return fileError(ErrorNumber::BadFileName);
    const QString path = feedFolder() + QLatin1Char('/') + name;
    const QFileInfo info(path);
    // A dangling symbolic link reports exists() false but can still be removed, so it passes.
    if (!info.exists() && !info.isSymLink())
        return fileError(ErrorNumber::FileNotFound);
    // A directory of that name is refused rather than removed.
    if (info.isDir())
        return fileError(ErrorNumber::PathFileAccess);
    QFile file(path);
    if (!file.remove())
        return fileError(openErrorNumber(file));
    return std::nullopt;
}

QString tameMarkup(const QString &html)
{
    constexpr int kMaxDepth = 48;
    static const QSet<QString> voidElements{
        QStringLiteral("br"),   QStringLiteral("hr"),    QStringLiteral("img"),
        QStringLiteral("meta"), QStringLiteral("input"), QStringLiteral("link"),
        QStringLiteral("area"), QStringLiteral("base"),  QStringLiteral("col"),
        QStringLiteral("wbr"),  QStringLiteral("param"), QStringLiteral("source"),
    };
    static const QRegularExpression tag(QStringLiteral("<(/?)([A-Za-z][A-Za-z0-9]*)[^<>]*?(/?)>"));
    // Text without any "<" holds no tags and is returned at once.
    if (!html.contains(QLatin1Char('<')))
        return html;
    int depth = 0;
    bool tooDeep = false;
    // Counts open elements. A closing tag lowers the depth, never below 0; self-closing tags and
    // void elements such as br leave it unchanged.
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (!m.capturedView(1).isEmpty()) {
            depth = qMax(0, depth - 1);
        } else if (m.capturedView(3).isEmpty() && !voidElements.contains(m.captured(2).toLower())) {
            // More than 48 open at once, for example 49 nested div tags, is too deep.
            if (++depth > kMaxDepth) {
                tooDeep = true;
                break;
            }
        }
    }
    if (!tooDeep)
        return html;
    QString text = html;
    // Too deep: every tag is removed, whitespace is collapsed and the text is escaped, so the
    // field shows as plain text.
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return text.simplified().toHtmlEscaped();
}

QString pageHtml(const Headline &raw)
{
    // The link skips tameMarkup and is URL-encoded below instead.
    const Headline h{tameMarkup(raw.title), raw.link, tameMarkup(raw.description),
                     tameMarkup(raw.date)};
    // An address written the way it travels: blanks, quotes and angle
    // brackets percent-encoded.
    const QString link = QString::fromLatin1(QUrl(h.link.trimmed()).toEncoded());
    const QString lines[] = {
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<title>") + h.title + QStringLiteral("</title>"),
        QStringLiteral("<style type=\"text/css\">"),
        QStringLiteral("<!--"),
        QStringLiteral("body,td,th {color: #0FF;font-family: Verdana, Arial, Helvetica, "
                       "sans-serif;}"),
        QStringLiteral("body {background-color: #000;margin-left: 5px;margin-top: "
                       "5px;margin-right: 5px;margin-bottom: 5px;}"),
        QStringLiteral("a:link {color: #2F4D8B;text-decoration: none;}"),
        QStringLiteral("a:visited {text-decoration: none;color: #2F4D8B;}"),
        QStringLiteral("a:hover {text-decoration: underline;color: #2F4D8B;}"),
        QStringLiteral("a:active {text-decoration: none;color: #2F4D8B;}"),
        QStringLiteral(".style2 {font-size: xx-small;color: #797C83;}"),
        QStringLiteral("-->"),
        QStringLiteral("</style></head>"),
        QStringLiteral("<body><table width=\"100%\">"),
        QStringLiteral("<tr>"),
        QStringLiteral("<td width=\"2%\"><img src=\"html.png\" border=\"0\"></td>"),
        QStringLiteral("<td width=\"98%\"><a href=") + link +
            QStringLiteral(" target=\"_blank\"><strong>") + h.title +
            QStringLiteral("</strong></a></td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("<tr>"),
        QStringLiteral("<td>&nbsp;</td>"),
        QStringLiteral("<td><span class=\"style2\"><strong>Date:</strong> ") + h.date +
            QStringLiteral("</span></td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("<tr>"),
        QStringLiteral("<td>&nbsp;</td>"),
        QStringLiteral("<td>") + h.description + QStringLiteral("</td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("</table>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    QString page;
    // Every line, the last included, ends in CRLF.
    for (const QString &line : lines)
        page += line + QStringLiteral("\r\n");
    return page;
}

bool writePage(const Headline &headline)
{
    const QString path = pagePath();
    // The page's picture is looked up beside it.
    const QString picture = QFileInfo(path).absolutePath() + QLatin1Char('/') + kPagePicture;
    // When the page goes to the user data folder, html.png is copied beside it if absent, so the
    // page's relative img reference finds it.
    if (!appFolderWritable()) {
        Folders::ensureUserDataFolder();
        if (!QFileInfo::exists(picture))
            QFile::copy(Folders::appFile(kPagePicture), picture);
    }
    // True only when replaceFile reported no error.
    return !replaceFile(path, pageHtml(headline).toUtf8()).has_value();
}

} // namespace FeedStore
