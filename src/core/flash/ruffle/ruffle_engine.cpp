/*
 * Puts the Flash emulator and HTML games in a web view with its own in-memory profile and
 * locked-down settings. A handler for a private scheme serves the player page, its script, the
 * emulator's files, the current movie's bytes, and the files of a local HTML game's folder.
 * playSwf hands the bytes to the handler under a generation number, loads the player page if
 * needed, and starts the movie by script once the page has loaded. The player page reports back
 * through its title, which onTitle filters by generation. GamePage keeps navigation on one origin
 * and opens no windows, and the factory prepares the engine's environment and the scheme before
 * any engine exists.
 */
#include "flash/ruffle/ruffle_engine.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QVBoxLayout>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>
#include <unistd.h>

namespace {
// The same name is registered by the factory and installed on each engine's profile; the "player"
// host serves the emulator page and the "page" host a local HTML game.
const QByteArray kScheme = QByteArrayLiteral("tuneloom-game");
const QString kPlayerHost = QStringLiteral("player");
const QString kPageHost = QStringLiteral("page");

QUrl schemeUrl(const QString &host, const QString &path)
{
    QUrl url;
    url.setScheme(QString::fromLatin1(kScheme));
    url.setHost(host);
    url.setPath(path);
    return url;
}

// A plain file name: no folder parts, nothing hidden.
bool isPlainName(const QString &name)
{
    // Keeps /ruffle/ requests inside the emulator folder: "core.wasm" passes, while "../x",
    // "sub/x.js" and ".hidden" fail.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.startsWith(QLatin1Char('.')) &&
           !name.contains(QChar(0));
}

QByteArray mimeTypeOf(const QString &path)
{
    // Fixed types here, because browsers compile WebAssembly from a stream only when it is served
    // as application/wasm.
    if (path.endsWith(QLatin1String(".wasm")))
        return QByteArrayLiteral("application/wasm");
    if (path.endsWith(QLatin1String(".js")))
        return QByteArrayLiteral("text/javascript");
    // Other files go by extension alone; an unknown one gets the database's default type,
    // application/octet-stream.
    return QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1();
}

void replyWithDevice(QWebEngineUrlRequestJob *job, const QByteArray &mime, QIODevice *device)
{
    // The engine reads the device until the job is gone; it does not own it.
    QObject::connect(job, &QObject::destroyed, device, &QObject::deleteLater);
    job->reply(mime, device);
}

void replyWithFile(QWebEngineUrlRequestJob *job, const QString &path)
{
    // A file that cannot be opened is deleted at once, since no job holds it yet, and the request
    // fails as not found.
    auto *file = new QFile(path);
    if (!file->open(QIODevice::ReadOnly)) {
        delete file;
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    replyWithDevice(job, mimeTypeOf(path), file);
}

QString colourText(const QColor &colour)
{
    // Gives "#rrggbb": black becomes "#000000".
    return colour.name(QColor::HexRgb);
}
} // namespace

// Example: engineFolder "/opt/app/engine" serves emulator files from "/opt/app/engine/ruffle".
GameSchemeHandler::GameSchemeHandler(const QString &engineFolder, QObject *parent)
    : QWebEngineUrlSchemeHandler(parent),
      m_emulatorFolder(QDir(engineFolder).filePath(QStringLiteral("ruffle")))
{
}

// Only the path "/movie/<generation>.swf" serves these bytes, so a request still naming an older
// movie gets not found.
void GameSchemeHandler::setMovie(int generation, const QByteArray &movie)
{
    m_movieGeneration = generation;
    m_movie = movie;
}

void GameSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    const QUrl url = job->requestUrl();
    const QString path = url.path();
    // Only GET is answered; every other method is denied before the host is looked at.
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    if (url.host() == kPlayerHost) {
        // The player page and its script come from the program's resources, never from disk.
        if (path == QLatin1String("/") || path == QLatin1String("/index.html")) {
            replyWithFile(job, QStringLiteral(":/flashhost/index.html"));
        } else if (path == QLatin1String("/host.js")) {
            replyWithFile(job, QStringLiteral(":/flashhost/host.js"));
        } else if (path.startsWith(QLatin1String("/ruffle/")) &&
                   isPlainName(path.mid(int(qstrlen("/ruffle/"))))) {
            // Example: "/ruffle/core.wasm" is read from the emulator folder as "core.wasm".
            replyWithFile(job, QDir(m_emulatorFolder).filePath(path.mid(int(qstrlen("/ruffle/")))));
        } else if (path == QStringLiteral("/movie/%1.swf").arg(m_movieGeneration)) {
            // Each request gets its own buffer over the movie bytes, so several readers do not
            // share a read position.
            auto *buffer = new QBuffer;
            buffer->setData(m_movie);
            buffer->open(QIODevice::ReadOnly);
            replyWithDevice(job, QByteArrayLiteral("application/x-shockwave-flash"), buffer);
        } else {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        }
        return;
    }
    // The page host serves nothing unless openLocalPage set a root; showPlayerPage and openPage
    // clear it.
    if (url.host() == kPageHost && !m_pageRoot.isEmpty()) {
        // Only files below the game's own folder, links followed first.
        const QString root = QFileInfo(m_pageRoot).canonicalFilePath();
        // Example: root "/opt/app/games/g" and path "/../secret.txt" resolve to
        // "/opt/app/games/secret.txt", which fails the prefix check below.
        const QString file = QFileInfo(m_pageRoot + path).canonicalFilePath();
        if (!root.isEmpty() && file.startsWith(root + QLatin1Char('/')) &&
            QFileInfo(file).isFile()) {
            replyWithFile(job, file);
            return;
        }
    }
    // Unknown hosts and refused page files end here.
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
}

// Scheme, host and port must all match the allowed origin; frame navigations are held to it too,
// because the type and main-frame flag are ignored. A refused navigation reaches onLoadFinished as
// a failed load.
bool GamePage::acceptNavigationRequest(const QUrl &url, NavigationType, bool)
{
    return url.scheme() == m_allowedOrigin.scheme() && url.host() == m_allowedOrigin.host() &&
           url.port() == m_allowedOrigin.port();
}

// The empty body drops every console message.
void GamePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                        const QString &)
{
    // Games talk a lot on the console; none of it is ours to show.
}

// Returning no page refuses every pop-up and new window.
QWebEnginePage *GamePage::createWindow(WebWindowType)
{
    return nullptr;
}

RuffleEngine::RuffleEngine(QWidget *parent, const QString &engineFolder) : QWidget(parent)
{
    setObjectName(QStringLiteral("FlashGameEngine"));
    // An own profile kept in memory only: games leave nothing on disk.
    m_profile = new QWebEngineProfile(this);
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_handler = new GameSchemeHandler(engineFolder, this);
    // The handler is installed on this profile only, so other profiles of the program do not serve
    // the scheme.
    m_profile->installUrlSchemeHandler(kScheme, m_handler);

    m_page = new GamePage(m_profile, this);
    m_page->setBackgroundColor(Qt::black);
    QWebEngineSettings *settings = m_page->settings();
    // Everything a movie or game does not need is turned off; all requests go through the scheme
    // handler or the page's own origin.
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    // Movies may start sound without a click.
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    // A failed load shows no engine error page; it is reported through the failure handler
    // instead.
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);

    connect(m_page, &QWebEnginePage::featurePermissionRequested, m_page,
            [this](const QUrl &origin, QWebEnginePage::Feature feature) {
                // Every permission a page asks for (camera, location and the like) is refused.
                m_page->setFeaturePermission(origin, feature,
                                             QWebEnginePage::PermissionDeniedByUser);
            });
    connect(m_page, &QWebEnginePage::fullScreenRequested, m_page,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(m_page, &QWebEnginePage::titleChanged, this, &RuffleEngine::onTitle);
    connect(m_page, &QWebEnginePage::loadFinished, this, &RuffleEngine::onLoadFinished);
    connect(m_page, &QWebEnginePage::loadProgress, this, [this](int progress) {
        // While an HTML game loads, each progress step between 1 and 99 percent reports
        // Interactive (3); the player page reports through its title instead.
        if (m_showing == Showing::Game && !m_gameLoaded && progress > 0 && progress < 100 &&
            m_readyState)
            m_readyState(3);
    });

    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("FlashGameWebView"));
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

// Children are deleted in the order they were added and the profile came first, so the page is
// detached and deleted here by hand.
RuffleEngine::~RuffleEngine()
{
    // The page must go before its profile.
    m_view->setPage(nullptr);
    delete m_page;
    m_page = nullptr;
}

void RuffleEngine::setHandlers(std::function<void(int)> readyState,
                               std::function<void(const QString &)> failure)
{
    // Either handler may be empty; every call site checks it before calling.
    m_readyState = std::move(readyState);
    m_failure = std::move(failure);
}

// Clears the ready flag until onLoadFinished sees the page loaded, and clears the page root so the
// page host serves nothing.
void RuffleEngine::showPlayerPage()
{
    m_showing = Showing::PlayerPage;
    m_playerReady = false;
    m_handler->setPageRoot({});
    const QUrl page = schemeUrl(kPlayerHost, QStringLiteral("/index.html"));
    m_page->setAllowedOrigin(page);
    m_page->load(page);
}

// Each movie gets a new generation. With the player page not shown, it is loaded and
// onLoadFinished starts the movie; while it is still loading, the pending flag waits for it. Two
// quick calls while loading leave only the second movie served and started.
void RuffleEngine::playSwf(const QByteArray &movie, const Options &options)
{
    m_options = options;
    ++m_generation;
    m_handler->setMovie(m_generation, movie);
    m_moviePending = true;
    if (m_showing != Showing::PlayerPage)
        showPlayerPage();
    else if (m_playerReady)
        startMovie();
}

// Example: generation 3, black and scale mode 0 run tuneloomLoad(3,
// {"background":"#000000","scale":"showAll"}); any other scale mode sends "noScale". Focus goes to
// the view so keys reach the movie.
void RuffleEngine::startMovie()
{
    m_moviePending = false;
    QJsonObject options;
    options.insert(QStringLiteral("background"), colourText(m_options.background));
    options.insert(QStringLiteral("scale"), m_options.scaleMode == 0 ? QStringLiteral("showAll")
                                                                     : QStringLiteral("noScale"));
    run(QStringLiteral("tuneloomLoad(%1, %2);")
            .arg(m_generation)
            .arg(QString::fromUtf8(QJsonDocument(options).toJson(QJsonDocument::Compact))));
    m_view->setFocus();
}

// The new generation makes titles of an earlier movie stale; navigation is held to the game's own
// origin.
void RuffleEngine::openPage(const QUrl &address)
{
    ++m_generation;
    m_gameLoaded = false;
    m_moviePending = false;
    m_showing = Showing::Game;
    m_handler->setPageRoot({});
    m_page->setAllowedOrigin(address);
    m_page->load(address);
    m_view->setFocus();
}

void RuffleEngine::openLocalPage(const QString &file)
{
    ++m_generation;
    m_gameLoaded = false;
    m_moviePending = false;
    m_showing = Showing::Game;
    const QFileInfo info(file);
    m_handler->setPageRoot(info.absolutePath());
    const QUrl page = schemeUrl(kPageHost, QLatin1Char('/') + info.fileName());
    m_page->setAllowedOrigin(page);
    m_page->load(page);
    m_view->setFocus();
}

// Acts only on a loaded player page; HTML games have no play call.
void RuffleEngine::play()
{
    if (m_showing == Showing::PlayerPage && m_playerReady)
        run(QStringLiteral("tuneloomPlay(true);"));
}

// On a game page this stops loading, not the game itself.
void RuffleEngine::stop()
{
    if (m_showing == Showing::PlayerPage && m_playerReady)
        run(QStringLiteral("tuneloomPlay(false);"));
    else if (m_showing == Showing::Game)
        m_page->triggerAction(QWebEnginePage::Stop);
}

// The stored colour is used by the next startMovie; a movie already running is not sent the new
// one.
void RuffleEngine::setBackground(const QColor &colour)
{
    m_options.background = colour;
    m_page->setBackgroundColor(colour);
}

// The script's result is not read.
void RuffleEngine::run(const QString &script)
{
    m_page->runJavaScript(script);
}

// A failed load of a page not yet ready is reported; a successful one reports Uninitialized (1)
// and starts any movie that waited.
void RuffleEngine::onLoadFinished(bool ok)
{
    if (m_showing == Showing::PlayerPage) {
        if (!ok && m_playerReady)
            return; // a refused navigation: the player page stays
        if (!ok) {
            if (m_failure)
                m_failure(QStringLiteral("Flash player page could not be loaded"));
            return;
        }
        m_playerReady = true;
        if (m_readyState)
            m_readyState(1);
        if (m_moviePending)
            startMovie();
    } else if (m_showing == Showing::Game) {
        // A loaded game reports Complete (4) on every successful load, including later navigations
        // inside its origin.
        if (ok) {
            m_gameLoaded = true;
            if (m_readyState)
                m_readyState(4);
        } else if (!m_gameLoaded && m_failure) {
            // (A refused navigation of a loaded game also ends here: the game stays.)
            m_failure(QStringLiteral("Game page could not be loaded"));
        }
    }
}

void RuffleEngine::onTitle(const QString &title)
{
    // The player page reports "state:<movie>:<n>" and "error:<movie>:<text>".
    if (m_showing != Showing::PlayerPage)
        return;
    // Example: with generation 3, "state:3:2" reports 2, and "error:3:bad: header" reports "bad:
    // header", since the parts after the second colon are joined again.
    const QStringList parts = title.split(QLatin1Char(':'));
    if (parts.size() < 3 || parts.at(1).toInt() != m_generation)
        return;
    if (parts.at(0) == QLatin1String("state") && m_readyState)
        m_readyState(parts.at(2).toInt());
    else if (parts.at(0) == QLatin1String("error") && m_failure)
        m_failure(parts.mid(2).join(QLatin1Char(':')));
}

// The engine reads these variables when it starts, so they are set here, before any engine is
// made.
RuffleEngineFactory::RuffleEngineFactory()
{
    // The engine's own sandbox cannot start for the superuser; only then is
    // it switched off.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The emulator is a large WebAssembly module: compile each function when
    // it first runs instead of all of it before the first frame.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Flags already given for the script engine are left as they are; otherwise lazy compilation
    // is appended to the existing flags.
    if (!flags.contains("--js-flags"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + " --js-flags=--wasm-lazy-compilation");
    // Before the engine starts: the scheme of the player page and the movie.
    if (QWebEngineUrlScheme::schemeByName(kScheme).name().isEmpty()) {
        // Host syntax gives the URLs their "player" and "page" hosts; secure and CORS flags let
        // the player page fetch the emulator and the movie from the scheme. The check above
        // registers it only once.
        QWebEngineUrlScheme scheme(kScheme);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
}

FlashEngine *RuffleEngineFactory::createEngine(QWidget *parent, const QString &engineFolder)
{
    // The engine is a child of parent, which owns it.
    return new RuffleEngine(parent, engineFolder);
}
