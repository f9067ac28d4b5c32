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

// The section as stored in the file: the first one that stands for `name`,
// else the form a new section takes.
QString storedSection(CDS_CIni &ini, const QString &name)
{
    QStringList sections;
    if (ini.Enum_SectionNames(sections)) {
        const QString wanted = ProfileDocument::lookupForm(name);
        for (const QString &stored : std::as_const(sections)) {
            if (ProfileDocument::lookupForm(FavouriteNames::shownName(stored)) == wanted)
                return stored;
        }
    }
    return FavouriteNames::encodeSection(name);
}

struct StoredEntry {
    QString key; // as stored; the new key's form when absent
    QString value;
};

// The first line of the section whose key stands for `name`. A key the
// file holds in a form of its own is used as it is stored.
StoredEntry storedEntry(CDS_CIni &ini, const QString &section, const QString &name)
{
    StoredEntry entry;
    entry.key = FavouriteNames::encodeKey(name);
    QStringList keys;
    QStringList values;
    ini.ReadSection(section, keys, values);
    const QString wanted = ProfileDocument::lookupForm(name);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (!keys.at(i).isEmpty() &&
            ProfileDocument::lookupForm(FavouriteNames::shownName(keys.at(i))) == wanted) {
            entry.key = keys.at(i);
            entry.value = values.at(i);
            break;
        }
    }
    return entry;
}

bool writeValue(const QString &section, const QString &name, const QString &value, AppError *error)
{
    CDS_CIni ini = favouritesIni();
    const QString stored = section.isEmpty() ? QString() : storedSection(ini, section);
    const QString key = name.isEmpty() ? QString() : storedEntry(ini, stored, name).key;
    if (key.isEmpty() || stored.isEmpty() || !FavouriteNames::isStorableValue(value)) {
        if (error)
            *error = AppError::fromNumber(ErrorNumber::InvalidProcedureCall);
        return false;
    }
    if (ini.WriteValue(stored, key, value))
        return true;
    if (error)
        *error = AppError::fromDescription(ini.LastErrorDescription(), ErrorNumber::PathFileAccess);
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
    return storedEntry(ini, storedSection(ini, section), name).value;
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
        shown.append(FavouriteNames::shownName(s));
    return shown;
}

std::optional<QStringList> names(const QString &section)
{
    CDS_CIni ini = favouritesIni();
    QStringList keys;
    QStringList values;
    ini.ReadSection(storedSection(ini, section), keys, values);
    if (keys.isEmpty())
        return std::nullopt;
    QStringList shown;
    shown.reserve(keys.size());
    // A repeated name reads as its first line. A set: thousands of
    // favourites must not cost a comparison with every earlier one.
    QSet<QString> seen;
    seen.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys.at(i).isEmpty())
            continue;
        const QString name = FavouriteNames::shownName(keys.at(i));
        QString folded = ProfileDocument::lookupForm(name);
        if (seen.contains(folded))
            continue;
        seen.insert(std::move(folded));
        if (!values.at(i).isEmpty())
            shown.append(name);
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
