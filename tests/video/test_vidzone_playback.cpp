// The window with the real player engine (null outputs): a video found on
// the site plays from the address its watch page gives, and saving it puts
// the same bytes in the downloads folder.
#include "forms/register_forms.h"
#include "player/mpv_player.h"
#include "support/loopback_http_server.h"
#include "support/recording_dialogs.h"
#include "support/run_ffmpeg.h"
#include "support/test_folders.h"
#include "video/vidzone.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <clocale>

class TestVidzonePlayback : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void foundVideoPlaysAndSaves();
};

namespace {
// Shared by all slots: created in initTestCase and reset in cleanupTestCase, where the server goes
// before the folders it serves a file from.
std::unique_ptr<TestFolders> folders;
std::unique_ptr<LoopbackHttpServer> server;
} // namespace

void TestVidzonePlayback::initTestCase()
{
    // The mpv engine requires the C numeric locale before a player is created.
    std::setlocale(LC_NUMERIC, "C");
    folders = std::make_unique<TestFolders>();
    // Generates a 3 s FLV clip with H.264 video and AAC audio to serve and later compare byte for
    // byte.
    QVERIFY(runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=3", "-f",
                       "lavfi", "-i", "sine=duration=3", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                       "-c:a", "aac", "-shortest", "-f", "flv", folders->appFile("clip.flv")}));
    server = std::make_unique<LoopbackHttpServer>();
    QVERIFY(server->isListening());
    server->serveFile("/media/clip.flv", folders->appFile("clip.flv"), "video/x-flv");
    // A results page with one entry that links to /watch?v=c1 under the title "A Clip".
    server->serve("/results?search_query=clip",
                  "<div class=\"video-entry yt-uix-hovercard\"><a href=\"/watch?v=c1\"></a>"
                  "<strong class=\"hovercard-title\" >A Clip</strong><div class=\"video-cell\">",
                  "text/html");
    // The watch page gives a length of 3 s and a format map of "5", an encoded "|" (%7C), then the
    // clip's percent-encoded address.
    server->serve("/watch?v=c1",
                  "\"length_seconds\": \"3\", \"fmt_url_map\": \"5%7C" +
                      QUrl::toPercentEncoding(server->urlString("/media/clip.flv")) +
                      "\"\n'VIDEO_TITLE': 'A Clip',",
                  "text/html");
    const QByteArray base = server->urlString("/").chopped(1).toUtf8();
    // All three server settings point at the loopback server, and saves go to appDir/saved, which
    // is created next.
    QVERIFY(folders->writeAppFile(
        "Settings.ini",
        "[Servers]\r\nContent=" + base + "\r\nVideo=" + base + "\r\nThumbnails=" + base +
            "\r\n[Vidzone]\r\nSavePath=" + folders->appDir().toUtf8() + "/saved\r\n"));
    QVERIFY(QDir().mkpath(folders->appDir() + "/saved"));
    // Forms are reset and registered after the factory is set, so the window gets a real engine
    // without a video surface.
    setMediaPlayerFactory([](QWidget *parent) -> MediaPlayer * {
        MpvPlayer::Options options;
        options.videoSurface = false;
        return new MpvPlayer(options, parent, parent);
    });
    Forms::instance().reset();
    registerAllForms();
}

void TestVidzonePlayback::cleanupTestCase()
{
    setMediaPlayerFactory(nullptr);
    Forms::instance().reset();
    server.reset();
    folders.reset();
}

void TestVidzonePlayback::foundVideoPlaysAndSaves()
{
    RecordingDialogs dialogs;
    QPointer<Vidzone> w = qobject_cast<Vidzone *>(Forms::instance().show("Vidzone"));
    QVERIFY(w);
    QSignalSpy handled(w.data(), &Vidzone::pageHandled);
    w->findChild<QLineEdit *>("txtSearch")->setText("clip");
    w->search();
    // pageHandled fires once for the search page and again for the watch page after selectTitle.
    QVERIFY(handled.wait(5000));
    w->selectTitle(0);
    QVERIFY(handled.wait(5000));
    QCOMPARE(w->flashPlayer()->URL(), server->urlString("/media/clip.flv"));
    // Waits up to 15 s for the engine's play state and for a reported duration above 2 s of the 3
    // s clip.
    QTRY_COMPARE_WITH_TIMEOUT(w->flashPlayer()->playState(), 3, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(w->flashPlayer()->currentMedia().duration > 2, 15000);

    QSignalSpy ended(w.data(), &Vidzone::downloadEnded);
    w->download();
    QVERIFY(ended.wait(10000));
    QVERIFY(ended.at(0).at(0).toBool());
    // The saved name comes from the title "A Clip" plus .flv, and its bytes must equal the
    // generated clip.
    QFile saved(folders->appDir() + "/saved/A Clip.flv");
    QFile original(folders->appFile("clip.flv"));
    QVERIFY(saved.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), original.readAll());
    w->close();
    QTRY_VERIFY(!w);
}

QTEST_MAIN(TestVidzonePlayback)
#include "test_vidzone_playback.moc"
