#include "main/additional_menu.h"

#include "forms/dialogs.h"
#include "forms/forms.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "profile/cds_cini.h"
#include "settings/settings_file.h"
#include "text/name_order.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {
enum class Rating { Zero, Adult, Other };

// The setting or rating compared as a number: 0, 18 or anything else.
Rating numberOf(const QString &text, Rating whenNotANumber)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        return whenNotANumber;
    if (value == 0)
        return Rating::Zero;
    if (value == 18)
        return Rating::Adult;
    return Rating::Other;
}

QString listRating(const QString &appDir, const QString &name)
{
    CDS_CIni ini;
    ini.setFilename(additionalListPath(appDir, name));
    QString rating = QStringLiteral("0");
    ini.ReadValue(QStringLiteral("VersionInfo"), QStringLiteral("RATING"), rating);
    return rating;
}

void setRestText(QComboBox *combo2)
{
    if (combo2->isEditable()) {
        combo2->setEditText(AdditionalMenu::RestText);
    } else {
        combo2->setPlaceholderText(AdditionalMenu::RestText);
        combo2->setCurrentIndex(-1);
    }
}
} // namespace

QString additionalListPath(const QString &appDir, const QString &name)
{
    const QString exact = name + QStringLiteral(".chn");
    const QDir dir(appDir);
    if (QFileInfo(dir.filePath(exact)).isFile())
        return dir.filePath(exact);
    // Lists come from other systems too, where "Adult.CHN" and "Adult.chn"
    // are the same file; here the list must be read from the name it has.
    QStringList files = dir.entryList(QDir::Files);
    files.sort();
    for (const QString &file : std::as_const(files)) {
        if (file.size() == exact.size() && file.startsWith(name) &&
            file.endsWith(QStringLiteral(".chn"), Qt::CaseInsensitive))
            return dir.filePath(file);
    }
    return dir.filePath(exact);
}

QStringList additionalListNames(const QString &appDir, const QString &contentRatingSetting)
{
    // A setting that is not a number is treated as the default, which keeps
    // adult lists out.
    const Rating setting = numberOf(
        contentRatingSetting.isEmpty() ? QStringLiteral("0") : contentRatingSetting, Rating::Zero);
    if (setting == Rating::Other)
        return {};

    QStringList files = QDir(appDir).entryList({QStringLiteral("*.chn*")}, QDir::Files);
    NameOrder::sort(files);
    QStringList names;
    for (const QString &file : std::as_const(files)) {
        if (file == QLatin1String("TV.chn") || file == QLatin1String("Rad.chn"))
            continue;
        const QString name = file.left(file.lastIndexOf(QLatin1Char('.')));
        // "Sport.chn" and "Sport.CHN" are one list to load: offer it once.
        if (names.contains(name))
            continue;
        if (setting == Rating::Adult) {
            names << name;
            continue;
        }
        // A rating that cannot be read as a number may mark anything; do not
        // offer it unless adult content is allowed.
        if (numberOf(listRating(appDir, name), Rating::Adult) != Rating::Adult)
            names << name;
    }
    return names;
}

void fillAdditionalMenu(QComboBox *combo2)
{
    if (!combo2)
        return;
    // Typed text must never turn into an entry.
    combo2->setInsertPolicy(QComboBox::NoInsert);
    combo2->clear();
    combo2->addItems(additionalListNames(Folders::appFolder(), SettingsFile::contentRating()));
    combo2->addItems({AdditionalMenu::Separator, AdditionalMenu::ConnectionCheck,
                      AdditionalMenu::VisitWebsite, AdditionalMenu::About});
    setRestText(combo2);
}

void onAdditionalPicked(QComboBox *combo2, const QString &entry, QWidget *owner,
                        MainWindowAccess *main)
{
    if (!combo2 || entry.isEmpty() ||
        combo2->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        return;
    if (entry == AdditionalMenu::Separator) {
        setRestText(combo2);
    } else if (entry == AdditionalMenu::ConnectionCheck) {
        Forms::instance().show(QStringLiteral("ConnectionCheck"), owner);
    } else if (entry == AdditionalMenu::About) {
        Forms::instance().show(QStringLiteral("EAbout"), owner);
    } else if (entry == AdditionalMenu::VisitWebsite) {
        const QString address = SettingsFile::vendorWebsite();
        if (!Shell::openWebAddress(address))
            showMessage(
                owner,
                QStringLiteral("There has Been A Error Trying to Launch Browser. Please Vist ") +
                    address);
    } else if (main) {
        main->loadAdditionalList(entry);
    }
}

void wireAdditionalMenu(QComboBox *combo2, QWidget *owner, MainWindowAccess *main)
{
    if (!combo2)
        return;
    QPointer<QWidget> guardedOwner(owner);
    QObject::connect(
        combo2, &QComboBox::activated, combo2, [combo2, guardedOwner, main](int index) {
            onAdditionalPicked(combo2, combo2->itemText(index), guardedOwner.data(), main);
        });
}
