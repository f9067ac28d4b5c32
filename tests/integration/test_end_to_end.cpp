// The program as a user meets it: the splash hands over to the main window,
// a channel of the television list is double-clicked and plays in the real
// engine from a server on this machine, then Stop brings the idle picture
// back.
#include "integration_support.h"

#include "forms/register_forms.h"
#include "main/splshsrn.h"
#include "player/media_player.h"
#include "support/loopback_http_server.h"
#include "support/recording_dialogs.h"
#include "support/run_ffmpeg.h"
#include "support/test_folders.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <memory>

using namespace Integration;

namespace {

constexpr int kWait = 20000;
const QString kTitle = QStringLiteral("Loopback Test Card");
const QString kChannel = QStringLiteral("Loopback TV");
const QString kSite = QStringLiteral("http://loopback.example");

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void channelPlaysFromTheListAndStops();

private:
    QTemporaryDir m_media;
    std::unique_ptr<TestFolders> m_folders;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<LoopbackHttpServer> m_server;
    QPointer<QWidget> m_form1;
};

void TestEndToEnd::initTestCase()
{
    // The engine refuses a numeric locale other than "C", as in the program.
    std::setlocale(LC_NUMERIC, "C");
    QVERIFY(m_media.isValid());
    // A minute of picture and sound, its index in front so that it plays
    // while it arrives, a key frame every second (the engine measures the bit
    // rate between key frames).
    // clang-format off
    const QStringList args = {
        "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=60",
        "-f", "lavfi", "-i", "sine=frequency=440:duration=60",
        "-c:v", "libx264", "-preset", "ultrafast", "-g", "25", "-pix_fmt", "yuv420p",
        "-c:a", "aac", "-b:a", "96k", "-shortest", "-movflags", "+faststart",
        "-metadata", "title=" + kTitle, m_media.filePath(QStringLiteral("card.mp4"))};
    // clang-format on
    QVERIFY(runFfmpeg(args));
}

void TestEndToEnd::init()
{
    Forms::instance().reset();
    m_folders = std::make_unique<TestFolders>();
    m_dialogs = std::make_unique<RecordingDialogs>();
    m_server = std::make_unique<LoopbackHttpServer>();
    QVERIFY(m_server->isListening());
    m_server->serveFile(QStringLiteral("/live/card.mp4"),
                        m_media.filePath(QStringLiteral("card.mp4")), "video/mp4");

    const QString stream = m_server->urlString(QStringLiteral("/live/card.mp4"));
    // Three channels, the one served here in the middle row; the others are
    // never played.
    const QString tv =
        QStringLiteral("[UK]\r\n"
                       "SIT1=Alpha News\r\nURL1=http://127.0.0.1:9/alpha\r\nWEB1=-\r\n"
                       "SIT2=%1\r\nURL2=%2\r\nWEB2=%3\r\n"
                       "SIT3=Zulu Music\r\nURL3=http://127.0.0.1:9/zulu\r\nWEB3=-\r\n")
            .arg(kChannel, stream, kSite);
    QVERIFY(m_folders->writeAppFile(QStringLiteral("TV.chn"), tv.toUtf8()));
    QVERIFY(m_folders->writeAppFile(QStringLiteral("Settings.ini"),
                                    "[GENERAL]\r\nLanguage=English\r\nAUTOUPDATE=0\r\n"));
    QVERIFY(QFile::copy(QStringLiteral(TUNELOOM_SOURCE_DIR "/data/scr.jpg"),
                        m_folders->appFile(QStringLiteral("scr.jpg"))));
}

void TestEndToEnd::cleanup()
{
    const QStringList alive = closeEveryWindow();
    QVERIFY2(alive.isEmpty(), qPrintable(alive.join(QLatin1Char(','))));
    Forms::instance().reset();
    m_server.reset();
    m_dialogs.reset();
    m_folders.reset();
}

void TestEndToEnd::channelPlaysFromTheListAndStops()
{
    // Started as the program starts: the splash first, then the main window.
    registerAllForms();
    QPointer<SplshSrn> splash = new SplshSrn;
    Forms::instance().add(QStringLiteral("SplshSrn"), splash);
    splash->show();
    QVERIFY(splash->load());
    QVERIFY(!Forms::instance().loaded(QStringLiteral("Form1")));
    splash->finish();
    QTRY_VERIFY(splash.isNull());

    m_form1 = Forms::instance().loaded(QStringLiteral("Form1"));
    QVERIFY(m_form1);
    QVERIFY(QTest::qWaitForWindowExposed(m_form1));
    QWidget *form1 = m_form1;
    QLabel *connectcap = child<QLabel>(form1, QStringLiteral("connectcap"));
    QVERIFY(connectcap);
    QTRY_COMPARE_WITH_TIMEOUT(connectcap->text(), QStringLiteral("Ready.."), kWait);
    QCOMPARE(labelText(form1, QStringLiteral("SName")), QStringLiteral("-|-"));

    QLabel *row = channelRow(form1, kChannel);
    QVERIFY2(row, "the channel is not among the rows");
    QTest::mouseDClick(row, Qt::LeftButton);
    QCOMPARE(labelText(form1, QStringLiteral("connectwebsite")), kSite);

    QTRY_COMPARE_WITH_TIMEOUT(connectcap->text(), QStringLiteral("Playing."), kWait);
    QVERIFY(m_server->requestCount(QStringLiteral("/live/card.mp4")) >= 1);
    QTRY_COMPARE_WITH_TIMEOUT(labelText(form1, QStringLiteral("SName")), kTitle, kWait);

    // The engine learns the bit rate from the packets it has read, a moment
    // after playback started; the main window must then show it.
    MediaPlayer *player = Forms::instance().mainWindow()->player();
    QVERIFY(player);
    QTRY_VERIFY_WITH_TIMEOUT(player->network().bitRate > 0, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(
        labelText(form1, QStringLiteral("connectbitrate")) != QStringLiteral("0kbps"), 3000);
    QVERIFY(labelText(form1, QStringLiteral("connectbitrate")).endsWith(QStringLiteral("kbps")));
    QVERIFY2(m_dialogs->reports.isEmpty(), qPrintable(m_dialogs->reports.join(QLatin1Char('\n'))));

    // Stop: at once "Stopped..", then "Ready.." once the idle picture shows.
    QTest::mouseClick(child(form1, QStringLiteral("Picture8")), Qt::LeftButton);
    QCOMPARE(connectcap->text(), QStringLiteral("Stopped.."));
    QTRY_COMPARE_WITH_TIMEOUT(connectcap->text(), QStringLiteral("Ready.."), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(labelText(form1, QStringLiteral("SName")), QStringLiteral("-|-"),
                              kWait);
    QVERIFY(m_dialogs->reports.isEmpty());
}

QTEST_MAIN(TestEndToEnd)
#include "test_end_to_end.moc"
