#pragma once

#include "flash/flash_engine.h"
#include "flash/flash_player.h"
#include "flash/movie_source.h"

#include <QPointer>

class HttpTransfer;

// The flash player on the web engine and the SWF emulator. The engine comes
// from a plugin, loaded when the first player is made. The player decides
// what may be played: remote movies are fetched here through the transfer
// component and handed over as bytes, local movies must lie in the
// application folder, and a file that is not a SWF movie is never handed on.
class WebFlashPlayer : public FlashPlayer {
    Q_OBJECT
public:
    explicit WebFlashPlayer(QWidget *parent);
    ~WebFlashPlayer() override;

    // The folder of the engine plugin and the emulator: TUNELOOM_FLASH_DIR
    // when set, else "flash" beside the executable.
    static QString engineFolder();
    // True once the plugin could be loaded (loads it on first call).
    static bool engineAvailable(QString *error = nullptr);

    QWidget *widget() override { return m_view; }
    void setBackgroundColor(int color) override;
    int BackgroundColor() const override { return m_backgroundColor; }
    void setAllowFullScreen(const QString &allow) override { m_allowFullScreen = allow; }
    QString AllowFullScreen() const override { return m_allowFullScreen; }
    void setMovie(const QString &movie) override;
    QString Movie() const override { return m_movie; }
    void Play() override;
    void StopPlay() override;
    void setLoop(bool loop) override { m_loop = loop; }
    bool Loop() const override { return m_loop; }
    void setScaleMode(int mode) override { m_scaleMode = mode; }
    int ScaleMode() const override { return m_scaleMode; }
    int ReadyState() const override { return m_readyState; }

    // The longest silence of a movie download, in milliseconds.
    void setDownloadTimeout(int ms) { m_downloadTimeout = ms; }

private:
    void startLoading();
    void setReadyState(int state);
    void fail(const AppError &error);
    void fetch(const QUrl &url);
    void onBodyData();
    void onFetched(bool ok);
    void playBytes(const QByteArray &bytes);
    FlashEngine::Options options() const;

    QWidget *m_view = nullptr;
    FlashEngine *m_engine = nullptr;
    HttpTransfer *m_transfer = nullptr;
    QByteArray m_body;
    QString m_movie;
    QString m_allowFullScreen = QStringLiteral("False");
    int m_backgroundColor = 0;
    int m_scaleMode = 0;
    int m_readyState = Uninitialized;
    int m_downloadTimeout = 15000;
    bool m_loop = true;
};
