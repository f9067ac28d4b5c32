#include "favourites/favourite_names.h"

#include <QByteArray>
#include <QUrl>

namespace FavouriteNames {
namespace {

const QString marker = QString::fromUtf16(kMarker);

bool isLineBreakOrControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7F || u == 0x85 || u == 0x2028 || u == 0x2029;
}

bool isBlank(QChar c)
{
    return c.isSpace();
}

bool hasOuterBlanks(const QString &name)
{
    return !name.isEmpty() && (isBlank(name.front()) || isBlank(name.back()));
}

// Characters that would end or cut the line the name is written on.
bool hasLineBreak(const QString &name)
{
    for (QChar c : name) {
        if (c == u'\r' || c == u'\n' || c == u'\0')
            return true;
    }
    return false;
}

// Characters escaped inside an encoded name: the marker character and
// everything that ends a key, opens or closes a section or breaks a line.
bool mustEscape(QChar c)
{
    const char16_t u = c.unicode();
    return u == '%' || u == '=' || u == '[' || u == ']' || isLineBreakOrControl(c);
}

void appendEscaped(QString &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    for (unsigned char byte : utf8)
        out += QLatin1Char('%') + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
}

QString escape(const QString &name)
{
    // Blanks at either end are escaped as well, so the reader cannot trim them.
    qsizetype first = 0;
    while (first < name.size() && isBlank(name.at(first)))
        ++first;
    qsizetype last = name.size();
    while (last > first && isBlank(name.at(last - 1)))
        --last;

    // Blanks and escaped characters are never surrogates, so escaping one
    // UTF-16 unit at a time never splits a character.
    QString out = marker;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (i < first || i >= last || mustEscape(c))
            appendEscaped(out, QString(c));
        else
            out += c;
    }
    return out;
}

} // namespace

QString encodeKey(const QString &name)
{
    if (name.isEmpty())
        return name;
    const bool unsafe = name.startsWith(marker) || name.contains(u'=') || name.front() == u'[' ||
                        hasOuterBlanks(name) || hasLineBreak(name);
    return unsafe ? escape(name) : name;
}

QString encodeSection(const QString &name)
{
    if (name.isEmpty())
        return name;
    const bool unsafe = name.startsWith(marker) || name.contains(u']') || hasOuterBlanks(name) ||
                        hasLineBreak(name);
    return unsafe ? escape(name) : name;
}

QString decode(const QString &stored)
{
    if (!stored.startsWith(marker))
        return stored;
    return QUrl::fromPercentEncoding(stored.mid(marker.size()).toUtf8());
}

QString shownName(const QString &stored)
{
    if (!stored.startsWith(marker))
        return stored;
    const QString name = decode(stored);
    if (encodeKey(name) == stored || encodeSection(name) == stored)
        return name;
    return stored;
}

bool isStorableValue(const QString &value)
{
    return !hasLineBreak(value);
}

} // namespace FavouriteNames
