/*
 * Checks how movie locations are classified and how WebFlashPlayer refuses, downloads and times
 * out movies, with no engine to play them. initTestCase points TUNELOOM_FLASH_DIR at an empty
 * temporary folder that lives as long as the test object, so the engine is unavailable for every
 * test. The helper states and the QSignalSpy objects record the order of the player's ready-state
 * changes and failures. Remote cases use a loopback HTTP server whose routes can serve a body,
 * return a status or never answer.
 */
#include "flash/movie_source.h"
#include "flash/web_flash_player.h"
#include "games/games.h"
#include "support/loopback_http_server.h"
#include "support/test_folders.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

// The player's own checks and transfers, without the web engine: the engine
// folder is empty here, so a movie that passes every check ends with "not
// available" instead of playing.
namespace {
// Bytes that pass the player's movie checks, as the "a SWF movie reaches the engine" row shows.
const QByteArray kSwfBytes = QByteArray("FWS\x0A\x20\x00\x00\x00", 8) + QByteArray(24, '\0');

// First argument of every emission the spy caught, in order.
QList<int> states(const QSignalSpy &spy)
{
    QList<int> out;
    for (const auto &args : spy)
        out << args.at(0).toInt();
    return out;
}
} // namespace

Q_DECLARE_METATYPE(MovieSource::Kind)

class TestWebFlashPlayer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void classify_data();
    void classify();
    void refusedLocationsNeverLoad_data();
    void refusedLocationsNeverLoad();
    void remoteMovies_data();
    void remoteMovies();
    void stalledAddressTimesOutWithoutFreezing();
    void closingTheWindowDuringADownload();

private:
    QTemporaryDir m_emptyEngine;
};

void TestWebFlashPlayer::initTestCase()
{
    // AppError is registered so QSignalSpy can store movieFailed's argument and value<AppError>()
    // can read it back.
    qRegisterMetaType<AppError>();
    qputenv("TUNELOOM_FLASH_DIR", QFile::encodeName(m_emptyEngine.path()));
    QVERIFY(!WebFlashPlayer::engineAvailable());
}

// Placeholders: @APP@ stands for the application folder, @OUT@ for a separate temporary folder,
// and @OUTNAME@ for the name of a folder beside the application folder. The number column is the
// error number that classification reports.
void TestWebFlashPlayer::classify_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<MovieSource::Kind>("kind");
    QTest::addColumn<int>("number");
    QTest::newRow("http swf") << "http://games.test/a.swf" << MovieSource::RemoteSwf << 0;
    QTest::newRow("https page") << "https://games.test/g/index.HTML" << MovieSource::RemotePage
                                << 0;
    QTest::newRow("relative file") << "games/idle.swf" << MovieSource::LocalSwf << 0;
    QTest::newRow("full path inside") << "@APP@/games/idle.swf" << MovieSource::LocalSwf << 0;
    QTest::newRow("file address inside")
        << "file://@APP@/games/snake.html" << MovieSource::LocalPage << 0;
    QTest::newRow("empty") << "" << MovieSource::Refused << 52;
    QTest::newRow("ftp") << "ftp://games.test/a.swf" << MovieSource::Refused << 75;
    QTest::newRow("script") << "javascript:alert(1)" << MovieSource::Refused << 75;
    QTest::newRow("data") << "data:application/x-shockwave-flash;base64,RldT"
                          << MovieSource::Refused << 75;
    QTest::newRow("engine scheme") << "dvd://1" << MovieSource::Refused << 75;
    QTest::newRow("http without host") << "http:///a.swf" << MovieSource::Refused << 75;
    QTest::newRow("outside the folder") << "@OUT@/other.swf" << MovieSource::Refused << 75;
    QTest::newRow("climbing out") << "../" + QStringLiteral("@OUTNAME@/other.swf")
                                  << MovieSource::Refused << 75;
    // games/link.swf is a symbolic link, made in the test, to a file in the outside folder, so it
    // is refused although its own path lies inside.
    QTest::newRow("link pointing out") << "games/link.swf" << MovieSource::Refused << 75;
    QTest::newRow("file address outside") << "file://@OUT@/other.swf" << MovieSource::Refused << 75;
    // Missing files, folders and Windows-style paths share one error number, distinct from the 75
    // of locations that fall outside the folder.
    QTest::newRow("missing file") << "games/none.swf" << MovieSource::Refused << 53;
    QTest::newRow("a folder") << "games" << MovieSource::Refused << 53;
    QTest::newRow("path of another system") << "C:\\Games\\a.swf" << MovieSource::Refused << 53;
}

// Builds a real application folder with a movie, a page and an outside link, then classifies one
// location.
void TestWebFlashPlayer::classify()
{
    QFETCH(QString, location);
    QFETCH(MovieSource::Kind, kind);
    QFETCH(int, number);
    TestFolders folders;
    QTemporaryDir outside;
    QVERIFY(QDir(folders.appDir()).mkpath(QStringLiteral("games")));
    folders.writeAppFile(QStringLiteral("games/idle.swf"), kSwfBytes);
    folders.writeAppFile(QStringLiteral("games/snake.html"), "<html></html>");
    QFile other(outside.filePath(QStringLiteral("other.swf")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write(kSwfBytes);
    other.close();
    QVERIFY(QFile::link(other.fileName(), folders.appFile(QStringLiteral("games/link.swf"))));
    // The outside folder beside the application folder, for the ".." row.
    const QString sibling =
        QFileInfo(folders.appDir())
            .dir()
            .filePath(QFileInfo(folders.appDir()).fileName() + QStringLiteral("-out"));
    QVERIFY(QDir().mkpath(sibling));
    QFile::copy(other.fileName(), sibling + QStringLiteral("/other.swf"));

    location.replace(QStringLiteral("@APP@"), folders.appDir());
    location.replace(QStringLiteral("@OUT@"), outside.path());
    location.replace(QStringLiteral("@OUTNAME@"),
                     QFileInfo(folders.appDir()).fileName() + QStringLiteral("-out"));
    const MovieSource source = classifyMovie(location, folders.appDir());
    // The sibling is removed before the comparisons, so a failing row does not leave it behind.
    QDir(sibling).removeRecursively();
    QCOMPARE(source.kind, kind);
    QCOMPARE(source.error.number, number);
    if (kind == MovieSource::LocalSwf || kind == MovieSource::LocalPage)
        QVERIFY(source.localPath.startsWith(QFileInfo(folders.appDir()).canonicalFilePath()));
}

void TestWebFlashPlayer::refusedLocationsNeverLoad_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("failure");
    // Each row's expected failure is written as "description:number", as the test composes it.
    QTest::newRow("outside") << "/etc/hostname"
                             << "Game file outside the program folder:75";
    QTest::newRow("scheme") << "file:///etc/passwd"
                            << "Game file outside the program folder:75";
    QTest::newRow("local not a movie") << "Gme.dll"
                                       << "Not a flash movie:380";
}

// Refused locations fail at once inside setMovie, with exactly one failure, and never reach the
// Loaded state.
void TestWebFlashPlayer::refusedLocationsNeverLoad()
{
    QFETCH(QString, location);
    QFETCH(QString, failure);
    TestFolders folders;
    folders.writeAppFile(QStringLiteral("Gme.dll"), "[GAMES]\r\nCOUNT=0\r\n");
    QWidget host;
    WebFlashPlayer player(&host);
    QSignalSpy failed(&player, &FlashPlayer::movieFailed);
    QSignalSpy ready(&player, &FlashPlayer::OnReadyStateChange);
    player.setMovie(location);
    QCOMPARE(failed.size(), 1);
    const auto error = failed.first().at(0).value<AppError>();
    QCOMPARE(error.description + ":" + QString::number(error.number), failure);
    QVERIFY(!states(ready).contains(int(FlashPlayer::Loaded)));
}

void TestWebFlashPlayer::remoteMovies_data()
{
    // A null body makes the route answer 404, while QByteArray("") is empty but not null, so it is
    // served as an empty body.
    QTest::addColumn<QByteArray>("body"); // null: 404
    QTest::addColumn<QList<int>>("readyStates");
    QTest::addColumn<int>("number");
    // An accepted movie goes through states 0 and 2, then fails with FileNotFound because the
    // engine folder is empty.
    QTest::newRow("a SWF movie reaches the engine")
        << kSwfBytes << QList<int>{0, 2} << int(ErrorNumber::FileNotFound);
    QTest::newRow("not a SWF") << QByteArray("<html>not a movie</html>") << QList<int>{0}
                               << int(ErrorNumber::InvalidPropertyValue);
    QTest::newRow("empty body") << QByteArray("") << QList<int>{0}
                                << int(ErrorNumber::InvalidPropertyValue);
    QTest::newRow("404") << QByteArray() << QList<int>{0} << int(ErrorNumber::FileNotFound);
}

// The download is asynchronous, so the test waits for the failure, then compares the ready states
// seen until then.
void TestWebFlashPlayer::remoteMovies()
{
    QFETCH(QByteArray, body);
    QFETCH(QList<int>, readyStates);
    QFETCH(int, number);
    TestFolders folders;
    LoopbackHttpServer server;
    server.addRoute(QStringLiteral("/m.swf"),
                    body.isNull() ? LoopbackRoute::status(404)
                                  : LoopbackRoute::body(body, "application/x-shockwave-flash"));
    QWidget host;
    WebFlashPlayer player(&host);
    QSignalSpy failed(&player, &FlashPlayer::movieFailed);
    QSignalSpy ready(&player, &FlashPlayer::OnReadyStateChange);
    player.setMovie(server.urlString(QStringLiteral("/m.swf")));
    QVERIFY(failed.wait(5000));
    QCOMPARE(states(ready), readyStates);
    QCOMPARE(failed.first().at(0).value<AppError>().number, number);
}

// The silent route never answers, so only the 300 ms download timeout can end the wait.
void TestWebFlashPlayer::stalledAddressTimesOutWithoutFreezing()
{
    TestFolders folders;
    LoopbackHttpServer server;
    server.addRoute(QStringLiteral("/stall.swf"), LoopbackRoute::silent());
    QWidget host;
    WebFlashPlayer player(&host);
    player.setDownloadTimeout(300);
    QSignalSpy failed(&player, &FlashPlayer::movieFailed);
    // A 20 ms ticker counts event-loop turns; more than 3 ticks shows that waiting for the
    // download did not block the loop.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticker.start(20);
    player.setMovie(server.urlString(QStringLiteral("/stall.swf")));
    QVERIFY(failed.wait(5000));
    QCOMPARE(failed.first().at(0).value<AppError>().number, int(ErrorNumber::InternetTimeout));
    QVERIFY2(ticks > 3, "the event loop did not run while the movie was awaited");

    // A new movie cancels a stalled one at once; the stale transfer reports nothing.
    failed.clear();
    player.setDownloadTimeout(60000);
    player.setMovie(server.urlString(QStringLiteral("/stall.swf")));
    // The refused ftp address fails at once; waiting 100 ms more shows that the cancelled stall
    // reports nothing further.
    player.setMovie(QStringLiteral("ftp://x/y.swf"));
    QCOMPARE(failed.size(), 1);
    QTest::qWait(100);
    QCOMPARE(failed.size(), 1);
}

// Closing the window while its game is still downloading must delete it, with nothing arriving
// afterwards.
void TestWebFlashPlayer::closingTheWindowDuringADownload()
{
    TestFolders folders;
    LoopbackHttpServer server;
    server.addRoute(QStringLiteral("/stall.swf"), LoopbackRoute::silent());
    folders.writeAppFile(QStringLiteral("Gme.dll"),
                         QStringLiteral("[GAMES]\r\nCOUNT=1\r\nGame1=Stall\r\nGameType1=X\r\n"
                                        "GameLoc1=%1\r\n")
                             .arg(server.urlString(QStringLiteral("/stall.swf")))
                             .toUtf8());
    // No fake factory is installed here, so Games builds a real WebFlashPlayer; the QPointer shows
    // when the window is gone.
    QPointer<Games> games = new Games;
    games->show();
    QVERIFY(qobject_cast<WebFlashPlayer *>(games->flashGame()));
    games->findChild<QListWidget *>(QStringLiteral("List1"))->setCurrentRow(0);
    games->connectSelected();
    // The server must have received the request before the close, so that a download is really in
    // flight.
    QTRY_COMPARE(server.requestCount(QStringLiteral("/stall.swf")), 1);
    QCOMPARE(games->statusText(), QStringLiteral("Status:Loading..."));
    games->close();
    QTRY_VERIFY(!games);
    QTest::qWait(100); // nothing of the abandoned download may arrive
}

QTEST_MAIN(TestWebFlashPlayer)
#include "test_web_flash_player.moc"
