#pragma once

#include "forms/forms.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

// The small prompt that offers the main window's selected channel for the
// favourites and reports the outcome. It closes itself three seconds after a
// result is shown.
class Addfavmsg : public QWidget, public Captioned {
    Q_OBJECT
public:
    explicit Addfavmsg(QWidget *owner = nullptr);

    void applyLanguage() override;

    // "Would You Like to Add" / name / "To Your Favourites." with Yes and Cancel.
    void askToAdd(const QString &name, const QString &section, const QString &listPath);
    // "Already Present In Your Favourites", closing after three seconds.
    void showAlreadyPresent(const QString &name, const QString &section, const QString &listPath);
    // "No Favourites Found, Please Add Some Favourites", closing after three seconds.
    void showNoFavourites();

    // Command1 "Yes": writes the favourite and reports it.
    void addConfirmed();
    // Timer1: counts the seconds a result has been shown; closes at three.
    void tick();

    QString listName() const { return listname; }
    QString listFileName() const { return Listfilename; }
    // The seconds counted so far, as the hidden counter shows it.
    QString counterText() const { return QString::number(Label4); }

private:
    // Puts the built-in texts back, then the chosen language's.
    void resetTexts();
    void startCounting();
    void present();

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *savaddtxt = nullptr;
    QLabel *alreadyinlisttxt = nullptr;
    QLabel *nofavsfound = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QTimer *Timer1 = nullptr;

    QString listname;     // section to write
    QString Listfilename; // value to write
    int Label4 = 0;       // seconds counted
};
