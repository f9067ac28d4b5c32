#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

// A picture box with persistent drawing: what is drawn on its surface stays
// until drawn over or cleared, across repaints, and a resize keeps what still
// fits. Under the drawing it shows the background colour and, when set, a
// picture (at its own size or scaled to the box). Child widgets, such as
// status labels, paint over all of it.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    // The drawing surface, always the size of the box (also while hidden).
    // Transparent where nothing was drawn. Call update() after drawing.
    QImage &surface();
    // Erases every drawing.
    void clearSurface();

    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return m_picture; }
    // Scales the picture to the box instead of showing it at its own size.
    void setPictureScaled(bool scaled);
    bool isPictureScaled() const { return m_pictureScaled; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void syncSurfaceSize();

    QImage m_surface;
    QPixmap m_picture;
    bool m_pictureScaled = false;
};

// Colours of the windows' status bars (0x00BBGGRR).
inline constexpr quint32 kBarLight = 0xFFFFFF;
inline constexpr quint32 kBarDark = 0x000000;

// Paints the box with a vertical gradient from color1 at the bottom edge to
// color2 at the top and refreshes it. A failure is reported in a warning
// message box; the result tells whether anything was drawn.
bool paintGradientBar(PictureBox *box, quint32 color1, quint32 color2);
// A window's bottom bar: light at the bottom, dark at the top.
inline bool paintBottomBar(PictureBox *box)
{
    return paintGradientBar(box, kBarLight, kBarDark);
}
// A window's top bar: dark at the bottom, light at the top.
inline bool paintTopBar(PictureBox *box)
{
    return paintGradientBar(box, kBarDark, kBarLight);
}
