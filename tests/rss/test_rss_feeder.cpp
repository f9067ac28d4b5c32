// The reader window, its add/delete dialog and the main window's feed panel,
// against a loopback server.
#include "html/html_view.h"
#include "main/form1_fixture.h"
#include "rss/feed_fetch.h"
#include "rss/rss_del_add.h"
#include "rss_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>

// LoopbackRoute must be registered as a metatype so QTest::addColumn and QFETCH can carry it as a
// data-driven column in failedLoads.
Q_DECLARE_METATYPE(LoopbackRoute)

namespace {

// One feed document used by most tests, with four items. The first and third share the title
// "Storm warning" so tests can check that a repeated title still maps to its own item. The first
// has a pubDate and an entity-escaped HTML description, the second dates itself with dc:date
// instead, and the fourth has no date at all, which the reader shows as "N/A".
const QByteArray kFourItems = rssDocument(
    rssItem("Storm warning", "<pubDate>Tue, 02 Jan 2024 10:00:00 GMT</pubDate>"
                             "<description>&lt;p&gt;Wind &lt;b&gt;gusts&lt;/b&gt; "
                             "tonight&lt;/p&gt;</description>") +
    rssItem("Markets", "<dc:date>2024-01-02T09:00:00Z</dc:date>") +
    rssItem("Storm warning", "<description>Second time</description>") + rssItem("Sport"));

} // namespace

class TestRssFeeder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensWithNoFeeds();
    void choosingAFeedListsItsHeadlines();
    void showingAHeadlineWritesAndShowsThePage();
    void deeplyNestedDescriptionShows_data();
    void deeplyNestedDescriptionShows();
    void failedLoads_data();
    void failedLoads();
    void emptyAddressSaysNoUrl();
    void closingDuringALoadIsSafe();
    void addingByHand();
    void addingRefusals_data();
    void addingRefusals();
    void nameFilterOnKeysAndPaste();
    void deleting();
    void deletingWithoutAChosenFeed();
    void deletingAFeedAlreadyGone();
    void mainWindowPreparesTheFeedPanel();
    void captionsFollowTheLanguage();

private:
    // Held by pointer so init can build a fresh fixture before every test function and cleanup can
    // destroy it after, as Qt Test calls them around each one. mainWindowPreparesTheFeedPanel
    // resets it early because it needs different folders.
    std::unique_ptr<RssFixture> f;
};

void TestRssFeeder::init()
{
    // Each test starts from a newly built fixture, so feeds, files and server routes written by
    // one test never leak into the next.
    f = std::make_unique<RssFixture>();
}

void TestRssFeeder::cleanup()
{
    f.reset();
}

void TestRssFeeder::opensWithNoFeeds()
{
    // With no feed files written, the reader must open with a zero count, placeholder labels and
    // the fixed captions checked below.
    RSSFeeder *reader = f->openReader();
    QVERIFY(reader);
    QCOMPARE(reader->windowTitle(), QStringLiteral("RSS Reader : (Tuneloom v1.0.0)"));
    QCOMPARE(labelText(reader, "Feedname"), QStringLiteral(":"));
    QCOMPARE(labelText(reader, "Feedcount"), QStringLiteral("0"));
    QCOMPARE(labelText(reader, "Headcount"), QStringLiteral("----"));
    QCOMPARE(labelText(reader, "lblSubscribed"),
             QStringLiteral("RSS Feeds (Please Select A Feed)"));
    QCOMPARE(labelText(reader, "Fee"), QStringLiteral("Feeds Added:"));
    QCOMPARE(labelText(reader, "Label2"), QStringLiteral("Headline Count:"));
    QCOMPARE(child<QPushButton>(reader, "Command1")->text(), QStringLiteral("Close"));
    for (const char *name : {"Picture13", "Picture1", "Picture2"})
        QVERIFY(!child<QToolButton>(reader, name)->accessibleName().isEmpty());
    // Opening the reader alone must create the RSS folder and write a blank Feed.html with an
    // empty title, before any feed is chosen.
    QVERIFY(QFileInfo(f->folders.appFile("RSS")).isDir());
    QVERIFY(readFileBytes(f->folders.appFile("Feed.html")).contains("<title></title>"));

    // The header picture comes from the content server.
    auto *view = child<HtmlView>(reader, "InternetB");
    QVERIFY(view->silent());
    // The picture arrives asynchronously, so QTRY_COMPARE polls until it has loaded. The request
    // count then confirms it was fetched exactly once.
    QTRY_COMPARE(view->loadedPictureCount(), 1);
    QCOMPARE(f->server.requestCount("/LiveV2/TNLMrssReader.jpg"), 1);

    QVERIFY(child<QPushButton>(reader, "Command1")->isVisible());
    child<QPushButton>(reader, "Command1")->click();
    // Flushes deferred deletions queued by the close, so the fixture's guarded reader pointer can
    // be checked for null right away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f->reader.isNull());
}

void TestRssFeeder::choosingAFeedListsItsHeadlines()
{
    f->serveFeed("World", kFourItems);
    // The address line ends in CR LF and has blanks around it.
    f->writeFeed("Weather",
                 "  " + f->server.urlString("/feeds/World.xml").toUtf8() + " \r\nnotes\r\n");
    RSSFeeder *reader = f->openReader();
    QCOMPARE(labelText(reader, "Feedcount"), QStringLiteral("2"));
    // Two feed files are listed. The expected order is alphabetical, Weather before World.
    QCOMPARE(listTexts(child<QListWidget>(reader, "fileFeeds")), (QStringList{"Weather", "World"}));

    QSignalSpy listed(reader, &RSSFeeder::headlinesListed);
    QVERIFY(f->clickFeed("Weather"));
    QCOMPARE(labelText(reader, "Feedname"), QStringLiteral("Weather"));
    QCOMPARE(reader->feedAddress(), f->server.urlString("/feeds/World.xml"));
    // One feed at a time: the list waits while this one loads.
    QVERIFY(!child<QListWidget>(reader, "fileFeeds")->isEnabled());
    // Loading is asynchronous; headlinesListed fires once the items are in, and its first argument
    // is the headline count.
    QVERIFY(listed.wait(10000));
    QVERIFY(child<QListWidget>(reader, "fileFeeds")->isEnabled());
    QCOMPARE(listed.last().at(0).toInt(), 4);
    QCOMPARE(listTexts(child<QListWidget>(reader, "lstHeadlines")),
             (QStringList{"Storm warning", "Markets", "Storm warning", "Sport"}));
    QCOMPARE(labelText(reader, "statusinfo"), QStringLiteral("4 Headline Feeds Found"));
    QCOMPARE(labelText(reader, "Headcount"), QStringLiteral("4"));
    QCOMPARE(child<QListWidget>(reader, "fileFeeds")->currentItem()->text(),
             QStringLiteral("Weather"));
}

void TestRssFeeder::showingAHeadlineWritesAndShowsThePage()
{
    // Writes a small 8x8 PNG named html.png into the app folder before any page is built.
    QFile picture(f->folders.appFile("html.png"));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    QImage(8, 8, QImage::Format_RGB32).save(&picture, "PNG");
    picture.close();
    f->serveFeed("World", kFourItems);
    RSSFeeder *reader = f->openReader();
    QCOMPARE(f->loadFeed("World"), 4);
    auto *headlines = child<QListWidget>(reader, "lstHeadlines");
    auto *view = child<HtmlView>(reader, "InternetB");

    // Selecting a row writes Feed.html straight away, because the file is read back on the next
    // line with no wait in between.
    headlines->setCurrentRow(0);
    const QByteArray page = readFileBytes(f->folders.appFile("Feed.html"));
    QVERIFY(page.contains("<title>Storm warning</title>\r\n"));
    QVERIFY(page.contains("<a href=http://example.test/Storm-warning target=\"_blank\">"));
    QVERIFY(page.contains("<strong>Date:</strong> Tue, 02 Jan 2024 10:00:00 GMT</span>"));
    // The description's entities are unescaped into real markup in the page, so &lt;b&gt; becomes
    // <b>.
    QVERIFY(page.contains("<td><p>Wind <b>gusts</b> tonight</p></td>"));
    QCOMPARE(view->locationURL(), f->folders.appFile("Feed.html"));
    // The description's markup renders: its text shows, its tags do not.
    const QString shown = view->toPlainText();
    QVERIFY2(shown.contains("Wind gusts tonight"), qPrintable(shown));
    QVERIFY(!shown.contains("<b>"));
    // Bold text is rendered as weight 700 in the view's own HTML, which shows the <b> tag was
    // applied rather than printed.
    QVERIFY(view->toHtml().contains("font-weight:700"));

    headlines->setCurrentRow(1);
    // The second item has no pubDate, so its dc:date text is shown unchanged.
    QCOMPARE(reader->shownHeadline().date, QStringLiteral("2024-01-02T09:00:00Z"));
    headlines->setCurrentRow(3);
    // The fourth item has no date element of any kind, so "N/A" is shown, both in the headline
    // data and in the rendered page.
    QCOMPARE(reader->shownHeadline().date, QStringLiteral("N/A"));
    QVERIFY(view->toPlainText().contains("N/A"));
    // Repeated titles keep their own items.
    headlines->setCurrentRow(2);
    QCOMPARE(reader->shownHeadline().description, QStringLiteral("Second time"));
}

void TestRssFeeder::deeplyNestedDescriptionShows_data()
{
    // Each row gives an opening and closing fragment that is repeated to build very deep nesting.
    // The unclosed-quote row leaves the closing part empty, so every blockquote stays open.
    QTest::addColumn<QByteArray>("open");
    QTest::addColumn<QByteArray>("close");
    QTest::newRow("div") << QByteArray("<div>") << QByteArray("</div>");
    QTest::newRow("table") << QByteArray("<table><tr><td>") << QByteArray("</td></tr></table>");
    QTest::newRow("list") << QByteArray("<ul><li>") << QByteArray("</li></ul>");
    QTest::newRow("unclosed quote") << QByteArray("<blockquote>") << QByteArray();
}

void TestRssFeeder::deeplyNestedDescriptionShows()
{
    QFETCH(QByteArray, open);
    QFETCH(QByteArray, close);
    // 100000 levels of nesting. The CDATA wrapper passes the markup through the XML parse
    // untouched, so only the page view has to cope with the depth.
    const int depth = 100000;
    const QByteArray markup = open.repeated(depth) + "deep text" + close.repeated(depth);
    f->serveFeed("Deep", rssDocument(rssItem("Deep", "<description><![CDATA[" + markup +
                                                         "]]></description>")));
    RSSFeeder *reader = f->openReader();
    QCOMPARE(f->loadFeed("Deep"), 1);
    child<QListWidget>(reader, "lstHeadlines")->setCurrentRow(0);
    QCOMPARE(reader->shownHeadline().title, QStringLiteral("Deep"));
    // Passing this means the deep page was built and rendered, and the innermost text still
    // reaches the plain-text output.
    QVERIFY(child<HtmlView>(reader, "InternetB")->toPlainText().contains("deep text"));
}

void TestRssFeeder::failedLoads_data()
{
    QTest::addColumn<LoopbackRoute>("route");
    QTest::addColumn<QString>("status");
    // Each row pairs a bad server answer with the start of the status text expected for it. Both
    // the size limit (4096) and the time limits come from the values that failedLoads sets.
    QTest::newRow("404") << LoopbackRoute::status(404, "<html>gone</html>")
                         << "Status:RSS-The server answered 404";
    QTest::newRow("garbage") << LoopbackRoute::body("\x01\x02garbage<<>>")
                             << "Status:RSS-The feed is not well-formed XML";
    // Cutting the document in half leaves unclosed elements, so it fails as malformed XML rather
    // than as a short read.
    QTest::newRow("half a document") << LoopbackRoute::body(kFourItems.left(kFourItems.size() / 2))
                                     << "Status:RSS-The feed is not well-formed XML";
    // A 6000-byte padded document is over the 4096 cap. The "no length" row repeats this without a
    // Content-Length header, so the cap must also be enforced while bytes are counted as they
    // arrive.
    QTest::newRow("past the cap") << LoopbackRoute::body(rssDocument(QByteArray(6000, ' ')))
                                  << "Status:RSS-The feed is larger than 4096 bytes";
    QTest::newRow("past the cap, no length")
        << LoopbackRoute::body(rssDocument(QByteArray(6000, ' '))).withoutContentLength()
        << "Status:RSS-The feed is larger than 4096 bytes";
    // 1 << 30 bytes, about 1 GiB. Without a length header, reading must stop at the cap rather
    // than take the whole body. The next row sends the header, so the announced size alone exceeds
    // the cap.
    QTest::newRow("1 GB, no length") << LoopbackRoute::generated(1LL << 30).withoutContentLength()
                                     << "Status:RSS-The feed is larger than 4096 bytes";
    QTest::newRow("announced past the cap")
        << LoopbackRoute::generated(1LL << 30) << "Status:RSS-The feed is larger than 4096 bytes";
    // The body stalls after 20 bytes. The never-ends row instead keeps sending small comment
    // chunks, so it never stalls but runs past the 1500 ms limit, matching its "1.5 seconds"
    // message.
    QTest::newRow("stalls") << LoopbackRoute::body(kFourItems).stallAfter(20)
                            << "Status:RSS-The operation timed out";
    QTest::newRow("never ends") << LoopbackRoute::feeder(
                                       [](int) { return QByteArray("<!-- more -->"); }, 20)
                                << "Status:RSS-The feed did not arrive within 1.5 seconds";
    // An RDF document is not treated as a failure. It parses, but yields no items, so only the
    // zero count shows.
    QTest::newRow("RSS 1.0")
        << LoopbackRoute::body("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                               "<item><title>x</title></item></rdf:RDF>")
        << "0 Headline Feeds Found";
}

void TestRssFeeder::failedLoads()
{
    QFETCH(LoopbackRoute, route);
    QFETCH(QString, status);
    f->server.addRoute("/bad.xml", route);
    f->writeFeed("Bad", f->server.urlString("/bad.xml").toUtf8() + "\r\n");
    f->serveFeed("Good", kFourItems);
    RSSFeeder *reader = f->openReader();
    // Small limits keep the bad rows fast: a 4096-byte cap and timeouts of 400 and 1500 ms.
    reader->feedFetch()->setMaxBytes(4096);
    reader->feedFetch()->setTimeouts(400, 1500);

    // The good feed is loaded before and after the bad one. This shows that a failure clears the
    // previous headlines and leaves the reader able to load again.
    QCOMPARE(f->loadFeed("Good"), 4);
    QCOMPARE(f->loadFeed("Bad"), 0);
    QVERIFY2(labelText(reader, "statusinfo").startsWith(status),
             qPrintable(labelText(reader, "statusinfo")));
    QCOMPARE(labelText(reader, "Headcount"), QStringLiteral("0"));
    QCOMPARE(child<QListWidget>(reader, "lstHeadlines")->count(), 0);
    // The list is usable again.
    QVERIFY(child<QListWidget>(reader, "fileFeeds")->isEnabled());
    QCOMPARE(f->loadFeed("Good"), 4);
}

void TestRssFeeder::emptyAddressSaysNoUrl()
{
    f->writeFeed("Empty", "\r\n");
    // A file: address is refused even though it is well formed. Only http and https are fetched.
    f->writeFeed("Local", "file:///etc/passwd\r\n");
    RSSFeeder *reader = f->openReader();
    QCOMPARE(f->loadFeed("Empty"), 0);
    QCOMPARE(labelText(reader, "statusinfo"), QStringLiteral("Status:RSS-No URL Found"));
    QCOMPARE(labelText(reader, "Headcount"), QStringLiteral("0"));
    // Only the web is read; a local file is not.
    QCOMPARE(f->loadFeed("Local"), 0);
    QCOMPARE(labelText(reader, "statusinfo"),
             QStringLiteral("Status:RSS-Only http and https addresses are read"));
}

void TestRssFeeder::closingDuringALoadIsSafe()
{
    // The route stalls after 10 bytes, so the load is still running when the window closes.
    f->server.addRoute("/stall.xml", LoopbackRoute::body(kFourItems).stallAfter(10));
    f->writeFeed("Stall", f->server.urlString("/stall.xml").toUtf8() + "\r\n");
    RSSFeeder *reader = f->openReader();
    QSignalSpy request(&f->server, &LoopbackHttpServer::requestReceived);
    QVERIFY(f->clickFeed("Stall"));
    // Waits until the server has seen the request, so the close below really happens mid-load and
    // not before the request is sent.
    QVERIFY(request.wait(5000));
    QVERIFY(reader->isLoading());
    child<QPushButton>(reader, "Command1")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f->reader.isNull());
    // Closing must abort the pending request: the server's open connections drop to zero without
    // waiting for a timeout.
    QTRY_COMPARE(f->server.openConnections(), 0);
}

void TestRssFeeder::addingByHand()
{
    RSSFeeder *reader = f->openReader();
    // The add button opens the shared add/delete dialog in its add mode. The two loops below check
    // which controls that mode shows and hides.
    child<QToolButton>(reader, "Picture1")->click();
    auto *dialog = qobject_cast<RSSDelAdd *>(Forms::instance().loaded("RSSDelAdd"));
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("RSS: Add New RSS Feed (Manual)"));
    for (const char *shown : {"Label2", "RSSURL", "Label3", "RSSName", "SaveFeed", "Command2"})
        QVERIFY2(child<QWidget>(dialog, shown)->isVisible(), shown);
    for (const char *hidden : {"Label1", "RSSFilename", "Command1"})
        QVERIFY2(!child<QWidget>(dialog, hidden)->isVisible(), hidden);
    QCOMPARE(child<QLineEdit>(dialog, "RSSURL")->text(), QString());

    const QString address = f->server.urlString("/feeds/Local_News.xml");
    f->server.serve("/feeds/Local_News.xml", kFourItems);
    // keyClicks types through the fields as a user would, so the name goes through the same key
    // filter that nameFilterOnKeysAndPaste checks.
    QTest::keyClicks(child<QLineEdit>(dialog, "RSSURL"), address);
    QTest::keyClicks(child<QLineEdit>(dialog, "RSSName"), "Local News");
    child<QPushButton>(dialog, "SaveFeed")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Forms::instance().loaded("RSSDelAdd"));
    QCOMPARE(labelText(reader, "statusinfo"), QStringLiteral("Local News Save Completed"));
    QCOMPARE(labelText(reader, "Feedcount"), QStringLiteral("1"));
    // The feed file's name is the typed name, including its space, and its content is the address
    // followed by CR LF. A second copy goes to the user folder.
    QCOMPARE(readFileBytes(f->folders.appFile("RSS/Local News")), address.toUtf8() + "\r\n");
    QCOMPARE(readFileBytes(f->folders.userDir() + "/Local News"), address.toUtf8() + "\r\n");

    // Kept across a restart of the reader, and it reads.
    reader->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    reader = f->openReader();
    QCOMPARE(listTexts(child<QListWidget>(reader, "fileFeeds")), QStringList{"Local News"});
    QCOMPARE(f->loadFeed("Local News"), 4);
}

void TestRssFeeder::addingRefusals_data()
{
    // Each row is an address, a name and the status text the dialog must show. In every row the
    // save must be refused, leaving the dialog open and nothing written.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("status");
    const QString url = QStringLiteral("http://news.test/feed.xml");
    QTest::newRow("no address") << ""
                                << "News"
                                << "No Url Entered for Your New RSS Feed";
    QTest::newRow("address stub") << "http://www."
                                  << "News"
                                  << "No Url Entered for Your New RSS Feed";
    QTest::newRow("no name") << url << ""
                             << "No Name Entered for Your New RSS Feed";
    // A name of blanks only counts as no name.
    QTest::newRow("blank name") << url << "   "
                                << "No Name Entered for Your New RSS Feed";
    QTest::newRow("no scheme") << "www.news.test/feed.xml"
                               << "News"
                               << "Only http:// and https:// Addresses Can Be Read";
    QTest::newRow("local file") << "file:///etc/passwd"
                                << "News"
                                << "Only http:// and https:// Addresses Can Be Read";
    // Temp and RSS are refused as feed names. The lower-case "rss" row shows the check ignores
    // case.
    QTest::newRow("reserved Temp") << url << "Temp"
                                   << "Bad file name or number:52";
    QTest::newRow("reserved RSS") << url << "rss"
                                  << "Bad file name or number:52";
}

void TestRssFeeder::addingRefusals()
{
    QFETCH(QString, address);
    QFETCH(QString, name);
    QFETCH(QString, status);
    RSSFeeder *reader = f->openReader();
    reader->openAddDialog();
    auto *dialog = qobject_cast<RSSDelAdd *>(Forms::instance().loaded("RSSDelAdd"));
    QVERIFY(dialog);
    child<QLineEdit>(dialog, "RSSURL")->setText(address);
    child<QLineEdit>(dialog, "RSSName")->setText(name);
    child<QPushButton>(dialog, "SaveFeed")->click();
    QCOMPARE(labelText(reader, "statusinfo"), status);
    QVERIFY(dialog->isVisible());
    QCOMPARE(labelText(reader, "Feedcount"), QStringLiteral("0"));
    // The user folder must stay empty, so a refused save writes nothing there either.
    QCOMPARE(QDir(f->folders.userDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

void TestRssFeeder::nameFilterOnKeysAndPaste()
{
    RSSFeeder *reader = f->openReader();
    reader->openAddDialog();
    auto *name = child<QLineEdit>(Forms::instance().loaded("RSSDelAdd"), "RSSName");
    // The filter drops the dot, the underscore and the slash as keys are typed, leaving letters
    // and digits.
    QTest::keyClicks(name, "My.Feed_1/x");
    QCOMPARE(name->text(), QStringLiteral("MyFeed1x"));
    QTest::keyClick(name, Qt::Key_Backspace);
    QCOMPARE(name->text(), QStringLiteral("MyFeed1"));
    // Pasted or dropped text goes through the same filter.
    name->insert(QStringLiteral(" ../../etc/x"));
    // Spaces survive the filter while dots and slashes do not, so " ../../etc/x" is reduced to "
    // etcx" and cannot step out of the feed folder.
    QCOMPARE(name->text(), QStringLiteral("MyFeed1 etcx"));
}

void TestRssFeeder::deleting()
{
    f->serveFeed("Alpha", kFourItems);
    f->serveFeed("Beta", kFourItems);
    RSSFeeder *reader = f->openReader();
    // Loading Beta makes it the chosen feed, which the delete dialog then names.
    QCOMPARE(f->loadFeed("Beta"), 4);

    // The delete button reuses the same dialog in its confirm mode, with the add fields hidden and
    // the confirm button shown.
    child<QToolButton>(reader, "Picture2")->click();
    auto *dialog = qobject_cast<RSSDelAdd *>(Forms::instance().loaded("RSSDelAdd"));
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("RSS: Delete RSS Feed"));
    QCOMPARE(labelText(dialog, "RSSFilename"), QStringLiteral("Beta"));
    QCOMPARE(labelText(dialog, "Label1"),
             QStringLiteral("Are You Sure You Want To Delete RSS Feed"));
    for (const char *hidden : {"Label2", "RSSURL", "Label3", "RSSName", "SaveFeed"})
        QVERIFY2(!child<QWidget>(dialog, hidden)->isVisible(), hidden);
    QVERIFY(child<QWidget>(dialog, "Command1")->isVisible());

    child<QPushButton>(dialog, "Command1")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Forms::instance().loaded("RSSDelAdd"));
    QCOMPARE(labelText(reader, "statusinfo"), QStringLiteral("RSS Beta Deleted..."));
    QCOMPARE(listTexts(child<QListWidget>(reader, "fileFeeds")), QStringList{"Alpha"});
    QCOMPARE(labelText(reader, "Feedcount"), QStringLiteral("1"));
    // Deleting the shown feed also clears its headlines.
    QCOMPARE(child<QListWidget>(reader, "lstHeadlines")->count(), 0);
    // The name stays shown until another feed is chosen.
    QCOMPARE(labelText(reader, "Feedname"), QStringLiteral("Beta"));
}

void TestRssFeeder::deletingWithoutAChosenFeed()
{
    f->serveFeed("Alpha", kFourItems);
    RSSFeeder *reader = f->openReader();
    child<QToolButton>(reader, "Picture2")->click();
    // With no feed chosen, delete only reports the problem and no dialog is opened.
    QCOMPARE(labelText(reader, "statusinfo"), QStringLiteral("No RSS Feed Selected To Delete"));
    QVERIFY(!Forms::instance().loaded("RSSDelAdd"));
}

void TestRssFeeder::deletingAFeedAlreadyGone()
{
    f->serveFeed("Alpha", kFourItems);
    RSSFeeder *reader = f->openReader();
    QCOMPARE(f->loadFeed("Alpha"), 4);
    reader->openDeleteDialog();
    // The file is removed after the dialog opens, so the confirm step meets a missing file.
    QVERIFY(QFile::remove(f->folders.appFile("RSS/Alpha")));
    auto *dialog = Forms::instance().loaded("RSSDelAdd");
    child<QPushButton>(dialog, "Command1")->click();
    // The missing file is reported in the status and the dialog stays open, so nothing else
    // changes.
    QCOMPARE(labelText(reader, "statusinfo"), QStringLiteral("File not found:53"));
    QVERIFY(dialog->isVisible());
}

void TestRssFeeder::mainWindowPreparesTheFeedPanel()
{
    f.reset(); // the main window brings its own folders
    Form1Fixture main;
    registerAllForms();
    // The content server points at a closed port and auto-update is off, so the main window starts
    // without reaching any server. The Demo feed's address at port 1 is listed but never loaded.
    main.folders.writeAppFile(
        "Settings.ini", "[GENERAL]\r\nAUTOUPDATE=0\r\n[Servers]\r\nContent=http://127.0.0.1:" +
                            QByteArray::number(LoopbackHttpServer::closedPort()) + "\r\n");
    QDir().mkpath(main.folders.appFile("RSS"));
    main.folders.writeAppFile("RSS/Demo", "http://127.0.0.1:1/demo.xml\r\n");
    // A stale Feed.html must be replaced by the blank page when the main window is built.
    main.folders.writeAppFile("Feed.html", "stale");
    Form1 &form = main.make();
    QVERIFY(readFileBytes(main.folders.appFile("Feed.html")).contains("<title></title>\r\n"));
    auto *panel = main.child<QWidget>("RSSBack");
    QVERIFY(panel);
    // The feed panel is built ready but starts hidden, with its feed list already filled and its
    // view set to silent.
    QVERIFY(!panel->isVisible());
    QCOMPARE(listTexts(panel->findChild<QListWidget *>("fileFeeds")), QStringList{"Demo"});
    QVERIFY(panel->findChild<HtmlView *>("InternetB")->silent());

    // The RSS picture opens the reader.
    main.child<QWidget>("Picture13")->setFocus();
    QTest::mouseClick(main.child<QWidget>("Picture13"), Qt::LeftButton);
    auto *reader = Forms::instance().loaded("RSSFeeder");
    QVERIFY(reader);
    QVERIFY(reader->isVisible());
    // Opening the reader leaves the main window shown.
    QVERIFY(form.isVisible());
}

void TestRssFeeder::captionsFollowTheLanguage()
{
    // Copies the language resource into the app folder, and the settings select German. Every
    // caption checked below must then come from that resource.
    QVERIFY(f->folders.addFixture("../data/Language.dll", "Language.dll"));
    f->folders.writeAppFile("Settings.ini",
                            "[GENERAL]\r\nLanguage=Deutsch\r\n[Servers]\r\nContent=" +
                                f->server.urlString("").toUtf8() + "\r\n");
    RSSFeeder *reader = f->openReader();
    QCOMPARE(labelText(reader, "Label18"), QStringLiteral("Schlagzeilen"));
    QCOMPARE(labelText(reader, "lblSubscribed"),
             QStringLiteral("RSS Feeds (Bitte einen Feed wählen)"));
    QCOMPARE(child<QPushButton>(reader, "Command1")->text(), QStringLiteral("Schließen"));
    // Picture buttons are named by their tool tips, in the language shown.
    auto *add = child<QToolButton>(reader, "Picture1");
    QVERIFY2(add->toolTip().contains("manuell"), qPrintable(add->toolTip()));
    // Picture buttons take their accessible name from their tool tip, so screen readers get the
    // translated text.
    QCOMPARE(add->accessibleName(), add->toolTip());
    QCOMPARE(child<QListWidget>(reader, "lstHeadlines")->accessibleName(),
             QStringLiteral("Schlagzeilen"));
}

// QTEST_MAIN builds the application object and runs every private slot as a test. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestRssFeeder)
#include "test_rss_feeder.moc"
