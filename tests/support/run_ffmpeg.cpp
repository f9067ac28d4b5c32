/*
 * Launches ffmpeg with error-only logging and forced overwrite, waits up to two minutes, and
 * counts as success only a normal exit with code zero; otherwise it logs ffmpeg's error output.
 */
#include "support/run_ffmpeg.h"

#include <QDebug>
#include <QProcess>

bool runFfmpeg(const QStringList &args)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} +
                     args);
    if (!ffmpeg.waitForFinished(120000)) {
        // On timeout the process is killed and then waited for again, so the QProcess is not
        // destroyed while ffmpeg is still running.
        ffmpeg.kill();
        ffmpeg.waitForFinished();
        return false;
    }
    if (ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        qWarning() << ffmpeg.readAllStandardError();
        return false;
    }
    return true;
}
