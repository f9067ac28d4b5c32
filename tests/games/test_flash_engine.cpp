/*
 * Runs the Games window with the real player, which uses the web engine and the SWF emulator built
 * alongside the program. initTestCase points TUNELOOM_FLASH_DIR at the build's flash folder and
 * has a Python script write an idle and a catch movie into a temporary directory. Each test then
 * writes its own Game.swf and Gme.dll game list into test folders and drives the window through
 * its list and buttons. A loopback HTTP server serves remote games and counts requests, so tests
 * can see what a page fetched. The first test must run before the others, because it checks that
 * the web engine library is not mapped into the process until the games window opens.
 */
#include "flash/web_flash_player.h"
#include "games/games.h"
#include "main/form1_fixture.h"
#include "support/loopback_http_server.h"
#include "support/window_controls.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QToolButton>
#include <QtTest>

// The games window with the real player: the web engine plugin of the build
// and the SWF emulator, playing movies our own script writes.
namespace {
// Time allowed, in milliseconds, for the engine to load a movie and reach ready state 4.
constexpr int kPlayTimeout = 60000;

// Looks for the web engine core library in the process's memory map; when the map cannot be read
// it returns true, so the "not loaded" check fails rather than passing unseen.
bool webEngineLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return true; // cannot tell: fail the check
    return maps.readAll().contains("libQt6WebEngineCore");
}

// Runs scripts/make-swf with a kind and an output path; success needs a normal exit with code 0
// within 30 seconds.
bool makeSwf(const QString &kind, const QString &target)
{
    QProcess process;
    process.start(QStringLiteral("python3"),
                  {QStringLiteral(TUNELOOM_SOURCE_DIR "/scripts/make-swf"), kind, target});
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// An unreadable file gives an empty array, which the tests then write out as it is.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Registers a factory for "Games", so that clicking the main window's Picture17 can create the
// window through Forms.
void registerWindows()
{
    Forms::instance().registerForm(QStringLiteral("Games"),
                                   [](QWidget *owner) { return new Games(owner); });
}

// Selects the game whose list text matches the name exactly, then clicks Picture3 to start it.
void startGame(Games *games, const QString &name)
{
    auto *list = child<QListWidget>(games, QStringLiteral("List1"));
    const auto found = list->findItems(name, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    list->setCurrentItem(found.first());
    child<QToolButton>(games, QStringLiteral("Picture3"))->click();
}
} // namespace

class TestFlashEngine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // First: nothing before it may have loaded the engine.
    void mainWindowDoesNotLoadTheWebEngine();
    void playsOurMoviesToReadyStateFour();
    void pageCannotLeaveOrOpenWindows();
    void closingReleasesThePlayer();

private:
    QString m_movies;
    QTemporaryDir m_dir;
};

void TestFlashEngine::initTestCase()
{
    // The flash folder is taken as ../app/flash relative to the test binary, and the variable is
    // set before any player is created.
    const QString engine = QDir(QCoreApplication::applicationDirPath())
                               .absoluteFilePath(QStringLiteral("../app/flash"));
    qputenv("TUNELOOM_FLASH_DIR", QFile::encodeName(engine));
    QVERIFY2(QFile::exists(engine + QStringLiteral("/ruffle/ruffle.js")),
             "the SWF emulator is not installed in the build");
    m_movies = m_dir.path();
    // Both movies are made once for all tests; m_dir lives as long as the test object, so the
    // files last through every test.
    for (const QString kind : {QStringLiteral("idle"), QStringLiteral("catch")})
        QVERIFY(makeSwf(kind, m_movies + QLatin1Char('/') + kind + QStringLiteral(".swf")));
}

void TestFlashEngine::mainWindowDoesNotLoadTheWebEngine()
{
    Form1Fixture f;
    // A minimal Settings.ini and an empty game list are enough for the main window to start; once
    // it is exposed, the engine library must still be absent.
    f.folders.writeAppFile(QStringLiteral("Settings.ini"), "[GENERAL]\r\nAUTOUPDATE=0\r\n");
    f.folders.writeAppFile(QStringLiteral("Gme.dll"), "[GAMES]\r\nCOUNT=0\r\n");
    f.folders.writeAppFile(QStringLiteral("Game.swf"), readFile(m_movies + "/idle.swf"));
    registerWindows();
    Form1 &form = f.make();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY2(!webEngineLoaded(), "the main window loaded the web engine");

    // Clicking Picture17 opens the registered Games window, and only then is the engine library
    // mapped.
    QTest::mouseClick(f.child<QWidget>(QStringLiteral("Picture17")), Qt::LeftButton);
    auto *games = qobject_cast<Games *>(Forms::instance().loaded(QStringLiteral("Games")));
    QVERIFY(games);
    QVERIFY(webEngineLoaded());
    QVERIFY(WebFlashPlayer::engineAvailable());
    QTRY_COMPARE_WITH_TIMEOUT(games->flashGame()->ReadyState(), 4, kPlayTimeout);
    games->close();
}

void TestFlashEngine::playsOurMoviesToReadyStateFour()
{
    TestFolders folders;
    folders.writeAppFile(QStringLiteral("Game.swf"), readFile(m_movies + "/idle.swf"));
    LoopbackHttpServer server;
    server.serve(QStringLiteral("/catch.swf"), readFile(m_movies + "/catch.swf"),
                 "application/x-shockwave-flash");
    server.serve(QStringLiteral("/fake.swf"), "<html>not a movie</html>", "text/html");
    folders.writeAppFile(QStringLiteral("Gme.dll"),
                         QStringLiteral("[GAMES]\r\nCOUNT=2\r\nGame1=Catch\r\nGameType1=Arcade\r\n"
                                        "GameLoc1=%1\r\nGame2=Fake\r\nGameType2=Arcade\r\n"
                                        "GameLoc2=%2\r\n")
                             .arg(server.urlString(QStringLiteral("/catch.swf")),
                                  server.urlString(QStringLiteral("/fake.swf")))
                             .toUtf8());
    Games games;
    games.show();
    QVERIFY(QTest::qWaitForWindowExposed(&games));
    QTRY_COMPARE_WITH_TIMEOUT(games.statusText(), QStringLiteral("Status:Game ready.."),
                              kPlayTimeout);

    // The spy is connected before the game starts, so the first state it records, 0, comes from
    // the new load.
    QSignalSpy states(games.flashGame(), &FlashPlayer::OnReadyStateChange);
    startGame(&games, QStringLiteral("Catch"));
    QTRY_COMPARE_WITH_TIMEOUT(games.flashGame()->ReadyState(), 4, kPlayTimeout);
    QCOMPARE(games.statusText(), QStringLiteral("Status:Game ready.."));
    QCOMPARE(states.first().at(0).toInt(), 0);
    // The remote movie is fetched from the loopback server once, not again on the way to state 4.
    QCOMPARE(server.requestCount(QStringLiteral("/catch.swf")), 1);

    // A file that is not a movie never reaches the emulator.
    startGame(&games, QStringLiteral("Fake"));
    // The HTML file is refused with number 380 and its own description within 10 seconds, without
    // waiting for the engine.
    QTRY_COMPARE_WITH_TIMEOUT(games.statusText(), QStringLiteral("Status:Not a flash movie:380"),
                              10000);

    // Stop brings the idle movie back.
    child<QToolButton>(&games, QStringLiteral("Picture4"))->click();
    QCOMPARE(games.statusText(), QStringLiteral("Status:Ready..."));
    // After Stop, Movie() names the local idle file again, which then plays back to "Game
    // ready..".
    QCOMPARE(games.flashGame()->Movie(), folders.appFile(QStringLiteral("Game.swf")));
    QTRY_COMPARE_WITH_TIMEOUT(games.statusText(), QStringLiteral("Status:Game ready.."),
                              kPlayTimeout);
}

void TestFlashEngine::pageCannotLeaveOrOpenWindows()
{
    TestFolders folders;
    folders.writeAppFile(QStringLiteral("Game.swf"), readFile(m_movies + "/idle.swf"));
    LoopbackHttpServer server;
    const QString away = server.urlString(QStringLiteral("/away"));
    const QString popup = server.urlString(QStringLiteral("/popup"));
    const QString ran = server.urlString(QStringLiteral("/ran"));
    // /ran answers with an empty body; only the fact that the request arrived matters, since it
    // shows the page's script ran.
    server.serve(QStringLiteral("/ran"), "", "image/gif");
    // A local HTML game that tries to leave, to open a window and to read a
    // file of the program folder outside its own folder.
    QVERIFY(QDir(folders.appDir()).mkpath(QStringLiteral("games")));
    // With the arguments in this order, %1 is /popup, %2 is /away and %3 is /ran. The script
    // fetches /ran and opens /popup in a window. It reads ../Gme.dll and reports the status to
    // /away, then after 200 ms navigates to /away.
    folders.writeAppFile(
        QStringLiteral("games/bad.html"),
        QStringLiteral("<html><body>game<script>"
                       "new Image().src = '%3';"
                       "window.open('%1');"
                       "var x = new XMLHttpRequest(); x.open('GET', '../Gme.dll');"
                       "x.onload = function () { new Image().src = '%2?leak=' + x.status; };"
                       "x.send();"
                       "setTimeout(function () { location.href = '%2'; }, 200);"
                       "</script></body></html>")
            .arg(popup, away, ran)
            .toUtf8());
    folders.writeAppFile(QStringLiteral("Gme.dll"),
                         "[GAMES]\r\nCOUNT=1\r\nGame1=Bad\r\nGameType1=Tests\r\n"
                         "GameLoc1=games/bad.html\r\n");
    Games games;
    games.show();
    QVERIFY(QTest::qWaitForWindowExposed(&games));
    startGame(&games, QStringLiteral("Bad"));
    QTRY_COMPARE_WITH_TIMEOUT(games.flashGame()->ReadyState(), 4, kPlayTimeout);
    // The script ran (its picture was fetched), but it went nowhere.
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount(QStringLiteral("/ran")), 1, 10000);
    // One second covers the page's 200 ms timer before the request counts are read.
    QTest::qWait(1000); // the page's timer, and time for any request to arrive
    // Neither the window, the navigation nor the leak report reached the server, and the status is
    // unchanged.
    QCOMPARE(server.requestCount(QStringLiteral("/popup")), 0);
    QCOMPARE(server.requestCount(QStringLiteral("/away")), 0);
    QCOMPARE(games.statusText(), QStringLiteral("Status:Game ready.."));
}

void TestFlashEngine::closingReleasesThePlayer()
{
    TestFolders folders;
    folders.writeAppFile(QStringLiteral("Game.swf"), readFile(m_movies + "/idle.swf"));
    folders.writeAppFile(QStringLiteral("Gme.dll"), "[GAMES]\r\nCOUNT=0\r\n");
    // QPointer turns null when its object is deleted. Closing must delete both the window and the
    // player it owns, and QTRY_VERIFY runs the event loop until the window is gone.
    QPointer<Games> games = new Games;
    QPointer<FlashPlayer> player = games->flashGame();
    games->show();
    QTRY_COMPARE_WITH_TIMEOUT(player->ReadyState(), 4, kPlayTimeout);
    games->close();
    QTRY_VERIFY(!games);
    QVERIFY(!player);
}

// A main of its own replaces QTEST_MAIN so that the attribute can be set before QApplication is
// constructed.
int main(int argc, char *argv[])
{
    // As in the program: asked before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestFlashEngine test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_flash_engine.moc"
