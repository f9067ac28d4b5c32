#include "favourites/favourites_file.h"

#include "favourites/favourite_names.h"
#include "platform/folders.h"
#include "profile/cds_cini.h"
#include "profile/profile_document.h"

#include <QFileInfo>
#include <QSet>

namespace FavouritesFile {
namespace {

CDS_CIni favouritesIni()
{
    CDS_CIni ini;
    ini.setFilename(path());
    return ini;
}

bool writeValue(const QString &section, const QString &name, const QString &value, AppError *error)
{
    const QString key = FavouriteNames::encodeKey(name);
    const QString storedSection = FavouriteNames::encodeSection(section);
    if (key.isEmpty() || storedSection.isEmpty() || !FavouriteNames::isStorableValue(value)) {
        if (error)
            *error = AppError::fromNumber(ErrorNumber::InvalidProcedureCall);
        return false;
    }
    CDS_CIni ini = favouritesIni();
    if (ini.WriteValue(storedSection, key, value))
        return true;
    if (error)
        *error = AppError{ErrorNumber::PathFileAccess, ini.LastErrorDescription()};
    return false;
}

} // namespace

QString path()
{
    return Folders::appFile(QStringLiteral("Favourites.fav"));
}

bool exists()
{
    return QFileInfo(path()).isFile();
}

QString read(const QString &section, const QString &name)
{
    // The whole section is read rather than the single value, which would be
    // cut at 254 characters: a long list path must come back whole.
    CDS_CIni ini = favouritesIni();
    QStringList keys;
    QStringList values;
    ini.ReadSection(FavouriteNames::encodeSection(section), keys, values);
    const QString wanted = ProfileDocument::lookupForm(FavouriteNames::encodeKey(name));
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (ProfileDocument::lookupForm(keys.at(i)) == wanted)
            return values.at(i); // the first line of a key wins
    }
    return QString();
}

bool write(const QString &section, const QString &name, const QString &listPath, AppError *error)
{
    if (listPath.isEmpty()) {
        if (error)
            *error = AppError::fromNumber(ErrorNumber::InvalidProcedureCall);
        return false;
    }
    return writeValue(section, name, listPath, error);
}

bool remove(const QString &section, const QString &name, AppError *error)
{
    return writeValue(section, name, QString(), error);
}

std::optional<QStringList> sections()
{
    CDS_CIni ini = favouritesIni();
    QStringList stored;
    if (!ini.Enum_SectionNames(stored))
        return std::nullopt;
    QStringList shown;
    shown.reserve(stored.size());
    for (const QString &s : stored)
        shown.append(FavouriteNames::decode(s));
    return shown;
}

std::optional<QStringList> names(const QString &section)
{
    CDS_CIni ini = favouritesIni();
    QStringList keys;
    QStringList values;
    ini.ReadSection(FavouriteNames::encodeSection(section), keys, values);
    if (keys.isEmpty())
        return std::nullopt;
    QStringList shown;
    shown.reserve(keys.size());
    // A repeated key reads as its first line. A set: thousands of
    // favourites must not cost a comparison with every earlier one.
    QSet<QString> seen;
    seen.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QString folded = ProfileDocument::lookupForm(keys.at(i));
        if (keys.at(i).isEmpty() || seen.contains(folded))
            continue;
        seen.insert(std::move(folded));
        if (!values.at(i).isEmpty())
            shown.append(FavouriteNames::decode(keys.at(i)));
    }
    return shown;
}

} // namespace FavouritesFile

ChannelSearch findChannelByName(const QString &listPath, const QString &name)
{
    ChannelSearch result;
    const auto missing = [&result] {
        result.outcome = ChannelSearch::Outcome::Failed;
        result.error = AppError::fromNumber(ErrorNumber::SubscriptOutOfRange);
        return result;
    };

    CDS_CIni ini;
    ini.setFilename(listPath);
    QStringList fsections;
    if (listPath.isEmpty() || !ini.Enum_SectionNames(fsections))
        return missing();
    fsections.removeAll(QStringLiteral("RADIO CHANNELS"));

    for (const QString &section : std::as_const(fsections)) {
        QStringList keys;
        QStringList values;
        ini.ReadSection(section, keys, values);
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (values.at(i) != name)
                continue;
            if (i + 2 >= keys.size())
                return missing();
            // Values are read by key, so a key used twice in the section
            // gives its first value, as the main window's own connect does.
            ini.ReadValue(section, keys.at(i + 1), result.address.stream);
            ini.ReadValue(section, keys.at(i + 2), result.address.website);
            result.outcome = ChannelSearch::Outcome::Found;
            return result;
        }
    }
    return result;
}
