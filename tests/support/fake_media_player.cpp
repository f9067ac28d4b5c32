/*
 * Implements the test media player. Setters append each requested value to a list and keep the
 * latest for the getters, and counters track play, stop, pause, close and disc-menu calls until
 * clearCalls resets them. The test-only setters decide what the getters and disc-menu calls
 * answer. The Factory installs a setMediaPlayerFactory hook that builds fakes and remembers them
 * through QPointers, so created() and last() skip players already deleted.
 */
#include "fake_media_player.h"

FakeMediaPlayer::FakeMediaPlayer(QWidget *parent) : MediaPlayer(parent)
{
    // The video widget is a sibling of the player under the same parent, so Qt deletes it with
    // that parent rather than with the player.
    m_widget = new QWidget(parent);
    m_widget->setObjectName(QStringLiteral("FakeMediaPlayerVideo"));
    m_widget->setAutoFillBackground(true);
    m_widget->setPalette(QPalette(Qt::black));
}

FakeMediaPlayer::~FakeMediaPlayer()
{
    // Without a parent the widget would outlive the player.
    if (m_widget && !m_widget->parentWidget())
        delete m_widget.data();
}

FakeMediaPlayer::Factory::Factory()
{
    // The lambda captures this, so the hook is valid only while the Factory lives; the destructor
    // clears it for that reason.
    setMediaPlayerFactory([this](QWidget *parent) -> MediaPlayer * {
        auto *player = new FakeMediaPlayer(parent);
        m_created.append(player);
        return player;
    });
}

FakeMediaPlayer::Factory::~Factory()
{
    setMediaPlayerFactory(nullptr);
}

QList<FakeMediaPlayer *> FakeMediaPlayer::Factory::created() const
{
    QList<FakeMediaPlayer *> alive;
    for (const QPointer<FakeMediaPlayer> &p : m_created) {
        if (p)
            alive.append(p.data());
    }
    return alive;
}

FakeMediaPlayer *FakeMediaPlayer::Factory::last() const
{
    for (auto it = m_created.crbegin(); it != m_created.crend(); ++it) {
        if (*it)
            return it->data();
    }
    return nullptr;
}

void FakeMediaPlayer::setURL(const QString &url)
{
    m_url = url;
    m_urls.append(url);
    emit urlSet(url);
}

void FakeMediaPlayer::setCurrentPosition(double seconds)
{
    m_seeks.append(seconds);
    m_position = seconds;
}

void FakeMediaPlayer::setVolume(int volume)
{
    m_volumes.append(volume);
    m_volume = volume;
}

void FakeMediaPlayer::setMute(bool mute)
{
    m_mutes.append(mute);
    m_mute = mute;
}

void FakeMediaPlayer::setFullScreen(bool fullScreen)
{
    m_fullScreens.append(fullScreen);
    m_fullScreen = fullScreen;
}

bool FakeMediaPlayer::dvdTopMenu(QString *error)
{
    ++m_topMenuCount;
    // The counter rises either way; on failure the error text is written only when the caller
    // passed a pointer.
    if (!m_dvdOk && error)
        *error = m_dvdError;
    return m_dvdOk;
}

bool FakeMediaPlayer::dvdTitleMenu(QString *error)
{
    ++m_titleMenuCount;
    if (!m_dvdOk && error)
        *error = m_dvdError;
    return m_dvdOk;
}

void FakeMediaPlayer::clearCalls()
{
    m_urls.clear();
    m_playCount = m_stopCount = m_pauseCount = m_closeCount = 0;
    m_topMenuCount = m_titleMenuCount = 0;
    m_seeks.clear();
    m_volumes.clear();
    m_mutes.clear();
    m_fullScreens.clear();
}

void FakeMediaPlayer::setPosition(double seconds, const QString &text)
{
    m_position = seconds;
    m_positionString = text;
}

void FakeMediaPlayer::setDvdMenuResult(bool ok, const QString &error)
{
    m_dvdOk = ok;
    m_dvdError = error;
}

void FakeMediaPlayer::setState(int playState, const QString &status)
{
    m_playState = playState;
    m_status = status;
    emit statusChange();
}
