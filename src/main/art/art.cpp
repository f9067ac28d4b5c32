/*
 * Renders the compiled-in SVG artwork. Each accessor first registers the resources through a
 * once-only flag and builds the resource path from the name. It then either draws the picture onto
 * a transparent pixmap at the requested size times the pixel ratio, or hands the path to QIcon.
 */
#include "main/art/art.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerArtResources()
{
    Q_INIT_RESOURCE(art);
}

namespace Art {

void init()
{
    static std::once_flag once;
    std::call_once(once, registerArtResources);
}

QString path(const QString &name)
{
    return QStringLiteral(":/art/") + name + QStringLiteral(".svg");
}

QPixmap pixmap(const QString &name, const QSize &size, qreal devicePixelRatio)
{
    init();
    QSvgRenderer renderer(path(name));
    if (!renderer.isValid() || size.isEmpty())
        return {};
    // A ratio of zero or less counts as 1. A 32x32 request at ratio 2 gives a 64x64 bitmap tagged
    // with ratio 2, so it is drawn at 32x32 device-independent pixels.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QPixmap picture(size * ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    picture.setDevicePixelRatio(ratio);
    return picture;
}

QIcon icon(const QString &name)
{
    init();
    // An unknown name returns a default-constructed (null) icon instead of an icon built from a
    // path that does not exist.
    if (!QFile::exists(path(name)))
        return {};
    return QIcon(path(name));
}

} // namespace Art
