/*
 * Tests StrInfo, a tool window that fills named QLineEdit and QLabel fields from the main window's
 * player on each tick(), and the kbpsText formatter. FakeMainWindow supplies the channel name and
 * a fake player; tests set its URL, open state, current media and network figures before calling
 * tick(). fieldText reads a field by object name whatever its widget type, and allFields snapshots
 * every kFields entry, so tests can compare whole before/after maps and take out only the fields
 * expected to change. codeBackground reads the concode label's Window palette colour. The rows
 * expect red for open state 6 and black for 13.
 */
#include "forms/forms.h"
#include "forms/register_forms.h"
#include "main/strinfo.h"
#include "support/fake_main_window.h"
#include "widgets/picture_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>

// Registering both structs as metatypes lets QTest::addColumn use them as data columns in
// tick_data.
Q_DECLARE_METATYPE(MediaInfo)
Q_DECLARE_METATYPE(NetworkInfo)

namespace {
// Every field the window shows, by name.
const QStringList kFields = {
    "listname", "sname",   "typex", "type2", "bitrate", "location", "sourcelocation", "bw", "rc",
    "proto",    "concode", "fr",    "fs",    "pl",      "pr"};

QString fieldText(const QWidget &window, const QString &name)
{
    // QLineEdit is tried first, then QLabel. A field found as neither yields "<missing name>", so
    // the comparison fails and names the field instead of crashing.
    if (auto *edit = window.findChild<QLineEdit *>(name))
        return edit->text();
    if (auto *label = window.findChild<QLabel *>(name))
        return label->text();
    return QStringLiteral("<missing %1>").arg(name);
}

QMap<QString, QString> allFields(const QWidget &window)
{
    // A map keyed by field name lets QCOMPARE report exactly which fields differ. take() and
    // remove() drop the ones a test expects to change.
    QMap<QString, QString> texts;
    for (const QString &name : kFields)
        texts.insert(name, fieldText(window, name));
    return texts;
}

QColor codeBackground(const QWidget &window)
{
    // Assumes concode exists as a QLabel; there is no null check before reading its palette.
    auto *code = window.findChild<QLabel *>(QStringLiteral("concode"));
    return code->palette().color(QPalette::Window);
}

// The source URL is fixed, so sourcelocation always expects the same text. A 0x0 size is how the
// audio row asks for "AUDIO".
MediaInfo media(const QString &name, const QString &duration, int width, int height)
{
    MediaInfo info;
    info.name = name;
    info.sourceURL = QStringLiteral("http://127.0.0.1:8777/LiveV2/demo/source");
    info.durationString = duration;
    info.imageSourceWidth = width;
    info.imageSourceHeight = height;
    return info;
}

// Every figure except the three arguments is fixed. That is why the video row expects "rc=97%",
// "fs=4", "pl=2", "pr=1" and "proto='http'".
NetworkInfo network(qint64 bitRate, qint64 bandWidth, double frameRate)
{
    NetworkInfo info;
    info.bitRate = bitRate;
    info.bandWidth = bandWidth;
    info.receptionQuality = 97;
    info.frameRate = frameRate;
    info.framesSkipped = 4;
    info.lostPackets = 2;
    info.recoveredPackets = 1;
    info.sourceProtocol = QStringLiteral("http");
    return info;
}
} // namespace

class TestStrInfo : public QObject {
    Q_OBJECT
private slots:
    // Forms is reset after each test because closingUnloads registers every form and opens one.
    void cleanup() { Forms::instance().reset(); }

    void kbps_data();
    void kbps();
    void windowAndInitialTexts();
    void tick_data();
    void tick();
    void stoppedPlayerOnlyUpdatesChannelAndCode();
    void withoutMainWindowNothingChanges();
    void timerRefreshesWhileOpen();
    void closingUnloads();
};

void TestStrInfo::kbps_data()
{
    QTest::addColumn<qint64>("bps");
    QTest::addColumn<QString>("text");
    // kbpsText divides by 1000 and drops trailing zeros. For example, 64500 gives "64.5kbps",
    // 1411234 gives "1411.234kbps", 500 gives "0.5kbps" and 0 gives "0kbps".
    QTest::newRow("whole") << qint64(128000) << "128kbps";
    QTest::newRow("one decimal") << qint64(64500) << "64.5kbps";
    QTest::newRow("three decimals") << qint64(1411234) << "1411.234kbps";
    QTest::newRow("below one") << qint64(500) << "0.5kbps";
    QTest::newRow("zero") << qint64(0) << "0kbps";
}

void TestStrInfo::kbps()
{
    QFETCH(qint64, bps);
    QFETCH(QString, text);
    QCOMPARE(kbpsText(bps), text);
}

void TestStrInfo::windowAndInitialTexts()
{
    StrInfo window;
    // 320x336 tool window with no minimise or maximise button and an empty title.
    QCOMPARE(window.size(), QSize(320, 336));
    QCOMPARE(window.windowType(), Qt::Tool);
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(window.windowTitle().isEmpty());

    const auto texts = allFields(window);
    for (const QString &name : kFields) {
        // Before any tick, sname and sourcelocation read "N/A" and every other field reads "N/A:".
        const QString expected =
            (name == QLatin1String("sname") || name == QLatin1String("sourcelocation"))
                ? QStringLiteral("N/A")
                : QStringLiteral("N/A:");
        QCOMPARE(texts.value(name), expected);
    }
    QVERIFY(window.findChild<QLineEdit *>(QStringLiteral("sourcelocation"))->isReadOnly());

    auto *top = window.findChild<PictureBox *>(QStringLiteral("gradtop"));
    auto *bottom = window.findChild<PictureBox *>(QStringLiteral("gradbottom"));
    QVERIFY(top && bottom);
    // Both gradient bars span the full 320 width. The top bar sits at y 0 and the bottom bar ends
    // flush with the window's bottom edge at 336.
    QCOMPARE(top->geometry(), QRect(0, 0, 320, top->height()));
    QCOMPARE(bottom->geometry(), QRect(0, 336 - bottom->height(), 320, bottom->height()));
    // Top bar light at its top edge, bottom bar light at its bottom edge.
    QVERIFY(qGray(top->surface().pixel(160, 0)) > 200);
    QVERIFY(qGray(bottom->surface().pixel(160, bottom->height() - 1)) > 200);
    QVERIFY(qGray(bottom->surface().pixel(160, 0)) < 60);
}

void TestStrInfo::tick_data()
{
    QTest::addColumn<int>("openState");
    QTest::addColumn<MediaInfo>("info");
    QTest::addColumn<NetworkInfo>("net");
    // Each entry is split at its first '='. section(1) with no end keeps the rest of the text, so
    // values may contain '='.
    QTest::addColumn<QStringList>("expected"); // "field=text"
    QTest::addColumn<bool>("red");

    // listname comes from main.channel, not from the media name. Example: 742500 bps shows as
    // "742.5kbps" and 1536000 as "1536kbps", and location is the player's URL.
    QTest::newRow("video")
        << 13 << media("Demo Test Pattern", "01:00", 640, 360) << network(742500, 1536000, 25)
        << QStringList{"listname=Loom News 24",
                       "sname=Demo Test Pattern",
                       "typex=640x360",
                       "type2=01:00",
                       "bitrate=742.5kbps",
                       "bw=1536kbps",
                       "rc=97%",
                       "proto='http'",
                       "concode=13",
                       "fr=25",
                       "fs=4",
                       "pl=2",
                       "pr=1",
                       "location=http://127.0.0.1:8777/LiveV2/demo/testpattern.mp4",
                       "sourcelocation=http://127.0.0.1:8777/LiveV2/demo/source"}
        << false;
    // A 0x0 picture shows "AUDIO" and a frame rate of 0 shows "N/A".
    QTest::newRow("audio") << 13 << media("Demo Radio", "03:00", 0, 0) << network(128000, 130500, 0)
                           << QStringList{"typex=AUDIO",  "fr=N/A",      "bitrate=128kbps",
                                          "bw=130.5kbps", "type2=03:00", "concode=13"}
                           << false;
    // A duration of "00:00" shows "Live!", and the frame rate 29.97 appears unrounded.
    QTest::newRow("live stream") << 13 << media("Loom News 24", "00:00", 320, 240)
                                 << network(64500, 64000, 29.97)
                                 << QStringList{"type2=Live!", "typex=320x240", "bitrate=64.5kbps",
                                                "fr=29.97"}
                                 << false;
    // Open state 6 turns the code red, and a bandwidth of 0 still prints as "0kbps".
    QTest::newRow("playlist without media")
        << 6 << media("x", "00:01", 320, 240) << network(1000, 0, 0)
        << QStringList{"concode=6", "bitrate=1kbps", "bw=0kbps", "type2=00:01"} << true;
}

void TestStrInfo::tick()
{
    QFETCH(int, openState);
    QFETCH(MediaInfo, info);
    QFETCH(NetworkInfo, net);
    QFETCH(QStringList, expected);
    QFETCH(bool, red);

    FakeMainWindow main;
    main.channel = QStringLiteral("Loom News 24");
    main.fake()->setURL(QStringLiteral("http://127.0.0.1:8777/LiveV2/demo/testpattern.mp4"));
    main.fake()->setOpenState(openState);
    main.fake()->setCurrentMedia(info);
    main.fake()->setNetwork(net);

    StrInfo window;
    window.tick();
    for (const QString &pair : expected) {
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        // Only the listed fields are checked; the others in the row are free.
        QCOMPARE(fieldText(window, name), pair.section(QLatin1Char('='), 1));
    }
    QCOMPARE(codeBackground(window), red ? QColor(Qt::red) : QColor(Qt::black));
}

void TestStrInfo::stoppedPlayerOnlyUpdatesChannelAndCode()
{
    FakeMainWindow main;
    main.channel = QStringLiteral("Demo Test Pattern");
    main.fake()->setURL(QStringLiteral("http://127.0.0.1:8777/LiveV2/demo/testpattern.mp4"));
    main.fake()->setOpenState(13);
    main.fake()->setCurrentMedia(media("Demo Test Pattern", "01:00", 640, 360));
    main.fake()->setNetwork(network(742500, 1536000, 25));

    StrInfo window;
    window.tick();
    const auto before = allFields(window);

    main.channel = QStringLiteral("Loom FM");
    main.fake()->setURL(QStringLiteral("http://elsewhere.invalid/other"));
    // Changing to open state 6 and changing every player value must move only listname and
    // concode. Every other field keeps the text from the first tick.
    main.fake()->setOpenState(6);
    main.fake()->setCurrentMedia(media("Other", "00:00", 0, 0));
    main.fake()->setNetwork(NetworkInfo{});
    window.tick();

    auto after = allFields(window);
    QCOMPARE(after.take(QStringLiteral("listname")), QStringLiteral("Loom FM"));
    QCOMPARE(after.take(QStringLiteral("concode")), QStringLiteral("6"));
    QCOMPARE(codeBackground(window), QColor(Qt::red));
    auto unchanged = before;
    unchanged.remove(QStringLiteral("listname"));
    unchanged.remove(QStringLiteral("concode"));
    QCOMPARE(after, unchanged);

    // Back to a normal open state: the code loses its red background.
    main.fake()->setOpenState(13);
    // Back at 13, the next tick restores the black background.
    window.tick();
    QCOMPARE(codeBackground(window), QColor(Qt::black));
}

void TestStrInfo::withoutMainWindowNothingChanges()
{
    StrInfo window;
    const auto before = allFields(window);
    // With no FakeMainWindow alive, tick() leaves every field at its initial text.
    window.tick();
    QCOMPARE(allFields(window), before);

    // A main window without a player: only the channel name can be read.
    FakeMainWindow main;
    main.channel = QStringLiteral("Harbour TV");
    // withoutPlayer leaves the fake with a channel name but no player to read.
    main.withoutPlayer = true;
    window.tick();
    auto after = allFields(window);
    QCOMPARE(after.take(QStringLiteral("listname")), QStringLiteral("Harbour TV"));
    auto rest = before;
    rest.remove(QStringLiteral("listname"));
    QCOMPARE(after, rest);
}

void TestStrInfo::timerRefreshesWhileOpen()
{
    FakeMainWindow main;
    main.channel = QStringLiteral("Kestrel Music TV");
    StrInfo window;
    auto *timer = window.findChild<QTimer *>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    // The 600 ms timer is already running after construction. QTRY_COMPARE waits for a
    // timer-driven tick to pick up the new channel without tick() being called here.
    QCOMPARE(timer->interval(), 600);
    QVERIFY(timer->isActive());
    main.channel = QStringLiteral("Orbit Science");
    QTRY_COMPARE(fieldText(window, QStringLiteral("listname")), QStringLiteral("Orbit Science"));
}

void TestStrInfo::closingUnloads()
{
    // Registering every form lets Forms show "StrInfo" by name. Forms parents the window to main,
    // closing it destroys it, and Forms then no longer reports it as loaded.
    registerAllForms();
    FakeMainWindow main;
    main.show();
    QPointer<QWidget> window = Forms::instance().show(QStringLiteral("StrInfo"), &main);
    QVERIFY(qobject_cast<StrInfo *>(window.data()));
    QVERIFY(window->isVisible());
    QCOMPARE(window->parentWidget(), &main);
    window->close();
    QTRY_VERIFY(window.isNull());
    QVERIFY(!Forms::instance().loaded(QStringLiteral("StrInfo")));
}

QTEST_MAIN(TestStrInfo)
#include "test_strinfo.moc"
