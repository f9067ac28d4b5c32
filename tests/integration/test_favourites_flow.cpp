// A favourite's whole life across the real windows: picked from an
// additional list in the main window, added through the prompt, found again
// after the program restarted, played from the favourites window and removed.
#include "integration_support.h"

#include "forms/register_forms.h"
#include "support/fake_media_player.h"
#include "support/recording_dialogs.h"
#include "support/test_folders.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace Integration;

namespace {

const QByteArray kTvList = "[VersionInfo]\r\n"
                           "VERSION=1.0\r\n"
                           "[UK]\r\n"
                           "SIT1=BBC One\r\n"
                           "URL1=http://uk.example/bbc1\r\n"
                           "WEB1=http://bbc.example\r\n";

// An additional list without a content rating: offered at the default one.
const QByteArray kSportList = "[VersionInfo]\r\n"
                              "VERSION=2.1\r\n"
                              "[Football]\r\n"
                              "SIT1=Goal TV\r\n"
                              "URL1=http://sport.example/goal\r\n"
                              "WEB1=http://goal.example\r\n"
                              "SIT2=Match Live\r\n"
                              "URL2=http://sport.example/match\r\n"
                              "WEB2=http://match.example\r\n";

const QString kChannel = QStringLiteral("Match Live");
const QString kStream = QStringLiteral("http://sport.example/match");
const QString kSite = QStringLiteral("http://match.example");

} // namespace

// Each test gets fresh folders, a dialog recorder and a player factory from init. Within one test,
// startProgram and endProgram can run several times to act out restarts, and only the files in the
// test folders carry state from one run to the next.
class TestFavouritesFlow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void favouriteSurvivesRestartPlaysAndIsRemoved();
    void favouritesWithoutFileShowNotice();

private:
    // Starts the program's main window through the registry.
    QWidget *startProgram();
    // Closes and destroys every window, then forgets them all.
    void endProgram();
    // Returns the registry's window of that name, or null when it is not loaded. This is how the
    // tests tell which window a click opened.
    QWidget *loaded(const char *name) const
    {
        return Forms::instance().loaded(QLatin1String(name));
    }
    // Null when there is no main window or its player is not a FakeMediaPlayer, so a single
    // QVERIFY on the result catches both cases.
    FakeMediaPlayer *mainPlayer() const
    {
        MainWindowAccess *main = Forms::instance().mainWindow();
        return main ? qobject_cast<FakeMediaPlayer *>(main->player()) : nullptr;
    }

    std::unique_ptr<TestFolders> m_folders;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    // Kept for the whole test and released in cleanup only after endProgram, so every window using
    // a player is gone first.
    std::unique_ptr<FakeMediaPlayer::Factory> m_players;
    // A QPointer, so endProgram can check that the main window was really destroyed and not just
    // hidden.
    QPointer<QWidget> m_form1;
};

// The registry is cleared first so that windows from an earlier test cannot leak in. Sport.chn is
// written beside TV.chn so that the main window offers it as an additional list.
void TestFavouritesFlow::init()
{
    Forms::instance().reset();
    m_folders = std::make_unique<TestFolders>();
    m_dialogs = std::make_unique<RecordingDialogs>();
    m_players = std::make_unique<FakeMediaPlayer::Factory>();
    QVERIFY(m_folders->writeAppFile(QStringLiteral("TV.chn"), kTvList));
    QVERIFY(m_folders->writeAppFile(QStringLiteral("Sport.chn"), kSportList));
    QVERIFY(
        m_folders->writeAppFile(QStringLiteral("Settings.ini"), "[GENERAL]\r\nAUTOUPDATE=0\r\n"));
}

// Windows are ended before the helpers they use are released, in the reverse order of creation.
void TestFavouritesFlow::cleanup()
{
    endProgram();
    m_players.reset();
    m_dialogs.reset();
    m_folders.reset();
}

// Registration is repeated on every start because endProgram resets the registry. Returns null
// when Form1 fails to show.
QWidget *TestFavouritesFlow::startProgram()
{
    Forms::instance().reset();
    registerAllForms();
    m_form1 = Forms::instance().show(QStringLiteral("Form1"));
    if (m_form1)
        m_form1->resize(900, 640);
    return m_form1;
}

// closeEveryWindow reports the object names of windows that outlived their deferred deletion; the
// main window is checked separately through m_form1.
void TestFavouritesFlow::endProgram()
{
    const QStringList alive = closeEveryWindow();
    QVERIFY2(alive.isEmpty(), qPrintable(alive.join(QLatin1Char(','))));
    QVERIFY(m_form1.isNull());
    Forms::instance().reset();
}

void TestFavouritesFlow::favouriteSurvivesRestartPlaysAndIsRemoved()
{
    const QString sportPath = m_folders->appFile(QStringLiteral("Sport.chn"));
    const QString favourites = m_folders->appFile(QStringLiteral("Favourites.fav"));

    // First run: the additional list from the menu, a channel, Add Fav, Yes.
    QWidget *form1 = startProgram();
    QVERIFY(form1);
    auto *combo2 = child<QComboBox>(form1, QStringLiteral("Combo2"));
    QVERIFY(combo2);
    // Fails when "Sport" is not an entry of Combo2 or its drop-down did not open. Picking it
    // should set Label8 to the list's name and Combo1 to the list's only section.
    QVERIFY(pickFromDropDown(combo2, QStringLiteral("Sport")));
    QCOMPARE(labelText(form1, QStringLiteral("Label8")), QStringLiteral("Sport"));
    QCOMPARE(child<QComboBox>(form1, QStringLiteral("Combo1"))->currentText(),
             QStringLiteral("Football"));

    QLabel *row = channelRow(form1, kChannel);
    QVERIFY2(row, "the channel of the additional list is not shown");
    // A single click selects the row; Picture9 then asks to add the selection as a favourite.
    QTest::mouseClick(row, Qt::LeftButton);
    QTest::mouseClick(child(form1, QStringLiteral("Picture9")), Qt::LeftButton);

    QWidget *prompt = loaded("addfavmsg");
    QVERIFY(prompt);
    QVERIFY(prompt->isVisible());
    QCOMPARE(labelText(prompt, QStringLiteral("Label2")), kChannel);
    // The favourites file must not exist before Yes, so the add itself creates it.
    QVERIFY(!QFile::exists(favourites));
    auto *yes = child<QPushButton>(prompt, QStringLiteral("Command1"));
    QVERIFY(yes && yes->isVisible());
    QTest::mouseClick(yes, Qt::LeftButton);

    QCOMPARE(labelText(prompt, QStringLiteral("Label2")),
             QStringLiteral("Successfully Added To Your Favourites"));
    // A favourite is stored under a section named after its list, keyed by channel, with the list
    // file's path as value, e.g. "Match Live=<app folder>/Sport.chn".
    QCOMPARE(sectionLines(favourites, QStringLiteral("Sport")),
             QStringList{kChannel + QLatin1Char('=') + sportPath});
    QVERIFY(m_dialogs->reports.isEmpty());

    // The program ends and starts again.
    endProgram();
    form1 = startProgram();
    QVERIFY(form1);
    // The main window starts on "Web TV" again, so the additional list picked in the first run is
    // not restored.
    QCOMPARE(labelText(form1, QStringLiteral("Label8")), QStringLiteral("Web TV"));

    // Picture5 opens Favs because the favourites file now exists; the "no favourites" prompt must
    // not appear.
    QTest::mouseClick(child(form1, QStringLiteral("Picture5")), Qt::LeftButton);
    QWidget *favs = loaded("Favs");
    QVERIFY(favs);
    QVERIFY(favs->isVisible());
    QVERIFY(!loaded("addfavmsg"));
    auto *favind = child<QListWidget>(favs, QStringLiteral("Favind"));
    QVERIFY(favind);
    // Favind holds one entry per list that has favourites, here only "Sport"; the second channel
    // row stays empty.
    QCOMPARE(favind->count(), 1);
    QCOMPARE(favind->item(0)->text(), QStringLiteral("Sport"));
    QLabel *first = child<QLabel>(favs, QStringLiteral("Chandisplay1(0)"));
    QVERIFY(first);
    QCOMPARE(first->text(), kChannel);
    QCOMPARE(labelText(favs, QStringLiteral("Chandisplay1(1)")), QString());

    // Double-click: the main window's player gets the stream, its site shows.
    FakeMediaPlayer *player = mainPlayer();
    QVERIFY(player);
    // Calls are cleared so that urls() holds only what the double-click sent.
    player->clearCalls();
    QTest::mouseDClick(first, Qt::LeftButton);
    QCOMPARE(player->urls(), QStringList{kStream});
    QCOMPARE(labelText(form1, QStringLiteral("connectwebsite")), kSite);
    QCOMPARE(labelText(favs, QStringLiteral("favstatus")), QStringLiteral("Selected:") + kChannel);

    // Remove, answering Yes.
    m_dialogs->answers << true;
    QTest::mouseClick(child(favs, QStringLiteral("Picture8")), Qt::LeftButton);
    QCOMPARE(m_dialogs->questions.size(), 1);
    QVERIFY(m_dialogs->questions.first().endsWith(QLatin1Char('\n') + kChannel));
    QCOMPARE(first->text(), QString());
    QCOMPARE(labelText(favs, QStringLiteral("favstatus")), QStringLiteral("Selected:List Empty"));
    // Removal leaves the key with an empty value rather than deleting the line.
    QCOMPARE(sectionLines(favourites, QStringLiteral("Sport")),
             QStringList{kChannel + QLatin1Char('=')});
    QVERIFY(m_dialogs->reports.isEmpty());

    // A removed favourite stays away after the next start too.
    endProgram();
    // After another start the emptied entry must not show as a row.
    form1 = startProgram();
    QVERIFY(form1);
    QTest::mouseClick(child(form1, QStringLiteral("Picture5")), Qt::LeftButton);
    favs = loaded("Favs");
    QVERIFY(favs);
    QCOMPARE(labelText(favs, QStringLiteral("Chandisplay1(0)")), QString());
    QCOMPARE(labelText(favs, QStringLiteral("favstatus")), QStringLiteral("Selected:List Empty"));
}

// Without Favourites.fav, Picture5 opens the addfavmsg prompt with a notice instead of Favs, hides
// its Yes button and creates no file.
void TestFavouritesFlow::favouritesWithoutFileShowNotice()
{
    QWidget *form1 = startProgram();
    QVERIFY(form1);
    QTest::mouseClick(child(form1, QStringLiteral("Picture5")), Qt::LeftButton);

    QVERIFY(!loaded("Favs"));
    QWidget *prompt = loaded("addfavmsg");
    QVERIFY(prompt);
    QVERIFY(prompt->isVisible());
    QLabel *notice = child<QLabel>(prompt, QStringLiteral("Label3"));
    QVERIFY(notice && notice->isVisible());
    QCOMPARE(notice->text(), QStringLiteral("No Favourites Found, Please Add Some Favourites"));
    QVERIFY(!child(prompt, QStringLiteral("Command1"))->isVisible());
    QVERIFY(!QFile::exists(m_folders->appFile(QStringLiteral("Favourites.fav"))));
    QVERIFY(m_dialogs->reports.isEmpty());
}

QTEST_MAIN(TestFavouritesFlow)
#include "test_favourites_flow.moc"
