#pragma once

#include "flash/flash_engine.h"

#include <QObject>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineUrlSchemeHandler>
#include <QWidget>

class QWebEngineProfile;
class QWebEngineView;

// Serves the player page, the emulator's files, the movie being played and
// the files of a local HTML game, all under the program's own URL scheme.
class GameSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    GameSchemeHandler(const QString &engineFolder, QObject *parent);
    void requestStarted(QWebEngineUrlRequestJob *job) override;

    void setMovie(int generation, const QByteArray &movie);
    void setPageRoot(const QString &folder) { m_pageRoot = folder; }

private:
    QString m_emulatorFolder;
    QString m_pageRoot;
    QByteArray m_movie;
    int m_movieGeneration = 0;
};

// A page that stays where it was put: it may not navigate elsewhere, open
// windows, go full screen or ask for any permission.
class GamePage : public QWebEnginePage {
    Q_OBJECT
public:
    using QWebEnginePage::QWebEnginePage;
    // Main-frame navigations are allowed within this origin only.
    void setAllowedOrigin(const QUrl &origin) { m_allowedOrigin = origin; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override;

private:
    QUrl m_allowedOrigin;
};

// The web-engine player: a web view showing either the player page, which
// runs the SWF emulator on the movie's bytes, or an HTML game.
class RuffleEngine : public QWidget, public FlashEngine {
    Q_OBJECT
public:
    RuffleEngine(QWidget *parent, const QString &engineFolder);
    ~RuffleEngine() override;

    QWidget *widget() override { return this; }
    void setHandlers(std::function<void(int)> readyState,
                     std::function<void(const QString &)> failure) override;
    void playSwf(const QByteArray &movie, const Options &options) override;
    void openPage(const QUrl &address) override;
    void openLocalPage(const QString &file) override;
    void play() override;
    void stop() override;
    void setBackground(const QColor &colour) override;

private:
    enum class Showing { Nothing, PlayerPage, Game };
    void showPlayerPage();
    void startMovie();
    void onTitle(const QString &title);
    void onLoadFinished(bool ok);
    void run(const QString &script);

    QWebEngineProfile *m_profile = nullptr;
    GameSchemeHandler *m_handler = nullptr;
    GamePage *m_page = nullptr;
    QWebEngineView *m_view = nullptr;
    std::function<void(int)> m_readyState;
    std::function<void(const QString &)> m_failure;
    Options m_options;
    Showing m_showing = Showing::Nothing;
    bool m_playerReady = false; // the player page has loaded
    bool m_gameLoaded = false;  // the HTML game has loaded
    bool m_moviePending = false;
    int m_generation = 0;
};

class RuffleEngineFactory : public QObject, public FlashEngineFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID FlashEngineFactory_iid)
    Q_INTERFACES(FlashEngineFactory)
public:
    RuffleEngineFactory();
    FlashEngine *createEngine(QWidget *parent, const QString &engineFolder) override;
};
