#include "net/download_to_file.h"

#include "net/http_transfer.h"

#include <QDir>
#include <QLocale>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace {
// Read from the transfer in blocks of this size; the transfer's own buffer
// bounds what is held in memory.
constexpr qint64 kWriteBlock = 2 * 1024 * 1024;
} // namespace

DownloadToFile::DownloadToFile(QObject *parent, QNetworkAccessManager *manager)
    : QObject(parent), m_transfer(new HttpTransfer(this, manager))
{
    connect(m_transfer, &HttpTransfer::stateChanged, this, &DownloadToFile::onStateChanged);
    connect(m_transfer, &HttpTransfer::bodyDataAvailable, this, &DownloadToFile::drain);
    connect(m_transfer, &HttpTransfer::finished, this, &DownloadToFile::onTransferFinished);
}

DownloadToFile::~DownloadToFile() = default;

void DownloadToFile::setStatusText(const QString &prefix, const QString &suffix)
{
    m_prefix = prefix;
    m_suffix = suffix;
}

void DownloadToFile::setTimeout(int ms)
{
    m_transfer->setTimeout(ms);
}

QString DownloadToFile::percentText(qint64 value, qint64 maximum)
{
    if (maximum <= 0)
        return QString();
    return QLocale().toString(double(value) * 100.0 / double(maximum), 'f', 2) + QLatin1Char('%');
}

bool DownloadToFile::start(const QString &url, const QString &targetPath)
{
    ++m_generation;
    // A download still running is abandoned; its temporary file goes.
    m_running = false;
    if (m_transfer->stillExecuting())
        m_transfer->cancel();
    m_file.reset();
    m_target = targetPath;
    m_written = 0;
    m_writeBackFrom = 0;
    m_statusText.clear();
    m_error.clear();
    m_running = true;

    m_file = std::make_unique<QSaveFile>(targetPath);
    // Never fall back to writing the target in place: a failure would tear it.
    m_file->setDirectWriteFallback(false);
    if (!m_file->open(QIODevice::WriteOnly)) {
        const QString error = writeError();
        m_file.reset();
        const quint64 generation = m_generation;
        QTimer::singleShot(0, this, [this, generation, error] {
            if (generation == m_generation)
                finish(false, error);
        });
        return false;
    }
    if (!m_transfer->execute(url)) {
        // The transfer reports its failure from the event loop.
        m_file.reset();
        return false;
    }
    return true;
}

QString DownloadToFile::writeError() const
{
    return QStringLiteral("Could not write %1: %2")
        .arg(QDir::toNativeSeparators(m_target), m_file->errorString());
}

void DownloadToFile::cancel()
{
    if (!m_running)
        return;
    if (m_error.isEmpty())
        m_error = QStringLiteral("The transfer was cancelled");
    if (m_transfer->stillExecuting())
        m_transfer->cancel();
}

void DownloadToFile::onStateChanged(int state)
{
    if (state != TransferState::ResponseCompleted || !m_file)
        return;
    const qint64 length = m_transfer->contentLength();
    if (length >= 0)
        m_maximum = length;
    reportProgress();
    drain();
}

void DownloadToFile::drain()
{
    if (!m_file || !m_error.isEmpty())
        return;
    // One buffer for the whole download: a fresh large block per read would
    // cost the allocator and page faults on every network event.
    if (m_buffer.isEmpty())
        m_buffer.resize(kWriteBlock);
    bool wrote = false;
    for (;;) {
        const qint64 n = m_transfer->readAvailable(m_buffer.data(), m_buffer.size());
        if (n <= 0)
            break;
        if (m_file->write(m_buffer.constData(), n) != n) {
            m_error = writeError();
            m_transfer->cancel();
            return;
        }
        m_written += n;
        wrote = true;
    }
    startWriteBack();
    if (wrote)
        reportProgress();
}

void DownloadToFile::startWriteBack()
{
#ifdef Q_OS_LINUX
    // The finished file is synced before it replaces the target; starting the
    // disk's write-back as the body arrives leaves little for that last sync.
    constexpr qint64 kWriteBackStep = 8 * 1024 * 1024;
    if (m_written - m_writeBackFrom < kWriteBackStep || !m_file->flush())
        return;
    ::sync_file_range(m_file->handle(), m_writeBackFrom, m_written - m_writeBackFrom,
                      SYNC_FILE_RANGE_WRITE);
    m_writeBackFrom = m_written;
#endif
}

void DownloadToFile::reportProgress()
{
    if (m_maximum > 0 && m_written <= m_maximum)
        m_statusText = m_prefix + percentText(m_written, m_maximum) + m_suffix;
    QPointer<DownloadToFile> self(this);
    if (m_callback)
        m_callback(m_written, m_maximum, m_statusText);
    if (self)
        emit progress(m_written, m_maximum, m_statusText);
}

void DownloadToFile::onTransferFinished(bool ok)
{
    if (!m_running)
        return;
    if (ok)
        drain();
    if (!m_error.isEmpty())
        return finish(false, m_error);
    if (!ok)
        return finish(false, m_transfer->errorString());
    if (!m_file)
        return finish(false, QStringLiteral("Nothing was received"));
    const qint64 expected = m_transfer->contentLength();
    if (expected >= 0 && m_written != expected) {
        return finish(
            false,
            QStringLiteral("The body ended after %1 of %2 bytes").arg(m_written).arg(expected));
    }
    if (!m_file->commit()) {
        return finish(false, writeError());
    }
    finish(true, QString());
}

void DownloadToFile::finish(bool ok, const QString &error)
{
    m_running = false;
    // An uncommitted save file removes its temporary file and leaves the target.
    m_file.reset();
    m_error = error;
    emit finished(ok, error);
}
