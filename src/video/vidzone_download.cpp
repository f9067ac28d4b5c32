// Saving a video into the downloads folder, and the players' status texts.
#include "video/vidzone.h"

#include "net/download_to_file.h"
#include "platform/app_error.h"
#include "platform/shell.h"
#include "player/media_player.h"
#include "text/plain_file_name.h"
#include "video/vidzone_widgets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kExtension = QStringLiteral(".flv");

QString targetPath(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name + kExtension;
}

// Moves a file to a name that must not exist yet, atomically: false when
// the name is taken (or the move fails otherwise), and nothing is replaced.
bool renameNoReplace(const QString &from, const QString &to, bool *taken)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    int rc =
        ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without that flag: a hard link fails on a taken name.
        rc = ::link(source.constData(), target.constData());
        if (rc == 0)
            ::unlink(source.constData());
    }
    *taken = rc != 0 && errno == EEXIST;
    return rc == 0;
}

// The play-state column of the status table; empty: leave the text.
QString playStateText(int state)
{
    switch (state) {
    case PlayState::Undefined:
        return QStringLiteral("Status:Undefined Media.");
    case PlayState::Stopped:
        return QStringLiteral("Status:Ready..");
    case PlayState::Paused:
        return QStringLiteral("Status:Paused.");
    case PlayState::Playing:
        return QStringLiteral("Status:Playing.");
    case PlayState::Buffering:
        return QStringLiteral("Status:Buffering.");
    case PlayState::Waiting:
        return QStringLiteral("Status:Waiting.");
    case PlayState::MediaEnded:
        return QStringLiteral("Status:Media Ended.");
    case PlayState::Transitioning:
        return QStringLiteral("Status:Next Item.");
    case PlayState::Ready:
        return QStringLiteral("Status:Ready.");
    case PlayState::Reconnecting:
        return QStringLiteral("Status:Reconnecting.");
    default:
        return QString();
    }
}

} // namespace

void Vidzone::download()
{
    if (utDownloadFN->text() == QLatin1String("n/a") || YouDownload->isRunning())
        return;
    QString name = utDownloadFN->text();
    // The box is editable: whatever is typed must stay a plain name in the
    // downloads folder.
    if (name.trimmed().isEmpty() || !isPlainFileName(name + kExtension)) {
        DLStatus->setText(QStringLiteral("Status:Please Type A Valid File Name"));
        return;
    }
    if (!isWebAddress(m_ufileSource)) {
        DLStatus->setText(QStringLiteral("Status:Download Failed! No Video Address To Save"));
        return;
    }
    while (QFile::exists(targetPath(m_savePath, name)))
        name += QStringLiteral("(2)");
    utDownloadFN->setText(name);
    m_downloadName = name;

    QDir().mkpath(m_savePath);
    // The body arrives in a hidden file of the same folder and gets its
    // name only when it is complete.
    m_partPath =
        m_savePath + QStringLiteral("/.vidzone-%1.part").arg(QCoreApplication::applicationPid());
    DLStatus->setText(QStringLiteral("Status:Please Wait..."));
    setDownloadControlsEnabled(false);
    ProgressBar1->setValue(0);
    YouDownload->setStatusText(QStringLiteral("Status:"),
                               QStringLiteral(" Complete :") + name + kExtension);
    YouDownload->start(m_ufileSource.trimmed(), m_partPath);
}

void Vidzone::setDownloadControlsEnabled(bool enabled)
{
    Image3->setEnabled(enabled && !m_liveMode);
    utDownloadFN->setEnabled(enabled);
}

void Vidzone::onDownloadProgress(qint64 written, qint64 maximum, const QString &text)
{
    // The bar counts in kilobytes past what its int range holds.
    const int shift = maximum > std::numeric_limits<int>::max() ? 10 : 0;
    if (maximum > 0)
        ProgressBar1->setMaximum(int(maximum >> shift));
    if ((written >> shift) <= ProgressBar1->maximum())
        ProgressBar1->setValue(int(written >> shift));
    if (!text.isEmpty())
        DLStatus->setText(text);
}

void Vidzone::onDownloadFinished(bool ok, const QString &error)
{
    QString failure = error;
    if (ok) {
        // Checked again now: a file that appeared meanwhile is never replaced.
        QString name = m_downloadName;
        for (;;) {
            const QString target = targetPath(m_savePath, name);
            bool taken = false;
            if (renameNoReplace(m_partPath, target, &taken))
                break;
            if (!taken || name.size() > 200) {
                failure = QStringLiteral("The file could not be saved as %1")
                              .arg(QDir::toNativeSeparators(target));
                ok = false;
                break;
            }
            name += QStringLiteral("(2)");
        }
        if (ok)
            utDownloadFN->setText(name);
    }
    if (!ok)
        QFile::remove(m_partPath);
    DLStatus->setText(ok ? QStringLiteral("Status:Item Download Complete..")
                         : QStringLiteral("Status:Download Failed! ") + failure);
    DLStatus->setToolTip(ok ? QString() : failure);
    setDownloadControlsEnabled(true);
    emit downloadEnded(ok);
}

void Vidzone::openDownloadFolder()
{
    QString error;
    if (!Shell::openFolder(m_savePath, &error))
        setStatus(statusErrorText(AppError{ErrorNumber::PathNotFound, error}));
}

void Vidzone::onMedPlayerStatus()
{
    AddStatus->setText(QStringLiteral("Additional Info:") + MedPlayer->status());
    const QString text = playStateText(MedPlayer->playState());
    if (!text.isEmpty())
        setStatus(text);
    const QString name = MedPlayer->currentMedia().name;
    Label6->setText(name == QLatin1String("VidzoneSplash") || name == QLatin1String("scr")
                        ? QStringLiteral("-|-")
                        : name);
}

void Vidzone::onFlashStatus()
{
    // The video player tells its play state too; the title bar keeps the
    // video's title.
    if (MedPlayer->widget() && MedPlayer->widget()->isVisible())
        return;
    const QString text = playStateText(flash1->playState());
    if (!text.isEmpty())
        setStatus(text);
}
