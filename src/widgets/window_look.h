#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class PictureBox;
class QIcon;
class QLabel;
class QPushButton;
class QToolButton;

// The look and placement the small windows beside the main window share:
// black ground, light text, the program's teal for selections, gradient bars
// along the top and bottom edges, and a place over the main window.
namespace WindowLook {

// The program's teal: selections, focus and hover borders.
inline const QColor kAccent{0x35, 0xC6, 0xB0};

// A tool window with a title and only a close button.
Qt::WindowFlags toolWindowFlags();
// The same for a dialog.
Qt::WindowFlags dialogWindowFlags();

// Black ground under text of the given colour, filled by the window itself.
void applyBlackGround(QWidget *window, const QColor &text = Qt::white);
// The black ground plus dark fields and buttons, the teal selection and
// Arial at the given size, for windows with controls.
void applyDarkLook(QWidget *window, qreal pointSize = 9);
// The white, bold push button with the teal hover border.
void applyWhiteButtonLook(QPushButton *button);

// The start of a fixed-size window of the shared look: named, deleted when
// closed, and centred over its owner when first shown.
void setUpFixedWindow(QWidget *window, const QString &name, QSize size);
// The area between the window's gradient bars, for its controls.
QWidget *addBodyBetweenBars(QWidget *window, int barHeight);

// A named label that shows its text as written, never as markup.
QLabel *plainLabel(const QString &name, const QString &text, QWidget *parent,
                   Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// Black, bold, small text that stays readable on a gradient bar.
void applyBarTextLook(QLabel *label);
// A flat picture button with a hand cursor, raised under the mouse.
QToolButton *pictureToolButton(const QString &name, const QIcon &icon, int iconSize,
                               QWidget *parent);

// A gradient bar along the top edge and one along the bottom edge of a
// fixed-size window, named and painted.
struct GradientBars {
    PictureBox *top = nullptr;
    PictureBox *bottom = nullptr;
};
GradientBars addGradientBars(QWidget *window, int barHeight,
                             const QString &topName = QStringLiteral("statpictop"),
                             const QString &bottomName = QStringLiteral("Statpic"));

// The first size of a large, resizable window: `preferred`, made to fit
// the screen's available area with a margin, never below `minimum`; then
// centred on the screen.
void placeOnScreen(QWidget *window, QSize preferred, QSize minimum);

// Moves the window so that it stands centred over its owner: the window it
// was opened from, else the main window, when shown; else over the screen.
// The window is kept on the screen's available area.
void centreOverOwner(QWidget *window);
// Centres the window over its owner as it is first shown, before it appears,
// then runs `then` (focus, a first refresh). Later shows keep the place the
// user moved it to.
void centreOnFirstShow(QWidget *window, std::function<void()> then = {});

} // namespace WindowLook
