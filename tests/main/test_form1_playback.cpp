// The main window's playback controls and what it shows of the player.
#include "form1_fixture.h"

#include "main/form1_widgets.h"
#include "main/playback_state.h"
#include "platform/folders.h"
#include "platform/shell.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

// Each slot makes its own fixture; slots that need a different player install a factory before the
// form is made.
class TestForm1Playback : public QObject {
    Q_OBJECT

private slots:
    void startShowsTheIdleState();
    void statusChangeTable_data();
    void statusChangeTable();
    void statusChangeFields();
    void redirectAndAnimation();
    void animationKeepsRunningThroughFrequentNotifications();
    void stopShowsStoppedThenReady();
    void fullScreen();
    void soundMirroredAtStart_data();
    void soundMirroredAtStart();
    void volumeAndMuteMenu();
    void soundButtonOpensTheMenuOnLeftPress();
    void webSite_data();
    void webSite();
    void fontSizeMenu();
    void clockText();

private:
    // Looks up a named PictureButton, whose picture() gives the image name it shows.
    static PictureButton *picture(Form1Fixture &f, const char *name)
    {
        return f.child<PictureButton>(QLatin1String(name));
    }
    // Reads the text of a named QLabel.
    static QString text(Form1Fixture &f, const char *name)
    {
        return f.child<QLabel>(QLatin1String(name))->text();
    }
};

// At start the player is given the idle picture scr.jpg, the caption shows "Ready..", the
// animation timer is off, and every info field holds its placeholder.
void TestForm1Playback::startShowsTheIdleState()
{
    Form1Fixture f;
    f.writeTv(chnSection("UK", {"BBC One"}));
    f.make();
    QCOMPARE(f.player()->urls().value(0), f.folders.appFile(QStringLiteral("scr.jpg")));
    QCOMPARE(text(f, "connectcap"), QStringLiteral("Ready.."));
    QVERIFY(f.child(QStringLiteral("connectcap"))->isVisible());
    QCOMPARE(picture(f, "connecticon")->picture(), QStringLiteral("locked"));
    QCOMPARE(picture(f, "infoimage")->picture(), QStringLiteral("information"));
    QCOMPARE(picture(f, "wwwimage")->picture(), QStringLiteral("www"));
    QVERIFY(!f.child(QStringLiteral("wwwimage"))->isVisible());
    QCOMPARE(text(f, "connectwebsite"), QStringLiteral("N/A"));
    QCOMPARE(text(f, "connectquality"), QStringLiteral("N/A"));
    QCOMPARE(text(f, "connectbitrate"), QStringLiteral("N/A"));
    QCOMPARE(text(f, "SName"), QStringLiteral("-"));
    QCOMPARE(text(f, "status"), QStringLiteral("Status:"));
    QCOMPARE(text(f, "statusinfo"), QStringLiteral("info:"));
    QCOMPARE(text(f, "tnlmtxt"), QStringLiteral("Tuneloom"));
    // The version label must be three dot-separated numbers.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))
                .match(text(f, "tnlmver"))
                .hasMatch());
    QVERIFY(!f.child<QTimer>(QStringLiteral("Timer1"))->isActive());
    QCOMPARE(f.form().discounter(), 1);
}

// The caption comes from the state number, not the description passed with it; the status label
// shows the description instead.
void TestForm1Playback::statusChangeTable_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("animating");
    QTest::addColumn<QString>("icon");
    // From a buffering start: the animation runs and the icon shows "connect1".
    QTest::newRow("0") << 0 << "Undefined Media." << true << "connect1";
    QTest::newRow("1") << 1 << "Stopped." << false << "locked";
    QTest::newRow("2") << 2 << "Paused." << true << "connect1";
    QTest::newRow("3") << 3 << "Playing." << false << "locked";
    QTest::newRow("4 keeps everything") << 4 << "Buffering." << true << "connect1";
    QTest::newRow("5 keeps everything") << 5 << "Buffering." << true << "connect1";
    QTest::newRow("6") << 6 << "Buffering." << true << "connect1";
    QTest::newRow("7") << 7 << "Waiting." << true << "connect1";
    QTest::newRow("8") << 8 << "Media Ended." << true << "connect1";
    QTest::newRow("9") << 9 << "Next Item." << true << "connect1";
    QTest::newRow("10") << 10 << "Ready." << true << "connect1";
    QTest::newRow("11") << 11 << "Reconnecting." << true << "connect1";
}

void TestForm1Playback::statusChangeTable()
{
    QFETCH(int, state);
    QFETCH(QString, caption);
    QFETCH(bool, animating);
    QFETCH(QString, icon);
    Form1Fixture f;
    Form1 &form = f.make();
    FakeMediaPlayer *player = f.player();
    form.connectSelected();
    // A stream URL other than the idle picture is set so that the states are not forced to
    // "Ready..".
    player->setURL(QStringLiteral("http://stream.test/x"));
    player->setState(6, QStringLiteral("Buffering"));
    // Setting connect1 before the change shows whether the change resets the icon or leaves it.
    picture(f, "connecticon")->setPicture(QStringLiteral("connect1"));

    player->setState(state, QStringLiteral("Status %1").arg(state));
    QCOMPARE(text(f, "connectcap"), caption);
    QCOMPARE(f.child<QTimer>(QStringLiteral("Timer1"))->isActive(), animating);
    QCOMPARE(picture(f, "connecticon")->picture(), icon);
    QCOMPARE(text(f, "status"), QStringLiteral("Status %1").arg(state));
}

// A bit rate of 64500 shows as 64500 / 1000 = "64.5kbps", and quality 87 shows as "87%".
void TestForm1Playback::statusChangeFields()
{
    Form1Fixture f;
    f.make();
    FakeMediaPlayer *player = f.player();
    MediaInfo media;
    media.name = QStringLiteral("Evening News");
    player->setCurrentMedia(media);
    NetworkInfo network;
    network.bitRate = 64500;
    network.receptionQuality = 87;
    player->setNetwork(network);
    player->setURL(QStringLiteral("http://stream.test/news"));
    player->setState(3, QStringLiteral("Playing"));
    QCOMPARE(text(f, "SName"), QStringLiteral("Evening News"));
    QCOMPARE(text(f, "connectbitrate"), QStringLiteral("64.5kbps"));
    QCOMPARE(text(f, "connectquality"), QStringLiteral("87%"));
    QCOMPARE(text(f, "connectcap"), QStringLiteral("Playing."));

    // The idle picture: "Ready.." whatever the state, and its name hidden.
    media.name = QStringLiteral("scr");
    player->setCurrentMedia(media);
    player->setNetwork(NetworkInfo());
    player->setURL(Folders::appFile(QStringLiteral("scr.jpg")));
    player->setState(3, QStringLiteral("Playing"));
    QCOMPARE(text(f, "connectcap"), QStringLiteral("Ready.."));
    QCOMPARE(text(f, "SName"), QStringLiteral("-|-"));
    QCOMPARE(text(f, "connectbitrate"), QStringLiteral("0kbps"));
    QCOMPARE(text(f, "connectquality"), QStringLiteral("0%"));

    // Hovering the name shows it in full.
    auto *sname = f.child<QLabel>(QStringLiteral("SName"));
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), sname->mapToGlobal(QPointF(3, 3)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(sname, &move);
    QCOMPARE(sname->toolTip(), QStringLiteral("-|-"));
}

// A current-item change shows "Redirecting..."; Waiting then starts Timer1 at 170 ms, which steps
// the icon through five frames.
void TestForm1Playback::redirectAndAnimation()
{
    Form1Fixture f;
    Form1 &form = f.make();
    FakeMediaPlayer *player = f.player();
    player->raiseCurrentItemChange(QStringLiteral("http://next"));
    QCOMPARE(text(f, "connectcap"), QStringLiteral("Redirecting..."));

    player->setURL(QStringLiteral("http://stream.test/x"));
    player->setState(7, QStringLiteral("Waiting"));
    auto *icon = picture(f, "connecticon");
    QStringList seen;
    // This lambda is connected after the form's own timer slot, so it records the frame each tick
    // has just set.
    QObject::connect(f.child<QTimer>(QStringLiteral("Timer1")), &QTimer::timeout, &form,
                     [&] { seen << icon->picture(); });
    QCOMPARE(f.child<QTimer>(QStringLiteral("Timer1"))->interval(), 170);
    QTRY_VERIFY_WITH_TIMEOUT(seen.size() >= 6, 10000);
    QCOMPARE(seen.mid(0, 6),
             (QStringList{"connect2", "connect3", "connect4", "connect5", "connect1", "connect2"}));
    player->setState(3, QStringLiteral("Playing"));
    QVERIFY(!f.child<QTimer>(QStringLiteral("Timer1"))->isActive());
    QCOMPARE(icon->picture(), QStringLiteral("locked"));
}

// Buffering states every 40 ms, faster than the 170 ms frame; if each one restarted Timer1 it
// would never fire, so three ticks are required.
void TestForm1Playback::animationKeepsRunningThroughFrequentNotifications()
{
    Form1Fixture f;
    Form1 &form = f.make();
    FakeMediaPlayer *player = f.player();
    player->setURL(QStringLiteral("http://stream.test/x"));
    player->setState(6, QStringLiteral("Buffering"));
    auto *timer = f.child<QTimer>(QStringLiteral("Timer1"));
    int ticks = 0;
    QObject::connect(timer, &QTimer::timeout, &form, [&] { ++ticks; });
    // Buffering notifications arrive faster than a frame; the frames still advance.
    QTimer notifications;
    QObject::connect(&notifications, &QTimer::timeout, &form,
                     [&] { player->setState(6, QStringLiteral("Buffering")); });
    notifications.start(40);
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 3, 10000);
    notifications.stop();
    QVERIFY(timer->isActive());
}

// Picture8 stops the player once, shows "Stopped.." with the connect5 icon and loads the idle
// picture; a later Ready state changes the caption to "Ready..".
void TestForm1Playback::stopShowsStoppedThenReady()
{
    Form1Fixture f;
    f.make();
    FakeMediaPlayer *player = f.player();
    player->clearCalls();
    QTest::mouseClick(f.child(QStringLiteral("Picture8")), Qt::LeftButton);
    QCOMPARE(player->stopCount(), 1);
    QCOMPARE(text(f, "connectcap"), QStringLiteral("Stopped.."));
    QCOMPARE(picture(f, "connecticon")->picture(), QStringLiteral("connect5"));
    QCOMPARE(player->urls(), QStringList{f.folders.appFile(QStringLiteral("scr.jpg"))});
    player->setState(10, QStringLiteral("Ready"));
    QCOMPARE(text(f, "connectcap"), QStringLiteral("Ready.."));
}

// The first Picture10 click only maximizes the window; the second puts the player into full
// screen.
void TestForm1Playback::fullScreen()
{
    Form1Fixture f;
    Form1 &form = f.make();
    FakeMediaPlayer *player = f.player();
    QWidget *button = f.child(QStringLiteral("Picture10"));

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(form.windowState() & Qt::WindowMaximized);
    QVERIFY(player->fullScreensSet().isEmpty());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(player->fullScreensSet(), QList<bool>{true});

    // While minimized, toggleFullScreen leaves the window minimized and does not touch the player.
    form.showMinimized();
    player->clearCalls();
    form.toggleFullScreen();
    QVERIFY(form.windowState() & Qt::WindowMinimized);
    QVERIFY(player->fullScreensSet().isEmpty());
}

// The starting volume and mute are mirrored into the menu: only multiples of ten check an entry,
// so 35 checks none.
void TestForm1Playback::soundMirroredAtStart_data()
{
    QTest::addColumn<int>("volume");
    QTest::addColumn<bool>("mute");
    QTest::addColumn<QString>("checked"); // empty: none
    QTest::addColumn<QString>("icon");
    QTest::newRow("100") << 100 << false << "audio100"
                         << "sound";
    QTest::newRow("90") << 90 << false << "audio90"
                        << "sound";
    QTest::newRow("35") << 35 << false << ""
                        << "sound";
    QTest::newRow("muted at 10") << 10 << true << "audio10"
                                 << "sounddisabled";
}

void TestForm1Playback::soundMirroredAtStart()
{
    QFETCH(int, volume);
    QFETCH(bool, mute);
    QFETCH(QString, checked);
    QFETCH(QString, icon);
    Form1Fixture f;
    // The factory must be installed before make(), so that the form's player starts with these
    // settings.
    setMediaPlayerFactory([&](QWidget *parent) -> MediaPlayer * {
        auto *player = new FakeMediaPlayer(parent);
        player->setVolume(volume);
        player->setMute(mute);
        return player;
    });
    f.make();
    QStringList checkedNow;
    for (int percent = 10; percent <= 100; percent += 10) {
        if (f.child<QAction>(QStringLiteral("audio%1").arg(percent))->isChecked())
            checkedNow << QStringLiteral("audio%1").arg(percent);
    }
    QCOMPARE(checkedNow, checked.isEmpty() ? QStringList() : QStringList{checked});
    QCOMPARE(f.child<QAction>(QStringLiteral("Mutesound"))->isChecked(), mute);
    QCOMPARE(picture(f, "soundimage")->picture(), icon);
}

// Picking a volume while muted sets that volume, unmutes, and leaves exactly one volume entry
// checked.
void TestForm1Playback::volumeAndMuteMenu()
{
    Form1Fixture f;
    f.make();
    FakeMediaPlayer *player = f.player();
    auto *mute = f.child<QAction>(QStringLiteral("Mutesound"));
    mute->trigger();
    QVERIFY(player->mute());
    QVERIFY(mute->isChecked());
    QCOMPARE(picture(f, "soundimage")->picture(), QStringLiteral("sounddisabled"));

    // Choosing 30% while muted: volume 30, mute off.
    f.child<QAction>(QStringLiteral("audio30"))->trigger();
    QCOMPARE(player->volume(), 30);
    QVERIFY(!player->mute());
    QVERIFY(!mute->isChecked());
    QCOMPARE(picture(f, "soundimage")->picture(), QStringLiteral("sound"));
    for (int percent = 10; percent <= 100; percent += 10)
        QCOMPARE(f.child<QAction>(QStringLiteral("audio%1").arg(percent))->isChecked(),
                 percent == 30);

    // Choosing the checked entry again keeps it checked.
    f.child<QAction>(QStringLiteral("audio30"))->trigger();
    QVERIFY(f.child<QAction>(QStringLiteral("audio30"))->isChecked());

    // Muting and then unmuting again restores the plain sound icon.
    mute->trigger();
    mute->trigger();
    QVERIFY(!player->mute());
    QVERIFY(!mute->isChecked());
    QCOMPARE(picture(f, "soundimage")->picture(), QStringLiteral("sound"));
}

// A right press leaves the menu closed; a left press opens it, and the menu may show after the
// event returns, hence the retried check.
void TestForm1Playback::soundButtonOpensTheMenuOnLeftPress()
{
    Form1Fixture f;
    f.make();
    auto *menu = f.child<QMenu>(QStringLiteral("sd"));
    QWidget *button = f.child(QStringLiteral("soundimage"));
    QTest::mousePress(button, Qt::RightButton);
    QVERIFY(!menu->isVisible());
    QTest::mousePress(button, Qt::LeftButton);
    QTRY_VERIFY(menu->isVisible());
    menu->close();
}

// Each row gives the site text, the addresses handed to the shell and whether the click is
// refused; placeholders and empty text do nothing and report nothing.
void TestForm1Playback::webSite_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<bool>("refused");
    QTest::newRow("N/A") << "N/A" << QStringList() << false;
    QTest::newRow("dash") << "-" << QStringList() << false;
    QTest::newRow("empty") << "" << QStringList() << false;
    QTest::newRow("http") << "http://site1.example/" << QStringList{"http://site1.example/"}
                          << false;
    QTest::newRow("https") << "https://site1.example/a" << QStringList{"https://site1.example/a"}
                           << false;
    // Anything but http or https is refused: nothing is opened, and the status ends in ":5".
    QTest::newRow("file") << "file:///etc/passwd" << QStringList() << true;
    QTest::newRow("command") << "calc & rm -rf ~" << QStringList() << true;
    QTest::newRow("program path") << "/usr/bin/xterm" << QStringList() << true;
}

void TestForm1Playback::webSite()
{
    QFETCH(QString, site);
    QFETCH(QStringList, opened);
    QFETCH(bool, refused);
    Form1Fixture f;
    f.writeTv(chnSection("UK", {"A"}));
    f.make();
    QStringList requests;
    // The handler records each request as "kind target" and reports success, so nothing is really
    // launched.
    Shell::setHandler([&](const QString &kind, const QString &target) {
        requests << kind + QLatin1Char(' ') + target;
        return true;
    });
    f.form().setConnectWebsite(site);
    QTest::mouseClick(f.child(QStringLiteral("connectwebsite")), Qt::LeftButton);
    // The handler is cleared before the checks, so a failed comparison cannot leave it installed.
    Shell::setHandler(nullptr);
    QStringList expected;
    for (const QString &address : opened)
        expected << QStringLiteral("web ") + address;
    QCOMPARE(requests, expected);
    const QString status = text(f, "status");
    if (refused) {
        QVERIFY2(status.startsWith(QLatin1String("Status:")) &&
                     status.endsWith(QLatin1String(":5")),
                 qPrintable(status));
    } else {
        QCOMPARE(status, QStringLiteral("Status:"));
    }
    QVERIFY(f.dialogs.reports.isEmpty());
}

// A right press only updates which size is checked; Large sets every one of the 18 rows to 12
// points.
void TestForm1Playback::fontSizeMenu()
{
    Form1Fixture f;
    f.writeTv(chnSection("UK", {"A", "B"}));
    f.make();
    auto *menu = f.child<QMenu>(QStringLiteral("fosi"));
    auto *small = f.child<QAction>(QStringLiteral("Fsmall"));
    auto *medium = f.child<QAction>(QStringLiteral("Fmedium"));
    auto *large = f.child<QAction>(QStringLiteral("Flarge"));
    QWidget *button = f.child(QStringLiteral("Picture15"));

    // A right press only updates the marks.
    QTest::mousePress(button, Qt::RightButton);
    QVERIFY(!menu->isVisible());
    QVERIFY(medium->isChecked());
    QVERIFY(!small->isChecked() && !large->isChecked());

    large->trigger();
    for (int row = 0; row < 18; ++row)
        QCOMPARE(f.row(row)->font().pointSize(), 12);
    QVERIFY(large->isChecked() && !medium->isChecked() && !small->isChecked());

    // Rows set to 10 points elsewhere (the settings window) read as Medium.
    for (int row = 0; row < 18; ++row) {
        QFont font = f.row(row)->font();
        font.setPointSize(10);
        f.row(row)->setFont(font);
    }
    QTest::mousePress(button, Qt::LeftButton);
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(medium->isChecked() && !large->isChecked());
    menu->close();
}

void TestForm1Playback::clockText()
{
    Form1Fixture f;
    Form1 &form = f.make();
    QCOMPARE(f.child<QTimer>(QStringLiteral("clock"))->interval(), 1000);
    QVERIFY(f.child<QTimer>(QStringLiteral("clock"))->isActive());
    // Timestamps on both sides of the tick let the shown text match either one if a second
    // boundary falls in between.
    const QDateTime before = QDateTime::currentDateTime();
    form.clockTick();
    const QDateTime after = QDateTime::currentDateTime();
    const QString shown = text(f, "extrainfo");
    QVERIFY2(shown == Playback::clockText(before) || shown == Playback::clockText(after),
             qPrintable(shown));
    QVERIFY(shown.contains(QLatin1String(" | Time:")));
}

QTEST_MAIN(TestForm1Playback)
#include "test_form1_playback.moc"
