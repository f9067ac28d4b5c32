#pragma once

#include "text/plain_text.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

// A text row the user clicks to select and double-clicks to act on. Shows
// its text as plain text and its full text as tool tip when the mouse moves
// over it, so a name too long for the row can still be read.
class NameLabel : public QLabel {
    Q_OBJECT
public:
    explicit NameLabel(QWidget *parent = nullptr) : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setCursor(Qt::PointingHandCursor);
        setMouseTracking(true);
    }

    // Marks the row as the selected one (drawn with the accent border).
    void setSelected(bool selected)
    {
        if (property("selected").toBool() == selected)
            return;
        setProperty("selected", selected);
        style()->unpolish(this);
        style()->polish(this);
        update();
    }

signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            emit clicked();
        QLabel::mousePressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            emit doubleClicked();
        QLabel::mouseDoubleClickEvent(event);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        setToolTip(PlainText::toolTip(text()));
        QLabel::mouseMoveEvent(event);
    }
    // The frame as styled, then the text cut with an ellipsis when it is
    // wider than the row; text() keeps the whole name.
    void paintEvent(QPaintEvent *event) override
    {
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        const QRect area = contentsRect().adjusted(6, 0, -6, 0);
        painter.drawText(area, int(alignment()),
                         fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    }
};
