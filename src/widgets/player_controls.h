#pragma once

#include "main/playback_state.h"

#include <QString>

#include <array>

class MediaPlayer;
class PictureButton;
class QAction;
class QLabel;
class QMenu;
class QTimer;
class QWidget;

// The volume menu, the video surface and the connect indicator that the
// windows with a player share.
namespace PlayerControls {

using VolumeLevels = std::array<QAction *, 10>; // audio10 .. audio100

// The volume menu "sd": checkable levels 10% .. 100%, a separator, "Mute".
QMenu *makeVolumeMenu(QWidget *parent, const QString &title, const QString &styleSheet,
                      VolumeLevels &levels, QAction *&mute);
// Sets the volume, checks its level alone and ends any mute.
void chooseVolume(MediaPlayer *player, const VolumeLevels &levels, QAction *mute,
                  PictureButton *soundPicture, int percent);
void toggleMute(MediaPlayer *player, QAction *mute, PictureButton *soundPicture);

// The player's video surface inside area, black while nothing plays; a
// plain black widget stands in when the player has none.
QWidget *attachSurface(MediaPlayer *player, QWidget *area);

// Shows a play state on the connect caption, its animation timer and icon.
void showState(const Playback::StateView &view, QLabel *caption, QTimer *animation,
               PictureButton *icon);
// The next picture of the connect animation.
void animateConnect(int &frame, QLabel *caption, PictureButton *icon);

} // namespace PlayerControls
