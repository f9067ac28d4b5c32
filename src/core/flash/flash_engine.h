#pragma once

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// The boundary to the web-engine player, which lives in a plugin of its own
// so that the web engine is loaded only when a games window opens. Only
// header-only types cross it.
class FlashEngine {
public:
    virtual ~FlashEngine() = default;

    // The view, a child of the parent the engine was made with.
    virtual QWidget *widget() = 0;

    // Ready states (0-4) and failures of the movie loaded last.
    virtual void setHandlers(std::function<void(int)> readyState,
                             std::function<void(const QString &)> failure) = 0;

    struct Options {
        QColor background = Qt::black;
        bool loop = true;
        int scaleMode = 0;
    };
    // Plays a SWF movie from its bytes.
    virtual void playSwf(const QByteArray &movie, const Options &options) = 0;
    // An HTML game from an http(s) address; the page may not leave its origin.
    virtual void openPage(const QUrl &address) = 0;
    // An HTML game from a file; only the files of its folder are served.
    virtual void openLocalPage(const QString &file) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual void setBackground(const QColor &colour) = 0;
};

class FlashEngineFactory {
public:
    virtual ~FlashEngineFactory() = default;
    // engineFolder holds the plugin and the emulator's files.
    virtual FlashEngine *createEngine(QWidget *parent, const QString &engineFolder) = 0;
};

#define FlashEngineFactory_iid "org.tuneloom.FlashEngineFactory/1"
Q_DECLARE_INTERFACE(FlashEngineFactory, FlashEngineFactory_iid)
