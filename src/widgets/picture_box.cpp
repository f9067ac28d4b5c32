/*
 * Gives a widget a persistent ARGB drawing surface that is repainted over the background colour
 * and an optional picture. syncSurfaceSize runs from the constructor, surface(), clearSurface(),
 * paintEvent and resizeEvent, so the image follows the widget's size even before it is first
 * shown. paintGradientBar draws a gradient straight into that surface and reports a failure in a
 * warning box.
 */
#include "widgets/picture_box.h"

#include "forms/dialogs.h"
#include "gradient/cls_gradient.h"

#include <QPaintEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    // paintEvent covers every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    syncSurfaceSize();
}

QImage &PictureBox::surface()
{
    // A hidden widget gets its resize event only when shown; owners paint
    // their bars before that, so follow the current size here too.
    syncSurfaceSize();
    return m_surface;
}

void PictureBox::clearSurface()
{
    syncSurfaceSize();
    m_surface.fill(Qt::transparent);
    update();
}

void PictureBox::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void PictureBox::setPictureScaled(bool scaled)
{
    if (m_pictureScaled == scaled)
        return;
    m_pictureScaled = scaled;
    update();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    syncSurfaceSize();
    QPainter painter(this);
    painter.setClipRegion(event->region());
    // Paint order is window colour, then picture, then the surface on top, all clipped to the
    // exposed region.
    painter.fillRect(rect(), palette().window());
    if (!m_picture.isNull()) {
        if (m_pictureScaled)
            painter.drawPixmap(rect(), m_picture);
        else
            painter.drawPixmap(0, 0, m_picture);
    }
    painter.drawImage(0, 0, m_surface);
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    syncSurfaceSize();
}

void PictureBox::syncSurfaceSize()
{
    // Negative sizes become zero: (-1, -1) gives (0, 0).
    const QSize wanted = size().expandedTo(QSize(0, 0));
    if (m_surface.size() == wanted)
        return;
    QImage resized(wanted, QImage::Format_ARGB32_Premultiplied);
    // A zero width or height gives a null image.
    if (resized.isNull()) {
        // An empty box: keep a null surface; drawing on it does nothing.
        m_surface = QImage();
        return;
    }
    resized.fill(Qt::transparent);
    if (!m_surface.isNull()) {
        QPainter painter(&resized);
        // Source mode copies pixels as they are, transparency included. Growing from 100 x 20 to
        // 150 x 20 keeps the drawing and leaves the new 50 columns transparent; shrinking crops
        // it.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, m_surface);
    }
    m_surface = resized;
}

bool paintGradientBar(PictureBox *box, quint32 color1, quint32 color2)
{
    if (!box)
        return false;
    clsGradient gradient;
    gradient.setAngle(90.0f);
    gradient.setColor1(color1);
    gradient.setColor2(color2);
    gradient.setErrorHandler([box](const AppError &error, const QString &title) {
        // An empty title falls back to a fixed program title.
        Dialogs::instance().report(box, title.isEmpty() ? QStringLiteral("Tuneloom") : title,
                                   error.description, Dialogs::Icon::Warning);
    });
    const bool drawn = gradient.Draw(&box->surface());
    // The box is refreshed even when drawing failed.
    box->update();
    return drawn;
}
