#include "main/form1_widgets.h"

#include "main/art/art.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QSvgRenderer>

PictureButton::PictureButton(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

QString PictureButton::resourcePath(const QString &key)
{
    return Art::path(key);
}

void PictureButton::setPicture(const QString &key)
{
    if (key == m_key && (m_renderer || key.isEmpty()))
        return;
    m_key = key;
    delete m_renderer;
    m_renderer = nullptr;
    const QString path = resourcePath(key);
    if (!key.isEmpty() && QFile::exists(path)) {
        auto *renderer = new QSvgRenderer(path, this);
        if (renderer->isValid())
            m_renderer = renderer;
        else
            delete renderer;
    }
    update();
}

void PictureButton::setClickable(bool clickable)
{
    m_clickable = clickable;
    setAttribute(Qt::WA_TransparentForMouseEvents, !clickable);
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void PictureButton::setStretched(bool stretched)
{
    m_stretched = stretched;
    update();
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_clickable && (m_hover || m_down) && isEnabled()) {
        painter.setPen(QColor(255, 255, 255, 70));
        painter.setBrush(QColor(255, 255, 255, m_down ? 55 : 28));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
    if (!m_renderer)
        return;
    QRectF target = rect();
    if (!m_stretched) {
        // Small icons use their whole box; larger ones keep a little air.
        const qreal pad = width() <= 24 ? 0 : 2;
        const QRectF box = QRectF(rect()).adjusted(pad, pad, -pad, -pad);
        QSizeF size = m_renderer->defaultSize();
        if (size.isEmpty())
            size = box.size();
        size.scale(box.size(), Qt::KeepAspectRatio);
        target = QRectF(
            QPointF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2),
            size);
        if (m_down)
            target.translate(0, 1);
    }
    m_renderer->render(&painter, target);
}

void PictureButton::mousePressEvent(QMouseEvent *event)
{
    if (!m_clickable)
        return QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_down = true;
        update();
    }
    emit pressed(event->button(), event->globalPosition().toPoint());
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_clickable)
        return QWidget::mouseReleaseEvent(event);
    const bool wasDown = m_down;
    m_down = false;
    update();
    if (wasDown && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        emit clicked();
}

void PictureButton::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QWidget::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    m_down = false;
    update();
    QWidget::leaveEvent(event);
}

ClickLabel::ClickLabel(QWidget *parent) : QLabel(parent) {}

void ClickLabel::setClickable(bool clickable)
{
    m_clickable = clickable;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    if (!m_clickable)
        return QLabel::mousePressEvent(event);
    // Accept the press so that the release comes here, not to the parent.
    m_down = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_clickable)
        return QLabel::mouseReleaseEvent(event);
    const bool wasDown = m_down;
    m_down = false;
    event->accept();
    if (wasDown && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        emit clicked();
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!m_clickable)
        return QLabel::mouseDoubleClickEvent(event);
    m_down = false;
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void ClickLabel::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved();
    QLabel::mouseMoveEvent(event);
}

void ClickLabel::setElided(bool elided)
{
    m_elided = elided;
    update();
}

void ClickLabel::setShadowed(bool shadowed)
{
    m_shadowed = shadowed;
    update();
}

void ClickLabel::paintEvent(QPaintEvent *event)
{
    if (!m_elided && !m_shadowed)
        return QLabel::paintEvent(event);
    QPainter painter(this);
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int shift = indent() > 0 ? indent() : 0;
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    if (align & Qt::AlignLeft)
        area.setLeft(area.left() + shift);
    else if (align & Qt::AlignRight)
        area.setRight(area.right() - shift);
    const QString shown =
        m_elided ? fontMetrics().elidedText(text(), Qt::ElideRight, area.width()) : text();
    const int flags = int(align) | Qt::TextSingleLine;
    if (m_shadowed) {
        painter.setPen(QColor(0, 0, 0, 200));
        painter.drawText(area.translated(1, 1), flags, shown);
    }
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(area, flags, shown);
}
