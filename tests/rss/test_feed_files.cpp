// The feed store, the parsing of feeds and the catalogue's pairing rule,
// without windows.
#include "platform/folders.h"
#include "rss/feed_catalogue.h"
#include "rss/feed_document.h"
#include "rss/feed_name_validator.h"
#include "rss/feed_store.h"
#include "support/test_folders.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>

namespace {

// The "<missing>" marker makes an unreadable file fail a comparison visibly.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Parent folders are created first; the result is true only when every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QByteArray rss(const QByteArray &items, const QByteArray &declaration = "<?xml version=\"1.0\"?>")
{
    return declaration +
           "\n<rss version=\"2.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
           "<channel><title>Feed</title>" +
           items + "</channel></rss>";
}

QByteArray item(const QByteArray &title)
{
    return "<item><title>" + title + "</title><link>http://example.test/" + title +
           "</link></item>";
}

// A single "<not loaded>" entry separates a failed load from a feed with no items.
QStringList titlesOf(const QByteArray &body, const QByteArray &contentType = QByteArray())
{
    FeedDocument document;
    if (!document.load(body, contentType))
        return {QStringLiteral("<not loaded>")};
    return document.titles();
}

// Restores a folder's permissions when the test ends, passed or not.
struct PermissionsGuard {
    QString path;
    QFile::Permissions saved;
    explicit PermissionsGuard(const QString &p) : path(p), saved(QFile::permissions(p)) {}
    ~PermissionsGuard() { QFile::setPermissions(path, saved); }
};

} // namespace

// Each private slot runs as a test; a slot ending in _data supplies the rows for the slot of the
// same name.
class TestFeedFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void feedAddress_data();
    void feedAddress();
    void feedNamesAreTheFilesAlphabetically();
    void createFeedStagesAndCopies();
    void createFeedReplacesAnExistingFeed();
    void badNamesWriteNothing_data();
    void badNamesWriteNothing();
    void deleteFeed();
    void readOnlyAppFolderUsesThePerUserFolder();
    void pageTemplate();
    void pageLinkCannotLeaveItsAttribute();
    void deepMarkupIsFlattened_data();
    void deepMarkupIsFlattened();

    void itemsInDocumentOrder();
    void otherFormatsListNothing_data();
    void otherFormatsListNothing();
    void dateRule_data();
    void dateRule();
    void missingChildren();
    void descriptionKeepsItsMarkup();
    void encodings_data();
    void encodings();
    void badInput_data();
    void badInput();
    void deepNestingInsideAnItem();

    void nameFilter_data();
    void nameFilter();
    void catalogueAddresses_data();
    void catalogueAddresses();
    void shippedFiles();

private:
    // Replaced before every test by init and dropped by cleanup, so no test sees another's files.
    std::unique_ptr<TestFolders> m_folders;
};

void TestFeedFiles::init()
{
    m_folders = std::make_unique<TestFolders>();
}

void TestFeedFiles::cleanup()
{
    m_folders.reset();
}

// Rules shown: only the first line counts, blanks around it are trimmed, CR is removed even inside
// it, a blank first line gives an empty address despite later lines, and the row named
// Windows-1252 expects byte E9 to read as é.
void TestFeedFiles::feedAddress_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("address");
    QTest::newRow("CR LF") << QByteArray("http://a.test/rss\r\n") << "http://a.test/rss";
    QTest::newRow("blanks around")
        << QByteArray("  http://a.test/rss \t\r\n") << "http://a.test/rss";
    QTest::newRow("later lines ignored")
        << QByteArray("http://a.test/one\r\nhttp://a.test/two\r\n") << "http://a.test/one";
    QTest::newRow("no line end") << QByteArray("http://a.test/rss") << "http://a.test/rss";
    QTest::newRow("stray CR inside")
        << QByteArray("http://a.test/\rrss\r\n") << "http://a.test/rss";
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("blank first line") << QByteArray("   \r\nhttp://a.test/rss\r\n") << "";
    QTest::newRow("Windows-1252") << QByteArray("http://a.test/caf\xE9\r\n")
                                  << QStringLiteral("http://a.test/caf\u00E9");
}

void TestFeedFiles::feedAddress()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, address);
    const QString path = m_folders->appFile("RSS/Feed");
    QVERIFY(writeFile(path, content));
    QCOMPARE(FeedStore::readFeedAddress(path), address);
    // A file that does not exist gives an empty string, not an error.
    QCOMPARE(FeedStore::readFeedAddress(m_folders->appFile("RSS/missing")), QString());
}

void TestFeedFiles::feedNamesAreTheFilesAlphabetically()
{
    // With a writable application folder the feed folder is its RSS subfolder.
    const QString folder = FeedStore::ensureFeedFolder();
    QCOMPARE(folder, m_folders->appFile("RSS"));
    QCOMPARE(FeedStore::feedNames(folder), QStringList());
    for (const char *name : {"zeta", "Alpha", "beta"})
        QVERIFY(writeFile(folder + "/" + name, "http://x.test/\r\n"));
    QVERIFY(QDir(folder).mkdir("Sub folder"));
    // Sorting ignores case, so "Alpha" comes before "beta"; the subfolder is not listed.
    QCOMPARE(FeedStore::feedNames(folder), (QStringList{"Alpha", "beta", "zeta"}));
}

void TestFeedFiles::createFeedStagesAndCopies()
{
    // An empty optional means success; the address plus CR LF lands both in the per-user folder
    // and in the application's RSS folder.
    QVERIFY(!FeedStore::createFeed("World News", "http://news.test/world.xml").has_value());
    QCOMPARE(readAll(m_folders->userDir() + "/World News"),
             QByteArray("http://news.test/world.xml\r\n"));
    QCOMPARE(readAll(m_folders->appFile("RSS/World News")),
             QByteArray("http://news.test/world.xml\r\n"));
}

void TestFeedFiles::createFeedReplacesAnExistingFeed()
{
    // The longer address is written first, so the exact compare afterwards shows the file was
    // truncated and no tail of the old address stays.
    QVERIFY(
        !FeedStore::createFeed("News", "http://old.test/a-much-longer-address.xml").has_value());
    QVERIFY(!FeedStore::createFeed("News", "http://new.test/").has_value());
    QCOMPARE(readAll(m_folders->appFile("RSS/News")), QByteArray("http://new.test/\r\n"));
    QCOMPARE(FeedStore::feedNames(FeedStore::feedFolder()), QStringList{"News"});
}

void TestFeedFiles::badNamesWriteNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent path") << "../../x";
    QTest::newRow("absolute") << "/etc/x";
    QTest::newRow("empty") << "";
    QTest::newRow("blank") << "   ";
    QTest::newRow("dot dot") << "..";
    // Every reserved name gets a row, and the next row uses other letter case, so matching must
    // ignore case.
    for (const QString &reserved : FeedStore::reservedNames())
        QTest::newRow(qPrintable("reserved " + reserved)) << reserved;
    QTest::newRow("reserved other case") << "rssdata.DLL";
}

void TestFeedFiles::badNamesWriteNothing()
{
    QFETCH(QString, name);
    // A file planted in the per-user folder lets the test check that a bad name neither overwrites
    // it nor adds anything beside it.
    QVERIFY(writeFile(m_folders->userDir() + "/Updt.dll", "[APP]\r\n"));
    const auto error = FeedStore::createFeed(name, "http://evil.test/");
    QVERIFY(error.has_value());
    QCOMPARE(error->number, 52);
    QCOMPARE(error->description, QStringLiteral("Bad file name or number"));
    QCOMPARE(readAll(m_folders->userDir() + "/Updt.dll"), QByteArray("[APP]\r\n"));
    QCOMPARE(QDir(m_folders->userDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"Updt.dll"});
    // These are the places a name such as "../../x" would reach if joined to either folder.
    QVERIFY(!QFile::exists(m_folders->appDir() + "/../x"));
    QVERIFY(!QFile::exists(QDir::cleanPath(m_folders->userDir() + "/../../x")));
    QCOMPARE(FeedStore::feedNames(FeedStore::feedFolder()), QStringList());
}

void TestFeedFiles::deleteFeed()
{
    QVERIFY(!FeedStore::createFeed("Sport", "http://sport.test/").has_value());
    QVERIFY(!FeedStore::deleteFeed("Sport").has_value());
    // Deleting removes only the application copy; the per-user copy is kept.
    QVERIFY(!QFile::exists(m_folders->appFile("RSS/Sport")));
    // The per-user copy stays.
    QVERIFY(QFile::exists(m_folders->userDir() + "/Sport"));

    const auto gone = FeedStore::deleteFeed("Sport");
    QVERIFY(gone.has_value());
    // A second delete of the same name reports 53, "File not found".
    QCOMPARE(gone->number, 53);
    QCOMPARE(gone->description, QStringLiteral("File not found"));
    // A name with a path part is refused with 52 on delete as well.
    QCOMPARE(FeedStore::deleteFeed("../Settings.ini")->number, 52);
}

void TestFeedFiles::readOnlyAppFolderUsesThePerUserFolder()
{
    // A shipped feed folder in an application folder nobody may write.
    QVERIFY(writeFile(m_folders->appFile("RSS/Demo"), "http://demo.test/feed.xml\r\n"));
    QVERIFY(writeFile(m_folders->appFile("html.png"), "png"));
    PermissionsGuard appGuard(m_folders->appDir());
    PermissionsGuard rssGuard(m_folders->appFile("RSS"));
    // Owner and group keep read and execute but lose write, so the folders can still be listed and
    // entered.
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
    QVERIFY(QFile::setPermissions(m_folders->appFile("RSS"), readOnly));
    QVERIFY(QFile::setPermissions(m_folders->appDir(), readOnly));

    const QString userFeeds = m_folders->userDir() + "/RSS";
    // Once the application folder cannot be written, both the feed folder and the page move to the
    // per-user folder.
    QCOMPARE(FeedStore::feedFolder(), userFeeds);
    QCOMPARE(FeedStore::pagePath(), m_folders->userDir() + "/Feed.html");
    FeedStore::prepare();
    // Seeded from the shipped folder; the page and its picture beside each other.
    QCOMPARE(FeedStore::feedNames(userFeeds), QStringList{"Demo"});
    QVERIFY(readAll(m_folders->userDir() + "/Feed.html").startsWith("<html>\r\n"));
    QCOMPARE(readAll(m_folders->userDir() + "/html.png"), QByteArray("png"));
    // The page is written only to the per-user folder.
    QVERIFY(!QFile::exists(m_folders->appFile("Feed.html")));

    QVERIFY(!FeedStore::createFeed("Added", "http://added.test/").has_value());
    QVERIFY(!FeedStore::deleteFeed("Demo").has_value());
    QCOMPARE(FeedStore::feedNames(userFeeds), QStringList{"Added"});
    // A deleted shipped feed is not seeded again.
    FeedStore::prepare();
    QCOMPARE(FeedStore::feedNames(userFeeds), QStringList{"Added"});
    // Deleting from the per-user folder leaves the shipped feed in the application folder
    // untouched.
    QVERIFY(QFile::exists(m_folders->appFile("RSS/Demo")));
}

// The page has 30 lines ending in CR LF, so splitting on LF gives 31 pieces, each keeping its CR
// and the last one empty.
void TestFeedFiles::pageTemplate()
{
    FeedStore::Headline h{"Big <i>news</i>", "http://news.test/1", "<p>Body</p>",
                          "Mon, 01 Jan 2024"};
    QVERIFY(FeedStore::writePage(h));
    const QByteArray page = readAll(m_folders->appFile("Feed.html"));
    const QList<QByteArray> lines = page.split('\n');
    QCOMPARE(lines.size(), 31); // 30 lines, each ending in CR LF
    QCOMPARE(page.count("\r\n"), 30);
    // The title goes in as given, markup included, both here and inside the strong element.
    QCOMPARE(lines.at(2), QByteArray("<title>Big <i>news</i></title>\r"));
    QCOMPARE(lines.at(5),
             QByteArray(
                 "body,td,th {color: #0FF;font-family: Verdana, Arial, Helvetica, sans-serif;}\r"));
    QCOMPARE(lines.at(16),
             QByteArray("<td width=\"2%\"><img src=\"html.png\" border=\"0\"></td>\r"));
    // The href value is not quoted, so the link is inserted without spaces or quotes of its own.
    QCOMPARE(lines.at(17),
             QByteArray("<td width=\"98%\"><a href=http://news.test/1 "
                        "target=\"_blank\"><strong>Big <i>news</i></strong></a></td>\r"));
    QCOMPARE(lines.at(21), QByteArray("<td><span class=\"style2\"><strong>Date:</strong> Mon, 01 "
                                      "Jan 2024</span></td>\r"));
    QCOMPARE(lines.at(25), QByteArray("<td><p>Body</p></td>\r"));
    QCOMPARE(lines.at(29), QByteArray("</html>\r"));

    // Empty fields, as the start-up writes it.
    QVERIFY(FeedStore::writePage({}));
    const QByteArray empty = readAll(m_folders->appFile("Feed.html"));
    QVERIFY(empty.contains("<title></title>\r\n"));
    // With empty fields the href has no value at all, leaving "href= " before target.
    QVERIFY(empty.contains("<a href= target=\"_blank\"><strong></strong></a>"));
}

void TestFeedFiles::pageLinkCannotLeaveItsAttribute()
{
    FeedStore::Headline h;
    // The link holds a space, a quote and angle brackets meant to close the attribute and the tag.
    h.link = "http://news.test/a b\"><script>x</script>";
    const QString page = FeedStore::pageHtml(h);
    // Those characters are percent-encoded (space %20, quote %22, < %3C, > %3E) while "/" stays,
    // so the unquoted href still ends at the space before target.
    QVERIFY(
        page.contains("<a href=http://news.test/a%20b%22%3E%3Cscript%3Ex%3C/script%3E target="));
}

// Markup up to 48 nested levels is kept verbatim; at 49 all tags are dropped and the text is
// escaped again, so "x & y" becomes "x &amp; y", while shallow plain text such as "a < b & c" is
// left alone.
void TestFeedFiles::deepMarkupIsFlattened_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain text") << "a < b & c"
                                << "a < b & c";
    QTest::newRow("usual markup") << "<p>Hi <b>there</b><br><img src=x></p>"
                                  << "<p>Hi <b>there</b><br><img src=x></p>";
    QTest::newRow("48 levels") << QString("<div>").repeated(48) + "x" +
                                      QString("</div>").repeated(48)
                               << QString("<div>").repeated(48) + "x" +
                                      QString("</div>").repeated(48);
    QTest::newRow("49 levels") << QString("<div>").repeated(49) + "x & y" +
                                      QString("</div>").repeated(49)
                               << "x &amp; y";
    // Void elements and closed siblings do not add depth, so 500 of each stay as they are.
    QTest::newRow("many void elements")
        << QString("<br>").repeated(500) + "x" << QString("<br>").repeated(500) + "x";
    QTest::newRow("many closed siblings")
        << QString("<b>x</b>").repeated(500) << QString("<b>x</b>").repeated(500);
    // A hundred unclosed blockquotes count as 100 levels, leaving only the text, trimmed at the
    // end.
    QTest::newRow("never closed") << QString("<blockquote>a ").repeated(100)
                                  << QString("a ").repeated(100).trimmed();
}

void TestFeedFiles::deepMarkupIsFlattened()
{
    QFETCH(QString, html);
    QFETCH(QString, shown);
    QCOMPARE(FeedStore::tameMarkup(html), shown);
}

void TestFeedFiles::itemsInDocumentOrder()
{
    // Duplicates are kept and titles are not sorted.
    const QByteArray body = rss(item("Zebra") + item("Apple") + item("Apple") + item("Mango"));
    QCOMPARE(titlesOf(body), (QStringList{"Zebra", "Apple", "Apple", "Mango"}));
    FeedDocument document;
    QVERIFY(document.load(body));
    // Indexes start at 0, so headline 2 is the second "Apple".
    QCOMPARE(document.headline(2).link, QStringLiteral("http://example.test/Apple"));
    // Four items give indexes 0 to 3.
    QCOMPARE(document.headline(4).title, QString()); // out of range: empty, no crash
}

// Each body is well-formed XML, so load succeeds, but items are listed only under an rss root
// element's channel.
void TestFeedFiles::otherFormatsListNothing_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("RSS 1.0") << QByteArray(
        "<?xml version=\"1.0\"?><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
        "xmlns=\"http://purl.org/rss/1.0/\"><channel><title>c</title></channel>"
        "<item><title>One</title></item></rdf:RDF>");
    QTest::newRow("Atom") << QByteArray(
        "<?xml version=\"1.0\"?><feed xmlns=\"http://www.w3.org/2005/Atom\">"
        "<title>c</title><entry><title>One</title></entry></feed>");
    QTest::newRow("rss deeper down")
        << QByteArray("<wrap><rss><channel><item><title>One</title></item></channel></rss></wrap>");
    QTest::newRow("empty channel") << rss("");
}

void TestFeedFiles::otherFormatsListNothing()
{
    QFETCH(QByteArray, body);
    FeedDocument document;
    QVERIFY(document.load(body));
    QCOMPARE(document.count(), 0);
}

// The date is the first pubDate or dc:date that is a direct child of the item, whichever comes
// first; otherwise "N/A".
void TestFeedFiles::dateRule_data()
{
    QTest::addColumn<QByteArray>("dates");
    QTest::addColumn<QString>("date");
    QTest::newRow("pubDate") << QByteArray("<pubDate>Tue, 02 Jan 2024 10:00:00 GMT</pubDate>")
                             << "Tue, 02 Jan 2024 10:00:00 GMT";
    QTest::newRow("dc:date") << QByteArray("<dc:date>2024-01-02T10:00:00Z</dc:date>")
                             << "2024-01-02T10:00:00Z";
    QTest::newRow("dc:date first")
        << QByteArray("<dc:date>first</dc:date><pubDate>second</pubDate>") << "first";
    QTest::newRow("pubDate first")
        << QByteArray("<pubDate>first</pubDate><dc:date>second</dc:date>") << "first";
    QTest::newRow("neither") << QByteArray("<date>not this</date>") << "N/A";
    QTest::newRow("nested deeper is not a child")
        << QByteArray("<extra><pubDate>inner</pubDate></extra>") << "N/A";
}

void TestFeedFiles::dateRule()
{
    QFETCH(QByteArray, dates);
    QFETCH(QString, date);
    FeedDocument document;
    QVERIFY(document.load(rss("<item><title>t</title>" + dates + "</item>")));
    QCOMPARE(document.headline(0).date, date);
}

void TestFeedFiles::missingChildren()
{
    FeedDocument document;
    QVERIFY(document.load(rss("<item><description>only text</description></item><item/>"
                              "<item><title>  Two\n   lines  </title></item>")));
    // The list shows "(No Title)" when a title is missing, and whitespace runs inside a title
    // collapse to one space with the ends trimmed.
    QCOMPARE(document.titles(), (QStringList{"(No Title)", "(No Title)", "Two lines"}));
    const FeedStore::Headline h = document.headline(1);
    // The headline itself keeps the empty title; only the date gets a placeholder, "N/A".
    QCOMPARE(h.title, QString());
    QCOMPARE(h.link, QString());
    QCOMPARE(h.description, QString());
    QCOMPARE(h.date, QStringLiteral("N/A"));
    QCOMPARE(document.headline(0).description, QStringLiteral("only text"));
}

void TestFeedFiles::descriptionKeepsItsMarkup()
{
    FeedDocument document;
    QVERIFY(document.load(rss("<item><title>A &amp; B</title><description><![CDATA[<p>Hello "
                              "<b>bold</b></p>]]></description></item>"
                              "<item><title>Escaped</title><description>&lt;i&gt;it&lt;/i&gt; and "
                              "<![CDATA[<u>more</u>]]></description></item>")));
    // Entities in the title are decoded to text.
    QCOMPARE(document.headline(0).title, QStringLiteral("A & B"));
    QCOMPARE(document.headline(0).description, QStringLiteral("<p>Hello <b>bold</b></p>"));
    // Escaped text and CDATA are joined into one description, so "&lt;i&gt;" turns into real
    // markup.
    QCOMPARE(document.headline(1).description, QStringLiteral("<i>it</i> and <u>more</u>"));
}

// The rows show an HTTP charset winning over the XML declaration, a declared ISO-8859-1 read as
// Windows-1252, bytes that are not valid UTF-8 read as a single-byte encoding even when UTF-8 is
// named, and an unknown name falling back to UTF-8.
void TestFeedFiles::encodings_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("title");
    const QString cafe = QStringLiteral("Caf\u00E9 \u00FCber");
    const QByteArray latin1 = "Caf\xE9 \xFC"
                              "ber";
    QTest::newRow("declared ISO-8859-1")
        << rss(item(latin1), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")
        << QByteArray("text/xml") << cafe;
    QTest::newRow("declared windows-1252")
        << rss(item("\x93quoted\x94 \x80"), "<?xml version='1.0' encoding='windows-1252'?>")
        << QByteArray() << QStringLiteral("\u201Cquoted\u201D \u20AC");
    QTest::newRow("ISO-8859-1 holds 1252 quotes")
        << rss(item("\x93q\x94"), "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>") << QByteArray()
        << QStringLiteral("\u201Cq\u201D");
    QTest::newRow("HTTP charset") << rss(item(latin1))
                                  << QByteArray("application/rss+xml; charset=ISO-8859-1") << cafe;
    QTest::newRow("HTTP charset wins over declaration")
        << rss(item(cafe.toUtf8()), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")
        << QByteArray("text/xml; charset=\"utf-8\"") << cafe;
    QTest::newRow("UTF-8 without declaration")
        << rss(item(cafe.toUtf8()), "") << QByteArray() << cafe;
    QTest::newRow("UTF-8 with BOM")
        << "\xEF\xBB\xBF" + rss(item(cafe.toUtf8())) << QByteArray() << cafe;
    QByteArray utf16;
    {
        // The document is built as text, then its UTF-16 code units are copied as raw bytes behind
        // the FF FE byte order mark.
        const QString text = QString::fromUtf8(
            rss(item(cafe.toUtf8()), "<?xml version=\"1.0\" encoding=\"UTF-16\"?>"));
        utf16 =
            "\xFF\xFE" + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    }
    QTest::newRow("UTF-16 with BOM") << utf16 << QByteArray() << cafe;
    QTest::newRow("UTF-16 without BOM") << utf16.mid(2) << QByteArray() << cafe;
    // Swapping each byte pair of the copy without the mark gives the other byte order, so both
    // orders must be found without a mark.
    QByteArray utf16be = utf16.mid(2);
    for (qsizetype i = 0; i + 1 < utf16be.size(); i += 2)
        std::swap(utf16be[i], utf16be[i + 1]);
    QTest::newRow("UTF-16 big-endian without BOM") << utf16be << QByteArray() << cafe;
    QTest::newRow("claims UTF-8, is Latin-1")
        << rss(item(latin1), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>") << QByteArray() << cafe;
    QTest::newRow("server says UTF-8, document says Latin-1")
        << rss(item(latin1), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")
        << QByteArray("text/xml; charset=utf-8") << cafe;
    QTest::newRow("unknown encoding name")
        << rss(item(cafe.toUtf8()), "<?xml version=\"1.0\" encoding=\"x-no-such\"?>")
        << QByteArray() << cafe;
}

void TestFeedFiles::encodings()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, title);
    QCOMPARE(titlesOf(body, contentType), QStringList{title});
}

void TestFeedFiles::badInput_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("parses");
    // Each failing row must leave an error text and no items; the HTML row is not well-formed
    // because br is never closed.
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("garbage") << QByteArray("\x01\x02 not xml at all <<<>>>") << false;
    QTest::newRow("HTML page") << QByteArray("<html><body><p>Not found<br></body></html>") << false;
    const QByteArray whole = rss(item("One") + item("Two"));
    QTest::newRow("half a document") << whole.left(whole.size() / 2) << false;
    QTest::newRow("nested 100000 deep, unclosed")
        << QByteArray("<rss><channel>") + QByteArray("<a>").repeated(100000) << false;
    // lol1 is ten "&lol;" references and each later entity is ten of the one before, so a full
    // expansion of &lol9; would give 10^9 copies of "lol", 3×10^9 characters.
    QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY lol \"lol\">";
    for (int i = 1; i < 10; ++i)
        laughs += QStringLiteral("<!ENTITY lol%1 \"%2\">")
                      .arg(i)
                      .arg(QStringLiteral("&lol%1;")
                               .arg(i == 1 ? QString() : QString::number(i - 1))
                               .repeated(10))
                      .toUtf8();
    laughs += "]><rss><channel><item><title>&lol9;</title></item></channel></rss>";
    QTest::newRow("entity expansion") << laughs << true;
    // The entity points at a local system file; the checks below expect none of its text in the
    // title.
    QTest::newRow("external entity")
        << QByteArray(
               "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
               "<rss><channel><item><title>&x;</title></item></channel></rss>")
        << true;
}

void TestFeedFiles::badInput()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, parses);
    FeedDocument document;
    QString error;
    QCOMPARE(document.load(body, QByteArray(), &error), parses);
    if (!parses) {
        QVERIFY(!error.isEmpty());
        QCOMPARE(document.count(), 0);
        return;
    }
    // Entities are never expanded nor fetched: the reference stays as text.
    QCOMPARE(document.count(), 1);
    // Under 16 characters leaves room for the six-character reference "&lol9;" but not for any
    // expansion.
    QVERIFY(document.titles().at(0).size() < 16);
    QVERIFY(!document.titles().at(0).contains("root:"));
}

void TestFeedFiles::deepNestingInsideAnItem()
{
    // Unlike the unclosed case in badInput, these 100000 levels are closed, so the document loads
    // and the description keeps only its text.
    const int depth = 100000;
    const QByteArray body =
        rss("<item><title>Deep</title><description>" + QByteArray("<a>").repeated(depth) + "core" +
            QByteArray("</a>").repeated(depth) + "</description></item>");
    FeedDocument document;
    QVERIFY(document.load(body));
    QCOMPARE(document.titles(), QStringList{"Deep"});
    QCOMPARE(document.headline(0).description, QStringLiteral("core"));
}

// Characters outside ASCII letters, digits, space and hyphen are removed instead of rejected, and
// the cursor moves back by the number removed before it: "a.b/c_d" at 7 loses three, leaving 4,
// while in "ab.c" at 1 nothing before the cursor goes.
void TestFeedFiles::nameFilter_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("keptPos");
    QTest::newRow("allowed") << "My Feed-2" << 9 << "My Feed-2" << 9;
    QTest::newRow("dot slash underscore") << "a.b/c_d" << 7 << "abcd" << 4;
    QTest::newRow("path pasted") << "../../etc" << 9 << "etc" << 3;
    QTest::newRow("cursor before dropped text") << "ab.c" << 1 << "abc" << 1;
    QTest::newRow("non-ASCII letters") << QStringLiteral("K\u00F6ln") << 4 << "Kln" << 3;
    QTest::newRow("tab and newline") << "a\tb\nc" << 5 << "abc" << 3;
}

void TestFeedFiles::nameFilter()
{
    QFETCH(QString, input);
    QFETCH(int, pos);
    QFETCH(QString, kept);
    QFETCH(int, keptPos);
    FeedNameValidator validator;
    // The filtered input is always Acceptable.
    QCOMPARE(validator.validate(input, pos), QValidator::Acceptable);
    QCOMPARE(input, kept);
    QCOMPARE(pos, keptPos);
}

// Each value that equals the name exactly, in any position, adds the value after it; a match in
// the last position adds nothing and sets the flag instead.
void TestFeedFiles::catalogueAddresses_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<bool>("lastLine");
    QTest::newRow("pair") << QStringList{"One", "http://one.test/", "Two", "http://two.test/"}
                          << "Two" << QStringList{"http://two.test/"} << false;
    QTest::newRow("name on the last line")
        << QStringList{"One", "http://one.test/", "Two"} << "Two" << QStringList() << true;
    QTest::newRow("later match of another key wins")
        << QStringList{"One", "http://one.test/", "note", "One", "http://later.test/"} << "One"
        << QStringList{"http://one.test/", "http://later.test/"} << false;
    QTest::newRow("exact case") << QStringList{"one", "http://x.test/"} << "One" << QStringList()
                                << false;
    QTest::newRow("no match") << QStringList{"One", "http://one.test/"} << "Three" << QStringList()
                              << false;
}

void TestFeedFiles::catalogueAddresses()
{
    QFETCH(QStringList, values);
    QFETCH(QString, name);
    QFETCH(QStringList, addresses);
    QFETCH(bool, lastLine);
    // The flag starts as the opposite of the expected value, so the comparison fails if
    // addressesFor never sets it.
    bool last = !lastLine;
    QCOMPARE(FeedCatalogue::addressesFor(values, name, &last), addresses);
    QCOMPARE(last, lastLine);
}

// Reads the source tree's shipped data folder, not the temporary folders.
void TestFeedFiles::shippedFiles()
{
    // A newcomer sees the demo feed: the shipped feed folder subscribes to it.
    const QString shipped = QStringLiteral(TUNELOOM_SOURCE_DIR "/data/RSS");
    const QStringList feeds = FeedStore::feedNames(shipped);
    QCOMPARE(feeds, QStringList{"Tuneloom News"});
    // The shipped feed's name must pass the same name check that new feeds pass.
    QVERIFY(FeedStore::isFeedName(feeds.first()));
    QCOMPARE(readAll(shipped + "/Tuneloom News"),
             QByteArray("http://127.0.0.1:8777/LiveV2/rss/tuneloom-news.xml\r\n"));
    // The page's picture.
    QVERIFY(!QImage(QStringLiteral(TUNELOOM_SOURCE_DIR "/data/html.png")).isNull());
}

// Runs without a GUI application object, since no window is shown here.
QTEST_GUILESS_MAIN(TestFeedFiles)
#include "test_feed_files.moc"
