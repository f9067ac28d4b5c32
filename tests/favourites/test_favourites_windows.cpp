/*
 * Drives the two favourites windows as a user would, through a FakeMainWindow that plays the main
 * window and a RecordingDialogs that answers and records message boxes. The Addfavmsg prompt asks
 * whether to add the main window's selected channel, then reports success or an existing entry and
 * closes itself after three timer ticks. The Favs window lists sections and their names in six
 * visible rows with a scroll bar, and connects or removes the selected name. Every test starts
 * with a newly registered set of forms and a written TV.chn, and ends by unloading all forms and
 * checking that none stays loaded.
 */
#include "favourites/addfavmsg.h"
#include "favourites/favourites_actions.h"
#include "favourites/favourites_file.h"
#include "favourites/favs.h"
#include "forms/register_forms.h"
#include "platform/app_error.h"
#include "support/fake_main_window.h"
#include "support/recording_dialogs.h"
#include "support/test_folders.h"
#include "support/window_controls.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Channels of a television list. "News 24" also stands in the radio section
// (never searched) and in a later country (the first one wins); two names
// hold characters the favourites file cannot take as they are.
const QByteArray kTvList = "[RADIO CHANNELS]\r\n"
                           "SIT1=News 24\r\n"
                           "URL1=http://radio.example/news\r\n"
                           "WEB1=http://radio.example\r\n"
                           "[UK]\r\n"
                           "SIT1=BBC One\r\n"
                           "URL1=http://uk.example/bbc1\r\n"
                           "WEB1=http://bbc.example\r\n"
                           "SIT2=News 24\r\n"
                           "URL2=http://uk.example/news\r\n"
                           "WEB2=http://news.example\r\n"
                           "SIT3=Kiss=FM\r\n"
                           "URL3=http://uk.example/kiss\r\n"
                           "WEB3=http://kiss.example\r\n"
                           "SIT4=[Live] Sport \r\n"
                           "URL4=http://uk.example/sport\r\n"
                           "WEB4=-\r\n"
                           "[US]\r\n"
                           "SIT1=News 24\r\n"
                           "URL1=http://us.example/news\r\n"
                           "WEB1=-\r\n";

// Empty result when the file cannot be opened, so a missing file reads as empty bytes.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Asks whether the child would be visible if the given window were shown. A child that cannot be
// found counts as hidden.
bool shownIn(QWidget *window, const QString &name)
{
    QWidget *w = child<QWidget>(window, name);
    return w && w->isVisibleTo(window);
}

// Reads all Favs::kRows row labels in order. Blank rows come back as empty strings, so the list
// always has kRows entries.
QStringList rowTexts(QWidget *favs)
{
    QStringList rows;
    for (int i = 0; i < Favs::kRows; ++i)
        rows << labelText(favs, QStringLiteral("Chandisplay1(%1)").arg(i));
    return rows;
}

// Two-digit numbers with a leading zero, e.g. 7 gives "Channel 07".
QStringList numbered(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("Channel %1").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

} // namespace

class TestFavouritesWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void addingWithoutChannelWritesNothing();
    void addingAsksThenWritesAndClosesAfterThreeSeconds();
    void cancelClosesWithoutWriting();
    void alreadyPresentShowsNoButtonsAndKeepsTheFile();
    void noFavouritesFileShowsTheNotice();
    void promptOpensOverTheMainWindow_data();
    void promptOpensOverTheMainWindow();
    void rowsAndScrolling_data();
    void rowsAndScrolling();
    void allRemovedShowsListEmpty();
    void sectionsListedInFileOrder();
    void connectPlaysTheFirstOccurrence_data();
    void connectPlaysTheFirstOccurrence();
    void connectNeedsASelection();
    void connectWithMissingListReportsIt();
    void removeAsksAndWritesAnEmptyValue();
    void removedThenAddedAgainRewritesThePath();
    void anotherLanguageAddsASecondSection();
    void awkwardNamesSurviveTwoProgramStarts();
    void unstorableListPathIsRefused();
    void rowsTakeTheMainWindowLook();
    void captionsFollowTheLanguage();

private:
    // Returns the loaded prompt form, or null once it is not loaded. Tests use null to see that
    // the prompt went away.
    Addfavmsg *prompt() const
    {
        return qobject_cast<Addfavmsg *>(Forms::instance().loaded(QStringLiteral("addfavmsg")));
    }
    Favs *favs() const
    {
        return qobject_cast<Favs *>(Forms::instance().loaded(QStringLiteral("Favs")));
    }
    void startProgram();
    void endProgram();
    // Sets the channel that the add actions read from the fake main window.
    void select(const QString &channel) { m_main->channel = channel; }
    // Adds the main window's selection through the prompt's Yes.
    void addThroughPrompt();
    Favs *openFavs();
    void clickRow(int row);

    std::unique_ptr<TestFolders> m_folders;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    FakeMainWindow *m_main = nullptr;
};

void TestFavouritesWindows::init()
{
    m_folders = std::make_unique<TestFolders>();
    m_dialogs = std::make_unique<RecordingDialogs>();
    // TV.chn must exist before startProgram, which points the main window's list path at it.
    QVERIFY(m_folders->writeAppFile("TV.chn", kTvList));
    startProgram();
}

void TestFavouritesWindows::cleanup()
{
    endProgram();
    m_dialogs.reset();
    m_folders.reset();
}

void TestFavouritesWindows::startProgram()
{
    // Resetting the registry first means no form from an earlier test or program start is reused.
    Forms::instance().reset();
    registerAllForms();
    m_main = new FakeMainWindow;
    m_main->path = m_folders->appFile("TV.chn");
    m_main->show();
}

void TestFavouritesWindows::endProgram()
{
    // Closed forms are only deleted later by the event loop, so forms are unloaded and deferred
    // deletions flushed before the check. The check then shows that no window outlived the
    // program.
    Forms::instance().unloadAll();
    delete m_main;
    m_main = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(Forms::instance().loadedNames(), QStringList());
    Forms::instance().reset();
}

void TestFavouritesWindows::addThroughPrompt()
{
    // Offers the channel, presses Yes and checks the success text. It then closes the prompt and
    // flushes deferred deletions so the closed prompt is gone before the caller goes on.
    offerFavourite(m_main);
    QVERIFY(prompt());
    QVERIFY(shownIn(prompt(), "Command1"));
    child<QPushButton>(prompt(), "Command1")->click();
    QCOMPARE(labelText(prompt(), "Label2"),
             QStringLiteral("Successfully Added To Your Favourites"));
    prompt()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Favs *TestFavouritesWindows::openFavs()
{
    showFavourites(m_main);
    return favs();
}

void TestFavouritesWindows::clickRow(int row)
{
    auto *label = child<QLabel>(favs(), QStringLiteral("Chandisplay1(%1)").arg(row));
    QVERIFY(label);
    // Clicking the row label itself is how a row gets selected.
    QTest::mouseClick(label, Qt::LeftButton);
}

void TestFavouritesWindows::addingWithoutChannelWritesNothing()
{
    // With nothing selected, the offer must stop before any window opens or the favourites file is
    // created.
    select(QString());
    offerFavourite(m_main);
    QCOMPARE(m_main->status, QStringLiteral("Status:No Channel Selected To Add"));
    QVERIFY(!prompt());
    QVERIFY(!QFile::exists(FavouritesFile::path()));
}

void TestFavouritesWindows::addingAsksThenWritesAndClosesAfterThreeSeconds()
{
    select("BBC One");
    offerFavourite(m_main);
    Addfavmsg *window = prompt();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    // The prompt has no title.
    QCOMPARE(window->windowTitle(), QString());
    QCOMPARE(labelText(window, "Label1"), QStringLiteral("Would You Like to Add"));
    QCOMPARE(labelText(window, "Label2"), QStringLiteral("BBC One"));
    QCOMPARE(labelText(window, "Label3"), QStringLiteral("To Your Favourites."));
    QCOMPARE(window->listName(), QStringLiteral("Web TV"));
    QCOMPARE(window->listFileName(), m_folders->appFile("TV.chn"));
    for (const char *name : {"Label1", "Label2", "Label3", "Command1", "Command2"})
        QVERIFY2(shownIn(window, name), name);
    QCOMPARE(child<QPushButton>(window, "Command1")->text(), QStringLiteral("Yes"));
    QCOMPARE(child<QPushButton>(window, "Command2")->text(), QStringLiteral("Cancel"));
    auto *timer = child<QTimer>(window, "Timer1");
    // The timer stays idle while the question is open; only an answer starts it.
    QVERIFY(!timer->isActive());
    QVERIFY(!QFile::exists(FavouritesFile::path()));

    // Yes writes one section with one entry, whose value is the main window's list file path.
    child<QPushButton>(window, "Command1")->click();
    QCOMPARE(fileBytes(FavouritesFile::path()),
             "[Web TV]\r\nBBC One=" + m_folders->appFile("TV.chn").toUtf8() + "\r\n");
    QCOMPARE(labelText(window, "Label1"), QStringLiteral("BBC One"));
    QCOMPARE(labelText(window, "Label2"), QStringLiteral("Successfully Added To Your Favourites"));
    QVERIFY(!shownIn(window, "Label3"));
    QVERIFY(!shownIn(window, "Command1"));
    QVERIFY(!shownIn(window, "Command2"));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);

    // The test calls tick() directly instead of waiting a second for each. counterText counts the
    // ticks done ("2" after two), and the third tick closes the window.
    window->tick();
    window->tick();
    QCOMPARE(window->counterText(), QStringLiteral("2"));
    QVERIFY(window->isVisible());
    window->tick();
    // QTRY_VERIFY lets the event loop process the close before the check.
    QTRY_VERIFY(!prompt());
    QVERIFY(m_dialogs->reports.isEmpty());
}

void TestFavouritesWindows::cancelClosesWithoutWriting()
{
    select("BBC One");
    offerFavourite(m_main);
    QVERIFY(prompt());
    // Cancel closes with no countdown and nothing written.
    child<QPushButton>(prompt(), "Command2")->click();
    QTRY_VERIFY(!prompt());
    QVERIFY(!QFile::exists(FavouritesFile::path()));
}

void TestFavouritesWindows::alreadyPresentShowsNoButtonsAndKeepsTheFile()
{
    select("BBC One");
    addThroughPrompt();
    const QByteArray before = fileBytes(FavouritesFile::path());

    // The same channel is offered a second time.
    offerFavourite(m_main);
    Addfavmsg *window = prompt();
    QVERIFY(window);
    QVERIFY(!shownIn(window, "Label1"));
    QCOMPARE(labelText(window, "Label2"), QStringLiteral("BBC One"));
    QCOMPARE(labelText(window, "Label3"), QStringLiteral("Already Present In Your Favourites"));
    QVERIFY(!shownIn(window, "Command1"));
    QVERIFY(!shownIn(window, "Command2"));
    // Here the countdown starts at once from 0, with no buttons to press.
    QVERIFY(child<QTimer>(window, "Timer1")->isActive());
    QCOMPARE(window->counterText(), QStringLiteral("0"));
    for (int i = 0; i < 3; ++i)
        window->tick();
    QTRY_VERIFY(!prompt());
    QCOMPARE(fileBytes(FavouritesFile::path()), before);
}

void TestFavouritesWindows::noFavouritesFileShowsTheNotice()
{
    // With no favourites file, showing favourites opens the prompt as a notice instead of the Favs
    // window.
    showFavourites(m_main);
    QVERIFY(!favs());
    Addfavmsg *window = prompt();
    QVERIFY(window);
    QCOMPARE(labelText(window, "Label3"),
             QStringLiteral("No Favourites Found, Please Add Some Favourites"));
    QVERIFY(shownIn(window, "Label3"));
    for (const char *name : {"Label1", "Label2", "Command1", "Command2"})
        QVERIFY2(!shownIn(window, name), name);
    // No list name is set because nothing is being added.
    QCOMPARE(window->listName(), QString());
    QVERIFY(child<QTimer>(window, "Timer1")->isActive());
    for (int i = 0; i < 3; ++i)
        window->tick();
    QTRY_VERIFY(!prompt());
    QVERIFY(!QFile::exists(FavouritesFile::path()));
}

void TestFavouritesWindows::promptOpensOverTheMainWindow_data()
{
    QTest::addColumn<bool>("withFavourites");
    QTest::newRow("asking") << true;
    QTest::newRow("no favourites notice") << false;
}

void TestFavouritesWindows::promptOpensOverTheMainWindow()
{
    QFETCH(bool, withFavourites);
    // The main window gets a known geometry so the prompt's centre can be compared with it.
    m_main->setGeometry(60, 40, 640, 480);
    if (withFavourites) {
        select(QStringLiteral("BBC One"));
        offerFavourite(m_main);
    } else {
        showFavourites(m_main);
    }
    Addfavmsg *window = prompt();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    // Not left in the screen's corner where no window manager places it.
    const QPoint offset = window->frameGeometry().center() - m_main->frameGeometry().center();
    // Up to six pixels of combined horizontal and vertical difference between the two centres is
    // allowed.
    QVERIFY2(offset.manhattanLength() <= 6,
             qPrintable(QStringLiteral("off by %1,%2").arg(offset.x()).arg(offset.y())));
}

void TestFavouritesWindows::rowsAndScrolling_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("scrollTo");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QStringList>("rowsAtStart");
    QTest::addColumn<QStringList>("rowsScrolled");
    const QStringList n = numbered(20);
    // The six row labels always exist, so with five names the last row is blank. The bar's maximum
    // is names minus rows, never below 0: 7 names give 1, and 20 give 14, so the last view shows
    // Channel 15 to Channel 20.
    QTest::newRow("five") << 5 << 0 << 0 << (n.mid(0, 5) << QString()) << (n.mid(0, 5) << "");
    QTest::newRow("six") << 6 << 0 << 0 << n.mid(0, 6) << n.mid(0, 6);
    QTest::newRow("seven scrolls by one") << 7 << 1 << 1 << n.mid(0, 6) << n.mid(1, 6);
    QTest::newRow("twenty to the end") << 20 << 14 << 14 << n.mid(0, 6) << n.mid(14, 6);
}

void TestFavouritesWindows::rowsAndScrolling()
{
    QFETCH(int, count);
    QFETCH(int, scrollTo);
    QFETCH(int, maximum);
    QFETCH(QStringList, rowsAtStart);
    QFETCH(QStringList, rowsScrolled);
    for (const QString &name : numbered(count))
        QVERIFY(FavouritesFile::write("Web TV", name, m_main->path));

    Favs *window = openFavs();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Favourites"));
    QCOMPARE(window->list1(), numbered(count));
    QCOMPARE(rowTexts(window), rowsAtStart);
    auto *bar = child<QScrollBar>(window, "VScroll1");
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), maximum);
    // The bar stays enabled even when there is nothing to scroll.
    QVERIFY(bar->isEnabled());
    // Setting the value directly must refresh the row labels.
    bar->setValue(scrollTo);
    QCOMPARE(rowTexts(window), rowsScrolled);
}

void TestFavouritesWindows::allRemovedShowsListEmpty()
{
    QVERIFY(FavouritesFile::write("Web TV", "BBC One", m_main->path));
    // The section exists but every value is empty, so the window opens with the empty-list status
    // and reports no error.
    QVERIFY(FavouritesFile::remove("Web TV", "BBC One"));
    Favs *window = openFavs();
    QVERIFY(window);
    QCOMPARE(labelText(window, "favstatus"), QStringLiteral("Selected:List Empty"));
    QCOMPARE(rowTexts(window), QStringList(Favs::kRows, QString()));
    QVERIFY(m_dialogs->reports.isEmpty());
}

void TestFavouritesWindows::sectionsListedInFileOrder()
{
    // Written out of alphabetical order to show that sections are listed as they stand in the
    // file.
    QVERIFY(FavouritesFile::write("Web Radio", "Jazz", m_main->path));
    QVERIFY(FavouritesFile::write("Web TV", "BBC One", m_main->path));
    QVERIFY(FavouritesFile::write("Sport", "Match", m_main->path));
    Favs *window = openFavs();
    auto *list = child<QListWidget>(window, "Favind");
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Web Radio"));
    QCOMPARE(list->item(2)->text(), QStringLiteral("Sport"));
    // The first section is selected on opening, and list1 follows the section selection.
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(window->list1(), QStringList{"Jazz"});
    list->setCurrentRow(1);
    QCOMPARE(window->list1(), QStringList{"BBC One"});
    QCOMPARE(rowTexts(window).first(), QStringLiteral("BBC One"));
}

void TestFavouritesWindows::connectPlaysTheFirstOccurrence_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QString>("stream");
    QTest::addColumn<QString>("website");
    // Button rows select the row by clicking it and then press Picture11; double-click rows
    // connect straight from the row label.
    QTest::newRow("button") << "BBC One" << false << "http://uk.example/bbc1"
                            << "http://bbc.example";
    QTest::newRow("radio skipped, first country wins")
        << "News 24" << false << "http://uk.example/news"
        << "http://news.example";
    QTest::newRow("double click") << "BBC One" << true << "http://uk.example/bbc1"
                                  << "http://bbc.example";
    QTest::newRow("name with equals") << "Kiss=FM" << false << "http://uk.example/kiss"
                                      << "http://kiss.example";
    QTest::newRow("name with bracket and blank")
        << "[Live] Sport " << true << "http://uk.example/sport"
        << "-";
}

void TestFavouritesWindows::connectPlaysTheFirstOccurrence()
{
    QFETCH(QString, name);
    QFETCH(bool, doubleClick);
    QFETCH(QString, stream);
    QFETCH(QString, website);
    // The stored path is the main window's TV.chn, where the channel is looked up on connect.
    QVERIFY(FavouritesFile::write("Web TV", name, m_main->path));
    Favs *window = openFavs();
    QVERIFY(window);
    auto *row = child<QLabel>(window, "Chandisplay1(0)");
    QCOMPARE(row->text(), name);
    if (doubleClick) {
        QTest::mouseDClick(row, Qt::LeftButton);
    } else {
        clickRow(0);
        QCOMPARE(labelText(window, "favstatus"), "Selected:" + name);
        QCOMPARE(window->channel(), name);
        child<QToolButton>(window, "Picture11")->click();
    }
    // The player gets the stream address and the main window gets the website, both from the first
    // match after the radio section.
    QCOMPARE(m_main->fakePlayer->urls(), QStringList{stream});
    QCOMPARE(m_main->website, website);
    QVERIFY(m_dialogs->reports.isEmpty());
}

void TestFavouritesWindows::connectNeedsASelection()
{
    QVERIFY(FavouritesFile::write("Web TV", "BBC One", m_main->path));
    Favs *window = openFavs();
    // Picture11 and Picture8 both need a selection; pressing either with none only sets the
    // status.
    child<QToolButton>(window, "Picture11")->click();
    QCOMPARE(labelText(window, "favstatus"), QStringLiteral("Selected:No Item Selected"));
    child<QToolButton>(window, "Picture8")->click();
    QCOMPARE(labelText(window, "favstatus"), QStringLiteral("Selected:No Item Selected"));
    // An empty row selects an empty name, which connects nothing either.
    clickRow(3);
    child<QToolButton>(window, "Picture11")->click();
    QCOMPARE(labelText(window, "favstatus"), QStringLiteral("Selected:No Item Selected"));
    QVERIFY(m_main->fakePlayer->urls().isEmpty());
    // No remove question is asked without a selection.
    QVERIFY(m_dialogs->questions.isEmpty());
}

void TestFavouritesWindows::connectWithMissingListReportsIt()
{
    // The favourite points at a list file that does not exist.
    QVERIFY(FavouritesFile::write("Web TV", "BBC One", m_folders->appFile("Gone.chn")));
    Favs *window = openFavs();
    clickRow(0);
    child<QToolButton>(window, "Picture11")->click();
    // The missing list is reported once, with the number findChannelByName gives for a missing
    // list, and nothing plays.
    QCOMPARE(m_dialogs->reports, QStringList{listMissingText(9)});
    QVERIFY(m_main->fakePlayer->urls().isEmpty());
    QCOMPARE(m_main->website, QString());
}

void TestFavouritesWindows::removeAsksAndWritesAnEmptyValue()
{
    for (const QString &name : {"BBC One", "News 24"})
        QVERIFY(FavouritesFile::write("Web TV", name, m_main->path));
    const QByteArray before = fileBytes(FavouritesFile::path());
    Favs *window = openFavs();
    // Row 1 holds News 24.
    clickRow(1);

    // The recorder answers the next question No.
    m_dialogs->answers = {false};
    child<QToolButton>(window, "Picture8")->click();
    QCOMPARE(m_dialogs->questions,
             QStringList{"Would You Like To Remove This Item From Your Favourites.\nNews 24"});
    QCOMPARE(m_dialogs->titles.last(), QStringLiteral("Tuneloom"));
    // After a No, the file is unchanged byte for byte.
    QCOMPARE(fileBytes(FavouritesFile::path()), before);

    m_dialogs->answers = {true};
    child<QToolButton>(window, "Picture8")->click();
    QCOMPARE(m_dialogs->questions.size(), 2);
    // Yes writes the entry back with an empty value instead of deleting its line.
    QVERIFY(fileBytes(FavouritesFile::path()).endsWith("\r\nNews 24=\r\n"));
    QCOMPARE(window->list1(), QStringList{"BBC One"});
    // The rows close up and the selection is cleared.
    QCOMPARE(rowTexts(window), (QStringList{"BBC One", "", "", "", "", ""}));
    QCOMPARE(window->channel(), QString());

    clickRow(0);
    m_dialogs->answers = {true};
    child<QToolButton>(window, "Picture8")->click();
    QCOMPARE(labelText(window, "favstatus"), QStringLiteral("Selected:List Empty"));
    // Both keys stay in the file, each with an empty value.
    QCOMPARE(fileBytes(FavouritesFile::path()), QByteArray("[Web TV]\r\nBBC One=\r\nNews 24=\r\n"));
}

void TestFavouritesWindows::removedThenAddedAgainRewritesThePath()
{
    // An entry removed earlier counts as absent, so the prompt asks again. The add then replaces
    // the old list path on the existing line.
    QVERIFY(FavouritesFile::write("Web TV", "BBC One", m_folders->appFile("Old.chn")));
    QVERIFY(FavouritesFile::remove("Web TV", "BBC One"));
    select("BBC One");
    offerFavourite(m_main);
    QVERIFY(shownIn(prompt(), "Command1")); // asked again, not "already present"
    addThroughPrompt();
    QCOMPARE(fileBytes(FavouritesFile::path()),
             "[Web TV]\r\nBBC One=" + m_main->path.toUtf8() + "\r\n");
}

void TestFavouritesWindows::anotherLanguageAddsASecondSection()
{
    select("BBC One");
    addThroughPrompt();
    // The main window's list name decides the section, so a new name adds a second section after
    // the first.
    m_main->list = QStringLiteral("Télé Web");
    offerFavourite(m_main);
    QVERIFY(shownIn(prompt(), "Command1"));
    addThroughPrompt();
    QCOMPARE(FavouritesFile::sections().value_or(QStringList()),
             (QStringList{"Web TV", "Télé Web"}));
    QCOMPARE(FavouritesFile::read("Télé Web", "BBC One"), m_main->path);
}

void TestFavouritesWindows::awkwardNamesSurviveTwoProgramStarts()
{
    const QStringList names = {"Kiss=FM", "[Live] Sport ", "BBC One"};
    for (const QString &name : names) {
        select(name);
        addThroughPrompt();
    }
    // The fourth favourite goes into a second section.
    m_main->list = QStringLiteral("Sport [HD]");
    select("News 24");
    addThroughPrompt();

    // Close everything; the next start knows only the file.
    endProgram();
    QVERIFY(m_dialogs->reports.isEmpty());
    startProgram();

    Favs *window = openFavs();
    QVERIFY(window);
    auto *list = child<QListWidget>(window, "Favind");
    // Two sections. The first, Web TV, is selected and lists its three names in the order they
    // were added.
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(1)->text(), QStringLiteral("Sport [HD]"));
    QCOMPARE(window->list1(), names);
    QCOMPARE(rowTexts(window).mid(0, 3), names);

    // Row 1 is "[Live] Sport " with its trailing blank. The stored key must decode exactly for the
    // lookup in TV.chn to match.
    clickRow(1);
    child<QToolButton>(window, "Picture11")->click();
    QCOMPARE(m_main->fakePlayer->lastURL(), QStringLiteral("http://uk.example/sport"));

    list->setCurrentRow(1);
    QCOMPARE(window->list1(), QStringList{"News 24"});

    // Adding one of them again finds it.
    m_main->list = QStringLiteral("Web TV");
    select("Kiss=FM");
    offerFavourite(m_main);
    // The second start finds Kiss=FM under its encoded key and reports it as present.
    QCOMPARE(labelText(prompt(), "Label3"), QStringLiteral("Already Present In Your Favourites"));
}

void TestFavouritesWindows::unstorableListPathIsRefused()
{
    select("BBC One");
    // A newline in the list path makes the value unstorable.
    m_main->path = m_folders->appDir() + "/odd\nname.chn";
    offerFavourite(m_main);
    // The status must give some reason after the prefix; the exact text is not checked.
    QVERIFY(m_main->status.startsWith("Status:"));
    QVERIFY(m_main->status.size() > int(qstrlen("Status:")));
    QVERIFY(!prompt());
    QVERIFY(!QFile::exists(FavouritesFile::path()));
}

void TestFavouritesWindows::rowsTakeTheMainWindowLook()
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSize(12);
    font.setBold(true);
    // The main window's first row supplies the font and text colour, and the main window's own
    // palette supplies the background.
    m_main->firstRow->setFont(font);
    QPalette pal = m_main->firstRow->palette();
    pal.setColor(QPalette::WindowText, QColor(0x12, 0x34, 0x56));
    m_main->firstRow->setPalette(pal);
    QPalette background = m_main->palette();
    background.setColor(QPalette::Window, QColor(0x20, 0x10, 0x08));
    m_main->setPalette(background);

    QVERIFY(FavouritesFile::write("Web TV", "BBC One", m_main->path));
    Favs *window = openFavs();
    // Every row label, blank or not, takes the main window's look.
    for (int i = 0; i < Favs::kRows; ++i) {
        auto *row = child<QLabel>(window, QStringLiteral("Chandisplay1(%1)").arg(i));
        QCOMPARE(row->font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(row->font().pointSize(), 12);
        QVERIFY(row->font().bold());
        QCOMPARE(row->palette().color(QPalette::WindowText), QColor(0x12, 0x34, 0x56));
    }
    QCOMPARE(window->palette().color(QPalette::Window), QColor(0x20, 0x10, 0x08));
}

void TestFavouritesWindows::captionsFollowTheLanguage()
{
    // Settings.ini picks the Test section of Language.dll, and each caption is looked up by its
    // key in that section.
    QVERIFY(m_folders->writeAppFile("Settings.ini", "[GENERAL]\r\nLanguage=Test\r\n"));
    QVERIFY(m_folders->writeAppFile("Language.dll", "[Test]\r\n"
                                                    "Connect=Verbinden\r\n"
                                                    "Remove=Entfernen\r\n"
                                                    "To=zu\r\n"
                                                    "Selected=Auswahl\r\n"
                                                    "Media=Medien\r\n"
                                                    "From=aus\r\n"
                                                    "Favourites=Favoriten\r\n"
                                                    "WouldYouLikeToAdd=Hinzufügen\r\n"
                                                    "ToYourFavourites=zu den Favoriten?\r\n"
                                                    "Addedtofavs=Hinzugefügt\r\n"
                                                    "AlreadyPresent=Schon da\r\n"
                                                    "NoFavsFound=Keine Favoriten\r\n"
                                                    "Yes=Ja\r\n"
                                                    "Cancel=Abbrechen\r\n"));
    // There is no favourites file yet, so the notice appears in the chosen language.
    showFavourites(m_main);
    QCOMPARE(labelText(prompt(), "Label3"), QStringLiteral("Keine Favoriten"));

    select("BBC One");
    offerFavourite(m_main);
    QCOMPARE(labelText(prompt(), "Label1"), QStringLiteral("Hinzufügen"));
    QCOMPARE(labelText(prompt(), "Label3"), QStringLiteral("zu den Favoriten?"));
    QCOMPARE(child<QPushButton>(prompt(), "Command1")->text(), QStringLiteral("Ja"));
    QCOMPARE(child<QPushButton>(prompt(), "Command2")->text(), QStringLiteral("Abbrechen"));
    child<QPushButton>(prompt(), "Command1")->click();
    QCOMPARE(labelText(prompt(), "Label2"), QStringLiteral("Hinzugefügt"));
    // Offering again after Yes, without closing the prompt first, shows the already-present text.
    offerFavourite(m_main);
    QCOMPARE(labelText(prompt(), "Label3"), QStringLiteral("Schon da"));

    Favs *window = openFavs();
    QCOMPARE(labelText(window, "Label1"), QStringLiteral("Verbinden"));
    QCOMPARE(labelText(window, "stoptxt"), QStringLiteral("Entfernen"));
    // Each tooltip joins several captions with blanks: Connect, To, Selected and Media for
    // connect; Remove, Selected, From and Favourites for remove.
    QCOMPARE(child<QWidget>(window, "Picture11")->toolTip(),
             QStringLiteral("Verbinden zu Auswahl Medien"));
    QCOMPARE(child<QWidget>(window, "Picture8")->toolTip(),
             QStringLiteral("Entfernen Auswahl aus Favoriten"));
}

// Widgets are created here, so a full application object is needed.
QTEST_MAIN(TestFavouritesWindows)
#include "test_favourites_windows.moc"
