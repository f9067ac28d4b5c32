#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

class QSvgRenderer;

// A picture from the program's artwork (":/art/<key>.svg"). As a button it
// shows a hand cursor, lights up under the mouse and reports clicks and
// presses. A missing picture draws nothing.
//
// Screen readers see a clickable picture as a button named by its
// accessible name, else its tool tip; a picture that is not clickable is an
// icon when it has a name and plain decoration otherwise.
class PictureButton : public QWidget {
    Q_OBJECT
public:
    explicit PictureButton(QWidget *parent = nullptr);

    void setPicture(const QString &key);
    QString picture() const { return m_key; }

    // Off: a plain picture that ignores the mouse.
    void setClickable(bool clickable);
    bool isClickable() const { return m_clickable; }
    // On: the picture fills the whole widget (backgrounds); off: it keeps its
    // proportions, centred with a small margin.
    void setStretched(bool stretched);

    static QString resourcePath(const QString &key);

    // A click from outside the mouse (assistive technology); ignored when
    // the picture is not clickable or disabled.
    void click();

signals:
    void clicked();
    void pressed(Qt::MouseButton button, const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_key;
    QSvgRenderer *m_renderer = nullptr;
    bool m_clickable = false;
    bool m_stretched = false;
    bool m_hover = false;
    bool m_down = false;
};

// A text that reports clicks, double-clicks and the mouse moving over it.
// Screen readers see a clickable one as a button named by its text; an
// empty clickable one shows nothing and is left out.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget *parent = nullptr);
    // A hand cursor and clicks; off by default.
    void setClickable(bool clickable);
    bool isClickable() const { return m_clickable; }
    // A click from outside the mouse (assistive technology).
    void click();
    // Paints a text too long for the label with "..." at its end (text()
    // stays whole) and, when shadowed, with a dark shadow that keeps light
    // text readable on a light background. One line only.
    void setElided(bool elided);
    void setShadowed(bool shadowed);

signals:
    void clicked();
    void doubleClicked();
    void mouseMoved();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_clickable = false;
    bool m_down = false;
    bool m_elided = false;
    bool m_shadowed = false;
};
