/*
 * Builds the reader's three button icons from one SVG feed symbol plus a badge per button. Each
 * icon is rendered at several pixel sizes.
 */
#include "rss/feed_icons.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace FeedIcons {
namespace {

// The feed symbol shared by the three buttons; each adds its own badge.
const char *const kFeedSymbol =
    R"(<g fill="none" stroke="#E9EDF1" stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round">
    <rect x="4" y="12" width="44" height="44" rx="9"/>
    <circle cx="16" cy="44" r="3.5" fill="#35C6B0" stroke="none"/>
    <path d="M13 32 A14 14 0 0 1 28 47"/>
    <path d="M13 22 A24 24 0 0 1 38 47" stroke="#35C6B0"/></g>)";

QIcon render(const char *badge)
{
    // The 64 by 64 viewBox is scaled to each pixmap, so the same drawing fills every size.
    const QByteArray svg =
        QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" "
                   "baseProfile=\"tiny\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">") +
        kFeedSymbol + badge + "</svg>";
    QSvgRenderer renderer(svg);
    QIcon icon;
    // Several fixed sizes let QIcon pick a nearby pixmap instead of scaling a single bitmap.
    for (const int size : {24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        // A new QPixmap's pixels are undefined, so it is cleared to transparent before drawing.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        // The painter ends before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon catalogue()
{
    // The badge is a ring with a handle stroke, drawn at the symbol's top right.
    return render(
        R"(<circle cx="46" cy="18" r="12" fill="#000" stroke="#35C6B0" stroke-width="3.5"/>
        <path d="M55 27 L61 33" stroke="#35C6B0" stroke-width="4.5" stroke-linecap="round"/>)");
}

QIcon add()
{
    // A filled disc with a plus. remove uses a disc with only the horizontal stroke.
    return render(R"(<circle cx="48" cy="16" r="12" fill="#35C6B0"/>
        <path d="M48 9 V23 M41 16 H55" stroke="#000" stroke-width="3.5" stroke-linecap="round"/>)");
}

QIcon remove()
{
    return render(R"(<circle cx="48" cy="16" r="12" fill="#E05A5A"/>
        <path d="M41 16 H55" stroke="#000" stroke-width="3.5" stroke-linecap="round"/>)");
}

} // namespace FeedIcons
