#pragma once

#include <QByteArray>
#include <QString>

// Checks signatures in the minisign format (Ed25519 through libsodium), as
// the `minisign` tool makes them.
//
// A public key is the base64 line of a minisign ".pub" file (it starts with
// "RW"): the algorithm "Ed", an 8-byte key id and the 32-byte key.
//
// A signature file has four lines: an untrusted comment, the base64
// signature line (algorithm, key id, 64-byte signature), the line
// "trusted comment: ..." and the base64 global signature, which signs the
// signature together with the trusted comment. Algorithm "Ed" signs the
// message itself (legacy), "ED" its BLAKE2b-512 hash (prehashed).
namespace Minisign {

struct PublicKey {
    QByteArray keyId; // 8 bytes
    QByteArray key;   // 32 bytes
};

struct Result {
    bool ok = false;
    QString error;          // why it failed; empty when ok
    QString trustedComment; // the verified trusted comment
};

// Parses the key line; also accepts the whole ".pub" file (its comment line
// is skipped). False with a description when it is not a minisign key.
bool parsePublicKey(const QString &text, PublicKey &key, QString *error = nullptr);

// Verifies message against the signature file's content with the key line.
// An empty key fails closed.
Result verify(const QByteArray &message, const QByteArray &signatureFile, const QString &publicKey);

} // namespace Minisign
