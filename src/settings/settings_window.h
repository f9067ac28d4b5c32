#pragma once

#include "forms/forms.h"
#include "settings/installed_lists.h"

#include <QList>
#include <QWidget>

class PictureBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
struct AppError;

// The settings window: caption language, content rating, automatic update
// and downloads folder, the main window's default font, removal of installed
// additional lists, and the connection check. Every change is written to
// Settings.ini at once; there is no OK step.
class Settings : public QWidget, public Captioned {
    Q_OBJECT
public:
    explicit Settings(QWidget *owner = nullptr);

    void applyLanguage() override;

    // The user's choices, as the controls run them.
    void chooseLanguage(const QString &name); // Combo3
    void chooseRating(const QString &text);   // Combo4
    void setAutomaticUpdate(bool on);         // Check1
    void changeDownloadsFolder();             // Command1
    void openDownloadsFolder();               // Command6
    void restoreDefaultFont();                // Command4
    void removeSelectedList();                // Command7

    // The SavePath value read when the window opened.
    QString previousSavePath() const { return m_previousSavePath; }

private:
    void buildControls();
    QGroupBox *buildGeneralFrame();
    QGroupBox *buildDownloadsFrame();
    QGroupBox *buildListsFrame();
    QGroupBox *buildRatingFrame();
    QGroupBox *buildUpdateFrame();
    QGroupBox *buildConnectionFrame();
    void connectControls();
    void load();
    void fillLists();
    void showDownloadsFolder(const QString &folder);
    void showLanguage(const QString &name);
    void showRating(const QString &rating);
    void reportFailure(const AppError &error);
    void fitToContents();

    QString m_previousSavePath;
    QList<InstalledList> m_extrachan; // the lists behind Combo5's entries

    PictureBox *statpictop = nullptr;
    PictureBox *Statpic = nullptr;
    QWidget *m_body = nullptr;

    QGroupBox *Frame1 = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *Combo1 = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *Combo3 = nullptr;
    QGroupBox *Frame4 = nullptr;
    QComboBox *Combo2 = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command3 = nullptr;

    QGroupBox *Frame2 = nullptr;
    QGroupBox *Frame3 = nullptr;
    QLabel *Saveaspath = nullptr;
    QLabel *m_folderNote = nullptr;
    QPushButton *Command6 = nullptr;
    QPushButton *Command1 = nullptr;

    QGroupBox *Frame8 = nullptr;
    QComboBox *Combo5 = nullptr;
    QPushButton *Command7 = nullptr;

    QGroupBox *Frame6 = nullptr;
    QComboBox *Combo4 = nullptr;
    QGroupBox *Frame5 = nullptr;
    QCheckBox *Check1 = nullptr;
    QGroupBox *Frame7 = nullptr;
    QPushButton *Command5 = nullptr;
    QPushButton *Command2 = nullptr;
};
