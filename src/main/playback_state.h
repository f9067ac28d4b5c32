#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// What the main window shows for the player's notifications: pure functions
// of the player's numbers.
namespace Playback {

enum class Animation { Unchanged, On, Off };

// The state text, connect animation and indicator picture for a play state.
struct StateView {
    bool setsCaption = false; // false: the state text stays as it is
    QString caption;
    Animation animation = Animation::Unchanged;
    bool showsLocked = false; // the indicator shows "locked"
};

StateView stateView(int playState);

// Bits per second as thousands without trailing zeros, then "kbps":
// 128000 -> "128kbps", 64500 -> "64.5kbps", 0 -> "0kbps".
QString bitRateText(qint64 bitsPerSecond);
// "100%"
QString qualityText(int percent);

// The status-bar clock: full weekday, two-digit day, full month, four-digit
// year, then " | Time:" and the time in the locale's format, e.g.
// "Wednesday 05 March 2025 | Time:14:03:22".
QString clockText(const QDateTime &now, const QLocale &locale = QLocale());

// Next picture number of the connect animation: 1..5, wrapping after 5.
int nextAnimationFrame(int current);

} // namespace Playback
