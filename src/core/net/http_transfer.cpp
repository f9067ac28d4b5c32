/*
 * Runs a single HTTP GET at a time over QNetworkReply, reporting progress through stateChanged,
 * body arrival through bodyDataAvailable, and the end exactly once through finished(ok). Each
 * begin() bumps m_generation, which makes queued callbacks, timers and waits left over from a
 * previous transfer give up. Accepting 2xx headers arms a zero timer whose announceResponse()
 * raises ResponseCompleted; body data and the end are held back until then, so readers see them in
 * that order. The synchronous path (openURL, getChunk) suppresses those signals and spins local
 * event loops in waitForData(), which wakeWaiters() ends on data, end or reset. A single-shot
 * silence timer, restarted by touch() on any activity, fails a stalled transfer.
 */
#include "net/http_transfer.h"

#include "platform/app_error.h"
#include "version.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

namespace {

// A well-formed http(s) address with a host and no blanks inside.
bool isWebAddress(const QString &text, const QUrl &url)
{
    // Any whitespace rejects the address, even inside; begin() has already trimmed the ends.
    static const QRegularExpression blank(QStringLiteral("\\s"));
    if (text.isEmpty() || text.contains(blank))
        return false;
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QStringDecoder decoderFor(const QByteArray &contentType)
{
    // The name may be quoted and stops at a quote, a semicolon or a blank: "text/plain;
    // charset=\"iso-8859-1\"" gives "iso-8859-1".
    static const QRegularExpression charsetRe(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const auto match = charsetRe.match(QString::fromLatin1(contentType));
    if (match.hasMatch()) {
        QStringDecoder named(match.captured(1).toLatin1().constData());
        if (named.isValid())
            return named;
    }
    // A missing or unknown charset decodes as UTF-8.
    return QStringDecoder(QStringDecoder::Utf8);
}

} // namespace

// A null manager is allowed; manager() then creates one on first use.
HttpTransfer::HttpTransfer(QObject *parent, QNetworkAccessManager *manager)
    : QObject(parent), m_manager(manager), m_silenceTimer(new QTimer(this)),
      m_announceTimer(new QTimer(this)), m_decoder(QStringDecoder::Utf8)
{
    m_silenceTimer->setSingleShot(true);
    connect(m_silenceTimer, &QTimer::timeout, this, &HttpTransfer::onSilence);
    m_announceTimer->setSingleShot(true);
    connect(m_announceTimer, &QTimer::timeout, this, &HttpTransfer::announceResponse);
}

HttpTransfer::~HttpTransfer()
{
    // Raising the generation makes any waitForData() still on the stack return false once it
    // resumes.
    ++m_generation;
    wakeWaiters();
    if (m_reply) {
        // Disconnected before aborting, so the finished signal raised by abort() does not reach
        // this object while it is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
}

QNetworkAccessManager *HttpTransfer::manager()
{
    if (!m_manager) {
        // Created as a child, so it is deleted with this transfer.
        m_manager = new QNetworkAccessManager(this);
    }
    return m_manager;
}

bool HttpTransfer::execute(const QString &url, const QString &operation)
{
    return begin(url, operation, false);
}

void HttpTransfer::resetForNewTransfer()
{
    // Queued failure reports and waiting getChunk() calls from the previous transfer see the new
    // generation and stop.
    ++m_generation;
    wakeWaiters();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        // deleteLater leaves the reply alive until control returns to the event loop, in case one
        // of its signals is still on the stack.
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    m_silenceTimer->stop();
    m_announceTimer->stop();
    m_state = TransferState::None;
    m_httpStatus = 0;
    m_bytesRead = 0;
    m_decoder = QStringDecoder(QStringDecoder::Utf8);
    m_running = m_failed = m_timedOut = m_cancelled = m_ended = false;
    m_headersOk = m_announced = m_announcePending = m_endPending = false;
    m_synchronous = m_dataPending = false;
    m_errorString.clear();
}

bool HttpTransfer::begin(const QString &url, const QString &operation, bool synchronous)
{
    resetForNewTransfer();
    m_synchronous = synchronous;
    const QString trimmed = url.trimmed();
    // StrictMode makes malformed addresses invalid instead of silently corrected.
    m_url = QUrl(trimmed, QUrl::StrictMode);

    QString problem;
    if (operation.compare(QLatin1String("GET"), Qt::CaseInsensitive) != 0)
        problem = QStringLiteral("Unsupported operation: %1").arg(operation);
    else if (!isWebAddress(trimmed, m_url))
        problem = QStringLiteral("Not a valid web address: %1").arg(trimmed);
    if (!problem.isEmpty()) {
        m_failed = true;
        // Marked ended, so cancel() on a rejected address does nothing.
        m_ended = true;
        m_errorString = problem;
        // Reported from the event loop, as every other outcome is.
        const quint64 generation = m_generation;
        // A later begin() changes the generation, which suppresses this stale report.
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == m_generation)
                endTransfer();
        });
        return false;
    }

    QNetworkRequest request(m_url);
    // Qt refuses redirects from https to http under this policy; such a reply then fails.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // Uncompressed, so the bytes counted are the bytes Content-Length announces.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setHeader(QNetworkRequest::UserAgentHeader, QLatin1String(tuneloom::kProgramName) +
                                                            QLatin1Char('/') +
                                                            QLatin1String(tuneloom::kVersionText));
    m_running = true;
    m_reply = manager()->get(request);
    // A positive size bounds what the reply buffers ahead of the reader; onSilence() uses the same
    // size.
    if (m_readBufferSize > 0)
        m_reply->setReadBufferSize(m_readBufferSize);
    connect(m_reply, &QNetworkReply::socketStartedConnecting, this,
            [this] { setState(TransferState::Connecting); });
    connect(m_reply, &QNetworkReply::requestSent, this, [this] {
        touch();
        setState(TransferState::RequestSent);
    });
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpTransfer::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpTransfer::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &HttpTransfer::onReplyFinished);
    touch();
    return true;
}

void HttpTransfer::setState(int state)
{
    m_state = state;
    // Synchronous callers never see ResponseCompleted; they read through getChunk() instead.
    if (state == TransferState::ResponseCompleted && m_synchronous)
        return;
    emit stateChanged(state);
}

void HttpTransfer::fail(const QString &error)
{
    if (m_failed)
        return; // the first cause is the one worth telling
    m_failed = true;
    m_errorString = error;
}

void HttpTransfer::touch()
{
    // A zero timeout, or a transfer no longer running, leaves the silence timer as it is.
    if (m_running && m_timeoutMs > 0)
        m_silenceTimer->start(m_timeoutMs);
}

void HttpTransfer::setTimeout(int ms)
{
    // Negative values clamp to 0, which means no timeout.
    m_timeoutMs = qMax(0, ms);
    if (m_timeoutMs == 0)
        m_silenceTimer->stop();
    else
        touch();
}

void HttpTransfer::onMetaData()
{
    touch();
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Only a 3xx with a Location header is passed over; a 3xx without one is judged below as a
    // non-2xx answer.
    if (status >= 300 && status < 400 && !m_reply->rawHeader("Location").isEmpty()) {
        // A redirect: the network manager follows it (or fails the reply when
        // it may not), and the next answer is the one that counts.
        return;
    }
    // Only the first accepted or rejected answer counts; later metadata changes are ignored.
    if (m_headersOk || m_failed)
        return;
    m_httpStatus = status;
    if (status < 200 || status > 299) {
        const QString reason =
            m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        // For example, 404 with reason "Not Found" gives "The server answered 404 Not Found";
        // trimmed() drops the trailing blank when the reason is empty.
        fail(QStringLiteral("The server answered %1 %2").arg(status).arg(reason).trimmed());
        // Not from inside the reply's own signal: the reply reports its end
        // itself afterwards.
        QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
        return;
    }
    m_headersOk = true;
    m_decoder = decoderFor(m_reply->rawHeader("Content-Type"));
    setState(TransferState::ResponseReceived);
    // Raised from a timer, not from inside the reply's signal nor from a
    // queued call: a handler that reads the body in a loop runs local event
    // loops, and under the GLib event dispatcher a local loop started inside
    // a posted event can stop receiving the network's posted events.
    m_announcePending = true;
    m_announceTimer->start(0);
}

void HttpTransfer::announceResponse()
{
    m_announcePending = false;
    const quint64 generation = m_generation;
    QPointer<HttpTransfer> self(this);
    // Raised for every 2xx answer, even one whose body already failed: the
    // reader then meets an empty chunk and failed() at once.
    if (!m_cancelled) {
        m_announced = true;
        setState(TransferState::ResponseCompleted);
        // A stateChanged handler may delete this object or start a new transfer; either ends the
        // work here.
        if (!self || generation != m_generation)
            return;
        // Data that arrived before the announcement is signalled once, here.
        if (m_dataPending && !m_synchronous && !m_failed) {
            m_dataPending = false;
            emit bodyDataAvailable();
            if (!self || generation != m_generation)
                return;
        }
    }
    // The reply finished before this timer fired; its end is reported now, after the announcement.
    if (m_endPending) {
        m_endPending = false;
        endTransfer();
    }
}

void HttpTransfer::onReadyRead()
{
    touch();
    // Synchronous readers waiting in getChunk() wake on every arrival.
    wakeWaiters();
    if (!m_headersOk || m_failed)
        return;
    if (m_announced && !m_synchronous)
        emit bodyDataAvailable();
    else
        m_dataPending = true;
}

void HttpTransfer::onReplyFinished()
{
    m_silenceTimer->stop();
    if (!m_failed) {
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const qint64 expected = contentLength();
        if (m_reply->error() != QNetworkReply::NoError) {
            fail(m_reply->errorString());
        } else if (!m_headersOk || status < 200 || status > 299) {
            fail(QStringLiteral("The server answered %1").arg(status));
        } else if (expected >= 0 && bytesReceived() != expected) {
            fail(QStringLiteral("The body ended after %1 of %2 bytes")
                     .arg(bytesReceived())
                     .arg(expected));
        }
    }
    m_ended = true;
    m_running = false;
    wakeWaiters();
    if (m_announcePending) {
        m_endPending = true; // told after state 12
        return;
    }
    endTransfer();
}

void HttpTransfer::endTransfer()
{
    m_running = false;
    const bool ok = !m_failed;
    QPointer<HttpTransfer> self(this);
    // A cancelled transfer ends in Disconnected rather than Error, but finished() still reports
    // false.
    setState(ok || m_cancelled ? TransferState::Disconnected : TransferState::Error);
    // A stateChanged handler may have deleted this object.
    if (!self)
        return;
    emit finished(ok);
}

void HttpTransfer::onSilence()
{
    if (!m_reply || m_ended)
        return;
    // A full buffer waits for its reader, not for the network.
    if (m_readBufferSize > 0 && m_reply->bytesAvailable() >= m_readBufferSize) {
        touch();
        return;
    }
    // Aborting leads to onReplyFinished(), where fail() keeps this timeout message as the first
    // cause.
    m_timedOut = true;
    fail(errorDescription(ErrorNumber::InternetTimeout));
    m_reply->abort();
}

void HttpTransfer::cancel()
{
    // Nothing to cancel before a reply exists or after the end.
    if (!m_reply || m_ended)
        return;
    m_cancelled = true;
    fail(QStringLiteral("The transfer was cancelled"));
    m_reply->abort();
}

QString HttpTransfer::getHeader(const QString &name) const
{
    // Empty until a 2xx answer's headers are accepted.
    if (!m_reply || !m_headersOk)
        return QString();
    return QString::fromLatin1(m_reply->rawHeader(name.toLatin1()));
}

qint64 HttpTransfer::contentLength() const
{
    if (!m_reply)
        return -1;
    const QByteArray value = m_reply->rawHeader("Content-Length").trimmed();
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    // A missing, non-numeric or negative header gives -1. For example, "abc" or "-5" give -1.
    return ok && n >= 0 ? n : -1;
}

qint64 HttpTransfer::bytesReceived() const
{
    return m_bytesRead + bytesAvailable();
}

qint64 HttpTransfer::bytesAvailable() const
{
    // A rejected answer's body is never counted as available.
    return m_reply && m_headersOk ? m_reply->bytesAvailable() : 0;
}

void HttpTransfer::wakeWaiters()
{
    for (QEventLoop *loop : std::as_const(m_waitLoops))
        loop->quit();
}

bool HttpTransfer::waitForData()
{
    QEventLoop loop;
    QPointer<HttpTransfer> self(this);
    const quint64 generation = m_generation;
    // When the caller itself runs inside a posted event (a queued call), the
    // GLib dispatcher may not deliver further posted events to this loop;
    // deliver them by hand now and then so the wait always ends.
    QTimer nudge;
    // Ends the loop every 20 ms even without data; getChunk() re-checks its condition and waits
    // again.
    connect(&nudge, &QTimer::timeout, &loop, [&loop] {
        QCoreApplication::sendPostedEvents();
        loop.quit();
    });
    nudge.start(20);
    m_waitLoops.append(&loop);
    loop.exec();
    // After destruction this object's members are gone, so m_waitLoops is not touched.
    if (!self)
        return false;
    m_waitLoops.removeOne(&loop);
    // False when a new transfer began during the wait, so the caller stops reading.
    return generation == m_generation;
}

QByteArray HttpTransfer::readAvailable(qint64 maxBytes)
{
    // After any failure, buffered bytes are no longer returned.
    if (!m_reply || !m_headersOk || m_failed || maxBytes <= 0)
        return QByteArray();
    const QByteArray data = m_reply->read(maxBytes);
    m_bytesRead += data.size();
    // A reader taking data counts as activity for the silence timer.
    if (!data.isEmpty())
        touch();
    return data;
}

qint64 HttpTransfer::readAvailable(char *buffer, qint64 maxBytes)
{
    if (!m_reply || !m_headersOk || m_failed || maxBytes <= 0)
        return 0;
    // QIODevice::read returns -1 on error; that is counted as 0.
    const qint64 n = qMax<qint64>(0, m_reply->read(buffer, maxBytes));
    m_bytesRead += n;
    if (n > 0)
        touch();
    return n;
}

QByteArray HttpTransfer::getChunk(int maxBytes)
{
    if (!m_reply || maxBytes <= 0)
        return QByteArray();
    // Blocks until data arrives, the transfer ends or fails, or the wait is invalidated. An empty
    // result means end of body, failure or restart.
    while (!m_failed && !m_ended && bytesAvailable() == 0) {
        if (!waitForData())
            return QByteArray();
    }
    return readAvailable(maxBytes);
}

QString HttpTransfer::getChunkText(int maxChars)
{
    for (;;) {
        // UTF-8 never gives more characters than bytes.
        const QByteArray bytes = getChunk(maxChars);
        if (bytes.isEmpty())
            return QString();
        // The decoder keeps state across chunks, so a character split between two chunks decodes
        // when its last byte arrives; a chunk holding only part of one gives empty text and the
        // loop reads again.
        QString text = m_decoder.decode(bytes);
        if (!text.isEmpty())
            return text;
    }
}

QString HttpTransfer::openURL(const QString &url)
{
    // An unusable address returns empty at once; its failure is still reported later from the
    // event loop.
    if (!begin(url, QStringLiteral("GET"), true))
        return QString();
    QPointer<HttpTransfer> self(this);
    const quint64 generation = m_generation;
    QByteArray body;
    for (;;) {
        const QByteArray chunk = getChunk(1 << 20);
        // The transfer was deleted or restarted while waiting.
        if (!self || generation != m_generation)
            return QString();
        if (chunk.isEmpty())
            break;
        body += chunk;
    }
    // A failed transfer returns empty even if part of the body arrived.
    if (m_failed)
        return QString();
    return m_decoder.decode(body);
}
