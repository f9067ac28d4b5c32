#pragma once

#include "platform/app_error.h"

#include <QString>
#include <QStringList>

#include <optional>

// The favourites profile file in the application folder: sections are the
// names of the channel lists the favourites came from, keys the channel names
// and values the paths of the list files. An empty value is a removed
// favourite: the key stays in the file and readers treat it as absent.
// Names are given and returned as the user sees them; the escaping of names
// the file could not hold (favourite_names.h) happens only in here.
namespace FavouritesFile {

// Application folder + "/Favourites.fav".
QString path();
bool exists();

// The list path of the favourite, "" when it is absent or removed.
QString read(const QString &section, const QString &name);

// Adds or rewrites the favourite (creating the file when missing). False with
// *error filled when it could not be written.
bool write(const QString &section, const QString &name, const QString &listPath,
           AppError *error = nullptr);
// Marks the favourite removed by writing an empty value.
bool remove(const QString &section, const QString &name, AppError *error = nullptr);

// The section names in file order; nothing when the file is missing or
// holds no section.
std::optional<QStringList> sections();
// The names of the section whose value is not empty, in file order; nothing
// when the section cannot be read (missing, or without any line).
std::optional<QStringList> names(const QString &section);

} // namespace FavouritesFile

// Where a channel plays: its stream address and web site.
struct ChannelAddress {
    QString stream;
    QString website;
};

// Outcome of looking a favourite up in its channel list.
struct ChannelSearch {
    enum class Outcome { Found, NotFound, Failed };
    Outcome outcome = Outcome::NotFound;
    ChannelAddress address;
    AppError error; // when Failed; number 9 for a missing list or entry
};

// Finds a channel by name in a channel list file: every section in file
// order except "RADIO CHANNELS", every line in order, the first line whose
// value equals the name (the key is not looked at). The stream address and
// the web site are the values of the keys of the next two lines. A list file
// that cannot be read, or a name on one of the last two lines of its section,
// fails with number 9; sections without any line are passed over.
ChannelSearch findChannelByName(const QString &listPath, const QString &name);
