// Creation of the local media window's controls: names, pictures, fonts and
// colours. Positions that follow the window's size are set by relayout().
#include "media/media.h"

#include "main/art/art.h"
#include "main/form1_widgets.h"
#include "media/media_layout.h"
#include "player/media_player.h"
#include "widgets/control_factory.h"
#include "widgets/picture_box.h"
#include "widgets/player_controls.h"
#include "widgets/window_look.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

namespace {

using Controls::arial;
using Controls::makeLabel;
using Controls::makeLine;
using Controls::makePicture;

// Menu look, applied to OpenFileX, to its Opn submenu through that submenu's own setStyleSheet,
// and to the volume menu through makeVolumeMenu; disabled items are greyed so unavailable entries
// still show.
const char kMenuStyle[] = R"(
QMenu { background-color: #101010; color: #fff; border: 1px solid #4a4a4a; padding: 3px; }
QMenu::item { padding: 4px 22px 4px 24px; }
QMenu::item:selected { background-color: #3a3a3a; }
QMenu::item:disabled { color: #777; }
QMenu::separator { height: 1px; background: #3a3a3a; margin: 3px 6px; }
)";

// Track list look: the selected row takes the accent colour #35C6B0 used by the info captions, the
// seek bar and the options. Zero-height add-line and sub-line rules hide the scroll bar's arrow
// buttons, leaving only the handle.
const char kListStyle[] = R"(
QListWidget { background: #111518; color: white; border: 1px solid #2E363E;
              border-radius: 3px; padding: 2px; outline: 0; }
QListWidget::item { padding: 3px 4px; border-radius: 2px; }
QListWidget::item:hover { background: #1E252B; }
QListWidget::item:selected { background: #35C6B0; color: black; }
QScrollBar:vertical { background: #0e0e0e; width: 12px; border: none; }
QScrollBar::handle:vertical { background: #5a5a5a; min-height: 20px; border-radius: 3px;
                              margin: 1px 2px; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
)";

// Seek bar look: the sub-page is the groove left of the handle, so it fills as the position grows.
// The -5px vertical margin lets the 14 px handle stand out past the 6 px groove.
const char kSeekStyle[] = R"(
QSlider::groove:horizontal { height: 6px; background: #262c32; border-radius: 3px; }
QSlider::sub-page:horizontal { background: #35C6B0; border-radius: 3px; }
QSlider::handle:horizontal { background: #E9EDF1; width: 14px; margin: -5px 0; border-radius: 7px; }
QSlider::handle:horizontal:hover { background: #35C6B0; }
QSlider::groove:horizontal:disabled { background: #1a1e22; }
)";

const char kOptionStyle[] = R"(
QRadioButton { color: white; spacing: 6px; }
QRadioButton::indicator { width: 13px; height: 13px; border-radius: 7px;
                          border: 2px solid #8a949e; background: #111518; }
QRadioButton::indicator:hover { border-color: #35C6B0; }
QRadioButton::indicator:checked { border-color: #35C6B0; background: qradialgradient(
    cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 #35C6B0, stop:0.55 #35C6B0,
    stop:0.6 #111518, stop:1 #111518); }
)";

// The %1 is filled with the frame's own object name, so the border rule matches only that frame
// and not other QFrames inside it. The QLabel rule gives every label in the panel the light text
// colour.
const char kPanelStyle[] = "QFrame#%1 { background-color: #0b0d0f; border: 1px solid #2a3037;"
                           " border-radius: 4px; } QLabel { color: #E9EDF1; }";

} // namespace

// The four builders only create and fill members; connectControls and relayout depend on every one
// of those pointers being set.
void Media::buildControls()
{
    setObjectName(QStringLiteral("Media"));
    setWindowTitle(QStringLiteral("Local Media Files"));
    setWindowIcon(Art::icon(QStringLiteral("tuneloom")));
    Controls::applyPlayerPalette(this);
    setFont(arial(8));
    // MediaLayout::compute expands a smaller size to this same minimum, so the layout never has to
    // handle a window below it.
    setMinimumSize(MediaLayout::minimumSize());

    buildLeftColumn();
    buildTopStrip();
    buildPlayerArea();
    buildMenus();

    // Timer1 drives timerTick every 600 ms and Timer2 drives animate every 170 ms once
    // connectControls has run; neither timer is started here.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(600);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(170);
}

// Controls whose position does not depend on the window size get fixed geometry here; Line2, Badge
// and Picture14 depend on the height and are placed by relayout.
void Media::buildLeftColumn()
{
    constexpr int column = MediaLayout::kColumnWidth;
    Label7 = makeLabel<QLabel>(this, QStringLiteral("Label7"), arial(9, true), Qt::AlignCenter);
    Label7->setGeometry(0, 6, column, 18);

    Picture1 = makePicture(this, QStringLiteral("Picture1"), QStringLiteral("media-return"), true,
                           QStringLiteral("Return"));
    Picture1->setGeometry(18, 32, 40, 40);
    Label13 = makeLabel<ClickLabel>(this, QStringLiteral("Label13"), arial(9, true));
    Label13->setClickable(true);
    // The label starts at 64, which is the picture's 18 + 40 plus 6 px, and its width of column -
    // 70 leaves 6 px at the column's right edge.
    Label13->setGeometry(64, 32, column - 70, 40);

    Line1 = makeLine(this, QStringLiteral("Line1"), "#3a3a3a");
    Line1->setGeometry(10, 82, column - 20, 1);
    Label1 = makeLabel<QLabel>(this, QStringLiteral("Label1"), arial(8, true), Qt::AlignCenter);
    Label1->setGeometry(0, 90, column, 18);

    // Each row ties a member pointer to its object name, art key and accessible name, so one loop
    // can build the four quick-launch buttons.
    const struct {
        PictureButton **picture;
        const char *name;
        const char *art;
        const char *accessible;
    } quick[] = {
        {&Picture10, "Picture10", "media-openfiles", "Open File(s).."},
        {&Picture11, "Picture11", "media-dvd", "DVD Mode"},
        {&Picture12, "Picture12", "media-svcd", "SVCD Mode"},
        {&Picture13, "Picture13", "media-vcd", "VCD Mode"},
    };
    // This loop builds a 2 x 2 grid. i % 2 picks the column and i / 2 picks the row. For example,
    // i = 3 (Picture13) lands at (16 + 64, 114 + 54) = (80, 168). The lower row ends at y = 218,
    // above the line that MediaLayout puts at 226.
    for (int i = 0; i < 4; ++i) {
        *quick[i].picture =
            makePicture(this, QLatin1String(quick[i].name), QLatin1String(quick[i].art), true,
                        QLatin1String(quick[i].accessible));
        (*quick[i].picture)->setGeometry(16 + (i % 2) * 64, 114 + (i / 2) * 54, 54, 50);
    }
    // Line2 gets its rectangle (y = 226) from relayout.
    Line2 = makeLine(this, QStringLiteral("Line2"), "#3a3a3a");

    // Stretched, the badge fills whatever rectangle relayout gives it; relayout also hides it when
    // it would run into the info panel.
    Badge = makePicture(this, QStringLiteral("Badge"), QStringLiteral("badge"), false);
    Badge->setStretched(true);

    // The captions and values below are children of this frame, so their coordinates are relative
    // to the panel and not to the window.
    Picture14 = new QFrame(this);
    Picture14->setObjectName(QStringLiteral("Picture14"));
    Picture14->setStyleSheet(QString::fromLatin1(kPanelStyle).arg(QStringLiteral("Picture14")));
    const struct {
        QLabel **caption;
        const char *captionName;
        ClickLabel **value;
        const char *valueName;
    } info[] = {
        {&Label4, "Label4", &tracktitle, "tracktitle"},
        {&Label6, "Label6", &Trackdur, "Trackdur"},
        {&Label8, "Label8", &TrackSource, "TrackSource"},
    };
    // Each of the three rows is 36 px high, with the caption at 6 + 36 i and the value 16 px below
    // it. Row 2, for example, has its caption at y = 78 and its value at y = 94. The panel is
    // kColumnWidth - 10 wide, so a value at x = 8 with width kColumnWidth - 28 leaves 10 px on the
    // right. Long values are elided; mouse tracking lets connectControls show the full title and
    // source as tool tips.
    for (int i = 0; i < 3; ++i) {
        *info[i].caption =
            makeLabel<QLabel>(Picture14, QLatin1String(info[i].captionName), arial(8, true));
        (*info[i].caption)->setGeometry(8, 6 + i * 36, 120, 16);
        (*info[i].caption)->setStyleSheet(QStringLiteral("color: #35C6B0;"));
        *info[i].value =
            makeLabel<ClickLabel>(Picture14, QLatin1String(info[i].valueName), arial(8));
        (*info[i].value)->setGeometry(8, 22 + i * 36, MediaLayout::kColumnWidth - 28, 16);
        (*info[i].value)->setElided(true);
        (*info[i].value)->setMouseTracking(true);
    }
}

// The strip begins 10 px right of the left column. The RSS picture and caption come first, and the
// Games pair starts 82 px further on. The product name and version follow the window width, so
// relayout places them.
void Media::buildTopStrip()
{
    constexpr int left = MediaLayout::kColumnWidth + 10;
    Picture15 = makePicture(this, QStringLiteral("Picture15"), QStringLiteral("rss"), true,
                            QStringLiteral("RSS"));
    Picture15->setGeometry(left, 9, 30, 30);
    Label9 = makeLabel<ClickLabel>(this, QStringLiteral("Label9"), arial(8, true));
    Label9->setClickable(true);
    Label9->setGeometry(left + 34, 9, 40, 30);
    Picture18 = makePicture(this, QStringLiteral("Picture18"), QStringLiteral("games"), true,
                            QStringLiteral("Games"));
    Picture18->setGeometry(left + 82, 9, 30, 30);
    Label10 = makeLabel<ClickLabel>(this, QStringLiteral("Label10"), arial(8, true));
    Label10->setClickable(true);
    Label10->setGeometry(left + 116, 9, 60, 30);

    // The name is right-aligned in a rectangle ending at width - 61, and the version is left- and
    // bottom-aligned from width - 56. The version therefore reads as a small suffix just after the
    // name.
    tnlmtxt = makeLabel<QLabel>(this, QStringLiteral("tnlmtxt"), arial(20, true, true),
                                Qt::AlignRight | Qt::AlignVCenter);
    tnlmver = makeLabel<QLabel>(this, QStringLiteral("tnlmver"), arial(8),
                                Qt::AlignLeft | Qt::AlignBottom);
    tnlmver->setStyleSheet(QStringLiteral("color: #b4b4b4;"));
}

// Every control built here is a child of Picture2, so the rectangles relayout gives them are
// relative to the player area and not to the window.
void Media::buildPlayerArea()
{
    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    // A plain QWidget paints a style-sheet background only with this attribute set.
    Picture2->setAttribute(Qt::WA_StyledBackground, true);
    Picture2->setStyleSheet(
        QStringLiteral("QWidget#Picture2 { background-color: #050607; border: 1px solid #1e2328; }"
                       // A style sheet here would give the texts the default dark colour.
                       "QLabel { color: #E9EDF1; }"));

    // The status backdrop is created first, and relayout also calls lower() on it, so it stays
    // behind the menu button and the status texts.
    statpictop = new PictureBox(Picture2);
    statpictop->setObjectName(QStringLiteral("statpictop"));
    Picture9 = makePicture(Picture2, QStringLiteral("Picture9"), QStringLiteral("media-menu"), true,
                           QStringLiteral("Menu"));
    // The menu button sits 8 px in from the left, in the status row. MediaLayout starts the status
    // text at x = 38, which clears the button's 32 px right edge.
    Picture9->setGeometry(8, MediaLayout::kStatusTop + 1, 24, 24);
    Label5 = makeLabel<ClickLabel>(Picture2, QStringLiteral("Label5"), arial(8, true));
    Label5->setShadowed(true);
    tname = makeLabel<ClickLabel>(Picture2, QStringLiteral("tname"), arial(8, true));
    tname->setElided(true);
    tname->setShadowed(true);
    tname->setMouseTracking(true);

    // This black frame is kept 1 px larger than the player surface on each side, so it draws a
    // border around the video.
    m_playerFrame = new QFrame(Picture2);
    m_playerFrame->setStyleSheet(
        QStringLiteral("background-color: #000; border: 1px solid #262626;"));
    // The player may be null; this check and the ones in connectControls and the stop and pause
    // handlers cover that. A player without a parent is given this window, so Qt deletes it
    // together with the window.
    m_player = createMediaPlayer(Picture2);
    if (m_player) {
        if (!m_player->parent())
            m_player->setParent(this);
        // The open-URL dialog finds this window's player by this name.
        m_player->setObjectName(QStringLiteral("MedPlayer"));
    }
    // The surface is requested even when there is no player; relayout positions the returned
    // widget in either case.
    m_playerSurface = PlayerControls::attachSurface(m_player, Picture2);
    m_playerSurface->setAccessibleName(QStringLiteral("Player"));

    folPath = makeLabel<QLabel>(Picture2, QStringLiteral("folPath"), arial(8));
    folPath->setStyleSheet(QStringLiteral("color: #9aa4ae;"));
    timepos = makeLabel<QLabel>(Picture2, QStringLiteral("timepos"), arial(8, true),
                                Qt::AlignRight | Qt::AlignVCenter);
    HScroll1 = new QSlider(Qt::Horizontal, Picture2);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setAccessibleName(QStringLiteral("Seek"));
    HScroll1->setStyleSheet(QLatin1String(kSeekStyle));
    // With the range 0..0 there is nothing to seek; dragging has effect only once a range larger
    // than zero is set.
    HScroll1->setRange(0, 0);
    HScroll1->setCursor(Qt::PointingHandCursor);

    Picture3 = new QWidget(Picture2);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    const struct {
        PictureButton **picture;
        const char *name;
        const char *art;
        const char *accessible;
    } controls[] = {
        {&Picture7, "Picture7", "media-previous", "Previous"},
        {&Picture4, "Picture4", "media-play", "Play"},
        {&Picture5, "Picture5", "stop", "Stop"},
        {&Picture6, "Picture6", "media-pause", "Pause"},
        {&Picture8, "Picture8", "media-next", "Next"},
    };
    int x = 0;
    // The five transport buttons are 44 px wide, stepped 48 px apart, at x = 0, 48, 96, 144 and
    // 192. The loop leaves x = 240, so the volume button goes at 250 and full screen at 284. Both
    // are 26 px, at y = 11, which centres them on the 44 px buttons at y = 2.
    for (const auto &control : controls) {
        *control.picture =
            makePicture(Picture3, QLatin1String(control.name), QLatin1String(control.art), true,
                        QLatin1String(control.accessible));
        (*control.picture)->setGeometry(x, 2, 44, 44);
        x += 48;
    }
    soundimage = makePicture(Picture3, QStringLiteral("soundimage"), QStringLiteral("sound"), true,
                             QStringLiteral("Volume"));
    soundimage->setGeometry(x + 10, 11, 26, 26);
    fullscreenimage = makePicture(Picture3, QStringLiteral("fullscreenimage"),
                                  QStringLiteral("fullscreen"), true, QStringLiteral("FullScreen"));
    fullscreenimage->setToolTip(QStringLiteral("FullScreen"));
    fullscreenimage->setGeometry(x + 44, 11, 26, 26);

    Dmode = makeLabel<QLabel>(Picture2, QStringLiteral("Dmode"), arial(9, true),
                              Qt::AlignRight | Qt::AlignVCenter);
    Dmode->setStyleSheet(QStringLiteral("color: #35C6B0;"));
    List1 = new QListWidget(Picture2);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(QStringLiteral("Tracks"));
    List1->setFont(arial(9));
    List1->setStyleSheet(QLatin1String(kListStyle));
    List1->setMouseTracking(true);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List1->setTextElideMode(Qt::ElideMiddle);
    // Mouse events over list items go to the viewport rather than to the QListWidget, so the
    // filter is installed there and the events reach Media::eventFilter.
    List1->viewport()->installEventFilter(this);

    // Both options share Picture2 as parent, and Qt's default auto-exclusivity makes checking one
    // uncheck the other.
    for (int i = 0; i < 2; ++i) {
        auto *option = new QRadioButton(Picture2);
        option->setObjectName(QStringLiteral("autonext(%1)").arg(i));
        option->setFont(arial(9, true));
        option->setStyleSheet(QLatin1String(kOptionStyle));
        option->setCursor(Qt::PointingHandCursor);
        autonext[size_t(i)] = option;
    }

    // Each DVD menu entry is a bordered frame with a clickable caption on top. relayout gives the
    // frame and its caption the same rectangle, and the caption, created later, is stacked above
    // the frame.
    const struct {
        QFrame **back;
        const char *backName;
        ClickLabel **label;
        const char *labelName;
    } menus[] = {{&d1, "d1", &Label3, "Label3"}, {&d2, "d2", &Label2, "Label2"}};
    for (const auto &menu : menus) {
        *menu.back = new QFrame(Picture2);
        (*menu.back)->setObjectName(QLatin1String(menu.backName));
        (*menu.back)
            ->setStyleSheet(
                QStringLiteral("QFrame#%1 { background: #1a2026; border: 1px solid #35C6B0;"
                               " border-radius: 4px; }")
                    .arg(QLatin1String(menu.backName)));
        *menu.label = makeLabel<ClickLabel>(Picture2, QLatin1String(menu.labelName), arial(9, true),
                                            Qt::AlignCenter);
        (*menu.label)->setClickable(true);
    }

    connecticon = makePicture(Picture2, QStringLiteral("connecticon"), QString(), false,
                              QStringLiteral("State"));
    connectcap = makeLabel<QLabel>(Picture2, QStringLiteral("connectcap"), arial(9, true),
                                   Qt::AlignRight | Qt::AlignVCenter);
    // The state caption starts hidden; connecticon is shown with no art until something sets one.
    connectcap->hide();
}

// OpenFileX is the popup behind Picture9. It holds a direct Open File(s).. entry, the Opn submenu
// (files, Vidzone directory, URL), then the three disc modes. openfil and openfil2 both lead to
// openFiles.
void Media::buildMenus()
{
    OpenFileX = new QMenu(QStringLiteral("Open"), this);
    OpenFileX->setObjectName(QStringLiteral("OpenFileX"));
    OpenFileX->setStyleSheet(QLatin1String(kMenuStyle));
    openfil = OpenFileX->addAction(QStringLiteral("Open File(s).."));
    openfil->setObjectName(QStringLiteral("openfil"));
    Opn = OpenFileX->addMenu(QStringLiteral("Open"));
    Opn->setObjectName(QStringLiteral("Opn"));
    Opn->setStyleSheet(QLatin1String(kMenuStyle));
    openfil2 = Opn->addAction(QStringLiteral("Open File(s).."));
    openfil2->setObjectName(QStringLiteral("openfil2"));
    OpnVidzone = Opn->addAction(QStringLiteral("Open Vidzone Directory"));
    OpnVidzone->setObjectName(QStringLiteral("OpnVidzone"));
    openurl = Opn->addAction(QStringLiteral("Open URL"));
    openurl->setObjectName(QStringLiteral("openurl"));
    OpenFileX->addSeparator();
    DVDMode = OpenFileX->addAction(QStringLiteral("DVD Mode"));
    DVDMode->setObjectName(QStringLiteral("DVDMode"));
    VCDMode = OpenFileX->addAction(QStringLiteral("VCD Mode"));
    VCDMode->setObjectName(QStringLiteral("VCDMode"));
    SVCDMode = OpenFileX->addAction(QStringLiteral("SVCD Mode"));
    SVCDMode->setObjectName(QStringLiteral("SVCDMode"));

    // makeVolumeMenu fills the ten m_audio entries and Mutesound through its reference arguments;
    // connectControls maps entry i to (i + 1) * 10 percent.
    sd = PlayerControls::makeVolumeMenu(this, QStringLiteral("ASnd"), QLatin1String(kMenuStyle),
                                        m_audio, Mutesound);
}

// These are the default English texts; applyLanguage may replace them afterwards.
void Media::setBuiltInCaptions()
{
    Label7->setText(QStringLiteral("MENU"));
    Label13->setText(QStringLiteral("Return"));
    Label1->setText(QStringLiteral("Quick Launch"));
    Label4->setText(QStringLiteral("Title:"));
    Label6->setText(QStringLiteral("Length:"));
    Label8->setText(QStringLiteral("Source:"));
    // The three values read N/A until the track information is refreshed.
    tracktitle->setText(QStringLiteral("N/A"));
    Trackdur->setText(QStringLiteral("N/A"));
    TrackSource->setText(QStringLiteral("N/A"));
    Label9->setText(QStringLiteral("RSS"));
    Label10->setText(QStringLiteral("Games"));
    tnlmtxt->setText(QStringLiteral("Tuneloom"));
    Label5->setText(QStringLiteral("Ready.."));
    folPath->setText(QStringLiteral(":"));
    timepos->setText(QStringLiteral("--/--"));
    // The mode caption stays empty until a disc mode is shown.
    Dmode->setText(QString());
    autonext[0]->setText(QStringLiteral("Auto Next"));
    autonext[1]->setText(QStringLiteral("Random Play"));
    Label3->setText(QStringLiteral("Top"));
    Label2->setText(QStringLiteral("Title"));
    connectcap->setText(QStringLiteral("--"));

    // Picture buttons without a caption of their own are named by their
    // tool tips for screen readers; the language may replace the tips.
    const std::pair<PictureButton *, const char *> tips[] = {
        {Picture1, "Return"},     {Picture7, "Previous"},        {Picture5, "Stop"},
        {Picture4, "Play"},       {Picture6, "Pause"},           {Picture8, "Next"},
        {soundimage, "Volume"},   {Picture10, "Open File(s).."}, {Picture11, "DVD Mode"},
        {Picture12, "SVCD Mode"}, {Picture13, "VCD Mode"},       {Picture9, "Click To Select"},
        {Picture15, "RSS"},
    };
    for (const auto &[picture, tip] : tips)
        picture->setToolTip(QLatin1String(tip));
}

// Every member pointer is dereferenced here, so this must run after buildControls. The player's
// signals are connected only when a player exists.
void Media::connectControls()
{
    // Both Return controls close the window, and closing brings the main window back.
    connect(Picture1, &PictureButton::clicked, this, &QWidget::close);
    connect(Label13, &ClickLabel::clicked, this, &QWidget::close);
    connect(Picture10, &PictureButton::clicked, this, &Media::openFiles);
    // The quick-launch buttons and the menu's disc-mode entries lead to the same searchDisc with
    // the matching DiscKind.
    connect(Picture11, &PictureButton::clicked, this, [this] { searchDisc(DiscKind::Dvd); });
    connect(Picture12, &PictureButton::clicked, this, [this] { searchDisc(DiscKind::Svcd); });
    connect(Picture13, &PictureButton::clicked, this, [this] { searchDisc(DiscKind::Vcd); });
    connect(Picture15, &PictureButton::clicked, this, &Media::openRss);
    connect(Label9, &ClickLabel::clicked, this, &Media::openRss);
    connect(Picture18, &PictureButton::clicked, this, &Media::openGames);
    connect(Label10, &ClickLabel::clicked, this, &Media::openGames);

    // The menu button opens its menu on either mouse button.
    connect(Picture9, &PictureButton::pressed, this,
            [this](Qt::MouseButton, const QPoint &globalPos) { OpenFileX->popup(globalPos); });
    connect(openfil, &QAction::triggered, this, &Media::openFiles);
    connect(openfil2, &QAction::triggered, this, &Media::openFiles);
    connect(OpnVidzone, &QAction::triggered, this, &Media::openVidzoneDirectory);
    connect(openurl, &QAction::triggered, this, &Media::openUrlDialog);
    connect(DVDMode, &QAction::triggered, this, [this] { searchDisc(DiscKind::Dvd); });
    connect(VCDMode, &QAction::triggered, this, [this] { searchDisc(DiscKind::Vcd); });
    connect(SVCDMode, &QAction::triggered, this, [this] { searchDisc(DiscKind::Svcd); });

    // The clicked item is ignored; playSelected works from the list's current selection.
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { playSelected(); });
    connect(Picture4, &PictureButton::clicked, this, &Media::playPressed);
    // Stop and Pause go straight to the player, and each does nothing when there is no player.
    connect(Picture5, &PictureButton::clicked, this, [this] {
        if (m_player)
            m_player->stop();
    });
    connect(Picture6, &PictureButton::clicked, this, [this] {
        if (m_player)
            m_player->pause();
    });
    connect(Picture7, &PictureButton::clicked, this, &Media::previousTrack);
    connect(Picture8, &PictureButton::clicked, this, &Media::nextTrack);
    connect(fullscreenimage, &PictureButton::clicked, this, &Media::showFullScreen);
    // Only dragging the thumb seeks; clicks on the bar move the bar alone.
    connect(HScroll1, &QSlider::sliderMoved, this, &Media::onSeek);

    connect(soundimage, &PictureButton::pressed, this,
            [this](Qt::MouseButton, const QPoint &globalPos) { sd->popup(globalPos); });
    // Entry i sets i + 1 tenths of full volume: i = 0 gives 10 and i = 9 gives 100.
    for (int i = 0; i < int(m_audio.size()); ++i)
        connect(m_audio[size_t(i)], &QAction::triggered, this,
                [this, i] { chooseVolume((i + 1) * 10); });
    connect(Mutesound, &QAction::triggered, this, &Media::toggleMute);

    connect(Label3, &ClickLabel::clicked, this, [this] { dvdMenu(true); });
    connect(Label2, &ClickLabel::clicked, this, [this] { dvdMenu(false); });

    // The tip is copied from the text on each mouse move, so it shows the full, unelided text as
    // it is when hovered.
    for (ClickLabel *label : {tracktitle, TrackSource})
        connect(label, &ClickLabel::mouseMoved, label,
                [label] { label->setToolTip(label->text()); });
    connect(tname, &ClickLabel::mouseMoved, tname, [this] { tname->setToolTip(tname->text()); });

    // Connecting the timers does not start them.
    connect(Timer1, &QTimer::timeout, this, &Media::timerTick);
    connect(Timer2, &QTimer::timeout, this, &Media::animate);
    if (m_player) {
        connect(m_player, &MediaPlayer::statusChange, this, &Media::onStatusChange);
        connect(m_player, &MediaPlayer::error, this, &Media::onPlayerError);
        connect(m_player, &MediaPlayer::mediaError, this, &Media::onMediaError);
    }
}

// Every resize, including the first one before the window shows, reruns the layout.
void Media::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void Media::relayout()
{
    // The status text's width is measured from its current text plus 4 px, so the track name only
    // moves to follow a new status text once relayout runs again.
    const int statusWidth = Label5->fontMetrics().horizontalAdvance(Label5->text()) + 4;
    const MediaLayout::Geometry g = MediaLayout::compute(size(), statusWidth);

    Line2->setGeometry(g.quickLine);
    Badge->setGeometry(g.badge);
    Badge->setVisible(g.badgeVisible);
    Picture14->setGeometry(g.infoPanel);
    tnlmtxt->setGeometry(g.productName);
    tnlmver->setGeometry(g.version);
    Picture2->setGeometry(g.area);

    // The backdrop runs from the area's left edge to 12 px before the list. Its height, kStatusTop
    // twice plus the status height, leaves equal margins above and below the status row. It is
    // repainted for the new size and then lowered again.
    statpictop->setGeometry(0, 0, g.list.left() - 12,
                            MediaLayout::kStatusTop * 2 + MediaLayout::kStatusHeight);
    paintTopBar(statpictop);
    statpictop->lower();
    Label5->setGeometry(g.statusText);
    tname->setGeometry(g.trackName);
    // The frame is one pixel larger than the surface on every side, so exactly a 1 px border shows
    // around the video.
    m_playerFrame->setGeometry(g.player.adjusted(-1, -1, 1, 1));
    m_playerSurface->setGeometry(g.player);
    folPath->setGeometry(g.folder);
    timepos->setGeometry(g.time);
    HScroll1->setGeometry(g.seekBar);
    Picture3->setGeometry(g.controlBar);
    Dmode->setGeometry(g.modeCaption);
    List1->setGeometry(g.list);
    autonext[0]->setGeometry(g.autoNext);
    autonext[1]->setGeometry(g.randomPlay);
    // Each DVD menu backdrop and its caption share one rectangle so the caption covers the frame
    // exactly.
    d1->setGeometry(g.topMenu);
    Label3->setGeometry(g.topMenu);
    d2->setGeometry(g.titleMenu);
    Label2->setGeometry(g.titleMenu);
    connecticon->setGeometry(g.stateIcon);
    connectcap->setGeometry(g.stateCaption);
}
