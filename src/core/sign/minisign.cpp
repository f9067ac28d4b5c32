/*
 * Checks a minisign-format detached signature with libsodium's Ed25519. parsePublicKey takes the
 * first line of the key text that is not blank and not an untrusted comment, decodes it from
 * base64 and splits it into algorithm, key id and key. verify reads the four-line signature file,
 * requires the same key id, then checks the signature over the message itself or over its
 * BLAKE2b-512 hash. It then checks the global signature over the signature bytes plus the trusted
 * comment. The Result holds either ok with the trusted comment or an error text.
 */
#include "sign/minisign.h"

#include <QList>

#include <sodium.h>

namespace Minisign {
namespace {

constexpr int kKeyIdBytes = 8;
constexpr int kAlgBytes = 2;
// With Ed25519 sizes, a public key blob is 2 + 8 + 32 = 42 bytes and a signature blob is 2 + 8 +
// 64 = 74 bytes.
constexpr int kPublicKeyBlob = kAlgBytes + kKeyIdBytes + int(crypto_sign_PUBLICKEYBYTES);
constexpr int kSignatureBlob = kAlgBytes + kKeyIdBytes + int(crypto_sign_BYTES);
constexpr int kPrehashBytes = 64; // BLAKE2b-512, as minisign uses
// The trusted prefix ends in a space that is cut from the returned comment; the untrusted prefix
// is matched without one.
const QByteArray kTrustedPrefix = QByteArrayLiteral("trusted comment: ");
const QByteArray kUntrustedPrefix = QByteArrayLiteral("untrusted comment:");

bool sodiumReady()
{
    // sodium_init() may run more than once; a negative result means the
    // library cannot work here (no randomness source), which verifying does
    // not need, but it is never reported as a pass.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

Result failure(const QString &error)
{
    Result r;
    r.error = error;
    return r;
}

// Strict base64: the whole text must decode, nothing else is accepted.
bool decodeBase64(const QByteArray &text, QByteArray &out)
{
    const auto decoded = QByteArray::fromBase64Encoding(
        text, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // With AbortOnBase64DecodingErrors, any character outside the alphabet fails the whole decode
    // instead of being skipped.
    if (!decoded)
        return false;
    out = *decoded;
    return true;
}

QList<QByteArray> lines(const QByteArray &text)
{
    QList<QByteArray> result;
    // Splits on LF and drops one CR per piece, so CR LF files read the same; empty lines in the
    // middle stay, keeping line positions. Example: "a\r\nb\n" gives "a" and "b".
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        result << line;
    }
    // A final line end leaves one empty piece.
    while (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

bool verifyDetached(const QByteArray &signature, const QByteArray &message, const QByteArray &key)
{
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char *>(signature.constData()),
               reinterpret_cast<const unsigned char *>(message.constData()),
               static_cast<unsigned long long>(message.size()),
               reinterpret_cast<const unsigned char *>(key.constData())) == 0;
}

} // namespace

bool parsePublicKey(const QString &text, PublicKey &key, QString *error)
{
    // Returns false so each failure is a single return statement; error may be null, and then
    // nothing is set.
    const auto setError = [error](const QString &e) {
        if (error)
            *error = e;
        return false;
    };
    QByteArray line;
    for (const QByteArray &l : lines(text.toUtf8())) {
        const QByteArray trimmed = l.trimmed();
        // Any lines after the chosen key line are ignored.
        if (trimmed.isEmpty() || trimmed.startsWith(kUntrustedPrefix))
            continue;
        line = trimmed;
        break;
    }
    if (line.isEmpty())
        return setError(QStringLiteral("No public key is configured"));
    QByteArray blob;
    if (!decodeBase64(line, blob) || blob.size() != kPublicKeyBlob)
        return setError(QStringLiteral("The public key is not a minisign key"));
    // Bytes 0 to 1 are the algorithm, 2 to 9 the key id and 10 to 41 the key.
    if (blob.left(kAlgBytes) != "Ed")
        return setError(QStringLiteral("The public key is not an Ed25519 key"));
    key.keyId = blob.mid(kAlgBytes, kKeyIdBytes);
    key.key = blob.mid(kAlgBytes + kKeyIdBytes);
    return true;
}

Result verify(const QByteArray &message, const QByteArray &signatureFile, const QString &publicKey)
{
    if (!sodiumReady())
        return failure(QStringLiteral("The signature library could not start"));

    PublicKey key;
    QString keyError;
    if (!parsePublicKey(publicKey, key, &keyError))
        return failure(keyError);

    const QList<QByteArray> l = lines(signatureFile);
    // The positions are fixed: untrusted comment, signature, trusted comment, global signature.
    // Lines after the fourth are ignored.
    if (l.size() < 4 || !l[0].startsWith(kUntrustedPrefix) || !l[2].startsWith(kTrustedPrefix))
        return failure(QStringLiteral("The signature file is not in the minisign format"));

    QByteArray sigBlob;
    if (!decodeBase64(l[1].trimmed(), sigBlob) || sigBlob.size() != kSignatureBlob)
        return failure(QStringLiteral("The signature line is not valid"));
    const QByteArray algorithm = sigBlob.left(kAlgBytes);
    const QByteArray keyId = sigBlob.mid(kAlgBytes, kKeyIdBytes);
    const QByteArray signature = sigBlob.mid(kAlgBytes + kKeyIdBytes);

    QByteArray globalSignature;
    if (!decodeBase64(l[3].trimmed(), globalSignature) ||
        globalSignature.size() != int(crypto_sign_BYTES))
        return failure(QStringLiteral("The trusted comment signature is not valid"));

    // This is compared before any signature check, so a key mismatch reports this message and not
    // a failed signature.
    if (keyId != key.keyId)
        return failure(QStringLiteral("The signature was made with another key"));

    QByteArray signedBytes;
    // "Ed" signs the file bytes as they are, while "ED" signs their 64-byte BLAKE2b hash, computed
    // here with no key.
    if (algorithm == "Ed") {
        signedBytes = message;
    } else if (algorithm == "ED") {
        signedBytes.resize(kPrehashBytes);
        crypto_generichash(reinterpret_cast<unsigned char *>(signedBytes.data()), kPrehashBytes,
                           reinterpret_cast<const unsigned char *>(message.constData()),
                           static_cast<unsigned long long>(message.size()), nullptr, 0);
    } else {
        return failure(QStringLiteral("The signature algorithm is not supported"));
    }
    if (!verifyDetached(signature, signedBytes, key.key))
        return failure(QStringLiteral("The signature does not match the file"));

    const QByteArray trustedComment = l[2].mid(kTrustedPrefix.size());
    // The global signature covers the 64 signature bytes followed by the trusted comment as
    // written, which ties the comment to this signature.
    if (!verifyDetached(globalSignature, signature + trustedComment, key.key))
        return failure(QStringLiteral("The trusted comment does not match its signature"));

    Result r;
    r.ok = true;
    // This is reached only after both checks have passed.
    r.trustedComment = QString::fromUtf8(trustedComment);
    return r;
}

} // namespace Minisign
