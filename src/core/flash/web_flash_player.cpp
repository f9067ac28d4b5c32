/*
 * Implements the flash player on an engine plugin that is loaded at most once per process.
 * setMovie classifies the requested movie: pages go straight to the engine, remote SWF movies are
 * downloaded through the HttpTransfer, and local ones are read from disk, both capped at
 * kMaxMovieBytes. playBytes then checks that the bytes look like a SWF before handing them to the
 * engine with the current options. The engine reports ready states and failures back through
 * handlers that hold only a QPointer to the player.
 */
#include "flash/web_flash_player.h"

#include "net/http_transfer.h"
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPluginLoader>
#include <QVBoxLayout>
#include <QWidget>

namespace {
const QString kPluginName = QStringLiteral("libtuneloom_ruffle.so");

struct EngineLoad {
    FlashEngineFactory *factory = nullptr;
    QString error;
    bool tried = false;
};

// Loads the plugin on the first call only; tried is set before the attempt, so a failed load is
// never retried and its error text stays available to engineAvailable.
EngineLoad &engineLoad()
{
    static EngineLoad load;
    if (!load.tried) {
        load.tried = true;
        // The loader stays alive: the engine must outlive every player.
        auto *loader =
            new QPluginLoader(QDir(WebFlashPlayer::engineFolder()).filePath(kPluginName), qApp);
        QObject *instance = loader->instance();
        load.factory = qobject_cast<FlashEngineFactory *>(instance);
        if (!load.factory)
            load.error = loader->errorString();
    }
    return load;
}

// Colours arrive as 0x00BBGGRR, so the low byte is red: 0x0000FF gives red 255 and 0xFF0000 gives
// blue 255.
QColor colourOf(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

AppError unavailable()
{
    return AppError{ErrorNumber::FileNotFound, QStringLiteral("Flash player not available")};
}
} // namespace

QString WebFlashPlayer::engineFolder()
{
    const QByteArray dir = qgetenv("TUNELOOM_FLASH_DIR");
    if (!dir.isEmpty())
        return QString::fromLocal8Bit(dir);
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("flash"));
}

bool WebFlashPlayer::engineAvailable(QString *error)
{
    const EngineLoad &load = engineLoad();
    if (error)
        *error = load.error;
    return load.factory != nullptr;
}

WebFlashPlayer::WebFlashPlayer(QWidget *parent) : FlashPlayer(parent)
{
    m_view = new QWidget(parent);
    m_view->setObjectName(QStringLiteral("FlashGameView"));
    m_view->setAutoFillBackground(true);
    QPalette pal = m_view->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, QColor(0x9A, 0xA4, 0xAE));
    m_view->setPalette(pal);
    auto *layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);

    // Without a factory there is no engine, and the player shows a label instead; every later
    // engine call checks m_engine first.
    if (FlashEngineFactory *factory = engineLoad().factory)
        m_engine = factory->createEngine(m_view, engineFolder());
    if (m_engine) {
        layout->addWidget(m_engine->widget());
        // The engine's callbacks may fire after this player is deleted; the QPointer turns them
        // into no-ops then.
        QPointer<WebFlashPlayer> self(this);
        m_engine->setHandlers(
            [self](int state) {
                if (self)
                    self->setReadyState(state);
            },
            [self](const QString &description) {
                if (self)
                    self->fail(AppError{ErrorNumber::InvalidPropertyValue, description});
            });
    } else {
        auto *note = new QLabel(QStringLiteral("Flash player not available"), m_view);
        note->setAlignment(Qt::AlignCenter);
        layout->addWidget(note);
    }

    m_transfer = new HttpTransfer(this);
    connect(m_transfer, &HttpTransfer::bodyDataAvailable, this, &WebFlashPlayer::onBodyData);
    connect(m_transfer, &HttpTransfer::finished, this, &WebFlashPlayer::onFetched);
}

WebFlashPlayer::~WebFlashPlayer()
{
    m_transfer->cancel();
}

void WebFlashPlayer::setBackgroundColor(int color)
{
    m_backgroundColor = color;
    if (m_engine)
        m_engine->setBackground(colourOf(color));
}

FlashEngine::Options WebFlashPlayer::options() const
{
    FlashEngine::Options o;
    o.background = colourOf(m_backgroundColor);
    o.loop = m_loop;
    o.scaleMode = m_scaleMode;
    return o;
}

void WebFlashPlayer::setMovie(const QString &movie)
{
    m_movie = movie;
    // A download still running for the previous movie is cancelled, and onFetched ignores
    // cancelled transfers, so its bytes can never be played for the new one.
    if (m_transfer->stillExecuting())
        m_transfer->cancel();
    m_body.clear();
    const MovieSource source = classifyMovie(movie, Folders::appFolder());
    switch (source.kind) {
    case MovieSource::Refused:
        fail(source.error);
        return;
    case MovieSource::RemotePage:
        startLoading();
        if (m_engine)
            m_engine->openPage(source.url);
        else
            fail(unavailable());
        return;
    case MovieSource::LocalPage:
        startLoading();
        if (m_engine)
            m_engine->openLocalPage(source.localPath);
        else
            fail(unavailable());
        return;
    case MovieSource::RemoteSwf:
        startLoading();
        fetch(source.url);
        return;
    case MovieSource::LocalSwf: {
        startLoading();
        QFile file(source.localPath);
        // The size is checked before reading, and the read is capped as well, so a file that grows
        // after the check still yields at most kMaxMovieBytes.
        if (file.size() > kMaxMovieBytes) {
            fail(AppError{ErrorNumber::InvalidPropertyValue, QStringLiteral("Movie too large")});
            return;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            fail(AppError::fromNumber(ErrorNumber::PathFileAccess));
            return;
        }
        playBytes(file.read(kMaxMovieBytes));
        return;
    }
    }
}

void WebFlashPlayer::fetch(const QUrl &url)
{
    m_transfer->setTimeout(m_downloadTimeout);
    m_transfer->execute(url.toString());
}

void WebFlashPlayer::onBodyData()
{
    // Drains the transfer in chunks of up to 1 MiB, checking the cap after each one, so the buffer
    // passes kMaxMovieBytes by at most one chunk before the download is cancelled.
    while (m_transfer->bytesAvailable() > 0) {
        m_body += m_transfer->readAvailable(1024 * 1024);
        if (m_body.size() > kMaxMovieBytes) {
            m_transfer->cancel();
            m_body.clear();
            fail(AppError{ErrorNumber::InvalidPropertyValue, QStringLiteral("Movie too large")});
            return;
        }
    }
}

void WebFlashPlayer::onFetched(bool ok)
{
    // A cancelled transfer was stopped by a new movie, by StopPlay or by the size check, which has
    // already reported its own failure.
    if (m_transfer->cancelled())
        return;
    if (!ok) {
        m_body.clear();
        // A timeout is reported before the HTTP status is checked, and only a 404 maps to
        // FileNotFound; every other failure carries the transfer's own error text.
        if (m_transfer->timedOut())
            fail(AppError::fromNumber(ErrorNumber::InternetTimeout));
        else if (m_transfer->httpStatus() == 404)
            fail(AppError::fromNumber(ErrorNumber::FileNotFound));
        else
            fail(AppError{ErrorNumber::DeviceIO, m_transfer->errorString()});
        return;
    }
    // Collects any bytes that arrived without a bodyData signal before the whole body is played.
    onBodyData();
    // std::exchange hands over the body and leaves m_body empty for the next download.
    playBytes(std::exchange(m_body, {}));
}

void WebFlashPlayer::playBytes(const QByteArray &bytes)
{
    if (!looksLikeSwf(bytes)) {
        fail(AppError{ErrorNumber::InvalidPropertyValue, QStringLiteral("Not a flash movie")});
        return;
    }
    // Loaded is reported once the bytes pass the SWF check, even when no engine exists to play
    // them.
    setReadyState(Loaded);
    if (!m_engine) {
        fail(unavailable());
        return;
    }
    m_engine->playSwf(bytes, options());
}

void WebFlashPlayer::Play()
{
    if (m_engine)
        m_engine->play();
}

void WebFlashPlayer::StopPlay()
{
    if (m_transfer->stillExecuting())
        m_transfer->cancel();
    if (m_transfer->stillExecuting())
        m_transfer->cancel();
    if (m_engine)
        m_engine->stop();
}

void WebFlashPlayer::startLoading()
{
    // Every new movie announces its loading, whatever the last one reached.
    m_readyState = Loading;
    // Emits unconditionally, unlike setReadyState, so a second movie still announces Loading when
    // the state is already Loading.
    emit OnReadyStateChange(Loading);
}

void WebFlashPlayer::setReadyState(int state)
{
    // Repeated states from the engine are dropped, so listeners see each change once.
    if (state == m_readyState)
        return;
    m_readyState = state;
    emit OnReadyStateChange(state);
}

void WebFlashPlayer::fail(const AppError &error)
{
    emit movieFailed(error);
}
