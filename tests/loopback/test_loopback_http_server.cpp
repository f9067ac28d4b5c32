/*
 * Exercises LoopbackHttpServer and LoopbackRoute on local ports. Each slot builds its own server,
 * registers routes and checks the answer in one of two ways: RawClient captures the exact bytes on
 * the wire, while fetch reads the same answer through QNetworkAccessManager to show how a real
 * HTTP client takes it. dechunk and icyTitles take chunked and ICY bodies apart, so the tests can
 * compare content. Requests are logged on the server and queried after the answer, and most wire
 * checks first wait for the connection to close.
 */
#include "support/loopback_http_server.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A bare client that records exactly what came over the wire.
class RawClient : public QObject {
public:
    // Connects on construction, and request may be called right away because the socket buffers
    // what is written until the connection is up. Every byte read is appended to received, and
    // closed becomes true on disconnect.
    explicit RawClient(quint16 port)
    {
        connect(&socket, &QTcpSocket::readyRead, this, [this] {
            received += socket.readAll();
            ++reads;
        });
        connect(&socket, &QTcpSocket::disconnected, this, [this] { closed = true; });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    void request(const QByteArray &method, const QByteArray &target,
                 const QByteArray &extra = QByteArray(), const QByteArray &body = QByteArray())
    {
        // Each line in extra must end with CRLF itself; the blank line that ends the head is added
        // in the write below.
        QByteArray r = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra;
        // Content-Length is only sent for a non-empty body.
        if (!body.isEmpty())
            r += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        socket.write(r + "\r\n" + body);
    }
    // The bytes before the first blank line; if no blank line has arrived yet, left(-1) returns
    // everything received so far.
    QByteArray head() const { return received.left(received.indexOf("\r\n\r\n")); }
    QByteArray body() const
    {
        const qsizetype at = received.indexOf("\r\n\r\n");
        // Empty until the blank line has arrived; after it, everything including chunk framing.
        return at < 0 ? QByteArray() : received.mid(at + 4);
    }
    bool headHas(const QByteArray &line) const
    {
        // Exact line match. Splitting on '\n' leaves '\r' on every line except the last, so the
        // last line is matched with endsWith. For example, the head "HTTP/1.1 200
        // OK\r\nContent-Length: 10" has no trailing CRLF on its last line.
        return head().split('\n').contains(line + "\r") || head().endsWith("\n" + line);
    }
    bool headHasName(const QByteArray &name) const
    {
        // Case-insensitive name match that needs a CRLF before the name, so the status line never
        // matches; "content-length" finds "Content-Length: 10".
        return head().toLower().contains("\r\n" + name.toLower() + ":");
    }

    QTcpSocket socket;
    QByteArray received;
    int reads = 0;
    bool closed = false;
};

// Parses hex size line, data and CRLF in turn. complete becomes true only when the zero-size chunk
// is followed by an empty trailer. For "a\r\n0123456789\r\n0\r\n\r\n": n=10 and at becomes
// 1+2+10+2=15; then n=0 with "\r\n\r\n" at 16 sets complete.
QByteArray dechunk(const QByteArray &in, bool *complete)
{
    QByteArray out;
    qsizetype at = 0;
    *complete = false;
    while (at < in.size()) {
        const qsizetype eol = in.indexOf("\r\n", at);
        if (eol < 0)
            break;
        bool ok = false;
        // A size line that is not hex ends the parse, keeping what was decoded so far.
        const qsizetype n = in.mid(at, eol - at).toLongLong(&ok, 16);
        if (!ok)
            break;
        if (n == 0) {
            *complete = in.mid(eol, 4) == "\r\n\r\n";
            break;
        }
        // A truncated last chunk gives only the bytes that exist; at then jumps past the end and
        // the loop stops with complete still false.
        out += in.mid(eol + 2, n);
        at = eol + 2 + n + 2;
    }
    return out;
}

// Splits an ICY body into audio byte count and the titles announced.
QStringList icyTitles(const QByteArray &body, int metaInt, qsizetype *audioBytes)
{
    QStringList titles;
    qsizetype at = 0;
    *audioBytes = 0;
    // Each block is metaInt audio bytes, one length byte counting 16-byte units, then metadata.
    // The loop only runs while the length byte after the next audio stretch exists, so a trailing
    // partial audio stretch is not counted.
    while (at + metaInt < body.size()) {
        *audioBytes += metaInt;
        at += metaInt;
        // For example, a length byte of 2 means 32 bytes of metadata; 0 means the block carries no
        // title.
        const int len = uchar(body.at(at)) * 16;
        const QByteArray meta = body.mid(at + 1, len);
        at += 1 + len;
        if (len > 0) {
            // The title is the text between "StreamTitle='" (13 characters) and the following
            // "';".
            const qsizetype s = meta.indexOf("StreamTitle='") + 13;
            titles << QString::fromUtf8(meta.mid(s, meta.indexOf("';", s) - s));
        }
    }
    return titles;
}

} // namespace

class TestLoopbackHttpServer : public QObject {
    Q_OBJECT
private slots:
    void servesBodyWithHeaders();
    void logsRequests();
    void headRequest();
    void servesFile();
    void unknownPathIs404();
    void statusCodes_data();
    void statusCodes();
    void generatedBody();
    void largeGeneratedBodyStreams();
    void withoutContentLength();
    void chunkedEncoding();
    void stall();
    void cutShort();
    void cutShortChunked();
    void wrongContentLength_data();
    void wrongContentLength();
    void silentRoute();
    void timedPieces();
    void icyStream();
    void redirect();
    void statusLineAndQueryRoutes();
    void respondAfter();
    void closedPortRefuses();
    void serverInOwnThread();

private:
    QByteArray fetch(const QUrl &url, QNetworkReply::NetworkError *error = nullptr,
                     int *status = nullptr, QNetworkReply **keep = nullptr);
    QNetworkAccessManager m_nam;
};

QByteArray TestLoopbackHttpServer::fetch(const QUrl &url, QNetworkReply::NetworkError *error,
                                         int *status, QNetworkReply **keep)
{
    // Allows the redirects that NoLessSafeRedirectPolicy permits, so the redirect test sees the
    // final target's body.
    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_nam.get(req);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // Waits for at most 10 s. On timeout it only warns, and error and status then reflect the
    // unfinished reply.
    if (!finished.wait(10000))
        qWarning() << "no answer from" << url;
    if (error)
        *error = reply->error();
    if (status)
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    // With keep, the caller owns the reply and must delete it; otherwise it is freed later through
    // the event loop.
    if (keep)
        *keep = reply;
    else
        reply->deleteLater();
    return body;
}

void TestLoopbackHttpServer::servesBodyWithHeaders()
{
    LoopbackHttpServer server;
    QVERIFY(server.isListening());
    QVERIFY(server.port() > 0);
    QCOMPARE(server.url("/a.txt").toString(),
             QString("http://127.0.0.1:%1/a.txt").arg(server.port()));
    server.addRoute("/a.txt",
                    LoopbackRoute::body("hello world", "text/plain").header("X-Test", "yes"));

    QNetworkReply *reply = nullptr;
    QNetworkReply::NetworkError error;
    int status = 0;
    QCOMPARE(fetch(server.url("/a.txt"), &error, &status, &reply), QByteArray("hello world"));
    QCOMPARE(error, QNetworkReply::NoError);
    QCOMPARE(status, 200);
    // "hello world" is 11 bytes.
    QCOMPARE(reply->rawHeader("Content-Length"), QByteArray("11"));
    QCOMPARE(reply->rawHeader("Content-Type"), QByteArray("text/plain"));
    QCOMPARE(reply->rawHeader("X-Test"), QByteArray("yes"));
    delete reply;
}

void TestLoopbackHttpServer::logsRequests()
{
    LoopbackHttpServer server;
    server.serve("/post", "ok");
    QSignalSpy received(&server, &LoopbackHttpServer::requestReceived);

    RawClient c(server.port());
    // The target carries a query and percent-encoding, so the logged target and path can be told
    // apart.
    c.request("POST", "/post?x=1%202", "X-Custom: abc\r\n", "payload");
    QVERIFY(received.wait(5000));
    // Waiting for the close keeps the two requests in a known order in the log.
    QTRY_VERIFY(c.closed);

    QNetworkRequest req(server.url("/fo%20o"));
    req.setRawHeader("X-Second", "2");
    QNetworkReply *reply = m_nam.get(req);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(5000));
    delete reply;

    QCOMPARE(server.requests().size(), 2);
    const LoopbackRequest first = server.requests().at(0);
    QCOMPARE(first.method, QByteArray("POST"));
    // target keeps the raw bytes, query included; path has the query removed and is decoded, as
    // "/fo%20o" becomes "/fo o" below.
    QCOMPARE(first.target, QByteArray("/post?x=1%202"));
    QCOMPARE(first.path, QString("/post"));
    QCOMPARE(first.version, QByteArray("HTTP/1.1"));
    // Header lookup ignores case: "x-custom" finds the "X-Custom" that was sent.
    QCOMPARE(first.header("x-custom"), QByteArray("abc"));
    QCOMPARE(first.body, QByteArray("payload"));
    QCOMPARE(server.lastRequest().path, QString("/fo o"));
    QCOMPARE(server.lastRequest().header("X-Second"), QByteArray("2"));
    QVERIFY(!server.lastRequest().hasHeader("X-Custom"));
    // With a path, only that path's requests are counted; without one, all of them.
    QCOMPARE(server.requestCount("/post"), 1);
    QCOMPARE(server.requestCount(), 2);
    server.clearRequests();
    QCOMPARE(server.requestCount(), 0);
}

void TestLoopbackHttpServer::headRequest()
{
    LoopbackHttpServer server;
    server.serve("/h", "0123456789");
    RawClient c(server.port());
    c.request("HEAD", "/h");
    QTRY_VERIFY(c.closed);
    // HEAD announces the body's 10 bytes but sends none of them.
    QVERIFY(c.headHas("Content-Length: 10"));
    QVERIFY(c.body().isEmpty());
}

void TestLoopbackHttpServer::servesFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pic.png");
    QByteArray content(100000, Qt::Uninitialized);
    // Bytes i*13 cut to char cover the whole byte range, so the body is not text.
    for (int i = 0; i < content.size(); ++i)
        content[i] = char(i * 13);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();

    LoopbackHttpServer server;
    server.serveFile("/pic.png", path, "image/png");
    // Registered for a file that does not exist; serving it gives 404.
    server.serveFile("/gone.png", dir.filePath("missing.png"), "image/png");
    QNetworkReply *reply = nullptr;
    QCOMPARE(fetch(server.url("/pic.png"), nullptr, nullptr, &reply), content);
    QCOMPARE(reply->rawHeader("Content-Type"), QByteArray("image/png"));
    delete reply;
    int status = 0;
    fetch(server.url("/gone.png"), nullptr, &status);
    QCOMPARE(status, 404);
}

void TestLoopbackHttpServer::unknownPathIs404()
{
    LoopbackHttpServer server;
    QNetworkReply::NetworkError error;
    int status = 0;
    fetch(server.url("/nothing"), &error, &status);
    QCOMPARE(status, 404);
    QCOMPARE(error, QNetworkReply::ContentNotFoundError);

    // The fallback answers every path that has no route, with 200.
    server.setFallback(LoopbackRoute::body("anything"));
    QCOMPARE(fetch(server.url("/nothing"), &error, &status), QByteArray("anything"));
    QCOMPARE(status, 200);
}

void TestLoopbackHttpServer::statusCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("statusLine");
    QTest::newRow("404") << 404 << QByteArray("HTTP/1.1 404 Not Found");
    QTest::newRow("500") << 500 << QByteArray("HTTP/1.1 500 Internal Server Error");
    QTest::newRow("503") << 503 << QByteArray("HTTP/1.1 503 Service Unavailable");
    QTest::newRow("204") << 204 << QByteArray("HTTP/1.1 204 No Content");
}

void TestLoopbackHttpServer::statusCodes()
{
    QFETCH(int, code);
    QFETCH(QByteArray, statusLine);
    LoopbackHttpServer server;
    // The 204 route gets an empty body.
    server.addRoute("/s", LoopbackRoute::status(code, code == 204 ? "" : "<p>page</p>"));
    RawClient c(server.port());
    c.request("GET", "/s");
    QTRY_VERIFY(c.closed);
    // The status line is the head up to its first '\r'.
    QCOMPARE(c.head().split('\r').first(), statusLine);
    int status = 0;
    fetch(server.url("/s"), nullptr, &status);
    QCOMPARE(status, code);
}

void TestLoopbackHttpServer::generatedBody()
{
    LoopbackHttpServer server;
    // 3,000,017 bytes; the last byte at index size-1 is also checked against generatedByte.
    const qint64 size = 3 * 1000 * 1000 + 17;
    server.addRoute("/gen", LoopbackRoute::generated(size));
    const QByteArray body = fetch(server.url("/gen"));
    QCOMPARE(body.size(), size);
    QVERIFY(body == LoopbackRoute::generatedBody(size));
    QCOMPARE(body.at(size - 1), LoopbackRoute::generatedByte(size - 1));
}

void TestLoopbackHttpServer::largeGeneratedBodyStreams()
{
    // 64 MB through a client that only counts: the server must keep up and
    // end with the exact length, without building the body first.
    LoopbackHttpServer server;
    // 64 * 1024 * 1024 = 67108864, the length the header must announce.
    const qint64 size = 64 * 1024 * 1024;
    server.addRoute("/big", LoopbackRoute::generated(size));
    QTcpSocket socket;
    qint64 total = 0;
    QByteArray headBuf;
    bool inBody = false;
    connect(&socket, &QTcpSocket::readyRead, this, [&] {
        QByteArray chunk = socket.readAll();
        // Bytes are kept only until the blank line is found; the bytes after it in the same read
        // are already body and are counted.
        if (!inBody) {
            headBuf += chunk;
            const qsizetype at = headBuf.indexOf("\r\n\r\n");
            if (at < 0)
                return;
            inBody = true;
            chunk = headBuf.mid(at + 4);
        }
        total += chunk.size();
    });
    QSignalSpy closed(&socket, &QTcpSocket::disconnected);
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    socket.write("GET /big HTTP/1.1\r\nHost: x\r\n\r\n");
    // Allows up to 60 s for the whole body to arrive and the server to close.
    QVERIFY(closed.wait(60000));
    QVERIFY(headBuf.contains("Content-Length: 67108864\r\n"));
    QCOMPARE(total, size);
}

void TestLoopbackHttpServer::withoutContentLength()
{
    LoopbackHttpServer server;
    server.addRoute("/n", LoopbackRoute::body("streamed to the end").withoutContentLength());
    RawClient c(server.port());
    c.request("GET", "/n");
    QTRY_VERIFY(c.closed);
    // Without a length, the body ends when the connection closes; RawClient and fetch both read
    // until the close.
    QVERIFY(!c.headHasName("Content-Length"));
    QCOMPARE(c.body(), QByteArray("streamed to the end"));
    QCOMPARE(fetch(server.url("/n")), QByteArray("streamed to the end"));
}

void TestLoopbackHttpServer::chunkedEncoding()
{
    LoopbackHttpServer server;
    const QByteArray text = "0123456789abcdefghijklmnopqrstuvwxyz";
    // 36 bytes in chunks of 10 give sizes 10, 10, 10 and 6; the first size line is the hex "a".
    server.addRoute("/c", LoopbackRoute::body(text).chunked(10));
    RawClient c(server.port());
    c.request("GET", "/c");
    QTRY_VERIFY(c.closed);
    QVERIFY(c.headHas("Transfer-Encoding: chunked"));
    QVERIFY(!c.headHasName("Content-Length"));
    QVERIFY(c.body().startsWith("a\r\n0123456789\r\n"));
    bool complete = false;
    QCOMPARE(dechunk(c.body(), &complete), text);
    QVERIFY(complete);
    QCOMPARE(fetch(server.url("/c")), text);
}

void TestLoopbackHttpServer::stall()
{
    LoopbackHttpServer server;
    // 300 of the 1000 announced bytes are sent, then nothing more.
    server.addRoute("/s", LoopbackRoute::body(QByteArray(1000, 'x')).stallAfter(300));
    RawClient c(server.port());
    c.request("GET", "/s");
    QTRY_COMPARE(c.body().size(), 300);
    QVERIFY(c.headHas("Content-Length: 1000"));
    // Nothing more comes and the connection stays open.
    QVERIFY(!QTest::qWaitFor([&] { return c.closed || c.body().size() > 300; }, 300));
    // The stalled connection still counts as open on the server.
    QCOMPARE(server.openConnections(), 1);
}

void TestLoopbackHttpServer::cutShort()
{
    LoopbackHttpServer server;
    server.addRoute("/cut", LoopbackRoute::body(QByteArray(1000, 'y')).cutAfter(400));
    RawClient c(server.port());
    c.request("GET", "/cut");
    QTRY_VERIFY(c.closed);
    QVERIFY(c.headHas("Content-Length: 1000"));
    QCOMPARE(c.body(), QByteArray(400, 'y'));
    QNetworkReply::NetworkError error;
    fetch(server.url("/cut"), &error);
    // The connection closes after 400 of the 1000 announced bytes, so the real client reports an
    // error.
    QVERIFY(error != QNetworkReply::NoError);
    QTRY_COMPARE(server.openConnections(), 0);
}

void TestLoopbackHttpServer::cutShortChunked()
{
    LoopbackHttpServer server;
    // Inside a chunk: the chunk is announced whole, part of it arrives.
    server.addRoute("/mid", LoopbackRoute::body(QByteArray(100, 'z')).chunked(30).cutAfter(45));
    // On a boundary: whole chunks, no closing empty chunk.
    server.addRoute("/edge", LoopbackRoute::body(QByteArray(100, 'z')).chunked(30).cutAfter(60));
    RawClient c(server.port());
    c.request("GET", "/mid");
    QTRY_VERIFY(c.closed);
    // The second chunk is announced as 1e (30) but only 15 of its bytes arrive, 30 + 15 = 45 in
    // all.
    QVERIFY(c.body().endsWith("\r\n1e\r\n" + QByteArray(15, 'z')));
    bool complete = true;
    QCOMPARE(dechunk(c.body(), &complete), QByteArray(45, 'z'));
    QVERIFY(!complete);

    RawClient e(server.port());
    e.request("GET", "/edge");
    QTRY_VERIFY(e.closed);
    // Cut at 60: exactly two whole 30-byte chunks, with no zero-size chunk after them.
    QCOMPARE(e.body(),
             "1e\r\n" + QByteArray(30, 'z') + "\r\n1e\r\n" + QByteArray(30, 'z') + "\r\n");
}

void TestLoopbackHttpServer::wrongContentLength_data()
{
    QTest::addColumn<qint64>("announced");
    QTest::newRow("larger") << qint64(500);
    QTest::newRow("smaller") << qint64(50);
}

void TestLoopbackHttpServer::wrongContentLength()
{
    QFETCH(qint64, announced);
    LoopbackHttpServer server;
    server.addRoute("/w", LoopbackRoute::body(QByteArray(200, 'w')).announceLength(announced));
    RawClient c(server.port());
    c.request("GET", "/w");
    QTRY_VERIFY(c.closed);
    // A wrong length, 500 or 50, is announced while 200 bytes are sent; RawClient reads until the
    // close, so it gets all 200 either way.
    QVERIFY(c.headHas("Content-Length: " + QByteArray::number(announced)));
    QCOMPARE(c.body(), QByteArray(200, 'w'));
}

void TestLoopbackHttpServer::silentRoute()
{
    LoopbackHttpServer server;
    server.addRoute("/quiet", LoopbackRoute::silent());
    QSignalSpy received(&server, &LoopbackHttpServer::requestReceived);
    RawClient c(server.port());
    c.request("GET", "/quiet");
    // The request is logged even though no answer is ever sent.
    QVERIFY(received.wait(5000));
    QVERIFY(!QTest::qWaitFor([&] { return c.closed || !c.received.isEmpty(); }, 300));
    QCOMPARE(server.openConnections(), 1);
    QSignalSpy closed(&server, &LoopbackHttpServer::connectionClosed);
    // The server closes its side only after the client leaves, and it signals connectionClosed.
    c.socket.disconnectFromHost();
    QVERIFY(closed.wait(5000));
    QCOMPARE(server.openConnections(), 0);
}

void TestLoopbackHttpServer::timedPieces()
{
    LoopbackHttpServer server;
    // Each pair is a wait followed by the bytes to send; the total goes out without a
    // Content-Length and ends with a close.
    server.addRoute("/p", LoopbackRoute::pieces({{0, "first;"}, {150, "second;"}, {150, "third"}}));
    QSignalSpy finished(&server, &LoopbackHttpServer::responseFinished);
    RawClient c(server.port());
    c.request("GET", "/p");
    QTRY_VERIFY(c.body().startsWith("first;"));
    // The later pieces are still to come when the first has arrived.
    QVERIFY(!c.body().contains("third"));
    QTRY_VERIFY(c.closed);
    QVERIFY(!c.headHasName("Content-Length"));
    QCOMPARE(c.body(), QByteArray("first;second;third"));
    QCOMPARE(finished.size(), 1);
    // responseFinished carries the path as its first argument.
    QCOMPARE(finished.at(0).at(0).toString(), QString("/p"));

    // Chunked pieces: one chunk per piece.
    server.addRoute("/pc", LoopbackRoute::pieces({{0, "abc"}, {10, "defgh"}}).chunked());
    RawClient c2(server.port());
    c2.request("GET", "/pc");
    QTRY_VERIFY(c2.closed);
    // One chunk per piece (3 and 5 bytes), followed by the closing zero-size chunk.
    QCOMPARE(c2.body(), QByteArray("3\r\nabc\r\n5\r\ndefgh\r\n0\r\n\r\n"));

    // A stream that goes quiet after its pieces.
    server.addRoute("/open", LoopbackRoute::pieces({{0, "data"}}).keepOpenAtEnd());
    RawClient c3(server.port());
    c3.request("GET", "/open");
    QTRY_COMPARE(c3.body(), QByteArray("data"));
    // keepOpenAtEnd leaves the connection open after the last piece.
    QVERIFY(!QTest::qWaitFor([&] { return c3.closed; }, 200));
}

void TestLoopbackHttpServer::icyStream()
{
    LoopbackHttpServer server;
    const int metaInt = 1000;
    server.addRoute(
        "/radio", LoopbackRoute::icyStream(metaInt, {"Artist - One", "Artist - Two"}, 2, 5, false));
    server.addRoute("/live", LoopbackRoute::icyStream(metaInt, {"A", "B"}, 1, 5, true));

    RawClient c(server.port());
    // The client asks for metadata with Icy-MetaData: 1, and the server logs that header.
    c.request("GET", "/radio", "Icy-MetaData: 1\r\n");
    QTRY_VERIFY(c.closed);
    QVERIFY(c.headHas("icy-metaint: 1000"));
    QVERIFY(c.headHas("Content-Type: audio/mpeg"));
    qsizetype audio = 0;
    QCOMPARE(icyTitles(c.body(), metaInt, &audio), QStringList({"Artist - One", "Artist - Two"}));
    // Four audio blocks of metaInt bytes arrive; two of them carry a title, and the others carry a
    // zero length byte.
    QCOMPARE(audio, 4 * metaInt);
    QCOMPARE(server.lastRequest().header("Icy-MetaData"), QByteArray("1"));

    // Endless: titles keep cycling until the client leaves.
    RawClient live(server.port());
    // No Icy-MetaData header is sent here, yet the body is still parsed with metaInt blocks.
    live.request("GET", "/live");
    QTRY_VERIFY_WITH_TIMEOUT(icyTitles(live.body(), metaInt, &audio).size() >= 5, 10000);
    QCOMPARE(icyTitles(live.body(), metaInt, &audio).mid(0, 5),
             QStringList({"A", "B", "A", "B", "A"}));
    QVERIFY(!live.closed);
    // abort drops the connection at once; the server's open count must return to 0.
    live.socket.abort();
    QTRY_COMPARE(server.openConnections(), 0);

    // "StreamTitle='a';" is 16 bytes, exactly one unit, so the length byte is 1 and no padding is
    // added.
    QCOMPARE(LoopbackRoute::icyMetadataBlock("a"), QByteArray("\x01StreamTitle='a';"));
    const QByteArray two = LoopbackRoute::icyMetadataBlock("ab");
    // "StreamTitle='ab';" is 17 bytes, rounded up to two units of 32 plus the length byte, making
    // 33; the 15 extra bytes are zeros.
    QCOMPARE(two.size(), 33);
    QCOMPARE(two.at(0), char(2));
    QVERIFY(two.endsWith(QByteArray(15, '\0')));
}

void TestLoopbackHttpServer::redirect()
{
    LoopbackHttpServer server;
    server.serve("/target", "arrived");
    server.addRoute("/old", LoopbackRoute::redirect("/target", 301));
    RawClient c(server.port());
    c.request("GET", "/old");
    QTRY_VERIFY(c.closed);
    QVERIFY(c.head().startsWith("HTTP/1.1 301 Moved Permanently"));
    // Location holds the absolute URL that urlString builds, not the bare path.
    QVERIFY(c.headHas("Location: " + server.urlString("/target").toUtf8()));

    server.clearRequests();
    QCOMPARE(fetch(server.url("/old")), QByteArray("arrived"));
    // Following the redirect sends exactly one request to each path.
    QCOMPARE(server.requestCount("/old"), 1);
    QCOMPARE(server.requestCount("/target"), 1);
}

void TestLoopbackHttpServer::statusLineAndQueryRoutes()
{
    LoopbackHttpServer server;
    // withStatusLine replaces the whole first line of the answer.
    server.addRoute("/s", LoopbackRoute::body("x").withStatusLine("ICY 200 OK"));
    server.serve("/q", "plain");
    // A route with a query matches only that exact query; other queries on the same path fall back
    // to the plain "/q" route.
    server.serve("/q?id=2", "two");
    RawClient c(server.port());
    c.request("GET", "/s");
    QTRY_VERIFY(c.closed);
    QVERIFY(c.head().startsWith("ICY 200 OK\r\n"));
    QCOMPARE(fetch(server.url("/q?id=2")), QByteArray("two"));
    QCOMPARE(fetch(server.url("/q?id=3")), QByteArray("plain"));
    server.removeRoute("/q");
    int status = 0;
    fetch(server.url("/q"), nullptr, &status);
    QCOMPARE(status, 404);
}

void TestLoopbackHttpServer::respondAfter()
{
    LoopbackHttpServer server;
    server.addRoute("/late", LoopbackRoute::body("late").respondAfter(150));
    QSignalSpy received(&server, &LoopbackHttpServer::requestReceived);
    RawClient c(server.port());
    c.request("GET", "/late");
    QVERIFY(received.wait(5000));
    // The request has been logged, but none of the answer has been sent yet.
    QVERIFY(c.received.isEmpty());
    QTRY_VERIFY(c.closed);
    QCOMPARE(c.body(), QByteArray("late"));
}

void TestLoopbackHttpServer::closedPortRefuses()
{
    // A port on which nothing listens, so connecting is refused rather than timing out.
    const quint16 port = LoopbackHttpServer::closedPort();
    QVERIFY(port > 0);
    QTcpSocket socket;
    QSignalSpy errors(&socket, &QTcpSocket::errorOccurred);
    socket.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(errors.wait(5000));
    QCOMPARE(socket.error(), QAbstractSocket::ConnectionRefusedError);
}

void TestLoopbackHttpServer::serverInOwnThread()
{
    // The setup lambda registers the route on the server that lives in the thread.
    LoopbackHttpServerThread thread([](LoopbackHttpServer &s) { s.serve("/t", "threaded"); });
    QVERIFY(thread.port() > 0);
    QCOMPARE(fetch(thread.url("/t")), QByteArray("threaded"));
    int count = 0;
    // run calls the lambda with the thread's server; count is read right after run returns.
    thread.run([&](LoopbackHttpServer &s) { count = s.requestCount("/t"); });
    QCOMPARE(count, 1);
}

QTEST_MAIN(TestLoopbackHttpServer)
#include "test_loopback_http_server.moc"
