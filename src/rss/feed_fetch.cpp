/*
 * Wraps an HttpTransfer with a body-size cap and a single-shot deadline timer. start() runs the
 * transfer and onData() appends arriving bytes under the cap. fail() records a failure of its own
 * and cancels the transfer, and onTransferFinished() turns the transfer's end into the finished
 * signal. m_running gates every handler, so anything arriving after cancel() or after the outcome
 * is ignored.
 */
#include "rss/feed_fetch.h"

#include "net/http_transfer.h"

#include <QTimer>
#include <QUrl>

namespace {
QString sizeText(qint64 bytes)
{
    // Whole mebibytes print as MB and anything else as bytes. The default cap prints as "16 MB",
    // and 1000000 as "1000000 bytes".
    return bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0
               ? QStringLiteral("%1 MB").arg(bytes / (1024 * 1024))
               : QStringLiteral("%1 bytes").arg(bytes);
}
} // namespace

FeedFetch::FeedFetch(QObject *parent)
    : QObject(parent), m_transfer(new HttpTransfer(this)), m_deadline(new QTimer(this))
{
    // A server silent for 30 s fails, until setTimeouts changes that.
    m_transfer->setTimeout(30000);
    m_deadline->setSingleShot(true);
    connect(m_transfer, &HttpTransfer::bodyDataAvailable, this, &FeedFetch::onData);
    connect(m_transfer, &HttpTransfer::finished, this, &FeedFetch::onTransferFinished);
    connect(m_deadline, &QTimer::timeout, this, [this] {
        // The default 120000 ms prints as "120".
        fail(QStringLiteral("The feed did not arrive within %1 seconds").arg(m_totalMs / 1000.0));
    });
}

FeedFetch::~FeedFetch() = default;

void FeedFetch::setTimeouts(int silenceMs, int totalMs)
{
    m_transfer->setTimeout(silenceMs);
    m_totalMs = totalMs;
}

void FeedFetch::start(const QString &address)
{
    cancel();
    // A delayed report from an earlier start sees a newer generation and stays silent.
    ++m_generation;
    m_body.clear();
    m_contentType.clear();
    m_failure.clear();
    m_running = true;
    const QString scheme = QUrl(address.trimmed()).scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        // Reported from the event loop, as every other outcome is.
        QTimer::singleShot(0, this, [this, generation = m_generation] {
            if (m_running && generation == m_generation) {
                m_running = false;
                emit finished(false, QStringLiteral("Only http and https addresses are read"));
            }
        });
        return;
    }
    // The deadline starts before the transfer, so the total time covers connecting too.
    m_deadline->start(m_totalMs);
    m_transfer->execute(address.trimmed());
}

void FeedFetch::cancel()
{
    // Clearing m_running first sends late data and the cancelled transfer's finished signal into
    // the handlers' early returns.
    m_running = false;
    m_deadline->stop();
    if (m_transfer->stillExecuting())
        m_transfer->cancel();
}

void FeedFetch::onData()
{
    if (!m_running)
        return;
    if (m_body.isEmpty()) {
        // The announced length is checked only on the first chunk. A server that announces less
        // and sends more is still stopped by the count below.
        const qint64 announced = m_transfer->contentLength();
        if (announced > m_maxBytes) {
            fail(QStringLiteral("The feed is larger than ") + sizeText(m_maxBytes));
            return;
        }
        if (announced > 0)
            m_body.reserve(announced);
    }
    // One byte past the cap is enough to know the body is too large.
    m_body += m_transfer->readAvailable(m_maxBytes + 1 - m_body.size());
    if (m_body.size() > m_maxBytes)
        fail(QStringLiteral("The feed is larger than ") + sizeText(m_maxBytes));
}

void FeedFetch::fail(const QString &error)
{
    if (!m_running || !m_failure.isEmpty())
        return;
    m_failure = error;
    m_body.clear();
    m_transfer->cancel(); // finished(false) follows, carrying m_failure
}

void FeedFetch::onTransferFinished(bool ok)
{
    if (!m_running)
        return;
    // On success, the last bytes may still be waiting, so they are drained before judging. The cap
    // can still fail here.
    if (ok && m_failure.isEmpty())
        onData();
    // m_running drops before the signal, so a slot may call start() again at once.
    m_running = false;
    m_deadline->stop();
    if (!m_failure.isEmpty() || !ok) {
        m_body.clear();
        emit finished(false, m_failure.isEmpty() ? m_transfer->errorString() : m_failure);
        return;
    }
    m_contentType = m_transfer->getHeader(QStringLiteral("Content-Type")).toLatin1();
    emit finished(true, QString());
}
