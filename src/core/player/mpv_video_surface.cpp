#include "player/mpv_video_surface.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPlatformSurfaceEvent>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <mpv/render_gl.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

void *procAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(QByteArray(name))) : nullptr;
}

} // namespace

// Draws the engine's frames into the video window from a thread of its own.
// The window's event loop only tells it where to draw (exposed or not, the
// size); the engine tells it when a frame is due. While the window is not on
// screen the frames are still taken from the engine (rendering skipped),
// because the engine waits for each frame to be taken before the next.
class VideoRenderThread : public QThread {
public:
    VideoRenderThread(mpv_handle *mpv, QWindow *window, MpvVideoSurface *surface)
        : m_mpv(mpv), m_window(window), m_surface(surface)
    {
    }

    // On the window's thread: makes the OpenGL context and the surface it
    // uses while the window is not on screen. False without OpenGL.
    bool prepare()
    {
        m_context = std::make_unique<QOpenGLContext>();
        m_context->setFormat(m_window->requestedFormat());
        if (QScreen *screen = m_window->screen())
            m_context->setScreen(screen);
        if (!m_context->create())
            return false;
        m_offscreen = std::make_unique<QOffscreenSurface>(m_context->screen());
        m_offscreen->setFormat(m_context->format());
        m_offscreen->create();
        if (!m_offscreen->isValid())
            return false;
        m_context->moveToThread(this);
        return true;
    }

    // On the window's thread, after the thread has ended.
    void release() { m_offscreen.reset(); }

    void setTarget(bool exposed, QSize pixels)
    {
        std::lock_guard lock(m_mutex);
        m_exposed = exposed;
        m_pixels = pixels;
        m_redraw = true;
        m_wake.notify_one();
    }

    void requestStop()
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
        m_wake.notify_one();
    }

    bool hasRenderContext() const { return m_hasRender; }

protected:
    void run() override
    {
        createRenderContext();
        for (;;) {
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_quit || m_frame || m_redraw; });
                if (m_quit)
                    break;
            }
            drawPass();
        }
        freeRenderContext();
        m_context->doneCurrent();
        m_context.reset();
    }

private:
    // Draws what is due: a new frame from the engine, or the last one again
    // for a window that was exposed or resized.
    void drawPass()
    {
        bool exposed, redraw, frame;
        QSize pixels;
        {
            std::lock_guard lock(m_mutex);
            exposed = m_exposed;
            pixels = m_pixels;
            redraw = m_redraw;
            frame = m_frame;
            m_redraw = m_frame = false;
        }
        if (frame && m_render && !(mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME) &&
            !redraw)
            return;
        draw(exposed && !pixels.isEmpty(), pixels);
    }

    void freeRenderContext()
    {
        if (!m_render)
            return;
        m_context->makeCurrent(m_offscreen.get());
        // No update may reach this thread once it ends.
        mpv_render_context_set_update_callback(m_render, nullptr, nullptr);
        mpv_render_context_free(m_render);
        m_render = nullptr;
        m_hasRender = false;
    }

    void createRenderContext()
    {
        if (m_context->makeCurrent(m_offscreen.get())) {
            mpv_opengl_init_params gl{&procAddress, nullptr};
            char api[] = MPV_RENDER_API_TYPE_OPENGL;
            mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, api},
                                         {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
                                         {MPV_RENDER_PARAM_INVALID, nullptr}};
            if (mpv_render_context_create(&m_render, m_mpv, params) < 0)
                m_render = nullptr;
        }
        if (m_render) {
            // Called on the engine's threads: only wake this thread.
            mpv_render_context_set_update_callback(
                m_render,
                [](void *self) {
                    auto *thread = static_cast<VideoRenderThread *>(self);
                    std::lock_guard lock(thread->m_mutex);
                    thread->m_frame = true;
                    thread->m_wake.notify_one();
                },
                this);
        } else {
            qWarning("Video surface: the engine could not draw into OpenGL");
        }
        m_hasRender = m_render != nullptr;
        const bool rendering = m_hasRender;
        QMetaObject::invokeMethod(
            m_surface,
            [surface = m_surface, rendering] { emit surface->renderContextReady(rendering); },
            Qt::QueuedConnection);
    }

    void draw(bool onScreen, QSize pixels)
    {
        if (onScreen && m_context->makeCurrent(m_window)) {
            if (m_render) {
                mpv_opengl_fbo fbo{int(m_context->defaultFramebufferObject()), pixels.width(),
                                   pixels.height(), 0};
                int flipY = 1;
                mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
                                             {MPV_RENDER_PARAM_FLIP_Y, &flipY},
                                             {MPV_RENDER_PARAM_INVALID, nullptr}};
                mpv_render_context_render(m_render, params);
            } else {
                QOpenGLFunctions *f = m_context->functions();
                f->glClearColor(0, 0, 0, 1);
                f->glClear(GL_COLOR_BUFFER_BIT);
            }
            m_context->swapBuffers(m_window);
            if (m_render)
                mpv_render_context_report_swap(m_render);
            return;
        }
        if (m_render && m_context->makeCurrent(m_offscreen.get())) {
            int skip = 1;
            mpv_render_param params[] = {{MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
                                         {MPV_RENDER_PARAM_INVALID, nullptr}};
            mpv_render_context_render(m_render, params);
        }
    }

    mpv_handle *m_mpv;
    QWindow *m_window;
    MpvVideoSurface *m_surface;
    std::unique_ptr<QOpenGLContext> m_context;
    std::unique_ptr<QOffscreenSurface> m_offscreen;
    mpv_render_context *m_render = nullptr;
    std::atomic_bool m_hasRender{false};

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_quit = false;
    bool m_frame = false;
    bool m_redraw = false;
    bool m_exposed = false;
    QSize m_pixels;
};

MpvVideoSurface::MpvVideoSurface(mpv_handle *mpv, QWidget *parent) : QWidget(parent), m_mpv(mpv)
{
    setFocusPolicy(Qt::StrongFocus);
    setPalette(QPalette(Qt::black));
    setAutoFillBackground(true);
    m_videoWindow = new QWindow;
    m_videoWindow->setSurfaceType(QSurface::OpenGLSurface);
    m_videoWindow->installEventFilter(this);
    // The container owns the window. Keys stay with this widget, so the
    // window's own keys (Escape in full screen) keep working.
    m_container = QWidget::createWindowContainer(m_videoWindow, this);
    m_container->setFocusPolicy(Qt::NoFocus);
    m_container->setGeometry(rect());
}

MpvVideoSurface::~MpvVideoSurface()
{
    // The video window outlives this part of the widget (its container is
    // a child): its last events must not come here.
    m_videoWindow->removeEventFilter(this);
    stopRendering();
}

bool MpvVideoSurface::hasRenderContext() const
{
    return m_renderer && m_renderer->hasRenderContext();
}

void MpvVideoSurface::detachEngine()
{
    stopRendering();
    m_mpv = nullptr;
}

void MpvVideoSurface::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_renderingStarted)
        startRendering();
}

void MpvVideoSurface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_container->setGeometry(rect());
}

void MpvVideoSurface::startRendering()
{
    m_renderingStarted = true;
    if (!m_mpv)
        return;
    auto renderer = std::make_unique<VideoRenderThread>(m_mpv, m_videoWindow, this);
    if (!renderer->prepare()) {
        qWarning("Video surface: no OpenGL context for the video");
        renderer->release();
        QMetaObject::invokeMethod(
            this, [this] { emit renderContextReady(false); }, Qt::QueuedConnection);
        return;
    }
    m_renderer = std::move(renderer);
    m_renderer->setObjectName(QStringLiteral("video render"));
    videoWindowChanged();
    m_renderer->start();
}

void MpvVideoSurface::stopRendering()
{
    if (!m_renderer)
        return;
    m_renderer->requestStop();
    m_renderer->wait();
    m_renderer->release();
    m_renderer.reset();
}

void MpvVideoSurface::videoWindowChanged()
{
    if (m_renderer)
        m_renderer->setTarget(m_videoWindow->isExposed(),
                              m_videoWindow->size() * m_videoWindow->devicePixelRatio());
}

void MpvVideoSurface::setFullScreen(bool fullScreen)
{
    if (fullScreen == m_fullScreen)
        return;
    // Set first: the window's resize may arrive while it changes state.
    m_fullScreen = fullScreen;
    if (fullScreen) {
        m_top = window();
        m_topStates = m_top->windowState();
        m_normalParent = parentWidget();
        m_normalGeometry = geometry();
        if (m_top != this) {
            if (parentWidget() != m_top)
                setParent(m_top); // same window, same video window
            setGeometry(m_top->rect());
            raise();
            show();
            m_top->installEventFilter(this);
        }
        m_topGeometry = m_top->geometry();
        // Without a window manager (a kiosk, a virtual display) nobody else
        // gives the window the screen. Set before the state: a new geometry
        // clears a window's full-screen state.
        if (QScreen *screen = m_top->screen())
            m_top->setGeometry(screen->geometry());
        m_top->setWindowState(m_topStates | Qt::WindowFullScreen);
        m_top->show();
        m_top->activateWindow();
        setFocus();
    } else {
        if (m_top && m_top != this) {
            m_top->removeEventFilter(this);
            if (m_normalParent && parentWidget() != m_normalParent)
                setParent(m_normalParent);
            setGeometry(m_normalGeometry);
            show();
        }
        if (m_top) {
            m_top->setGeometry(m_topGeometry);
            m_top->setWindowState(m_topStates);
        }
        m_top = nullptr;
    }
}

bool MpvVideoSurface::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_videoWindow) {
        switch (event->type()) {
        case QEvent::Expose:
        case QEvent::Resize:
            videoWindowChanged();
            break;
        case QEvent::PlatformSurface:
            // The native window is about to go: stop drawing into it first.
            // Showing the surface again starts drawing afresh.
            if (static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
                stopRendering();
                m_renderingStarted = false;
            }
            break;
        case QEvent::KeyPress:
            // Should the video window take the keyboard itself.
            if (m_fullScreen && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
                emit leaveFullScreenRequested();
                return true;
            }
            break;
        case QEvent::MouseButtonDblClick:
            // A double click on the video lands in the video window.
            if (m_fullScreen) {
                emit leaveFullScreenRequested();
                return true;
            }
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (m_fullScreen && watched == m_top && event->type() == QEvent::Resize)
        setGeometry(m_top->rect());
    return QWidget::eventFilter(watched, event);
}

void MpvVideoSurface::keyPressEvent(QKeyEvent *event)
{
    if (m_fullScreen && event->key() == Qt::Key_Escape) {
        emit leaveFullScreenRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MpvVideoSurface::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_fullScreen) {
        emit leaveFullScreenRequested();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}
