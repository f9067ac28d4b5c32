/*
 * Reads channel list files through a CDS_CIni profile reader that the caller passes in. Each read
 * first points the reader at the file. It then either lists the section names minus the variant's
 * hidden ones, or reads one section's keys and values as two parallel lists and walks them. Name
 * lines are recognised by the "SIT" key prefix, and a channel's stream and web site are the two
 * lines that follow its name line. Every failure is reported the same way, as SubscriptOutOfRange,
 * with the result's other fields left empty.
 */
#include "main/channel_list.h"

#include "profile/cds_cini.h"

namespace ChannelList {
namespace {

const QString kNamePrefix = QStringLiteral("SIT");
// Stream and web-site values longer than this are cut, so a 300-character address keeps its first
// 254 characters.
constexpr int kMaxValueLength = 254;

AppError listMissing()
{
    return AppError::fromNumber(ErrorNumber::SubscriptOutOfRange);
}

// Points `ini` at `path` and reads the section's lines; false when the file
// or section is missing or empty.
bool readSection(CDS_CIni &ini, const QString &path, const QString &section, QStringList &keys,
                 QStringList &values)
{
    // The reader is shared between calls and may still point at another list, so the file is set
    // before every read.
    ini.setFilename(path);
    ini.ReadSection(section, keys, values);
    // Success is judged only by whether any key came back, so an existing but empty section counts
    // the same as a missing one.
    return !keys.isEmpty();
}

} // namespace

QString fileName(Variant variant, const QString &additionalName)
{
    switch (variant) {
    case Variant::WebTV:
        return QStringLiteral("TV.chn");
    case Variant::WebRadio:
        return QStringLiteral("Rad.chn");
    case Variant::Additional:
        break;
    }
    // Additional lists use the caller's name as given: "Adult" gives "Adult.chn", and an empty
    // name gives ".chn".
    return additionalName + QStringLiteral(".chn");
}

QStringList hiddenSections(Variant variant)
{
    switch (variant) {
    case Variant::WebTV:
        return {QStringLiteral("TV CHANNELS"), QStringLiteral("VersionInfo")};
    case Variant::WebRadio:
        return {QStringLiteral("RADIO CHANNELS"), QStringLiteral("VersionInfo")};
    case Variant::Additional:
        break;
    }
    // Additional lists hide every section name the built-in lists use, plus the video and movie
    // sections.
    return {QStringLiteral("TV CHANNELS"),   QStringLiteral("ADULT_VIDEO"),
            QStringLiteral("VersionInfo"),   QStringLiteral("VIDEO CHANNELS"),
            QStringLiteral("VIDEOS"),        QStringLiteral("MOVIES"),
            QStringLiteral("RADIO CHANNELS")};
}

QString initialCountry(Variant variant, const QStringList &countries)
{
    // Web TV and web radio always start on "UK", whatever the file lists.
    if (variant != Variant::Additional)
        return QStringLiteral("UK");
    return countries.isEmpty() ? QString() : countries.first();
}

bool isNameKey(const QString &key)
{
    // The comparison is case-sensitive, so keys such as "sit1" or "Sit1" never open a channel.
    return key.startsWith(kNamePrefix, Qt::CaseSensitive);
}

Countries listCountries(CDS_CIni &ini, const QString &path, Variant variant)
{
    Countries result;
    ini.setFilename(path);
    QStringList sections;
    // A false return from the reader is treated as a missing file, and no names are returned.
    if (!ini.Enum_SectionNames(sections)) {
        result.error = listMissing();
        return result;
    }
    const QStringList hidden = hiddenSections(variant);
    for (const QString &section : std::as_const(sections)) {
        // The comparison is exact and case-sensitive, so a section called "tv channels" is still
        // listed.
        if (!hidden.contains(section, Qt::CaseSensitive))
            result.names.append(section);
    }
    return result;
}

Names channelNames(CDS_CIni &ini, const QString &path, const QString &section)
{
    Names result;
    QStringList keys;
    QStringList values;
    if (!readSection(ini, path, section, keys, values)) {
        result.error = listMissing();
        return result;
    }
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // Blank values are skipped even under a "SIT" key, so they never become empty rows.
        if (!values.at(i).isEmpty() && isNameKey(keys.at(i)))
            result.names.append(values.at(i));
    }
    // readSection returned at least one key, so constLast has an element; a last key "SIT42" gives
    // "SIT".
    result.lastKeyStart = keys.constLast().left(3);
    return result;
}

Channel lookupChannel(CDS_CIni &ini, const QString &path, const QString &section,
                      const QString &name)
{
    Channel result;
    QStringList keys;
    QStringList values;
    if (!readSection(ini, path, section, keys, values)) {
        result.error = listMissing();
        return result;
    }
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // Only the first matching name line counts; a duplicate name further down the section is
        // never reached.
        if (values.at(i).isEmpty() || !isNameKey(keys.at(i)) || values.at(i) != name)
            continue;
        // The name line needs two lines after it. With 10 keys, a match at index 8 fails because 8
        // + 2 = 10.
        if (i + 2 >= keys.size()) {
            result.error = listMissing();
            return result;
        }
        QString stream;
        // The two following keys are looked up again through the reader rather than taken from
        // values.at(i + 1) and values.at(i + 2).
        ini.ReadValue(section, keys.at(i + 1), stream);
        QString website;
        ini.ReadValue(section, keys.at(i + 2), website);
        result.found = true;
        result.stream = stream.left(kMaxValueLength);
        result.website = website.left(kMaxValueLength);
        return result;
    }
    // The loop ended without a match: found stays false and the error stays at its default.
    return result;
}

} // namespace ChannelList
