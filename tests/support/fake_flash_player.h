#pragma once

#include "flash/flash_player.h"

#include <QList>
#include <QPointer>
#include <QStringList>

// A flash player for window tests: records what the window asks of it and
// raises ready states and failures when the test says so.
class FakeFlashPlayer : public FlashPlayer {
    Q_OBJECT
public:
    explicit FakeFlashPlayer(QWidget *parent);

    // Installs a factory that makes FakeFlashPlayers for as long as it lives.
    class Factory {
    public:
        Factory();
        ~Factory();
        Factory(const Factory &) = delete;
        Factory &operator=(const Factory &) = delete;
        FakeFlashPlayer *last() const;
        int createdCount() const { return int(m_created.size()); }

    private:
        QList<QPointer<FakeFlashPlayer>> m_created;
    };

    QWidget *widget() override { return m_widget; }
    void setBackgroundColor(int color) override;
    int BackgroundColor() const override { return m_background; }
    void setAllowFullScreen(const QString &allow) override;
    QString AllowFullScreen() const override { return m_allowFullScreen; }
    void setMovie(const QString &movie) override;
    QString Movie() const override { return m_movie; }
    void Play() override { calls << QStringLiteral("Play"); }
    void StopPlay() override { calls << QStringLiteral("StopPlay"); }
    void setLoop(bool loop) override;
    bool Loop() const override { return m_loop; }
    void setScaleMode(int mode) override;
    int ScaleMode() const override { return m_scaleMode; }
    int ReadyState() const override { return m_readyState; }

    // Raises OnReadyStateChange with that state.
    void raiseReadyState(int state);
    void raiseFailure(const AppError &error) { emit movieFailed(error); }

    // Every call in order, e.g. "Movie=/x/Game.swf", "Play", "Loop=1".
    QStringList calls;

private:
    QWidget *m_widget = nullptr;
    QString m_movie;
    QString m_allowFullScreen;
    int m_background = -1;
    int m_scaleMode = -1;
    int m_readyState = Uninitialized;
    bool m_loop = false;
};
