/*
 * Filters text down to an allowed character set, keeping the order; other characters are dropped,
 * not replaced, so "a/b" gives "ab".
 */
#include "text/valid_filename.h"

const QString kValidFilenameCharacters =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890 ()!") +
    QChar(0x00A3) + QStringLiteral("$%^&()_+=-{}[]@'~#,.");

QString ValidFilename(const QString &text, const QString &allowed)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (allowed.contains(c))
            out += c;
    }
    return out;
}
