#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QTcpServer;
class QThread;

using HttpHeaderList = QList<QPair<QByteArray, QByteArray>>;

// One body piece of a timed response: wait delayMs (counted from the
// previous piece, or from the headers for the first one), then send data.
struct LoopbackPiece {
    int delayMs = 0;
    QByteArray data;
};

// What the server answers on one path. Build it with one of the static
// makers, then adjust it with the chained modifiers, e.g.
//   LoopbackRoute::body("hello", "text/plain").chunked(2)
//   LoopbackRoute::generated(300 * 1024 * 1024)
//   LoopbackRoute::body(data).cutAfter(100)
class LoopbackRoute {
public:
    // Feeder of a live body: called with 0, 1, 2, ... every intervalMs;
    // an empty result ends the body (the connection is closed).
    using Feeder = std::function<QByteArray(int index)>;

    LoopbackRoute() = default;

    // A body held in memory.
    static LoopbackRoute body(const QByteArray &data,
                              const QByteArray &contentType = "text/plain; charset=utf-8");
    // A file read from disk as it is sent (a missing file answers 404).
    static LoopbackRoute file(const QString &path,
                              const QByteArray &contentType = "application/octet-stream");
    // A body of `size` bytes made on the fly (never held in memory); byte i
    // is generatedByte(i), so a client can check what it saved.
    static LoopbackRoute generated(qint64 size,
                                   const QByteArray &contentType = "application/octet-stream");
    // Any status, with an optional body (e.g. 404 with a small page).
    static LoopbackRoute status(int code, const QByteArray &data = QByteArray(),
                                const QByteArray &contentType = "text/html; charset=utf-8");
    // A redirect; a location starting with "/" is made absolute on this server.
    static LoopbackRoute redirect(const QString &location, int code = 302);
    // Accept the connection, read the request, never answer.
    static LoopbackRoute silent();
    // A body sent in timed pieces. No Content-Length unless announceLength()
    // is used; the connection closes after the last piece unless
    // keepOpenAtEnd() is used.
    static LoopbackRoute pieces(const QList<LoopbackPiece> &pieces,
                                const QByteArray &contentType = "application/octet-stream");
    // A live body produced by a feeder (see Feeder); no Content-Length.
    static LoopbackRoute feeder(Feeder next, int intervalMs,
                                const QByteArray &contentType = "application/octet-stream");
    // A radio stream with in-band titles: `icy-metaint: metaInt` and, after
    // every metaInt bytes of audio, a metadata block. Each title is carried
    // by blocksPerTitle blocks (the first announces it, the rest are empty
    // blocks as real servers send when the title is unchanged). One block
    // goes out every intervalMs. Ends after the last title unless endless,
    // in which case the titles repeat until the client leaves.
    static LoopbackRoute icyStream(int metaInt, const QStringList &titles, int blocksPerTitle = 2,
                                   int intervalMs = 20, bool endless = true,
                                   const QByteArray &stationName = "Loopback Radio");

    // Modifiers.
    LoopbackRoute &withStatus(int code, const QByteArray &reason = QByteArray());
    // Replaces the whole status line, e.g. "ICY 200 OK".
    LoopbackRoute &withStatusLine(const QByteArray &line);
    LoopbackRoute &header(const QByteArray &name, const QByteArray &value);
    LoopbackRoute &contentType(const QByteArray &type);
    // No Content-Length; the end of the body is the closing of the connection.
    LoopbackRoute &withoutContentLength();
    // Chunked transfer encoding, chunkSize bytes per chunk (pieces and feeder
    // output: one chunk per piece).
    LoopbackRoute &chunked(int chunkSize = 16);
    // Headers and the first n body bytes, then silence (the connection stays open).
    LoopbackRoute &stallAfter(qint64 n);
    // The full length is announced, n bytes are sent, then the connection
    // closes. With chunked(), a cut inside a chunk announces that chunk whole
    // and sends only part of it; a cut on a chunk boundary just leaves out
    // the closing empty chunk.
    LoopbackRoute &cutAfter(qint64 n);
    // Announces this Content-Length whatever the body is (a wrong one when it
    // differs); the body is sent whole, then the connection closes.
    LoopbackRoute &announceLength(qint64 n);
    // Waits ms before sending anything.
    LoopbackRoute &respondAfter(int ms);
    // After the last timed piece, keep the connection open (a stream that
    // went quiet) instead of closing it.
    LoopbackRoute &keepOpenAtEnd();

    // The value of byte i of a generated body.
    static char generatedByte(qint64 i)
    {
        // Periodic (prime period) so blocks can be cut from one buffer, mixed
        // so a lost or repeated block shows.
        const qint64 x = i % 65521;
        return char('a' + (x * 31 + x / 26 + x / 676) % 26);
    }
    // The first `size` bytes of a generated body, for checks on small sizes.
    static QByteArray generatedBody(qint64 size);
    // One ICY metadata block: length byte (in 16-byte units) + padded text.
    static QByteArray icyMetadataBlock(const QString &title);

private:
    friend class LoopbackConnection;
    friend class LoopbackHttpServer;

    enum class Source { Memory, File, Generated, Pieces, Feeder, None };
    enum class Limit { None, Stall, Cut };

    Source m_source = Source::Memory;
    int m_status = 200;
    QByteArray m_reason;
    QByteArray m_statusLine;
    QByteArray m_contentType;
    QByteArray m_data;
    QString m_filePath;
    qint64 m_generatedSize = 0;
    QList<LoopbackPiece> m_pieces;
    Feeder m_feeder;
    int m_intervalMs = 0;
    HttpHeaderList m_headers;
    QString m_redirect;
    bool m_silent = false;
    bool m_noContentLength = false;
    int m_chunkSize = 0; // 0: not chunked
    Limit m_limit = Limit::None;
    qint64 m_limitBytes = -1;
    qint64 m_announced = -1;
    int m_respondAfterMs = 0;
    bool m_keepOpenAtEnd = false;
};

// One request as the server read it.
struct LoopbackRequest {
    QByteArray method;
    QByteArray target;  // as sent: path and query
    QString path;       // decoded path without the query
    QByteArray version; // e.g. "HTTP/1.1"
    HttpHeaderList headers;
    QByteArray body;
    // Value of a header (name compared without case); empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
};

// A small HTTP/1.1 server on 127.0.0.1 with an ephemeral port, for tests.
// Event driven in the thread that creates it: the test's own event loop
// (QSignalSpy::wait, QTRY_COMPARE, a client's local loop) serves it. Each
// response closes its connection ("Connection: close"). Paths without a
// route answer 404.
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    explicit LoopbackHttpServer(QObject *parent = nullptr);
    ~LoopbackHttpServer() override;

    bool isListening() const;
    quint16 port() const;
    // http://127.0.0.1:<port><path>; path may hold a query.
    QUrl url(const QString &path = QStringLiteral("/")) const;
    QString urlString(const QString &path = QStringLiteral("/")) const;

    // A route matches the request path exactly; a route key holding "?"
    // matches path and query exactly and wins over a path-only key.
    void addRoute(const QString &path, const LoopbackRoute &route);
    void removeRoute(const QString &path);
    void serve(const QString &path, const QByteArray &body,
               const QByteArray &contentType = "text/plain; charset=utf-8");
    void serveFile(const QString &path, const QString &filePath,
                   const QByteArray &contentType = "application/octet-stream");
    // Answer for paths without a route (404 by default).
    void setFallback(const LoopbackRoute &route);

    // Requests read so far, oldest first.
    QList<LoopbackRequest> requests() const { return m_requests; }
    LoopbackRequest lastRequest() const;
    int requestCount(const QString &path = QString()) const;
    void clearRequests() { m_requests.clear(); }
    // Connections currently open (accepted and not yet closed).
    int openConnections() const { return m_openConnections; }

    // A port on 127.0.0.1 that nothing listens on (bound, then released):
    // connecting to it is refused.
    static quint16 closedPort();

signals:
    void requestReceived(const LoopbackRequest &request);
    // A response was fully handed to the socket (not emitted for stalls,
    // silent routes or cut bodies).
    void responseFinished(const QString &path);
    // A connection ended (either side closed it).
    void connectionClosed();

private:
    friend class LoopbackConnection;
    void onNewConnection();
    LoopbackRoute routeFor(const LoopbackRequest &request) const;
    void noteRequest(const LoopbackRequest &request);

    QTcpServer *m_server = nullptr;
    QHash<QString, LoopbackRoute> m_routes;
    LoopbackRoute m_fallback;
    QList<LoopbackRequest> m_requests;
    int m_openConnections = 0;
};

// Runs a LoopbackHttpServer in its own thread, so a client that blocks or
// keeps its own loop busy (a benchmark) does not share an event loop with
// it. setup runs in the server's thread before the constructor returns.
class LoopbackHttpServerThread {
public:
    explicit LoopbackHttpServerThread(
        const std::function<void(LoopbackHttpServer &)> &setup = nullptr);
    ~LoopbackHttpServerThread();
    LoopbackHttpServerThread(const LoopbackHttpServerThread &) = delete;
    LoopbackHttpServerThread &operator=(const LoopbackHttpServerThread &) = delete;

    quint16 port() const { return m_port; }
    QUrl url(const QString &path = QStringLiteral("/")) const;
    // Runs fn in the server's thread and waits for it.
    void run(const std::function<void(LoopbackHttpServer &)> &fn);

private:
    QThread *m_thread = nullptr;
    LoopbackHttpServer *m_server = nullptr;
    quint16 m_port = 0;
};
