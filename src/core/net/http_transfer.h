#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringDecoder>
#include <QUrl>

class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// State numbers of the transfer component, as carried by stateChanged.
namespace TransferState {
inline constexpr int None = 0;
inline constexpr int Resolving = 1;
inline constexpr int Resolved = 2;
inline constexpr int Connecting = 3;
inline constexpr int Connected = 4;
inline constexpr int Requesting = 5;
inline constexpr int RequestSent = 6;
inline constexpr int Receiving = 7;
inline constexpr int ResponseReceived = 8;
inline constexpr int Disconnecting = 9;
inline constexpr int Disconnected = 10;
inline constexpr int Error = 11;
inline constexpr int ResponseCompleted = 12;
} // namespace TransferState

// One HTTP transfer slot (GET over http or https), reporting on the thread
// that owns it.
//
// Order of events for a transfer: stateChanged(3, 6, 8), then
// stateChanged(12) once the headers of a 2xx answer are in, while the body
// may still be arriving; then bodyDataAvailable() as data comes, and at the
// end stateChanged(10) on success or stateChanged(11) on failure, followed
// by finished(ok). A failure before the headers (refused connection, bad
// address, non-2xx status) gives 11 and never 12; a cancelled transfer ends
// with 10 and finished(false). States 1, 2, 4, 5, 7 and 9 are not raised.
//
// Limits of the underlying network stack (Qt 6.4): bytes beyond an
// announced Content-Length are dropped unseen (the body is what was
// announced), and a chunked body whose connection closes early is taken as
// complete, as a body without any length is.
//
// The body streams through a bounded buffer. getChunk() may be called in
// a state-12 handler in a loop until it returns an empty array: when no
// data is buffered yet it runs a local event loop (the user interface keeps
// running) until data, the end or a failure arrives. An empty chunk means
// the body ended; failed() and errorString() tell whether it ended well.
// A body shorter than its Content-Length, a broken connection, a time-out
// or a non-2xx status count as failures.
class HttpTransfer : public QObject {
    Q_OBJECT
public:
    // A network manager may be shared between transfers; without one the
    // transfer makes its own.
    explicit HttpTransfer(QObject *parent = nullptr, QNetworkAccessManager *manager = nullptr);
    ~HttpTransfer() override;

    // Starts the request and returns at once; true when it was started. An
    // address that is not a well-formed http(s) URL fails at once: false,
    // and stateChanged(11) follows from the event loop. A transfer still
    // running on this slot is abandoned first.
    bool execute(const QString &url, const QString &operation = QStringLiteral("GET"));

    // A response header ("" before the headers or when absent).
    QString getHeader(const QString &name) const;
    // Next piece of the body, at most maxBytes; empty at the end (or failure).
    QByteArray getChunk(int maxBytes = 512);
    // Next piece of the body as text, at most maxChars; empty at the end. The
    // text is decoded with the charset the server named (UTF-8 otherwise).
    QString getChunkText(int maxChars = 1024);
    // What is buffered now, at most maxBytes, without waiting.
    QByteArray readAvailable(qint64 maxBytes);
    // The same into the caller's buffer; returns the byte count (0: none now).
    qint64 readAvailable(char *buffer, qint64 maxBytes);
    qint64 bytesAvailable() const;

    // Abandons the transfer; nothing more arrives. finished(false) follows.
    void cancel();
    // True from execute() until the body has ended, failed or was cancelled.
    bool stillExecuting() const { return m_running; }

    // Fetches a whole body and returns it as text, running a local event loop
    // meanwhile (the user interface stays alive). Empty text on failure; see
    // failed(). Later getChunkText() calls return empty text.
    QString openURL(const QString &url);

    int state() const { return m_state; }
    QUrl url() const { return m_url; }
    bool failed() const { return m_failed; }
    bool timedOut() const { return m_timedOut; }
    bool cancelled() const { return m_cancelled; }
    QString errorString() const { return m_errorString; }
    // Status code of the final answer (0 before the headers).
    int httpStatus() const { return m_httpStatus; }
    // True once the whole body has arrived without a failure.
    bool bodyComplete() const { return m_ended && !m_failed; }
    // Body bytes received so far (read or buffered).
    qint64 bytesReceived() const;
    // Content-Length of the answer, or -1 when absent or not a number.
    qint64 contentLength() const;

    // Network silence after which the transfer fails; 30 s by default.
    void setTimeout(int ms);
    int timeout() const { return m_timeoutMs; }
    // Most body bytes held in memory at once (about 1 MB by default).
    void setReadBufferSize(qint64 bytes) { m_readBufferSize = bytes; }

signals:
    void stateChanged(int state);
    // Body data is ready to read (emitted only after state 12).
    void bodyDataAvailable();
    // The transfer is over: the body ended well (ok), failed or was cancelled.
    void finished(bool ok);

private:
    bool begin(const QString &url, const QString &operation, bool synchronous);
    void setState(int state);
    void fail(const QString &error);
    void onMetaData();
    void onReadyRead();
    void onReplyFinished();
    void onSilence();
    void announceResponse();
    void endTransfer();
    void resetForNewTransfer();
    bool waitForData();
    void wakeWaiters();
    void touch();
    QNetworkAccessManager *manager();

    QPointer<QNetworkAccessManager> m_manager;
    QNetworkReply *m_reply = nullptr;
    QTimer *m_silenceTimer = nullptr;
    QTimer *m_announceTimer = nullptr;
    QList<QEventLoop *> m_waitLoops; // getChunk calls waiting, innermost last
    QUrl m_url;
    QString m_errorString;
    int m_state = TransferState::None;
    int m_timeoutMs = 30000;
    qint64 m_readBufferSize = 1024 * 1024;
    int m_httpStatus = 0;
    qint64 m_bytesRead = 0;
    QStringDecoder m_decoder;
    bool m_running = false;
    bool m_failed = false;
    bool m_timedOut = false;
    bool m_cancelled = false;
    bool m_ended = false;     // no more body data will arrive
    bool m_headersOk = false; // a 2xx answer's headers are in
    bool m_announced = false; // state 12 was raised
    bool m_announcePending = false;
    bool m_endPending = false;  // ended before state 12 was raised
    bool m_synchronous = false; // inside openURL: state 12 is not raised
    bool m_dataPending = false;
    quint64 m_generation = 0; // guards queued calls of an older transfer
};
