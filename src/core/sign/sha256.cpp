/*
 * Computes a file's SHA-256 as lowercase hex and checks it against a given digest; fileMatches
 * rejects a malformed expected digest before reading anything, then hashes through ofFile and
 * compares.
 */
#include "sign/sha256.h"

#include <QCryptographicHash>
#include <QFile>

namespace Sha256 {

QString ofFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return QString();
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // When reading fails partway the digest would cover only part of the file, so an empty string
    // is returned instead.
    if (!hash.addData(&file)) {
        if (error)
            *error = file.errorString();
        return QString();
    }
    return QString::fromLatin1(hash.result().toHex());
}

bool isDigest(const QString &text)
{
    const QString t = text.trimmed();
    if (t.size() != 64)
        return false;
    for (const QChar c : t) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    }
    return true;
}

bool fileMatches(const QString &path, const QString &expected, QString *error)
{
    if (!isDigest(expected)) {
        if (error)
            *error = QStringLiteral("No valid checksum was given");
        return false;
    }
    QString readError;
    const QString actual = ofFile(path, &readError);
    if (actual.isEmpty()) {
        if (error)
            *error = readError;
        return false;
    }
    // ofFile yields lowercase hex, so the expected digest is trimmed and lowered first: " ABC…"
    // and "abc…" compare equal.
    if (actual != expected.trimmed().toLower()) {
        if (error)
            *error = QStringLiteral("The file does not match its checksum");
        return false;
    }
    return true;
}

} // namespace Sha256
