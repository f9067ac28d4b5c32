/*
 * Implements the Dialogs seam with a default built on QMessageBox and QFileDialog, and the free
 * report helpers that send every box through Dialogs::instance() under the program's title. A test
 * can install its own Dialogs through setInstance; until then, or after installing nullptr, the
 * built-in boxes answer. Also turns "description|masks" filter strings into Qt name filters whose
 * masks match in any letter case.
 */
#include "forms/dialogs.h"

#include "platform/app_error.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

// A message box keeps the light look of the system, but it is a child of its
// owner, so an owner's style sheet (white captions on a dark window) would
// reach its text: read the text colour from the box's own palette instead.
void keepOwnLook(QMessageBox &box)
{
    box.setStyleSheet(QStringLiteral("QLabel { color: palette(window-text); }"));
}

class MessageBoxDialogs final : public Dialogs {
public:
    void report(QWidget *parent, const QString &title, const QString &text, Icon icon) override
    {
        QMessageBox box(toQt(icon), title, text, QMessageBox::Ok, parent);
        // Reports quote names from lists and files: never read them as markup.
        box.setTextFormat(Qt::PlainText);
        keepOwnLook(box);
        box.exec();
    }

    bool askYesNo(QWidget *parent, const QString &title, const QString &text) override
    {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                        parent);
        box.setTextFormat(Qt::PlainText);
        keepOwnLook(box);
        // Any answer other than Yes counts as No.
        return box.exec() == QMessageBox::Yes;
    }

    QString browseForFolder(QWidget *parent, const QString &title,
                            const QString &startFolder) override
    {
        return QFileDialog::getExistingDirectory(parent, title, startFolder,
                                                 QFileDialog::ShowDirsOnly);
    }

    QStringList openFiles(QWidget *parent, const OpenFileRequest &request) override
    {
        QFileDialog dialog(parent, request.title, request.initialDir);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // multiSelect wins over mustExist; with mustExist false a name that does not exist yet can
        // be typed.
        dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles
                                               : (request.mustExist ? QFileDialog::ExistingFile
                                                                    : QFileDialog::AnyFile));
        const QStringList filters = qtNameFilters(request.filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            // filterIndex counts from 1 and is clamped: 0 picks the first filter, and 3 with two
            // filters picks the second, filters.at(1).
            const int index = qBound(1, request.filterIndex, int(filters.size()));
            dialog.selectNameFilter(filters.at(index - 1));
        }
        // A cancelled dialog answers an empty list rather than whatever was last selected.
        if (dialog.exec() != QDialog::Accepted)
            return {};
        return dialog.selectedFiles();
    }

private:
    static QMessageBox::Icon toQt(Icon icon)
    {
        switch (icon) {
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Warning:
            return QMessageBox::Warning;
        case Icon::Critical:
            return QMessageBox::Critical;
        case Icon::None:
            break;
        }
        // Icon::None maps to NoIcon.
        return QMessageBox::NoIcon;
    }
};

// A function-local static starts as null on first use; returning a reference lets setInstance
// write through it.
Dialogs *&installed()
{
    static Dialogs *d = nullptr;
    return d;
}

const QString kTitle = QStringLiteral("Tuneloom");

// "*.mp3" -> "*.[mM][pP]3": file systems here tell letter cases apart, the
// filter's masks do not.
QString anyCaseMask(const QString &mask)
{
    QString out;
    for (const QChar c : mask) {
        // Only letters with two cases are bracketed; digits, dots and wildcards are copied as they
        // are.
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

} // namespace

QString Dialogs::browseForFolder(QWidget *, const QString &, const QString &)
{
    // Replacements that do not override browseForFolder answer "".
    return {};
}

QStringList qtNameFilters(const QString &filter)
{
    QStringList filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Entries are read in pairs, so a trailing description without masks is dropped; "Media
    // Files|*.mp3;*.avi|All Files (*.*)|*.*" gives "Media Files (*.[mM][pP]3 *.[aA][vV][iI])" and
    // "All Files (*.*) (*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList masks;
        for (const QString &mask : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString trimmed = mask.trimmed();
            // "*.*" means every file, with or without a dot.
            masks << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : anyCaseMask(trimmed));
        }
        // A pair whose masks are all empty yields no filter at all.
        if (masks.isEmpty())
            continue;
        filters << parts.at(i).trimmed() + QStringLiteral(" (") + masks.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters;
}

QStringList Dialogs::openFiles(QWidget *, const OpenFileRequest &)
{
    return {};
}

Dialogs &Dialogs::instance()
{
    static MessageBoxDialogs boxes;
    // An installed replacement takes precedence over the built-in boxes.
    return installed() ? *installed() : boxes;
}

void Dialogs::setInstance(Dialogs *dialogs)
{
    installed() = dialogs;
}

void showError(QWidget *parent, const AppError &error)
{
    Dialogs::instance().report(parent, kTitle, errorMessageText(error), Dialogs::Icon::Critical);
}

void showListMissing(QWidget *parent, int number)
{
    Dialogs::instance().report(parent, kTitle, listMissingText(number), Dialogs::Icon::Critical);
}

void reportError(QWidget *parent, const AppError &error)
{
    // Error SubscriptOutOfRange gets the list-missing form, carrying its number; every other error
    // gets the general form.
    if (error.number == ErrorNumber::SubscriptOutOfRange)
        showListMissing(parent, error.number);
    else
        showError(parent, error);
}

void showMessage(QWidget *parent, const QString &text)
{
    Dialogs::instance().report(parent, kTitle, text, Dialogs::Icon::None);
}

bool askYesNo(QWidget *parent, const QString &text)
{
    return Dialogs::instance().askYesNo(parent, kTitle, text);
}

QString browseForFolder(QWidget *parent, const QString &startFolder)
{
    return Dialogs::instance().browseForFolder(parent, QStringLiteral("Browse Folder"),
                                               startFolder);
}
