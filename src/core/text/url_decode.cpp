#include "text/url_decode.h"

#include "profile/profile_document.h"

#include <QByteArray>
#include <QStringDecoder>

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Escapes give bytes, other characters their UTF-8 form; the whole is then
// decoded at once so that an escaped multi-byte character comes out whole.
QString decodeBytes(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeWindows1252(bytes);
}

} // namespace

QString URLDecode(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('+')) {
            bytes += ' ';
            continue;
        }
        if (c != QLatin1Char('%')) {
            if (c.unicode() < 0x80) {
                bytes += char(c.unicode());
            } else {
                // Surrogate pairs stay together.
                qsizetype len = 1;
                if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate())
                    len = 2;
                bytes += text.mid(i, len).toUtf8();
                i += len - 1;
            }
            continue;
        }
        if (n - i - 1 < 2)
            continue; // a "%" without two characters after it is dropped
        const int high = hexValue(text.at(i + 1));
        const int low = hexValue(text.at(i + 2));
        if (high < 0 || low < 0) {
            bytes += '%';
            continue;
        }
        bytes += char(high * 16 + low);
        i += 2;
    }
    return decodeBytes(bytes);
}
