// The feed catalogue window against a loopback content server.
#include "net/download_to_file.h"
#include "rss/rss_search.h"
#include "rss_fixture.h"

#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

// Registers LoopbackRoute with Qt's meta-type system so failedTransfers_data can store routes as
// column values and failedTransfers can QFETCH them.
Q_DECLARE_METATYPE(LoopbackRoute)

namespace {

// The listing test expects only the [RSS] section to count: the empty FeedName is dropped, the
// "Name=beta" line is not a feed, and the [Other] entry never shows, leaving "Alpha", "beta" and
// "zeta News".
const QByteArray kCatalogue = "[Other]\r\nFeedName=Not listed\r\nURL=http://other.test/\r\n"
                              "[RSS]\r\n"
                              "FeedName=zeta News\r\nURL=http://zeta.test/rss\r\n"
                              "Comment=between the pairs\r\n"
                              "FeedName=Alpha\r\nURL=http://alpha.test/rss\r\n"
                              "FeedName=\r\nURL=http://nameless.test/\r\n"
                              "Name=beta\r\nURL=http://not-a-feedname.test/\r\n"
                              "FeedName=beta\r\nURL=http://beta.test/rss\r\n";

} // namespace

// init builds a fresh RssFixture for each test function and cleanup destroys it, so served routes,
// written files and open windows do not carry over from one test to the next.
class TestRssSearch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listsTheCatalogueSorted();
    void addsTheTickedFeeds();
    void laterMatchGivesTheAddress();
    void nothingTickedAddsNothing();
    void creationFailures_data();
    void creationFailures();
    void failedTransfers_data();
    void failedTransfers();
    void closingDuringTheDownloadIsSafe();

private:
    // Serves the given bytes, opens the reader and clicks its Picture13 button, then waits up to
    // 10 s for catalogueListed. Returns nullptr if no RSSSearch window was loaded or the listing
    // never finished, so every caller must check the result.
    RSSSearch *openCatalogue(const QByteArray &catalogue);
    // Ticks the list entry whose text equals name, failing the test if there is none.
    void tick(RSSSearch *search, const QString &name);

    std::unique_ptr<RssFixture> f;
};

void TestRssSearch::init()
{
    f = std::make_unique<RssFixture>();
}

void TestRssSearch::cleanup()
{
    f.reset();
}

RSSSearch *TestRssSearch::openCatalogue(const QByteArray &catalogue)
{
    // The route is registered before the reader opens so the download started by the click finds
    // it.
    f->server.serve("/LiveV2/RSS.bin", catalogue, "application/octet-stream");
    RSSFeeder *reader = f->openReader();
    child<QToolButton>(reader, "Picture13")->click();
    auto *search = qobject_cast<RSSSearch *>(Forms::instance().loaded("RSSSearch"));
    if (!search)
        return nullptr;
    QSignalSpy listed(search, &RSSSearch::catalogueListed);
    if (!listed.wait(10000))
        return nullptr;
    return search;
}

void TestRssSearch::tick(RSSSearch *search, const QString &name)
{
    const auto items = child<QListWidget>(search, "List1")->findItems(name, Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    items.first()->setCheckState(Qt::Checked);
}

void TestRssSearch::listsTheCatalogueSorted()
{
    RSSSearch *search = openCatalogue(kCatalogue);
    QVERIFY(search);
    QCOMPARE(search->windowTitle(), QStringLiteral("RSS Search"));
    QCOMPARE(f->server.lastRequest().path, QStringLiteral("/LiveV2/RSS.bin"));
    auto *list = child<QListWidget>(search, "List1");
    QCOMPARE(listTexts(list), (QStringList{"Alpha", "beta", "zeta News"}));
    for (int i = 0; i < list->count(); ++i) {
        QVERIFY(list->item(i)->flags() & Qt::ItemIsUserCheckable);
        QCOMPARE(list->item(i)->checkState(), Qt::Unchecked);
    }
    QCOMPARE(labelText(search, "status"), QStringLiteral("3 Feeds Listed"));
    // The downloaded catalogue is saved byte for byte as RSSdata.dll in the user folder.
    QCOMPARE(readFileBytes(f->folders.userDir() + "/RSSdata.dll"), kCatalogue);
    auto *bar = child<QProgressBar>(search, "ProgressBar1");
    // A finished download leaves the progress bar at its maximum.
    QCOMPARE(bar->value(), bar->maximum());
}

void TestRssSearch::addsTheTickedFeeds()
{
    RSSSearch *search = openCatalogue(kCatalogue);
    QVERIFY(search);
    tick(search, "zeta News");
    tick(search, "beta");
    // Command1 closes the window with a deferred delete; the guarded pointer, after posted
    // DeferredDelete events are flushed, shows whether the window was really destroyed.
    QPointer<RSSSearch> alive(search);
    child<QPushButton>(search, "Command1")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive.isNull());
    // Each ticked feed becomes a file named after the feed under RSS/, holding its URL and a CRLF;
    // unticked Alpha gets no file.
    QCOMPARE(readFileBytes(f->folders.appFile("RSS/zeta News")),
             QByteArray("http://zeta.test/rss\r\n"));
    QCOMPARE(readFileBytes(f->folders.appFile("RSS/beta")), QByteArray("http://beta.test/rss\r\n"));
    QVERIFY(!QFile::exists(f->folders.appFile("RSS/Alpha")));
    // The reader's list and count pick up the new feeds at once; the list is alphabetical, so beta
    // comes before zeta News.
    QCOMPARE(listTexts(child<QListWidget>(f->reader, "fileFeeds")),
             (QStringList{"beta", "zeta News"}));
    QCOMPARE(labelText(f->reader, "Feedcount"), QStringLiteral("2"));
}

void TestRssSearch::laterMatchGivesTheAddress()
{
    // "Alpha" also stands as a value further down: the line after that one wins.
    RSSSearch *search = openCatalogue("[RSS]\r\nFeedName=Alpha\r\nURL=http://alpha.test/rss\r\n"
                                      "Note=Alpha\r\nMirror=http://mirror.test/alpha\r\n");
    QVERIFY(search);
    tick(search, "Alpha");
    child<QPushButton>(search, "Command1")->click();
    // The saved address comes from the Mirror line, not from a URL key.
    QCOMPARE(readFileBytes(f->folders.appFile("RSS/Alpha")),
             QByteArray("http://mirror.test/alpha\r\n"));
}

void TestRssSearch::nothingTickedAddsNothing()
{
    RSSSearch *search = openCatalogue(kCatalogue);
    QVERIFY(search);
    QPointer<RSSSearch> alive(search);
    child<QPushButton>(search, "Command1")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive.isNull());
    // With nothing ticked, Command1 still closes the window and the RSS folder holds no feeds.
    QCOMPARE(FeedStore::feedNames(f->folders.appFile("RSS")), QStringList());
}

void TestRssSearch::creationFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("status");
    // "Last" is a FeedName on the final line with nothing after it, so it has no address and gives
    // error 9; every other name points outside the RSS folder or at a file or folder the program
    // uses itself, and gives error 52.
    QTest::newRow("name on the last line") << "Last"
                                           << "Error:Subscript out of range:9";
    QTest::newRow("parent path") << "../../x"
                                 << "Error:Bad file name or number:52";
    QTest::newRow("absolute path") << "/etc/x"
                                   << "Error:Bad file name or number:52";
    QTest::newRow("the catalogue itself") << "RSSdata.dll"
                                          << "Error:Bad file name or number:52";
    QTest::newRow("update folder") << "Temp"
                                   << "Error:Bad file name or number:52";
    QTest::newRow("live list") << "Live.bin"
                               << "Error:Bad file name or number:52";
}

void TestRssSearch::creationFailures()
{
    QFETCH(QString, name);
    QFETCH(QString, status);
    QByteArray catalogue = "[RSS]\r\nFeedName=Good\r\nURL=http://good.test/\r\n";
    // The row's name, with an address, is appended only for the other rows; FeedName=Last always
    // closes the catalogue, so "Last" is always in the list.
    if (name != QLatin1String("Last"))
        catalogue += "FeedName=" + name.toUtf8() + "\r\nURL=http://evil.test/\r\n";
    catalogue += "FeedName=Last\r\n";
    RSSSearch *search = openCatalogue(catalogue);
    QVERIFY(search);
    tick(search, name);
    child<QPushButton>(search, "Command1")->click();
    QCOMPARE(labelText(search, "status"), status);
    // After a failure the window stays open, no feed is written, the saved catalogue is unchanged,
    // and none of the targets were created in the user folder or above it.
    QVERIFY(search->isVisible());
    QCOMPARE(FeedStore::feedNames(f->folders.appFile("RSS")), QStringList());
    QCOMPARE(readFileBytes(f->folders.userDir() + "/RSSdata.dll"), catalogue);
    QVERIFY(!QFileInfo::exists(f->folders.userDir() + "/Temp"));
    QVERIFY(!QFileInfo::exists(f->folders.userDir() + "/Live.bin"));
    QVERIFY(!QFileInfo::exists(QDir::cleanPath(f->folders.userDir() + "/../../x")));
}

void TestRssSearch::failedTransfers_data()
{
    QTest::addColumn<LoopbackRoute>("route");
    QTest::addColumn<QString>("status");
    // Three ways the transfer can fail: an HTTP 404, a body cut after 20 bytes, and a generated
    // body 1 MiB past kMaxBytes. Only a prefix of the status is compared, so the cut-short row
    // need not name the reason.
    QTest::newRow("404") << LoopbackRoute::status(404)
                         << "Status:RSS Data Not Retrieved: The server answered 404";
    QTest::newRow("cut short") << LoopbackRoute::body(kCatalogue).cutAfter(20)
                               << "Status:RSS Data Not Retrieved: ";
    QTest::newRow("past the cap")
        << LoopbackRoute::generated(RSSSearch::kMaxBytes + 1024 * 1024)
        << "Status:RSS Data Not Retrieved: The catalogue is larger than 16 MB";
}

void TestRssSearch::failedTransfers()
{
    QFETCH(LoopbackRoute, route);
    QFETCH(QString, status);
    // An older catalogue is written first, so the test can show that a failed transfer leaves it
    // untouched.
    QDir().mkpath(f->folders.userDir());
    QFile old(f->folders.userDir() + "/RSSdata.dll");
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("[RSS]\r\nFeedName=Old\r\nURL=http://old.test/\r\n");
    old.close();
    f->server.addRoute("/LiveV2/RSS.bin", route);
    RSSFeeder *reader = f->openReader();
    reader->openCatalogue();
    auto *search = qobject_cast<RSSSearch *>(Forms::instance().loaded("RSSSearch"));
    QVERIFY(search);
    QSignalSpy listed(search, &RSSSearch::catalogueListed);
    // The wait is twice openCatalogue's, leaving time for the body past the cap to stream.
    QVERIFY(listed.wait(20000));
    // catalogueListed carries -1 when the transfer fails, and the list stays empty.
    QCOMPARE(listed.last().at(0).toInt(), -1);
    QVERIFY2(labelText(search, "status").startsWith(status),
             qPrintable(labelText(search, "status")));
    QCOMPARE(child<QListWidget>(search, "List1")->count(), 0);
    // The catalogue of the last good transfer is kept as it was.
    QCOMPARE(readFileBytes(f->folders.userDir() + "/RSSdata.dll"),
             QByteArray("[RSS]\r\nFeedName=Old\r\nURL=http://old.test/\r\n"));
}

void TestRssSearch::closingDuringTheDownloadIsSafe()
{
    // The route sends 10 bytes and then stalls, so the transfer is still open when the window
    // closes.
    f->server.addRoute("/LiveV2/RSS.bin", LoopbackRoute::body(kCatalogue).stallAfter(10));
    RSSFeeder *reader = f->openReader();
    // The spy lets each case wait until the server has the request, so the close happens during
    // the transfer.
    QSignalSpy request(&f->server, &LoopbackHttpServer::requestReceived);

    // The catalogue window alone.
    reader->openCatalogue();
    QPointer<QWidget> search = Forms::instance().loaded("RSSSearch");
    QVERIFY(request.wait(5000));
    QTRY_COMPARE(labelText(search, "status"),
                 QStringLiteral("Status:Retrieving RSS Data From Server...Please Wait"));
    child<QPushButton>(search, "Command2")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(search.isNull());
    // The server's open connections must drop to 0, so closing the window ends the transfer, and
    // the partial bytes are never saved as RSSdata.dll.
    QTRY_COMPARE(f->server.openConnections(), 0);
    QVERIFY(!QFileInfo::exists(f->folders.userDir() + "/RSSdata.dll"));

    // The reader, with the catalogue window open over it.
    reader->openCatalogue();
    search = Forms::instance().loaded("RSSSearch");
    QVERIFY(request.wait(5000));
    // Closing the reader must also destroy the catalogue window open over it and close its
    // connection.
    reader->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f->reader.isNull());
    QVERIFY(search.isNull());
    QTRY_COMPARE(f->server.openConnections(), 0);
}

QTEST_MAIN(TestRssSearch)
#include "test_rss_search.moc"
