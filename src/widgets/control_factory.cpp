/*
 * Builds the small shared controls of the player windows: Arial fonts, named picture buttons and
 * coloured lines. It also applies a black palette with white text and dark tool tips. Each maker
 * names the control it creates and leaves its geometry to the caller.
 */
#include "widgets/control_factory.h"

#include "widgets/window_look.h"

#include <QPalette>

namespace Controls {

QFont arial(int points, bool bold, bool italic)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

PictureButton *makePicture(QWidget *parent, const QString &name, const QString &key, bool clickable,
                           const QString &accessibleName)
{
    auto *picture = new PictureButton(parent);
    picture->setObjectName(name);
    picture->setPicture(key);
    picture->setClickable(clickable);
    // The accessible name is set only when one is given.
    if (!accessibleName.isEmpty())
        picture->setAccessibleName(accessibleName);
    return picture;
}

QFrame *makeLine(QWidget *parent, const QString &name, const char *colour)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    // The colour text goes straight into the style sheet: "#202020" gives "background-color:
    // #202020;".
    line->setStyleSheet(QStringLiteral("background-color: %1;").arg(QLatin1String(colour)));
    return line;
}

void applyPlayerPalette(QWidget *window)
{
    // The black ground is applied first, and the palette is then read back so only base, text and
    // tool-tip colours are overridden on top of it.
    WindowLook::applyBlackGround(window);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, Qt::white);
    pal.setColor(QPalette::ToolTipBase, QColor(0x1a, 0x1a, 0x1a));
    pal.setColor(QPalette::ToolTipText, Qt::white);
    window->setPalette(pal);
}

} // namespace Controls
