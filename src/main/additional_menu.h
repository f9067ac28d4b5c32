#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;
class MainWindowAccess;

// The main window's additional content menu (Combo2): the additional channel
// lists of the application folder that the content rating admits, then a
// separator and three commands.
namespace AdditionalMenu {
inline const QString RestText = QStringLiteral("Click To Select");
inline const QString Separator = QStringLiteral("____________________");
inline const QString ConnectionCheck = QStringLiteral("Connection Check");
inline const QString VisitWebsite = QStringLiteral("Visit Website");
inline const QString About = QStringLiteral("About");
} // namespace AdditionalMenu

// The file of the additional list `name` in appDir: name + ".chn", or, when
// there is no such file, name + the ending ".chn" in any letter case
// ("Adult.CHN"); name + ".chn" when neither exists.
QString additionalListPath(const QString &appDir, const QString &name);

// Names of the additional lists to offer: every file "*.chn*" of appDir in
// alphabetical order except "TV.chn" and "Rad.chn", named up to its last ".",
// each name once.
// The setting "18" admits every list; "0" admits those whose RATING (read
// afresh from additionalListPath(), "0" when missing) is not 18; any other number
// admits none. A setting that is not a number counts as "0"; a rating that
// is not a number counts as adult content.
QStringList additionalListNames(const QString &appDir, const QString &contentRatingSetting);

// Fills Combo2 from the application folder and the current content rating
// and sets its text to "Click To Select".
void fillAdditionalMenu(QComboBox *combo2);

// Runs the action of a picked entry. Entries that are not in the menu (text
// typed into the editable box) are ignored.
void onAdditionalPicked(QComboBox *combo2, const QString &entry, QWidget *owner,
                        MainWindowAccess *main);

// Connects Combo2's picks to onAdditionalPicked.
void wireAdditionalMenu(QComboBox *combo2, QWidget *owner, MainWindowAccess *main);
