#pragma once

#include <QComboBox>
#include <QLabel>
#include <QString>
#include <QWidget>

// The tests drive the real windows by the names of their controls.

// The named control of the window, or nullptr.
template <typename T = QWidget> T *child(QWidget *window, const QString &name)
{
    return window ? window->findChild<T *>(name) : nullptr;
}

// The text of the named label, or a marker naming the missing label.
inline QString labelText(QWidget *window, const QString &name)
{
    if (auto *label = child<QLabel>(window, name))
        return label->text();
    return QStringLiteral("<no label %1>").arg(name);
}

// The user picks an entry of the list (as with the mouse): false when the
// list or the entry is missing.
inline bool pick(QComboBox *combo, const QString &entry)
{
    const int index = combo ? combo->findText(entry) : -1;
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    return true;
}
