#pragma once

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
