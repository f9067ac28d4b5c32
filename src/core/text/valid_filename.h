#pragma once

#include <QString>

// The characters allowed in a proposed file name: letters, digits, the blank
// and some punctuation ("£" is U+00A3).
extern const QString kValidFilenameCharacters;

// The characters of `text` that occur in `allowed`, in their order.
QString ValidFilename(const QString &text, const QString &allowed = kValidFilenameCharacters);
