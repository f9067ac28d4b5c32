/*
 * Collects helpers the player windows share for volume, mute, the video surface and the connection
 * animation. makeVolumeMenu fills a caller-owned array with checkable level actions and hands back
 * the mute action by reference. chooseVolume and toggleMute later keep those checks, the sound
 * picture and the player in step, and both tolerate a null player. attachSurface falls back to a
 * plain black widget when the player has no surface.
 */
#include "widgets/player_controls.h"

#include "main/form1_widgets.h"
#include "player/media_player.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTimer>

namespace PlayerControls {

QMenu *makeVolumeMenu(QWidget *parent, const QString &title, const QString &styleSheet,
                      VolumeLevels &levels, QAction *&mute)
{
    auto *menu = new QMenu(title, parent);
    menu->setObjectName(QStringLiteral("sd"));
    menu->setStyleSheet(styleSheet);
    for (int i = 0; i < int(levels.size()); ++i) {
        // Action i stands for (i + 1) * 10 percent: index 0 is 10%, index 4 is 50%.
        const int percent = (i + 1) * 10;
        QAction *action = menu->addAction(QStringLiteral("%1%").arg(percent));
        action->setObjectName(QStringLiteral("audio%1").arg(percent));
        action->setCheckable(true);
        levels[size_t(i)] = action;
    }
    menu->addSeparator();
    mute = menu->addAction(QStringLiteral("Mute"));
    mute->setObjectName(QStringLiteral("Mutesound"));
    mute->setCheckable(true);
    return menu;
}

void chooseVolume(MediaPlayer *player, const VolumeLevels &levels, QAction *mute,
                  PictureButton *soundPicture, int percent)
{
    if (player)
        player->setVolume(percent);
    for (int i = 0; i < int(levels.size()); ++i)
        levels[size_t(i)]->setChecked((i + 1) * 10 == percent);
    // Choosing a volume always unmutes.
    soundPicture->setPicture(QStringLiteral("sound"));
    if (player)
        player->setMute(false);
    mute->setChecked(false);
}

void toggleMute(MediaPlayer *player, QAction *mute, PictureButton *soundPicture)
{
    // A null player counts as unmuted, so the toggle shows "sounddisabled" and checks Mute.
    const bool muted = player && player->mute();
    if (player)
        player->setMute(!muted);
    soundPicture->setPicture(muted ? QStringLiteral("sound") : QStringLiteral("sounddisabled"));
    mute->setChecked(!muted);
}

QWidget *attachSurface(MediaPlayer *player, QWidget *area)
{
    QWidget *surface = player ? player->widget() : nullptr;
    if (!surface) {
        // No video surface: keep the black area so the window looks the same.
        surface = new QWidget(area);
    }
    // The surface is reparented only when it is not already in the area.
    if (surface->parentWidget() != area)
        surface->setParent(area);
    // A name is given only when the surface has none.
    if (surface->objectName().isEmpty())
        surface->setObjectName(QStringLiteral("MedPlayer"));
    surface->setAutoFillBackground(true);
    QPalette black = surface->palette();
    black.setColor(QPalette::Window, Qt::black);
    surface->setPalette(black);
    return surface;
}

void showState(const Playback::StateView &view, QLabel *caption, QTimer *animation,
               PictureButton *icon)
{
    // The caption changes only when the view sets it, and the lock picture is set only when the
    // view asks. Otherwise the icon stays as it was.
    if (view.setsCaption)
        caption->setText(view.caption);
    // Switching on a running animation must not restart its interval:
    // notifications that come faster than a tick would freeze the picture.
    if (view.animation == Playback::Animation::On && !animation->isActive())
        animation->start();
    else if (view.animation == Playback::Animation::Off)
        animation->stop();
    if (view.showsLocked)
        icon->setPicture(QStringLiteral("locked"));
}

void animateConnect(int &frame, QLabel *caption, PictureButton *icon)
{
    caption->show();
    // The frame is advanced in place, and its number picks the picture, as in "connect3".
    frame = Playback::nextAnimationFrame(frame);
    icon->setPicture(QStringLiteral("connect%1").arg(frame));
}

} // namespace PlayerControls
