#pragma once

#include <QStringList>

// Alphabetical order for people: names compare with the user's collation,
// without regard to letter case, so "Élan" stands beside "Elan" and not
// after "Zulu". Sorting is stable: names that compare equal keep the order
// they came in.
namespace NameOrder {

// Negative, zero or positive.
int compare(const QString &a, const QString &b);
// Sorts in place, stable.
void sort(QStringList &names);

} // namespace NameOrder
