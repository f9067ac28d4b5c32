#pragma once

#include <QRect>
#include <QSize>
#include <array>

// Where the controls of the main window go for a given client size. The
// window has a left column of mode buttons (x below 160) and the main panel
// Mback filling the rest below a 48-pixel top strip. Rectangles are in the
// coordinates of their parent: the window for the left column, the top strip
// and Mback; Mback for what lies on the panel; the bars for their labels.
namespace MainLayout {

inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kMinOuterWidthTwips = 11970;
inline constexpr int kMinOuterHeightTwips = 8325;
// 798 x 555 pixels, the frame included.
QSize minimumOuterSize();

// The left column.
inline constexpr int kColumnWidth = 158; // Line1 stands here
inline constexpr int kModeGridTop = 30;
inline constexpr int kModeCellWidth = 75;
inline constexpr int kModeCellPitch = 70;
inline constexpr int kPictureHeight = 41; // mode buttons and the About button
inline constexpr int kCaptionHeight = 16;
// Cell of the mode-button grid (two columns); row 0 holds cells 0 and 1.
QRect modeButtonRect(int cell);
QRect modeCaptionRect(int cell);
inline constexpr int kBadgeLeft = 4;
inline constexpr QSize kBadgeSize{140, 177};
inline constexpr int kBadgeBelowLabel9 = 40;

// The main panel.
inline constexpr int kMbackLeft = 160;
inline constexpr int kMbackTop = 48;
inline constexpr int kBarHeight = 25;
inline constexpr int kPlayerTop = 32;
inline constexpr int kScrollLeft = 256;
inline constexpr int kScrollWidth = 17;
inline constexpr int kRowsTop = 112; // Image1, the background of row 0, and VScroll1
inline constexpr int kRowPitch = 40;
inline constexpr int kRowBackLeft = 8;
inline constexpr int kRowBackWidth = 243;
inline constexpr int kRowBackHeight = 33;
inline constexpr int kRowTextWidth = 241;
inline constexpr int kRowTextHeight = 17;
inline constexpr int kExtraRowsTop = 352; // ExtraButton(0), behind row 6
inline constexpr int kExtraRows = 12;
inline constexpr int kControlButtonHeight = 65;
inline constexpr int kControlButtonWidth = 62;
inline constexpr int kControlButtonPitch = 66;
inline constexpr int kTopBarDivider = 278; // Line3
// Background of channel row 0..17 and the row's text, in Mback.
QRect rowBackRect(int row);
QRect rowTextRect(int row);

// Sizes that depend on fonts; the defaults fit Arial 8 and 9 points.
struct Metrics {
    int abcapHeight = kCaptionHeight;
    int combo2Height = 24;
    int label17Height = kCaptionHeight;
    int label9Top = 0;    // top of the "Live Update" caption
    int textHeight = 17;  // Label12, Label14
    int fieldHeight = 21; // Label11 and the value boxes Image7, Image10, Image8
    int label11Width = 30;
    int label12Width = 80;
    int label14Width = 46;
    int image10Width = 52;
    int image8Width = 84;
    QSize tnlmtxtSize{120, 30};
    QSize tnlmverSize{40, 14};
};

struct Geometry {
    // Window coordinates.
    QRect line1, mback;
    QRect abcap, picture16, combo2, label17, badge;
    bool badgeVisible = false;
    QRect tnlmtxt, tnlmver, newsImage;
    // Mback coordinates.
    QRect statpictop, statpic, player;
    QRect label11, image7, connectwebsite;
    QRect label12, image10, connectquality, label14, image8, connectbitrate;
    QRect connecticon, soundimage, infoimage, connectcap;
    std::array<QRect, 4> buttons;  // Picture8, Picture9, Picture10, Picture11
    std::array<QRect, 4> captions; // stoptxt, favtxt, Fulltxt, contxt
    QRect vscroll;
    int extraRows = 0; // ExtraButton(0..extraRows-1) and rows 6.. shown
    // statpictop coordinates.
    QRect label8, line3, sname;
    // statpic coordinates.
    QRect extrainfo, statusinfo, status, line4, line2;
};

Geometry compute(QSize client, const Metrics &metrics = Metrics());

// Channel rows shown beyond the first six for a client height: row 6 + k for
// every k with 40 k <= height - 550, at most 12.
int extraRowsFor(int clientHeight);
// Index of the last visible channel row (5..17).
int lastVisibleRowFor(int clientHeight);

} // namespace MainLayout
