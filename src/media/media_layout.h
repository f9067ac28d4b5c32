#pragma once

#include <QRect>
#include <QSize>

// Placement of the local media window's controls for a window size: pure
// arithmetic, so it is tested without a window. Rectangles of the left
// column and the top strip are in window coordinates; those of the player
// area are relative to the player area (Picture2).
namespace MediaLayout {

// The smallest client size: 11985 x 8325 twips at 15 twips to the pixel.
inline constexpr int kMinWidth = 11985 / 15;
inline constexpr int kMinHeight = 8325 / 15;
inline constexpr int kColumnWidth = 150;
inline constexpr int kStripHeight = 50;
inline constexpr int kStatusTop = 6;
inline constexpr int kStatusHeight = 24;
inline constexpr int kOptionHeight = 20;
inline constexpr int kCaptionHeight = 18;
inline constexpr int kSeekHeight = 18;
inline constexpr int kBarHeight = 48;
inline constexpr int kBarWidth = 316;
inline constexpr int kInfoHeight = 116;
inline constexpr QSize kBadgeSize{140, 177};

QSize minimumSize();

struct Geometry {
    // Window coordinates.
    QRect divider;   // the vertical line between the columns
    QRect quickLine; // the separator under the quick-launch buttons
    QRect badge;
    bool badgeVisible = false;
    QRect infoPanel;   // Picture14
    QRect productName; // right-aligned captions of the top strip
    QRect version;
    QRect area; // Picture2

    // Relative to Picture2.
    QRect statusText; // Label5
    QRect trackName;  // tname
    QRect player;
    QRect folder;       // folPath
    QRect time;         // timepos
    QRect seekBar;      // HScroll1
    QRect controlBar;   // Picture3
    QRect modeCaption;  // Dmode
    QRect list;         // List1
    QRect autoNext;     // autonext(0)
    QRect randomPlay;   // autonext(1)
    QRect topMenu;      // d1 with Label3
    QRect titleMenu;    // d2 with Label2
    QRect stateIcon;    // connecticon
    QRect stateCaption; // connectcap
};

// The geometry for a client size (raised to the minimum) and the width the
// status text needs.
Geometry compute(QSize client, int statusTextWidth);

} // namespace MediaLayout
