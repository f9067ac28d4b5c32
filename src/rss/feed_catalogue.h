#pragma once

#include <QString>
#include <QStringList>

// The vendor's feed catalogue RSSdata.dll: a profile file whose section
// "RSS" holds, for each feed, a "FeedName" line with the feed's name followed
// directly by a line (of any key) with its address.
namespace FeedCatalogue {

// The catalogue's place in the per-user folder.
QString path();

// The entries of the section "RSS" in file order; false when the file or
// the section cannot be read.
bool readEntries(const QString &path, QStringList &keys, QStringList &values);

// The names to list: every non-empty value of a "FeedName" line.
QStringList names(const QStringList &keys, const QStringList &values);

// The addresses the section gives a name: for every line whose value equals
// the name exactly (whatever its key), the value of the line after it, in
// file order (the last one is the one that stays). *lastLine is set when a
// match stands on the last line and so has no address; the list then ends
// before it.
QStringList addressesFor(const QStringList &values, const QString &name, bool *lastLine);

} // namespace FeedCatalogue
