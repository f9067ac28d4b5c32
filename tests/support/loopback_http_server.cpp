#include "loopback_http_server.h"

#include <QFile>
#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace {

// Bulk bodies go out in blocks of this size, and no more is queued while
// the socket holds this much unsent: a 300 MB body never sits in memory.
constexpr qint64 kBlockSize = 256 * 1024;
// With these values a socket holding 900 KB unsent still takes one more 256 KB block, so up to
// about 1.15 MB can be queued.
constexpr qint64 kHighWater = 1024 * 1024;
// Requests larger than this are not something a test sends; drop them.
constexpr qint64 kMaxRequestSize = 16 * 1024 * 1024;

// The generated body repeats with this (prime) period.
constexpr qint64 kPatternPeriod = 65521;

// Built once, on first call. For a block at body offset 200000, readBulk slices from 200000 %
// 65521 = 3437; 3437 + 262144 stays inside the 327665-byte buffer, so the slice is never short.
const QByteArray &patternBuffer()
{
    // One period plus one block, so any block is a single slice of it.
    static const QByteArray buffer = [] {
        QByteArray b(kPatternPeriod + kBlockSize, Qt::Uninitialized);
        for (qint64 i = 0; i < b.size(); ++i)
            b[i] = LoopbackRoute::generatedByte(i);
        return b;
    }();
    return buffer;
}

// Supplies the status-line phrase when a route sets none; codes not listed get the word "Status",
// so 418 becomes "HTTP/1.1 418 Status".
QByteArray reasonFor(int code)
{
    switch (code) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 304:
        return "Not Modified";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

// ---------------------------------------------------------------- routes

LoopbackRoute LoopbackRoute::body(const QByteArray &data, const QByteArray &contentType)
{
    LoopbackRoute r;
    r.m_source = Source::Memory;
    r.m_data = data;
    r.m_contentType = contentType;
    return r;
}

LoopbackRoute LoopbackRoute::file(const QString &path, const QByteArray &contentType)
{
    LoopbackRoute r;
    r.m_source = Source::File;
    r.m_filePath = path;
    r.m_contentType = contentType;
    return r;
}

LoopbackRoute LoopbackRoute::generated(qint64 size, const QByteArray &contentType)
{
    LoopbackRoute r;
    r.m_source = Source::Generated;
    r.m_generatedSize = size;
    r.m_contentType = contentType;
    return r;
}

LoopbackRoute LoopbackRoute::status(int code, const QByteArray &data, const QByteArray &contentType)
{
    // Built on body(), so the error page carries the given bytes and, unless tweaked, a
    // Content-Length of their size.
    LoopbackRoute r = body(data, contentType);
    r.m_status = code;
    return r;
}

LoopbackRoute LoopbackRoute::redirect(const QString &location, int code)
{
    // Source None gives length 0, so only headers go out, with "Content-Length: 0". startResponse
    // turns a location starting with '/' into an absolute URL on this server.
    LoopbackRoute r;
    r.m_source = Source::None;
    r.m_status = code;
    r.m_redirect = location;
    return r;
}

LoopbackRoute LoopbackRoute::silent()
{
    LoopbackRoute r;
    // onReadyRead records the request, then returns without answering, so the client waits until
    // it gives up or the connection is torn down.
    r.m_silent = true;
    return r;
}

LoopbackRoute LoopbackRoute::pieces(const QList<LoopbackPiece> &pieces,
                                    const QByteArray &contentType)
{
    LoopbackRoute r;
    r.m_source = Source::Pieces;
    r.m_pieces = pieces;
    r.m_contentType = contentType;
    return r;
}

LoopbackRoute LoopbackRoute::feeder(Feeder next, int intervalMs, const QByteArray &contentType)
{
    LoopbackRoute r;
    r.m_source = Source::Feeder;
    r.m_feeder = std::move(next);
    r.m_intervalMs = intervalMs;
    r.m_contentType = contentType;
    return r;
}

LoopbackRoute LoopbackRoute::icyStream(int metaInt, const QStringList &titles, int blocksPerTitle,
                                       int intervalMs, bool endless, const QByteArray &stationName)
{
    // A blocksPerTitle below 1 counts as 1. With 2 titles and 3 blocks each, total is 6; blocks 0
    // and 3 carry the titles.
    const int perTitle = qMax(1, blocksPerTitle);
    const int total = titles.size() * perTitle;
    auto next = [=](int index) -> QByteArray {
        if (titles.isEmpty() || (!endless && index >= total))
            return QByteArray();
        // The emptiness check above keeps total nonzero here. When endless, indices wrap: index 7
        // with total 6 is block 1 of the first title.
        const int inCycle = index % total;
        // Audio is a recognisable filler; only the metadata matters to clients.
        QByteArray block(metaInt, char(0x55));
        // Each block is metaInt audio bytes plus a metadata part: the title block on a title's
        // first block, otherwise a single zero length byte.
        if (inCycle % perTitle == 0)
            block += icyMetadataBlock(titles.at(inCycle / perTitle));
        else
            block += char(0);
        return block;
    };
    // Feeder mode sends one block per timer tick and ends when the lambda returns empty, so a
    // non-endless stream stops after total blocks.
    LoopbackRoute r = feeder(next, intervalMs, "audio/mpeg");
    r.header("icy-metaint", QByteArray::number(metaInt));
    r.header("icy-name", stationName);
    r.header("icy-br", "128");
    return r;
}

LoopbackRoute &LoopbackRoute::withStatus(int code, const QByteArray &reason)
{
    m_status = code;
    m_reason = reason;
    return *this;
}

LoopbackRoute &LoopbackRoute::withStatusLine(const QByteArray &line)
{
    m_statusLine = line;
    return *this;
}

LoopbackRoute &LoopbackRoute::header(const QByteArray &name, const QByteArray &value)
{
    m_headers.append({name, value});
    return *this;
}

LoopbackRoute &LoopbackRoute::contentType(const QByteArray &type)
{
    m_contentType = type;
    return *this;
}

LoopbackRoute &LoopbackRoute::withoutContentLength()
{
    m_noContentLength = true;
    return *this;
}

LoopbackRoute &LoopbackRoute::chunked(int chunkSize)
{
    // Sizes below 1 become 1. Any chunk size also suppresses the computed Content-Length in
    // startResponse.
    m_chunkSize = qMax(1, chunkSize);
    return *this;
}

LoopbackRoute &LoopbackRoute::stallAfter(qint64 n)
{
    // Negative counts become 0. Once that many body bytes have gone out, sending stops but the
    // socket stays open; cutAfter disconnects instead.
    m_limit = Limit::Stall;
    m_limitBytes = qMax<qint64>(0, n);
    return *this;
}

LoopbackRoute &LoopbackRoute::cutAfter(qint64 n)
{
    m_limit = Limit::Cut;
    m_limitBytes = qMax<qint64>(0, n);
    return *this;
}

LoopbackRoute &LoopbackRoute::announceLength(qint64 n)
{
    // startResponse sends this in place of the computed Content-Length whenever it is 0 or more,
    // even when it disagrees with the real body.
    m_announced = n;
    return *this;
}

LoopbackRoute &LoopbackRoute::respondAfter(int ms)
{
    // Negative delays become 0. After the full request arrives, the single-shot timer fires in the
    // Waiting phase and only then calls startResponse.
    m_respondAfterMs = qMax(0, ms);
    return *this;
}

LoopbackRoute &LoopbackRoute::keepOpenAtEnd()
{
    // finishBody then skips disconnectFromHost, leaving the close to the client.
    m_keepOpenAtEnd = true;
    return *this;
}

QByteArray LoopbackRoute::generatedBody(qint64 size)
{
    // Builds an expected body byte by byte from generatedByte, the same function patternBuffer
    // draws on.
    QByteArray b(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        b[i] = generatedByte(i);
    return b;
}

QByteArray LoopbackRoute::icyMetadataBlock(const QString &title)
{
    QByteArray text = "StreamTitle='" + title.toUtf8() + "';";
    // Length is counted in 16-byte units, capped at 255, with the text zero-padded to fill them.
    // "StreamTitle='Song';" is 19 bytes, so units = (19 + 15) / 16 = 2. The text pads to 32 bytes
    // and the block is 33 bytes, led by the byte 2. Text past 4080 bytes is cut.
    const int units = qMin(255, int((text.size() + 15) / 16));
    text = text.left(units * 16);
    text.append(QByteArray(units * 16 - text.size(), '\0'));
    return char(units) + text;
}

// --------------------------------------------------------------- requests

QByteArray LoopbackRequest::header(const QByteArray &name) const
{
    // Names compare case-insensitively and the first match wins. A missing header and an empty one
    // both give an empty array; hasHeader tells them apart.
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

bool LoopbackRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// ------------------------------------------------------------- connection

// One accepted connection: reads one request, answers it as its route says.
class LoopbackConnection : public QObject {
public:
    // The connection is the server's child and adopts the socket as its own, so deleting either
    // frees the socket. The open-connection count rises here and falls once, in onDisconnected or
    // the destructor, guarded by m_closed.
    LoopbackConnection(LoopbackHttpServer *server, QTcpSocket *socket)
        : QObject(server), m_server(server), m_socket(socket), m_timer(new QTimer(this))
    {
        m_socket->setParent(this);
        m_timer->setSingleShot(true);
        connect(m_socket, &QTcpSocket::readyRead, this, &LoopbackConnection::onReadyRead);
        connect(m_socket, &QTcpSocket::bytesWritten, this, &LoopbackConnection::pump);
        connect(m_socket, &QTcpSocket::disconnected, this, &LoopbackConnection::onDisconnected);
        connect(m_timer, &QTimer::timeout, this, &LoopbackConnection::onTimer);
        ++m_server->m_openConnections;
    }

    ~LoopbackConnection() override
    {
        // Signals are detached before abort(), so a disconnected signal from the abort cannot
        // reach onDisconnected on an object being destroyed.
        m_socket->disconnect(this);
        m_timer->stop();
        if (!m_closed)
            --m_server->m_openConnections;
        m_socket->abort();
    }

private:
    // Reading until the request is complete, Waiting during a respondAfter delay, Bulk while pump
    // feeds the body, Timed for pieces and feeder bodies, Done once nothing more is sent.
    enum class Phase { Reading, Waiting, Bulk, Timed, Done };

    void onReadyRead()
    {
        if (m_phase != Phase::Reading) {
            m_socket->readAll(); // a client talking after its request: ignore
            return;
        }
        m_in += m_socket->readAll();
        // The limit covers header and body together. Going over aborts the socket without an
        // answer and without recording the request.
        if (m_in.size() > kMaxRequestSize) {
            m_socket->abort();
            return;
        }
        if (!m_headerParsed) {
            // Parsing waits for the blank line; bytes after it are the start of the body and stay
            // in m_in.
            const qsizetype end = m_in.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            parseHeader(m_in.left(end));
            m_in.remove(0, end + 4);
            m_headerParsed = true;
        }
        // A missing or unparsable Content-Length gives 0, so such a request is complete as soon as
        // its header is.
        const qint64 need = m_request.header("Content-Length").trimmed().toLongLong();
        if (m_in.size() < need)
            return;
        // Bytes beyond the announced length are dropped.
        m_request.body = m_in.left(need);
        m_in.clear();
        m_phase = Phase::Waiting;
        // The request is recorded before its route is chosen, so silent routes still count in
        // requestCount.
        m_server->noteRequest(m_request);
        m_route = m_server->routeFor(m_request);
        if (m_route.m_silent)
            return;
        if (m_route.m_respondAfterMs > 0)
            m_timer->start(m_route.m_respondAfterMs);
        else
            startResponse();
    }

    void parseHeader(const QByteArray &head)
    {
        const QList<QByteArray> lines = head.split('\n');
        // The request line is split on single spaces into method, target and version; absent parts
        // become empty.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        m_request.method = first.value(0);
        m_request.target = first.value(1);
        m_request.version = first.value(2);
        // Trimming drops the carriage return left by splitting on '\n'. Lines without a colon, or
        // with one at the start, are skipped.
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                m_request.headers.append(
                    {line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        QByteArray target = m_request.target;
        if (target.startsWith("http://") || target.startsWith("https://")) {
            const QUrl u = QUrl::fromEncoded(target);
            target = u.path(QUrl::FullyEncoded).toLatin1();
            if (u.hasQuery())
                target += "?" + u.query(QUrl::FullyEncoded).toLatin1();
        }
        const qsizetype q = target.indexOf('?');
        // path is percent-decoded and excludes the query; target keeps the raw form, which
        // routeFor reads the query from.
        m_request.path = QUrl::fromPercentEncoding(q < 0 ? target : target.left(q));
    }

    void startResponse()
    {
        LoopbackRoute &r = m_route;
        if (r.m_source == LoopbackRoute::Source::File) {
            // A file that cannot be opened turns the route into the default 404 page. Because r
            // refers to m_route, readBulk and the headers follow the replacement, and the original
            // route's extra headers are gone.
            m_file.setFileName(r.m_filePath);
            if (!m_file.open(QIODevice::ReadOnly)) {
                r = LoopbackRoute::status(404, "<html><body>Not Found</body></html>");
            }
        }
        qint64 length = 0;
        switch (r.m_source) {
        case LoopbackRoute::Source::Memory:
            length = r.m_data.size();
            break;
        case LoopbackRoute::Source::File:
            length = m_file.size();
            break;
        case LoopbackRoute::Source::Generated:
            length = r.m_generatedSize;
            break;
        case LoopbackRoute::Source::None:
            length = 0;
            break;
        case LoopbackRoute::Source::Pieces:
        case LoopbackRoute::Source::Feeder:
            // -1 means no known length, so no computed Content-Length is sent. The body ends when
            // pieces run out or the feeder returns empty.
            length = -1;
            break;
        }
        m_total = length;

        // A custom status line replaces the whole line, version included.
        QByteArray head = r.m_statusLine;
        if (head.isEmpty()) {
            head = "HTTP/1.1 " + QByteArray::number(r.m_status) + " " +
                   (r.m_reason.isEmpty() ? reasonFor(r.m_status) : r.m_reason);
        }
        head += "\r\n";
        if (!r.m_contentType.isEmpty())
            head += "Content-Type: " + r.m_contentType + "\r\n";
        if (!r.m_redirect.isEmpty()) {
            const QString location =
                r.m_redirect.startsWith('/') ? m_server->urlString(r.m_redirect) : r.m_redirect;
            head += "Location: " + location.toUtf8() + "\r\n";
        }
        // With announceLength(10) and a 100-byte body, the header says 10. With chunking and no
        // announced length, only Transfer-Encoding is sent.
        if (r.m_announced >= 0)
            head += "Content-Length: " + QByteArray::number(r.m_announced) + "\r\n";
        else if (length >= 0 && !r.m_noContentLength && r.m_chunkSize == 0)
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        if (r.m_chunkSize > 0)
            head += "Transfer-Encoding: chunked\r\n";
        for (const auto &h : r.m_headers)
            head += h.first + ": " + h.second + "\r\n";
        // Every response closes its connection, so one connection carries one request.
        head += "Connection: close\r\n\r\n";
        m_socket->write(head);

        // HEAD gets headers only, reports the response finished and disconnects, even when
        // keepOpenAtEnd is set.
        if (m_request.method == "HEAD") {
            m_phase = Phase::Done;
            emit m_server->responseFinished(m_request.path);
            m_socket->disconnectFromHost();
            return;
        }
        if (r.m_source == LoopbackRoute::Source::Pieces ||
            r.m_source == LoopbackRoute::Source::Feeder) {
            m_phase = Phase::Timed;
            if (r.m_source == LoopbackRoute::Source::Pieces)
                scheduleNextPiece();
            else
                m_timer->start(0);
            return;
        }
        // pump also runs on each bytesWritten, so the body keeps flowing as the socket drains.
        m_phase = Phase::Bulk;
        pump();
    }

    QByteArray readBulk()
    {
        // Blocks are at most kBlockSize and never pass m_total. An empty block, including a short
        // file read, makes pump finish the body.
        const qint64 want = qMin(kBlockSize, m_total - m_offset);
        if (want <= 0)
            return QByteArray();
        QByteArray block;
        switch (m_route.m_source) {
        case LoopbackRoute::Source::Memory:
            block = m_route.m_data.mid(m_offset, want);
            break;
        case LoopbackRoute::Source::File:
            block = m_file.read(want);
            break;
        case LoopbackRoute::Source::Generated:
            // Slicing at offset modulo the period continues the pattern seamlessly from one block
            // to the next.
            block = patternBuffer().mid(m_offset % kPatternPeriod, want);
            break;
        default:
            break;
        }
        m_offset += block.size();
        return block;
    }

    void pump()
    {
        if (m_phase != Phase::Bulk)
            return;
        // Sending pauses at the high-water mark until the next bytesWritten. The phase test
        // matters because sendBody may end the response mid-loop.
        while (m_phase == Phase::Bulk && m_socket->bytesToWrite() < kHighWater) {
            const QByteArray block = readBulk();
            if (block.isEmpty()) {
                finishBody();
                return;
            }
            if (!sendBody(block, true))
                return;
        }
    }

    // Sends body bytes (framed as chunks when chunked); applies the stall or
    // cut limit. Returns false when the response ended here.
    bool sendBody(const QByteArray &data, bool splitChunks)
    {
        // With cutAfter(1000), m_sent 900 and a 256 KiB block, allowed becomes 100. Those 100
        // bytes go out and the response ends. Reaching the limit exactly also ends it, even when
        // the data fits.
        qint64 allowed = data.size();
        bool limitReached = false;
        if (m_route.m_limit != LoopbackRoute::Limit::None &&
            m_sent + data.size() >= m_route.m_limitBytes) {
            allowed = m_route.m_limitBytes - m_sent;
            limitReached = true;
        }
        if (m_route.m_chunkSize > 0) {
            // A cut inside a chunk announces the whole chunk and sends part
            // of it, as a dropped connection would.
            const qsizetype step =
                splitChunks ? m_route.m_chunkSize : qMax<qsizetype>(1, data.size());
            // With chunk size 4, data "abcdefghij" and 6 bytes allowed, this writes
            // "4\r\nabcd\r\n", then "4\r\nef" with no closing CRLF. For pieces and feeder blocks,
            // splitChunks is false, so each whole block is one chunk.
            for (qsizetype at = 0; at < data.size() && at < allowed; at += step) {
                const QByteArray part = data.mid(at, step);
                const QByteArray sent = part.left(allowed - at);
                m_socket->write(QByteArray::number(part.size(), 16) + "\r\n" + sent);
                if (sent.size() == part.size())
                    m_socket->write("\r\n");
            }
        } else if (allowed > 0) {
            m_socket->write(data.left(allowed));
        }
        // m_sent counts body bytes only, not chunk framing.
        m_sent += allowed;
        if (limitReached) {
            m_phase = Phase::Done;
            m_timer->stop();
            if (m_route.m_limit == LoopbackRoute::Limit::Cut)
                m_socket->disconnectFromHost();
            return false;
        }
        return true;
    }

    void finishBody()
    {
        m_phase = Phase::Done;
        // The zero-length chunk marks the end of a chunked body.
        if (m_route.m_chunkSize > 0)
            m_socket->write("0\r\n\r\n");
        // Emitted once the body is queued on the socket, not once the client has read it.
        emit m_server->responseFinished(m_request.path);
        if (!m_route.m_keepOpenAtEnd)
            m_socket->disconnectFromHost();
    }

    void scheduleNextPiece()
    {
        if (m_pieceIndex >= m_route.m_pieces.size()) {
            finishBody();
            return;
        }
        // Each piece's delay counts from when the previous piece was sent, or from the response
        // start for the first piece.
        m_timer->start(m_route.m_pieces.at(m_pieceIndex).delayMs);
    }

    void onTimer()
    {
        // Only a respondAfter delay leaves the connection in Waiting when the timer fires.
        if (m_phase == Phase::Waiting) {
            startResponse();
            return;
        }
        if (m_phase != Phase::Timed)
            return;
        if (m_route.m_source == LoopbackRoute::Source::Pieces) {
            const QByteArray data = m_route.m_pieces.at(m_pieceIndex++).data;
            if (sendBody(data, false))
                scheduleNextPiece();
            return;
        }
        const QByteArray data = m_route.m_feeder(m_feederIndex++);
        if (data.isEmpty()) {
            finishBody();
            return;
        }
        if (sendBody(data, false))
            m_timer->start(m_route.m_intervalMs);
    }

    void onDisconnected()
    {
        m_timer->stop();
        m_phase = Phase::Done;
        if (!m_closed) {
            m_closed = true;
            --m_server->m_openConnections;
            emit m_server->connectionClosed();
        }
        // deleteLater, not delete, because this runs inside the socket's own signal emission.
        deleteLater();
    }

    LoopbackHttpServer *m_server;
    QTcpSocket *m_socket;
    QTimer *m_timer;
    QFile m_file;
    Phase m_phase = Phase::Reading;
    QByteArray m_in;
    bool m_headerParsed = false;
    bool m_closed = false;
    LoopbackRequest m_request;
    LoopbackRoute m_route;
    qint64 m_total = 0;
    qint64 m_offset = 0;
    qint64 m_sent = 0;
    int m_pieceIndex = 0;
    int m_feederIndex = 0;
};

// ----------------------------------------------------------------- server

LoopbackHttpServer::LoopbackHttpServer(QObject *parent)
    : QObject(parent), m_server(new QTcpServer(this)),
      m_fallback(LoopbackRoute::status(404, "<html><body>Not Found</body></html>"))
{
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::onNewConnection);
    // Port 0 lets the system pick a free port, which port() then reports; isListening tells
    // whether listening succeeded.
    m_server->listen(QHostAddress::LocalHost, 0);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    m_server->close();
    // Connections are children; they close their sockets as they go.
    const auto connections = findChildren<LoopbackConnection *>(Qt::FindDirectChildrenOnly);
    qDeleteAll(connections);
}

bool LoopbackHttpServer::isListening() const
{
    return m_server->isListening();
}

quint16 LoopbackHttpServer::port() const
{
    return m_server->serverPort();
}

QUrl LoopbackHttpServer::url(const QString &path) const
{
    return QUrl(urlString(path));
}

QString LoopbackHttpServer::urlString(const QString &path) const
{
    const QString p = path.startsWith('/') ? path : QLatin1Char('/') + path;
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(p);
}

void LoopbackHttpServer::addRoute(const QString &path, const LoopbackRoute &route)
{
    // A repeated key replaces the earlier route. Keys may include a raw query, such as
    // "/list?page=2", which routeFor tries before the bare path.
    m_routes.insert(path, route);
}

void LoopbackHttpServer::removeRoute(const QString &path)
{
    m_routes.remove(path);
}

void LoopbackHttpServer::serve(const QString &path, const QByteArray &body,
                               const QByteArray &contentType)
{
    addRoute(path, LoopbackRoute::body(body, contentType));
}

void LoopbackHttpServer::serveFile(const QString &path, const QString &filePath,
                                   const QByteArray &contentType)
{
    addRoute(path, LoopbackRoute::file(filePath, contentType));
}

void LoopbackHttpServer::setFallback(const LoopbackRoute &route)
{
    m_fallback = route;
}

LoopbackRequest LoopbackHttpServer::lastRequest() const
{
    return m_requests.isEmpty() ? LoopbackRequest() : m_requests.last();
}

int LoopbackHttpServer::requestCount(const QString &path) const
{
    // An empty path counts every request.
    if (path.isEmpty())
        return int(m_requests.size());
    int n = 0;
    for (const auto &r : m_requests) {
        if (r.path == path)
            ++n;
    }
    return n;
}

quint16 LoopbackHttpServer::closedPort()
{
    // The system picks a free port, and closing the probe releases it, giving a port with no
    // listener for testing refused connections.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 p = probe.serverPort();
    probe.close();
    return p;
}

void LoopbackHttpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection())
        new LoopbackConnection(this, socket);
}

LoopbackRoute LoopbackHttpServer::routeFor(const LoopbackRequest &request) const
{
    // Order: exact path with raw query, then path alone, then the fallback. With routes
    // "/feed?x=1" and "/feed", a request for "/feed?x=2" gets "/feed". A copy is returned, so a
    // connection can change its own route.
    const qsizetype q = request.target.indexOf('?');
    if (q >= 0) {
        const QString withQuery =
            request.path + QLatin1Char('?') + QString::fromLatin1(request.target.mid(q + 1));
        const auto it = m_routes.constFind(withQuery);
        if (it != m_routes.cend())
            return it.value();
    }
    const auto it = m_routes.constFind(request.path);
    return it != m_routes.cend() ? it.value() : m_fallback;
}

void LoopbackHttpServer::noteRequest(const LoopbackRequest &request)
{
    // Runs on the server's thread for every complete request, before any answer is sent.
    m_requests.append(request);
    emit requestReceived(request);
}

// ----------------------------------------------------------------- thread

LoopbackHttpServerThread::LoopbackHttpServerThread(
    const std::function<void(LoopbackHttpServer &)> &setup)
    : m_thread(new QThread)
{
    m_thread->setObjectName(QStringLiteral("LoopbackHttpServer"));
    // The thread must be running before the blocking call below, since that call waits for the
    // thread's event loop to run the lambda.
    m_thread->start();
    // The anchor lives in the server thread so calls can be queued to it.
    auto *anchor = new QObject;
    // The anchor has no parent and owns the server, so deleting it on the server thread tears
    // everything down there.
    anchor->moveToThread(m_thread);
    // The caller blocks until the server exists and setup has run on the server thread.
    QMetaObject::invokeMethod(
        anchor,
        [this, anchor, setup] {
            m_server = new LoopbackHttpServer(anchor);
            if (setup)
                setup(*m_server);
            // The port is copied so url() can be answered on the caller's thread without a call
            // into the server thread.
            m_port = m_server->port();
        },
        Qt::BlockingQueuedConnection);
}

LoopbackHttpServerThread::~LoopbackHttpServerThread()
{
    QObject *anchor = m_server->parent();
    // QObjects are deleted on their own thread, so the anchor, server and connections go inside a
    // blocking call before the thread quits.
    QMetaObject::invokeMethod(
        anchor, [anchor] { delete anchor; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

QUrl LoopbackHttpServerThread::url(const QString &path) const
{
    const QString p = path.startsWith('/') ? path : QLatin1Char('/') + path;
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(p));
}

void LoopbackHttpServerThread::run(const std::function<void(LoopbackHttpServer &)> &fn)
{
    // fn runs on the server thread while the caller blocks, so fn must not wait on the calling
    // thread.
    QMetaObject::invokeMethod(
        m_server, [this, fn] { fn(*m_server); }, Qt::BlockingQueuedConnection);
}
