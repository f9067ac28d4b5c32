// Playback of the local media window: the player's notifications, the
// position timer with the end-of-track follow-up, seeking, volume and the
// disc menus.
#include "media/media.h"

#include "main/form1_widgets.h"
#include "main/playback_state.h"
#include "platform/random_source.h"
#include "player/media_player.h"
#include "widgets/player_controls.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Whole seconds, rounded half to even.
int wholeSeconds(double seconds)
{
    if (!(seconds > 0))
        return 0;
    return int(std::min(std::nearbyint(seconds), double(std::numeric_limits<int>::max())));
}

// "Video  (640x480@25fps)" for a picture, "Audio" without one.
QString trackSourceText(const MediaInfo &media, const NetworkInfo &network)
{
    if (media.imageSourceWidth == 0)
        return QStringLiteral("Audio");
    return QStringLiteral("Video  (%1x%2@%3fps)")
        .arg(media.imageSourceWidth)
        .arg(media.imageSourceHeight)
        .arg(QString::number(network.encodedFrameRate));
}

} // namespace

void Media::onStatusChange()
{
    if (!m_player)
        return;
    Label5->setText(m_player->status());

    const Playback::StateView view = Playback::stateView(m_player->playState());
    PlayerControls::showState(view, connectcap, Timer2, connecticon);

    if (m_player->URL() == idlePicture()) {
        Label5->setText(QStringLiteral("Ready.."));
        connectcap->setText(QStringLiteral("Ready.."));
    }
    noticeTrackState();
}

// The window's own handlers trap no numbered error, so both texts carry
// the number 0; the player's words say what went wrong with the file.
void Media::onPlayerError()
{
    Label5->setText(QStringLiteral("M-Err0:") + (m_player ? m_player->lastError() : QString()));
}

void Media::onMediaError()
{
    connectcap->setText(QStringLiteral("M.E>0"));
}

void Media::animate()
{
    PlayerControls::animateConnect(m_discounter, connectcap, connecticon);
}

void Media::onSeek(int seconds)
{
    if (m_player)
        m_player->setCurrentPosition(double(seconds));
}

void Media::timerTick()
{
    if (!m_player)
        return;
    const MediaInfo media = m_player->currentMedia();
    const QString position = m_player->currentPositionString();
    timepos->setText(position + QStringLiteral(" | ") + media.durationString);

    // The bar follows the track's real length; while the user drags the
    // thumb, the thumb stays where the user holds it.
    if (!HScroll1->isSliderDown()) {
        HScroll1->setMaximum(wholeSeconds(media.duration));
        HScroll1->setValue(wholeSeconds(m_player->currentPosition()));
    }
    HScroll1->setEnabled(media.duration > 0);

    refreshTrackInformation();
    noticeTrackState();
}

void Media::refreshTrackInformation()
{
    const MediaInfo media = m_player->currentMedia();
    tracktitle->setText(media.name);
    Trackdur->setText(media.durationString);
    TrackSource->setText(trackSourceText(media, m_player->network()));
}

void Media::noticeTrackState()
{
    if (!m_player || m_startedUrl.isEmpty() || m_player->URL() != m_startedUrl)
        return;
    const int state = m_player->playState();
    if (!m_trackRunning) {
        // The track counts as taken up once the player shows anything but
        // the end of what it played before.
        m_trackRunning = state != PlayState::MediaEnded;
        return;
    }
    if (m_endHandled)
        return;
    const double duration = m_player->currentMedia().duration;
    const bool atEnd =
        state == PlayState::MediaEnded ||
        (duration > 0 && state == PlayState::Playing && m_player->currentPosition() >= duration);
    if (atEnd)
        trackEnded();
}

void Media::trackEnded()
{
    m_endHandled = true;
    if (autonext[0]->isChecked()) {
        nextTrack();
    } else if (autonext[1]->isChecked()) {
        const int index = randomTrackIndex(m_tracks.count(), RandomSource::next());
        if (index < 0)
            return;
        selectRow(index);
        playSelected();
    }
}

void Media::chooseVolume(int percent)
{
    PlayerControls::chooseVolume(m_player, m_audio, Mutesound, soundimage, percent);
}

void Media::toggleMute()
{
    PlayerControls::toggleMute(m_player, Mutesound, soundimage);
}

void Media::showFullScreen()
{
    if (m_player)
        m_player->setFullScreen(true);
}

void Media::dvdMenu(bool top)
{
    if (!m_player)
        return;
    QString error;
    const bool shown = top ? m_player->dvdTopMenu(&error) : m_player->dvdTitleMenu(&error);
    if (!shown)
        Label5->setText(QStringLiteral("DVD:") + error);
}
