/*
 * Turns a client size and font-dependent Metrics into rectangles for the main window's controls,
 * plus helpers for the fixed mode-button grid and the channel rows. compute places everything from
 * constants. The left column's bottom group is stacked up from the window's bottom edge, the
 * stream lines hang below the player and the control buttons sit above the bottom bar. The number
 * of extra channel rows and the scroll bar's length follow from where the control buttons land.
 * extraRowsFor and lastVisibleRowFor reuse compute for that count alone.
 */
#include "main/main_layout.h"

#include <algorithm>

namespace MainLayout {

QSize minimumOuterSize()
{
    // Integer division of the twip sizes: 11970 / 15 = 798 and 8325 / 15 = 555.
    return {kMinOuterWidthTwips / kTwipsPerPixel, kMinOuterHeightTwips / kTwipsPerPixel};
}

QRect modeButtonRect(int cell)
{
    // Example: cell 3 is column 1, row 1, giving x = 4 + 77 = 81, y = 30 + 70 = 100 and a size of
    // 75 x 41.
    const int column = cell % 2;
    const int row = cell / 2;
    return {4 + column * (kModeCellWidth + 2), kModeGridTop + row * kModeCellPitch, kModeCellWidth,
            kPictureHeight};
}

QRect modeCaptionRect(int cell)
{
    const QRect button = modeButtonRect(cell);
    // The caption overhangs its button by 2 pixels on each side and starts 1 pixel below the
    // picture.
    return {button.x() - 2, button.y() + kPictureHeight + 1, button.width() + 4, kCaptionHeight};
}

QRect rowBackRect(int row)
{
    return {kRowBackLeft, kRowsTop + row * kRowPitch, kRowBackWidth, kRowBackHeight};
}

QRect rowTextRect(int row)
{
    const QRect back = rowBackRect(row);
    // The text is centred vertically in its background, (33 - 17) / 2 = 8 pixels down and 1 pixel
    // in.
    return {back.x() + 1, back.y() + (kRowBackHeight - kRowTextHeight) / 2, kRowTextWidth,
            kRowTextHeight};
}

Geometry compute(QSize client, const Metrics &m)
{
    Geometry g;
    const int width = client.width();
    const int height = client.height();

    g.line1 = QRect(kColumnWidth, 0, 1, height);
    g.mback = QRect(kMbackLeft, kMbackTop, width - kMbackLeft, height - kMbackTop);
    const int mw = g.mback.width();
    const int mh = g.mback.height();
    g.statpictop = QRect(0, 0, mw, kBarHeight);
    g.statpic = QRect(0, mh - kBarHeight, mw, kBarHeight);

    // The player starts 7 pixels right of the scroll bar, at x = 280. It keeps 5 pixels free at
    // the right and leaves 180 pixels below for the stream lines and bars.
    g.player = QRect(kScrollLeft + kScrollWidth + 7, kPlayerTop,
                     mw - kScrollLeft - kScrollWidth - 12, mh - 180);
    const int playerRight = g.player.x() + g.player.width();
    const int playerBottom = g.player.y() + g.player.height();

    // Bottom group of the left column, stacked up from the bottom edge.
    const int columnInner = kColumnWidth - 8;
    // Each rectangle is placed from the top of the one below it, so taller font metrics push the
    // whole group up.
    g.abcap = QRect(4, height - m.abcapHeight - 1, columnInner, m.abcapHeight);
    g.picture16 = QRect((kColumnWidth - kModeCellWidth) / 2, g.abcap.y() - kPictureHeight,
                        kModeCellWidth, kPictureHeight);
    g.combo2 = QRect(4, g.picture16.y() - 2 - m.combo2Height, columnInner, m.combo2Height);
    g.label17 = QRect(4, g.combo2.y() - m.label17Height, columnInner, m.label17Height);
    g.badge = QRect(QPoint(kBadgeLeft, m.label9Top + kBadgeBelowLabel9), kBadgeSize);
    // The badge hangs below the Live Update caption and is shown only if its bottom does not pass
    // label17's top.
    g.badgeVisible = g.badge.y() + g.badge.height() <= g.label17.y();

    // Two lines of stream information under the player.
    const int line1Top = playerBottom + 8;
    g.connecticon = QRect(playerRight - 3 - 32, line1Top, 32, 32);
    g.soundimage =
        QRect(g.connecticon.x() - 5, g.connecticon.y() + g.connecticon.height() + 6, 16, 16);
    g.infoimage = QRect(g.soundimage.x() + g.soundimage.width() + 7, g.soundimage.y(), 16, 16);
    g.connectcap = QRect(playerRight - 3 - 150, g.soundimage.y() + g.soundimage.height() + 4, 150,
                         m.textHeight);

    g.label11 = QRect(g.player.x(), line1Top, m.label11Width, m.fieldHeight);
    const int image7Left = g.label11.x() + g.label11.width();
    // image7 fills the gap up to 12 pixels left of the connection icon, but is never narrower than
    // 40, even if it then overlaps the icon.
    g.image7 = QRect(image7Left, line1Top, std::max(40, g.connecticon.x() - 12 - image7Left),
                     m.fieldHeight);
    g.connectwebsite = g.image7;

    const int line2Top = g.label11.y() + g.label11.height() + 7;
    // Centres the taller value fields on the text line; with the defaults this is (21 - 17) / 2 =
    // 2 pixels up.
    const int fieldShift = (m.fieldHeight - m.textHeight) / 2;
    g.label12 = QRect(g.player.x(), line2Top, m.label12Width, m.textHeight);
    g.image10 = QRect(g.label12.x() + g.label12.width() + 5, line2Top - fieldShift, m.image10Width,
                      m.fieldHeight);
    g.connectquality = g.image10;
    g.label14 =
        QRect(g.image10.x() + g.image10.width() + 12, line2Top, m.label14Width, m.textHeight);
    g.image8 =
        QRect(g.label14.x() + g.label14.width() + 11, g.image10.y(), m.image8Width, m.fieldHeight);
    g.connectbitrate = g.image8;

    // Top strip: the product name and version at the right edge of the window.
    g.tnlmver =
        QRect(QPoint(width - 10 - m.tnlmverSize.width(), kMbackTop - 1 - m.tnlmverSize.height()),
              m.tnlmverSize);
    g.tnlmtxt = QRect(
        QPoint(g.tnlmver.x() - 4 - m.tnlmtxtSize.width(), kMbackTop - 8 - m.tnlmtxtSize.height()),
        m.tnlmtxtSize);
    const int newsLeft = 318;
    // The news image spans from x = 318 to the product name; in a narrow window its width is
    // clamped to 0 rather than going negative.
    g.newsImage = QRect(newsLeft, 4, std::max(0, g.tnlmtxt.x() - newsLeft), kMbackTop - 8);

    g.line3 = QRect(kTopBarDivider, 4, 1, kBarHeight - 8);
    g.label8 = QRect(4, 0, kTopBarDivider - 5, kBarHeight);
    g.sname = QRect(kTopBarDivider + 2, 0, std::max(0, mw - kTopBarDivider - 2), kBarHeight);

    // Control buttons above their captions, which sit on the bottom bar's top.
    const int captionTop = g.statpic.y() - g.statpic.height() + 3;
    const int buttonTop = captionTop - 3 - kControlButtonHeight;
    for (int i = 0; i < 4; ++i) {
        const int left = kRowBackLeft + i * kControlButtonPitch;
        g.buttons[size_t(i)] = QRect(left, buttonTop, kControlButtonWidth, kControlButtonHeight);
        g.captions[size_t(i)] =
            QRect(left - 2, captionTop, kControlButtonWidth + 4, g.statpic.y() - captionTop);
    }

    // Extra channel rows while their backgrounds clear the control buttons;
    // the scroll bar ends with the last row shown.
    int scrollHeight = buttonTop - 15 - kRowsTop;
    // Row k's background ends at 385 + 40k and is kept while 387 + 40k <= mh - 115, that is 40k <=
    // height - 550. Example: height 630 gives buttonTop 467, and k = 0, 1 and 2 fit (k = 2
    // exactly). That makes 3 extra rows and a scroll bar 465 - 112 = 353 tall.
    for (int k = 0; k < kExtraRows; ++k) {
        const int bottom = kExtraRowsTop + kRowPitch * k + kRowBackHeight;
        if (bottom + 2 > buttonTop)
            break;
        g.extraRows = k + 1;
        scrollHeight = bottom - kRowsTop;
    }
    // With no room for any extra row, the scroll bar ends 15 pixels above the control buttons;
    // very small windows clamp its height to 0.
    g.vscroll = QRect(kScrollLeft, kRowsTop, kScrollWidth, std::max(0, scrollHeight));

    // Bottom bar in three equal fields.
    const int third = mw / 3;
    g.extrainfo = QRect(2, 0, third, kBarHeight);
    g.statusinfo = QRect(g.extrainfo.x() + g.extrainfo.width(), 0, third - 2, kBarHeight);
    g.status = QRect(g.statusinfo.x() + g.statusinfo.width(), 0, third, kBarHeight);
    g.line4 = QRect(g.extrainfo.x() + g.extrainfo.width(), 4, 1, kBarHeight - 8);
    g.line2 = QRect(g.statusinfo.x() + g.statusinfo.width(), 4, 1, kBarHeight - 8);
    return g;
}

int extraRowsFor(int clientHeight)
{
    // The width is arbitrary here, because extraRows depends only on the height and the default
    // Metrics.
    return compute(QSize(1000, clientHeight)).extraRows;
}

int lastVisibleRowFor(int clientHeight)
{
    // Rows 0 to 5 are always laid out, so the last index is 5 plus the extra rows, 5 to 17.
    return 5 + extraRowsFor(clientHeight);
}

} // namespace MainLayout
