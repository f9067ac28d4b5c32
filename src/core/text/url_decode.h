#pragma once

#include <QString>

// Decodes "+" as a blank and "%XX" escapes. A "%" with fewer than two
// characters after it is dropped (a single character after it stays); a
// "%" followed by two characters that are not both hexadecimal digits is
// kept as it stands. The decoded bytes are read as UTF-8 when they form
// valid UTF-8, else each byte as its Windows-1252 character.
QString URLDecode(const QString &text);

// The same routine under its other name.
inline QString UrlUnescape(const QString &text)
{
    return URLDecode(text);
}
