// The real video surface on an X display: the engine draws into the
// surface's video window, checked by reading the pixels off the screen.
#include "player/media_player.h"
#include "player/mpv_player.h"
#include "support/run_ffmpeg.h"
#include "support/screen_pixels.h"
#include "support/test_folders.h"

#include <QtTest>

#include <clocale>
#include <memory>

namespace {

// The colour in the middle of what the surface shows.
QColor centreColour(QWidget *surface)
{
    return screenColourAt(surface, QPoint(surface->width() / 2, surface->height() / 2));
}

bool isRed(const QColor &c)
{
    return c.isValid() && c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

bool isBlue(const QColor &c)
{
    return c.isValid() && c.blue() > 200 && c.red() < 60 && c.green() < 60;
}

constexpr int kWait = 20000;

} // namespace

class TestMpvVideoSurface : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addressSetBeforeShowPlays();
    void pictureIsDrawn();
    void fullScreenKeepsPicture();
    void hiddenSurfacePlaysSound();
    void pictureWaitsForALateWindow();

private:
    QString media(const QString &name) const { return m_folders->appFile(name); }

    std::unique_ptr<TestFolders> m_folders;
    std::unique_ptr<QWidget> m_window;
    MediaPlayer *m_player = nullptr;
};

void TestMpvVideoSurface::initTestCase()
{
    std::setlocale(LC_NUMERIC, "C");
    m_folders = std::make_unique<TestFolders>();
    QVERIFY(runFfmpeg({"-f", "lavfi", "-i", "color=c=red:size=320x240:rate=25:duration=30", "-f",
                       "lavfi", "-i", "sine=duration=30", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                       "-c:a", "aac", "-shortest", media("red.mp4")}));
    QVERIFY(runFfmpeg(
        {"-f", "lavfi", "-i", "color=c=blue:size=64x48", "-frames:v", "1", media("blue.png")}));
}

void TestMpvVideoSurface::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(320, 240);
    // No factory installed: the program's own player with its surface.
    m_player = createMediaPlayer(m_window.get());
    QVERIFY(m_player);
    QVERIFY(m_player->widget());
    QCOMPARE(m_player->widget()->parentWidget(), m_window.get());
    m_player->widget()->setGeometry(0, 0, 320, 240);
}

void TestMpvVideoSurface::cleanup()
{
    // The window owns the player and its surface.
    QPointer<MediaPlayer> player = m_player;
    m_window.reset();
    QVERIFY(!player);
    m_player = nullptr;
}

void TestMpvVideoSurface::addressSetBeforeShowPlays()
{
    // The engine can only draw once the surface exists on screen; an
    // address given before that waits for it.
    m_player->setURL(media("red.mp4"));
    QCOMPARE(m_player->playState(), PlayState::Transitioning);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), PlayState::Playing, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(isRed(centreColour(m_player->widget())), kWait);
    QCOMPARE(m_player->currentMedia().imageSourceWidth, 320);
}

void TestMpvVideoSurface::pictureIsDrawn()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_player->setURL(media("blue.png"));
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), PlayState::Playing, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(isBlue(centreColour(m_player->widget())), kWait);
    QCOMPARE(m_player->currentMedia().name, QStringLiteral("blue"));

    // A still picture brings no new frames: a larger surface must show it
    // again, out to its new edges.
    m_window->resize(480, 360);
    m_player->widget()->setGeometry(0, 0, 480, 360);
    QTRY_VERIFY_WITH_TIMEOUT(isBlue(screenColourAt(m_player->widget(), QPoint(470, 350))), kWait);
}

void TestMpvVideoSurface::fullScreenKeepsPicture()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_player->setURL(media("red.mp4"));
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), PlayState::Playing, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(isRed(centreColour(m_player->widget())), kWait);

    QWidget *surface = m_player->widget();
    m_player->setFullScreen(true);
    QVERIFY(m_player->fullScreen());
    QVERIFY(m_window->isFullScreen());
    QCOMPARE(surface->parentWidget(), m_window.get());
    QTRY_COMPARE_WITH_TIMEOUT(surface->geometry(), m_window->rect(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(isRed(centreColour(surface)), kWait);

    // Escape brings the video back to its place.
    QTest::keyClick(surface, Qt::Key_Escape);
    QVERIFY(!m_player->fullScreen());
    QVERIFY(!m_window->isFullScreen());
    QCOMPARE(surface->parentWidget(), m_window.get());
    QCOMPARE(surface->geometry(), QRect(0, 0, 320, 240));
    QTRY_VERIFY_WITH_TIMEOUT(isRed(centreColour(surface)), kWait);
    QCOMPARE(m_player->playState(), PlayState::Playing);
}

void TestMpvVideoSurface::hiddenSurfacePlaysSound()
{
    // A window that keeps its video hidden still plays the sound; the
    // picture comes once the video is shown. (Silent sound output: test
    // machines have no sound card.)
    MpvPlayer::Options options;
    options.audioOutput = "null";
    auto *player = new MpvPlayer(options, m_window.get(), m_window.get());
    player->widget()->setGeometry(0, 0, 320, 240);
    player->widget()->hide();
    m_player->widget()->hide();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    player->setURL(media("red.mp4"));
    QTRY_COMPARE_WITH_TIMEOUT(player->playState(), PlayState::Playing, kWait);
    player->widget()->show();
    QTRY_VERIFY_WITH_TIMEOUT(isRed(centreColour(player->widget())), kWait);
    QCOMPARE(player->playState(), PlayState::Playing);
}

void TestMpvVideoSurface::pictureWaitsForALateWindow()
{
    // The window shows well after its picture was set (a message box held
    // the start): the picture shows then, with no error on the way.
    QSignalSpy errors(m_player, &MediaPlayer::error);
    m_player->setURL(media("blue.png"));
    QTimer::singleShot(2500, m_window.get(), [this] { m_window->show(); });
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isVisible(), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->playState(), PlayState::Playing, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(isBlue(centreColour(m_player->widget())), kWait);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(m_player->status(), QStringLiteral("Playing"));
}

QTEST_MAIN(TestMpvVideoSurface)
#include "test_mpv_video_surface.moc"
