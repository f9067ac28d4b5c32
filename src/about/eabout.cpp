/*
 * Builds the fixed-size about window: a logo on the left, the program's name, version and a
 * one-line description on the right, and an OK button, laid out by hand between two gradient bars.
 * Geometry comes from constants, e.g. text starts at x = 24 + 104 + 24 = 152 and is 400 - 152 - 16
 * = 232 wide. The window deletes itself on close, which the button and the Escape, Return and
 * Enter keys all trigger.
 */
#include "about/eabout.h"

#include "main/art/art.h"
#include "version.h"
#include "widgets/picture_box.h"
#include "widgets/window_look.h"

#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace {
constexpr int kWidth = 400;
constexpr int kHeight = 214;
constexpr int kBarHeight = 22;
constexpr int kLogoSize = 104;
constexpr int kTextLeft = 24 + kLogoSize + 24;
} // namespace

QString aboutVersionText()
{
    // No space is put after the colon, so the result reads like "Version:" immediately followed by
    // the version text.
    return QStringLiteral("Version:") + QLatin1String(tuneloom::kVersionText);
}

EAbout::EAbout(QWidget *owner) : QWidget(owner, WindowLook::dialogWindowFlags())
{
    // Art is initialised before its icon and pixmap are requested below.
    Art::init();
    setObjectName(QStringLiteral("EAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About %1").arg(QString::fromLatin1(tuneloom::kProgramName)));
    setWindowIcon(Art::icon(QStringLiteral("tuneloom")));
    setFixedSize(kWidth, kHeight);
    WindowLook::applyBlackGround(this, QColor(0xE9, 0xED, 0xF1));

    // The two bars are kept in the members so they belong to the window for its lifetime.
    const WindowLook::GradientBars bars = WindowLook::addGradientBars(this, kBarHeight);
    statpictop = bars.top;
    Statpic = bars.bottom;

    const int top = kBarHeight + 16;
    Logo = new QLabel(this);
    Logo->setObjectName(QStringLiteral("Logo"));
    Logo->setAccessibleName(QString::fromLatin1(tuneloom::kProgramName));
    // Centred vertically: (214 - 104) / 2 = 55 from the top.
    Logo->setGeometry(24, (kHeight - kLogoSize) / 2, kLogoSize, kLogoSize);
    Logo->setPixmap(
        Art::pixmap(QStringLiteral("tuneloom"), QSize(kLogoSize, kLogoSize), devicePixelRatioF()));

    const int textWidth = kWidth - kTextLeft - 16;
    Label1 = new QLabel(QString::fromLatin1(tuneloom::kProgramName), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont nameFont = Label1->font();
    nameFont.setPointSizeF(20);
    nameFont.setBold(true);
    nameFont.setItalic(true);
    Label1->setFont(nameFont);
    Label1->setGeometry(kTextLeft, top, textWidth, 38);

    Label2 = new QLabel(aboutVersionText(), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    QPalette accent = Label2->palette();
    accent.setColor(QPalette::WindowText, WindowLook::kAccent);
    Label2->setPalette(accent);
    Label2->setGeometry(kTextLeft, top + 40, textWidth, 20);

    Label3 = new QLabel(QStringLiteral("Web TV, web radio and your own media in one "
                                       "window."),
                        this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    QPalette grey = Label3->palette();
    grey.setColor(QPalette::WindowText, QColor(0x9A, 0xA4, 0xAE));
    Label3->setPalette(grey);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3->setGeometry(kTextLeft, top + 66, textWidth, 36);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    // Placed 18 px from the right and 16 px above the bottom bar: x = 400 - 18 - 84 = 298, y = 214
    // - 22 - 16 - 28 = 148.
    Command1->setGeometry(kWidth - 18 - 84, kHeight - kBarHeight - 16 - 28, 84, 28);
    WindowLook::applyWhiteButtonLook(Command1);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    for (const QKeySequence &key :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);
    // Focus goes to OK only when the window is first shown and centred.
    WindowLook::centreOnFirstShow(this, [this] { Command1->setFocus(); });
}
