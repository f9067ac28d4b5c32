#pragma once

#include "forms/forms.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

// The open-URL dialog: plays a typed or pasted address in the player of the
// window that opened it. The opener sets the dynamic property "fromcontrol"
// to "Main" for the main window, or to "" for the local media window.
class opnURL : public QWidget, public Captioned {
    Q_OBJECT
public:
    explicit opnURL(QWidget *owner = nullptr);

    QString fromcontrol() const;
    void setFromcontrol(const QString &opener);

    // Command1's caption in the chosen language; the built-in "Connect" when
    // no language is chosen.
    void applyLanguage() override;

    // Command1: gives the address to the opener's player and hides the dialog.
    void connectAddress();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr;
};
