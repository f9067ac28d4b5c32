#include "player/mpv_video_surface.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QScreen>

#include <mpv/render_gl.h>

namespace {

void *procAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(QByteArray(name))) : nullptr;
}

} // namespace

MpvVideoSurface::MpvVideoSurface(mpv_handle *mpv, QWidget *parent)
    : QOpenGLWidget(parent), m_mpv(mpv)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    setPalette(QPalette(Qt::black));
    connect(this, &QOpenGLWidget::frameSwapped, this, [this] {
        if (m_render)
            mpv_render_context_report_swap(m_render);
    });
}

MpvVideoSurface::~MpvVideoSurface()
{
    freeRenderContext();
}

void MpvVideoSurface::detachEngine()
{
    freeRenderContext();
    m_mpv = nullptr;
}

void MpvVideoSurface::initializeGL()
{
    // A new GL context (first show, or after moving to another window).
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this,
            &MpvVideoSurface::freeRenderContext, Qt::UniqueConnection);
    freeRenderContext();
    if (m_mpv) {
        mpv_opengl_init_params gl{&procAddress, nullptr};
        char api[] = MPV_RENDER_API_TYPE_OPENGL;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, api},
                                     {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (mpv_render_context_create(&m_render, m_mpv, params) < 0) {
            qWarning("Video surface: the engine could not draw into OpenGL");
            m_render = nullptr;
        } else {
            // Called on the engine's threads: only queue a repaint here.
            mpv_render_context_set_update_callback(
                m_render,
                [](void *self) {
                    auto *surface = static_cast<MpvVideoSurface *>(self);
                    if (!surface->m_frameQueued.exchange(true))
                        QMetaObject::invokeMethod(surface, &MpvVideoSurface::onEngineFrame,
                                                  Qt::QueuedConnection);
                },
                this);
        }
    }
    emit renderContextReady(m_render != nullptr);
}

void MpvVideoSurface::paintGL()
{
    if (!m_render) {
        QOpenGLFunctions *f = context()->functions();
        f->glClearColor(0, 0, 0, 1);
        f->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    mpv_opengl_fbo fbo{int(defaultFramebufferObject()), int(width() * ratio), int(height() * ratio),
                       0};
    int flipY = 1;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
                                 {MPV_RENDER_PARAM_FLIP_Y, &flipY},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context_render(m_render, params);
}

void MpvVideoSurface::onEngineFrame()
{
    m_frameQueued = false;
    if (!m_render)
        return;
    if (isVisible() && !window()->isMinimized()) {
        update();
        return;
    }
    // Nobody will paint a hidden surface, yet the engine waits for its
    // frames to be taken: draw into the widget's framebuffer anyway.
    makeCurrent();
    paintGL();
    doneCurrent();
}

void MpvVideoSurface::freeRenderContext()
{
    if (!m_render)
        return;
    // The render context must go while its GL context is current.
    makeCurrent();
    mpv_render_context_set_update_callback(m_render, nullptr, nullptr);
    mpv_render_context_free(m_render);
    m_render = nullptr;
    doneCurrent();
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
                setParent(m_top); // same window: no new GL context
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
    if (m_fullScreen && watched == m_top && event->type() == QEvent::Resize)
        setGeometry(m_top->rect());
    return QOpenGLWidget::eventFilter(watched, event);
}

void MpvVideoSurface::keyPressEvent(QKeyEvent *event)
{
    if (m_fullScreen && event->key() == Qt::Key_Escape) {
        emit leaveFullScreenRequested();
        return;
    }
    QOpenGLWidget::keyPressEvent(event);
}

void MpvVideoSurface::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_fullScreen) {
        emit leaveFullScreenRequested();
        return;
    }
    QOpenGLWidget::mouseDoubleClickEvent(event);
}
