#pragma once

#include "platform/app_error.h"

#include <QString>
#include <QStringList>

// The game list file (Gme.dll): section "GAMES" with COUNT and, per game i,
// Game<i> (name), GameType<i> (category) and GameLoc<i> (movie location).
// Every call reads the file as it is now.
namespace GameCatalogue {

inline const QString kSection = QStringLiteral("GAMES");
// Lists larger than this are not read (a list of many thousand games is a
// fraction of it).
inline constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

// The distinct categories, in file order: the non-empty values of keys that
// begin exactly with "GameType" (case counts, for keys and values). False
// with an error when the list cannot be read; error 9 when the file or its
// section is missing or empty.
bool categories(const QString &file, QStringList *out, AppError *error);

// COUNT as a number of games; 0 when missing, not a number or negative.
qint64 gameCount(const QString &file);

// The numbers of the games that exist (a Game<i> key with 1 <= i <= COUNT),
// ascending. Only games written in the file are visited, whatever COUNT says.
QList<qint64> gameNumbers(const QString &file);

// The names of the games, in file number order, of the category given
// (exact match), or of every category when `category` is null. Empty names
// are skipped; repeated names are kept.
QStringList gameNames(const QString &file, const QString &category = QString());

// The game with that exact name and the lowest number: its location. False
// when no game has that name.
bool gameLocation(const QString &file, const QString &name, QString *location);

// Sorts like a sorted list box: alphabetical without regard to letter case,
// equal names in the order they came.
void sortLikeListBox(QStringList &names);

// The first entry that begins with the prefix, without regard to letter
// case; -1 when none does.
int firstMatch(const QStringList &entries, const QString &prefix);

} // namespace GameCatalogue
