/*
 * Draws the video window's picture buttons and panels with QPainter. VzArt::svg maps a picture key
 * to a built-in SVG text. Each VzButton hands that text once to its own QSvgRenderer and then
 * paints it centred in a square, dimmed when disabled or pressed and ringed on hover. The button
 * emits clicked() for a left press released inside it. VzPanel paints a dark rounded box beneath
 * its children.
 */
#include "video/vidzone_widgets.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace VzArt {

QByteArray svg(const QString &name)
{
    // Drawn in white on a 48 x 48 grid; the teal is the program's accent.
    static const QHash<QString, QByteArray> pictures = {
        {kReturn,
         "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 48 48'>"
         "<circle cx='24' cy='24' r='21' fill='none' stroke='#35C6B0' stroke-width='3'/>"
         "<path d='M27 14 L16 24 L27 34' fill='none' stroke='white' stroke-width='4'"
         " stroke-linecap='round' stroke-linejoin='round'/>"
         "<path d='M17 24 H34' stroke='white' stroke-width='4' stroke-linecap='round'/></svg>"},
        {kPrev, "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 48 48'>"
                "<path d='M30 10 L16 24 L30 38' fill='none' stroke='white' stroke-width='5'"
                " stroke-linecap='round' stroke-linejoin='round'/></svg>"},
        {kNext, "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 48 48'>"
                "<path d='M18 10 L32 24 L18 38' fill='none' stroke='white' stroke-width='5'"
                " stroke-linecap='round' stroke-linejoin='round'/></svg>"},
        {kDownload,
         "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 48 48'>"
         "<circle cx='24' cy='24' r='21' fill='#35C6B0'/>"
         "<path d='M24 11 V29 M15 21 L24 30 L33 21' fill='none' stroke='black' stroke-width='4'"
         " stroke-linecap='round' stroke-linejoin='round'/>"
         "<path d='M14 35 H34' stroke='black' stroke-width='4' stroke-linecap='round'/></svg>"},
        {kFolder,
         "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 48 48'>"
         "<path d='M5 12 H19 L23 16 H43 V38 H5 Z' fill='none' stroke='white' stroke-width='3'"
         " stroke-linejoin='round'/><path d='M5 21 H43' stroke='#35C6B0' stroke-width='3'/></svg>"},
        {kSearch,
         "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 48 48'>"
         "<circle cx='20' cy='20' r='12' fill='none' stroke='white' stroke-width='4'/>"
         "<path d='M29 29 L41 41' stroke='#35C6B0' stroke-width='5' stroke-linecap='round'/>"
         "</svg>"},
    };
    // An unknown key yields an empty QByteArray, so the renderer gets no valid picture.
    return pictures.value(name);
}

} // namespace VzArt

VzButton::VzButton(const QString &picture, QWidget *parent)
    : QWidget(parent), m_renderer(new QSvgRenderer(VzArt::svg(picture), this))
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void VzButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int side = qMin(width(), height());
    // The picture sits in the largest centred square. A 60 x 40 button gets side 40 and a box at x
    // 10, y 0.
    QRectF box((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    if (!isEnabled())
        p.setOpacity(0.3);
    else if (m_down)
        p.setOpacity(0.7);
    // The 2-pixel inset leaves room for the hover ring, which is drawn 1 pixel in.
    m_renderer->render(&p, box.adjusted(2, 2, -2, -2));
    if (isEnabled() && m_hover) {
        // Opacity goes back to full so the ring is not dimmed while the button is pressed.
        p.setOpacity(1);
        p.setPen(QPen(QColor(0x35, 0xC6, 0xB0), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(box.adjusted(1, 1, -1, -1));
    }
}

void VzButton::mousePressEvent(QMouseEvent *event)
{
    // Only the left button arms a click.
    if (event->button() != Qt::LeftButton)
        return;
    m_down = true;
    update();
}

void VzButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasDown = m_down;
    m_down = false;
    update();
    // The press is disarmed on any release. Releasing outside the button, or with another button,
    // cancels the click.
    if (wasDown && event->button() == Qt::LeftButton && rect().contains(event->pos()))
        emit clicked();
}

void VzButton::enterEvent(QEnterEvent *)
{
    m_hover = true;
    update();
}

void VzButton::leaveEvent(QEvent *)
{
    m_hover = false;
    update();
}

void VzButton::changeEvent(QEvent *event)
{
    // Repaints on enable changes so the dimming follows the state.
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

VzPanel::VzPanel(QWidget *parent) : QWidget(parent) {}

void VzPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x26, 0x2D, 0x33), 1));
    p.setBrush(QColor(0x10, 0x14, 0x17));
    // Half-pixel insets put the 1-pixel border on pixel centres so it draws crisply.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}
