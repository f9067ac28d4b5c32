/*
 * Drives the Vidzone window end to end against a loopback HTTP server, a fake media player and a
 * recording shell, checking labels, lists, player calls, requests and saved files. Small helpers
 * build the result pages, watch pages and JPEG the server hands out. The fixture gives a fresh
 * server, folders, settings and main window for each test. Most tests follow one path: open the
 * window, search, wait for pageHandled, select a title, wait again for the watch page, then
 * download or switch modes. Failure cases swap server routes and shorten transfer timeouts so
 * stalls end quickly.
 */
#include "forms/register_forms.h"
#include "html/html_view.h"
#include "net/download_to_file.h"
#include "net/http_transfer.h"
#include "platform/shell.h"
#include "support/fake_main_window.h"
#include "support/fake_media_player.h"
#include "support/loopback_http_server.h"
#include "support/recording_dialogs.h"
#include "support/test_folders.h"
#include "support/window_controls.h"
#include "video/vidzone.h"
#include "vidzone_fixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds one search-result entry in the markup the window reads; id and title are pasted in raw,
// with no escaping.
QByteArray entry(const QByteArray &id, const QByteArray &title)
{
    return "<div class=\"video-entry yt-uix-hovercard\"><a href=\"/watch?v=" + id +
           "\"></a><strong class=\"hovercard-title\" >" + title +
           "</strong><div class=\"video-cell\"></div></div>\n";
}

// Entry ids are the prefix plus the index, so {"A", "B"} yields id0 and id1; an empty list gives a
// page with no entries.
QByteArray resultPage(const QList<QByteArray> &titles, const QByteArray &idPrefix = "id")
{
    QByteArray page = "<html><body>\n";
    for (int i = 0; i < titles.size(); ++i)
        page += entry(idPrefix + QByteArray::number(i), titles.at(i));
    return page + "</body></html>";
}

// A watch page whose format map points at `address` (encoded once, as the
// site does).
QByteArray watchPage(const QByteArray &address, const QByteArray &length = "125")
{
    // The length string is copied as is, so the default "125" is what the tests expect to see as 2
    // minutes 05 seconds.
    return "<script>var a = {\"length_seconds\": \"" + length + "\", \"fmt_url_map\": \"5%7C" +
           QUrl::toPercentEncoding(address) +
           "\"};\n'VIDEO_TITLE': 'Demo: Big (One)',\n</script>\n"
           "<a data-discoverbox-username=\"someone\" >x</a>\n"
           "<span class=\"watch-video-added post-date\">May 5, 2009</span>\n"
           "<a onclick=\"track('VideoCategoryLink');\">Music</a>\n"
           "<div class=\"watch-video-desc description\"><span >Fine words</span></div>\n"
           "<div class=\"master-sprite ratingL ratingL-4.5\"></div>\n"
           "<span class=\"watch-view-count\">1,234</span>\n";
}

// Encodes an 8 by 6 red image as JPEG in memory, giving the thumbnail route a real picture the
// view can load.
QByteArray tinyJpeg()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return data;
}

} // namespace

// Lets LoopbackRoute values be stored in QVariant, which QTest::addColumn and QFETCH need for the
// failure tables.
Q_DECLARE_METATYPE(LoopbackRoute)

class TestVidzoneWindow : public QObject, private VidzoneFixture {
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase once, then init and cleanup around every other slot; a slot with a
    // _data partner runs once per row of that table.
    void initTestCase();
    void init();
    void cleanup();

    void opensWithItsStartState();
    void returnAndCloseShowTheMainWindow();
    void neverSmallerThanItsMinimum();
    void searchListsTheResults();
    void queryIsEncoded_data();
    void queryIsEncoded();
    void emptyQueryMovesOnlyThePage_data();
    void emptyQueryMovesOnlyThePage();
    void pagingAsksForThePage_data();
    void pagingAsksForThePage();
    void pageWithoutEntriesKeepsTheCount();
    void busyPageStartsNoSecondFetch();
    void fetchFailures_data();
    void fetchFailures();
    void pickedVideoShowsItsDetails();
    void doubleClickShowsBareDetails();
    void titleWithoutFileCharactersGetsAName();
    void foreignStreamAddressesAreRefused_data();
    void foreignStreamAddressesAreRefused();
    void downloadCompletes();
    void downloadBeforeAnyVideoDoesNothing();
    void downloadFailures_data();
    void downloadFailures();
    void downloadIntoTakenNames();
    void nameTakenDuringTheDownloadIsKept();
    void typedNameMustStayInTheFolder_data();
    void typedNameMustStayInTheFolder();
    void closingDuringTransfers_data();
    void closingDuringTransfers();
    void modesSwitch();
    void playerStatusTexts_data();
    void playerStatusTexts();
    void opensFolderAndWatchPage();

private:
    Vidzone *open();
    // Yields null if the player is not a FakeMediaPlayer, so the calls made on the result rely on
    // the fixture installing fakes.
    FakeMediaPlayer *fake(MediaPlayer *player) const
    {
        return qobject_cast<FakeMediaPlayer *>(player);
    }
    void search(const QString &query);
    void waitForPage();
    void pickFirstVideo(const QByteArray &streamPath = "/media/v.flv");
    // The target of the last request for that path (other requests, such as
    // the placeholder picture's, come and go beside it).
    QByteArray lastTarget(const QString &path) const
    {
        // Stays empty if no request for the path has arrived; a later matching request overwrites
        // an earlier one, so the last one wins.
        QByteArray target;
        for (const LoopbackRequest &request : m_server->requests()) {
            if (request.path == path)
                target = request.target;
        }
        return target;
    }
    QString downloads() const { return m_folders->appDir() + "/Downloads"; }
};

void TestVidzoneWindow::initTestCase()
{
    // Fixed once, before any window opens, so any text built through the default QLocale reads the
    // same on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestVidzoneWindow::init()
{
    // Each test gets a new server and folders; QVERIFY returns from init on failure, and Qt Test
    // then skips that test.
    QVERIFY(startFixture());
    const QByteArray base = serverBase();
    // Video points at /site and Thumbnails at /thumbs on the loopback server, so every page,
    // thumbnail and splash request stays local.
    QVERIFY(writeSettings("\r\nVideo=" + base + "/site" + "\r\nThumbnails=" + base + "/thumbs",
                          downloads()));
    // The downloads folder must exist before the window opens, because the start-state test reads
    // its path from a label.
    QVERIFY(QDir().mkpath(downloads()));
    openMainWindow();
    m_main->show();
}

void TestVidzoneWindow::cleanup()
{
    stopFixture();
}

Vidzone *TestVidzoneWindow::open()
{
    // The form is opened by its registered name, the way the main window opens it; later tests
    // wait for m_window to read null once the window is gone.
    m_window = qobject_cast<Vidzone *>(Forms::instance().show(QStringLiteral("Vidzone")));
    return m_window;
}

void TestVidzoneWindow::waitForPage()
{
    // The spy is created inside the call, so only a pageHandled emitted after this point counts;
    // it fails the test if none arrives within 5 seconds.
    QSignalSpy handled(m_window.data(), &Vidzone::pageHandled);
    QVERIFY(handled.wait(5000));
}

void TestVidzoneWindow::search(const QString &query)
{
    // Goes through the text box and the button rather than calling search() directly, so the
    // button's connection is covered too.
    child<QLineEdit>(m_window, "txtSearch")->setText(query);
    child<QPushButton>(m_window, "cmdSearch")->click();
}

void TestVidzoneWindow::pickFirstVideo(const QByteArray &streamPath)
{
    // Only the exact first-search target is served, so a paged or badly encoded request would not
    // get this page.
    m_server->serve("/site/results?search_query=demo", resultPage({"Demo: Big (One)", "Two"}),
                    "text/html");
    m_server->serve("/site/watch?v=id0", watchPage(m_server->urlString(streamPath).toUtf8()),
                    "text/html");
    // The watch page for id0 points at streamPath on the same server, and the thumbnail path
    // follows the id, as the window builds it.
    m_server->serve("/thumbs/vi/id0/default.jpg", tinyJpeg(), "image/jpeg");
    search("demo");
    waitForPage();
    // Two waits are needed: the first for the result page, the second for the watch page that
    // selecting title 0 fetches.
    m_window->selectTitle(0);
    waitForPage();
}

void TestVidzoneWindow::opensWithItsStartState()
{
    Vidzone *w = open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Vidzone (Beta 1)"));
    QCOMPARE(labelText(w, "status"), QStringLiteral("Status:"));
    QCOMPARE(labelText(w, "AddStatus"), QStringLiteral("Additional Info:"));
    QCOMPARE(labelText(w, "Label6"), QStringLiteral("-|-"));
    QCOMPARE(labelText(w, "lblFound"), QStringLiteral("Items:N/A"));
    QCOMPARE(labelText(w, "lblUn"), QStringLiteral("Information"));
    QCOMPARE(labelText(w, "lblDesc"), QStringLiteral("Type A Word Or Phase Into the Box Above"));
    QCOMPARE(labelText(w, "DLStatus"), QStringLiteral("Status:"));
    QCOMPARE(labelText(w, "UtubeSavepath"), QDir::toNativeSeparators(downloads()));
    QCOMPARE(child<QLineEdit>(w, "utDownloadFN")->text(), QStringLiteral("n/a"));
    QVERIFY(child<QLineEdit>(w, "txtSearch")->text().isEmpty());
    QCOMPARE(w->currentpage(), QStringLiteral("0"));
    QVERIFY(child<QRadioButton>(w, "Option1")->isChecked());
    QCOMPARE(child<QRadioButton>(w, "Option2")->text(), QStringLiteral("Live Featured"));
    QVERIFY(child<QWidget>(w, "Image3")->isEnabled());
    QVERIFY(!child<QWidget>(w, "List1")->isVisible());
    // The splash in the media player, the placeholder in the thumbnail view.
    QCOMPARE(fake(w->medPlayer())->urls(),
             QStringList{m_server->urlString("/LiveV2/VidzoneSplash.jpg")});
    QVERIFY(child<HtmlView>(w, "WebBrowser1")
                ->locationURL()
                .contains(m_server->urlString("/LiveV2/TNLM404Small.jpg")));
    // Every control a person uses can be found by name.
    for (const char *name : {"Picture1", "Image1", "Image2", "Image3", "dlopen", "cmdSearch",
                             "txtSearch", "lstTitle", "List1", "utDownloadFN", "ProgressBar1"})
        QVERIFY2(!child<QWidget>(w, name)->accessibleName().isEmpty(), name);
}

void TestVidzoneWindow::returnAndCloseShowTheMainWindow()
{
    m_main->hide();
    Vidzone *w = open();
    // The signal is invoked by name through the meta-object, so the test only needs Picture1 to
    // have a clicked signal or slot, not a known class.
    QMetaObject::invokeMethod(child<QWidget>(w, "Picture1"), "clicked");
    QVERIFY(m_main->isVisible());
    // The window is deleted later through the event loop, hence the retrying check rather than a
    // plain one.
    QTRY_VERIFY(!m_window);
    QVERIFY(!Forms::instance().loaded("Vidzone"));

    // A new visit starts afresh.
    m_main->hide();
    Vidzone *again = open();
    // The page counter reads "0" again, which shows the second open built a new window rather than
    // showing the old one.
    QCOMPARE(again->currentpage(), QStringLiteral("0"));
    again->close();
    QVERIFY(m_main->isVisible());
}

void TestVidzoneWindow::neverSmallerThanItsMinimum()
{
    Vidzone *w = open();
    // A smaller size is clamped up to the 793 by 552 minimum, while a larger one is kept.
    w->resize(400, 300);
    QCOMPARE(w->size(), QSize(793, 552));
    w->resize(900, 700);
    QCOMPARE(w->size(), QSize(900, 700));
    // The player area: 200 less than the window's height, 10 from the right.
    const QRect player = child<QWidget>(w, "playerArea")->geometry();
    // Worked example at 900 by 700: the player is 700 - 200 = 500 high and ends at 900 - 10 = 890.
    QCOMPARE(player.height(), 500);
    QCOMPARE(player.right() + 1, 890);
    QCOMPARE(child<QWidget>(w, "Frame1")->height(), 500);
    QCOMPARE(child<QWidget>(w, "Frame3")->geometry().right() + 1, 898);
}

void TestVidzoneWindow::searchListsTheResults()
{
    m_server->serve("/site/results?search_query=demo",
                    resultPage({"First Demo", "Second Demo", "Third Demo"}), "text/html");
    Vidzone *w = open();
    QSignalSpy statuses(w, &Vidzone::statusShown);
    search("demo");
    // While the page is on its way.
    auto *list = child<QListWidget>(w, "lstTitle");
    // Checked straight after the click, before the event loop runs, so these are the values the
    // window sets before the page comes back.
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Searching..demo"));
    QCOMPARE(labelText(w, "status"), QStringLiteral("Status:Please Wait..."));
    QVERIFY(!child<QPushButton>(w, "cmdSearch")->isEnabled());
    QCOMPARE(labelText(w, "Upages"), QStringLiteral("--"));
    // The first search sets the page to "1" at once, even though the Upages label still shows
    // "--".
    QCOMPARE(w->currentpage(), QStringLiteral("1"));

    waitForPage();
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(2)->text(), QStringLiteral("Third Demo"));
    QCOMPARE(w->lstID(), (QStringList{"id0", "id1", "id2"}));
    QCOMPARE(labelText(w, "lblFound"), QStringLiteral("Items:3"));
    QCOMPARE(labelText(w, "status"), QStringLiteral("Status:Ready..."));
    QVERIFY(child<QPushButton>(w, "cmdSearch")->isEnabled());
    // The status label ends on "Ready...", so only the spy can show that "Results Incoming" was
    // shown on the way.
    QVERIFY(statuses.contains({QStringLiteral("Status:Results Incoming")}));
    // A new search sends no page key.
    QCOMPARE(lastTarget("/site/results"), QByteArray("/site/results?search_query=demo"));
}

void TestVidzoneWindow::queryIsEncoded_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("ampersand and blank")
        << "a&b c" << QByteArray("/site/results?search_query=a%26b%20c");
    QTest::newRow("plus, hash, percent")
        << "c++ #1 100%" << QByteArray("/site/results?search_query=c%2B%2B%20%231%20100%25");
    // Non-ASCII text is sent as percent-encoded UTF-8: é is the two bytes C3 A9.
    QTest::newRow("non-ASCII") << QString::fromUtf8("café")
                               << QByteArray("/site/results?search_query=caf%C3%A9");
}

void TestVidzoneWindow::queryIsEncoded()
{
    QFETCH(QString, query);
    QFETCH(QByteArray, target);
    // The fallback answers every path, so the page loads whatever the encoding turns out to be and
    // only the target is compared.
    m_server->setFallback(LoopbackRoute::body(resultPage({"X"}), "text/html"));
    open();
    search(query);
    waitForPage();
    QCOMPARE(lastTarget("/site/results"), target);
    // One request per search: neither a retry nor a second fetch may follow.
    QCOMPARE(m_server->requestCount("/site/results"), 1);
}

void TestVidzoneWindow::emptyQueryMovesOnlyThePage_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("page");
    // Label4 and Label3 are the Next and Prev controls; with an empty query, each moves the
    // counter from 0 to 1 and fetches nothing.
    QTest::newRow("Next from 0") << "Label4"
                                 << "1";
    QTest::newRow("Prev from 0") << "Label3"
                                 << "1";
    QTest::newRow("Search") << "cmdSearch"
                            << "--";
}

void TestVidzoneWindow::emptyQueryMovesOnlyThePage()
{
    QFETCH(QString, button);
    QFETCH(QString, page);
    Vidzone *w = open();
    // The search slot is called directly because the button path in search() would set the empty
    // text again anyway.
    if (button == "cmdSearch")
        w->search();
    else
        QMetaObject::invokeMethod(child<QWidget>(w, button), "clicked");
    QCOMPARE(labelText(w, "Upages"), page);
    QCOMPARE(labelText(w, "status"),
             QStringLiteral("Status:Please Type A Word or Phrase to Search For!!"));
    QCOMPARE(child<QListWidget>(w, "lstTitle")->count(), 0);
    // Gives any stray request time to reach the server before the count is checked.
    QTest::qWait(20);
    QCOMPARE(m_server->requestCount("/site/results"), 0);
    QVERIFY(!w->pageBusy());
}

void TestVidzoneWindow::pagingAsksForThePage_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("page");
    // The first search is page 1, so one Next asks for page 2, and Prev on page 1 stays on 1.
    QTest::newRow("next") << QStringList{"next"} << "2";
    QTest::newRow("next, next") << QStringList{"next", "next"} << "3";
    QTest::newRow("prev on page 1 stays") << QStringList{"prev"} << "1";
    QTest::newRow("next, prev") << QStringList{"next", "prev"} << "1";
}

void TestVidzoneWindow::pagingAsksForThePage()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, page);
    m_server->setFallback(LoopbackRoute::body(resultPage({"Paged"}), "text/html"));
    Vidzone *w = open();
    search("demo");
    waitForPage();
    for (const QString &click : clicks) {
        if (click == "next")
            w->nextPage();
        else
            w->previousPage();
        waitForPage();
    }
    QCOMPARE(w->currentpage(), page);
    QCOMPARE(labelText(w, "Upages"), page);
    // Paged requests carry the category and page keys, unlike the first search, which sends only
    // the query.
    QCOMPARE(lastTarget("/site/results"),
             "/site/results?search_query=demo&suggested_categories=28&page=" + page.toUtf8());
    QCOMPARE(child<QListWidget>(w, "lstTitle")->item(0)->text(), QStringLiteral("Paged"));
}

void TestVidzoneWindow::pageWithoutEntriesKeepsTheCount()
{
    m_server->serve("/site/results?search_query=demo", resultPage({"A", "B"}), "text/html");
    // The exact first-search target takes the two-entry page; every other /site/results target,
    // the paged one included, gets a page with no entries.
    m_server->addRoute("/site/results", LoopbackRoute::body("<html>nothing</html>", "text/html"));
    Vidzone *w = open();
    search("demo");
    waitForPage();
    QCOMPARE(labelText(w, "lblFound"), QStringLiteral("Items:2"));
    w->nextPage();
    waitForPage();
    QCOMPARE(child<QListWidget>(w, "lstTitle")->count(), 0);
    QVERIFY(w->lstID().isEmpty());
    // An empty page clears the list and ids but leaves the found count from the last page that had
    // entries.
    QCOMPARE(labelText(w, "lblFound"), QStringLiteral("Items:2"));
}

void TestVidzoneWindow::busyPageStartsNoSecondFetch()
{
    m_server->serve("/site/results?search_query=demo", resultPage({"A", "B"}), "text/html");
    Vidzone *w = open();
    search("demo");
    waitForPage();
    // Requests from here on get no answer, so the page fetch started by nextPage stays open.
    m_server->setFallback(LoopbackRoute::silent());
    w->nextPage();
    // Waits until the second results request has reached the server, so the busy state is real
    // before the other actions are tried.
    QTRY_COMPARE(m_server->requestCount("/site/results"), 2);
    QVERIFY(w->pageBusy());
    // Paging, a title click, a double click and a search wait their turn.
    w->nextPage();
    w->previousPage();
    w->selectTitle(0);
    w->playTitle(0);
    w->search();
    QTest::qWait(50);
    QCOMPARE(m_server->requestCount("/site/results"), 2);
    QCOMPARE(m_server->requestCount("/site/watch"), 0);
    // Still "2": only the first nextPage changed the counter; the later calls were dropped, not
    // queued.
    QCOMPARE(w->currentpage(), QStringLiteral("2"));
    QVERIFY(!child<QPushButton>(w, "cmdSearch")->isEnabled());
}

void TestVidzoneWindow::fetchFailures_data()
{
    QTest::addColumn<LoopbackRoute>("route");
    QTest::addColumn<QString>("statusStart");
    QTest::addColumn<QString>("statusEnd");
    // Each row gives the start and the end the status text must have; the middle, such as error
    // detail, is not checked.
    QTest::newRow("404") << LoopbackRoute::status(404, "gone") << "Err:The server answered 404"
                         << ":404";
    // The body is cut after 40 bytes, so the transfer ends early and reports an error.
    QTest::newRow("cut short") << LoopbackRoute::body(resultPage({"A", "B"})).cutAfter(40) << "Err:"
                               << ":57";
    QTest::newRow("stall") << LoopbackRoute::body(resultPage({"A"})).stallAfter(10)
                           << "Status:Connection Too Slow"
                           << "";
    // An empty end matches any text, so for the stall and silent rows only the "Connection Too
    // Slow" start matters.
    QTest::newRow("silent server") << LoopbackRoute::silent() << "Status:Connection Too Slow"
                                   << "";
    QTest::newRow("page over the cap")
        << LoopbackRoute::generated(Vidzone::kMaxPageBytes + 4096, "text/html")
        << "Err:The page is larger than 16 MB"
        << ":6";
}

void TestVidzoneWindow::fetchFailures()
{
    QFETCH(LoopbackRoute, route);
    QFETCH(QString, statusStart);
    QFETCH(QString, statusEnd);
    m_server->setFallback(route);
    Vidzone *w = open();
    // Set after opening but before the search, so the stall and silent rows give up after 300 ms
    // rather than at the default.
    w->pageTransfer()->setTimeout(300);
    search("demo");
    waitForPage();
    const QString text = labelText(w, "status");
    QVERIFY2(text.startsWith(statusStart) && text.endsWith(statusEnd), qPrintable(text));
    // Each failure leaves the list empty, the found label at its start text, and the window ready
    // for a new search.
    QCOMPARE(child<QListWidget>(w, "lstTitle")->count(), 0);
    QCOMPARE(labelText(w, "lblFound"), QStringLiteral("Items:N/A"));
    QVERIFY(child<QPushButton>(w, "cmdSearch")->isEnabled());
    QVERIFY(!w->pageBusy());
}

void TestVidzoneWindow::pickedVideoShowsItsDetails()
{
    Vidzone *w = open();
    pickFirstVideo();
    const QString stream = m_server->urlString("/media/v.flv");
    const QString watch = m_server->urlString("/site/watch?v=id0");
    QCOMPARE(w->txtWatchUrl(), watch);
    QCOMPARE(labelText(w, "youtubewebpage"), watch);
    // The title "Demo: Big (One)" shows as "Demo Big One": the colon and brackets are dropped from
    // the captions.
    QCOMPARE(labelText(w, "lblUn"), QStringLiteral("Demo Big One"));
    QCOMPARE(labelText(w, "Label6"), QStringLiteral("Demo Big One"));
    // Worked example: a length of 125 seconds is 2 minutes and 5 seconds, shown with two-digit
    // seconds as "2m05sec".
    QCOMPARE(labelText(w, "lblDesc"), QStringLiteral("2m05sec :Fine words"));
    QCOMPARE(labelText(w, "lblCat"), QStringLiteral("Category: Music"));
    const QString details =
        "Date: May 5, 2009  : User Rating 4.5   : Author someone   : Viewed 1,234 Times"
        "   : Length 2 Minutes 05 Seconds";
    QCOMPARE(labelText(w, "viddate"), details);
    QCOMPARE(child<QLabel>(w, "viddate")->toolTip(), details);
    QCOMPARE(labelText(w, "AddStatus"), QStringLiteral("Additional Info:Next>Demo Big One"));
    // The file name is the listed title, filtered; the stream is played.
    QCOMPARE(child<QLineEdit>(w, "utDownloadFN")->text(), QStringLiteral("Demo Big (One)"));
    QCOMPARE(w->UfileSource(), stream);
    QCOMPARE(fake(w->flashPlayer())->lastURL(), stream);
    // Ordinary videos play through the flash player, and the media player's widget stays hidden.
    QVERIFY(w->medPlayer()->widget()->isHidden());
    // The thumbnail comes from the thumbnail host, and arrives.
    auto *view = child<HtmlView>(w, "WebBrowser1");
    QVERIFY(view->locationURL().contains(m_server->urlString("/thumbs/vi/id0/default.jpg")));
    // Retried, since the thumbnail picture is fetched separately after the view is pointed at it.
    QTRY_COMPARE(view->loadedPictureCount(), 1);
}

void TestVidzoneWindow::doubleClickShowsBareDetails()
{
    Vidzone *w = open();
    pickFirstVideo();
    // The earlier calls are cleared so lastURL below can only come from the double click.
    fake(w->flashPlayer())->clearCalls();
    w->playTitle(0);
    waitForPage();
    QCOMPARE(labelText(w, "lblUn"), QStringLiteral("Demo Big One"));
    // A double click shows the bare values, without the "Category:" and "Date:" text that a single
    // click adds.
    QCOMPARE(labelText(w, "lblCat"), QStringLiteral("Music"));
    QCOMPARE(labelText(w, "viddate"), QStringLiteral("May 5, 2009"));
    QCOMPARE(fake(w->flashPlayer())->lastURL(), m_server->urlString("/media/v.flv"));
}

void TestVidzoneWindow::titleWithoutFileCharactersGetsAName()
{
    // A title of only question marks leaves nothing usable for a file name, so the window falls
    // back to "Vidzone Video".
    m_server->serve("/site/results?search_query=demo", resultPage({"???", "B"}), "text/html");
    m_server->serve("/site/watch?v=id0", watchPage("http://127.0.0.1:1/v.flv"), "text/html");
    Vidzone *w = open();
    search("demo");
    waitForPage();
    w->selectTitle(0);
    waitForPage();
    QCOMPARE(child<QLineEdit>(w, "utDownloadFN")->text(), QStringLiteral("Vidzone Video"));
}

void TestVidzoneWindow::foreignStreamAddressesAreRefused_data()
{
    QTest::addColumn<QByteArray>("address");
    // Each row is a stream address that is not a web address on the server; none may reach the
    // player or be saved.
    QTest::newRow("local file") << QByteArray("file:///etc/passwd");
    QTest::newRow("plain path") << QByteArray("/home/user/secret.flv");
    QTest::newRow("disc") << QByteArray("dvd://1");
    QTest::newRow("engine scheme") << QByteArray("av://lavfi:sine");
}

void TestVidzoneWindow::foreignStreamAddressesAreRefused()
{
    QFETCH(QByteArray, address);
    m_server->serve("/site/results?search_query=demo", resultPage({"A"}), "text/html");
    m_server->serve("/site/watch?v=id0", watchPage(address), "text/html");
    Vidzone *w = open();
    search("demo");
    waitForPage();
    w->selectTitle(0);
    waitForPage();
    QVERIFY(fake(w->flashPlayer())->urls().isEmpty());
    QCOMPARE(labelText(w, "status"), QStringLiteral("Status:The Video Address Was Refused"));
    // With the address refused, a download must fail at once, with no transfer started and no file
    // created.
    w->download();
    QCOMPARE(labelText(w, "DLStatus"),
             QStringLiteral("Status:Download Failed! No Video Address To Save"));
    QVERIFY(!w->downloadTransfer()->isRunning());
    // QDir::Hidden is included so a leftover dot file or hidden partial file would also fail the
    // check.
    QVERIFY(QDir(downloads()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestVidzoneWindow::downloadCompletes()
{
    // 300 KiB, so the body is 307200 bytes and the progress bar below must reach exactly that.
    const QByteArray body = LoopbackRoute::generatedBody(300 * 1024);
    m_server->serve("/media/v.flv", body, "video/x-flv");
    Vidzone *w = open();
    pickFirstVideo();
    QSignalSpy ended(w, &Vidzone::downloadEnded);
    QMetaObject::invokeMethod(child<QWidget>(w, "Image3"), "clicked");
    QCOMPARE(labelText(w, "DLStatus"), QStringLiteral("Status:Please Wait..."));
    // The download button and the name field are disabled while the transfer runs and enabled
    // again once it ends.
    QVERIFY(!child<QWidget>(w, "Image3")->isEnabled());
    QVERIFY(!child<QWidget>(w, "utDownloadFN")->isEnabled());
    QVERIFY(ended.wait(5000));
    QCOMPARE(ended.at(0).at(0).toBool(), true);

    // The saved name is the name field plus ".flv", and only that one file may be left in the
    // folder.
    QFile saved(downloads() + "/Demo Big (One).flv");
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), body);
    QCOMPARE(QDir(downloads()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"Demo Big (One).flv"});
    QCOMPARE(labelText(w, "DLStatus"), QStringLiteral("Status:Item Download Complete.."));
    auto *bar = child<QProgressBar>(w, "ProgressBar1");
    QCOMPARE(bar->maximum(), body.size());
    QCOMPARE(bar->value(), body.size());
    QVERIFY(child<QWidget>(w, "Image3")->isEnabled());
    QVERIFY(child<QWidget>(w, "utDownloadFN")->isEnabled());
}

void TestVidzoneWindow::downloadBeforeAnyVideoDoesNothing()
{
    Vidzone *w = open();
    w->download();
    // With no video picked, download changes nothing: the status stays at its start text
    // "Status:".
    QCOMPARE(labelText(w, "DLStatus"), QStringLiteral("Status:"));
    QVERIFY(!w->downloadTransfer()->isRunning());
}

void TestVidzoneWindow::downloadFailures_data()
{
    QTest::addColumn<LoopbackRoute>("route");
    const QByteArray body = LoopbackRoute::generatedBody(100 * 1024);
    // The body is cut after 30 KiB of its 100 KiB, so the received length falls short of the
    // declared one.
    QTest::newRow("cut short") << LoopbackRoute::body(body).cutAfter(30 * 1024);
    QTest::newRow("404") << LoopbackRoute::status(404, "gone");
    QTest::newRow("stall") << LoopbackRoute::body(body).stallAfter(1024);
}

void TestVidzoneWindow::downloadFailures()
{
    QFETCH(LoopbackRoute, route);
    // Added as a route, so it overrides any other answer for the stream path.
    m_server->addRoute("/media/v.flv", route);
    Vidzone *w = open();
    pickFirstVideo();
    // A short timeout makes the stall row fail quickly instead of waiting for the default.
    w->downloadTransfer()->setTimeout(300);
    QSignalSpy ended(w, &Vidzone::downloadEnded);
    w->download();
    QVERIFY(ended.wait(5000));
    QCOMPARE(ended.at(0).at(0).toBool(), false);
    QVERIFY2(labelText(w, "DLStatus").startsWith("Status:Download Failed! "),
             qPrintable(labelText(w, "DLStatus")));
    // Nothing is left behind, and the next try is possible.
    QVERIFY(QDir(downloads()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QVERIFY(child<QWidget>(w, "Image3")->isEnabled());
    QVERIFY(child<QWidget>(w, "utDownloadFN")->isEnabled());
}

void TestVidzoneWindow::downloadIntoTakenNames()
{
    m_server->serve("/media/v.flv", "new video", "video/x-flv");
    QFile first(downloads() + "/Demo Big (One).flv");
    // The plain name and its "(2)" variant both exist first, so the window has to find a third
    // name.
    QVERIFY(first.open(QIODevice::WriteOnly) && first.write("old 1") == 5);
    first.close();
    QFile second(downloads() + "/Demo Big (One)(2).flv");
    QVERIFY(second.open(QIODevice::WriteOnly) && second.write("old 2") == 5);
    second.close();

    Vidzone *w = open();
    pickFirstVideo();
    QSignalSpy ended(w, &Vidzone::downloadEnded);
    w->download();
    // The expected name shows that "(2)" is appended again to the taken "(2)" name rather than
    // counted up to "(3)"; the field shows it at once.
    QCOMPARE(child<QLineEdit>(w, "utDownloadFN")->text(), QStringLiteral("Demo Big (One)(2)(2)"));
    QVERIFY(ended.wait(5000));
    QVERIFY(ended.at(0).at(0).toBool());
    QFile saved(downloads() + "/Demo Big (One)(2)(2).flv");
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("new video"));
    // Both older files must keep their contents: the download never overwrites an existing file.
    QVERIFY(first.open(QIODevice::ReadOnly));
    QCOMPARE(first.readAll(), QByteArray("old 1"));
    QVERIFY(second.open(QIODevice::ReadOnly));
    QCOMPARE(second.readAll(), QByteArray("old 2"));
}

void TestVidzoneWindow::nameTakenDuringTheDownloadIsKept()
{
    const QByteArray body = LoopbackRoute::generatedBody(64 * 1024);
    // The first 1024 bytes arrive at once and the rest later, with the full length announced, so a
    // progress signal comes while the transfer is still open.
    m_server->addRoute("/media/v.flv",
                       LoopbackRoute::pieces({{0, body.left(1024)}, {300, body.mid(1024)}})
                           .announceLength(body.size()));
    Vidzone *w = open();
    pickFirstVideo();
    QSignalSpy progress(w->downloadTransfer(), &DownloadToFile::progress);
    QSignalSpy ended(w, &Vidzone::downloadEnded);
    w->download();
    // Once the first progress arrives, the transfer is running under its chosen name, and the file
    // below is created beneath it.
    QVERIFY(progress.wait(5000));
    // Someone saves a file under the same name meanwhile.
    QFile other(downloads() + "/Demo Big (One).flv");
    QVERIFY(other.open(QIODevice::WriteOnly) && other.write("theirs") == 6);
    other.close();
    QVERIFY(ended.wait(5000));
    QVERIFY(ended.at(0).at(0).toBool());
    QVERIFY(other.open(QIODevice::ReadOnly));
    // The other file keeps its contents; the download lands under "(2)" instead, and the name
    // field is updated to match.
    QCOMPARE(other.readAll(), QByteArray("theirs"));
    QCOMPARE(child<QLineEdit>(w, "utDownloadFN")->text(), QStringLiteral("Demo Big (One)(2)"));
    QFile saved(downloads() + "/Demo Big (One)(2).flv");
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), body);
}

void TestVidzoneWindow::typedNameMustStayInTheFolder_data()
{
    QTest::addColumn<QString>("name");
    // Names that leave the folder, contain a separator, or are empty or blank must be refused.
    QTest::newRow("parent folder") << "../escape";
    QTest::newRow("absolute") << "/tmp/escape";
    QTest::newRow("backslash") << "a\\b";
    QTest::newRow("empty") << "";
    QTest::newRow("blank") << "   ";
}

void TestVidzoneWindow::typedNameMustStayInTheFolder()
{
    QFETCH(QString, name);
    m_server->serve("/media/v.flv", "data", "video/x-flv");
    Vidzone *w = open();
    pickFirstVideo();
    child<QLineEdit>(w, "utDownloadFN")->setText(name);
    w->download();
    QCOMPARE(labelText(w, "DLStatus"), QStringLiteral("Status:Please Type A Valid File Name"));
    QVERIFY(!w->downloadTransfer()->isRunning());
    // Refusal happens before any request: the server never sees the stream path.
    QCOMPARE(m_server->requestCount("/media/v.flv"), 0);
}

void TestVidzoneWindow::closingDuringTransfers_data()
{
    QTest::addColumn<bool>("duringDownload");
    QTest::newRow("page fetch") << false;
    QTest::newRow("download") << true;
}

void TestVidzoneWindow::closingDuringTransfers()
{
    QFETCH(bool, duringDownload);
    m_server->addRoute("/media/v.flv",
                       LoopbackRoute::body(LoopbackRoute::generatedBody(4096)).stallAfter(100));
    Vidzone *w = open();
    if (duringDownload) {
        pickFirstVideo();
        QSignalSpy progress(w->downloadTransfer(), &DownloadToFile::progress);
        w->download();
        QVERIFY(progress.wait(5000));
    } else {
        // For the page-fetch row, the results request is left unanswered instead.
        m_server->setFallback(LoopbackRoute::silent());
        search("demo");
        // Waits until the request is really at the server before closing.
        QTRY_COMPARE(m_server->requestCount("/site/results"), 1);
    }
    // The main window is hidden first so the check below shows that closing the form shows it
    // again.
    m_main->hide();
    w->close();
    QTRY_VERIFY(!m_window);
    QVERIFY(m_main->isVisible());
    // Lets any late write finish; the folder must still be empty, so an unfinished download leaves
    // no file behind.
    QTest::qWait(50);
    QVERIFY(QDir(downloads()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestVidzoneWindow::modesSwitch()
{
    Vidzone *w = open();
    pickFirstVideo();
    auto *med = fake(w->medPlayer());
    med->clearCalls();
    // Live mode swaps the search controls for List1, disables downloading, hides the flash player
    // and shows the splash in the media player.
    child<QRadioButton>(w, "Option2")->click();
    QVERIFY(w->liveMode());
    QVERIFY(child<QWidget>(w, "lstTitle")->isHidden());
    QVERIFY(child<QWidget>(w, "txtSearch")->isHidden());
    QVERIFY(child<QWidget>(w, "cmdSearch")->isHidden());
    QVERIFY(child<QWidget>(w, "List1")->isVisible());
    QVERIFY(!child<QWidget>(w, "Image3")->isEnabled());
    QVERIFY(w->flashPlayer()->widget()->isHidden());
    QCOMPARE(med->lastURL(), m_server->urlString("/LiveV2/VidzoneSplash.jpg"));

    child<QRadioButton>(w, "Option1")->click();
    QVERIFY(!w->liveMode());
    QVERIFY(child<QWidget>(w, "lstTitle")->isVisible());
    QVERIFY(!child<QWidget>(w, "List1")->isVisible());
    QVERIFY(child<QWidget>(w, "Image3")->isEnabled());
    // Going back stops the media player and sets it to windowless video before the labels return
    // to their start texts.
    QVERIFY(med->stopCount() > 0);
    QVERIFY(med->windowlessVideo());
    QCOMPARE(labelText(w, "lblUn"), QStringLiteral("Information"));
    QCOMPARE(labelText(w, "lblDesc"), QStringLiteral("Type A Word Or Phase Into the Box Above"));
    QCOMPARE(labelText(w, "lblCat"), QStringLiteral("Category"));
    QCOMPARE(labelText(w, "youtubewebpage"), QStringLiteral("Visit Webpage:"));
    QCOMPARE(labelText(w, "viddate"), QStringLiteral("Date"));
    QCOMPARE(labelText(w, "status"), QStringLiteral("Status:Ready"));
    // The list keeps the results found before.
    QCOMPARE(child<QListWidget>(w, "lstTitle")->count(), 2);
}

void TestVidzoneWindow::playerStatusTexts_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    // The table pairs each player state number with the status text expected; rows 4 and 5 expect
    // the text set before.
    QTest::newRow("0") << 0 << "Status:Undefined Media.";
    QTest::newRow("1") << 1 << "Status:Ready..";
    QTest::newRow("2") << 2 << "Status:Paused.";
    QTest::newRow("3") << 3 << "Status:Playing.";
    QTest::newRow("4 leaves the text") << 4 << "Status:before";
    QTest::newRow("5 leaves the text") << 5 << "Status:before";
    QTest::newRow("6") << 6 << "Status:Buffering.";
    QTest::newRow("7") << 7 << "Status:Waiting.";
    QTest::newRow("8") << 8 << "Status:Media Ended.";
    QTest::newRow("9") << 9 << "Status:Next Item.";
    QTest::newRow("10") << 10 << "Status:Ready.";
    QTest::newRow("11") << 11 << "Status:Reconnecting.";
}

void TestVidzoneWindow::playerStatusTexts()
{
    QFETCH(int, state);
    QFETCH(QString, text);
    Vidzone *w = open();
    // Preset so that a state that leaves the label alone shows up as an unchanged "Status:before".
    child<QLabel>(w, "status")->setText("Status:before");
    auto *med = fake(w->medPlayer());
    med->setCurrentMedia(MediaInfo{QStringLiteral("Some Stream")});
    // Whatever the state, the engine's own text goes to AddStatus and the current media name to
    // Label6.
    med->setState(state, QStringLiteral("Engine text"));
    QCOMPARE(labelText(w, "status"), text);
    QCOMPARE(labelText(w, "AddStatus"), QStringLiteral("Additional Info:Engine text"));
    QCOMPARE(labelText(w, "Label6"), QStringLiteral("Some Stream"));
    // Media named "VidzoneSplash" or "scr" reset Label6 to "-|-" instead of showing the name;
    // raiseStatusChange resends the status without a new state.
    for (const char *name : {"VidzoneSplash", "scr"}) {
        med->setCurrentMedia(MediaInfo{QString::fromLatin1(name)});
        med->raiseStatusChange();
        QCOMPARE(labelText(w, "Label6"), QStringLiteral("-|-"));
    }
}

void TestVidzoneWindow::opensFolderAndWatchPage()
{
    Vidzone *w = open();
    // The fake shell records each request as a "folder" or "web" line followed by its target.
    w->openDownloadFolder();
    QCOMPARE(m_shell, QStringList{"folder " + downloads()});
    // Before any video the caption is no address: nothing opens.
    w->openWatchPage();
    // Still one entry: the watch-page caption holds no address yet, so nothing was opened.
    QCOMPARE(m_shell.size(), 1);
    QVERIFY(labelText(w, "status").startsWith("Status:"));
    pickFirstVideo();
    w->openWatchPage();
    // After a video is picked, the watch page of id0 is what opens.
    QCOMPARE(m_shell.last(), "web " + m_server->urlString("/site/watch?v=id0"));
}

QTEST_MAIN(TestVidzoneWindow)
#include "test_vidzone_window.moc"
