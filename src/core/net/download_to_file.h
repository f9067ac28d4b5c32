#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class HttpTransfer;
class QNetworkAccessManager;
class QSaveFile;

// Downloads one address into one file, writing the body as it arrives.
//
// The body goes into a temporary file beside the target, which replaces the
// target only when the whole body arrived: no transfer error, a 2xx answer
// and, when Content-Length was given, exactly that many bytes. On any
// failure the temporary file is removed and an existing target is left as
// it was. finished(ok, error) tells the outcome once.
//
// Progress: value = bytes written so far, maximum = Content-Length (a
// missing or non-numeric header leaves the maximum as it was set), and a
// status text prefix + percentage ("45.00%") + suffix.
class DownloadToFile : public QObject {
    Q_OBJECT
public:
    using ProgressCallback =
        std::function<void(qint64 bytesWritten, qint64 maximum, const QString &statusText)>;

    explicit DownloadToFile(QObject *parent = nullptr, QNetworkAccessManager *manager = nullptr);
    ~DownloadToFile() override;

    // The caller's status text around the percentage, e.g. "Live Update: "
    // and " Complete : Software Update".
    void setStatusText(const QString &prefix, const QString &suffix);
    // The maximum used until (and unless) a Content-Length arrives.
    void setMaximum(qint64 maximum) { m_maximum = maximum; }
    void setProgressCallback(ProgressCallback callback) { m_callback = std::move(callback); }
    // Network silence after which the download fails (see HttpTransfer).
    void setTimeout(int ms);

    // Starts the download and returns at once; false (and finished(false)
    // from the event loop) when the address or the target cannot be used.
    bool start(const QString &url, const QString &targetPath);
    // Abandons the download; the target is left as it was.
    void cancel();

    bool isRunning() const { return m_running; }
    qint64 bytesWritten() const { return m_written; }
    qint64 maximum() const { return m_maximum; }
    QString statusText() const { return m_statusText; }
    QString errorString() const { return m_error; }
    QString targetPath() const { return m_target; }
    HttpTransfer *transfer() const { return m_transfer; }

    // value / maximum as a percentage with two decimals in the user's
    // locale, e.g. "45.00%"; empty when the maximum is not positive.
    static QString percentText(qint64 value, qint64 maximum);

signals:
    void progress(qint64 bytesWritten, qint64 maximum, const QString &statusText);
    void finished(bool ok, const QString &error);

private:
    void onStateChanged(int state);
    void drain();
    void onTransferFinished(bool ok);
    void finish(bool ok, const QString &error);
    void reportProgress();
    void startWriteBack();
    // "Could not write <target>: <reason>" for the save file's last failure.
    QString writeError() const;

    HttpTransfer *m_transfer;
    std::unique_ptr<QSaveFile> m_file;
    QByteArray m_buffer;
    ProgressCallback m_callback;
    QString m_prefix;
    QString m_suffix;
    QString m_target;
    QString m_statusText;
    QString m_error;
    qint64 m_written = 0;
    qint64 m_writeBackFrom = 0;
    qint64 m_maximum = 0;
    bool m_running = false;
    quint64 m_generation = 0;
};
