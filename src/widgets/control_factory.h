#pragma once

#include "main/form1_widgets.h"

#include <QFont>
#include <QFrame>
#include <QString>
#include <QWidget>

// Small makers for the controls of the player windows: named, in Arial,
// and showing their texts as written.
namespace Controls {

QFont arial(int points, bool bold = false, bool italic = false);

template <typename Label>
Label *makeLabel(QWidget *parent, const QString &name, const QFont &font,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new Label(parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setAlignment(alignment);
    // Names of lists, channels, files and streams are shown as written,
    // never as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A picture from the artwork; the accessible name, when given, names it for
// screen readers.
PictureButton *makePicture(QWidget *parent, const QString &name, const QString &key, bool clickable,
                           const QString &accessibleName = QString());

// A thin line of the given colour; its geometry makes it a line.
QFrame *makeLine(QWidget *parent, const QString &name, const char *colour);

// The black ground with white text and dark tool tips of the player windows.
void applyPlayerPalette(QWidget *window);

} // namespace Controls
