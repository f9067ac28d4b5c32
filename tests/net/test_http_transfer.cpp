/*
 * Tests HttpTransfer, an asynchronous HTTP client that emits stateChanged with TransferState
 * values, bodyDataAvailable, and finished with a success flag. A caller usually reacts to
 * ResponseCompleted by pulling the body through getChunk until it returns empty. ChunkLoop plays
 * that caller, and a QPointer lets it notice when the transfer is deleted during a read. A
 * loopback server with scripted routes produces normal, chunked, redirected, short, stalled,
 * silent and error responses. The tests also cover address checks, timeouts, cancelling or
 * deleting during a read, text decoding, the blocking openURL call and reuse of one object.
 */
#include "net/http_transfer.h"
#include "support/loopback_http_server.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

Q_DECLARE_METATYPE(LoopbackRoute)

namespace {

// Keeps each recorded stateChanged argument as an int, in the order emitted.
QList<int> statesOf(const QSignalSpy &spy)
{
    QList<int> states;
    for (const auto &args : spy)
        states << args.at(0).toInt();
    return states;
}

// The classic caller: on state 12, read 512-byte chunks until an empty one.
struct ChunkLoop {
    explicit ChunkLoop(HttpTransfer &t)
    {
        // Using t as the context object removes the handler when the transfer is destroyed.
        QObject::connect(&t, &HttpTransfer::stateChanged, &t, [this, &t](int state) {
            if (state != TransferState::ResponseCompleted)
                return;
            // getChunk can wait for data while events run, and a cancel or delete may happen then.
            // The guard tells the loop whether t still exists.
            QPointer<HttpTransfer> guard(&t);
            for (;;) {
                const QByteArray chunk = t.getChunk(512);
                // An empty chunk ends the loop. It marks the end of the body or a failure such as
                // a cut, timeout or cancel.
                if (chunk.isEmpty())
                    break;
                body += chunk;
                sizes << int(chunk.size());
                if (!guard)
                    return;
            }
            done = true;
            // Starts as true so that a loop which never reaches here cannot pass a "not executing"
            // check.
            stillExecutingAtEnd = t.stillExecuting();
        });
    }
    // Everything the loop received, in order.
    QByteArray body;
    // Length of each chunk, used to check the 512-byte slicing.
    QList<int> sizes;
    // Set only when the loop ended on an empty chunk with the transfer still alive.
    bool done = false;
    bool stillExecutingAtEnd = true;
};

} // namespace

class TestHttpTransfer : public QObject {
    Q_OBJECT
private slots:
    void headersChunksAndStates();
    void classicLoopOn1024Bytes();
    void bodiesThatEndWell_data();
    void bodiesThatEndWell();
    void bodiesThatFail_data();
    void bodiesThatFail();
    void moreDataThanAnnounced();
    void connectionRefused();
    void badAddresses_data();
    void badAddresses();
    void trimsAddressAndSendsPlainRequest();
    void timeoutInsideChunkLoop();
    void chunkLoopInQueuedCall();
    void cancelStream();
    void cancelWhileChunkLoopWaits();
    void destroyedWhileChunkLoopWaits();
    void textChunks();
    void openUrl();
    void openUrlDecodesCharset();
    void openUrlFailure();
    void slotIsReusable();
};

void TestHttpTransfer::headersChunksAndStates()
{
    LoopbackHttpServer server;
    const QByteArray data = LoopbackRoute::generatedBody(1500);
    server.addRoute("/f.bin", LoopbackRoute::body(data, "application/octet-stream"));

    HttpTransfer t;
    QSignalSpy states(&t, &HttpTransfer::stateChanged);
    QSignalSpy finished(&t, &HttpTransfer::finished);
    QVERIFY(t.execute(server.urlString("/f.bin"), "GET"));
    QVERIFY(t.stillExecuting());
    QCOMPARE(states.size(), 0); // nothing happens inside execute
    // QTRY polls while running the event loop, so the response arrives during these checks.
    QTRY_VERIFY(statesOf(states).contains(TransferState::ResponseCompleted));

    // Header lookup ignores case, and an absent header gives an empty string.
    QCOMPARE(t.getHeader("Content-Length"), QString("1500"));
    QCOMPARE(t.getHeader("content-type"), QString("application/octet-stream"));
    QCOMPARE(t.getHeader("X-Missing"), QString());
    QCOMPARE(t.httpStatus(), 200);
    QCOMPARE(t.contentLength(), 1500);
    QByteArray got;
    QList<int> sizes;
    // getChunk without an argument returns at most 512 bytes, so 1500 bytes come as 512, 512 and
    // 476.
    for (QByteArray c; !(c = t.getChunk()).isEmpty();) {
        got += c;
        sizes << int(c.size());
    }
    QCOMPARE(sizes, QList<int>({512, 512, 476}));
    QCOMPARE(got, data);
    QVERIFY(!t.failed());
    QVERIFY(t.bodyComplete());
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QVERIFY(!t.stillExecuting());
    const QList<int> seen = statesOf(states);
    // Disconnected is the last state and ResponseReceived comes before ResponseCompleted; a clean
    // run never reports Error.
    QCOMPARE(seen.last(), TransferState::Disconnected);
    QVERIFY(seen.indexOf(TransferState::ResponseReceived) <
            seen.indexOf(TransferState::ResponseCompleted));
    QVERIFY(!seen.contains(TransferState::Error));
    // Once the body is consumed, further reads stay empty.
    QVERIFY(t.getChunk().isEmpty());
}

// 1024 bytes is an exact multiple of 512: the loop must get two full chunks and then an empty one
// rather than wait.
void TestHttpTransfer::classicLoopOn1024Bytes()
{
    LoopbackHttpServer server;
    const QByteArray data = LoopbackRoute::generatedBody(1024);
    server.serve("/k", data);
    HttpTransfer t;
    ChunkLoop loop(t);
    t.execute(server.urlString("/k"));
    QTRY_VERIFY(loop.done);
    QCOMPARE(loop.sizes, QList<int>({512, 512}));
    QCOMPARE(loop.body, data);
    QVERIFY(!loop.stillExecutingAtEnd);
    QVERIFY(!t.failed());
}

void TestHttpTransfer::bodiesThatEndWell_data()
{
    QTest::addColumn<LoopbackRoute>("route");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray text = LoopbackRoute::generatedBody(5000);
    QTest::newRow("plain") << LoopbackRoute::body(text) << text;
    QTest::newRow("no content length") << LoopbackRoute::body(text).withoutContentLength() << text;
    QTest::newRow("chunked") << LoopbackRoute::body(text).chunked(700) << text;
    QTest::newRow("empty") << LoopbackRoute::body(QByteArray()) << QByteArray();
    // Three pieces with pauses between them, and a 13-byte announced length that matches
    // "one,two,three".
    QTest::newRow("slow pieces")
        << LoopbackRoute::pieces({{0, "one,"}, {30, "two,"}, {30, "three"}}).announceLength(13)
        << QByteArray("one,two,three");
    // The redirect must be followed to /target, whose body is the expected result.
    QTest::newRow("redirect") << LoopbackRoute::redirect("/target") << QByteArray("moved here");
    const QByteArray big = LoopbackRoute::generatedBody(3 * 1024 * 1024 + 5);
    // Three megabytes plus 5 bytes through the 64 KiB read buffer set below, so the buffer refills
    // many times.
    QTest::newRow("3 MB through a small buffer") << LoopbackRoute::body(big) << big;
}

void TestHttpTransfer::bodiesThatEndWell()
{
    QFETCH(LoopbackRoute, route);
    QFETCH(QByteArray, expected);
    LoopbackHttpServer server;
    server.addRoute("/body", route);
    server.serve("/target", "moved here");
    HttpTransfer t;
    t.setReadBufferSize(64 * 1024);
    ChunkLoop loop(t);
    QSignalSpy finished(&t, &HttpTransfer::finished);
    t.execute(server.urlString("/body"));
    // For the empty body the loop may never set done, so finishing alone is accepted for that row.
    QTRY_VERIFY_WITH_TIMEOUT(loop.done || (finished.size() == 1 && expected.isEmpty()), 20000);
    QVERIFY2(!t.failed(), qPrintable(t.errorString()));
    // Checking sizes first gives a short message on mismatch; QVERIFY on the bytes keeps a 3 MB
    // body out of the log.
    QCOMPARE(loop.body.size(), expected.size());
    QVERIFY(loop.body == expected);
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(finished.at(0).at(0).toBool());
}

void TestHttpTransfer::bodiesThatFail_data()
{
    QTest::addColumn<LoopbackRoute>("route");
    QTest::addColumn<bool>("headersAccepted"); // state 12 raised before the failure
    QTest::addColumn<bool>("timedOut");
    QTest::addColumn<QString>("errorPart");
    const QByteArray data(4000, 'd');
    // An empty errorPart is contained in any message, so that row checks only that the text is
    // non-empty.
    QTest::newRow("cut short") << LoopbackRoute::body(data).cutAfter(1500) << true << false << "";
    QTest::newRow("announced larger")
        << LoopbackRoute::body(data).announceLength(9000) << true << false << "";
    QTest::newRow("stall") << LoopbackRoute::body(data).stallAfter(700) << true << true
                           << "timed out";
    // The server accepts the request but never replies, so the failure comes before any headers.
    QTest::newRow("never answers") << LoopbackRoute::silent() << false << true << "timed out";
    QTest::newRow("404") << LoopbackRoute::status(404, "<p>gone</p>") << false << false << "404";
    QTest::newRow("500") << LoopbackRoute::status(500, "<p>oops</p>") << false << false << "500";
    // The route redirects to itself, so following redirects must give up with an error.
    QTest::newRow("redirect loop") << LoopbackRoute::redirect("/body") << false << false << "";
}

void TestHttpTransfer::bodiesThatFail()
{
    QFETCH(LoopbackRoute, route);
    QFETCH(bool, headersAccepted);
    QFETCH(bool, timedOut);
    QFETCH(QString, errorPart);
    LoopbackHttpServer server;
    server.addRoute("/body", route);
    HttpTransfer t;
    // A short timeout makes the stall and silent rows fail quickly.
    t.setTimeout(400);
    // Connected before the chunk loop, so states raised inside the loop's
    // handler are recorded after the 12 that started it.
    QSignalSpy states(&t, &HttpTransfer::stateChanged);
    QSignalSpy finished(&t, &HttpTransfer::finished);
    ChunkLoop loop(t);
    t.execute(server.urlString("/body"));
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QVERIFY(t.failed());
    QVERIFY(!t.bodyComplete());
    QVERIFY(!t.stillExecuting());
    QVERIFY(!t.errorString().isEmpty());
    QVERIFY2(t.errorString().contains(errorPart), qPrintable(t.errorString()));
    QCOMPARE(t.timedOut(), timedOut);
    QCOMPARE(statesOf(states).last(), TransferState::Error);
    QCOMPARE(statesOf(states).contains(TransferState::ResponseCompleted), headersAccepted);
    if (headersAccepted) {
        // ChunkLoop ends on the empty chunk that follows the failure.
        QVERIFY(loop.done); // the loop ended on an empty chunk
        // The reader never receives more than actually arrived.
        QVERIFY(loop.body.size() <= t.bytesReceived());
    }
    QVERIFY(t.getChunk().isEmpty());
}

void TestHttpTransfer::moreDataThanAnnounced()
{
    // The announced length bounds the body: the surplus never reaches the reader.
    LoopbackHttpServer server;
    // Sends 3000 bytes but announces only 1000.
    server.addRoute("/more", LoopbackRoute::body(QByteArray(3000, 'm')).announceLength(1000));
    HttpTransfer t;
    ChunkLoop loop(t);
    QSignalSpy finished(&t, &HttpTransfer::finished);
    t.execute(server.urlString("/more"));
    QVERIFY(finished.wait(10000));
    QTRY_VERIFY(loop.done);
    QCOMPARE(loop.body.size(), 1000);
    // Bytes past the announced length are not counted as received.
    QCOMPARE(t.bytesReceived(), 1000);
}

void TestHttpTransfer::connectionRefused()
{
    HttpTransfer t;
    QSignalSpy states(&t, &HttpTransfer::stateChanged);
    QSignalSpy finished(&t, &HttpTransfer::finished);
    // execute accepts a well-formed address to a closed port and returns true; the refusal comes
    // later as an Error state and finished.
    QVERIFY(t.execute(QString("http://127.0.0.1:%1/x").arg(LoopbackHttpServer::closedPort())));
    QVERIFY(finished.wait(10000));
    QVERIFY(t.failed());
    QVERIFY2(t.errorString().contains("refused", Qt::CaseInsensitive), qPrintable(t.errorString()));
    QCOMPARE(statesOf(states).last(), TransferState::Error);
    QVERIFY(!statesOf(states).contains(TransferState::ResponseCompleted));
    QVERIFY(t.getChunk().isEmpty());
    // A failed connection leaves no headers to read.
    QCOMPARE(t.getHeader("Content-Length"), QString());
}

void TestHttpTransfer::badAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("blank inside") << "http://127.0.0.1/a file.txt";
    QTest::newRow("blank in host") << "http://exa mple.com/";
    QTest::newRow("unknown scheme") << "gopher://127.0.0.1/";
    // Well-formed addresses with schemes other than http are rejected just like malformed ones.
    QTest::newRow("ftp") << "ftp://127.0.0.1/file";
    QTest::newRow("local file") << "file:///etc/passwd";
    QTest::newRow("no host") << "http:///path";
    // Only whitespace, which trimming reduces to nothing.
    QTest::newRow("empty") << "   ";
    QTest::newRow("plain words") << "not an address";
}

void TestHttpTransfer::badAddresses()
{
    QFETCH(QString, address);
    HttpTransfer t;
    QSignalSpy states(&t, &HttpTransfer::stateChanged);
    QSignalSpy finished(&t, &HttpTransfer::finished);
    // The check is synchronous: false is returned and failed() and errorString are set before
    // execute returns.
    QVERIFY(!t.execute(address));
    QVERIFY(!t.stillExecuting());
    QVERIFY(t.failed());
    QVERIFY(t.errorString().startsWith("Not a valid web address"));
    // finished and a single Error state still follow through the event loop, as for other
    // failures.
    QVERIFY(finished.wait(5000));
    QCOMPARE(statesOf(states), QList<int>({TransferState::Error}));
    QVERIFY(t.getChunk().isEmpty());
    // The blocking call rejects the same address and returns empty text.
    QCOMPARE(t.openURL(address), QString());
}

void TestHttpTransfer::trimsAddressAndSendsPlainRequest()
{
    LoopbackHttpServer server;
    server.serve("/t", "trimmed");
    HttpTransfer t;
    ChunkLoop loop(t);
    // Leading spaces and a trailing line break are trimmed before parsing, and the request path is
    // plain "/t".
    t.execute("  " + server.urlString("/t") + " \r\n");
    QTRY_VERIFY(loop.done);
    QCOMPARE(loop.body, QByteArray("trimmed"));
    const LoopbackRequest r = server.lastRequest();
    QCOMPARE(r.method, QByteArray("GET"));
    QCOMPARE(r.path, QString("/t"));
    // Uncompressed answers: the bytes counted are the bytes announced.
    QCOMPARE(r.header("Accept-Encoding"), QByteArray("identity"));
    QVERIFY(r.header("User-Agent").startsWith("Tuneloom/"));
}

void TestHttpTransfer::timeoutInsideChunkLoop()
{
    LoopbackHttpServer server;
    // Only 100 bytes are sent before the server stalls.
    server.addRoute("/s", LoopbackRoute::body(QByteArray(2000, 's')).stallAfter(100));
    HttpTransfer t;
    t.setTimeout(300);
    ChunkLoop loop(t);
    t.execute(server.urlString("/s"));
    // The loop receives the 100 bytes, then the timeout ends it on an empty chunk.
    QTRY_VERIFY(loop.done);
    QCOMPARE(loop.body, QByteArray(100, 's'));
    QVERIFY(t.failed());
    QVERIFY(t.timedOut());
    // A timeout reports this exact text.
    QCOMPARE(t.errorString(), QString("The operation timed out"));
}

void TestHttpTransfer::chunkLoopInQueuedCall()
{
    // A reader whose loop runs inside a queued call still sees the whole body.
    LoopbackHttpServer server;
    const QByteArray data = LoopbackRoute::generatedBody(2 * 1024 * 1024);
    server.serve("/q", data);
    HttpTransfer t;
    // The 2 MiB body far exceeds the 32 KiB buffer, and the reader starts only after the queued
    // call runs. Data that arrives meanwhile must not be lost.
    t.setReadBufferSize(32 * 1024);
    t.setTimeout(5000);
    QByteArray got;
    bool done = false;
    connect(
        &t, &HttpTransfer::stateChanged, &t,
        [&](int state) {
            if (state != TransferState::ResponseCompleted)
                return;
            for (QByteArray c; !(c = t.getChunk()).isEmpty();)
                got += c;
            done = true;
        },
        Qt::QueuedConnection);
    t.execute(server.urlString("/q"));
    QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
    QVERIFY2(!t.failed(), qPrintable(t.errorString()));
    QVERIFY(got == data);
}

void TestHttpTransfer::cancelStream()
{
    LoopbackHttpServer server;
    // An endless stream with no Content-Length, so only cancel can end it.
    server.addRoute("/radio", LoopbackRoute::icyStream(2000, {"A", "B"}, 1, 10));
    HttpTransfer t;
    QSignalSpy states(&t, &HttpTransfer::stateChanged);
    QSignalSpy data(&t, &HttpTransfer::bodyDataAvailable);
    QSignalSpy finished(&t, &HttpTransfer::finished);
    t.execute(server.urlString("/radio"));
    // Waits until the first body data is ready, so cancel hits a running transfer.
    QVERIFY(data.wait(5000));
    QCOMPARE(t.getHeader("icy-metaint"), QString("2000"));
    QCOMPARE(t.getHeader("Content-Length"), QString());
    // With no announced length, contentLength is -1.
    QCOMPARE(t.contentLength(), -1);
    QVERIFY(t.stillExecuting());
    t.cancel();
    // cancel takes effect at once, not on a later event.
    QVERIFY(!t.stillExecuting());
    QVERIFY(t.cancelled());
    QVERIFY(t.failed());
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    // A cancel reports failure through finished but does not raise the Error state.
    QVERIFY(!statesOf(states).contains(TransferState::Error));
    QVERIFY(t.getChunk().isEmpty());
    // The cancel also closes the connection on the server side.
    QTRY_COMPARE(server.openConnections(), 0);
}

void TestHttpTransfer::cancelWhileChunkLoopWaits()
{
    LoopbackHttpServer server;
    // 300 bytes go out at once, then a 60 s pause keeps the loop waiting.
    server.addRoute("/slow", LoopbackRoute::pieces({{0, QByteArray(300, 'a')}, {60000, "late"}}));
    HttpTransfer t;
    ChunkLoop loop(t);
    // Like the Cancel button: handled while the loop waits for data.
    connect(&server, &LoopbackHttpServer::requestReceived, &t,
            [&t] { QTimer::singleShot(200, &t, [&t] { t.cancel(); }); });
    t.execute(server.urlString("/slow"));
    QTRY_VERIFY(loop.done);
    // The loop keeps what arrived and ends on the empty chunk that follows the cancel.
    QCOMPARE(loop.body, QByteArray(300, 'a'));
    QVERIFY(t.cancelled());
    QVERIFY(t.failed());
}

void TestHttpTransfer::destroyedWhileChunkLoopWaits()
{
    LoopbackHttpServer server;
    server.addRoute("/slow", LoopbackRoute::pieces({{0, QByteArray(300, 'a')}, {60000, "late"}}));
    auto *t = new HttpTransfer;
    QPointer<HttpTransfer> guard(t);
    ChunkLoop loop(*t);
    connect(&server, &LoopbackHttpServer::requestReceived, t,
            [t] { QTimer::singleShot(200, t, [t] { delete t; }); });
    t->execute(server.urlString("/slow"));
    QTRY_VERIFY(!guard);
    // The bytes read before the deletion stay in the loop's buffer.
    QCOMPARE(loop.body, QByteArray(300, 'a'));
    QTRY_COMPARE(server.openConnections(), 0);
}

void TestHttpTransfer::textChunks()
{
    LoopbackHttpServer server;
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QString("Zoë ♫ line %1\n").arg(i);
    server.serve("/text", text.toUtf8(), "text/plain; charset=utf-8");
    HttpTransfer t;
    QString got;
    bool done = false;
    connect(&t, &HttpTransfer::stateChanged, &t, [&](int state) {
        if (state != TransferState::ResponseCompleted)
            return;
        // getChunkText returns decoded text, at most 1024 characters at a time. Since the joined
        // result must match, a character split between reads has to be decoded whole.
        for (QString c; !(c = t.getChunkText()).isEmpty();) {
            QVERIFY(c.size() <= 1024);
            got += c;
        }
        done = true;
    });
    t.execute(server.urlString("/text"));
    QTRY_VERIFY(done);
    QCOMPARE(got, text);
}

void TestHttpTransfer::openUrl()
{
    LoopbackHttpServer server;
    const QByteArray page = "<html><body>" + QByteArray(200000, 'p') + "</body></html>";
    // A 200 KB page sent in 4096-byte chunks after a short delay, so openURL must wait for many
    // reads.
    server.addRoute("/page", LoopbackRoute::body(page, "text/html").chunked(4096).respondAfter(50));
    HttpTransfer t;
    QSignalSpy states(&t, &HttpTransfer::stateChanged);
    // Timers keep firing while the call waits: the interface stays alive.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);
    // Blocks until the whole body has arrived and returns it as text.
    const QString body = t.openURL(server.urlString("/page"));
    QCOMPARE(body, QString::fromLatin1(page));
    QVERIFY(ticks > 0);
    QVERIFY(!t.stillExecuting());
    QVERIFY(!t.failed());
    // openURL consumes the body, leaving nothing for a later read.
    QCOMPARE(t.getChunkText(), QString());
    QTRY_VERIFY(statesOf(states).contains(TransferState::Disconnected));
    // The synchronous call does not invite a chunk loop.
    QVERIFY(!statesOf(states).contains(TransferState::ResponseCompleted));
}

void TestHttpTransfer::openUrlDecodesCharset()
{
    LoopbackHttpServer server;
    // The declared charset is used to decode the body.
    server.serve("/latin", "caf\xe9", "text/html; charset=ISO-8859-1");
    // With no charset given, the bytes decode as UTF-8.
    server.serve("/utf8", "caf\xc3\xa9", "text/html");
    HttpTransfer t;
    QCOMPARE(t.openURL(server.urlString("/latin")), QString("café"));
    QCOMPARE(t.openURL(server.urlString("/utf8")), QString("café"));
}

void TestHttpTransfer::openUrlFailure()
{
    LoopbackHttpServer server;
    server.addRoute("/missing", LoopbackRoute::status(404, "not here"));
    server.addRoute("/cut", LoopbackRoute::body(QByteArray(5000, 'c')).cutAfter(10));
    HttpTransfer t;
    // A 404 returns empty text, yet the status code can still be read afterwards.
    QCOMPARE(t.openURL(server.urlString("/missing")), QString());
    QVERIFY(t.failed());
    QCOMPARE(t.httpStatus(), 404);
    // A body cut after 10 bytes also returns empty text rather than the partial page, on the same
    // reused object.
    QCOMPARE(t.openURL(server.urlString("/cut")), QString());
    QVERIFY(t.failed());
}

void TestHttpTransfer::slotIsReusable()
{
    LoopbackHttpServer server;
    server.serve("/one", "first");
    server.serve("/two", "second");
    // This route accepts the request but never answers.
    server.addRoute("/quiet", LoopbackRoute::silent());
    HttpTransfer t;
    ChunkLoop loop(t);
    t.execute(server.urlString("/quiet"));
    // A new transfer abandons the one still running.
    t.execute(server.urlString("/one"));
    QTRY_VERIFY(loop.done);
    QCOMPARE(loop.body, QByteArray("first"));
    // Resets the loop's results; its handler stays connected for the next transfer.
    loop.done = false;
    loop.body.clear();
    t.execute(server.urlString("/two"));
    QTRY_VERIFY(loop.done);
    QCOMPARE(loop.body, QByteArray("second"));
}

QTEST_MAIN(TestHttpTransfer)
#include "test_http_transfer.moc"
