#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// The program's artwork, compiled in as ":/art/<name>.svg".
namespace Art {

// Registers the artwork resources. The resources live in a static library,
// whose unreferenced objects the linker would drop; call once before the
// first picture is needed (windows that use pictures call it themselves).
void init();

// ":/art/" + name + ".svg"
QString path(const QString &name);

// The picture rendered at the given size (in device-independent pixels, sharp
// on high-density screens); a null pixmap for an unknown name.
QPixmap pixmap(const QString &name, const QSize &size, qreal devicePixelRatio = 1.0);

// The picture as an icon that renders sharply at every size.
QIcon icon(const QString &name);

} // namespace Art
