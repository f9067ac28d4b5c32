#pragma once

#include "platform/app_error.h"

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

Q_DECLARE_METATYPE(AppError)

// The flash content player of the games window: plays a movie (a SWF movie
// or an HTML game) and reports its ready state. Names follow the component's
// published operations.
class FlashPlayer : public QObject {
    Q_OBJECT
public:
    // Ready states as the component numbers them.
    enum ReadyStateValue {
        Loading = 0,
        Uninitialized = 1,
        Loaded = 2,
        Interactive = 3,
        Complete = 4,
    };

    using QObject::QObject;

    // The surface to place in a window.
    virtual QWidget *widget() = 0;

    // 0x00BBGGRR, as the component takes it.
    virtual void setBackgroundColor(int color) = 0;
    virtual int BackgroundColor() const = 0;
    // "True" or "False", as the component takes it.
    virtual void setAllowFullScreen(const QString &allow) = 0;
    virtual QString AllowFullScreen() const = 0;
    // What to play: an http(s) address or a file inside the application
    // folder. Setting it starts loading; anything else fails (movieFailed).
    virtual void setMovie(const QString &movie) = 0;
    virtual QString Movie() const = 0;
    virtual void Play() = 0;
    virtual void StopPlay() = 0;
    virtual void setLoop(bool loop) = 0;
    virtual bool Loop() const = 0;
    // 0: show all, keeping the proportions.
    virtual void setScaleMode(int mode) = 0;
    virtual int ScaleMode() const = 0;
    virtual int ReadyState() const = 0;

signals:
    void OnReadyStateChange(int newState);
    // The movie cannot be played: a refused location, a failed download,
    // a file that is not a movie, a player that is not available.
    void movieFailed(const AppError &error);
};

// How the games window gets its player. The program uses the web-engine
// player (loaded only when a games window asks for it); tests install a
// factory that makes a fake.
using FlashPlayerFactory = std::function<FlashPlayer *(QWidget *parent)>;
void setFlashPlayerFactory(FlashPlayerFactory factory);
FlashPlayer *createFlashPlayer(QWidget *parent);
