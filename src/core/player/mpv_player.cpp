#include "player/mpv_player.h"

#include "player/mpv_video_surface.h"

#include <QNetworkReply>
#include <QWidget>

#include <mpv/client.h>

#include <utility>

namespace {

// Observed properties; the id is the reply tag of their change events.
enum PropertyId : quint64 {
    IdleActive = 1,
    Pause,
    PausedForCache,
    BufferingState,
    Title,
    IcyTitle,
    IcyName,
    Path,
    Duration,
    TimePos,
    FileSize,
    ViaNetwork,
    VideoWidth,
    VideoHeight,
    AudioBitrate,
    VideoBitrate,
    CacheSpeed,
    EstimatedFps,
    ContainerFps,
    FrameDrops,
};

struct Observed {
    PropertyId id;
    const char *name;
    mpv_format format;
    bool media; // kept per entry: a property going away keeps the last value
};

constexpr Observed kObserved[] = {
    {IdleActive, "idle-active", MPV_FORMAT_FLAG, false},
    {Pause, "pause", MPV_FORMAT_FLAG, false},
    {PausedForCache, "paused-for-cache", MPV_FORMAT_FLAG, false},
    {BufferingState, "cache-buffering-state", MPV_FORMAT_INT64, false},
    {Title, "metadata/by-key/title", MPV_FORMAT_STRING, true},
    {IcyTitle, "metadata/by-key/icy-title", MPV_FORMAT_STRING, true},
    {IcyName, "metadata/by-key/icy-name", MPV_FORMAT_STRING, true},
    {Path, "path", MPV_FORMAT_STRING, true},
    {Duration, "duration", MPV_FORMAT_DOUBLE, true},
    {TimePos, "time-pos", MPV_FORMAT_DOUBLE, true},
    {FileSize, "file-size", MPV_FORMAT_INT64, true},
    {ViaNetwork, "demuxer-via-network", MPV_FORMAT_FLAG, true},
    {VideoWidth, "video-params/w", MPV_FORMAT_INT64, true},
    {VideoHeight, "video-params/h", MPV_FORMAT_INT64, true},
    {AudioBitrate, "audio-bitrate", MPV_FORMAT_DOUBLE, false},
    {VideoBitrate, "video-bitrate", MPV_FORMAT_DOUBLE, false},
    {CacheSpeed, "cache-speed", MPV_FORMAT_INT64, false},
    {EstimatedFps, "estimated-vf-fps", MPV_FORMAT_DOUBLE, false},
    {ContainerFps, "container-fps", MPV_FORMAT_DOUBLE, false},
    {FrameDrops, "frame-drop-count", MPV_FORMAT_INT64, false},
};

// Reply tags of one-off property reads: the kind in the top bits, the
// playlist entry (or property id) below.
constexpr quint64 kItemNameTag = quint64(1) << 62;
constexpr quint64 kRefreshTag = quint64(1) << 61;
constexpr quint64 kTagKinds = kItemNameTag | kRefreshTag;

// The file names of the entries of the engine's "playlist" node, by entry id.
QHash<qint64, QString> playlistFileNames(const mpv_node *playlist)
{
    QHash<qint64, QString> names;
    if (!playlist || playlist->format != MPV_FORMAT_NODE_ARRAY || !playlist->u.list)
        return names;
    const mpv_node_list *entries = playlist->u.list;
    names.reserve(entries->num);
    for (int i = 0; i < entries->num; ++i) {
        const mpv_node &entry = entries->values[i];
        if (entry.format != MPV_FORMAT_NODE_MAP || !entry.u.list)
            continue;
        QString name;
        qint64 entryId = -1;
        const mpv_node_list *fields = entry.u.list;
        for (int f = 0; f < fields->num; ++f) {
            const mpv_node &value = fields->values[f];
            if (qstrcmp(fields->keys[f], "filename") == 0 && value.format == MPV_FORMAT_STRING)
                name = QString::fromUtf8(value.u.string);
            else if (qstrcmp(fields->keys[f], "id") == 0 && value.format == MPV_FORMAT_INT64)
                entryId = value.u.int64;
        }
        if (entryId >= 0)
            names.insert(entryId, name);
    }
    return names;
}

const Observed *observedById(quint64 id)
{
    for (const Observed &o : kObserved) {
        if (o.id == id)
            return &o;
    }
    return nullptr;
}

EngineFailure failureOf(int mpvError)
{
    switch (mpvError) {
    case MPV_ERROR_LOADING_FAILED:
        return EngineFailure::LoadingFailed;
    case MPV_ERROR_UNKNOWN_FORMAT:
        return EngineFailure::UnknownFormat;
    case MPV_ERROR_NOTHING_TO_PLAY:
        return EngineFailure::NothingToPlay;
    default:
        return EngineFailure::Other;
    }
}

} // namespace

MpvPlayer::MpvPlayer(QWidget *parent) : MpvPlayer(Options(), parent, parent) {}

MpvPlayer::MpvPlayer(const Options &options, QWidget *surfaceParent, QObject *parent)
    : MediaPlayer(parent), m_options(options)
{
    createEngine();
    if (m_options.videoSurface) {
        m_surface = new MpvVideoSurface(m_mpv, surfaceParent);
        connect(m_surface, &MpvVideoSurface::renderContextReady, this, &MpvPlayer::onSurfaceReady);
        connect(m_surface, &MpvVideoSurface::leaveFullScreenRequested, this,
                [this] { setFullScreen(false); });
    } else {
        m_surfaceReady = true;
    }
}

MpvPlayer::~MpvPlayer()
{
    abortAsxFetch();
    // No wakeup may reach this object once it starts going away.
    if (m_mpv)
        mpv_set_wakeup_callback(m_mpv, nullptr, nullptr);
    if (m_surface) {
        m_surface->detachEngine();
        if (!m_surface->parentWidget())
            delete m_surface.data(); // full screen: a window of its own
    }
    if (m_mpv)
        mpv_terminate_destroy(m_mpv);
}

void MpvPlayer::createEngine()
{
    m_mpv = mpv_create();
    if (!m_mpv) {
        // Typically a numeric locale other than "C".
        qWarning("Media player: the engine could not be created");
        return;
    }
    const QByteArray timeout = QByteArray::number(qMax(1, m_options.networkTimeoutSeconds));
    const QByteArray audio = !m_options.audioOutput.isEmpty() ? m_options.audioOutput
                             : m_options.videoSurface         ? QByteArray()
                                                              : QByteArrayLiteral("null");
    const std::pair<const char *, const char *> options[] = {
        {"vo", m_options.videoSurface ? "libmpv" : "null"},
        {"ao", audio.constData()},
        {"ytdl", "no"},
        {"network-timeout", timeout.constData()},
        {"idle", "yes"},
        // Pictures (the idle picture among them) stay up until replaced.
        {"image-display-duration", "inf"},
        // A playlist from the network may not name local files.
        {"load-unsafe-playlists", "no"},
        // Unload at the end so the end of a file is reported.
        {"keep-open", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"osc", "no"},
        {"load-scripts", "no"},
        {"osd-level", "0"},
        // Cover art is not video: an audio file reports no picture size.
        {"audio-display", "no"},
        {"audio-client-name", "Tuneloom"},
    };
    for (const auto &[name, value] : options) {
        if (*value && mpv_set_option_string(m_mpv, name, value) < 0)
            qWarning("Media player: option %s refused", name);
    }
    if (mpv_initialize(m_mpv) < 0) {
        qWarning("Media player: the engine could not start");
        mpv_terminate_destroy(m_mpv);
        m_mpv = nullptr;
        return;
    }
    // Warnings carry the reasons of failures ("HTTP error 404 ...").
    mpv_request_log_messages(m_mpv, "warn");
    mpv_request_event(m_mpv, MPV_EVENT_TICK, 0);
    for (const Observed &o : kObserved)
        mpv_observe_property(m_mpv, o.id, o.name, o.format);
    mpv_set_wakeup_callback(
        m_mpv, [](void *self) { static_cast<MpvPlayer *>(self)->wakeup(); }, this);
}

// Called on the engine's threads: never call the engine from here, only
// queue the drain on the UI thread (one at a time).
void MpvPlayer::wakeup()
{
    if (!m_wakeupQueued.exchange(true))
        QMetaObject::invokeMethod(this, &MpvPlayer::drainEvents, Qt::QueuedConnection);
}

void MpvPlayer::drainEvents()
{
    m_wakeupQueued = false;
    if (!m_mpv)
        return;
    for (;;) {
        mpv_event *event = mpv_wait_event(m_mpv, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(event);
    }
    publish();
}

void MpvPlayer::handleEvent(mpv_event *event)
{
    // Until the engine answers our last load (or stop), file events belong
    // to what played before.
    const bool stale = m_loadTag != 0;
    switch (event->event_id) {
    case MPV_EVENT_PROPERTY_CHANGE:
        handleProperty(event);
        break;
    case MPV_EVENT_LOG_MESSAGE: {
        const auto *log = static_cast<mpv_event_log_message *>(event->data);
        const QString detail =
            errorDetailFromLog(QString::fromUtf8(log->prefix), QString::fromUtf8(log->text));
        if (!detail.isEmpty())
            m_logDetail = detail;
        break;
    }
    case MPV_EVENT_COMMAND_REPLY:
        if (event->reply_userdata != 0 && event->reply_userdata == m_loadTag) {
            m_loadTag = 0;
            if (event->error < 0 && m_state.phase == EnginePhase::Opening)
                failNow(QStringLiteral("Could not open the media"));
        }
        break;
    case MPV_EVENT_START_FILE: {
        if (stale || m_state.phase == EnginePhase::Stopped || m_state.phase == EnginePhase::Idle)
            break;
        const auto *start = static_cast<mpv_event_start_file *>(event->data);
        m_entryId = start->playlist_entry_id;
        apply(EngineEvent::StartFile);
        m_logDetail.clear();
        m_failureOpen = false;
        m_entryClock.start();
        // The first entry is what the caller asked for; later ones are
        // playlist steps the caller hears about.
        if (++m_startsSinceLoad > 1) {
            // Its name comes from the playlist, which still holds the entry
            // even if it fails before the answer arrives. The playlist is
            // read once, not per entry: a list of many dead links would
            // otherwise cost its whole length at every step.
            m_itemsAwaitingName.append(m_entryId);
            if (m_entryNames.contains(m_entryId))
                resolveItemNames(false);
            else
                requestEntryNames();
        }
        break;
    }
    case MPV_EVENT_FILE_LOADED:
        if (!stale) {
            apply(EngineEvent::FileLoaded);
            refreshEntry();
        }
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        if (!stale)
            apply(EngineEvent::PlaybackRestart);
        break;
    case MPV_EVENT_END_FILE:
        if (!stale)
            handleEndFile(event);
        break;
    case MPV_EVENT_IDLE:
        if (!stale)
            apply(EngineEvent::EngineIdle);
        break;
    case MPV_EVENT_GET_PROPERTY_REPLY: {
        const quint64 tag = event->reply_userdata;
        auto *property = static_cast<mpv_event_property *>(event->data);
        const qint64 entry = qint64(tag & ~kTagKinds);
        if (tag & kItemNameTag) {
            if (entry != m_loadCount)
                break; // asked for an earlier address
            m_entryNamesRequested = false;
            if (event->error >= 0 && property->format == MPV_FORMAT_NODE)
                m_entryNames = playlistFileNames(static_cast<mpv_node *>(property->data));
            resolveItemNames(true);
        } else if ((tag & kRefreshTag) && qint64(tag & ~kTagKinds) == m_entryId && !stale &&
                   event->error >= 0) {
            handleProperty(event);
        }
        break;
    }
    default:
        break;
    }
}

void MpvPlayer::requestEntryNames()
{
    if (m_entryNamesRequested)
        return;
    m_entryNamesRequested = true;
    mpv_get_property_async(m_mpv, kItemNameTag | quint64(m_loadCount), "playlist", MPV_FORMAT_NODE);
}

// Announces the entries that started, in order, as far as their names are
// known. After the playlist's answer (final) an entry it did not hold is
// named by what is known of it.
void MpvPlayer::resolveItemNames(bool final)
{
    while (!m_itemsAwaitingName.isEmpty()) {
        const qint64 entry = m_itemsAwaitingName.first();
        const auto found = m_entryNames.constFind(entry);
        if (found == m_entryNames.constEnd() && !final) {
            requestEntryNames();
            return;
        }
        m_itemsAwaitingName.removeFirst();
        QString item = found == m_entryNames.constEnd() ? QString() : found.value();
        if (entry == m_entryId && !item.isEmpty() && m_state.path.isEmpty())
            m_state.path = item;
        if (item.isEmpty())
            item = entry == m_entryId && !m_state.path.isEmpty() ? m_state.path : m_url;
        m_pendingItems.append(item);
        if (m_mediaErrorEntry == entry) {
            m_pendingMediaError = item;
            m_mediaErrorEntry = -1;
        }
    }
}

void MpvPlayer::refreshEntry()
{
    // A value equal to the previous entry's is not reported again, so read
    // the entry's own figures once it is open.
    for (const Observed &o : kObserved) {
        if (o.media)
            mpv_get_property_async(m_mpv, kRefreshTag | quint64(m_entryId), o.name, o.format);
    }
}

void MpvPlayer::handleProperty(mpv_event *event)
{
    auto *p = static_cast<mpv_event_property *>(event->data);
    const Observed *observed = nullptr;
    if (event->event_id == MPV_EVENT_PROPERTY_CHANGE) {
        observed = observedById(event->reply_userdata);
    } else {
        for (const Observed &o : kObserved) {
            if (qstrcmp(o.name, p->name) == 0)
                observed = &o;
        }
    }
    if (!observed)
        return;
    const bool none = p->format == MPV_FORMAT_NONE || !p->data;
    // What a finished entry showed stays readable until the next one starts.
    if (none && observed->media)
        return;
    const bool flag = !none && p->format == MPV_FORMAT_FLAG && *static_cast<int *>(p->data);
    const qint64 integer =
        !none && p->format == MPV_FORMAT_INT64 ? *static_cast<int64_t *>(p->data) : 0;
    const double real =
        !none && p->format == MPV_FORMAT_DOUBLE ? *static_cast<double *>(p->data) : 0.0;
    const QString text = !none && p->format == MPV_FORMAT_STRING
                             ? QString::fromUtf8(*static_cast<char **>(p->data))
                             : QString();
    EngineState &s = m_state;
    switch (observed->id) {
    case IdleActive:
        if (!flag)
            s.engineIdle = false;
        else if (!s.engineIdle && m_loadTag == 0)
            apply(EngineEvent::EngineIdle);
        break;
    case Pause:
        s.paused = flag;
        break;
    case PausedForCache:
        s.pausedForCache = flag;
        break;
    case BufferingState:
        s.bufferingPercent = none ? -1 : int(integer);
        break;
    case Title:
        s.title = text;
        break;
    case IcyTitle:
        s.icyTitle = text;
        break;
    case IcyName:
        s.icyName = text;
        break;
    case Path:
        s.path = text;
        break;
    case Duration:
        s.duration = real;
        break;
    case TimePos:
        if (s.phase == EnginePhase::Loaded)
            s.position = real;
        break;
    case FileSize:
        s.sizeKnown = integer > 0;
        break;
    case ViaNetwork:
        s.viaNetwork = flag;
        break;
    case VideoWidth:
        s.videoWidth = int(integer);
        break;
    case VideoHeight:
        s.videoHeight = int(integer);
        break;
    case AudioBitrate:
        s.audioBitrate = real;
        break;
    case VideoBitrate:
        s.videoBitrate = real;
        break;
    case CacheSpeed:
        s.cacheSpeed = double(integer);
        break;
    case EstimatedFps:
        s.estimatedFps = real;
        break;
    case ContainerFps:
        s.containerFps = real;
        break;
    case FrameDrops:
        s.frameDrops = integer;
        break;
    }
}

void MpvPlayer::handleEndFile(mpv_event *event)
{
    const auto *end = static_cast<mpv_event_end_file *>(event->data);
    if (end->playlist_entry_id != m_entryId)
        return;
    switch (end->reason) {
    case MPV_END_FILE_REASON_EOF:
        apply(EngineEvent::EndOfFile);
        break;
    case MPV_END_FILE_REASON_STOP:
    case MPV_END_FILE_REASON_QUIT:
        apply(EngineEvent::EndStopped);
        break;
    case MPV_END_FILE_REASON_ERROR: {
        m_failure = failureOf(end->error);
        if (m_failure == EngineFailure::NothingToPlay && m_openedWithoutSurface && m_surface &&
            !m_surfaceReady && m_startsSinceLoad <= 1) {
            // Opened for its sound while the window stayed hidden (a message
            // box at start), but it is a picture: open it again once the
            // surface can show it, rather than failing.
            m_openedWithoutSurface = false;
            m_loadWaitsForSurface = true;
            m_entryId = -1;
            m_startsSinceLoad = 0;
            EngineEvent e;
            e.kind = EngineEvent::UrlSet;
            e.url = m_url;
            applyEngineEvent(m_state, e);
            break;
        }

        const QString protocol = sourceProtocolOf(!m_state.path.isEmpty() ? m_state.path : m_url);
        m_failureNetwork = protocol != QLatin1String("FILE") && protocol != QLatin1String("DVD");
        m_failureSeconds = m_entryClock.isValid() ? m_entryClock.elapsed() / 1000.0 : 0;
        EngineEvent e;
        e.kind = EngineEvent::EndFailed;
        e.errorText = errorTextOf(m_failure, m_logDetail, m_failureNetwork, m_failureSeconds,
                                  m_options.networkTimeoutSeconds);
        applyEngineEvent(m_state, e);
        if (m_state.phase == EnginePhase::Failed) {
            m_failureOpen = true;
            m_lastError = e.errorText;
            m_pendingError = true;
            m_pendingMediaError = !m_state.path.isEmpty() ? m_state.path : m_url;
            // A playlist entry is named once the playlist's answer arrives.
            if (m_itemsAwaitingName.contains(m_entryId))
                m_mediaErrorEntry = m_entryId;
        }
        break;
    }
    case MPV_END_FILE_REASON_REDIRECT: {
        EngineEvent e;
        e.kind = EngineEvent::EndRedirect;
        e.entries = end->playlist_insert_num_entries;
        applyEngineEvent(m_state, e);
        if (m_state.playlistWithoutMedia) {
            m_lastError = m_state.errorText;
            m_pendingError = true;
            m_pendingMediaError = m_url;
        }
        break;
    }
    }
}

void MpvPlayer::apply(EngineEvent::Kind kind)
{
    EngineEvent e;
    e.kind = kind;
    applyEngineEvent(m_state, e);
}

void MpvPlayer::schedulePublish()
{
    if (m_publishQueued)
        return;
    m_publishQueued = true;
    QMetaObject::invokeMethod(this, &MpvPlayer::publish, Qt::QueuedConnection);
}

// Tells the caller what changed. Runs from the event loop only, never inside
// a caller's own call, and stops if a handler deleted the player.
void MpvPlayer::publish()
{
    m_publishQueued = false;
    // A playlist step is announced with the state it leads to; the entry's
    // name is on its way.
    if (!m_itemsAwaitingName.isEmpty())
        return;
    if (m_failureOpen && m_state.phase == EnginePhase::Failed) {
        // A log line explaining the failure may come just after it.
        const QString text = errorTextOf(m_failure, m_logDetail, m_failureNetwork, m_failureSeconds,
                                         m_options.networkTimeoutSeconds);
        m_state.errorText = text;
        m_lastError = text;
    }
    m_failureOpen = false;

    const int state = playStateOf(m_state);
    const QString text = statusTextOf(m_state);
    const QString name = mediaNameOf(m_state);
    bool changed = state != m_lastPlayState || text != m_lastStatus || name != m_lastName;
    // The windows show the stream's figures when the status changes; the bit
    // rate and quality become known only after playback starts, so announce
    // them too, at most about once a second.
    const NetworkInfo figures = networkInfoOf(m_state);
    const qint64 kbps = figures.bitRate / 1000;
    if (!changed && (kbps != m_lastKbps || figures.receptionQuality != m_lastQuality) &&
        (!m_figuresClock.isValid() || m_figuresClock.elapsed() >= 1000 || m_lastKbps == 0)) {
        changed = true;
    }
    if (changed) {
        m_lastKbps = kbps;
        m_lastQuality = figures.receptionQuality;
        m_figuresClock.start();
    }
    m_lastPlayState = state;
    m_lastStatus = text;
    m_lastName = name;
    const QStringList items = std::exchange(m_pendingItems, {});
    const bool failed = std::exchange(m_pendingError, false);
    const QString failedItem = std::exchange(m_pendingMediaError, {});

    QPointer<MpvPlayer> self(this);
    // While the next entry is still opening the item notice comes last (it
    // stays on show); once it plays, the item comes first.
    const bool itemsFirst = state != PlayState::Waiting && state != PlayState::Transitioning;
    if (itemsFirst) {
        for (const QString &item : items) {
            emit currentItemChange(item);
            if (!self)
                return;
        }
    }
    if (changed) {
        emit statusChange();
        if (!self)
            return;
    }
    if (!itemsFirst) {
        for (const QString &item : items) {
            emit currentItemChange(item);
            if (!self)
                return;
        }
    }
    if (failed) {
        emit error();
        if (!self)
            return;
        emit mediaError(failedItem);
    }
}
