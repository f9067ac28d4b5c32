#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <memory>

struct mpv_handle;
class QWindow;
class VideoRenderThread;

// The widget the engine shows video in. The frames are drawn by the
// engine's OpenGL render API on a rendering thread of their own, into a
// native child window (an OpenGL window in a window container): drawing a
// frame neither waits in the window's event loop nor repaints any other part
// of the window, which matters with software OpenGL, where a frame can take
// longer to draw than it stays on screen.
//
// The rendering thread starts when the surface is first shown;
// renderContextReady then tells the player it may load media. The child
// window keeps its OpenGL surface when the widget moves to another parent,
// so the engine's output lives on through full screen.
class MpvVideoSurface : public QWidget {
    Q_OBJECT
public:
    MpvVideoSurface(mpv_handle *mpv, QWidget *parent);
    ~MpvVideoSurface() override;

    bool hasRenderContext() const;
    // Stops drawing and frees the render context; the engine is about to
    // be destroyed.
    void detachEngine();

    // Full screen: the surface covers its top-level window, which goes full
    // screen. It stays inside the same window.
    void setFullScreen(bool fullScreen);
    bool isFullScreen() const { return m_fullScreen; }

    // The native window the frames are drawn into.
    QWindow *videoWindow() const { return m_videoWindow; }

signals:
    // rendering: false when no render context could be made (the engine
    // then plays without picture).
    void renderContextReady(bool rendering);
    // Escape or a double click while full screen.
    void leaveFullScreenRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void startRendering();
    void stopRendering();
    void videoWindowChanged();

    mpv_handle *m_mpv = nullptr;
    QWindow *m_videoWindow = nullptr;
    QWidget *m_container = nullptr;
    std::unique_ptr<VideoRenderThread> m_renderer;
    bool m_renderingStarted = false;

    bool m_fullScreen = false;
    QPointer<QWidget> m_top;
    QPointer<QWidget> m_normalParent;
    QRect m_normalGeometry;
    QRect m_topGeometry;
    Qt::WindowStates m_topStates;
};
