/*
 * Keeps a record of what the playback engine has reported and derives the states, texts and
 * figures the windows show. applyEngineEvent moves the phase on each event and clears per-entry
 * figures when a new entry starts. Its guards on the current phase make late or repeated events
 * change nothing. The remaining functions only read the record, so a given record always maps to
 * the same play state, open state, status text, media and network info. Error texts come from log
 * lines when one explains the failure, and from the failure kind otherwise.
 */
#include "player/engine_state.h"

#include "player/media_source.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>

namespace {

// The figures that belong to one entry; a new entry starts without them.
void resetEntry(EngineState &s)
{
    // Every per-entry figure returns to its unknown value: -1 for duration, position and
    // buffering, 0 or false elsewhere. url, engineUrl, phase and the playlist flags are kept.
    s.path.clear();
    s.title.clear();
    s.icyTitle.clear();
    s.icyName.clear();
    s.duration = -1;
    s.sizeKnown = false;
    s.viaNetwork = false;
    s.videoWidth = 0;
    s.videoHeight = 0;
    s.position = -1;
    s.audioBitrate = 0;
    s.videoBitrate = 0;
    s.cacheSpeed = 0;
    s.estimatedFps = 0;
    s.containerFps = 0;
    s.frameDrops = 0;
    s.bufferingPercent = -1;
    s.pausedForCache = false;
    s.playbackStarted = false;
    s.mediaOpened = false;
    s.errorText.clear();
}

bool isBusy(EnginePhase phase)
{
    // These phases count as still opening: a failure in any of them moves to Failed, while a
    // failure after Ended, Stopped or Failed is ignored.
    return phase == EnginePhase::Opening || phase == EnginePhase::Loading ||
           phase == EnginePhase::Loaded;
}

QString baseNameOf(const QString &address)
{
    if (address.isEmpty())
        return QString();
    QString file;
    if (!addressScheme(address).isEmpty()) {
        const QUrl url(address);
        file = url.fileName(QUrl::FullyDecoded);
        if (file.isEmpty())
            return url.host();
    } else {
        file = QFileInfo(address).fileName();
    }
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    // The last dot ends the name unless it comes first: "song.mp3" gives "song", "a.b.c" gives
    // "a.b", and ".hidden" stays ".hidden".
    return dot > 0 ? file.left(dot) : file;
}

// The entry being played, else what the engine was asked to open.
QString sourceOf(const EngineState &s)
{
    if (!s.path.isEmpty())
        return s.path;
    return !s.engineUrl.isEmpty() ? s.engineUrl : s.url;
}

} // namespace

void applyEngineEvent(EngineState &s, const EngineEvent &e)
{
    switch (e.kind) {
    case EngineEvent::UrlSet:
        // A new request also clears engineUrl and the playlist flags, so figures of the old entry
        // cannot carry over.
        resetEntry(s);
        s.url = e.url;
        s.engineUrl.clear();
        s.phase = EnginePhase::Opening;
        s.paused = false;
        s.loadedSinceSet = false;
        s.fromPlaylist = false;
        s.playlistWithoutMedia = false;
        break;
    case EngineEvent::StartFile:
        // Each file the engine starts, including the next playlist entry, begins clean but keeps
        // url and the playlist flags.
        resetEntry(s);
        s.phase = EnginePhase::Loading;
        s.engineIdle = false;
        break;
    case EngineEvent::FileLoaded:
        // Loaded is reached only from Loading, so a FileLoaded after a stop or failure changes
        // nothing.
        if (s.phase == EnginePhase::Loading) {
            s.phase = EnginePhase::Loaded;
            s.mediaOpened = true;
            s.loadedSinceSet = true;
        }
        break;
    case EngineEvent::PlaybackRestart:
        if (s.phase == EnginePhase::Loaded)
            s.playbackStarted = true;
        break;
    case EngineEvent::EndOfFile:
        if (s.phase == EnginePhase::Loading || s.phase == EnginePhase::Loaded) {
            s.phase = EnginePhase::Ended;
            s.pausedForCache = false;
            // At its end a track's position reads as its length, so a caller
            // comparing the two texts sees the end.
            if (s.duration > 0)
                s.position = s.duration;
        }
        break;
    case EngineEvent::EndStopped:
        // A replaced entry or our own stop: the request that caused it has
        // already set the phase.
        break;
    case EngineEvent::EndFailed:
        if (isBusy(s.phase)) {
            s.phase = EnginePhase::Failed;
            s.errorText = e.errorText;
        }
        break;
    case EngineEvent::EndRedirect:
        // A redirect with no entries fails an open that is still busy and marks the playlist as
        // empty; with entries, it only records that the media came from a playlist.
        if (e.entries <= 0) {
            if (isBusy(s.phase)) {
                s.phase = EnginePhase::Failed;
                s.playlistWithoutMedia = true;
                s.errorText = QStringLiteral("The playlist has no media");
            }
        } else {
            s.fromPlaylist = true;
        }
        break;
    case EngineEvent::EngineIdle:
        s.engineIdle = true;
        // A playlist whose every entry failed before any file loaded shows as a playlist without
        // media once the engine goes idle.
        if (s.phase == EnginePhase::Failed && s.fromPlaylist && !s.loadedSinceSet)
            s.playlistWithoutMedia = true;
        break;
    case EngineEvent::StopRequested:
        s.phase = EnginePhase::Stopped;
        s.playbackStarted = false;
        s.pausedForCache = false;
        s.paused = false;
        // A stop leaves url, the figures and errorText as they were; only the play flags and
        // position change.
        s.position = 0;
        break;
    case EngineEvent::Closed:
        s = EngineState();
        break;
    }
}

int playStateOf(const EngineState &s)
{
    switch (s.phase) {
    case EnginePhase::Idle:
        return PlayState::Ready;
    case EnginePhase::Opening:
        return PlayState::Transitioning;
    case EnginePhase::Loading:
        return s.pausedForCache ? PlayState::Buffering : PlayState::Waiting;
    case EnginePhase::Loaded:
        if (s.pausedForCache)
            return PlayState::Buffering;
        if (s.paused)
            return PlayState::Paused;
        // In order of precedence, Loaded shows Buffering, then Paused, then Playing; a loaded file
        // with no restart yet is Waiting.
        return s.playbackStarted ? PlayState::Playing : PlayState::Waiting;
    case EnginePhase::Ended:
        // Not idle: the engine goes on with the next playlist entry.
        return s.engineIdle ? PlayState::MediaEnded : PlayState::Transitioning;
    case EnginePhase::Stopped:
        return PlayState::Stopped;
    case EnginePhase::Failed:
        // A failure reads as Ready here, and statusTextOf shows the error text instead.
        return PlayState::Ready;
    }
    return PlayState::Undefined;
}

int openStateOf(const EngineState &s)
{
    if (s.playlistWithoutMedia)
        return OpenState::PlaylistOpenNoMedia;
    switch (s.phase) {
    case EnginePhase::Opening:
    case EnginePhase::Loading:
        return OpenState::MediaOpening;
    case EnginePhase::Loaded:
    case EnginePhase::Ended:
    case EnginePhase::Stopped:
        // A stop during opening leaves mediaOpened false and gives Undefined, because only
        // FileLoaded sets it.
        return s.mediaOpened ? OpenState::MediaOpen : OpenState::Undefined;
    case EnginePhase::Idle:
    case EnginePhase::Failed:
        break;
    }
    return OpenState::Undefined;
}

QString statusTextOf(const EngineState &s)
{
    if (s.phase == EnginePhase::Failed)
        return QStringLiteral("Error: ") + s.errorText;
    switch (playStateOf(s)) {
    case PlayState::Transitioning:
    case PlayState::Waiting:
        return QStringLiteral("Connecting...");
    case PlayState::Buffering:
        // The value is clamped, so an unknown -1 shows as "Buffering (0%)".
        return QStringLiteral("Buffering (%1%)").arg(qBound(0, s.bufferingPercent, 100));
    case PlayState::Paused:
        return QStringLiteral("Paused");
    case PlayState::Playing:
        return QStringLiteral("Playing");
    case PlayState::MediaEnded:
        return QStringLiteral("Media ended");
    case PlayState::Stopped:
        return QStringLiteral("Stopped");
    default:
        return QStringLiteral("Ready");
    }
}

QString timeText(double seconds)
{
    // Fractions are cut, and negative, NaN or infinite values count as zero. Example: 3725.9
    // becomes 3725 s, which is 1 h 2 min 5 s and shows as "01:02:05"; 65 shows as "01:05".
    const qint64 total = (std::isfinite(seconds) && seconds > 0) ? qint64(seconds) : 0;
    const qint64 h = total / 3600;
    const qint64 m = (total % 3600) / 60;
    const qint64 sec = total % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3")
            .arg(h, 2, 10, QLatin1Char('0'))
            .arg(m, 2, 10, QLatin1Char('0'))
            .arg(sec, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2")
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(sec, 2, 10, QLatin1Char('0'));
}

bool isLiveStream(const EngineState &s)
{
    // A radio stream reports a length that grows with what was received, so
    // a network source of no announced size counts as live whatever its
    // length says.
    return s.duration < 0 || (s.viaNetwork && !s.sizeKnown);
}

QString mediaNameOf(const EngineState &s)
{
    // Tags win over addresses, in the order icyTitle, title, icyName; tags that are blank after
    // trimming are skipped.
    for (const QString &tag : {s.icyTitle, s.title, s.icyName}) {
        const QString t = tag.trimmed();
        if (!t.isEmpty())
            return t;
    }
    // After that comes the base name of the first address that gives one: the entry, the engine's
    // address, then the request.
    for (const QString &address : {s.path, s.engineUrl, s.url}) {
        const QString name = baseNameOf(address.trimmed());
        if (!name.isEmpty())
            return name;
    }
    return QString();
}

QString sourceProtocolOf(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return QString();
    const QString scheme = addressScheme(trimmed);
    // An address without a scheme reads as FILE; any other scheme is upper-cased.
    return scheme.isEmpty() ? QStringLiteral("FILE") : scheme.toUpper();
}

MediaInfo mediaInfoOf(const EngineState &s)
{
    MediaInfo info;
    info.name = mediaNameOf(s);
    info.sourceURL = sourceOf(s);
    const bool live = isLiveStream(s);
    // A live stream reports length 0, so its text is "00:00"; an unknown -1 is also raised to 0.
    info.duration = live ? 0 : qMax(0.0, s.duration);
    info.durationString = timeText(info.duration);
    info.imageSourceWidth = qMax(0, s.videoWidth);
    info.imageSourceHeight = qMax(0, s.videoHeight);
    return info;
}

NetworkInfo networkInfoOf(const EngineState &s)
{
    NetworkInfo n;
    n.sourceProtocol = sourceProtocolOf(sourceOf(s));
    // Outside Loaded, only the protocol is filled in, and the other figures keep NetworkInfo's
    // defaults.
    if (s.phase != EnginePhase::Loaded)
        return n;
    n.bitRate = qRound64(qMax(0.0, s.audioBitrate) + qMax(0.0, s.videoBitrate));
    // Negative speeds count as 0; for example, 16000.4 times 8 gives 128003.2, which rounds to
    // 128003.
    n.bandWidth = qRound64(qMax(0.0, s.cacheSpeed) * 8);
    n.receptionQuality = qBound(0, s.bufferingPercent, 100);
    n.frameRate = s.estimatedFps > 0 ? s.estimatedFps : qMax(0.0, s.containerFps);
    n.encodedFrameRate = qMax(0.0, s.containerFps);
    n.framesSkipped = qMax<qint64>(0, s.frameDrops);
    return n;
}

QString errorDetailFromLog(const QString &prefix, const QString &text)
{
    // Only the parts that open and read media explain a failed entry; the
    // sound and video outputs complain about devices of their own.
    static const QRegularExpression sources(
        QStringLiteral("^(stream|file|cplayer|demux|dvdnav|ffmpeg|lavf)($|/)"));
    // Lines from any other prefix give no detail: "demux" and "stream/x" match, but "ao/alsa" does
    // not.
    if (!sources.match(prefix).hasMatch())
        return QString();
    const QString t = text.trimmed();
    // No sound card or sound server: sound alone cannot play (video plays
    // on without it).
    if (t.contains(QLatin1String("Could not open/initialize audio device")))
        return QStringLiteral("No audio output device");
    // The text is kept from "HTTP error " to its end, so "... HTTP error 404 Not Found" gives
    // "HTTP error 404 Not Found".
    const qsizetype http = t.indexOf(QLatin1String("HTTP error "));
    if (http >= 0)
        return t.mid(http);
    // The first test that matches decides, so a line that mentions both a refusal and a time-out
    // reads as refused.
    if (t.contains(QLatin1String("Connection refused")))
        return QStringLiteral("Connection refused");
    if (t.contains(QLatin1String("Failed to resolve hostname")) ||
        t.contains(QLatin1String("Name or service not known")))
        return QStringLiteral("Server not found");
    if (t.contains(QLatin1String("timed out"), Qt::CaseInsensitive))
        return QStringLiteral("The server did not answer");
    if (t.contains(QLatin1String("unsafe URL from a playlist")))
        return QStringLiteral("Refused a local file named by an internet playlist");
    if (t.contains(QLatin1String("DVD device")))
        return QStringLiteral("Could not read the disc");
    if (t.contains(QLatin1String("No such file or directory")))
        return QStringLiteral("File not found");
    if (t.contains(QLatin1String("Permission denied")))
        return QStringLiteral("Permission denied");
    if (t.contains(QLatin1String("certificate"), Qt::CaseInsensitive) ||
        prefix.endsWith(QLatin1String("tls")) || t.startsWith(QLatin1String("tls:")))
        return QStringLiteral("Secure connection failed");
    return QString();
}

QString errorTextOf(EngineFailure failure, const QString &detail, bool network,
                    double secondsOpening, int networkTimeoutSeconds)
{
    // A detail taken from the log always wins over the failure kind.
    if (!detail.isEmpty())
        return detail;
    switch (failure) {
    // A network open counts as a silent server from half a second before the time-out: with a 10 s
    // time-out, a failure after 9.6 s qualifies and one after 9.4 s does not.
    case EngineFailure::LoadingFailed:
        // The engine says nothing when a server accepts the connection and
        // then stays silent until the time-out.
        if (network && networkTimeoutSeconds > 0 && secondsOpening >= networkTimeoutSeconds - 0.5)
            return QStringLiteral("The server did not answer");
        return QStringLiteral("Could not open the media");
    case EngineFailure::UnknownFormat:
        return QStringLiteral("Unknown media format");
    case EngineFailure::NothingToPlay:
        return QStringLiteral("No audio or video to play");
    case EngineFailure::Other:
        break;
    }
    return QStringLiteral("Playback failed");
}
