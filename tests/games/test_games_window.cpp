/*
 * Checks the Games window against a fake Flash player and a games list written to the application
 * folder. Each test writes "Gme.dll" first, then installs a FakeFlashPlayer::Factory, then builds
 * Games. The window's player is then reachable as players.last(), and its recorded calls show what
 * the window asked it to do. Widgets are found by object name, and the window's state is read back
 * through its labels, its status text and its list. The last test goes through the main window and
 * the Forms registry, which init and cleanup reset so that registrations do not carry over between
 * tests.
 */
#include "games/games.h"
#include "main/form1_fixture.h"
#include "support/fake_flash_player.h"
#include "support/window_controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QtTest>

namespace {
// Four entries, but the fourth has an empty name, so three games are listed while its "Cards"
// category still appears. The lower-case "asteroids" comes first in the expected lists, which
// shows the ordering ignores case.
const QByteArray kThreeGames =
    "[GAMES]\r\nCOUNT=4\r\n"
    "Game1=Space Invaders\r\nGameType1=Arcade\r\n"
    "GameLoc1=http://games.test/space.swf\r\n"
    "Game2=Sudoku\r\nGameType2=Puzzle\r\n"
    "GameLoc2=http://games.test/sudoku.swf\r\n"
    "Game3=asteroids\r\nGameType3=Arcade\r\n"
    "GameLoc3=http://games.test/asteroids.swf\r\n"
    "Game4=\r\nGameType4=Cards\r\nGameLoc4=http://games.test/none.swf\r\n";

// Texts of every row in list order; empty for an empty list.
QStringList items(QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Texts of every combo entry in index order, including the "Show ALL Games" entry.
QStringList comboItems(QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Text of the first selected row, or a null string when nothing is selected; QString treats null
// and empty as equal, so rows can expect "".
QString selectedGame(QListWidget *list)
{
    const auto selected = list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}
} // namespace

class TestGamesWindow : public QObject {
    Q_OBJECT
private slots:
    // Forms is a shared registry, so it is cleared before and after each test to keep registered
    // factories and loaded forms from leaking into the next test.
    void init() { Forms::instance().reset(); }
    void cleanup() { Forms::instance().reset(); }

    void startPlaysTheIdleMovieAndListsEveryGame();
    void categoryChoiceFiltersTheList_data();
    void categoryChoiceFiltersTheList();
    void missingSectionLeavesTheWindowUsable_data();
    void missingSectionLeavesTheWindowUsable();
    void searchSelectsTheFirstMatch_data();
    void searchSelectsTheFirstMatch();
    void connectStartsTheSelectedGame();
    void nothingSelectedStartsNothing();
    void stopReturnsToTheIdleMovie();
    void readyStatesAndFailuresShowInTheStatus_data();
    void readyStatesAndFailuresShowInTheStatus();
    void namesAreShownAsPlainText();
    void layoutKeepsTheMinimumAndPlacesThePlayer();
    void mainWindowButtonsOpenGamesOrLiveUpdate_data();
    void mainWindowButtonsOpenGamesOrLiveUpdate();
};

// The constructor alone must start the idle movie and fill the combo, list and labels.
void TestGamesWindow::startPlaysTheIdleMovieAndListsEveryGame()
{
    TestFolders folders;
    folders.writeAppFile(QStringLiteral("Gme.dll"), kThreeGames);
    FakeFlashPlayer::Factory players;
    Games games;
    // Games creates its player while being constructed, so the factory's latest player belongs to
    // this window.
    FakeFlashPlayer *player = players.last();
    QVERIFY(player);
    // Order matters: background and full-screen settings come before the movie, and Play comes
    // before Loop.
    QCOMPARE(player->calls, (QStringList{"BackgroundColor=0", "AllowFullScreen=True",
                                         "Movie=" + folders.appFile(QStringLiteral("Game.swf")),
                                         "Play", "Loop=1"}));
    auto *combo = child<QComboBox>(&games, QStringLiteral("Combo1"));
    // A category counts even when its only game has no name.
    QCOMPARE(comboItems(combo), (QStringList{"Show ALL Games", "Arcade", "Cards", "Puzzle"}));
    QCOMPARE(combo->currentText(), QStringLiteral("Show ALL Games"));
    QCOMPARE(items(child<QListWidget>(&games, QStringLiteral("List1"))),
             (QStringList{"asteroids", "Space Invaders", "Sudoku"}));
    // Gmecount counts the listed games, so the nameless fourth entry is left out: 3, not the COUNT
    // of 4.
    QCOMPARE(labelText(&games, QStringLiteral("Gmecount")), QStringLiteral("3"));
    // "-|-" stands in Label5 until a game has been started.
    QCOMPARE(labelText(&games, QStringLiteral("Label5")), QStringLiteral("-|-"));
    QCOMPARE(games.statusText(), QStringLiteral("Status:Ready..."));
    QCOMPARE(games.windowTitle(), QStringLiteral("Games"));
}

void TestGamesWindow::categoryChoiceFiltersTheList_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("Arcade") << "Arcade" << QStringList{"asteroids", "Space Invaders"};
    QTest::newRow("Puzzle") << "Puzzle" << QStringList{"Sudoku"};
    QTest::newRow("all again") << "Show ALL Games"
                               << QStringList{"asteroids", "Space Invaders", "Sudoku"};
}

// Picking a category rebuilds the list, and Gmecount follows the filtered size; for example,
// "Arcade" gives 2.
void TestGamesWindow::categoryChoiceFiltersTheList()
{
    QFETCH(QString, category);
    QFETCH(QStringList, names);
    TestFolders folders;
    folders.writeAppFile(QStringLiteral("Gme.dll"), kThreeGames);
    FakeFlashPlayer::Factory players;
    Games games;
    QVERIFY(pick(child<QComboBox>(&games, QStringLiteral("Combo1")), category));
    QCOMPARE(items(child<QListWidget>(&games, QStringLiteral("List1"))), names);
    QCOMPARE(labelText(&games, QStringLiteral("Gmecount")), QString::number(names.size()));
}

// Each row gives the file content, the expected status text and the expected Gmecount text.
void TestGamesWindow::missingSectionLeavesTheWindowUsable_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("count");
    QTest::newRow("no section") << QByteArray("[OTHER]\r\nA=1\r\n")
                                << "Error! Games List Missing Use Live Update"
                                << "-";
    QTest::newRow("garbage") << QByteArray("\x01\x02garbage\xFF\r\n")
                             << "Error! Games List Missing Use Live Update"
                             << "-";
    // A [GAMES] section whose COUNT is not a number still counts as present, so the status is
    // Ready, yet no game is listed.
    QTest::newRow("count not a number")
        << QByteArray("[GAMES]\r\nCOUNT=many\r\nGame1=A\r\n") << "Status:Ready..."
        << "-";
}

// Broken or missing lists must leave an empty list and the window still working.
void TestGamesWindow::missingSectionLeavesTheWindowUsable()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, status);
    QFETCH(QString, count);
    TestFolders folders;
    folders.writeAppFile(QStringLiteral("Gme.dll"), content);
    FakeFlashPlayer::Factory players;
    Games games;
    QCOMPARE(games.statusText(), status);
    QCOMPARE(child<QListWidget>(&games, QStringLiteral("List1"))->count(), 0);
    QCOMPARE(labelText(&games, QStringLiteral("Gmecount")), count);
    // Stop still brings the idle movie back.
    child<QToolButton>(&games, QStringLiteral("Picture4"))->click();
    QCOMPARE(players.last()->Movie(), folders.appFile(QStringLiteral("Game.swf")));
    QCOMPARE(games.statusText(), QStringLiteral("Status:Ready..."));
}

// Only the row text is compared, so the first match is decided by list order (asteroids, Space
// Invaders, Sudoku).
void TestGamesWindow::searchSelectsTheFirstMatch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("selected");
    QTest::newRow("lower") << "sp"
                           << "Space Invaders";
    QTest::newRow("upper") << "SP"
                           << "Space Invaders";
    // "s" occurs inside "asteroids" yet selects "Space Invaders", so a match is a prefix, not a
    // substring.
    QTest::newRow("first in list order") << "s"
                                         << "Space Invaders";
    QTest::newRow("no match clears") << "x"
                                     << "";
}

// Typing into SrchGame moves the selection to the first matching game.
void TestGamesWindow::searchSelectsTheFirstMatch()
{
    QFETCH(QString, typed);
    QFETCH(QString, selected);
    TestFolders folders;
    folders.writeAppFile(QStringLiteral("Gme.dll"), kThreeGames);
    FakeFlashPlayer::Factory players;
    Games games;
    auto *list = child<QListWidget>(&games, QStringLiteral("List1"));
    // Row 2 is selected first, so the "no match" row shows that a failed search clears the
    // selection rather than just not setting it.
    list->setCurrentRow(2); // something selected before
    QTest::keyClicks(child<QLineEdit>(&games, QStringLiteral("SrchGame")), typed);
    QCOMPARE(selectedGame(list), selected);
}

// show() is needed so the list has real item rectangles for the mouse clicks below.
void TestGamesWindow::connectStartsTheSelectedGame()
{
    TestFolders folders;
    folders.writeAppFile(QStringLiteral("Gme.dll"), kThreeGames);
    FakeFlashPlayer::Factory players;
    Games games;
    games.show();
    FakeFlashPlayer *player = players.last();
    auto *list = child<QListWidget>(&games, QStringLiteral("List1"));

    // Row 1 of the sorted list is "Space Invaders".
    list->setCurrentRow(1);
    // Calls from construction are cleared so only those of the connect button are compared.
    player->calls.clear();
    // Picture3 is the connect button; starting a game sets ScaleMode before loading its address.
    child<QToolButton>(&games, QStringLiteral("Picture3"))->click();
    QCOMPARE(player->calls,
             (QStringList{"ScaleMode=0", "Movie=http://games.test/space.swf", "Play", "Loop=1"}));
    QCOMPARE(labelText(&games, QStringLiteral("Label5")), QStringLiteral("Space Invaders"));

    // A double click starts the game under the pointer.
    QListWidgetItem *sudoku = list->item(2);
    const QPoint at = list->visualItemRect(sudoku).center();
    // The single click selects Sudoku first, then the double click on the same point starts it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(player->Movie(), QStringLiteral("http://games.test/sudoku.swf"));
    QCOMPARE(labelText(&games, QStringLiteral("Label5")), QStringLiteral("Sudoku"));
}

// With no selection, connectSelected must leave the player untouched and Label5 at "-|-".
void TestGamesWindow::nothingSelectedStartsNothing()
{
    TestFolders folders;
    folders.writeAppFile(QStringLiteral("Gme.dll"), kThreeGames);
    FakeFlashPlayer::Factory players;
    Games games;
    child<QListWidget>(&games, QStringLiteral("List1"))->clearSelection();
    players.last()->calls.clear();
    games.connectSelected();
    QVERIFY(players.last()->calls.isEmpty());
    QCOMPARE(labelText(&games, QStringLiteral("Label5")), QStringLiteral("-|-"));
}

void TestGamesWindow::stopReturnsToTheIdleMovie()
{
    TestFolders folders;
    folders.writeAppFile(QStringLiteral("Gme.dll"), kThreeGames);
    FakeFlashPlayer::Factory players;
    Games games;
    FakeFlashPlayer *player = players.last();
    child<QListWidget>(&games, QStringLiteral("List1"))->setCurrentRow(2);
    games.connectSelected();
    // Ready state 4 is the "Game ready.." status, as the status rows below list.
    player->raiseReadyState(4);
    QCOMPARE(games.statusText(), QStringLiteral("Status:Game ready.."));

    player->calls.clear();
    // Stopping issues StopPlay and then replays the same sequence as at construction. Label5 keeps
    // the last game's name, and only the status returns to Ready.
    child<QToolButton>(&games, QStringLiteral("Picture4"))->click();
    QCOMPARE(player->calls, (QStringList{"StopPlay", "BackgroundColor=0", "AllowFullScreen=True",
                                         "Movie=" + folders.appFile(QStringLiteral("Game.swf")),
                                         "Play", "Loop=1"}));
    QCOMPARE(games.statusText(), QStringLiteral("Status:Ready..."));
    QCOMPARE(labelText(&games, QStringLiteral("Label5")), QStringLiteral("Sudoku"));
}

void TestGamesWindow::readyStatesAndFailuresShowInTheStatus_data()
{
    // The int column holds a ready state; -1 makes the test raise a failure instead.
    QTest::addColumn<int>("state"); // -1: a failure instead
    QTest::addColumn<QString>("status");
    QTest::newRow("0") << 0 << "Status:Loading...";
    QTest::newRow("1") << 1 << "Status:Uninitialized...";
    QTest::newRow("2") << 2 << "Status:Loaded..";
    QTest::newRow("3") << 3 << "Status:Loading Game...";
    QTest::newRow("4") << 4 << "Status:Game ready..";
    // Failures show as "Status:" followed by the error's description, a colon and its number.
    QTest::newRow("failure") << -1 << "Status:Not a flash movie:380";
}

void TestGamesWindow::readyStatesAndFailuresShowInTheStatus()
{
    QFETCH(int, state);
    QFETCH(QString, status);
    TestFolders folders;
    folders.writeAppFile(QStringLiteral("Gme.dll"), kThreeGames);
    FakeFlashPlayer::Factory players;
    Games games;
    if (state >= 0)
        players.last()->raiseReadyState(state);
    else
        players.last()->raiseFailure(AppError{380, QStringLiteral("Not a flash movie")});
    QCOMPARE(games.statusText(), status);
}

// Markup in a game's name or type must stay literal text: Label5 is set to plain text, and
// categories() returns the raw type string.
void TestGamesWindow::namesAreShownAsPlainText()
{
    TestFolders folders;
    folders.writeAppFile(QStringLiteral("Gme.dll"),
                         "[GAMES]\r\nCOUNT=1\r\nGame1=<b>Bold</b> <img src=x>\r\n"
                         "GameType1=<i>Type</i>\r\nGameLoc1=http://games.test/b.swf\r\n");
    FakeFlashPlayer::Factory players;
    Games games;
    auto *list = child<QListWidget>(&games, QStringLiteral("List1"));
    list->setCurrentRow(0);
    games.connectSelected();
    auto *label5 = child<QLabel>(&games, QStringLiteral("Label5"));
    QCOMPARE(label5->text(), QStringLiteral("<b>Bold</b> <img src=x>"));
    QCOMPARE(label5->textFormat(), Qt::PlainText);
    QCOMPARE(games.categories(), QStringList{"<i>Type</i>"});
}

// Resizing below the minimum is clamped to Games::kMinWidth by kMinHeight.
void TestGamesWindow::layoutKeepsTheMinimumAndPlacesThePlayer()
{
    TestFolders folders;
    folders.writeAppFile(QStringLiteral("Gme.dll"), kThreeGames);
    FakeFlashPlayer::Factory players;
    Games games;
    games.show();
    games.resize(300, 200);
    QCOMPARE(games.size(), QSize(Games::kMinWidth, Games::kMinHeight));

    games.resize(1000, 700);
    QCOMPARE(games.size(), QSize(1000, 700));
    const int x = Games::kDividerX;
    const int bar = Games::kBarHeight;
    // At 1000 by 700, a one-pixel divider runs the full height at kDividerX, the top bar starts
    // just right of it, and the bottom bar sits bar pixels above the bottom edge.
    QCOMPARE(child(&games, QStringLiteral("Line1"))->geometry(), QRect(x, 0, 1, 700));
    QCOMPARE(child(&games, QStringLiteral("statpictop"))->geometry(),
             QRect(x + 1, 0, 1000 - x, bar));
    QCOMPARE(child(&games, QStringLiteral("statpic"))->geometry(),
             QRect(x + 1, 700 - bar, 1001, bar));
    QCOMPARE(child(&games, QStringLiteral("Label5"))->width(), 1000 - x);
    // The play area lies between the two bars, right of the divider. With a kDividerX of 200, for
    // example, it would be 799 wide.
    const QRect area(x + 1, bar, 1000 - x - 1, 700 - 2 * bar);
    QCOMPARE(child(&games, QStringLiteral("Picture2"))->geometry(), area);
    // The player widget is inset 40 left and 24 top, with 80 in total taken from the width and 72
    // from the height.
    QCOMPARE(players.last()->widget()->geometry(),
             QRect(40, 24, area.width() - 80, area.height() - 72));
}

// Each main-window button is tried both with and without a games list present.
void TestGamesWindow::mainWindowButtonsOpenGamesOrLiveUpdate_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("withList");
    QTest::newRow("large button, list") << "Picture17" << true;
    QTest::newRow("small button, list") << "Picture18" << true;
    QTest::newRow("large button, no list") << "Picture17" << false;
    QTest::newRow("small button, no list") << "Picture18" << false;
}

void TestGamesWindow::mainWindowButtonsOpenGamesOrLiveUpdate()
{
    QFETCH(QString, button);
    QFETCH(bool, withList);
    Form1Fixture f;
    // Settings.ini is written with AUTOUPDATE=0 before the main window is made.
    f.folders.writeAppFile(QStringLiteral("Settings.ini"), "[GENERAL]\r\nAUTOUPDATE=0\r\n");
    if (withList)
        f.folders.writeAppFile(QStringLiteral("Gme.dll"), kThreeGames);
    FakeFlashPlayer::Factory players;
    // Games is registered with its real window; LiveUpdate gets a stand-alone window that deletes
    // itself on close, enough to see whether it was loaded.
    Forms::instance().registerForm(QStringLiteral("Games"),
                                   [](QWidget *owner) { return new Games(owner); });
    Forms::instance().registerForm(QStringLiteral("LiveUpdate"), [](QWidget *owner) {
        auto *window = new QWidget(owner, Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
    });
    Form1 &form = f.make();
    auto *picture = f.child<QWidget>(button);
    QVERIFY(picture);
    QTest::mouseClick(picture, Qt::LeftButton);

    QPointer<QWidget> games = Forms::instance().loaded(QStringLiteral("Games"));
    // Without Gme.dll, the button opens LiveUpdate instead; the main window stays visible, and no
    // player is ever created.
    if (!withList) {
        QVERIFY(!games);
        QVERIFY(Forms::instance().loaded(QStringLiteral("LiveUpdate")));
        QVERIFY(form.isVisible());
        QCOMPARE(players.createdCount(), 0);
        return;
    }
    QVERIFY(games);
    QVERIFY(games->isVisible());
    QVERIFY(!form.isVisible());
    // The games window is owned by the main window, which is hidden while games show.
    QCOMPARE(games->parentWidget(), &form);
    // Return shows the main window again and unloads the games window.
    QTest::mouseClick(child<QToolButton>(games, QStringLiteral("Picture1")), Qt::LeftButton);
    // QPointer turns null once the window is deleted; QTRY waits because the deletion need not
    // happen within the click.
    QTRY_VERIFY(!games);
    QVERIFY(form.isVisible());
    QVERIFY(!Forms::instance().loaded(QStringLiteral("Games")));
}

QTEST_MAIN(TestGamesWindow)
#include "test_games_window.moc"
