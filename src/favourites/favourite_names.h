#pragma once

#include <QString>

// Channel and list names become keys and section names of the favourites
// profile file. A few names would not read back as written: a key ends at
// the first "=", a line starting with "[" opens a section, a section name
// ends at the first "]", the reader trims blanks around keys and section
// names, and a line break splits the line. Such names are stored escaped:
// the marker "%%" followed by the name with the troublesome characters as
// %XX (UTF-8). Every other name is stored exactly as it is, so existing
// files keep working; a name that itself begins with the marker is escaped
// too, which keeps the mapping one-to-one.
namespace FavouriteNames {

inline constexpr char16_t kMarker[] = u"%%";

// Name -> stored key, and back. An empty name stays empty.
QString encodeKey(const QString &name);
// Name -> stored section name, and back.
QString encodeSection(const QString &name);
// Undoes either encoding; text without the marker is returned unchanged.
QString decode(const QString &stored);

// The name a stored key or section name stands for: decoded when it is the
// escaped form this program writes, else the stored text itself (a file
// written elsewhere may hold names that merely begin with "%%"). Such a
// name is then found again in the file by its stored form.
QString shownName(const QString &stored);

// True when a path can be stored as a value and read back unchanged (values
// are kept as written, except that a line break would end them).
bool isStorableValue(const QString &value);

} // namespace FavouriteNames
