/*
 * Checks HtmlView's navigation of about: pages, local files and remote pages served by a loopback
 * HTTP server, together with how it loads pictures, reports errors, shows link targets in the
 * status text and passes link clicks to Shell. Most checks read the view's QTextDocument back: its
 * plain text, the character colours and the image resources stored under a picture's address.
 * Mouse helpers send events straight to the viewport, so hover and click signals have fired by the
 * time they return. cleanup removes the Shell handler that some tests set.
 */
#include "html/html_view.h"
#include "platform/shell.h"
#include "support/loopback_http_server.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

namespace {

// Encodes a solid-colour image of the given size as PNG bytes, for served or written pictures.
QByteArray pngOf(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// True only when the file opened and every byte was written.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Foreground colour of the first character of `text` in the view.
QColor colourOf(HtmlView &view, const QString &text)
{
    // A null cursor means the text is absent, and then an invalid colour is returned.
    QTextCursor c = view.document()->find(text);
    if (c.isNull())
        return QColor();
    // charFormat() gives the format of the character before the position, so the cursor moves one
    // past the match's start.
    c.setPosition(c.selectionStart() + 1);
    return c.charFormat().foreground().color();
}

// The picture the document holds under a name (null when none).
QImage pictureOf(HtmlView &view, const QUrl &name)
{
    // A resource may be stored as a decoded image or as raw bytes. Bytes are decoded through
    // fromData, and a missing resource ends as a null image.
    const QVariant v = view.document()->resource(QTextDocument::ImageResource, name);
    if (v.canConvert<QImage>() && v.metaType() != QMetaType::fromType<QByteArray>())
        return v.value<QImage>();
    return QImage::fromData(v.toByteArray());
}

// Centre of the first character of text, in viewport coordinates; the text is expected to be
// present.
QPoint pointOf(HtmlView &view, const QString &text)
{
    QTextCursor c = view.document()->find(text);
    c.setPosition(c.selectionStart() + 1);
    return view.cursorRect(c).center();
}

// A button-free move, sent synchronously, as used for hover tests.
void moveTo(HtmlView &view, QPoint p)
{
    QMouseEvent move(QEvent::MouseMove, p, view.viewport()->mapToGlobal(p), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
}

// Press and release at one point, sent synchronously, so any anchorClicked has fired on return.
void clickAt(HtmlView &view, QPoint p)
{
    const QPoint g = view.viewport()->mapToGlobal(p);
    QMouseEvent press(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &release);
}

// The style block is wrapped in HTML comment markers, so its colours show only if the view unwraps
// them.
const char kCommentedStylePage[] = "<html><head><style type=\"text/css\"><!--\n"
                                   ".date { color: #808080; font-size: 8pt; }\n"
                                   "a { color: #cc0000; }\n"
                                   "--></style></head><body><p class=\"date\">Mon, 01 Jan 2024</p>"
                                   "<a href=\"http://example.com/\">headline</a></body></html>";

} // namespace

class TestHtmlView : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void unwrapCommentedStyles_data();
    void unwrapCommentedStyles();
    void aboutPage();
    void commentedStyleRenders();
    void localFile();
    void localFileMissing();
    void localFileWindows1252();
    void remotePageWithPictures();
    void remotePageGetsNoLocalFiles();
    void remotePageFailure();
    void newPageForgetsOldPictures();
    void hoveredLinkStatusText();
    void relativeLinkOnRemotePage();
    void linkClicks_data();
    void linkClicks();
};

void TestHtmlView::cleanup()
{
    // The link tests set handlers that capture a local list by reference, so the handler must not
    // outlive the test.
    Shell::setHandler(nullptr);
}

// Only comment markers directly inside style blocks are removed; the surrounding whitespace,
// comments outside styles and escaped text stay as they are.
void TestHtmlView::unwrapCommentedStyles_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("wrapped") << "<style><!-- p { color: red; } --></style><p>x</p>"
                             << "<style> p { color: red; } </style><p>x</p>";
    QTest::newRow("attributes and case") << "<STYLE type=\"text/css\">\n<!--\na{}\n-->\n</STYLE>"
                                         << "<STYLE type=\"text/css\">\n\na{}\n\n</STYLE>";
    QTest::newRow("plain style untouched") << "<style>p{}</style>"
                                           << "<style>p{}</style>";
    QTest::newRow("comments outside kept") << "<!-- note --><style><!--p{}--></style><!-- end -->"
                                           << "<!-- note --><style>p{}</style><!-- end -->";
    QTest::newRow("two blocks") << "<style><!--a{}--></style>x<style><!--b{}--></style>"
                                << "<style>a{}</style>x<style>b{}</style>";
    QTest::newRow("no style") << "<p>&lt;!-- text --&gt;</p>"
                              << "<p>&lt;!-- text --&gt;</p>";
}

void TestHtmlView::unwrapCommentedStyles()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(HtmlView::unwrapCommentedStyles(in), out);
}

// about: content is rendered synchronously, so documentComplete has already fired once when
// navigate returns.
void TestHtmlView::aboutPage()
{
    HtmlView view;
    QSignalSpy complete(&view, &HtmlView::documentComplete);
    const QString address = "about:<html><body><p>Hello <b>there</b></p></body></html>";
    view.navigate(address);
    QCOMPARE(complete.size(), 1);
    QCOMPARE(view.toPlainText(), QString("Hello there"));
    // locationURL keeps the whole about: address, markup included.
    QCOMPARE(view.locationURL(), address);
    QVERIFY(!view.busy());
    view.navigate("about:blank");
    QCOMPARE(view.toPlainText(), QString());
    // The about: scheme is recognised in any letter case.
    view.navigate("ABOUT:<p>upper</p>");
    QCOMPARE(view.toPlainText(), QString("upper"));
}

void TestHtmlView::commentedStyleRenders()
{
    HtmlView view;
    view.navigate(QString("about:") + kCommentedStylePage);
    QCOMPARE(colourOf(view, "Mon, 01"), QColor("#808080"));
    QCOMPARE(colourOf(view, "headline"), QColor("#cc0000"));
}

// The same page is opened both as a plain path and as a file URL. Its relative picture resolves
// against the file's folder, and the file on disk stays unchanged.
void TestHtmlView::localFile()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("pics"));
    QVERIFY(writeFile(dir.filePath("pics/FImg.png"), pngOf(20, 10, Qt::blue)));
    const QByteArray page =
        QByteArray(kCommentedStylePage).replace("</body>", "<img src=\"pics/FImg.png\"></body>");
    const QString path = dir.filePath("Feed.html");
    QVERIFY(writeFile(path, page));

    for (const QString &address : {path, QUrl::fromLocalFile(path).toString()}) {
        HtmlView view;
        QSignalSpy complete(&view, &HtmlView::documentComplete);
        view.navigate(address);
        QCOMPARE(complete.size(), 1);
        QVERIFY(view.toPlainText().contains("headline"));
        QCOMPARE(colourOf(view, "Mon, 01"), QColor("#808080"));
        QCOMPARE(pictureOf(view, QUrl("pics/FImg.png")).size(), QSize(20, 10));
    }
    // The file stays as written.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), page);
}

// A missing file reports navigateError at once and shows an error page; in silent mode it still
// reports the error, but the view stays blank.
void TestHtmlView::localFileMissing()
{
    QTemporaryDir dir;
    HtmlView view;
    QSignalSpy errors(&view, &HtmlView::navigateError);
    view.navigate(dir.filePath("none.html"));
    QCOMPARE(errors.size(), 1);
    QVERIFY(view.toPlainText().contains("could not be shown"));
    view.setSilent(true);
    QVERIFY(view.silent());
    view.navigate(dir.filePath("none.html"));
    QCOMPARE(errors.size(), 2);
    QCOMPARE(view.toPlainText(), QString());
}

void TestHtmlView::localFileWindows1252()
{
    // Pages saved on Windows without a charset: not valid UTF-8, so the
    // bytes 0x80-0x9F are the typographic marks of Windows-1252.
    QTemporaryDir dir;
    const QString path = dir.filePath("Old.html");
    QVERIFY(writeFile(path, "<html><body><p>\x93quoted\x94 \x80 5 caf\xE9</p></body></html>"));
    HtmlView view;
    view.navigate(path);
    QCOMPARE(view.toPlainText(), QString::fromUtf8("\u201Cquoted\u201D \u20AC 5 caf\u00E9"));
}

// The page declares iso-8859-1, so its byte \xe9 must read as "é". It uses one picture twice, one
// absolute picture and one that does not exist.
void TestHtmlView::remotePageWithPictures()
{
    LoopbackHttpServer server;
    server.serve("/img/thumb.png", pngOf(40, 30, Qt::red), "image/png");
    server.serve("/abs.png", pngOf(12, 60, Qt::green), "image/png");
    const QByteArray page = "<html><head><meta charset=\"iso-8859-1\"></head><body>"
                            "<p>Caf\xe9 list</p><img src=\"img/thumb.png\">"
                            "<img src=\"" +
                            server.urlString("/abs.png").toUtf8() +
                            "\"><img src=\"img/thumb.png\"><img src=\"/missing.png\">"
                            "</body></html>";
    server.serve("/dir/page.html", page, "text/html");
    server.serve("/dir/img/thumb.png", pngOf(40, 30, Qt::red), "image/png");

    HtmlView view;
    view.resize(400, 300);
    QSignalSpy complete(&view, &HtmlView::documentComplete);
    QSignalSpy pictures(&view, &HtmlView::pictureLoaded);
    view.navigate(server.urlString("/dir/page.html"));
    // Remote pages load asynchronously, so the view is busy right after navigate.
    QVERIFY(view.busy());
    QVERIFY(complete.wait(5000));
    QVERIFY(view.toPlainText().contains(QString("Café list")));
    // Only the two pictures that exist are counted; the repeated thumb loads once and the missing
    // one does not count.
    QTRY_COMPARE(pictures.size(), 2);
    QCOMPARE(view.loadedPictureCount(), 2);

    // The thumb is read with value<QImage>(), so it is stored as a decoded image.
    const QImage thumb = view.document()
                             ->resource(QTextDocument::ImageResource, QUrl("img/thumb.png"))
                             .value<QImage>();
    QCOMPARE(thumb.size(), QSize(40, 30));
    QCOMPARE(thumb.pixelColor(5, 5), QColor(Qt::red));
    const QImage abs = pictureOf(view, server.url("/abs.png"));
    QCOMPARE(abs.size(), QSize(12, 60));
    // The page was laid out again around the pictures.
    view.show(); // a hidden view is not laid out
    QTRY_VERIFY(view.document()->size().height() >= 60);
    // Relative addresses resolved against the page; one fetch per picture.
    QCOMPARE(server.requestCount("/dir/img/thumb.png"), 1);
    // /img/thumb.png is also served at the root, but no request reaches it, which shows that
    // "img/thumb.png" was resolved against /dir/.
    QCOMPARE(server.requestCount("/img/thumb.png"), 0);
    QCOMPARE(server.requestCount("/abs.png"), 1);
    QTRY_COMPARE(server.requestCount("/missing.png"), 1);
}

// A file-URL picture on a remote page is not loaded, while the same picture on an about: page is.
void TestHtmlView::remotePageGetsNoLocalFiles()
{
    QTemporaryDir dir;
    const QString local = dir.filePath("secret.png");
    QVERIFY(writeFile(local, pngOf(5, 5, Qt::black)));
    LoopbackHttpServer server;
    server.serve("/p.html",
                 "<p>remote</p><img src=\"" + QUrl::fromLocalFile(local).toEncoded() + "\">",
                 "text/html");
    HtmlView view;
    QSignalSpy complete(&view, &HtmlView::documentComplete);
    view.navigate(server.urlString("/p.html"));
    QVERIFY(complete.wait(5000));
    QVERIFY(pictureOf(view, QUrl::fromLocalFile(local)).isNull());
    // The same picture on a page of this computer is shown.
    view.navigate("about:<img src=\"" + QUrl::fromLocalFile(local).toString() + "\">");
    QCOMPARE(pictureOf(view, QUrl::fromLocalFile(local)).size(), QSize(5, 5));
}

// A 404 page's own body is not shown; the error's second argument names the status.
void TestHtmlView::remotePageFailure()
{
    LoopbackHttpServer server;
    server.addRoute("/gone.html", LoopbackRoute::status(404, "<p>server page</p>"));
    HtmlView view;
    QSignalSpy errors(&view, &HtmlView::navigateError);
    view.navigate(server.urlString("/gone.html"));
    QVERIFY(errors.wait(5000));
    QVERIFY(errors.at(0).at(1).toString().contains("404"));
    QVERIFY(view.toPlainText().contains("could not be shown"));
    QVERIFY(!view.toPlainText().contains("server page"));
    view.setSilent(true);
    view.navigate(server.urlString("/gone.html"));
    QVERIFY(errors.wait(5000));
    QCOMPARE(view.toPlainText(), QString());
    // An unsupported scheme fails synchronously, so the count reaches 3 without waiting.
    view.navigate("gopher://127.0.0.1/x");
    QCOMPARE(errors.size(), 3);
}

// The picture answers only after 300 ms; the test moves to a new page once the request has
// arrived. After the server's connections close, no picture may have been reported or counted.
void TestHtmlView::newPageForgetsOldPictures()
{
    LoopbackHttpServer server;
    server.addRoute("/slow.png",
                    LoopbackRoute::body(pngOf(8, 8, Qt::red), "image/png").respondAfter(300));
    HtmlView view;
    QSignalSpy pictures(&view, &HtmlView::pictureLoaded);
    QSignalSpy requested(&server, &LoopbackHttpServer::requestReceived);
    view.navigate("about:<img src=\"" + server.urlString("/slow.png") + "\">");
    QVERIFY(requested.wait(5000));
    view.navigate("about:<p>next page</p>");
    QTRY_COMPARE(server.openConnections(), 0);
    QCOMPARE(pictures.size(), 0);
    QCOMPARE(view.loadedPictureCount(), 0);
    QCOMPARE(view.toPlainText(), QString("next page"));
}

// Showing the view and waiting for exposure gives it a real layout, so points map to text.
void TestHtmlView::hoveredLinkStatusText()
{
    HtmlView view;
    view.resize(500, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.navigate("about:<p>before <a href=\"http://example.com/watch?v=1\">the link</a></p>"
                  "<p>after</p><p>far away text</p>");
    QSignalSpy status(&view, &HtmlView::statusTextChange);
    moveTo(view, pointOf(view, "the link"));
    // Hovering a link reports its address once, and leaving it reports an empty string.
    QTRY_COMPARE(status.size(), 1);
    QCOMPARE(status.at(0).at(0).toString(), QString("http://example.com/watch?v=1"));
    moveTo(view, pointOf(view, "far away"));
    QTRY_COMPARE(status.size(), 2);
    QCOMPARE(status.at(1).at(0).toString(), QString());
}

// A relative link on a remote page is shown and opened as an absolute address. The click goes to
// Shell as "web", and the view itself never fetches the page.
void TestHtmlView::relativeLinkOnRemotePage()
{
    LoopbackHttpServer server;
    server.serve("/dir/page.html", "<p><a href=\"other.html?x=1\">next video</a></p>", "text/html");
    QStringList calls;
    Shell::setHandler([&](const QString &kind, const QString &target) {
        calls << kind + " " + target;
        return true;
    });
    HtmlView view;
    view.resize(500, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy complete(&view, &HtmlView::documentComplete);
    view.navigate(server.urlString("/dir/page.html"));
    QVERIFY(complete.wait(5000));
    const QString absolute = server.urlString("/dir/other.html?x=1");
    QSignalSpy status(&view, &HtmlView::statusTextChange);
    moveTo(view, pointOf(view, "next video"));
    QTRY_COMPARE(status.size(), 1);
    QCOMPARE(status.at(0).at(0).toString(), absolute);
    clickAt(view, pointOf(view, "next video"));
    QCOMPARE(calls, QStringList({"web " + absolute}));
    QCOMPARE(server.requestCount("/dir/other.html"), 0);
}

// Only http and https links reach Shell. A relative link on an about: page has no base to resolve
// against, so it opens nothing.
void TestHtmlView::linkClicks_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("opened"); // empty: nothing opens
    QTest::newRow("http") << "http://example.com/a?b=1"
                          << "http://example.com/a?b=1";
    QTest::newRow("https") << "https://example.com/"
                           << "https://example.com/";
    QTest::newRow("file") << "file:///etc/passwd"
                          << "";
    QTest::newRow("javascript") << "javascript:alert(1)"
                                << "";
    QTest::newRow("mailto") << "mailto:someone@example.com"
                            << "";
    QTest::newRow("relative on about page") << "page.html"
                                            << "";
}

void TestHtmlView::linkClicks()
{
    QFETCH(QString, href);
    QFETCH(QString, opened);
    QStringList calls;
    Shell::setHandler([&](const QString &kind, const QString &target) {
        calls << kind + " " + target;
        return true;
    });
    HtmlView view;
    view.resize(500, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QString address = "about:<p><a href=\"" + href + "\">click here</a></p>";
    view.navigate(address);
    QSignalSpy clicked(&view, &QTextBrowser::anchorClicked);
    clickAt(view, pointOf(view, "click here"));
    // anchorClicked fires for every link, even those that open nothing.
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(calls, opened.isEmpty() ? QStringList() : QStringList({"web " + opened}));
    // The view stays on its page.
    QCOMPARE(view.locationURL(), address);
    QCOMPARE(view.toPlainText(), QString("click here"));
}

QTEST_MAIN(TestHtmlView)
#include "test_html_view.moc"
