/*
 * Tests GameCatalogue's reading of the [GAMES] section of Gme.dll. It covers the category list
 * gathered from GameType keys, the error numbers for unusable files, and the names picked by COUNT
 * and category. It also covers the location lookup by name, the list-box sort and the prefix
 * search. Each file test writes Gme.dll into its own TestFolders and passes that file's path to
 * the catalogue. One test checks that a huge COUNT costs only as much time as the keys actually
 * present.
 */
#include "games/game_catalogue.h"
#include "support/test_folders.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace GameCatalogue;

class TestGameCatalogue : public QObject {
    Q_OBJECT
private slots:
    void categoriesFromTypeKeys_data();
    void categoriesFromTypeKeys();
    void unreadableList_data();
    void unreadableList();
    void names_data();
    void names();
    void hugeCountReadsOnlyTheGamesThatExist();
    void location_data();
    void location();
    void listBoxOrder();
    void prefixSearch_data();
    void prefixSearch();
};

// Categories come in first-seen order, with exact-case repeats dropped. A key counts only if it
// starts with "GameType" in exactly that case, with any suffix, "s" or none at all; empty values
// are left out.
void TestGameCatalogue::categoriesFromTypeKeys_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QStringList>("categories");
    QTest::newRow("repeated category once")
        << QByteArray("GameType1=Arcade\r\nGameType2=Puzzle\r\nGameType3=Arcade\r\n")
        << QStringList{"Arcade", "Puzzle"};
    QTest::newRow("letter case kept apart")
        << QByteArray("GameType1=Arcade\r\nGameType2=arcade\r\n")
        << QStringList{"Arcade", "arcade"};
    QTest::newRow("GameTypes key adds its value")
        << QByteArray("GameType1=Arcade\r\nGameTypes=X\r\n") << QStringList{"Arcade", "X"};
    QTest::newRow("bare GameType key") << QByteArray("GameType=Cards\r\n") << QStringList{"Cards"};
    QTest::newRow("prefix is case-sensitive, empty values skipped")
        << QByteArray("gametype1=Lower\r\nGAMETYPE2=Upper\r\nGameType3=\r\nGameType4=Board\r\n")
        << QStringList{"Board"};
    QTest::newRow("other keys ignored")
        << QByteArray("COUNT=1\r\nGame1=Pong\r\nGameLoc1=http://x/p.swf\r\n") << QStringList{};
}

void TestGameCatalogue::categoriesFromTypeKeys()
{
    QFETCH(QByteArray, section);
    QFETCH(QStringList, categories);
    TestFolders folders;
    folders.writeAppFile(QStringLiteral("Gme.dll"), "[GAMES]\r\n" + section);
    QStringList found;
    AppError error;
    QVERIFY(GameCatalogue::categories(folders.appFile(QStringLiteral("Gme.dll")), &found, &error));
    QCOMPARE(found, categories);
}

// A null array means no file is written. Any file without a non-empty [GAMES] section gives 9,
// while a file one header longer than kMaxFileBytes gives 6.
void TestGameCatalogue::unreadableList_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<int>("number");
    QTest::newRow("no file") << QByteArray() << 9;
    QTest::newRow("no GAMES section") << QByteArray("[OTHER]\r\nCOUNT=1\r\n") << 9;
    QTest::newRow("empty section") << QByteArray("[GAMES]\r\n[NEXT]\r\nA=1\r\n") << 9;
    QTest::newRow("garbage") << QByteArray("\x00\x01\xFF\xFE garbage\n\x7F", 14) << 9;
    QTest::newRow("too large") << QByteArray("[GAMES]\r\n" + QByteArray(kMaxFileBytes, 'x')) << 6;
}

void TestGameCatalogue::unreadableList()
{
    QFETCH(QByteArray, content);
    QFETCH(int, number);
    TestFolders folders;
    if (!content.isNull())
        folders.writeAppFile(QStringLiteral("Gme.dll"), content);
    // On failure the output list keeps its old contents, which the final comparison checks.
    QStringList found{"untouched"};
    AppError error;
    QVERIFY(!GameCatalogue::categories(folders.appFile(QStringLiteral("Gme.dll")), &found, &error));
    QCOMPARE(error.number, number);
    QCOMPARE(found, QStringList{"untouched"});
}

void TestGameCatalogue::names_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QString>("category"); // null: all
    QTest::addColumn<QStringList>("names");
    // With a null category, games are listed in number order from 1 to COUNT; a category filters
    // by exact case.
    const QByteArray three = "COUNT=3\r\nGame1=Snake\r\nGameType1=Arcade\r\n"
                             "Game2=Sudoku\r\nGameType2=Puzzle\r\n"
                             "Game3=Pong\r\nGameType3=Arcade\r\n";
    QTest::newRow("all") << three << QString() << QStringList{"Snake", "Sudoku", "Pong"};
    QTest::newRow("one category") << three << "Arcade" << QStringList{"Snake", "Pong"};
    QTest::newRow("category is case-sensitive") << three << "arcade" << QStringList{};
    QTest::newRow("empty name skipped") << QByteArray("COUNT=3\r\nGame1=A\r\nGame2=\r\nGame3=C\r\n")
                                        << QString() << QStringList{"A", "C"};
    QTest::newRow("beyond COUNT ignored")
        << QByteArray("COUNT=1\r\nGame1=A\r\nGame2=B\r\n") << QString() << QStringList{"A"};
    QTest::newRow("COUNT not a number")
        << QByteArray("COUNT=three\r\nGame1=A\r\n") << QString() << QStringList{};
    QTest::newRow("COUNT missing") << QByteArray("Game1=A\r\n") << QString() << QStringList{};
    QTest::newRow("COUNT negative")
        << QByteArray("COUNT=-4\r\nGame1=A\r\n") << QString() << QStringList{};
    // With COUNT=10, the keys Game1, Game2 and Game10 give A, B, J in number order; Game01 is a
    // different key and is not read as game 1.
    QTest::newRow("numbers out of file order, leading zero is another key")
        << QByteArray("COUNT=10\r\nGame10=J\r\nGame2=B\r\nGame01=Z\r\nGame1=A\r\n") << QString()
        << QStringList{"A", "B", "J"};
    // A repeated name is listed each time it occurs.
    QTest::newRow("same name twice") << QByteArray("COUNT=2\r\nGame1=Pong\r\nGame2=Pong\r\n")
                                     << QString() << QStringList{"Pong", "Pong"};
}

void TestGameCatalogue::names()
{
    QFETCH(QByteArray, section);
    QFETCH(QString, category);
    QFETCH(QStringList, names);
    TestFolders folders;
    folders.writeAppFile(QStringLiteral("Gme.dll"), "[GAMES]\r\n" + section);
    QCOMPARE(gameNames(folders.appFile(QStringLiteral("Gme.dll")), category), names);
}

void TestGameCatalogue::hugeCountReadsOnlyTheGamesThatExist()
{
    TestFolders folders;
    // COUNT is 2000000000 and one game sits at 1999999999; the game numbered 99999999999999999999,
    // far beyond COUNT, is ignored, so the names are only First and Far.
    folders.writeAppFile(QStringLiteral("Gme.dll"),
                         "[GAMES]\r\nCOUNT=2000000000\r\nGame1=First\r\nGame1999999999=Far\r\n"
                         "GameLoc1999999999=http://x/far.swf\r\nGame99999999999999999999=Over\r\n");
    const QString file = folders.appFile(QStringLiteral("Gme.dll"));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(gameCount(file), 2000000000);
    QCOMPARE(gameNames(file), (QStringList{"First", "Far"}));
    QString location;
    // The location of a game far down the numbering is found as quickly as its name.
    QVERIFY(gameLocation(file, QStringLiteral("Far"), &location));
    QCOMPARE(location, QStringLiteral("http://x/far.swf"));
    // Walking 1..COUNT would take minutes; the existing keys take nothing.
    QVERIFY2(clock.elapsed() < 5000, "the count drove the loop");
}

void TestGameCatalogue::location_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("location");
    QTest::newRow("lower number wins") << "Pong" << true << "http://x/one.swf";
    QTest::newRow("exact case") << "pong" << false << "";
    QTest::newRow("missing") << "Chess" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void TestGameCatalogue::location()
{
    QFETCH(QString, name);
    QFETCH(bool, found);
    QFETCH(QString, location);
    TestFolders folders;
    // Pong appears under both 2 and 1, with 2 first in the file; the lookup takes the lower
    // number, matches exact case, and finds nothing for an empty name even though Game3 is empty.
    folders.writeAppFile(QStringLiteral("Gme.dll"),
                         "[GAMES]\r\nCOUNT=3\r\nGame2=Pong\r\nGameLoc2=http://x/two.swf\r\n"
                         "Game1=Pong\r\nGameLoc1=http://x/one.swf\r\nGame3=\r\n");
    QString got;
    QCOMPARE(gameLocation(folders.appFile(QStringLiteral("Gme.dll")), name, &got), found);
    // On a miss the output string stays empty.
    QCOMPARE(got, location);
}

void TestGameCatalogue::listBoxOrder()
{
    // Sorting ignores case and keeps equal names in their original order: "Asteroids" comes before
    // "ASTEROIDS", and "snake" before "Snake", as they stood in the input.
    QStringList names{"snake", "Asteroids", "Snake", "pong", "ASTEROIDS"};
    sortLikeListBox(names);
    QCOMPARE(names, (QStringList{"Asteroids", "ASTEROIDS", "pong", "snake", "Snake"}));
}

void TestGameCatalogue::prefixSearch_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("index");
    QTest::newRow("lower") << "sp" << 1;
    QTest::newRow("mixed") << "Sp" << 1;
    QTest::newRow("upper") << "SP" << 1;
    QTest::newRow("longer") << "space i" << 2;
    QTest::newRow("none") << "zz" << -1;
    QTest::newRow("empty selects the first") << "" << 0;
}

void TestGameCatalogue::prefixSearch()
{
    QFETCH(QString, prefix);
    QFETCH(int, index);
    // The match ignores case and returns the index of the first item starting with the prefix.
    // "sp" finds "spider" at 1 before "Space Invaders", and "space i" finds only "Space Invaders"
    // at 2. No match gives -1, and an empty prefix gives 0.
    const QStringList list{"Asteroids", "spider", "Space Invaders", "SPEED"};
    QCOMPARE(firstMatch(list, prefix), index);
}

QTEST_GUILESS_MAIN(TestGameCatalogue)
#include "test_game_catalogue.moc"
