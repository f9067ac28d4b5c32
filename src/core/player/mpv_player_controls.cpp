// Loading addresses and the controls of the player; the engine's events
// are handled in mpv_player.cpp.
#include "player/mpv_player.h"

#include "player/media_source.h"
#include "player/mpv_video_surface.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <mpv/client.h>

#include <utility>
#include <vector>

namespace {

// Upper bound for an ASX playlist, 1 MiB: a local file larger than this is refused before reading,
// and a remote download is cut off once more than this has arrived.
constexpr qint64 kMaxPlaylistBytes = 1024 * 1024;
// How long a load waits for the video surface before it opens with sound alone.
constexpr int kSurfaceGraceMs = 1000;

// An HTTP status of 400 or above takes precedence over the transport error; for example 404 with
// reason "Not Found" gives "HTTP error 404 Not Found", and an empty reason is trimmed away,
// leaving "HTTP error 404".
QString networkErrorText(QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) {
        const QString reason =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
        return QStringLiteral("HTTP error %1 %2").arg(status).arg(reason).trimmed();
    }
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("Connection refused");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("Server not found");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("The server did not answer");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("Secure connection failed");
    default:
        return QStringLiteral("Could not open the media");
    }
}

} // namespace

// Every new address replaces the current load at once, including any playlist fetch or surface
// wait it had started.
void MpvPlayer::setURL(const QString &url)
{
    m_url = url;
    startLoad();
}

// All per-load bookkeeping is reset before the address is checked, so a failure of the new address
// never mixes with names, errors or item notices left over from the previous one; m_loadCount
// identifies this load to the delayed open below.
void MpvPlayer::startLoad()
{
    abortAsxFetch();
    m_loadWaitsForSurface = false;
    m_openedWithoutSurface = false;
    ++m_loadCount;
    EngineEvent e;
    e.kind = EngineEvent::UrlSet;
    e.url = m_url;
    applyEngineEvent(m_state, e);
    m_entryId = -1;
    m_startsSinceLoad = 0;
    m_itemsAwaitingName.clear();
    m_entryNames.clear();
    m_entryNamesRequested = false;
    m_mediaErrorEntry = -1;
    m_pendingItems.clear();
    m_logDetail.clear();
    m_failureOpen = false;
    schedulePublish();

    // Without an engine every load fails here, after the state has already taken the new address.
    if (!m_mpv) {
        failNow(QStringLiteral("The media engine could not start"));
        return;
    }
    const MediaSource source = classifyMediaSource(m_url);
    QString problem = source.errorText;
    // Only a local path is checked for existence; classification errors are reported first.
    if (problem.isEmpty() && !source.localPath.isEmpty() && !QFileInfo::exists(source.localPath))
        problem = QStringLiteral("File not found");
    if (!problem.isEmpty()) {
        // Whatever played before stops; its late events are ignored.
        m_loadTag = m_nextTag++;
        // A fresh tag on the stop command marks events still arriving from the previous file as
        // stale.
        command({"stop"}, m_loadTag);
        failNow(problem);
        return;
    }
    if (!m_surfaceReady) {
        // The engine draws only once the surface is on screen; wait for it,
        // but a player whose window stays hidden still plays the sound.
        m_loadWaitsForSurface = true;
        // The captured count guards against a newer load: if the load numbered 3 schedules this
        // and setURL then makes it 4, the timer sees 3 != 4 and does nothing. onSurfaceReady
        // clears m_loadWaitsForSurface when it opens first, which also silences the timer.
        QTimer::singleShot(kSurfaceGraceMs, this, [this, load = m_loadCount] {
            if (m_loadWaitsForSurface && load == m_loadCount) {
                m_loadWaitsForSurface = false;
                m_openedWithoutSurface = true;
                openSource();
            }
        });
        return;
    }
    openSource();
}

// The address is classified again because this may run a second later, from the timer or
// onSurfaceReady; each kind ends either in a load, an asynchronous fetch or a failure.
void MpvPlayer::openSource()
{
    const MediaSource source = classifyMediaSource(m_url);
    switch (source.kind) {
    case MediaSource::Kind::LocalAsx: {
        QFile file(source.localPath);
        if (!file.open(QIODevice::ReadOnly)) {
            failNow(QStringLiteral("Could not read the playlist"));
            return;
        }
        if (file.size() > kMaxPlaylistBytes) {
            failNow(QStringLiteral("The playlist is too large"));
            return;
        }
        // The playlist's absolute file URL is the base, so relative entries resolve against its
        // folder; remote=false selects the local rules for acceptable entries.
        playAsx(file.readAll(), QUrl::fromLocalFile(QFileInfo(source.localPath).absoluteFilePath()),
                false);
        return;
    }
    case MediaSource::Kind::RemoteAsx:
        fetchAsx(source.engineUrl);
        return;
    case MediaSource::Kind::Dvd:
        // Only the disc case stores the engine address in the state before loading.
        m_state.engineUrl = source.engineUrl;
        loadInEngine({source.engineUrl}, source.dvdDevice);
        return;
    default:
        loadInEngine({source.engineUrl});
        return;
    }
}

// Properties are set before the loadfile commands. Only the first entry replaces the engine's
// playlist and carries the load tag; later ones are appended with tag 0, and a failed append is
// ignored rather than failing the load.
void MpvPlayer::loadInEngine(const QStringList &entries, const QString &dvdDevice)
{
    if (!dvdDevice.isEmpty())
        setString("dvd-device", dvdDevice);
    // Setting an address starts playing at once, even after an earlier
    // pause (pause() while this address opens still counts).
    setFlag("pause", m_state.paused);
    // Without a surface to draw on the engine would fail the whole file;
    // play the sound alone until the surface is there.
    setString("vid", m_openedWithoutSurface ? QStringLiteral("no") : QStringLiteral("auto"));
    // The tag is taken before issuing the command so replies to any earlier load are already
    // stale.
    m_loadTag = m_nextTag++;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QByteArray entry = entries.at(i).toUtf8();
        if (command({"loadfile", entry.constData(), i == 0 ? "replace" : "append"},
                    i == 0 ? m_loadTag : 0) < 0 &&
            i == 0) {
            // Cleared because no load command is in flight under this tag.
            m_loadTag = 0;
            failNow(QStringLiteral("Could not open the media"));
            return;
        }
    }
}

// The network manager is created once and reused. The transfer timeout is at least one second: a
// setting of 0 or below gives 1000 ms, while 15 gives 15000 ms; redirects that would downgrade
// security are not followed.
void MpvPlayer::fetchAsx(const QString &address)
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request{QUrl(address)};
    request.setTransferTimeout(qMax(1, m_options.networkTimeoutSeconds) * 1000);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    m_asxReply = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received) {
        // Comparing with m_asxReply makes progress from a replaced or aborted reply harmless.
        if (received > kMaxPlaylistBytes && reply == m_asxReply) {
            abortAsxFetch();
            failNow(QStringLiteral("The playlist is too large"));
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onAsxFetched(reply); });
}

void MpvPlayer::abortAsxFetch()
{
    // Cleared first: the aborted reply finishes at once and must find itself
    // given up.
    if (QNetworkReply *reply = std::exchange(m_asxReply, nullptr).data())
        reply->abort();
}

void MpvPlayer::onAsxFetched(QNetworkReply *reply)
{
    // Every finished reply is released here, including stale ones that return early.
    reply->deleteLater();
    if (reply != m_asxReply)
        return; // replaced by a newer address, or given up
    // Cleared before acting, so a later abortAsxFetch does not abort a finished reply.
    m_asxReply = nullptr;
    if (reply->error() != QNetworkReply::NoError) {
        failNow(networkErrorText(reply));
        return;
    }
    // reply->url() is the address after redirects, so relative entries resolve against where the
    // playlist actually came from.
    playAsx(reply->readAll(), reply->url(), true);
}

void MpvPlayer::playAsx(const QByteArray &data, const QUrl &base, bool remote)
{
    // Two different messages separate a playlist with no entries from one whose entries were all
    // rejected by the local or remote rules.
    const QStringList all = parseAsxEntries(data, base);
    QStringList entries;
    for (const QString &entry : all) {
        if (isAcceptablePlaylistEntry(entry, remote))
            entries.append(entry);
    }
    if (entries.isEmpty()) {
        failNow(all.isEmpty() ? QStringLiteral("The playlist has no media")
                              : QStringLiteral("The playlist has no media this player may open"),
                true);
        return;
    }
    m_state.fromPlaylist = true;
    loadInEngine(entries);
}

// Records the failure in the state and as lastError, and queues an error notice for the current
// address that is sent on the next publish.
void MpvPlayer::failNow(const QString &text, bool playlistWithoutMedia)
{
    EngineEvent e;
    e.kind = EngineEvent::EndFailed;
    e.errorText = text;
    applyEngineEvent(m_state, e);
    // Set after the failure event has been applied to the state.
    if (playlistWithoutMedia)
        m_state.playlistWithoutMedia = true;
    m_lastError = text;
    m_pendingError = true;
    m_pendingMediaError = m_url;
    schedulePublish();
}

// In an opening or open phase, play only lifts a pause; from Idle, Ended, Stopped or Failed it
// reloads the same address from the start, and with no address it does nothing.
void MpvPlayer::play()
{
    switch (m_state.phase) {
    case EnginePhase::Opening:
    case EnginePhase::Loading:
    case EnginePhase::Loaded:
        if (m_state.paused) {
            m_state.paused = false;
            setFlag("pause", false);
            schedulePublish();
        }
        break;
    case EnginePhase::Idle:
    case EnginePhase::Ended:
    case EnginePhase::Stopped:
    case EnginePhase::Failed:
        if (!m_url.isEmpty())
            startLoad();
        break;
    }
}

// The paused flag kept in the state is also read by loadInEngine, so a pause while the address is
// still opening carries over into the load.
void MpvPlayer::pause()
{
    switch (m_state.phase) {
    case EnginePhase::Opening:
    case EnginePhase::Loading:
    case EnginePhase::Loaded:
        m_state.paused = true;
        setFlag("pause", true);
        schedulePublish();
        break;
    default:
        break;
    }
}

// Does nothing when already idle or stopped. Unlike close, it keeps the address and pending item
// notices, so play() can load the same address again.
void MpvPlayer::stop()
{
    if (m_state.phase == EnginePhase::Idle || m_state.phase == EnginePhase::Stopped)
        return;
    abortAsxFetch();
    m_loadWaitsForSurface = false;
    m_itemsAwaitingName.clear();
    m_mediaErrorEntry = -1;
    if (m_mpv) {
        m_loadTag = m_nextTag++;
        command({"stop"}, m_loadTag);
    }
    apply(EngineEvent::StopRequested);
    schedulePublish();
}

// Runs in every phase, even Idle, and also forgets the address, the current entry and queued item
// notices; play() afterwards does nothing until setURL.
void MpvPlayer::close()
{
    abortAsxFetch();
    m_loadWaitsForSurface = false;
    m_itemsAwaitingName.clear();
    m_mediaErrorEntry = -1;
    m_pendingItems.clear();
    if (m_mpv) {
        m_loadTag = m_nextTag++;
        command({"stop"}, m_loadTag);
    }
    m_url.clear();
    m_entryId = -1;
    apply(EngineEvent::Closed);
    schedulePublish();
}

// A negative position counts as unknown and reads as 0.
double MpvPlayer::currentPosition() const
{
    return qMax(0.0, m_state.position);
}

void MpvPlayer::setCurrentPosition(double seconds)
{
    if (m_state.phase != EnginePhase::Loaded || !m_mpv)
        return;
    const double target = qMax(0.0, seconds);
    const QByteArray value = QByteArray::number(target, 'f', 3);
    command({"seek", value.constData(), "absolute"});
    m_state.position = target;
}

QString MpvPlayer::currentPositionString() const
{
    // Empty unless a file is loaded or has ended and the position is known.
    const bool open = m_state.phase == EnginePhase::Loaded || m_state.phase == EnginePhase::Ended;
    return open && m_state.position >= 0 ? timeText(m_state.position) : QString();
}

QString MpvPlayer::currentItem() const
{
    return !m_state.path.isEmpty() ? m_state.path : m_url;
}

void MpvPlayer::setVolume(int volume)
{
    // Clamped to 0..100 (150 becomes 100) and kept even without an engine, so volume() still
    // answers with it.
    m_volume = qBound(0, volume, 100);
    setDouble("volume", m_volume);
}

void MpvPlayer::setMute(bool mute)
{
    m_mute = mute;
    setFlag("mute", mute);
}

// Always fails with the same message, whether error is given or null.
bool MpvPlayer::dvdTopMenu(QString *error)
{
    if (error)
        *error = QStringLiteral("This player has no disc menus");
    return false;
}

bool MpvPlayer::dvdTitleMenu(QString *error)
{
    return dvdTopMenu(error);
}

QWidget *MpvPlayer::widget()
{
    return m_surface.data();
}

void MpvPlayer::setFullScreen(bool fullScreen)
{
    // Known before the window changes state, so its own relayout (run by
    // that change) sees it.
    m_fullScreen = fullScreen;
    if (m_surface)
        m_surface->setFullScreen(fullScreen);
}

// The first readiness either opens a load that was waiting for the surface, or, for media already
// opened with sound alone, switches its picture on once the surface actually renders.
void MpvPlayer::onSurfaceReady(bool rendering)
{
    m_surfaceReady = true;
    if (m_loadWaitsForSurface) {
        m_loadWaitsForSurface = false;
        openSource();
        return;
    }
    // The media was opened while the surface could not draw (its window
    // stayed hidden), so without its picture: take the picture up now.
    if (rendering && m_openedWithoutSurface &&
        (m_state.phase == EnginePhase::Loaded || m_state.phase == EnginePhase::Loading))
        command({"set", "vid", "1"});
    m_openedWithoutSurface = false;
}

// The argument list is null-terminated as the library requires; the result is -1 without an
// engine, otherwise the library's return value, which is negative on error. The tag comes back
// with the command's reply, which is how replies are matched against m_loadTag.
int MpvPlayer::command(std::initializer_list<const char *> args, quint64 tag)
{
    if (!m_mpv)
        return -1;
    std::vector<const char *> argv(args);
    argv.push_back(nullptr);
    return mpv_command_async(m_mpv, tag, argv.data());
}

void MpvPlayer::setFlag(const char *name, bool value)
{
    if (!m_mpv)
        return;
    // The library's flag format is an int holding 0 or 1.
    int flag = value ? 1 : 0;
    mpv_set_property_async(m_mpv, 0, name, MPV_FORMAT_FLAG, &flag);
}

void MpvPlayer::setDouble(const char *name, double value)
{
    if (m_mpv)
        mpv_set_property_async(m_mpv, 0, name, MPV_FORMAT_DOUBLE, &value);
}

void MpvPlayer::setString(const char *name, const QString &value)
{
    if (!m_mpv)
        return;
    // The library copies the value during the call, so the local UTF-8 buffer may be released once
    // it returns.
    const QByteArray utf8 = value.toUtf8();
    const char *data = utf8.constData();
    mpv_set_property_async(m_mpv, 0, name, MPV_FORMAT_STRING, &data);
}
