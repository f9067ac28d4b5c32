/*
 * Two widgets that switch between passive display and click targets: a picture painted by an SVG
 * renderer, and a label with optional elided and shadowed painting. Both constructors install one
 * process-wide accessibility factory. It maps their class names to interfaces whose press action
 * calls the widget's click(), which emits clicked only when the widget is clickable and enabled.
 * Mouse clicks take a separate path: a left press sets m_down, and the release emits clicked only
 * if m_down is still set and the pointer is inside. The accessible interfaces read the clickable
 * state on every query, so changing it needs no notification.
 */
#include "main/form1_widgets.h"

#include "main/art/art.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QSvgRenderer>
#include <QTextDocumentFragment>

namespace {

// Rich-text tool tips are flattened to plain text so a screen reader is not given markup; a plain
// tip is returned unchanged.
QString plainToolTipText(const QWidget *widget)
{
    const QString tip = widget->toolTip();
    return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
}

class AccessiblePicture : public QAccessibleWidget {
public:
    explicit AccessiblePicture(PictureButton *picture)
        : QAccessibleWidget(picture, QAccessible::Client)
    {
    }

    // A clickable picture is a Button. Otherwise a named picture is Graphic, and an unnamed one
    // stays Client, the same role passed to the base constructor.
    QAccessible::Role role() const override
    {
        if (picture()->isClickable())
            return QAccessible::Button;
        return text(QAccessible::Name).isEmpty() ? QAccessible::Client : QAccessible::Graphic;
    }

    // Only the Name differs from the base: an explicit accessible name wins, else the tool tip as
    // plain text.
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? plainToolTipText(widget()) : name;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // The press action is listed first, and only while the picture is clickable.
        if (picture()->isClickable())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &action) override
    {
        // Press goes through click(), which checks clickable and enabled again, so a press request
        // on a disabled or passive picture does nothing.
        if (action == pressAction())
            picture()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    // widget() is the PictureButton given to the constructor, which is what the static_cast relies
    // on.
    PictureButton *picture() const { return static_cast<PictureButton *>(widget()); }
};

class AccessibleClickLabel : public QAccessibleWidget {
public:
    explicit AccessibleClickLabel(ClickLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QAccessible::Role role() const override
    {
        return label()->isClickable() ? QAccessible::Button : QAccessible::StaticText;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (label()->isClickable() && text(QAccessible::Name).isEmpty())
            s.invisible = true; // an empty row: nothing to announce or act on
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? label()->text() : name;
        }
        // A Value is reported only for passive labels; a clickable label exposes its text as the
        // Name alone.
        if (t == QAccessible::Value && !label()->isClickable())
            return label()->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (label()->isClickable())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &action) override
    {
        if (action == pressAction())
            label()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    ClickLabel *label() const { return static_cast<ClickLabel *>(widget()); }
};

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    // Matching is by class-name string, so renaming either class breaks the mapping; any other
    // name returns nullptr and leaves Qt's own interface in place.
    if (className == QLatin1String("PictureButton"))
        return new AccessiblePicture(static_cast<PictureButton *>(object));
    if (className == QLatin1String("ClickLabel"))
        return new AccessibleClickLabel(static_cast<ClickLabel *>(object));
    return nullptr;
}

void installAccessibleFactory()
{
    // The function-local static runs the install once per process, however many widgets are built,
    // and C++ initialises it only once even across threads.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

PictureButton::PictureButton(QWidget *parent) : QWidget(parent)
{
    installAccessibleFactory();
    setAttribute(Qt::WA_TranslucentBackground);
    // Starts mouse-transparent to match m_clickable's false default; setClickable turns mouse
    // events back on.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

QString PictureButton::resourcePath(const QString &key)
{
    return Art::path(key);
}

void PictureButton::setPicture(const QString &key)
{
    // Skips work when the key is unchanged and already loaded, or unchanged and empty; an
    // unchanged non-empty key whose load failed is tried again.
    if (key == m_key && (m_renderer || key.isEmpty()))
        return;
    m_key = key;
    // The renderer is parented to this widget but deleted here, so a replaced picture does not
    // linger until the widget is destroyed.
    delete m_renderer;
    m_renderer = nullptr;
    const QString path = resourcePath(key);
    // A missing file or an SVG the renderer rejects leaves m_renderer null, and paintEvent then
    // draws only the hover highlight.
    if (!key.isEmpty() && QFile::exists(path)) {
        auto *renderer = new QSvgRenderer(path, this);
        if (renderer->isValid())
            m_renderer = renderer;
        else
            delete renderer;
    }
    update();
}

void PictureButton::click()
{
    if (m_clickable && isEnabled())
        emit clicked();
}

void PictureButton::setClickable(bool clickable)
{
    m_clickable = clickable;
    // Mouse transparency follows the clickable flag, so a passive picture lets clicks fall through
    // to the widget beneath.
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
    // The highlight is drawn even without a picture. Half-pixel insets put the 1-pixel pen on
    // whole pixels, and the fill is brighter while pressed (alpha 55) than on hover (28).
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
        // Worked case: a 75x41 widget is padded to a 71x37 box. A 100x50 picture scales to 71x35.5
        // and is centred 0.75 pixel below the box top.
        QSizeF size = m_renderer->defaultSize();
        if (size.isEmpty())
            size = box.size();
        size.scale(box.size(), Qt::KeepAspectRatio);
        target = QRectF(
            QPointF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2),
            size);
        // The one-pixel drop while pressed applies only to unstretched pictures; a stretched
        // background does not move.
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
    // Only the left button sets the pressed look, but pressed is emitted for every button, with
    // the global position.
    emit pressed(event->button(), event->globalPosition().toPoint());
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_clickable)
        return QWidget::mouseReleaseEvent(event);
    const bool wasDown = m_down;
    m_down = false;
    update();
    // clicked needs a left press seen here, a left release and a release point inside the widget.
    // A leave event before the release clears m_down, so no click follows.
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

ClickLabel::ClickLabel(QWidget *parent) : QLabel(parent)
{
    installAccessibleFactory();
}

void ClickLabel::click()
{
    if (m_clickable && isEnabled())
        emit clicked();
}

void ClickLabel::setClickable(bool clickable)
{
    m_clickable = clickable;
    // Unlike PictureButton, a passive label still receives mouse events; the handlers below then
    // pass them to QLabel.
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
    // A double click arrives after the first press and release. Clearing m_down stops the release
    // that follows from emitting a second clicked, so one double click gives one clicked and one
    // doubleClicked.
    m_down = false;
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void ClickLabel::mouseMoveEvent(QMouseEvent *event)
{
    // Emitted whether or not the label is clickable.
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
    // Mirrors QLabel's text area: the margin on every side, then a positive indent on the aligned
    // side; a negative indent counts as none here.
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int shift = indent() > 0 ? indent() : 0;
    // visualAlignment turns leading and trailing into left or right for the layout direction, so
    // the indent lands on the matching side in right-to-left text.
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
        // The shadow is drawn first, one pixel down and right, so the real text paints over it.
        painter.drawText(area.translated(1, 1), flags, shown);
    }
    // The pen uses the label's foreground role from the Active or Disabled group, so a disabled
    // label still dims.
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(area, flags, shown);
}
