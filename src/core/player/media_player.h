#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

// Play states, in the standard numbering the windows rely on.
namespace PlayState {
inline constexpr int Undefined = 0;
inline constexpr int Stopped = 1;
inline constexpr int Paused = 2;
inline constexpr int Playing = 3;
inline constexpr int ScanForward = 4;
inline constexpr int ScanReverse = 5;
inline constexpr int Buffering = 6;
inline constexpr int Waiting = 7;
inline constexpr int MediaEnded = 8;
inline constexpr int Transitioning = 9;
inline constexpr int Ready = 10;
inline constexpr int Reconnecting = 11;
} // namespace PlayState

namespace OpenState {
inline constexpr int Undefined = 0;
inline constexpr int PlaylistOpenNoMedia = 6;
inline constexpr int MediaOpening = 12;
inline constexpr int MediaOpen = 13;
} // namespace OpenState

// currentMedia
struct MediaInfo {
    QString name;             // title, else the file name without extension
    QString sourceURL;        // the address the media was read from
    double duration = 0;      // seconds; 0 for a live stream
    QString durationString;   // "mm:ss"; "00:00" for a live stream
    int imageSourceWidth = 0; // 0 for audio
    int imageSourceHeight = 0;
};

// network
struct NetworkInfo {
    qint64 bitRate = 0;       // bits per second
    qint64 bandWidth = 0;     // bits per second
    int receptionQuality = 0; // percent
    double frameRate = 0;
    double encodedFrameRate = 0;
    qint64 framesSkipped = 0;
    qint64 lostPackets = 0;
    qint64 recoveredPackets = 0;
    QString sourceProtocol;
};

// The embedded media player the windows drive. Setting the URL opens the
// address and starts playing at once. All calls and notifications happen on
// the UI thread; getters answer from state the player keeps, never by asking
// the engine synchronously.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    explicit MediaPlayer(QObject *parent = nullptr) : QObject(parent) {}
    ~MediaPlayer() override = default;

    virtual void setURL(const QString &url) = 0;
    virtual QString URL() const = 0;

    // controls
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual void pause() = 0;
    virtual double currentPosition() const = 0;
    virtual void setCurrentPosition(double seconds) = 0;
    virtual QString currentPositionString() const = 0;
    virtual QString currentItem() const = 0;

    // settings
    virtual int volume() const = 0; // 0..100
    virtual void setVolume(int volume) = 0;
    virtual bool mute() const = 0;
    virtual void setMute(bool mute) = 0;

    virtual void setFullScreen(bool fullScreen) = 0;
    virtual bool fullScreen() const = 0;
    virtual void setWindowlessVideo(bool windowless) = 0;
    virtual void close() = 0;

    virtual int playState() const = 0;
    virtual int openState() const = 0;
    virtual QString status() const = 0;
    virtual MediaInfo currentMedia() const = 0;
    virtual NetworkInfo network() const = 0;

    // Disc menus. False with a description in *error when they cannot be shown.
    virtual bool dvdTopMenu(QString *error) = 0;
    virtual bool dvdTitleMenu(QString *error) = 0;

    // Text of the last error the player reported (for the error notification,
    // which carries no arguments).
    virtual QString lastError() const = 0;

    // The video surface to place in a window; nullptr for a surface-less player.
    virtual QWidget *widget() = 0;

signals:
    // Raised whenever the status text or the play state changes.
    void statusChange();
    void error();
    void currentItemChange(const QString &item);
    void mediaError(const QString &item);
};

// How windows get their player. The program installs a factory that makes
// an engine-backed player; tests install one that makes a fake.
using MediaPlayerFactory = std::function<MediaPlayer *(QWidget *parent)>;
void setMediaPlayerFactory(MediaPlayerFactory factory);
// Creates a player with a video surface whose widget has the given parent.
MediaPlayer *createMediaPlayer(QWidget *parent);
