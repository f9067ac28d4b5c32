#include "forms/dialogs.h"

#include "platform/app_error.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

class MessageBoxDialogs final : public Dialogs {
public:
    void report(QWidget *parent, const QString &title, const QString &text, Icon icon) override
    {
        QMessageBox box(toQt(icon), title, text, QMessageBox::Ok, parent);
        // Reports quote names from lists and files: never read them as markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }

    bool askYesNo(QWidget *parent, const QString &title, const QString &text) override
    {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                        parent);
        box.setTextFormat(Qt::PlainText);
        return box.exec() == QMessageBox::Yes;
    }

    QString browseForFolder(QWidget *parent, const QString &title,
                            const QString &startFolder) override
    {
        return QFileDialog::getExistingDirectory(parent, title, startFolder,
                                                 QFileDialog::ShowDirsOnly);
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
        return QMessageBox::NoIcon;
    }
};

Dialogs *&installed()
{
    static Dialogs *d = nullptr;
    return d;
}

const QString kTitle = QStringLiteral("Tuneloom");

} // namespace

QString Dialogs::browseForFolder(QWidget *, const QString &, const QString &)
{
    return {};
}

Dialogs &Dialogs::instance()
{
    static MessageBoxDialogs boxes;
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
