/*
 * Tests the page scraper functions on hand-written HTML, where entry builds one search result
 * block and kWatchPage holds a watch page with every detail marker. ListSearchResults must return
 * titles and ids in page order, skip malformed blocks and finish in bounded time on megabyte-sized
 * hostile input. ReadVideoInfo extracts each detail or leaves it empty, and GetURLs picks a stream
 * address from the format map or returns the one passed in. FirstSubMatch returns the first
 * capture group, and isWebAddress accepts only http or https addresses with a host.
 */
#include "video/video_scraper.h"

#include <QtTest>

namespace {

// One result entry as the site writes it.
QString entry(const QString &id, const QString &title)
{
    // The id appears in both the watch link and the thumbnail path; the title sits between the
    // title marker and </strong>, and the video-cell div closes the block.
    return QStringLiteral("<div class=\"video-entry yt-uix-hovercard\">\n"
                          " <a href=\"/watch?v=%1\"><img src=\"/vi/%1/default.jpg\"></a>\n"
                          " <strong class=\"hovercard-title\" >%2</strong>\n"
                          " <div class=\"video-cell\"></div>\n</div>\n")
        .arg(id, title);
}

// Carries every marker that ReadVideoInfo and GetURLs look for; readsEveryDetail and the first
// streamAddress row show what each part must yield.
const char kWatchPage[] =
    "<script>var swfArgs = {\"length_seconds\": \"125\", \"fmt_url_map\": "
    "\"34%7Chttp%3A%2F%2Fh%2Flow.flv%2C5%7Chttp%3A%2F%2Fh%2Fv.flv%3Fa%3D1%2526b%3D2\"};\n"
    "'VIDEO_TITLE': 'A/B\\\\C: it's (new)',\n</script>\n"
    "<a data-discoverbox-username=\"someone\" >someone</a>\n"
    "<span class=\"watch-video-added post-date\">May 5, 2009</span>\n"
    "<a onclick=\"track('VideoCategoryLink');\">Music</a>\n"
    "<div class=\"watch-video-desc description\"><b>x</b><span >Fine words</span></div>\n"
    "<div class=\"master-sprite ratingL ratingL-4%2E5\"></div>\n"
    "<span class=\"watch-view-count\">1%2C234</span>\n";

} // namespace

class TestVideoScraper : public QObject {
    Q_OBJECT
private slots:
    void listsEntriesInPageOrder();
    void searchResults_data();
    void searchResults();
    void hostilePagesStayLinear_data();
    void hostilePagesStayLinear();
    void readsEveryDetail();
    void detailsOfAnEmptyPage();
    void descriptionWithoutInnerSpan();
    void streamAddress_data();
    void streamAddress();
    void firstSubMatch_data();
    void firstSubMatch();
    void webAddresses_data();
    void webAddresses();
};

void TestVideoScraper::listsEntriesInPageOrder()
{
    const QString page = "<html><body>" + entry("id1", "First") + entry("id2", "Second") +
                         entry("id3", "Third") + "</body></html>";
    // Titles and ids are index-aligned lists in the order the entries appear.
    const SearchResults results = ListSearchResults(page);
    QCOMPARE(results.titles, (QStringList{"First", "Second", "Third"}));
    QCOMPARE(results.ids, (QStringList{"id1", "id2", "id3"}));
}

void TestVideoScraper::searchResults_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("ids");

    QTest::newRow("empty page") << "" << QStringList() << QStringList();
    QTest::newRow("garbage") << "<html>\x01\x02 nothing here</html>" << QStringList()
                             << QStringList();
    // Without the entry marker, title and id markers alone produce nothing.
    QTest::newRow("no entry marker")
        << "<strong class=\"hovercard-title\" >T</strong> watch?v=x\" video-cell" << QStringList()
        << QStringList();
    // An entry that never reaches video-cell is not a block, so its title is dropped.
    QTest::newRow("entry without a closing cell")
        << "video-entry yt-uix-hovercard watch?v=x\" hovercard-title\" >T</strong>" << QStringList()
        << QStringList();
    // A skipped block does not stop the scan; the next entry is still read.
    QTest::newRow("entry without title markers is skipped")
        << entry("id1", "One").replace("hovercard-title", "other-title") + entry("id2", "Two")
        << QStringList{"Two"} << QStringList{"id2"};
    QTest::newRow("empty title is skipped")
        << entry("id1", "") + entry("id2", "Two") << QStringList{"Two"} << QStringList{"id2"};
    // A title is kept even without an id, and an empty string holds its place so titles and ids
    // stay aligned.
    QTest::newRow("title without an id gets an empty id")
        << entry("id1", "One").replace("watch?v=", "view?v=") + entry("id2", "Two")
        << QStringList{"One", "Two"} << QStringList{"", "id2"};
    // The block's start and end markers match in any case, while the next row shows the inner
    // title and id markers must match case exactly.
    QTest::newRow("block markers in capitals")
        << entry("id1", "One")
               .replace("video-entry yt-uix-hovercard", "VIDEO-ENTRY YT-UIX-HOVERCARD")
               .replace("video-cell", "Video-Cell")
        << QStringList{"One"} << QStringList{"id1"};
    // The first block has no exact title marker and is skipped; the second has its title but not
    // watch?v=, so its id is empty.
    QTest::newRow("inner markers must match exactly")
        << entry("id1", "One").replace("hovercard-title\" >", "HOVERCARD-TITLE\" >") +
               entry("id2", "Two").replace("watch?v=", "WATCH?V=")
        << QStringList{"Two"} << QStringList{""};
    // The first block ends at its own video-cell before any title marker and yields nothing; the
    // title that follows belongs to the next block.
    QTest::newRow("title marker beyond the block is not taken")
        << QString("video-entry yt-uix-hovercard watch?v=a\" video-cell ") + entry("b", "B")
        << QStringList{"B"} << QStringList{"b"};
    // The title starts inside the block but </strong> comes only after video-cell, so the title is
    // refused rather than cut short.
    QTest::newRow("title end beyond the block is not taken")
        << QString("video-entry yt-uix-hovercard hovercard-title\" >Long video-cell</strong>")
        << QStringList() << QStringList();
    // No HTML entity decoding is applied to titles or ids.
    QTest::newRow("entities are left as they are")
        << entry("a&amp;b", "Tom &amp; Jerry") << QStringList{"Tom &amp; Jerry"}
        << QStringList{"a&amp;b"};
}

void TestVideoScraper::searchResults()
{
    QFETCH(QString, page);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, ids);
    const SearchResults results = ListSearchResults(page);
    QCOMPARE(results.titles, titles);
    QCOMPARE(results.ids, ids);
}

void TestVideoScraper::hostilePagesStayLinear_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<int>("expected");
    // Every entry marker would re-scan the rest of the page for its cell
    // and its title in a naive scraper.
    QTest::newRow("entry markers, one cell at the end") << "video-entry yt-uix-hovercard "
                                                        << "video-cell" << 0;
    // Blocks would hold "titles" up to a megabyte long: only those within a
    // title's length (1000 characters, 47 a unit) are taken.
    QTest::newRow("entry and title starts, the end at the end")
        << "video-entry yt-uix-hovercard hovercard-title\" >"
        << "</strong>video-cell" << 1000 / 47;
    // Overlapping blocks all find the one title (-1: one entry per unit).
    QTest::newRow("entry markers, then one entry")
        << "video-entry yt-uix-hovercard "
        << "hovercard-title\" >T</strong>video-cell" << -1;
    QTest::newRow("entry markers without any cell") << "video-entry yt-uix-hovercard "
                                                    << "" << 0;
}

void TestVideoScraper::hostilePagesStayLinear()
{
    QFETCH(QString, unit);
    QFETCH(QString, tail);
    QFETCH(int, expected);
    // Units repeat to about 2^20 characters, rounded down: a 29-character unit such as the entry
    // marker with its space repeats 36157 times.
    const int units = (1 << 20) / unit.size();
    const QString page = unit.repeated(units) + tail;
    // A negative expectation means one entry per unit, since every overlapping block reaches the
    // single title in the tail.
    if (expected < 0)
        expected = units;
    QElapsedTimer clock;
    clock.start();
    const SearchResults results = ListSearchResults(page);
    // Generous: a quadratic scan of this page takes minutes, a linear one
    // milliseconds.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    // Titles and ids must also have equal counts.
    QCOMPARE(results.titles.size(), expected);
    QCOMPARE(results.ids.size(), expected);
}

void TestVideoScraper::readsEveryDetail()
{
    const VideoInfo info = ReadVideoInfo(QString::fromUtf8(kWatchPage));
    // The expected title drops the slashes, backslash, colon, apostrophe and parentheses of the
    // raw VIDEO_TITLE, and the apostrophe inside the value does not end it.
    QCOMPARE(info.title, QStringLiteral("ABC its new"));
    QCOMPARE(info.author, QStringLiteral("someone"));
    QCOMPARE(info.date, QStringLiteral("May 5, 2009"));
    QCOMPARE(info.category, QStringLiteral("Music"));
    // The description comes from the inner span, skipping the bold text before it.
    QCOMPARE(info.description, QStringLiteral("Fine words"));
    QCOMPARE(info.length, QStringLiteral("125"));
    QCOMPARE(info.rating, QStringLiteral("4.5"));
    QCOMPARE(info.views, QStringLiteral("1,234"));
}

void TestVideoScraper::detailsOfAnEmptyPage()
{
    const VideoInfo info = ReadVideoInfo(QStringLiteral("<html>no markers</html>"));
    // Every field stays empty when its marker is absent; none gets a default.
    for (const QString &field : {info.title, info.author, info.date, info.category,
                                 info.description, info.length, info.rating, info.views})
        QVERIFY(field.isEmpty());
}

void TestVideoScraper::descriptionWithoutInnerSpan()
{
    // Without an inner span the description runs from the div's end to the first </span>, keeping
    // inner tags as they are.
    const VideoInfo info = ReadVideoInfo(
        QStringLiteral("<div class=\"watch-video-desc description\">All <b>of</b> it</span>"));
    QCOMPARE(info.description, QStringLiteral("All <b>of</b> it"));
}

void TestVideoScraper::streamAddress_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("address");
    // The map holds two pieces and the second piece's address is returned; the expected %26 shows
    // that only one round of percent-decoding is applied.
    QTest::newRow("two pieces: the second wins, decoded once")
        << QString::fromUtf8(kWatchPage) << "http://h/v.flv?a=1%26b=2";
    QTest::newRow("format codes do not matter")
        << "\"fmt_url_map\": \"99%7Chttp%3A%2F%2Fa%2C1%7Chttp%3A%2F%2Fb\""
        << "http://b";
    // 'junk' has no bar, so the scan stops there and the first address stands.
    QTest::newRow("a piece without a bar ends the scan")
        << "\"fmt_url_map\": \"5%7Chttp%3A%2F%2Fa%2Cjunk%2C6%7Chttp%3A%2F%2Fc\""
        << "http://a";
    // Only the first bar separates the format code; later bars belong to the address.
    QTest::newRow("address after the first bar only") << "\"fmt_url_map\": \"5|http://a/x|y\""
                                                      << "http://a/x|y";
    // The second argument comes back unchanged when the page has no map.
    QTest::newRow("no map keeps the previous address") << "<html></html>"
                                                       << "previous";
    // A trailing lone percent sign is dropped.
    QTest::newRow("map with a lone percent") << "\"fmt_url_map\": \"5|http://a/%\""
                                             << "http://a/";
    // Per the expected text, %zz keeps its characters while the incomplete %4 loses only its
    // percent sign.
    QTest::newRow("map with odd escapes") << "\"fmt_url_map\": \"5|http://a/%zz%4\""
                                          << "http://a/%zz4";
    // The map key must match case exactly.
    QTest::newRow("key in other case is no map") << "\"FMT_URL_MAP\": \"5|http://a\""
                                                 << "previous";
}

void TestVideoScraper::streamAddress()
{
    QFETCH(QString, page);
    QFETCH(QString, address);
    QCOMPARE(GetURLs(page, QStringLiteral("previous")), address);
}

void TestVideoScraper::firstSubMatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("result");
    // Only the first capture of the first match is returned.
    QTest::newRow("first match, first group") << "k=1 k=2"
                                              << "k=(\\d)"
                                              << "1";
    QTest::newRow("no match") << "abc"
                              << "x(\\d)"
                              << "";
    QTest::newRow("case-sensitive") << "K=1"
                                    << "k=(\\d)"
                                    << "";
    // An invalid pattern yields an empty string rather than an error.
    QTest::newRow("invalid pattern") << "abc"
                                     << "("
                                     << "";
    // The same pattern form that reads a format map's value, stopping at the closing quote.
    QTest::newRow("format map value") << "x \"fmt_url_map\": \"5|a,6|b\" y"
                                      << "\"fmt_url_map\": \"([^\"]+)"
                                      << "5|a,6|b";
}

void TestVideoScraper::firstSubMatch()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, result);
    QCOMPARE(FirstSubMatch(text, pattern), result);
}

// Only http and https are accepted, in any letter case, and only with a host and no blank; file
// paths, local files, disc and engine schemes and empty text are refused.
void TestVideoScraper::webAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("web");
    QTest::newRow("http") << "http://h/v.flv" << true;
    QTest::newRow("https with port") << "https://h:8443/v" << true;
    QTest::newRow("upper-case scheme") << "HTTP://h/v" << true;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("plain path") << "/home/user/video.flv" << false;
    QTest::newRow("disc") << "dvd://1" << false;
    QTest::newRow("engine scheme") << "av://lavfi:testsrc" << false;
    QTest::newRow("no host") << "http:///x" << false;
    QTest::newRow("blank inside") << "http://h/a b" << false;
    QTest::newRow("empty") << "" << false;
}

void TestVideoScraper::webAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, web);
    QCOMPARE(isWebAddress(address), web);
}

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestVideoScraper)
#include "test_video_scraper.moc"
