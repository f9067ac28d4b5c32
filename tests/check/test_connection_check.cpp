/*
 * Tests the ConnectionCheck window against a loopback HTTP server and a fake media player. init
 * gives each test fresh folders, a dialog recorder, a player factory and a server, writes a
 * Settings.ini whose Content points at that server, and re-registers the forms. Tests start a
 * check through the Command1 button or check(), and some drive the 30-second countdown by calling
 * tick() directly instead of waiting on Timer1. The data result is read from CTD, CTDCode, Cstatus
 * and the statusShown signal. The media result is read from CTM and CTMCode, which follow the fake
 * player's state and errors.
 */
#include "check/connection_check.h"
#include "forms/register_forms.h"
#include "net/http_transfer.h"
#include "support/fake_media_player.h"
#include "support/loopback_http_server.h"
#include "support/recording_dialogs.h"
#include "support/test_folders.h"
#include "support/window_controls.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// The data download and the picture the player is asked to open, both relative to the server URL
// written into Settings.ini.
const QString kDataPath = QStringLiteral("/LiveV2/A.txt");
const QString kMediaPath = QStringLiteral("/LiveV2/ConnectOK.jpg");

// Turns each recorded emission's first argument into text, in emission order. An integer argument,
// such as a transfer state, reads as its number.
QStringList spiedTexts(const QSignalSpy &spy)
{
    QStringList texts;
    for (const QList<QVariant> &args : spy)
        texts << args.at(0).toString();
    return texts;
}

} // namespace

// Registers LoopbackRoute with the meta-type system so a QTest data column can carry it.
Q_DECLARE_METATYPE(LoopbackRoute)

class TestConnectionCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensIdle();
    void passesWithTheServerReachable();
    void showsProgressPerChunk();
    void dataFailures_data();
    void dataFailures();
    void refusedConnectionFailsAtOnce();
    void timeOutEndsATricklingTransfer();
    void silentServerTimesOut();
    void secondCheckHasOnlyTheSecondsLeft();
    void mediaFailureShowsThePicture();
    void playerErrorsBeforeACheckAreIgnored();
    void exitCloses();
    void opensOverItsOwner();
    void closingWhileReceivingIsSafe();
    void captionsFollowTheLanguage();

private:
    ConnectionCheck *open();
    // The player the factory made last. It is only valid after open() has built the window.
    FakeMediaPlayer *player() const { return m_players->last(); }
    void waitForCountdown(ConnectionCheck *window);

    std::unique_ptr<TestFolders> m_folders;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<FakeMediaPlayer::Factory> m_players;
    std::unique_ptr<LoopbackHttpServer> m_server;
    // QPointer becomes null when the window deletes itself on close, which the exit and close
    // tests wait for.
    QPointer<ConnectionCheck> m_window;
};

void TestConnectionCheck::initTestCase()
{
    // Two decimals and a point, as the texts below are written.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestConnectionCheck::init()
{
    m_folders = std::make_unique<TestFolders>();
    m_dialogs = std::make_unique<RecordingDialogs>();
    m_players = std::make_unique<FakeMediaPlayer::Factory>();
    m_server = std::make_unique<LoopbackHttpServer>();
    // The server must be listening before its URL is written into Settings.ini.
    QVERIFY(m_server->isListening());
    QVERIFY(m_folders->writeAppFile(
        "Settings.ini", "[Servers]\r\nContent=" + m_server->urlString("/").toUtf8() + "\r\n"));
    // Resetting before registering keeps a window from an earlier test from being reused.
    Forms::instance().reset();
    registerAllForms();
}

void TestConnectionCheck::cleanup()
{
    // Deleting through a null QPointer does nothing, so a window that has already closed is fine
    // here.
    delete m_window.data();
    // Runs pending deleteLater calls now, so queued objects go before the fixtures below are
    // destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Forms::instance().reset();
    m_server.reset();
    m_players.reset();
    m_dialogs.reset();
    m_folders.reset();
}

ConnectionCheck *TestConnectionCheck::open()
{
    // qobject_cast gives nullptr if the form shown under this name is not a ConnectionCheck, and
    // the callers' QVERIFY then fails.
    m_window =
        qobject_cast<ConnectionCheck *>(Forms::instance().show(QStringLiteral("ConnectionCheck")));
    return m_window;
}

void TestConnectionCheck::waitForCountdown(ConnectionCheck *window)
{
    // Polls while processing events, so a countdown started by a later event is still seen.
    QTRY_VERIFY(child<QTimer>(window, "Timer1")->isActive());
}

void TestConnectionCheck::opensIdle()
{
    ConnectionCheck *window = open();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Connection Check"));
    // While idle, the window shows the local chkimg.jpg and asks the server for nothing.
    QCOMPARE(player()->urls(), QStringList{m_folders->appFile("chkimg.jpg")});
    QCOMPARE(labelText(window, "CTM"), QStringLiteral("Result"));
    QCOMPARE(labelText(window, "CTMCode"), QStringLiteral("-"));
    QCOMPARE(labelText(window, "CTD"), QStringLiteral("Result"));
    QCOMPARE(labelText(window, "CTDCode"), QStringLiteral("-"));
    QCOMPARE(labelText(window, "Cstatus"), QStringLiteral("Status:"));
    QCOMPARE(child<QPushButton>(window, "Command1")->text(), QStringLiteral("Check Connectivity"));
    QCOMPARE(child<QPushButton>(window, "Command2")->text(), QStringLiteral("Exit"));
    QVERIFY(child<QLabel>(window, "Image1")->isHidden());
    QCOMPARE(window->secondsLeft(), 30);
    auto *timer = child<QTimer>(window, "Timer1");
    QVERIFY(!timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    // A fixed window: it cannot grow or shrink.
    QCOMPARE(window->minimumSize(), window->maximumSize());
}

void TestConnectionCheck::passesWithTheServerReachable()
{
    // With only 300 bytes, the 100% status is required; the test does not insist on any steps
    // before it.
    const QByteArray body = LoopbackRoute::generatedBody(300);
    m_server->serve(kDataPath, body);
    ConnectionCheck *window = open();
    player()->setStatus(QStringLiteral("Connecting..."));
    QSignalSpy statuses(window, &ConnectionCheck::statusShown);

    child<QPushButton>(window, "Command1")->click();
    // The media line waits for the player to show the picture.
    QCOMPARE(player()->lastURL(), m_server->urlString(kMediaPath));
    QCOMPARE(labelText(window, "CTM"), QStringLiteral("Result"));
    QCOMPARE(labelText(window, "CTMCode"), QStringLiteral("Connecting..."));
    QCOMPARE(statuses.value(0).value(0).toString(), QStringLiteral("Status:Checking...."));
    // Transitioning leaves the result unset; only Playing turns it into PASS.
    player()->setState(PlayState::Transitioning, QStringLiteral("Opening..."));
    QCOMPARE(labelText(window, "CTM"), QStringLiteral("Result"));
    player()->setState(PlayState::Playing, QStringLiteral("Playing"));
    QCOMPARE(labelText(window, "CTM"), QStringLiteral("PASS!"));
    QCOMPARE(labelText(window, "CTMCode"), QStringLiteral("Playing"));

    // The download ends asynchronously, so the status is polled.
    QTRY_COMPARE(labelText(window, "Cstatus"), QStringLiteral("Status: Data Connect PASS"));
    QCOMPARE(labelText(window, "CTD"), QStringLiteral("PASS!"));
    QCOMPARE(labelText(window, "CTDCode"), QStringLiteral("OK"));
    QVERIFY(spiedTexts(statuses).contains("Status:Please Wait..."));
    QVERIFY(spiedTexts(statuses).contains("Status:100.00% Complete :"));
    QCOMPARE(m_server->requestCount(kDataPath), 1);
    QCOMPARE(m_server->lastRequest().method, QByteArray("GET"));
    QVERIFY(!QFile::exists(m_folders->appFile("Test.bin")));
    QVERIFY(!child<QTimer>(window, "Timer1")->isActive());

    // What the transfer reports after the response changes nothing.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QCOMPARE(labelText(window, "Cstatus"), QStringLiteral("Status: Data Connect PASS"));
    QVERIFY(!child<QTimer>(window, "Timer1")->isActive());
    QVERIFY(m_dialogs->reports.isEmpty());
}

void TestConnectionCheck::showsProgressPerChunk()
{
    m_server->serve(kDataPath, LoopbackRoute::generatedBody(1024));
    ConnectionCheck *window = open();
    QSignalSpy statuses(window, &ConnectionCheck::statusShown);
    window->check();
    QTRY_COMPARE(labelText(window, "Cstatus"), QStringLiteral("Status: Data Connect PASS"));
    const QStringList texts = spiedTexts(statuses);
    // half must be above 0, so at least one status comes before 50%. The failure message lists
    // every status.
    const qsizetype half = texts.indexOf("Status:50.00% Complete :");
    QVERIFY2(half > 0, qPrintable(texts.join(" | ")));
    // Every status from the 50% step on must be exactly these three, in this order, so no extra or
    // repeated status follows.
    QCOMPARE(texts.mid(half), (QStringList{"Status:50.00% Complete :", "Status:100.00% Complete :",
                                           "Status: Data Connect PASS"}));
}

void TestConnectionCheck::dataFailures_data()
{
    // Each row pairs how the server answers with the text CTDCode must show.
    QTest::addColumn<LoopbackRoute>("route");
    QTest::addColumn<QString>("code");
    const QByteArray body = LoopbackRoute::generatedBody(1024);
    // The expected codes: 13 when Content-Length is missing or not a number, 380 when more arrives
    // than announced or 1073741824 bytes are announced, 57 for a cut body, and the HTTP status
    // itself for 404 and 500.
    QTest::newRow("no Content-Length")
        << LoopbackRoute::body(body).withoutContentLength() << "Code:13";
    QTest::newRow("Content-Length not a number")
        << LoopbackRoute::body(body).withoutContentLength().header("Content-Length", "lots")
        << "Code:13";
    // Sends the 1024 bytes in 256-byte chunks against an announced 600.
    QTest::newRow("more data than announced")
        << LoopbackRoute::body(body).chunked(256).header("Content-Length", "600") << "Code:380";
    QTest::newRow("body cut short") << LoopbackRoute::body(body).cutAfter(700) << "Code:57";
    // Told at once with the server's code, not after the whole budget.
    QTest::newRow("not found") << LoopbackRoute::status(404, "missing") << "Code:404";
    QTest::newRow("server error") << LoopbackRoute::status(500) << "Code:500";
    // Never written into the application folder.
    QTest::newRow("announced body too large")
        << LoopbackRoute::body(body).withoutContentLength().header("Content-Length", "1073741824")
        << "Code:380";
}

void TestConnectionCheck::dataFailures()
{
    QFETCH(LoopbackRoute, route);
    QFETCH(QString, code);
    // addRoute, unlike serve, carries the row's faults as well as a body.
    m_server->addRoute(kDataPath, route);
    ConnectionCheck *window = open();
    window->check();
    QTRY_COMPARE(labelText(window, "CTD"), QStringLiteral("FAILED!"));
    QCOMPARE(labelText(window, "CTDCode"), code);
    QCOMPARE(labelText(window, "Cstatus"), QStringLiteral("Status: Data Connect FAILED"));
    QVERIFY(!QFile::exists(m_folders->appFile("Test.bin")));
    // The countdown is over: the code stays.
    QVERIFY(!child<QTimer>(window, "Timer1")->isActive());
    // Nothing that arrives later turns it into a pass.
    QTest::qWait(50);
    QCOMPARE(labelText(window, "CTD"), QStringLiteral("FAILED!"));
}

void TestConnectionCheck::refusedConnectionFailsAtOnce()
{
    // Replaces the Settings.ini from init so Content points at a port with no listener.
    QVERIFY(m_folders->writeAppFile("Settings.ini",
                                    QStringLiteral("[Servers]\r\nContent=http://127.0.0.1:%1/\r\n")
                                        .arg(LoopbackHttpServer::closedPort())
                                        .toUtf8()));
    ConnectionCheck *window = open();
    window->check();
    QTRY_COMPARE(labelText(window, "CTD"), QStringLiteral("FAILED!"));
    QCOMPARE(labelText(window, "CTDCode"), QStringLiteral("Code:57"));
    // A non-empty tooltip is required beside the code for this failure.
    QVERIFY(!child<QLabel>(window, "CTDCode")->toolTip().isEmpty());
    QCOMPARE(labelText(window, "Cstatus"), QStringLiteral("Status: Data Connect FAILED"));
    QVERIFY(!child<QTimer>(window, "Timer1")->isActive());
}

void TestConnectionCheck::timeOutEndsATricklingTransfer()
{
    // The headers, then nothing of the body for a long time.
    m_server->addRoute(kDataPath,
                       LoopbackRoute::body(LoopbackRoute::generatedBody(4096)).stallAfter(0));
    ConnectionCheck *window = open();
    auto *transfer = child<HttpTransfer>(window, "Inet1");
    QSignalSpy states(transfer, &HttpTransfer::stateChanged);
    // Once the window waits for the body inside its receive loop, the
    // budget runs out.
    connect(window, &ConnectionCheck::statusShown, window, [window, transfer] {
        if (transfer->state() == TransferState::ResponseCompleted)
            QTimer::singleShot(0, window, [window] {
                while (window->secondsLeft() > 0)
                    window->tick();
            });
    });
    window->check();
    QTRY_COMPARE(labelText(window, "CTDCode"), QStringLiteral("Time Out"));
    // Shows that the time-out came after the headers, not before the response.
    QVERIFY(spiedTexts(states).contains(QString::number(TransferState::ResponseCompleted)));
    // Polled, because the transfer stops and Test.bin is cleared only after the time-out is shown.
    QTRY_VERIFY(!transfer->stillExecuting());
    QTRY_VERIFY(!QFile::exists(m_folders->appFile("Test.bin")));
    // Nothing that happens later changes the result.
    QTest::qWait(50);
    QCOMPARE(labelText(window, "CTD"), QStringLiteral("FAILED!"));
    QCOMPARE(labelText(window, "CTDCode"), QStringLiteral("Time Out"));
    QCOMPARE(labelText(window, "Cstatus"), QStringLiteral("Status: Data Connect FAILED"));
}

void TestConnectionCheck::silentServerTimesOut()
{
    m_server->addRoute(kDataPath, LoopbackRoute::silent());
    ConnectionCheck *window = open();
    window->check();
    waitForCountdown(window);
    QCOMPARE(labelText(window, "Cstatus"), QStringLiteral("Status:Please Wait..."));
    // From 30 seconds, 29 ticks leave 1 and no result yet; the thirtieth gives Time Out.
    for (int i = 0; i < 29; ++i)
        window->tick();
    QCOMPARE(window->secondsLeft(), 1);
    QCOMPARE(labelText(window, "CTD"), QStringLiteral("Result"));
    window->tick();
    QCOMPARE(labelText(window, "CTD"), QStringLiteral("FAILED!"));
    QCOMPARE(labelText(window, "CTDCode"), QStringLiteral("Time Out"));
    QCOMPARE(labelText(window, "Cstatus"), QStringLiteral("Status: Data Connect FAILED"));
    QVERIFY(!child<QTimer>(window, "Timer1")->isActive());
    // The media line is not touched by the data test.
    QCOMPARE(labelText(window, "CTM"), QStringLiteral("Result"));
}

void TestConnectionCheck::secondCheckHasOnlyTheSecondsLeft()
{
    m_server->addRoute(kDataPath, LoopbackRoute::silent());
    ConnectionCheck *window = open();
    // The real timer drives this one, at a test's pace.
    auto *timer = child<QTimer>(window, "Timer1");
    // At 5 ms per tick, the whole budget runs out in about 150 ms of real time.
    timer->setInterval(5);
    window->check();
    QTRY_COMPARE(labelText(window, "CTDCode"), QStringLiteral("Time Out"));
    // A time-out does not refill the budget.
    QCOMPARE(window->secondsLeft(), 0);

    // Nothing left: the next check times out on its first tick.
    timer->setInterval(60 * 60 * 1000);
    window->check();
    QCOMPARE(labelText(window, "CTD"), QStringLiteral("Result"));
    waitForCountdown(window);
    window->tick();
    QCOMPARE(labelText(window, "CTDCode"), QStringLiteral("Time Out"));
    QCOMPARE(labelText(window, "Cstatus"), QStringLiteral("Status: Data Connect FAILED"));
}

void TestConnectionCheck::mediaFailureShowsThePicture()
{
    // FImg.jpg is what the window shows on a media failure. A real 64x36 JPEG is written so that
    // the loaded pixmap is not null.
    QImage failure(64, 36, QImage::Format_RGB32);
    failure.fill(Qt::red);
    QVERIFY(failure.save(m_folders->appFile("FImg.jpg"), "JPG"));
    // The silent data route keeps the data part waiting, so only the media part reacts to the
    // error.
    m_server->addRoute(kDataPath, LoopbackRoute::silent());
    ConnectionCheck *window = open();
    window->check();
    auto *image = child<QLabel>(window, "Image1");
    QVERIFY(image->isHidden());

    player()->setLastError(QStringLiteral("Connection refused"));
    player()->raiseError();
    QCOMPARE(labelText(window, "CTM"), QStringLiteral("FAILED!"));
    QCOMPARE(labelText(window, "CTMCode"), QStringLiteral("Code:0"));
    // The status line reports the media failure even while the data part is still waiting.
    QCOMPARE(labelText(window, "Cstatus"), QStringLiteral("Status: Unable To Connect"));
    QVERIFY(image->isVisible());
    QVERIFY(!image->pixmap().isNull());

    // A new check hides the picture again.
    window->check();
    QVERIFY(image->isHidden());
    QCOMPARE(labelText(window, "CTM"), QStringLiteral("Result"));
}

void TestConnectionCheck::playerErrorsBeforeACheckAreIgnored()
{
    // Before any check, a player error leaves the captions, the status and the hidden picture as
    // they were when the window opened.
    ConnectionCheck *window = open();
    player()->raiseError(); // the idle picture could not be shown
    QCOMPARE(labelText(window, "CTM"), QStringLiteral("Result"));
    QCOMPARE(labelText(window, "Cstatus"), QStringLiteral("Status:"));
    QVERIFY(child<QLabel>(window, "Image1")->isHidden());
}

void TestConnectionCheck::opensOverItsOwner()
{
    QWidget owner;
    // A visible owner at a known place; the window is shown with it as the owner, so centring uses
    // the owner's frame.
    owner.setGeometry(70, 50, 640, 480);
    owner.show();
    m_window = qobject_cast<ConnectionCheck *>(
        Forms::instance().show(QStringLiteral("ConnectionCheck"), &owner));
    QVERIFY(m_window);
    // Not left in the screen's corner where no window manager places it.
    const QPoint offset = m_window->frameGeometry().center() - owner.frameGeometry().center();
    // Up to 6 pixels of Manhattan distance are allowed for rounding and window frames.
    QVERIFY2(offset.manhattanLength() <= 6,
             qPrintable(QStringLiteral("off by %1,%2").arg(offset.x()).arg(offset.y())));
}

void TestConnectionCheck::exitCloses()
{
    ConnectionCheck *window = open();
    QVERIFY(window);
    child<QPushButton>(window, "Command2")->click();
    // The window deletes itself after closing, so the pointer is polled until it becomes null.
    QTRY_VERIFY(m_window.isNull());
    QVERIFY(!Forms::instance().loaded(QStringLiteral("ConnectionCheck")));

    // The next opening starts afresh.
    ConnectionCheck *again = open();
    QVERIFY(again);
    // A new window has the full 30 seconds again, not what was left from before.
    QCOMPARE(again->secondsLeft(), 30);
    QCOMPARE(labelText(again, "Cstatus"), QStringLiteral("Status:"));
}

void TestConnectionCheck::closingWhileReceivingIsSafe()
{
    // Headers and a first part, then the body stalls: the window waits in
    // its receive loop when the user closes it.
    m_server->addRoute(kDataPath,
                       LoopbackRoute::body(LoopbackRoute::generatedBody(4096)).stallAfter(1000));
    ConnectionCheck *window = open();
    connect(window, &ConnectionCheck::statusShown, window, [window](const QString &text) {
        // The zero-delay call closes the window from the event loop, not inside the signal
        // emission, while the transfer is still waiting.
        if (text == QLatin1String("Status:12.50% Complete :"))
            QTimer::singleShot(0, window, &QWidget::close);
    });
    window->check();
    QTRY_VERIFY(m_window.isNull());
    // Closing in the middle of a transfer leaves no Test.bin behind and unloads the form.
    QVERIFY(!QFile::exists(m_folders->appFile("Test.bin")));
    QVERIFY(!Forms::instance().loaded(QStringLiteral("ConnectionCheck")));
}

void TestConnectionCheck::captionsFollowTheLanguage()
{
    // Language=Test selects the [Test] section written into Language.dll. Command1's caption is
    // its Check and Connectivity entries joined by a space.
    QVERIFY(m_folders->writeAppFile("Settings.ini", "[GENERAL]\r\nLanguage=Test\r\n"));
    QVERIFY(m_folders->writeAppFile(
        "Language.dll", "[Test]\r\nExit=Ende\r\nCheck=Verbindung\r\nConnectivity=prüfen\r\n"));
    ConnectionCheck *window = open();
    QCOMPARE(child<QPushButton>(window, "Command1")->text(), QStringLiteral("Verbindung prüfen"));
    QCOMPARE(child<QPushButton>(window, "Command2")->text(), QStringLiteral("Ende"));
}

// QTEST_MAIN creates the application object the widgets need and runs every private slot as a
// test.
QTEST_MAIN(TestConnectionCheck)
#include "test_connection_check.moc"
