#pragma once

#include <QOpenGLWidget>
#include <QPointer>

#include <atomic>

struct mpv_handle;
struct mpv_render_context;

// The widget the engine draws video into, through its OpenGL render API.
// The render context is made when the widget's GL context first exists
// (the widget is shown); renderContextReady tells the player it may load
// media. A GL context that goes away (the widget moved to another top-level
// window) takes the render context with it; a new one is made for the new
// GL context, and the engine shows video again from its next file.
class MpvVideoSurface : public QOpenGLWidget {
    Q_OBJECT
public:
    MpvVideoSurface(mpv_handle *mpv, QWidget *parent);
    ~MpvVideoSurface() override;

    bool hasRenderContext() const { return m_render != nullptr; }
    // Frees the render context; the engine is about to be destroyed.
    void detachEngine();

    // Full screen: the surface covers its top-level window, which goes full
    // screen. It stays inside the same window, so its GL context (and the
    // engine's video output on it) lives on; moving it to a window of its
    // own would lose both.
    void setFullScreen(bool fullScreen);
    bool isFullScreen() const { return m_fullScreen; }

signals:
    // rendering: false when no render context could be made (the engine
    // then plays without picture).
    void renderContextReady(bool rendering);
    // Escape or a double click while full screen.
    void leaveFullScreenRequested();

protected:
    void initializeGL() override;
    void paintGL() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void freeRenderContext();
    void onEngineFrame();

    mpv_handle *m_mpv = nullptr;
    mpv_render_context *m_render = nullptr;
    std::atomic_bool m_frameQueued{false};

    bool m_fullScreen = false;
    QPointer<QWidget> m_top;
    QPointer<QWidget> m_normalParent;
    QRect m_normalGeometry;
    QRect m_topGeometry;
    Qt::WindowStates m_topStates;
};
