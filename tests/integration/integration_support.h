#pragma once

#include "forms/forms.h"
#include "support/window_controls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <QtTest>

// Helpers shared by the cross-window tests: they drive the real windows by
// the names of their controls, as a user would.
namespace Integration {

// The main window's channel row showing `text`, or nullptr.
inline QLabel *channelRow(QWidget *form1, const QString &text)
{
    for (int row = 0; row < 18; ++row) {
        auto *label = child<QLabel>(form1, QStringLiteral("chandisplay1(%1)").arg(row));
        if (label && label->isVisible() && label->text() == text)
            return label;
    }
    return nullptr;
}

// Picks an entry of a combo box through its drop-down list: opens the list,
// moves to the entry with the arrow keys and confirms it with Return.
inline bool pickFromDropDown(QComboBox *combo, const QString &entry)
{
    if (!combo)
        return false;
    const int target = combo->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (target < 0)
        return false;
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    if (!view || !view->isVisible())
        return false;
    view->setCurrentIndex(combo->model()->index(0, combo->modelColumn()));
    for (int i = 0; i < target; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    if (view->currentIndex().row() != target)
        return false;
    QTest::keyClick(view, Qt::Key_Return);
    return !view->isVisible();
}

// Ends the program's windows as closing the main window does, and waits
// until every one of them is destroyed. Returns the names still alive.
inline QStringList closeEveryWindow()
{
    Forms &forms = Forms::instance();
    QList<QPointer<QWidget>> windows;
    for (const QString &name : forms.loadedNames())
        windows << QPointer<QWidget>(forms.loaded(name));
    forms.unloadAll();
    // The windows go with deleteLater(); deliver those deletions now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList alive;
    for (const QPointer<QWidget> &window : std::as_const(windows)) {
        if (window)
            alive << window->objectName();
    }
    return alive;
}

// The lines of a section of a profile file, as stored (CR LF removed).
inline QStringList sectionLines(const QString &path, const QString &section)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    QStringList found;
    bool inside = false;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('['))) {
            inside = line == QLatin1Char('[') + section + QLatin1Char(']');
            continue;
        }
        if (inside && !line.isEmpty())
            found << line;
    }
    return found;
}

} // namespace Integration
