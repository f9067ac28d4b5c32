/*
 * Formats a second count as minutes and two-digit seconds in two styles, both built on split,
 * which refuses negative counts.
 */
#include "text/time_format.h"

namespace {

bool split(qint64 seconds, QString *minutes, QString *rest)
{
    if (seconds < 0)
        return false;
    const qint64 m = seconds / 60;
    // The seconds left after whole minutes, padded to two digits: 125 gives m=2, s=5, shown as
    // "05".
    const qint64 s = seconds - 60 * m;
    *minutes = QString::number(m);
    *rest = s < 10 ? QLatin1Char('0') + QString::number(s) : QString::number(s);
    return true;
}

} // namespace

QString SetTimeFormat(qint64 seconds)
{
    QString m, s;
    if (!split(seconds, &m, &s))
        return QStringLiteral("0:00");
    return m + QLatin1Char('m') + s + QStringLiteral("sec");
}

QString SetTimeFormatlong(qint64 seconds)
{
    QString m, s;
    if (!split(seconds, &m, &s))
        return QStringLiteral("0:00");
    return m + QStringLiteral(" Minutes ") + s + QStringLiteral(" Seconds");
}
