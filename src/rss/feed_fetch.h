#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class HttpTransfer;
class QTimer;

// Fetches one feed over http or https into memory, without blocking: the
// body is capped, a server that goes silent fails after the silence time,
// and a body that never ends fails after the total time.
class FeedFetch : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultMaxBytes = 16 * 1024 * 1024;

    explicit FeedFetch(QObject *parent = nullptr);
    ~FeedFetch() override;

    void setMaxBytes(qint64 bytes) { m_maxBytes = bytes; }
    // Silence after which the transfer fails, and the most a whole feed may take.
    void setTimeouts(int silenceMs, int totalMs);

    // Starts fetching, abandoning a fetch still running. An address that is
    // not http or https fails (finished(false) from the event loop).
    void start(const QString &address);
    // Abandons the fetch; nothing is reported.
    void cancel();
    bool isRunning() const { return m_running; }

    // The body and its Content-Type after finished(true).
    QByteArray takeBody() { return std::exchange(m_body, QByteArray()); }
    QByteArray contentType() const { return m_contentType; }

signals:
    // The fetch is over: the whole body arrived (ok), or error tells why not.
    void finished(bool ok, const QString &error);

private:
    void onData();
    void onTransferFinished(bool ok);
    void fail(const QString &error);

    HttpTransfer *m_transfer = nullptr;
    QTimer *m_deadline = nullptr;
    QByteArray m_body;
    QByteArray m_contentType;
    QString m_failure; // a failure of our own (cap, deadline)
    qint64 m_maxBytes = kDefaultMaxBytes;
    int m_totalMs = 120000;
    bool m_running = false;
    quint64 m_generation = 0;
};
