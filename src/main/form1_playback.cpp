// Playback controls of the main window and the player's notifications.
#include "main/form1.h"

#include "main/form1_widgets.h"
#include "main/playback_state.h"
#include "platform/app_error.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "player/media_player.h"
#include "text/plain_text.h"
#include "widgets/player_controls.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QTimer>

namespace {

// The web-site field holds "-" or "N/A" when there is no site to open.
bool isWebsite(const QString &site)
{
    return !site.isEmpty() && site != QLatin1String("-") && site != QLatin1String("N/A");
}

} // namespace

// Path of scr.jpg in the app folder. It serves as the player's URL while stopped, and
// onStatusChange compares the URL against it.
QString Form1::idlePicture() const
{
    return Folders::appFile(QStringLiteral("scr.jpg"));
}

// Stops the player, shows the stopped text and icon, then loads the idle picture. Each player call
// is skipped when there is no player.
void Form1::stopPlayback()
{
    if (m_player)
        m_player->stop();
    connectcap->setText(QStringLiteral("Stopped.."));
    connecticon->setPicture(QStringLiteral("connect5"));
    if (m_player)
        m_player->setURL(idlePicture());
}

// When minimized, nothing happens. When maximized, the player goes full screen. Otherwise the
// window is maximized unless it is already full screen, so from a normal window it takes two calls
// to reach the player's full screen.
void Form1::toggleFullScreen()
{
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized)
        return;
    if (state & Qt::WindowMaximized) {
        if (m_player)
            m_player->setFullScreen(true);
        return;
    }
    if (!(state & Qt::WindowFullScreen))
        showMaximized();
}

void Form1::chooseVolume(int percent)
{
    PlayerControls::chooseVolume(m_player, m_audio, Mutesound, soundimage, percent);
}

void Form1::toggleMute()
{
    PlayerControls::toggleMute(m_player, Mutesound, soundimage);
}

// Updates the status text, then the state caption and icon. The caption becomes Ready.. when the
// idle picture is loaded, and media named scr shows as -|- in SName. Bit rate and reception
// quality come from the player's network figures.
void Form1::onStatusChange()
{
    if (!m_player)
        return;
    status->setText(m_player->status());

    const Playback::StateView view = Playback::stateView(m_player->playState());
    PlayerControls::showState(view, connectcap, Timer1, connecticon);

    if (m_player->URL() == idlePicture())
        connectcap->setText(QStringLiteral("Ready.."));

    const QString name = m_player->currentMedia().name;
    SName->setText(name == QLatin1String("scr") ? QStringLiteral("-|-") : name);

    const NetworkInfo network = m_player->network();
    connectbitrate->setText(Playback::bitRateText(network.bitRate));
    connectquality->setText(Playback::qualityText(network.receptionQuality));
}

void Form1::onCurrentItemChange()
{
    connectcap->setText(QStringLiteral("Redirecting..."));
}

void Form1::animateConnect()
{
    PlayerControls::animateConnect(m_discounter, connectcap, connecticon);
}

void Form1::setConnectWebsite(const QString &site)
{
    connectwebsite->setText(site);
    // Looks and acts like a link only when there is a site to open.
    const bool link = isWebsite(site);
    connectwebsite->setStyleSheet(link ? QStringLiteral("color: #8fc8ff;")
                                       : QStringLiteral("color: #9a9a9a;"));
    connectwebsite->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    connectwebsite->setToolTip(link ? PlainText::toolTip(site) : QString());
}

// Does nothing unless the field holds a site. If opening fails and leaves no message,
// InvalidProcedureCall's description fills it, so the status bar never shows an empty error.
void Form1::openWebsite()
{
    const QString site = connectwebsite->text();
    if (!isWebsite(site))
        return;
    // Only web addresses go to the desktop's browser; nothing reaches a shell.
    QString error;
    if (!Shell::openWebAddress(site, &error)) {
        if (error.isEmpty())
            error = errorDescription(ErrorNumber::InvalidProcedureCall);
        status->setText(statusErrorText(AppError{ErrorNumber::InvalidProcedureCall, error}));
    }
}

void Form1::clockTick()
{
    // The time is formatted by Playback::clockText from the current local date and time.
    const QString now = Playback::clockText(QDateTime::currentDateTime());
    extrainfo->setText(now);
    // A narrow window shortens the text; the tool tip keeps it whole.
    extrainfo->setToolTip(now);
}
