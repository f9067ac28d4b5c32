/*
 * Stateless formatting helpers for the player's status display. A state number becomes a caption
 * with an animation choice, and bit rates and quality become short texts. The clock line follows
 * the locale, and an animation frame counter steps through 1 to 5.
 */
#include "main/playback_state.h"

#include "player/media_player.h"

#include <QRegularExpression>

namespace Playback {

StateView stateView(int playState)
{
    // The two builders differ only in the animation setting and the last flag: Stopped and Playing
    // are settled, and every other listed state is animated.
    auto animated = [](const char *caption) {
        return StateView{true, QString::fromLatin1(caption), Animation::On, false};
    };
    auto settled = [](const char *caption) {
        return StateView{true, QString::fromLatin1(caption), Animation::Off, true};
    };
    switch (playState) {
    case PlayState::Undefined:
        return animated("Undefined Media.");
    case PlayState::Stopped:
        return settled("Stopped.");
    case PlayState::Paused:
        return animated("Paused.");
    case PlayState::Playing:
        return settled("Playing.");
    case PlayState::Buffering:
        return animated("Buffering.");
    case PlayState::Waiting:
        return animated("Waiting.");
    case PlayState::MediaEnded:
        return animated("Media Ended.");
    case PlayState::Transitioning:
        return animated("Next Item.");
    case PlayState::Ready:
        return animated("Ready.");
    case PlayState::Reconnecting:
        return animated("Reconnecting.");
    default: // scanning, or a number the player should not report
        // Unlike every listed state, whose first member is true, this returns a
        // default-constructed StateView.
        return StateView{};
    }
}

QString bitRateText(qint64 bitsPerSecond)
{
    // Integer arithmetic: the thousands must read exactly, never as 64.499999.
    const bool negative = bitsPerSecond < 0;
    // Negating -(x + 1) and then adding 1 keeps the minimum qint64 from overflowing.
    const quint64 magnitude = negative ? quint64(-(bitsPerSecond + 1)) + 1 : quint64(bitsPerSecond);
    QString text = QString::number(magnitude / 1000);
    // Examples: 64500 gives 64.5kbps; 64050 gives 64.05kbps, because the padded 050 loses its
    // trailing zero; 1000 gives 1kbps with no fraction.
    if (const quint64 fraction = magnitude % 1000) {
        QString digits = QStringLiteral("%1").arg(fraction, 3, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    if (negative)
        text.prepend(QLatin1Char('-'));
    return text + QStringLiteral("kbps");
}

QString qualityText(int percent)
{
    return QString::number(percent) + QLatin1Char('%');
}

QString clockText(const QDateTime &now, const QLocale &locale)
{
    // The locale's long time format, without the time zone it may carry.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.replace(zone, QStringLiteral(" "));
    timeFormat = timeFormat.trimmed();
    return locale.toString(now.date(), QStringLiteral("dddd dd MMMM yyyy")) +
           QStringLiteral(" | Time:") + locale.toString(now.time(), timeFormat);
}

int nextAnimationFrame(int current)
{
    const int next = current + 1;
    // Frames run from 1 to 5: 5 wraps to 1, and 0 or any negative value restarts at 1.
    return next >= 6 || next < 1 ? 1 : next;
}

} // namespace Playback
