#pragma once

#include <QString>

// SHA-256 checks of downloaded files.
namespace Sha256 {

// Lowercase hex digest of the file, read in blocks; empty when it cannot be
// read (error tells why).
QString ofFile(const QString &path, QString *error = nullptr);

// True when text is a SHA-256 digest in hex (64 digits; surrounding blanks
// are ignored, letters may be of either case).
bool isDigest(const QString &text);

// True when the file's digest equals `expected`. A malformed expected digest
// never matches; error tells why it failed.
bool fileMatches(const QString &path, const QString &expected, QString *error = nullptr);

} // namespace Sha256
