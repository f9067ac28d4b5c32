#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Walks a window's accessibility tree (what a screen reader sees, through
// QAccessible) and lists the controls a person can click or read that have
// no accessible name: buttons, pictures that act as buttons, check and
// option buttons, combo and list boxes, edit fields, scroll bars, sliders,
// links, list entries, and pictures with a meaning of their own. Hidden
// controls and their children are passed over, and so are plain containers
// and labels without text (nothing to read).
//
// Each entry reads "<objectName path> (<role>)", for example
// "Form1/Mback/Picture11 (Button)", so a failing test names the control:
//
//     QCOMPARE(unnamedControls(&window), QStringList());
QStringList unnamedControls(QWidget *window);

// The accessible name of a control as a screen reader announces it.
QString accessibleNameOf(QWidget *control);

// The role of a control as the accessibility tree reports it ("Button",
// "StaticText", ...).
QString accessibleRoleOf(QWidget *control);

// Presses the control through its accessibility interface (the press
// action), as assistive technology would; false when it offers none.
bool pressAccessibly(QWidget *control);
