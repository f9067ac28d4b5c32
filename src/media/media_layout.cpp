/*
 * Computes every size-dependent rectangle of the media window as a pure function of its client
 * size and the measured status text width. The divider, quick-launch line, badge, info panel and
 * product captions are in window coordinates. The remaining rectangles are relative to the player
 * area, which fills the window right of the column and below the top strip. Sizes below the
 * minimum are first expanded to it.
 */
#include "media/media_layout.h"

#include <algorithm>

namespace MediaLayout {
namespace {
constexpr int kAreaLeft = kColumnWidth + 5;
constexpr int kAreaTop = kStripHeight + 2;
// Bottom of the quick-launch buttons' separator (see the window's column).
constexpr int kQuickLineTop = 226;
} // namespace

QSize minimumSize()
{
    return {kMinWidth, kMinHeight};
}

Geometry compute(QSize client, int statusTextWidth)
{
    client = client.expandedTo(minimumSize());
    const int width = client.width();
    const int height = client.height();
    Geometry g;

    g.divider = QRect(kColumnWidth, 0, 1, height - 5);
    g.quickLine = QRect(10, kQuickLineTop, kColumnWidth - 20, 1);
    g.infoPanel = QRect(5, height - 10 - kInfoHeight, kColumnWidth - 10, kInfoHeight);
    g.badge = QRect(QPoint(4, g.quickLine.bottom() + 10), kBadgeSize);
    // The badge is shown only if its bottom does not pass the top of the info panel.
    g.badgeVisible = g.badge.bottom() <= g.infoPanel.top();
    g.productName = QRect(width - 260, 4, 200, 40);
    g.version = QRect(width - 56, 4, 50, 38);
    g.area = QRect(kAreaLeft, kAreaTop, width - 5 - kAreaLeft, height - 5 - kAreaTop);

    const int w = g.area.width();
    const int h = g.area.height();

    // The list takes about a quarter of the area, 8 px from the right edge. For example, w = 880
    // gives listWidth = 200 and listLeft = 672.
    const int listWidth = int(w / 4.4);
    const int listLeft = w - listWidth - 8;
    g.modeCaption = QRect(listLeft, kStatusTop, listWidth, kStatusHeight);
    g.list = QRect(listLeft, kStatusTop + kStatusHeight + 2, listWidth, h / 2);

    const int statusLeft = 38;
    // The max(0, …) keeps the upper bound at least as large as the lower bound, which std::clamp
    // requires in very narrow areas.
    const int statusWidth = std::clamp(statusTextWidth, 0, std::max(0, listLeft - statusLeft - 60));
    g.statusText = QRect(statusLeft, kStatusTop, statusWidth, kStatusHeight);
    const int nameLeft = g.statusText.right() + 1 + 6;
    g.trackName = QRect(nameLeft, kStatusTop, std::max(0, listLeft - 30 - nameLeft), kStatusHeight);

    const int playerLeft = 10;
    const int playerWidth = w - listWidth - 50;
    // The control bar is centred under the player. The seek bar and then the folder caption stack
    // upward from it, and the player fills what remains above them.
    g.controlBar = QRect(playerLeft + (playerWidth - kBarWidth) / 2, h - 10 - kBarHeight, kBarWidth,
                         kBarHeight);
    g.seekBar = QRect(playerLeft, g.controlBar.top() - 5 - kSeekHeight, playerWidth, kSeekHeight);
    g.folder =
        QRect(playerLeft, g.seekBar.top() - kCaptionHeight, playerWidth * 2 / 3, kCaptionHeight);
    const int timeWidth = 150;
    g.time = QRect(playerLeft + playerWidth - timeWidth, g.folder.top(), timeWidth, kCaptionHeight);
    const int playerTop = kStatusTop + kStatusHeight + 2;
    g.player = QRect(playerLeft, playerTop, playerWidth, g.folder.top() - 2 - playerTop);

    const int optionsLeft = listLeft + 10;
    const int optionsWidth = listWidth - 30;
    g.autoNext =
        QRect(optionsLeft, g.list.bottom() + 1 + kOptionHeight / 2, optionsWidth, kOptionHeight);
    g.randomPlay = QRect(optionsLeft, g.autoNext.bottom() + 1 + 6, optionsWidth, kOptionHeight);
    const int menuWidth = (listWidth - 6) / 2;
    g.topMenu = QRect(listLeft, g.randomPlay.bottom() + 1 + 14, menuWidth, 26);
    g.titleMenu = QRect(listLeft + listWidth - menuWidth, g.topMenu.top(), menuWidth, 26);

    g.stateIcon = QRect(w - 33 - 30, h - 25 - 30, 30, 30);
    g.stateCaption = QRect(listLeft, g.stateIcon.top(), g.stateIcon.left() - 6 - listLeft, 30);
    return g;
}

} // namespace MediaLayout
