// Full screen in the main window with the real video surface on an X
// display: the second FullScreen click fills the screen with the video, and
// the video goes back into the player area afterwards.
#include "forms/forms.h"
#include "main/form1.h"
#include "player/mpv_player.h"
#include "player/mpv_video_surface.h"
#include "support/recording_dialogs.h"
#include "support/run_ffmpeg.h"
#include "support/screen_pixels.h"
#include "support/test_folders.h"

#include <QScreen>
#include <QtTest>

#include <clocale>
#include <memory>

namespace {

constexpr int kWait = 20000;

bool isRedAt(QWidget *surface, QPoint at)
{
    const QColor c = screenColourAt(surface, at);
    return c.isValid() && c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

// Where the surface lies on the screen.
QRect screenRect(QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

class TestForm1FullScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void secondClickFillsTheScreenAndEscapeReturns();

private:
    std::unique_ptr<TestFolders> m_folders;
};

void TestForm1FullScreen::initTestCase()
{
    std::setlocale(LC_NUMERIC, "C");
    m_folders = std::make_unique<TestFolders>();
    QVERIFY(runFfmpeg({"-f", "lavfi", "-i", "color=c=red:size=320x240:rate=25:duration=60", "-c:v",
                       "libx264", "-pix_fmt", "yuv420p", m_folders->appFile("red.mp4")}));
    // The real engine and surface, silent (test machines have no sound card).
    setMediaPlayerFactory([](QWidget *parent) -> MediaPlayer * {
        MpvPlayer::Options options;
        options.audioOutput = "null";
        return new MpvPlayer(options, parent, parent);
    });
}

void TestForm1FullScreen::cleanup()
{
    Forms::instance().unloadAll();
    Forms::instance().reset();
}

void TestForm1FullScreen::secondClickFillsTheScreenAndEscapeReturns()
{
    RecordingDialogs dialogs;
    Form1 form;
    form.resize(800, 590);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    auto *player = form.findChild<MediaPlayer *>();
    QVERIFY(player);
    QWidget *surface = player->widget();
    QVERIFY(qobject_cast<MpvVideoSurface *>(surface));
    QWidget *area = surface->parentWidget();
    player->setURL(m_folders->appFile("red.mp4"));
    QTRY_COMPARE_WITH_TIMEOUT(player->playState(), PlayState::Playing, kWait);

    QWidget *button = form.findChild<QWidget *>(QStringLiteral("Picture10"));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(form.windowState() & Qt::WindowMaximized);
    QVERIFY(!player->fullScreen());
    // Maximising lays the window out again: the video stays in its area.
    QCoreApplication::processEvents();
    const QRect placed = surface->geometry();
    QVERIFY(QRect(QPoint(0, 0), area->size()).contains(placed));

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(player->fullScreen());
    QVERIFY(form.isFullScreen());
    const QRect screen = form.screen()->geometry();
    // The window's relayout, run by its resize, must not take the video back.
    QTRY_COMPARE_WITH_TIMEOUT(form.geometry(), screen, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(screenRect(surface), screen, kWait);
    QVERIFY(surface->isVisible());
    // The 4:3 picture spans the 5:4 screen from edge to edge.
    QTRY_VERIFY_WITH_TIMEOUT(isRedAt(surface, QPoint(4, screen.height() / 2)), kWait);
    QVERIFY(isRedAt(surface, QPoint(screen.width() - 4, screen.height() / 2)));

    // Escape ends full screen; the video is back in the player area, laid
    // out for the window's size.
    QTest::keyClick(surface, Qt::Key_Escape);
    QVERIFY(!player->fullScreen());
    QVERIFY(!form.isFullScreen());
    QCOMPARE(surface->parentWidget(), area);
    QTRY_COMPARE_WITH_TIMEOUT(surface->geometry(), placed, kWait);
    QVERIFY(screenRect(surface) != screen);
    QTRY_VERIFY_WITH_TIMEOUT(isRedAt(surface, QPoint(surface->width() / 2, surface->height() / 2)),
                             kWait);
    QCOMPARE(player->playState(), PlayState::Playing);
}

QTEST_MAIN(TestForm1FullScreen)
#include "test_form1_fullscreen.moc"
