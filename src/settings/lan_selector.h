#pragma once

#include <QWidget>

class QListWidget;
class QPushButton;

// Asks for the caption language at the first start: lists the languages of
// Language.dll and stores the choice in Settings.ini. Closed without a
// choice, nothing is stored and it asks again at the next start.
class LanSelector : public QWidget {
    Q_OBJECT
public:
    explicit LanSelector(QWidget *owner = nullptr);

    // Command1 "Select" or a double-click: stores the selected language and
    // closes; with nothing selected it does nothing. A failed write is
    // reported and the window stays open.
    void select();

private:
    QListWidget *List1 = nullptr;
    QPushButton *Command1 = nullptr;
};
