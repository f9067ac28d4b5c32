/*
 * Sets up the shared dark look and placement of small windows: window flags with only a title and
 * a close button, palettes and fonts, plain labels, picture buttons, the gradient bars and the
 * body between them. setUpFixedWindow combines these for a fixed-size window. It hands placement
 * to centreOnFirstShow, whose self-removing event filter waits for the first show event before
 * centreOverOwner runs. The owner is the shown top-level window of the parent, else the main
 * window when it is shown and is not the window itself. With neither, the screen's available area
 * is used.
 */
#include "widgets/window_look.h"

#include "forms/forms.h"
#include "forms/main_window_widget.h"
#include "widgets/picture_box.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace WindowLook {

namespace {

// CustomizeWindowHint turns off the default decorations, so only the title and close hints named
// here are shown.
constexpr Qt::WindowFlags kTitleAndCloseOnly =
    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Only creates, names and places the box; addGradientBars paints it afterwards.
PictureBox *addBar(QWidget *window, const QString &name, const QRect &geometry)
{
    auto *bar = new PictureBox(window);
    bar->setObjectName(name);
    bar->setGeometry(geometry);
    return bar;
}

// Acts once on the first show event of its window, then removes itself.
class FirstShow : public QObject {
public:
    // Parented to the window, so it is destroyed with the window even if the window is never
    // shown.
    FirstShow(QWidget *window, std::function<void()> action)
        : QObject(window), m_window(window), m_action(std::move(action))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter is removed and the object queued for deletion before the action runs, so a
        // show event raised by the action cannot run it a second time. deleteLater keeps the
        // object alive until this call returns.
        if (watched == m_window && event->type() == QEvent::Show) {
            m_window->removeEventFilter(this);
            deleteLater();
            m_action();
        }
        // Returning false lets the show event reach the window as usual.
        return false;
    }

private:
    QWidget *m_window;
    std::function<void()> m_action;
};

// Returns nullptr for a null or hidden widget, so callers can test and use the result in one
// condition.
QWidget *shownOrNull(QWidget *widget)
{
    return widget && widget->isVisible() ? widget : nullptr;
}

// The window this one belongs over, or nullptr when none is shown.
QWidget *ownerOf(QWidget *window)
{
    // A parent whose top-level window is hidden falls through to the main window.
    if (QWidget *parent = window->parentWidget())
        if (QWidget *owner = shownOrNull(parent->window()))
            return owner;
    QWidget *main = mainWindowWidget();
    // Comparing with the window itself keeps the main window from being centred over itself.
    return main != window ? shownOrNull(main) : nullptr;
}

} // namespace

Qt::WindowFlags toolWindowFlags()
{
    return Qt::Tool | kTitleAndCloseOnly;
}

Qt::WindowFlags dialogWindowFlags()
{
    return Qt::Dialog | kTitleAndCloseOnly;
}

void applyBlackGround(QWidget *window, const QColor &text)
{
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, text);
    window->setPalette(pal);
    // Auto-fill makes the widget paint its Window colour itself, so the black shows without a
    // style sheet.
    window->setAutoFillBackground(true);
}

void applyDarkLook(QWidget *window, qreal pointSize)
{
    // The black ground is applied first and the palette is read back, so the roles below are added
    // on top of it.
    applyBlackGround(window);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Base, QColor(0x11, 0x15, 0x18));
    pal.setColor(QPalette::AlternateBase, QColor(0x1A, 0x1F, 0x24));
    pal.setColor(QPalette::Text, Qt::white);
    pal.setColor(QPalette::Button, QColor(0x26, 0x2C, 0x32));
    pal.setColor(QPalette::ButtonText, Qt::white);
    pal.setColor(QPalette::Highlight, kAccent);
    pal.setColor(QPalette::HighlightedText, Qt::black);
    pal.setColor(QPalette::ToolTipBase, QColor(0x26, 0x2C, 0x32));
    pal.setColor(QPalette::ToolTipText, Qt::white);
    // Only these two roles get a separate disabled colour; the others use one colour in every
    // state.
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    window->setPalette(pal);
    QFont base = window->font();
    base.setFamily(QStringLiteral("Arial"));
    base.setPointSizeF(pointSize);
    window->setFont(base);
}

void applyWhiteButtonLook(QPushButton *button)
{
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: black; border: 1px solid white;"
                       " border-radius: 4px; font-weight: bold; }"
                       "QPushButton:hover { border-color: #35C6B0; }"
                       "QPushButton:pressed { background: #D6DCE1; }"));
}

void setUpFixedWindow(QWidget *window, const QString &name, QSize size)
{
    window->setObjectName(name);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The size is fixed before the first-show hook is installed; the later centring reads this
    // size.
    window->setFixedSize(size);
    applyDarkLook(window);
    // Without a window manager a new window would open in the screen's corner.
    centreOnFirstShow(window);
}

QWidget *addBodyBetweenBars(QWidget *window, int barHeight)
{
    auto *body = new QWidget(window);
    // Example: a 300x200 window with 20-pixel bars gets a body at y 20 that is 300 wide and 160
    // high. The window must already have its final size.
    body->setGeometry(0, barHeight, window->width(), window->height() - 2 * barHeight);
    return body;
}

QLabel *plainLabel(const QString &name, const QString &text, QWidget *parent,
                   Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    return label;
}

void applyBarTextLook(QLabel *label)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
    QFont font = label->font();
    font.setPointSizeF(8);
    font.setBold(true);
    label->setFont(font);
}

QToolButton *pictureToolButton(const QString &name, const QIcon &icon, int iconSize,
                               QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(iconSize, iconSize));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Example: preferred 1200x900 on a 1280x800 available area is bounded to 1240x740, then raised to
// `minimum`. Where the two clash, `minimum` wins over the screen bound.
void placeOnScreen(QWidget *window, QSize preferred, QSize minimum)
{
    QSize size = preferred;
    if (const QScreen *screen = window->screen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
    window->resize(size.expandedTo(minimum));
    // Centring uses the size after the resize, so the window's centre lands on the centre of the
    // available area.
    if (const QScreen *screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

GradientBars addGradientBars(QWidget *window, int barHeight, const QString &topName,
                             const QString &bottomName)
{
    // The bars take the width at call time and are not moved by later resizes.
    const int width = window->width();
    GradientBars bars;
    bars.top = addBar(window, topName, QRect(0, 0, width, barHeight));
    bars.bottom =
        addBar(window, bottomName, QRect(0, window->height() - barHeight, width, barHeight));
    paintTopBar(bars.top);
    paintBottomBar(bars.bottom);
    return bars;
}

void centreOverOwner(QWidget *window)
{
    if (!window)
        return;
    QWidget *owner = ownerOf(window);
    QScreen *screen = owner ? owner->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, `available` is an invalid rect, which skips the clamping below;
    // without an owner the function then returns early.
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QRect area = owner ? owner->frameGeometry() : available;
    if (!area.isValid())
        return;
    // This is the top-left corner that puts the window's centre on the area's centre.
    QPoint place = area.center() - window->rect().center();
    if (available.isValid()) {
        // Keep the whole frame on the screen; a window larger than the
        // screen keeps its top-left corner, and so its title bar, in view.
        const QSize frame = window->frameGeometry().size().expandedTo(window->size());
        // Example: available x range 0 to 1919 and a frame 800 wide with place.x 1500 gives
        // min(1500, 1120) = 1120. For a frame wider than the screen the min falls below the left
        // edge, and the max brings it back to that edge.
        place.setX(qMax(available.left(), qMin(place.x(), available.right() + 1 - frame.width())));
        place.setY(qMax(available.top(), qMin(place.y(), available.bottom() + 1 - frame.height())));
    }
    window->move(place);
}

void centreOnFirstShow(QWidget *window, std::function<void()> then)
{
    // `then` is moved into the lambda; an empty function is skipped when it runs.
    new FirstShow(window, [window, then = std::move(then)] {
        centreOverOwner(window);
        if (then)
            then();
    });
}

} // namespace WindowLook
