/*
 * Extracts the text between markers; the end is searched from just past the start, so "|" and "|"
 * in "a|b|c" give "b".
 */
#include "text/text_between.h"

QString TextBetween(const QString &text, const QString &startMarker, const QString &endMarker)
{
    const qsizetype start = text.indexOf(startMarker);
    if (start < 0)
        return QString();
    const qsizetype from = start + startMarker.size();
    const qsizetype end = text.indexOf(endMarker, from);
    if (end < 0)
        return QString();
    return text.mid(from, end - from);
}
