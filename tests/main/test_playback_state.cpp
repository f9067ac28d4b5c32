// What the main window shows for the player's numbers.
#include "main/playback_state.h"
#include "player/media_player.h"

#include <QtTest>

using Playback::Animation;

// Data-driven checks of the Playback helpers that turn a player's raw numbers into what the main
// window shows: a state number, a bit rate, a clock and an animation frame.
class TestPlaybackState : public QObject {
    Q_OBJECT

private slots:
    void stateTable_data();
    void stateTable();
    void bitRate_data();
    void bitRate();
    void clock_data();
    void clock();
    void animationFrames();
};

// An empty caption in a row means the view must leave the caption alone. States 4, 5 and any
// unknown number (42 here) change neither caption nor animation. Only 1 and 3 show the locked
// look.
void TestPlaybackState::stateTable_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("caption"); // empty: unchanged
    QTest::addColumn<int>("animation");
    QTest::addColumn<bool>("locked");
    // The enum values go in as int because the animation column is declared int.
    const int on = int(Animation::On);
    const int off = int(Animation::Off);
    const int same = int(Animation::Unchanged);
    QTest::newRow("0 undefined") << 0 << "Undefined Media." << on << false;
    QTest::newRow("1 stopped") << 1 << "Stopped." << off << true;
    QTest::newRow("2 paused") << 2 << "Paused." << on << false;
    QTest::newRow("3 playing") << 3 << "Playing." << off << true;
    QTest::newRow("4 scan forward") << 4 << "" << same << false;
    QTest::newRow("5 scan reverse") << 5 << "" << same << false;
    QTest::newRow("6 buffering") << 6 << "Buffering." << on << false;
    QTest::newRow("7 waiting") << 7 << "Waiting." << on << false;
    QTest::newRow("8 media ended") << 8 << "Media Ended." << on << false;
    QTest::newRow("9 transitioning") << 9 << "Next Item." << on << false;
    QTest::newRow("10 ready") << 10 << "Ready." << on << false;
    QTest::newRow("11 reconnecting") << 11 << "Reconnecting." << on << false;
    QTest::newRow("unknown number") << 42 << "" << same << false;
}

void TestPlaybackState::stateTable()
{
    QFETCH(int, state);
    QFETCH(QString, caption);
    QFETCH(int, animation);
    QFETCH(bool, locked);
    const Playback::StateView view = Playback::stateView(state);
    // setsCaption is checked against the caption column's emptiness, so a single column drives
    // both the flag and the text.
    QCOMPARE(view.setsCaption, !caption.isEmpty());
    QCOMPARE(view.caption, caption);
    QCOMPARE(int(view.animation), animation);
    QCOMPARE(view.showsLocked, locked);
}

// The rows expect the bits divided by 1000 with trailing zeros dropped: 64500 gives 64.5, 50 gives
// 0.05 and 1234567 gives 1234.567. The large row expects plain digits with no exponent, and a
// negative value keeps its sign.
void TestPlaybackState::bitRate_data()
{
    QTest::addColumn<qint64>("bits");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << qint64(128000) << "128kbps";
    QTest::newRow("one decimal") << qint64(64500) << "64.5kbps";
    QTest::newRow("zero") << qint64(0) << "0kbps";
    QTest::newRow("three decimals") << qint64(1234567) << "1234.567kbps";
    QTest::newRow("below one") << qint64(50) << "0.05kbps";
    QTest::newRow("large") << qint64(25000000000) << "25000000kbps";
    QTest::newRow("negative") << qint64(-1500) << "-1.5kbps";
}

void TestPlaybackState::bitRate()
{
    QFETCH(qint64, bits);
    QFETCH(QString, text);
    QCOMPARE(Playback::bitRateText(bits), text);
}

// The day keeps two digits in every row ("05"). The hour follows the locale: 24-hour for the UK,
// 12-hour with an AM/PM mark for the US.
void TestPlaybackState::clock_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
    QTest::newRow("single-digit day") << QDateTime(QDate(2025, 3, 5), QTime(14, 3, 22)) << uk
                                      << "Wednesday 05 March 2025 | Time:14:03:22";
    QTest::newRow("two-digit day") << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)) << uk
                                   << "Tuesday 31 December 2024 | Time:23:59:59";
    QTest::newRow("twelve-hour locale") << QDateTime(QDate(2025, 3, 5), QTime(14, 3, 22))
                                        << QLocale(QLocale::English, QLocale::UnitedStates)
                                        << "Wednesday 05 March 2025 | Time:2:03:22\u202fPM";
}

void TestPlaybackState::clock()
{
    QFETCH(QDateTime, when);
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    const QString shown = Playback::clockText(when, locale);
    // Some locale data use a narrow no-break space before AM/PM, some a space.
    QString normalised = shown;
    normalised.replace(QChar(0x202F), QLatin1Char(' '));
    QString expected = text;
    expected.replace(QChar(0x202F), QLatin1Char(' '));
    QCOMPARE(normalised, expected);
    // The text has to fit on one line of the window.
    QVERIFY(!shown.contains(QLatin1Char('\n')));
}

void TestPlaybackState::animationFrames()
{
    int frame = 1;
    QList<int> frames;
    // Starting from 1, seven steps should give 2, 3, 4, 5, then wrap to 1 and go on, so frames run
    // 1 to 5 in a cycle.
    for (int i = 0; i < 7; ++i) {
        frame = Playback::nextAnimationFrame(frame);
        frames << frame;
    }
    QCOMPARE(frames, (QList<int>{2, 3, 4, 5, 1, 2, 3}));
}

QTEST_GUILESS_MAIN(TestPlaybackState)
#include "test_playback_state.moc"
