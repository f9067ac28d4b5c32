/*
 * Reads an update manifest through CDS_CIni and turns it into the list the update window shows.
 * The APP section describes the program, and the numbered ListN sections describe content items.
 * UpdateManifest::read keeps every item section whose number is at most LIST/count, in number
 * order. buildUpdateList then puts the program update first when it is newer and has a digest.
 * After it come the items that pass the user's rating, isInstallable, and a version check against
 * the installed file's VersionInfo/VERSION. Every version decision goes through
 * UpdateVersions::isNewer.
 */
#include "update/update_list.h"

#include "profile/cds_cini.h"
#include "sign/sha256.h"
#include "text/plain_file_name.h"
#include "version.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace UpdateVersions {

QString programVersionText()
{
    // The parts are joined with no separator or padding, so major 1, minor 2, revision 3 gives
    // "123".
    return QString::number(tuneloom::kVersionMajor) + QString::number(tuneloom::kVersionMinor) +
           QString::number(tuneloom::kVersionRevision);
}

bool textGreater(const QString &a, const QString &b)
{
    // QString's operator< compares UTF-16 code units, which is the
    // character-code order the manifest's versions are written for.
    return b < a;
}

namespace {
bool isWholeNumber(const QString &text)
{
    // Digits only and at least one of them, so "", "1.2" and " 7" are not whole numbers.
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Compares two digit strings as numbers of any length.
int compareNumbers(QString a, QString b)
{
    // Leading zeros go, but one digit always stays, so "000" becomes "0" and "0070" becomes "70".
    while (a.size() > 1 && a.startsWith(u'0'))
        a.remove(0, 1);
    while (b.size() > 1 && b.startsWith(u'0'))
        b.remove(0, 1);
    // Without leading zeros, the longer digit string is the larger number: "0123" against "99"
    // compares "123" with "99" and gives 1.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    // At equal length, character order is numeric order because both hold only digits.
    return QString::compare(a, b);
}
} // namespace

bool isNewer(const QString &offered, const QString &installed)
{
    // Text order must agree first, so an equal or text-smaller offer is never newer, whatever its
    // number.
    if (!textGreater(offered, installed))
        return false;
    // Both digit strings must also agree as numbers: "9" over installed "10" passes text order but
    // fails here. "12" over "11" passes both.
    if (isWholeNumber(offered) && isWholeNumber(installed))
        return compareNumbers(offered, installed) > 0;
    // Any non-numeric side leaves text order alone to decide: "1.2a" over "1.2" is newer.
    return true;
}

} // namespace UpdateVersions

namespace {
QString readValue(CDS_CIni &ini, const QString &section, const QString &key)
{
    QString value;
    ini.ReadValue(section, key, value);
    return value;
}

const QRegularExpression &itemSectionPattern()
{
    // Matches a whole section name of "List" and 1 to 999999999 with no leading zero, in any case.
    // So "list7" matches, while "List07" and "List0" do not. Nine digits always fit the int that
    // toInt gives.
    static const QRegularExpression pattern(QStringLiteral("^List([1-9][0-9]{0,8})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}
} // namespace

UpdateManifest UpdateManifest::read(const QString &path)
{
    UpdateManifest m;
    CDS_CIni ini;
    ini.setFilename(path);
    const QString app = QStringLiteral("APP");
    m.appLatestVer = readValue(ini, app, QStringLiteral("LatestVer"));
    m.appLatestInfo = readValue(ini, app, QStringLiteral("Latestinfo"));
    m.appLatestLoc = readValue(ini, app, QStringLiteral("LatestLoc"));
    m.appSha256 = readValue(ini, app, QStringLiteral("SHA256"));

    const QString countText = readValue(ini, QStringLiteral("LIST"), QStringLiteral("count"));
    // hasCount is true whenever the key has any text, even text that is not a number.
    m.hasCount = !countText.isEmpty();
    bool numeric = false;
    const qlonglong count = countText.trimmed().toLongLong(&numeric);
    // A non-numeric, zero or negative count gives a manifest with the APP fields and no items.
    if (!numeric || count <= 0)
        return m;

    // The server's count does not drive the loop: only sections that are in
    // the file are read, so a count of two thousand million costs nothing.
    QStringList sections;
    ini.Enum_SectionNames(sections);
    QList<int> numbers;
    for (const QString &name : std::as_const(sections)) {
        const QRegularExpressionMatch match = itemSectionPattern().match(name);
        if (!match.hasMatch())
            continue;
        const int number = match.captured(1).toInt();
        // Sections above the count are dropped. A number seen twice, for example from "List3" and
        // "LIST3", is kept once.
        if (number <= count && !numbers.contains(number))
            numbers << number;
    }
    std::sort(numbers.begin(), numbers.end());
    for (int number : std::as_const(numbers)) {
        // The section is read under the rebuilt name "List" plus number, not under the name that
        // matched.
        const QString section = QStringLiteral("List") + QString::number(number);
        UpdateItem item;
        item.number = number;
        item.fileName = readValue(ini, section, QStringLiteral("FN"));
        item.ageRestrict = readValue(ini, section, QStringLiteral("AgeRestrict"));
        item.latestVer = readValue(ini, section, QStringLiteral("LatestVer"));
        item.latestInfo = readValue(ini, section, QStringLiteral("Latestinfo"));
        item.latestLoc = readValue(ini, section, QStringLiteral("LatestLoc"));
        item.sha256 = readValue(ini, section, QStringLiteral("SHA256"));
        m.items << item;
    }
    return m;
}

const UpdateItem *UpdateManifest::findByInfo(const QString &info) const
{
    for (const UpdateItem &item : items) {
        if (item.latestInfo == info)
            return &item;
    }
    return nullptr;
}

bool UpdateManifest::offersProgramUpdate(const QString &programVersion) const
{
    return UpdateVersions::isNewer(appLatestVer, programVersion) && Sha256::isDigest(appSha256);
}

QStringList reservedAppFiles()
{
    QStringList reserved{QStringLiteral("Settings.ini"), QStringLiteral("Favourites.fav"),
                         QStringLiteral("Update.exe")};
    // The running program's own file name is added to the fixed names, so whatever it is called it
    // cannot be replaced.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (!program.isEmpty())
        reserved << program;
    return reserved;
}

bool isInstallable(const UpdateItem &item)
{
    return isPlainFileName(item.fileName, reservedAppFiles()) && Sha256::isDigest(item.sha256);
}

UpdateList buildUpdateList(const UpdateManifest &manifest, const QString &appFolder,
                           const QString &programVersion, const QString &rating)
{
    UpdateList list;
    if (manifest.offersProgramUpdate(programVersion)) {
        list.entries << manifest.appLatestInfo;
        list.programUpdate = true;
    }
    // itemsRead follows hasCount alone, so a count that is present but invalid still reports the
    // items as read.
    list.itemsRead = manifest.hasCount;
    // An empty rating counts as "0".
    const QString userRating = rating.isEmpty() ? QStringLiteral("0") : rating;
    CDS_CIni installed;
    for (const UpdateItem &item : manifest.items) {
        // Unless the rating is "18", only an exact AgeRestrict match is listed. Rating "12" shows
        // items marked "12" but not items marked "0".
        if (item.ageRestrict != userRating && userRating != QLatin1String("18"))
            continue;
        if (!isInstallable(item))
            continue;
        const QString path = appFolder + QLatin1Char('/') + item.fileName;
        // A missing file is listed without a version check. An existing file without
        // VersionInfo/VERSION reads as "", and any non-empty offer is text-greater than that.
        if (QFileInfo(path).isFile()) {
            installed.setFilename(path);
            QString version;
            installed.ReadValue(QStringLiteral("VersionInfo"), QStringLiteral("VERSION"), version);
            if (!UpdateVersions::isNewer(item.latestVer, version))
                continue;
        }
        list.entries << item.latestInfo;
        list.itemNumbers << item.number;
    }
    return list;
}
