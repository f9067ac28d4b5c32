/*
 * A fixed-size tool window that takes an address and hands it to a MediaPlayer chosen by the
 * fromcontrol dynamic property. For "Main" that is the main window's player; for anything else it
 * is the player inside the loaded window named Media. Return in the field and the Connect button
 * both run connectAddress. On success it hides the dialog; when no player is found it leaves the
 * dialog open and shows a status error. A double click in the field clears it.
 */
#include "main/opnurl.h"

#include "forms/forms.h"
#include "platform/app_error.h"
#include "player/media_player.h"
#include "settings/language_file.h"
#include "settings/settings_file.h"
#include "widgets/window_look.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int kWidth = 592;
constexpr int kHeight = 55;
// The property is initialised to an empty string in the constructor, so an opener that sets
// nothing gets the media window path.
const char kFromControl[] = "fromcontrol";
const QString kMain = QStringLiteral("Main");

// The local media window's player; that window is reached only by its name.
MediaPlayer *mediaWindowPlayer()
{
    QWidget *media = Forms::instance().loaded(QStringLiteral("Media"));
    if (!media)
        return nullptr;
    // Prefers the child named MedPlayer and falls back to the first MediaPlayer child found.
    if (auto *named = media->findChild<MediaPlayer *>(QStringLiteral("MedPlayer")))
        return named;
    return media->findChild<MediaPlayer *>();
}
} // namespace

opnURL::opnURL(QWidget *owner) : QWidget(owner, WindowLook::toolWindowFlags())
{
    setObjectName(QStringLiteral("opnURL"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Open Url"));
    setFixedSize(kWidth, kHeight);
    setProperty(kFromControl, QString());
    WindowLook::applyBlackGround(this);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(12, 14, 489, 27);
    Text1->setPlaceholderText(QStringLiteral("http://… or /path/to/media"));
    Text1->setClearButtonEnabled(false);
    Text1->setAccessibleName(QStringLiteral("Open Url"));
    Text1->setStyleSheet(
        QStringLiteral("QLineEdit { background: #14181C; color: #E9EDF1; border: 1px solid #3A434C;"
                       " border-radius: 4px; padding: 0 6px; selection-background-color: #35C6B0;"
                       " selection-color: black; }"
                       "QLineEdit:focus { border-color: #35C6B0; }"));
    // Routes the field's events through eventFilter so a double click can clear it.
    Text1->installEventFilter(this);

    Command1 = new QPushButton(QStringLiteral("Connect"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(509, 13, 71, 29);
    Command1->setDefault(true);
    WindowLook::applyWhiteButtonLook(Command1);
    connect(Command1, &QPushButton::clicked, this, &opnURL::connectAddress);
    connect(Text1, &QLineEdit::returnPressed, this, &opnURL::connectAddress);

    applyLanguage();
    WindowLook::centreOnFirstShow(this, [this] { Text1->setFocus(); });
}

QString opnURL::fromcontrol() const
{
    return property(kFromControl).toString();
}

void opnURL::setFromcontrol(const QString &opener)
{
    setProperty(kFromControl, opener);
}

void opnURL::applyLanguage()
{
    const QString language = SettingsFile::language();
    // With no language chosen, the caption stays as set in the constructor.
    if (language.isEmpty())
        return;
    Command1->setText(languageText(language, QStringLiteral("Connect")));
}

void opnURL::connectAddress()
{
    const QString address = Text1->text();
    // An empty address does nothing and leaves the dialog open.
    if (address.isEmpty())
        return;

    MediaPlayer *player = nullptr;
    if (fromcontrol() == kMain) {
        MainWindowAccess *main = Forms::instance().mainWindow();
        // A missing target window returns silently, without the status error shown below.
        if (!main)
            return;
        player = main->player();
    } else {
        if (!Forms::instance().loaded(QStringLiteral("Media")))
            return;
        player = mediaWindowPlayer();
    }
    if (!player) {
        // The dialog stays open so the address is not lost.
        if (MainWindowAccess *main = Forms::instance().mainWindow())
            main->setStatusText(
                statusErrorText(AppError::fromNumber(ErrorNumber::InvalidProcedureCall)));
        return;
    }
    player->setURL(address);
    // hide() does not close the window, so WA_DeleteOnClose does not delete the dialog here.
    hide();
}

bool opnURL::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1 && event->type() == QEvent::MouseButtonDblClick) {
        Text1->clear();
        // Returning true consumes the double click, so the line edit does not also select a word.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
