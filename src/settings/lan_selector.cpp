/*
 * Builds the first-start language window: a prompt, a list of the language sections read from the
 * language file, and a "Select" button, all in a body placed between two gradient bars. The button
 * and a double-click on an entry both lead to select(). select() stores the chosen name as the
 * language setting and closes the window only when that write succeeds. The window deletes itself
 * on close, so no caller may keep its pointer after that.
 */
#include "settings/lan_selector.h"

#include "forms/dialogs.h"
#include "platform/app_error.h"
#include "settings/language_file.h"
#include "settings/settings_file.h"
#include "widgets/window_look.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 340;
constexpr int kHeight = 270;
constexpr int kBarHeight = 22;

// Uses the screen the window is on, or the primary screen when it has none yet; with no screen at
// all the window stays where it is. Example: a 340×270 rect has centre (169, 134), and a 1920×1040
// available area has centre (959, 519), so the top-left goes to (790, 385).
void centreOnScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen)
        window->move(screen->availableGeometry().center() - window->rect().center());
}
} // namespace

LanSelector::LanSelector(QWidget *owner) : QWidget(owner, WindowLook::toolWindowFlags())
{
    setObjectName(QStringLiteral("LanSelector"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Please Select A Default Language"));
    setFixedSize(kWidth, kHeight);
    WindowLook::applyDarkLook(this);
    WindowLook::addGradientBars(this, kBarHeight);

    QWidget *body = WindowLook::addBodyBetweenBars(this, kBarHeight);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(18, 12, 18, 12);
    column->setSpacing(10);

    // The window's title may be hidden by the window manager; say it inside too.
    auto *prompt = new QLabel(windowTitle(), body);
    prompt->setObjectName(QStringLiteral("prompt"));
    prompt->setAlignment(Qt::AlignCenter);
    prompt->setWordWrap(true);
    column->addWidget(prompt);

    List1 = new QListWidget(body);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(windowTitle());
    QFont listFont(QStringLiteral("Arial"));
    listFont.setPointSizeF(9.75);
    listFont.setBold(true);
    List1->setFont(listFont);
    List1->setStyleSheet(
        QStringLiteral("QListWidget { background: #111518; color: white; border: 1px solid #2E363E;"
                       " border-radius: 3px; padding: 3px; outline: 0; }"
                       "QListWidget::item { padding: 5px 6px; border-radius: 2px; }"
                       "QListWidget::item:hover { background: #1E252B; }"
                       "QListWidget::item:selected { background: #35C6B0; color: black; }"));
    List1->addItems(languageNames());
    column->addWidget(List1, 1);

    Command1 = new QPushButton(QStringLiteral("Select"), body);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setMinimumWidth(110);
    Command1->setDefault(true);
    WindowLook::applyWhiteButtonLook(Command1);
    Command1->setMinimumHeight(26);
    column->addWidget(Command1, 0, Qt::AlignHCenter);

    connect(Command1, &QPushButton::clicked, this, &LanSelector::select);
    connect(List1, &QListWidget::itemDoubleClicked, this, &LanSelector::select);

    // Runs after setFixedSize, so the centring uses the final size of the window.
    centreOnScreen(this);
}

void LanSelector::select()
{
    const QListWidgetItem *item = List1->currentItem();
    // A current item can exist without being selected, and an empty entry would store no language;
    // in both cases nothing is written and the window stays open.
    if (!item || !item->isSelected() || item->text().isEmpty())
        return;
    AppError error;
    if (!SettingsFile::setLanguage(item->text(), &error)) {
        // A choice that was not stored must not look stored: stay open.
        showMessage(this, QStringLiteral("Error!:") + error.description + QStringLiteral(" : ") +
                              QString::number(error.number));
        return;
    }
    // Because of WA_DeleteOnClose this deletes the window, so nothing may touch its members after
    // this call.
    close();
}
