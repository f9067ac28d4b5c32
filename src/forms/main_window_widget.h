#pragma once

#include "forms/forms.h"

#include <QWidget>

// The main window as a widget (to show it again, or to open a window over
// it); nullptr while there is none.
inline QWidget *mainWindowWidget()
{
    return dynamic_cast<QWidget *>(Forms::instance().mainWindow());
}
