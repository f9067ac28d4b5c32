#pragma once

#include <QString>
#include <QStringList>

// The language texts in Language.dll in the application folder: a profile
// file with one section per language (keys are the building blocks of the
// captions) and a "VersionInfo" section that is not a language. Every
// lookup reads the file; nothing is cached here.

// Application folder + "/Language.dll".
QString languageFilePath();

// The languages offered to the user, in file order, without "VersionInfo".
// Empty when the file is missing or has no sections.
QStringList languageNames();

// The text of a key in the chosen language (Settings.ini), or in the given
// language; "" when no language is chosen or the key is missing or empty.
QString languageText(const QString &key);
QString languageText(const QString &language, const QString &key);

// Composes "{Key}" placeholders and literal text in the given language;
// "%1" in the composition (not in the texts) is replaced by `name`. Returns
// false when a key is missing or empty; `text` then holds the composition
// with those keys left empty.
bool composeText(const QString &composition, const QString &language, QString &text,
                 const QString &name = {});

// A message box text of the settings window ("ChangeLanguage",
// "RatingRestored", "AdultWarning", "FontRestored", "RemoveList",
// "ListRemoved") in the chosen language, with `name` put in its place. Falls
// back to the English text when no language is chosen or a key is missing.
QString languageMessage(const QString &id, const QString &name = {});
