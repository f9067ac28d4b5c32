/*
 * Implements the test flash player. Each setter stores its value for the matching getter and
 * appends a "Name=value" entry to calls. For as long as it lives, the Factory makes
 * setFlashPlayerFactory build these fakes and records each one in its own list.
 */
#include "support/fake_flash_player.h"

#include <QWidget>

namespace {
// Points at the live Factory's list so the capture-free factory lambda can record players. It is
// null outside a Factory's lifetime, and a newer Factory replaces it.
QList<QPointer<FakeFlashPlayer>> *g_created = nullptr;
}

FakeFlashPlayer::FakeFlashPlayer(QWidget *parent) : FlashPlayer(parent)
{
    m_widget = new QWidget(parent);
}

FakeFlashPlayer::Factory::Factory()
{
    g_created = &m_created;
    setFlashPlayerFactory([](QWidget *parent) {
        auto *player = new FakeFlashPlayer(parent);
        if (g_created)
            g_created->append(player);
        return player;
    });
}

FakeFlashPlayer::Factory::~Factory()
{
    setFlashPlayerFactory({});
    g_created = nullptr;
}

FakeFlashPlayer *FakeFlashPlayer::Factory::last() const
{
    // Entries are QPointers, so this gives null once the newest player has been deleted, even
    // while older ones still exist.
    return m_created.isEmpty() ? nullptr : m_created.last().data();
}

void FakeFlashPlayer::setBackgroundColor(int color)
{
    m_background = color;
    calls << QStringLiteral("BackgroundColor=%1").arg(color);
}

void FakeFlashPlayer::setAllowFullScreen(const QString &allow)
{
    m_allowFullScreen = allow;
    calls << QStringLiteral("AllowFullScreen=") + allow;
}

void FakeFlashPlayer::setMovie(const QString &movie)
{
    m_movie = movie;
    calls << QStringLiteral("Movie=") + movie;
}

void FakeFlashPlayer::setLoop(bool loop)
{
    m_loop = loop;
    calls << QStringLiteral("Loop=%1").arg(loop ? 1 : 0);
}

void FakeFlashPlayer::setScaleMode(int mode)
{
    m_scaleMode = mode;
    calls << QStringLiteral("ScaleMode=%1").arg(mode);
}

void FakeFlashPlayer::raiseReadyState(int state)
{
    m_readyState = state;
    emit OnReadyStateChange(state);
}
