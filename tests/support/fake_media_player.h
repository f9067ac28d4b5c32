#pragma once

#include "player/media_player.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

// A player for window tests: records what the window asks of it, answers
// every getter with what the test set, and raises notifications when told.
// Setting the URL changes nothing else; the test drives the state.
class FakeMediaPlayer : public MediaPlayer {
    Q_OBJECT
public:
    // The video widget is a plain black QWidget with the given parent, and
    // the player is the parent's child (as the real one is).
    explicit FakeMediaPlayer(QWidget *parent = nullptr);
    ~FakeMediaPlayer() override;

    // Installs a factory that makes FakeMediaPlayers and keeps track of them
    // (created(), last()); removes it when the returned guard goes away.
    class Factory {
    public:
        Factory();
        ~Factory();
        Factory(const Factory &) = delete;
        Factory &operator=(const Factory &) = delete;
        QList<FakeMediaPlayer *> created() const;
        FakeMediaPlayer *last() const;

    private:
        QList<QPointer<FakeMediaPlayer>> m_created;
    };

    // MediaPlayer
    void setURL(const QString &url) override;
    QString URL() const override { return m_url; }
    void play() override { ++m_playCount; }
    void stop() override { ++m_stopCount; }
    void pause() override { ++m_pauseCount; }
    double currentPosition() const override { return m_position; }
    void setCurrentPosition(double seconds) override;
    QString currentPositionString() const override { return m_positionString; }
    QString currentItem() const override { return m_currentItem; }
    int volume() const override { return m_volume; }
    void setVolume(int volume) override;
    bool mute() const override { return m_mute; }
    void setMute(bool mute) override;
    void setFullScreen(bool fullScreen) override;
    bool fullScreen() const override { return m_fullScreen; }
    void setWindowlessVideo(bool windowless) override { m_windowless = windowless; }
    void close() override { ++m_closeCount; }
    int playState() const override { return m_playState; }
    int openState() const override { return m_openState; }
    QString status() const override { return m_status; }
    MediaInfo currentMedia() const override { return m_media; }
    NetworkInfo network() const override { return m_network; }
    bool dvdTopMenu(QString *error) override;
    bool dvdTitleMenu(QString *error) override;
    QString lastError() const override { return m_lastError; }
    QWidget *widget() override { return m_widget; }

    // What was asked.
    QStringList urls() const { return m_urls; } // every URL set, in order
    QString lastURL() const { return m_urls.isEmpty() ? QString() : m_urls.last(); }
    int playCount() const { return m_playCount; }
    int stopCount() const { return m_stopCount; }
    int pauseCount() const { return m_pauseCount; }
    int closeCount() const { return m_closeCount; }
    int dvdTopMenuCount() const { return m_topMenuCount; }
    int dvdTitleMenuCount() const { return m_titleMenuCount; }
    QList<double> seeks() const { return m_seeks; }
    QList<int> volumesSet() const { return m_volumes; }
    QList<bool> mutesSet() const { return m_mutes; }
    QList<bool> fullScreensSet() const { return m_fullScreens; }
    bool windowlessVideo() const { return m_windowless; }
    void clearCalls();

    // What the getters answer.
    void setPlayState(int state) { m_playState = state; }
    void setOpenState(int state) { m_openState = state; }
    void setStatus(const QString &status) { m_status = status; }
    void setCurrentMedia(const MediaInfo &media) { m_media = media; }
    void setNetwork(const NetworkInfo &network) { m_network = network; }
    void setPosition(double seconds, const QString &text);
    void setCurrentItem(const QString &item) { m_currentItem = item; }
    void setLastError(const QString &text) { m_lastError = text; }
    // Result of the disc-menu calls (false with this description by default).
    void setDvdMenuResult(bool ok, const QString &error = QString());
    // Sets play state and status text, then raises statusChange.
    void setState(int playState, const QString &status);

    // Notifications.
    void raiseStatusChange() { emit statusChange(); }
    void raiseError() { emit error(); }
    void raiseCurrentItemChange(const QString &item) { emit currentItemChange(item); }
    void raiseMediaError(const QString &item) { emit mediaError(item); }

signals:
    // A URL was set (for QSignalSpy).
    void urlSet(const QString &url);

private:
    QPointer<QWidget> m_widget;
    QString m_url;
    QStringList m_urls;
    int m_playCount = 0;
    int m_stopCount = 0;
    int m_pauseCount = 0;
    int m_closeCount = 0;
    int m_topMenuCount = 0;
    int m_titleMenuCount = 0;
    QList<double> m_seeks;
    QList<int> m_volumes;
    QList<bool> m_mutes;
    QList<bool> m_fullScreens;
    bool m_windowless = false;

    int m_playState = PlayState::Undefined;
    int m_openState = OpenState::Undefined;
    QString m_status;
    MediaInfo m_media;
    NetworkInfo m_network;
    double m_position = 0;
    QString m_positionString;
    QString m_currentItem;
    QString m_lastError;
    int m_volume = 100;
    bool m_mute = false;
    bool m_fullScreen = false;
    bool m_dvdOk = false;
    QString m_dvdError = QStringLiteral("This player has no disc menus");
};
