#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

class QSvgRenderer;

// The pictures of the video window, drawn from small built-in SVG texts.
namespace VzArt {
inline const char *kReturn = "return";
inline const char *kPrev = "prev";
inline const char *kNext = "next";
inline const char *kDownload = "download";
inline const char *kFolder = "folder";
inline const char *kSearch = "search";
// The SVG text of a picture; empty for an unknown name.
QByteArray svg(const QString &name);
} // namespace VzArt

// A picture used as a button: a hand cursor, a light ring under the mouse,
// greyed out while disabled; clicks raise clicked().
class VzButton : public QWidget {
    Q_OBJECT
public:
    VzButton(const QString &picture, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QSvgRenderer *m_renderer;
    bool m_hover = false;
    bool m_down = false;
};

// A panel of the window: a slightly lighter ground with a thin rounded
// border, drawn without a style sheet so the controls inside keep the
// window's palette.
class VzPanel : public QWidget {
    Q_OBJECT
public:
    explicit VzPanel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
