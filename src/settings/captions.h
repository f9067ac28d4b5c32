#pragma once

#include <QString>

#include "settings/language_file.h"

class QWidget;

// Applies the chosen language's captions and tool tips to a window, found by
// its name in the language tables ("Form1", "Favs", ...). Does nothing when
// no language is chosen. A control the window does not have is skipped; a
// control whose text cannot be composed completely (a key missing from the
// language) keeps its built-in text.
void applyCaptions(QWidget *window, const QString &formName);

// Re-applies the chosen language to every loaded window, in the order of the
// language tables, after the user changed the language. Windows that are not
// loaded take the language when they open. Rows marked for the refresh only
// (the Media window's games caption) are applied here and not on opening.
void Langrefresh();
