/*
 * Palette and font helpers that give a favourites window a dark look. toolWindowFlags combines
 * CustomizeWindowHint with the title and close-button hints, so only those decorations are
 * requested; applyDarkLook sets every colour role the widgets draw with, grey text for disabled
 * widgets, and Arial at 9 points.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

// The look the favourites windows share with the main window: black ground,
// white text, Arial, the program's teal for selections.
namespace FavouritesLook {

inline Qt::WindowFlags toolWindowFlags()
{
    return Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

inline void applyDarkLook(QWidget *window, const QColor &background = Qt::black)
{
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::Base, QColor(0x11, 0x15, 0x18));
    pal.setColor(QPalette::AlternateBase, QColor(0x1A, 0x1F, 0x24));
    pal.setColor(QPalette::Text, Qt::white);
    pal.setColor(QPalette::Button, QColor(0x26, 0x2C, 0x32));
    pal.setColor(QPalette::ButtonText, Qt::white);
    pal.setColor(QPalette::Highlight, QColor(0x35, 0xC6, 0xB0));
    pal.setColor(QPalette::HighlightedText, Qt::black);
    pal.setColor(QPalette::ToolTipBase, QColor(0x26, 0x2C, 0x32));
    pal.setColor(QPalette::ToolTipText, Qt::white);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    window->setPalette(pal);
    // Auto-fill makes the widget paint its Window colour behind its children instead of leaving
    // the parent's background showing.
    window->setAutoFillBackground(true);
    QFont base = window->font();
    base.setFamily(QStringLiteral("Arial"));
    base.setPointSizeF(9);
    window->setFont(base);
}

} // namespace FavouritesLook
