// The engine-backed player without a video surface (null outputs), playing
// media made by ffmpeg for the test, from files and from a loopback server.
#include "player/mpv_player.h"
#include "support/loopback_http_server.h"
#include "support/run_ffmpeg.h"
#include "support/test_folders.h"

#include <QtTest>

#include <clocale>
#include <memory>

namespace {

// Bytes no demuxer recognises.
QByteArray garbage()
{
    // Appends 200 runs of every byte value from 0 to 255 in order, 51,200 bytes in all. The same
    // bytes serve as a corrupt local file, a body served over HTTP and a fake disc index.
    QByteArray data;
    for (int i = 0; i < 200; ++i) {
        for (int b = 0; b < 256; ++b)
            data.append(char(b));
    }
    return data;
}

// Every player in this file starts from these options. noSoundDevice changes only the audio output
// on top of them.
MpvPlayer::Options surfaceless()
{
    MpvPlayer::Options options;
    // With no surface the player makes no widget, and mp3OverHttp checks that widget() is null.
    options.videoSurface = false;
    // Short, so the silent-server case fails in seconds.
    options.networkTimeoutSeconds = 2;
    return options;
}

// Timeout in milliseconds for the QTRY_ waits. Only the 300-entry playlist case allows a longer
// 60000 ms, because its dead links are tried first.
constexpr int kWait = 15000;

} // namespace

// Each test slot builds its own player on the stack, so no player state carries from one case to
// the next. The media files and the loopback server are made once in initTestCase and shared by
// all cases, and routes added by one case stay for the later ones.
class TestMpvPlayer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void mp3OverHttp();
    void controls();
    void shortVideo();
    void m3uSteps();
    void icyTitleFollowsStation();
    // QtTest calls each _data function before its test function and runs the test once per row
    // added there.
    void pictureStays_data();
    void pictureStays();
    void asxPlaylist();
    void localAsx();
    void discFolder();
    void badInput_data();
    void badInput();
    void addressWithBlanksPlays();
    void remotePlaylistIsFetchedOnce();
    void noSoundDevice();
    void newAddressWhilePlaying();
    void noDiscMenus();

private:
    // Absolute path inside the test's app folder. It names both the files ffmpeg writes and the
    // local addresses given to the player, so it needs m_folders to exist.
    QString media(const QString &name) const { return m_folders->appFile(name); }
    // Builds a full http address on the loopback server for a path. It needs m_server, so it works
    // only after initTestCase, which QtTest runs before any _data function.
    QString url(const QString &path) const { return m_server->urlString(path); }

    // Both are owned here and released in cleanupTestCase, the server first.
    std::unique_ptr<TestFolders> m_folders;
    std::unique_ptr<LoopbackHttpServer> m_server;
};

void TestMpvPlayer::initTestCase()
{
    // The engine refuses a numeric locale other than "C"; QApplication set
    // the user's.
    std::setlocale(LC_NUMERIC, "C");
    // Must exist before the ffmpeg runs below, because media() resolves every output path through
    // it.
    m_folders = std::make_unique<TestFolders>();

    const QString lavfi = QStringLiteral("lavfi");
    // tone.mp3 is 3 s at 128 kbit/s. mp3OverHttp expects the duration text "00:03" and a bit rate
    // between 100000 and 160000.
    QVERIFY(runFfmpeg(
        {"-f", lavfi, "-i", "sine=frequency=440:duration=3", "-b:a", "128k", media("tone.mp3")}));
    QVERIFY(runFfmpeg(
        {"-f", lavfi, "-i", "sine=frequency=660:duration=1", "-b:a", "128k", media("short.mp3")}));
    // long.mp3 is 20 s long, enough for controls to seek to 12 s. It also supplies the audio the
    // radio feeder cuts into 8192-byte blocks.
    QVERIFY(runFfmpeg(
        {"-f", lavfi, "-i", "sine=frequency=330:duration=20", "-b:a", "128k", media("long.mp3")}));
    // clip.mp4 is 2 s of a 320x240 pattern at 25 fps with AAC sound. -shortest stops the file at
    // the end of the shorter input.
    QVERIFY(runFfmpeg({"-f", lavfi, "-i", "testsrc=size=320x240:rate=25:duration=2", "-f", lavfi,
                       "-i", "sine=duration=2", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a",
                       "aac", "-shortest", media("clip.mp4")}));
    // A single red 64x48 frame. pictureStays expects exactly these dimensions.
    QVERIFY(runFfmpeg(
        {"-f", lavfi, "-i", "color=c=red:size=64x48", "-frames:v", "1", media("scr.jpg")}));
    // An audio file name with unreadable content, used by the "corrupt file" row of badInput.
    QVERIFY(m_folders->writeAppFile(QStringLiteral("bad.mp3"), garbage()));

    m_server = std::make_unique<LoopbackHttpServer>();
    QVERIFY(m_server->isListening());
    // /one.mp3 and /two.mp3 serve the same file under two names. Only the name the player reports
    // from each address tells them apart.
    m_server->serveFile(QStringLiteral("/tone.mp3"), media("tone.mp3"), "audio/mpeg");
    m_server->serveFile(QStringLiteral("/one.mp3"), media("short.mp3"), "audio/mpeg");
    m_server->serveFile(QStringLiteral("/two.mp3"), media("short.mp3"), "audio/mpeg");
    // The same picture as scr.jpg, under another name, so the remote row of pictureStays expects
    // the name "ConnectOK".
    m_server->serveFile(QStringLiteral("/ConnectOK.jpg"), media("scr.jpg"), "image/jpeg");
    m_server->serve(QStringLiteral("/garbage.mp3"), garbage(), "audio/mpeg");
    // The tests expect this route to end in "The server did not answer" within the 2 s network
    // timeout set in surfaceless().
    m_server->addRoute(QStringLiteral("/silent.mp3"), LoopbackRoute::silent());
}

void TestMpvPlayer::cleanupTestCase()
{
    // The server is released before the folders that its file routes read from.
    m_server.reset();
    m_folders.reset();
}

void TestMpvPlayer::mp3OverHttp()
{
    MpvPlayer player(surfaceless(), nullptr);
    QVERIFY(player.engineAvailable());
    QCOMPARE(player.widget(), nullptr);
    QList<int> states;
    // Records the play state at every status change. Because the player is a local, the connection
    // dies with it at the end of the function.
    connect(&player, &MediaPlayer::statusChange, this, [&] { states.append(player.playState()); });
    QSignalSpy errors(&player, &MediaPlayer::error);

    const QString address = url(QStringLiteral("/tone.mp3"));
    player.setURL(address);
    QCOMPARE(player.URL(), address);
    // setURL returns with the player already in Transitioning. Playing arrives later from the
    // event loop, which is why a QTRY wait follows.
    QCOMPARE(player.playState(), PlayState::Transitioning);
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), PlayState::Playing, kWait);
    QCOMPARE(player.status(), QStringLiteral("Playing"));
    // Notifications may be merged on a busy machine, so the opening states
    // can arrive in part; none but the opening ones may come before Playing.
    QCOMPARE(states.last(), PlayState::Playing);
    // Stops one short of the end because the last entry was checked just above. Each earlier state
    // must be one of the opening states, and the failing value is printed as the message.
    for (int i = 0; i < states.size() - 1; ++i) {
        const int s = states.at(i);
        QVERIFY2(s == PlayState::Transitioning || s == PlayState::Waiting ||
                     s == PlayState::Buffering || s == PlayState::Playing,
                 QByteArray::number(s));
    }
    QCOMPARE(player.openState(), OpenState::MediaOpen);

    // The bit rate is known only once data has been read, so it is polled. A file encoded at 128
    // kbit/s should read close to 128000.
    QTRY_VERIFY_WITH_TIMEOUT(player.network().bitRate > 0, kWait);
    const NetworkInfo net = player.network();
    QVERIFY2(net.bitRate > 100000 && net.bitRate < 160000, QByteArray::number(net.bitRate));
    QCOMPARE(net.sourceProtocol, QStringLiteral("HTTP"));
    QVERIFY(net.receptionQuality >= 0 && net.receptionQuality <= 100);

    const MediaInfo info = player.currentMedia();
    // The name is the last part of the address without its extension, so "/tone.mp3" gives "tone".
    QCOMPARE(info.name, QStringLiteral("tone"));
    QCOMPARE(info.durationString, QStringLiteral("00:03"));
    QVERIFY(info.duration > 2.9 && info.duration < 3.2);
    // Zero width marks media with no picture.
    QCOMPARE(info.imageSourceWidth, 0);
    QCOMPARE(info.sourceURL, address);
    QCOMPARE(errors.count(), 0);
}

void TestMpvPlayer::controls()
{
    MpvPlayer player(surfaceless(), nullptr);
    player.setURL(media("long.mp3"));
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), PlayState::Playing, kWait);

    player.pause();
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), PlayState::Paused, kWait);
    QCOMPARE(player.status(), QStringLiteral("Paused"));
    player.play();
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), PlayState::Playing, kWait);

    // The position is in seconds. 12 lies within the 20 s of long.mp3.
    player.setCurrentPosition(12);
    QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() >= 12, kWait);
    // Position texts are mm:ss, so the prefix "00:1" matches anything from 00:10 to 00:19.
    QTRY_VERIFY_WITH_TIMEOUT(player.currentPositionString().startsWith(QLatin1String("00:1")),
                             kWait);

    player.setVolume(30);
    player.setMute(true);
    QCOMPARE(player.volume(), 30);
    QVERIFY(player.mute());
    // The volume is clamped to a ceiling of 100, so 250 reads back as 100.
    player.setVolume(250);
    QCOMPARE(player.volume(), 100);

    player.stop();
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), PlayState::Stopped, kWait);
    QCOMPARE(player.status(), QStringLiteral("Stopped"));
    QCOMPARE(player.currentMedia().name, QStringLiteral("long")); // still readable
    // Play after stop starts the same address again.
    player.play();
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), PlayState::Playing, kWait);
    // A restart begins from the start, below the earlier seek to 12 s.
    QVERIFY(player.currentPosition() < 12);

    // Unlike stop, close unloads everything. The address, the status and the media description all
    // go back to their empty, Ready values.
    player.close();
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), PlayState::Ready, kWait);
    QCOMPARE(player.URL(), QString());
    QCOMPARE(player.status(), QStringLiteral("Ready"));
    QCOMPARE(player.currentMedia().name, QString());
}

void TestMpvPlayer::shortVideo()
{
    MpvPlayer player(surfaceless(), nullptr);
    QSignalSpy errors(&player, &MediaPlayer::error);
    player.setURL(media("clip.mp4"));
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), PlayState::Playing, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(player.currentMedia().imageSourceWidth, 320, kWait);
    QCOMPARE(player.currentMedia().imageSourceHeight, 240);
    QCOMPARE(player.currentMedia().durationString, QStringLiteral("00:02"));
    QCOMPARE(player.currentMedia().name, QStringLiteral("clip"));
    // Matched within 1 rather than exactly, because the clip was encoded at rate=25.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(player.network().frameRate - 25) < 1, kWait);
    QCOMPARE(player.network().sourceProtocol, QStringLiteral("FILE"));

    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), PlayState::MediaEnded, kWait);
    QCOMPARE(player.status(), QStringLiteral("Media ended"));
    // At the end the position reads as the length (end-of-track checks
    // compare the two texts); what played stays described.
    QCOMPARE(player.currentPositionString(), player.currentMedia().durationString);
    QCOMPARE(player.currentMedia().imageSourceWidth, 320);
    // After the end the bit rate drops to 0, while the picture size checked just above stays set.
    QCOMPARE(player.network().bitRate, qint64(0));
    QCOMPARE(errors.count(), 0);
}

void TestMpvPlayer::m3uSteps()
{
    const QString one = url(QStringLiteral("/one.mp3"));
    const QString two = url(QStringLiteral("/two.mp3"));
    // A playlist with the two absolute addresses. The route stays on the server after this test.
    m_server->serve(QStringLiteral("/list.m3u"),
                    "#EXTM3U\n" + one.toUtf8() + "\n" + two.toUtf8() + "\n", "audio/x-mpegurl");
    MpvPlayer player(surfaceless(), nullptr);
    QSignalSpy items(&player, &MediaPlayer::currentItemChange);
    QSignalSpy errors(&player, &MediaPlayer::error);
    QList<int> statesAtItems;
    connect(&player, &MediaPlayer::currentItemChange, this,
            [&] { statesAtItems.append(player.playState()); });

    player.setURL(url(QStringLiteral("/list.m3u")));
    // currentItemChange carries the item's address as its first argument, one signal per entry
    // here.
    QTRY_COMPARE_WITH_TIMEOUT(items.count(), 2, kWait);
    QCOMPARE(items.at(0).at(0).toString(), one);
    QCOMPARE(items.at(1).at(0).toString(), two);
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), PlayState::MediaEnded, kWait);
    QCOMPARE(player.currentItem(), two);
    QCOMPARE(player.currentMedia().name, QStringLiteral("two"));
    QCOMPARE(player.openState(), OpenState::MediaOpen);
    QCOMPARE(errors.count(), 0);
    // Still 2 after the end of the list: finishing the list announces no further item.
    QCOMPARE(items.count(), 2);
}

void TestMpvPlayer::icyTitleFollowsStation()
{
    QFile file(media("long.mp3"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray audio = file.readAll();
    // The number of audio bytes between metadata blocks. The same value goes out in the
    // icy-metaint header so that the client can find where each block starts.
    const int metaInt = 8192;
    // Real audio between the in-band titles; the title changes after eight
    // blocks (0.8 s of sending).
    auto next = [audio, metaInt](int index) -> QByteArray {
        // Block index times metaInt gives the byte offset, so index 3 covers bytes 24576 to 32767.
        const qsizetype from = qsizetype(index) * metaInt;
        // Returns empty once no full block is left. At 128 kbit/s, 20 s is about 320,000 bytes,
        // which gives roughly 39 blocks.
        if (from + metaInt > audio.size())
            return QByteArray();
        return audio.mid(from, metaInt) +
               LoopbackRoute::icyMetadataBlock(index < 8 ? QStringLiteral("First Song")
                                                         : QStringLiteral("Second Song"));
    };
    // Per the comment above, eight blocks take 0.8 s, so the 100 here matches 100 ms per block.
    LoopbackRoute route = LoopbackRoute::feeder(next, 100, "audio/mpeg");
    route.header("icy-metaint", QByteArray::number(metaInt)).header("icy-name", "Loopback Radio");
    m_server->addRoute(QStringLiteral("/radio"), route);

    MpvPlayer player(surfaceless(), nullptr);
    QStringList namesAtChanges;
    connect(&player, &MediaPlayer::statusChange, this,
            [&] { namesAtChanges.append(player.currentMedia().name); });
    player.setURL(url(QStringLiteral("/radio")));
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), PlayState::Playing, kWait);
    // A live stream has no known length, so its duration text reads "00:00".
    QCOMPARE(player.currentMedia().durationString, QStringLiteral("00:00"));
    // The in-band title replaces the name that would come from the address.
    QTRY_COMPARE_WITH_TIMEOUT(player.currentMedia().name, QStringLiteral("Second Song"), kWait);
    // Each new title was announced with a status change.
    const qsizetype first = namesAtChanges.indexOf(QStringLiteral("First Song"));
    // On failure, prints every name that was seen, joined with '|'.
    QVERIFY2(first >= 0, qPrintable(namesAtChanges.join(QLatin1Char('|'))));
    QVERIFY(namesAtChanges.indexOf(QStringLiteral("Second Song")) > first);
    QCOMPARE(player.playState(), PlayState::Playing);
    QCOMPARE(player.status(), QStringLiteral("Playing"));
}

void TestMpvPlayer::pictureStays_data()
{
    QTest::addColumn<bool>("remote");
    QTest::addColumn<QString>("name");
    QTest::newRow("idle picture") << false << "scr";
    QTest::newRow("picture over http") << true << "ConnectOK";
}

void TestMpvPlayer::pictureStays()
{
    QFETCH(bool, remote);
    QFETCH(QString, name);
    MpvPlayer player(surfaceless(), nullptr);
    // One picture is given locally and one over HTTP. The name follows the address: "scr" or
    // "ConnectOK".
    const QString address = remote ? url(QStringLiteral("/ConnectOK.jpg")) : media("scr.jpg");
    player.setURL(address);
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), PlayState::Playing, kWait);
    QCOMPARE(player.URL(), address);
    QCOMPARE(player.currentMedia().name, name);
    QTRY_COMPARE_WITH_TIMEOUT(player.currentMedia().imageSourceWidth, 64, kWait);
    QCOMPARE(player.currentMedia().imageSourceHeight, 48);

    // The engine shows a picture for one second unless told otherwise: past
    // that, nothing may change.
    QSignalSpy changes(&player, &MediaPlayer::statusChange);
    // wait() returns true if the signal fires. 2500 ms is well past the engine's one-second
    // display, so a picture that ended would show up as a status change.
    QVERIFY(!changes.wait(2500));
    QCOMPARE(player.playState(), PlayState::Playing);
    QCOMPARE(player.status(), QStringLiteral("Playing"));
}

void TestMpvPlayer::asxPlaylist()
{
    // Names in any case, a relative entry, and two entries naming a local
    // file, which a playlist from the network may not open.
    const QByteArray localFile = QUrl::fromLocalFile(media("tone.mp3")).toEncoded();
    // Four entries: the absolute /one.mp3, a capitalised file URL, a relative two.mp3 resolved
    // against the asx address, and a plain file URL.
    const QByteArray asx = "<ASX version=\"3.0\">\n"
                           "  <Entry><Ref href=\"" +
                           url(QStringLiteral("/one.mp3")).toUtf8() +
                           "\"/></Entry>\n"
                           "  <ENTRY><REF HREF=\"FILE" +
                           localFile.mid(4) +
                           "\"/></ENTRY>\n"
                           "  <entry><ref href=\"two.mp3\"/></entry>\n"
                           "  <entry><ref href=\"" +
                           localFile +
                           "\"/></entry>\n"
                           "</ASX>\n";
    m_server->serve(QStringLiteral("/radio.asx"), asx, "video/x-ms-asf");
    // Earlier tests already fetched /one.mp3 and /two.mp3, so the counts are cleared first to make
    // the checks below count only this test's requests.
    m_server->clearRequests();

    MpvPlayer player(surfaceless(), nullptr);
    QSignalSpy items(&player, &MediaPlayer::currentItemChange);
    QSignalSpy errors(&player, &MediaPlayer::error);
    player.setURL(url(QStringLiteral("/radio.asx")));
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), PlayState::Playing, kWait);
    // The current item is the first entry, not the address of the playlist.
    QCOMPARE(player.currentItem(), url(QStringLiteral("/one.mp3")));
    QTRY_COMPARE_WITH_TIMEOUT(items.count(), 1, kWait);
    QCOMPARE(items.at(0).at(0).toString(), url(QStringLiteral("/two.mp3")));
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), PlayState::MediaEnded, kWait);
    // Still one change at the end, so neither local entry ever became current.
    QCOMPARE(items.count(), 1); // the local entries were never played
    QCOMPARE(errors.count(), 0);
    QCOMPARE(m_server->requestCount(QStringLiteral("/one.mp3")) > 0, true);
    QCOMPARE(m_server->requestCount(QStringLiteral("/two.mp3")) > 0, true);
}

void TestMpvPlayer::localAsx()
{
    // A playlist on disk may name files on disk.
    QVERIFY(m_folders->writeAppFile(QStringLiteral("local.asx"),
                                    "<asx><entry><ref href=\"short.mp3\"/></entry></asx>"));
    MpvPlayer player(surfaceless(), nullptr);
    player.setURL(media("local.asx"));
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), PlayState::Playing, kWait);
    // The relative href resolves against the playlist's own folder, and the current item reads as
    // a plain path.
    QCOMPARE(player.currentItem(), media("short.mp3"));
    QCOMPARE(player.currentMedia().name, QStringLiteral("short"));
}

void TestMpvPlayer::discFolder()
{
    // A disc folder whose index is not a real disc: opened as a disc, and
    // reported as a clear failure.
    QDir(m_folders->appDir()).mkpath(QStringLiteral("Disc/VIDEO_TS"));
    // A file with this name inside a VIDEO_TS folder makes the player open the address as a disc,
    // which the "DVD" protocol check below confirms.
    const QString ifo = media("Disc/VIDEO_TS/video_ts.ifo");
    QFile file(ifo);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(garbage());
    file.close();

    MpvPlayer player(surfaceless(), nullptr);
    QSignalSpy errors(&player, &MediaPlayer::error);
    QSignalSpy mediaErrors(&player, &MediaPlayer::mediaError);
    player.setURL(ifo);
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, kWait);
    QCOMPARE(player.URL(), ifo);
    QCOMPARE(player.network().sourceProtocol, QStringLiteral("DVD"));
    // The status is "Error: " followed by lastError(). The player falls back to Ready with one
    // error and one mediaError.
    QCOMPARE(player.status(), QStringLiteral("Error: Could not read the disc"));
    QCOMPARE(player.lastError(), QStringLiteral("Could not read the disc"));
    QCOMPARE(player.playState(), PlayState::Ready);
    QCOMPARE(mediaErrors.count(), 1);
}

void TestMpvPlayer::badInput_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("status");
    // openState is compared as a plain int. Rows failing on a playlist's contents expect 6, and
    // all the others expect 0.
    QTest::addColumn<int>("openState");
    QTest::addColumn<QString>("failedItem");

    // An empty failedItem means the mediaError should name the address itself.
    const QString none; // the failed item is the address itself
    QTest::newRow("404") << url(QStringLiteral("/missing.mp3")) << "Error: HTTP error 404 Not Found"
                         << 0 << none;
    QTest::newRow("garbage from the server")
        << url(QStringLiteral("/garbage.mp3")) << "Error: Unknown media format" << 0 << none;
    QTest::newRow("server never answers")
        << url(QStringLiteral("/silent.mp3")) << "Error: The server did not answer" << 0 << none;
    QTest::newRow("connection refused")
        << QStringLiteral("http://127.0.0.1:%1/x.mp3").arg(LoopbackHttpServer::closedPort())
        << "Error: Connection refused" << 0 << none;
    QTest::newRow("blank in the host")
        << QStringLiteral("http://127.0.0.1 x/a.mp3") << "Error: Invalid address" << 0 << none;
    QTest::newRow("unknown scheme") << "foo://127.0.0.1/x.mp3"
                                    << "Error: Unsupported address" << 0 << none;
    // An address in the engine's own scheme is turned away exactly like an unknown scheme.
    QTest::newRow("engine's own protocol") << "av://lavfi:sine"
                                           << "Error: Unsupported address" << 0 << none;
    QTest::newRow("missing file") << media("nothing.mp3") << "Error: File not found" << 0 << none;
    QTest::newRow("corrupt file") << media("bad.mp3") << "Error: Unknown media format" << 0 << none;

    // Routes are added here because the _data function runs after initTestCase, once m_server
    // exists.
    m_server->serve(QStringLiteral("/empty.m3u"), "#EXTM3U\n", "audio/x-mpegurl");
    QTest::newRow("empty playlist")
        << url(QStringLiteral("/empty.m3u")) << "Error: The playlist has no media" << 6 << none;
    m_server->serve(QStringLiteral("/unsafe.m3u"), "#EXTM3U\n" + media("tone.mp3").toUtf8() + "\n",
                    "audio/x-mpegurl");
    // The failure names the local path from the list, not the playlist's address.
    QTest::newRow("internet playlist naming a local file")
        << url(QStringLiteral("/unsafe.m3u"))
        << "Error: Refused a local file named by an internet playlist" << 6 << media("tone.mp3");
    m_server->serve(QStringLiteral("/unsafe.asx"),
                    "<asx><entry><ref href=\"" +
                        QUrl::fromLocalFile(media("tone.mp3")).toEncoded() + "\"/></entry></asx>",
                    "video/x-ms-asf");
    // When an asx names only a local file, the failure names the asx itself, so failedItem stays
    // empty.
    QTest::newRow("internet asx naming only a local file")
        << url(QStringLiteral("/unsafe.asx"))
        << "Error: The playlist has no media this player may open" << 6 << none;
    m_server->addRoute(QStringLiteral("/silent.asx"), LoopbackRoute::silent());
    QTest::newRow("asx from a server that never answers")
        << url(QStringLiteral("/silent.asx")) << "Error: The server did not answer" << 0 << none;
    // /gone.asx has no route, so like /missing.mp3 it draws a 404.
    QTest::newRow("asx not found")
        << url(QStringLiteral("/gone.asx")) << "Error: HTTP error 404 Not Found" << 0 << none;
}

void TestMpvPlayer::badInput()
{
    QFETCH(QString, address);
    QFETCH(QString, status);
    QFETCH(int, openState);
    QFETCH(QString, failedItem);

    MpvPlayer player(surfaceless(), nullptr);
    QSignalSpy errors(&player, &MediaPlayer::error);
    QSignalSpy mediaErrors(&player, &MediaPlayer::mediaError);
    QSignalSpy changes(&player, &MediaPlayer::statusChange);
    player.setURL(address);
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, kWait);
    QCOMPARE(player.status(), status);
    // lastError() is the status without its "Error: " prefix.
    QCOMPARE(QStringLiteral("Error: ") + player.lastError(), status);
    QCOMPARE(player.playState(), PlayState::Ready);
    QCOMPARE(player.openState(), openState);
    QCOMPARE(player.URL(), address);
    QVERIFY(changes.count() > 0);
    // mediaError may arrive after error, so it is polled rather than checked at once.
    QTRY_COMPARE_WITH_TIMEOUT(mediaErrors.count(), 1, kWait);
    QCOMPARE(mediaErrors.at(0).at(0).toString(), failedItem.isEmpty() ? address : failedItem);

    // The player stays usable.
    player.setURL(media("short.mp3"));
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), PlayState::Playing, kWait);
    QCOMPARE(errors.count(), 1);
}

void TestMpvPlayer::addressWithBlanksPlays()
{
    // As people type it; the request goes out percent-encoded.
    m_server->serveFile(QStringLiteral("/my radio.mp3"), media("short.mp3"), "audio/mpeg");
    MpvPlayer player(surfaceless(), nullptr);
    QSignalSpy errors(&player, &MediaPlayer::error);
    const QString address = url(QStringLiteral("/my radio.mp3"));
    // Guards that url() leaves the blank unencoded; otherwise the test would not cover a typed
    // blank.
    QVERIFY(address.contains(QLatin1Char(' ')));
    player.setURL(address);
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), PlayState::Playing, kWait);
    // URL() gives back the address as typed, blank included.
    QCOMPARE(player.URL(), address);
    QCOMPARE(errors.count(), 0);
}

void TestMpvPlayer::remotePlaylistIsFetchedOnce()
{
    // A long list of dead links, then one that plays: the list itself is
    // read once, and every entry is announced with its own address.
    constexpr int kDead = 300;
    // Builds entries /dead/0.mp3 to /dead/299.mp3, none of which has a route, then one playable
    // entry at the end.
    QByteArray list = "#EXTM3U\n";
    for (int i = 0; i < kDead; ++i)
        list += url(QStringLiteral("/dead/%1.mp3").arg(i)).toUtf8() + "\n";
    list += url(QStringLiteral("/one.mp3")).toUtf8() + "\n";
    m_server->serve(QStringLiteral("/long.m3u"), list, "audio/x-mpegurl");
    int listRequests = 0;
    // Counts finished responses for the list path; the bool comparison adds 0 or 1.
    connect(m_server.get(), &LoopbackHttpServer::responseFinished, this,
            [&](const QString &path) { listRequests += path == QLatin1String("/long.m3u"); });

    MpvPlayer player(surfaceless(), nullptr);
    QSignalSpy items(&player, &MediaPlayer::currentItemChange);
    QSignalSpy mediaErrors(&player, &MediaPlayer::mediaError);
    player.setURL(url(QStringLiteral("/long.m3u")));
    // Up to 60 s is allowed because all 300 failures come before the playable entry.
    QTRY_COMPARE_WITH_TIMEOUT(player.currentMedia().name, QStringLiteral("one"), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), PlayState::Playing, kWait);
    // Exactly one fetch of the list. Reading it again for each entry would raise this count.
    QCOMPARE(listRequests, 1);
    QCOMPARE(items.last().at(0).toString(), url(QStringLiteral("/one.mp3")));
    // Failures that come faster than the window can look may be merged;
    // each one names a dead link of the list, in order.
    QVERIFY(mediaErrors.count() > 0);
    int last = -1;
    for (const QList<QVariant> &failure : mediaErrors) {
        const QString item = failure.at(0).toString();
        const QString prefix = url(QStringLiteral("/dead/"));
        QVERIFY2(item.startsWith(prefix) && item.endsWith(QLatin1String(".mp3")), qPrintable(item));
        // From ".../dead/17.mp3", mid() leaves "17.mp3" and chopped(4) drops ".mp3", giving 17.
        const int number = item.mid(prefix.size()).chopped(4).toInt();
        // Numbers must strictly increase, so the failures keep list order and no entry is reported
        // twice.
        QVERIFY(number > last);
        last = number;
    }
}

void TestMpvPlayer::noSoundDevice()
{
    // A sound system without any device (no card, no sound server).
    const QString config = media("no-devices.conf");
    // ALSA_CONFIG_PATH points ALSA at an empty configuration, so it finds no devices.
    QVERIFY(m_folders->writeAppFile(QStringLiteral("no-devices.conf"), QByteArray()));
    qputenv("ALSA_CONFIG_PATH", config.toLocal8Bit());
    MpvPlayer::Options options = surfaceless();
    // Forces the ALSA output so that the environment variable above takes effect.
    options.audioOutput = "alsa";

    {
        // Sound alone cannot play: say why.
        MpvPlayer player(options, nullptr);
        QSignalSpy errors(&player, &MediaPlayer::error);
        player.setURL(url(QStringLiteral("/tone.mp3")));
        QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, kWait);
        QCOMPARE(player.status(), QStringLiteral("Error: No audio output device"));
        QCOMPARE(player.lastError(), QStringLiteral("No audio output device"));
    }
    {
        // Video plays on without sound.
        MpvPlayer player(options, nullptr);
        QSignalSpy errors(&player, &MediaPlayer::error);
        player.setURL(media("clip.mp4"));
        QTRY_COMPARE_WITH_TIMEOUT(player.playState(), PlayState::Playing, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(player.currentPosition() > 1.0, kWait);
        QCOMPARE(player.playState(), PlayState::Playing);
        QCOMPARE(errors.count(), 0);
    }
    // Cleared so that later players in this process see the normal configuration.
    qunsetenv("ALSA_CONFIG_PATH");
}

void TestMpvPlayer::newAddressWhilePlaying()
{
    // Events of what played before must not leak into the new address.
    MpvPlayer player(surfaceless(), nullptr);
    QSignalSpy errors(&player, &MediaPlayer::error);
    QSignalSpy items(&player, &MediaPlayer::currentItemChange);
    player.setURL(media("long.mp3"));
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), PlayState::Playing, kWait);
    // Two addresses are set back to back, so tone.mp3 is replaced before it can start.
    player.setURL(url(QStringLiteral("/tone.mp3")));
    player.setURL(media("clip.mp4"));
    // Right after the last setURL the player is already back in Transitioning.
    QCOMPARE(player.playState(), PlayState::Transitioning);
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), PlayState::Playing, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(player.currentMedia().name, QStringLiteral("clip"), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(player.playState(), PlayState::MediaEnded, kWait);
    // The clip's 2 s, not the 20 s of long.mp3 or the 3 s of tone.mp3.
    QCOMPARE(player.currentMedia().durationString, QStringLiteral("00:02"));
    QCOMPARE(errors.count(), 0);
    // None of the three addresses is a playlist, so no item change may appear.
    QCOMPARE(items.count(), 0);
}

void TestMpvPlayer::noDiscMenus()
{
    MpvPlayer player(surfaceless(), nullptr);
    QString error;
    QVERIFY(!player.dvdTopMenu(&error));
    QCOMPARE(error, QStringLiteral("This player has no disc menus"));
    // Cleared so that the second check sees text written by the second call only.
    error.clear();
    QVERIFY(!player.dvdTitleMenu(&error));
    QCOMPARE(error, QStringLiteral("This player has no disc menus"));
}

// Provides main(), creating the application object and running the slots in the order they are
// declared.
QTEST_MAIN(TestMpvPlayer)
#include "test_mpv_player.moc"
