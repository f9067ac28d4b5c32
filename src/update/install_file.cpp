/*
 * Copies a downloaded file over an installed one through a QSaveFile, after refusing when the
 * existing target or its folder has no write bit at all. Each failure returns false with its
 * message, and the target is not replaced until commit renames the finished temporary file.
 */
#include "update/install_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// A path with any one of these bits counts as writable; a mode with none of them counts as
// read-only.
constexpr QFileDevice::Permissions kAnyWrite =
    QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}
} // namespace

bool installFile(const QString &source, const QString &target, QString *error)
{
    const QFileInfo targetInfo(target);
    const QString shown = QDir::toNativeSeparators(target);
    if (targetInfo.exists() && !(QFile::permissions(target) & kAnyWrite))
        return fail(error, QStringLiteral("%1 is read-only").arg(shown));
    const QString folder = targetInfo.absolutePath();
    if (!(QFile::permissions(folder) & kAnyWrite))
        return fail(error, QStringLiteral("%1 is read-only").arg(QDir::toNativeSeparators(folder)));

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Could not read %1: %2")
                               .arg(QDir::toNativeSeparators(source), in.errorString()));
    QSaveFile out(target);
    // Without the fallback, a folder that cannot hold a temporary file would make QSaveFile write
    // straight into the target, so an interrupted copy could leave it half written.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("Could not write %1: %2").arg(shown, out.errorString()));
    QByteArray block(256 * 1024, Qt::Uninitialized);
    for (;;) {
        // The copy goes in 256 KiB blocks, so a large file is never held whole in memory. Zero
        // marks the end of the source and a negative count a read error.
        const qint64 n = in.read(block.data(), block.size());
        if (n < 0)
            return fail(error, QStringLiteral("Could not read %1: %2")
                                   .arg(QDir::toNativeSeparators(source), in.errorString()));
        if (n == 0)
            break;
        if (out.write(block.constData(), n) != n)
            return fail(error,
                        QStringLiteral("Could not write %1: %2").arg(shown, out.errorString()));
    }
    if (!out.commit())
        return fail(error, QStringLiteral("Could not write %1: %2").arg(shown, out.errorString()));
    return true;
}
