#pragma once

#include "forms/forms.h"

#include <QStringList>
#include <QWidget>

class NameLabel;
class QLabel;
class QListWidget;
class QScrollBar;
class QToolButton;

// The favourites window: the lists favourites were added from, the names of
// the selected list in six rows with a scroll bar, and Connect and Remove.
class Favs : public QWidget, public Captioned {
    Q_OBJECT
public:
    static constexpr int kRows = 6;

    explicit Favs(QWidget *owner = nullptr);

    void applyLanguage() override;

    // Favind click: lists the names of the selected section.
    void showSection();
    // VScroll1: shows the names from `value` on.
    void scrollTo(int value);
    // A click on name row `index`.
    void selectRow(int index);
    // Picture11 "Connect": plays the selected favourite in the main window.
    void connectSelected();
    // Picture8 "Remove": asks, then marks the selected favourite removed.
    void removeSelected();

    // The selected name (hidden label `channel`).
    QString channel() const { return m_channel; }
    // The names of the shown section (hidden list `List1`).
    QStringList list1() const { return List1; }

private:
    void buildRows(QWidget *area);
    void takeMainWindowLook();
    void fillSections();
    QString selectedSection() const;
    // Outlines the row that shows the selected name.
    void markSelectedRow();

    QLabel *favstatus = nullptr;
    QListWidget *Favind = nullptr;
    QList<NameLabel *> Chandisplay1;
    QScrollBar *VScroll1 = nullptr;
    QToolButton *Picture11 = nullptr;
    QLabel *Label1 = nullptr;
    QToolButton *Picture8 = nullptr;
    QLabel *stoptxt = nullptr;

    QStringList List1;
    QString m_channel;
};
