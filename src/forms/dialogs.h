#pragma once

#include <QString>

class QWidget;
struct AppError;

// Message boxes go through this seam so tests can capture reports and answer
// questions instead of showing modal boxes.
class Dialogs {
public:
    enum class Icon { None, Information, Warning, Critical };

    virtual ~Dialogs() = default;
    // An OK-only report.
    virtual void report(QWidget *parent, const QString &title, const QString &text, Icon icon) = 0;
    // A Yes/No question; true for Yes.
    virtual bool askYesNo(QWidget *parent, const QString &title, const QString &text) = 0;
    // The folder browser: the chosen existing folder, or "" when cancelled.
    // `startFolder` may be empty. Replacements that never browse answer "".
    virtual QString browseForFolder(QWidget *parent, const QString &title,
                                    const QString &startFolder);

    // The active instance (QMessageBox based unless a test installed its own).
    static Dialogs &instance();
    // Installs a replacement; nullptr restores the message boxes. Not owned.
    static void setInstance(Dialogs *dialogs);
};

// Report forms, titled "Tuneloom".
// "Error ! " + description + " : " + number
void showError(QWidget *parent, const AppError &error);
// "Error ! Possible Channel List / Media List Missing : " + number
void showListMissing(QWidget *parent, int number = 9);
// The list-missing form for error 9 (a missing list or section), the
// general form for any other error.
void reportError(QWidget *parent, const AppError &error);
// Any other OK-only report with the program's title.
void showMessage(QWidget *parent, const QString &text);
bool askYesNo(QWidget *parent, const QString &text);
// The folder browser titled "Browse Folder"; "" when cancelled.
QString browseForFolder(QWidget *parent, const QString &startFolder = {});
