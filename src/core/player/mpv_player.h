#pragma once

#include "player/engine_state.h"
#include "player/media_player.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <initializer_list>

struct mpv_handle;
struct mpv_event;
class MpvVideoSurface;
class QNetworkAccessManager;
class QNetworkReply;

// The media player over libmpv: one engine per player. Everything the
// windows read is answered from state kept from the engine's events and
// observed properties; commands go out asynchronously, so the UI never waits
// on the engine.
class MpvPlayer : public MediaPlayer {
    Q_OBJECT
public:
    struct Options {
        // With a surface the video is drawn in widget(); without one the
        // engine decodes to null outputs (tests, benchmarks).
        bool videoSurface = true;
        int networkTimeoutSeconds = 15;
        // The engine's sound output. Empty: the desktop's with a surface,
        // "null" (silent) without one.
        QByteArray audioOutput;
    };

    // A player with a video surface; the surface is a child of parent, and
    // so is the player.
    explicit MpvPlayer(QWidget *parent);
    MpvPlayer(const Options &options, QWidget *surfaceParent, QObject *parent = nullptr);
    ~MpvPlayer() override;

    void setURL(const QString &url) override;
    QString URL() const override { return m_url; }

    void play() override;
    void stop() override;
    void pause() override;
    double currentPosition() const override;
    void setCurrentPosition(double seconds) override;
    QString currentPositionString() const override;
    QString currentItem() const override;

    int volume() const override { return m_volume; }
    void setVolume(int volume) override;
    bool mute() const override { return m_mute; }
    void setMute(bool mute) override;

    void setFullScreen(bool fullScreen) override;
    bool fullScreen() const override { return m_fullScreen; }
    void setWindowlessVideo(bool windowless) override { m_windowless = windowless; }
    void close() override;

    int playState() const override { return playStateOf(m_state); }
    int openState() const override { return openStateOf(m_state); }
    QString status() const override { return statusTextOf(m_state); }
    MediaInfo currentMedia() const override { return mediaInfoOf(m_state); }
    NetworkInfo network() const override { return networkInfoOf(m_state); }

    bool dvdTopMenu(QString *error) override;
    bool dvdTitleMenu(QString *error) override;

    QString lastError() const override { return m_lastError; }
    QWidget *widget() override;

    // False when the engine could not be created (every load then fails
    // with a clear status).
    bool engineAvailable() const { return m_mpv != nullptr; }

private:
    void createEngine();
    void wakeup();
    void drainEvents();
    void handleEvent(mpv_event *event);
    void handleProperty(mpv_event *event);
    void handleEndFile(mpv_event *event);
    void publish();
    void schedulePublish();

    void startLoad();
    void openSource();
    void loadInEngine(const QStringList &entries, const QString &dvdDevice = QString());
    void fetchAsx(const QString &address);
    void onAsxFetched(QNetworkReply *reply);
    void abortAsxFetch();
    void playAsx(const QByteArray &data, const QUrl &base, bool remote);
    void failNow(const QString &text, bool playlistWithoutMedia = false);
    void apply(EngineEvent::Kind kind);
    void onSurfaceReady(bool rendering);
    void refreshEntry();
    void requestEntryNames();
    void resolveItemNames(bool final);

    int command(std::initializer_list<const char *> args, quint64 tag = 0);
    void setFlag(const char *name, bool value);
    void setDouble(const char *name, double value);
    void setString(const char *name, const QString &value);

    Options m_options;
    mpv_handle *m_mpv = nullptr;
    std::atomic_bool m_wakeupQueued{false};
    QPointer<MpvVideoSurface> m_surface;
    bool m_surfaceReady = false;
    bool m_loadWaitsForSurface = false;
    bool m_openedWithoutSurface = false;
    int m_loadCount = 0;

    QString m_url;
    EngineState m_state;
    QString m_lastError;
    int m_volume = 100;
    bool m_mute = false;
    bool m_fullScreen = false;
    bool m_windowless = false;

    // Events of entries older than the last load are stale until the engine
    // answers that load command.
    quint64 m_loadTag = 0;
    quint64 m_nextTag = 1;
    qint64 m_entryId = -1;
    int m_startsSinceLoad = 0;
    // Playlist steps whose current-item notices wait for the entry's name.
    QList<qint64> m_itemsAwaitingName;
    // File names of the current load's playlist entries, read once.
    QHash<qint64, QString> m_entryNames;
    bool m_entryNamesRequested = false;
    qint64 m_mediaErrorEntry = -1; // a failed entry waiting for its name
    QString m_logDetail;
    QElapsedTimer m_entryClock;
    // A failed entry whose text may still gain a detail from a late log line.
    bool m_failureOpen = false;
    EngineFailure m_failure = EngineFailure::Other;
    bool m_failureNetwork = false;
    double m_failureSeconds = 0;

    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_asxReply;

    bool m_publishQueued = false;
    int m_lastPlayState = -1;
    QString m_lastStatus;
    QString m_lastName;
    qint64 m_lastKbps = 0;
    int m_lastQuality = 0;
    QElapsedTimer m_figuresClock;
    QStringList m_pendingItems;
    bool m_pendingError = false;
    QString m_pendingMediaError;
};
