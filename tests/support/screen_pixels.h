#pragma once

#include <QColor>
#include <QImage>
#include <QScreen>
#include <QWidget>

// What the screen shows where the widget lies, read back from the X server:
// the video surface draws into a native window of its own, so only the
// screen has its pixels. Empty when the widget is not on screen.
inline QImage screenPixels(QWidget *widget)
{
    if (!widget || !widget->isVisible() || !widget->screen())
        return QImage();
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    return widget->screen()
        ->grabWindow(0, at.x(), at.y(), widget->width(), widget->height())
        .toImage();
}

// The colour the screen shows at a point of the widget (invalid when off screen).
inline QColor screenColourAt(QWidget *widget, QPoint at)
{
    const QImage image = screenPixels(widget);
    if (image.isNull() || !image.rect().contains(at))
        return QColor();
    return image.pixelColor(at);
}
