// Creation of the main window's controls: names, pictures, fonts and colours.
// Positions that follow the window's size are set by relayout().
#include "main/form1.h"

#include "main/art/art.h"
#include "main/form1_widgets.h"
#include "player/media_player.h"
#include "widgets/control_factory.h"
#include "widgets/picture_box.h"
#include "widgets/player_controls.h"
#include "widgets/window_look.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

namespace {

using Controls::arial;
using Controls::makeLabel;
using Controls::makeLine;
using Controls::makePicture;

// Builds an object name from a base name and an index. For example, indexed("ExtraButton", 2)
// gives "ExtraButton(2)". The row loops in buildBrowser name their widgets this way.
QString indexed(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// A picture button with its clickable caption beneath it.
struct CaptionedButton {
    // Address of the Form1 member that receives the new picture button; makeCaptionedButton writes
    // through it.
    PictureButton **picture;
    const char *pictureName;
    // Address of the Form1 member that receives the caption label, written the same way.
    ClickLabel **caption;
    const char *captionName;
    // Picture name handed to makePicture for the button's image.
    const char *art;
};

// Creates both widgets under parent and stores them through the member addresses, so the caller's
// members are set once this returns. Positions are left to the caller or to relayout. The caption
// is made clickable as well as the picture.
void makeCaptionedButton(QWidget *parent, const CaptionedButton &button)
{
    *button.picture =
        makePicture(parent, QLatin1String(button.pictureName), QLatin1String(button.art), true);
    *button.caption = makeLabel<ClickLabel>(parent, QLatin1String(button.captionName),
                                            arial(8, true), Qt::AlignHCenter | Qt::AlignTop);
    (*button.caption)->setClickable(true);
}

// The dark box behind a value (Image7, Image10, Image8).
QFrame *makeValueBox(QWidget *parent, const QString &name)
{
    // The frame is a child of parent and is placed later by relayout.
    auto *box = new QFrame(parent);
    box->setObjectName(name);
    // The rule is scoped by object name, so it matches this frame alone and not any QFrame-based
    // widget that might sit beneath it.
    box->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: #141414;"
                                      " border: 1px solid #3c3c3c; border-radius: 3px; }")
                           .arg(name));
    return box;
}

// Shared by Combo1 and Combo2. It gives a black field with white text, a border that lightens on
// focus and turns teal on hover, and an arrow image from the resources. The QLineEdit rule colours
// the edit field, which only the editable Combo2 has.
const char kComboStyle[] = R"(
QComboBox { background-color: #000; color: #fff; border: 1px solid #5a5a5a;
            border-radius: 3px; padding: 1px 4px 1px 6px; }
QComboBox:focus { border-color: #8a8a8a; }
QComboBox:hover { border-color: #35c6b0; }
QComboBox:editable { background-color: #000; }
QComboBox QLineEdit { background-color: #000; color: #fff; selection-background-color: #505050; }
QComboBox::drop-down { border: none; width: 18px; }
QComboBox::down-arrow { image: url(:/form1/arrow_down.svg); width: 9px; height: 6px; }
QComboBox QAbstractItemView { background-color: #0c0c0c; color: #fff; border: 1px solid #5a5a5a;
                              selection-background-color: #3a3a3a; outline: 0; }
)";

// Style for VScroll1. The 17px top and bottom margins leave room for the 16px arrow buttons, which
// subcontrol-origin margin places inside them. The empty page rules let the bar's own background
// show around the handle.
const char kScrollStyle[] = R"(
QScrollBar:vertical { background: #0e0e0e; width: 17px; margin: 17px 0 17px 0;
                      border: 1px solid #2e2e2e; border-radius: 3px; }
QScrollBar::handle:vertical { background: #5a5a5a; min-height: 24px; border-radius: 3px;
                              margin: 1px 2px; }
QScrollBar::handle:vertical:hover { background: #35c6b0; }
QScrollBar::handle:vertical:disabled { background: #2a2a2a; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { background: #1c1c1c;
    height: 16px; border: 1px solid #2e2e2e; border-radius: 3px; subcontrol-origin: margin; }
QScrollBar::sub-line:vertical { subcontrol-position: top; }
QScrollBar::add-line:vertical { subcontrol-position: bottom; }
QScrollBar::up-arrow:vertical { image: url(:/form1/arrow_up.svg); width: 9px; height: 6px; }
QScrollBar::down-arrow:vertical { image: url(:/form1/arrow_down.svg); width: 9px; height: 6px; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }
)";

// Menu style shared by the sound menu and the font size menu built in buildMenus.
const char kMenuStyle[] = R"(
QMenu { background-color: #101010; color: #fff; border: 1px solid #4a4a4a; padding: 3px; }
QMenu::item { padding: 4px 22px 4px 24px; }
QMenu::item:selected { background-color: #3a3a3a; }
QMenu::separator { height: 1px; background: #3a3a3a; margin: 3px 6px; }
)";

} // namespace

// Sets the window's name, title, icon, palette and default font, then builds each area.
// buildBrowser must run before buildPlayerArea and buildStatusBars, because both put their widgets
// inside Mback, which buildBrowser creates. buildMenus comes last.
void Form1::buildControls()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tuneloom"));
    setWindowIcon(Art::icon(QStringLiteral("tuneloom")));
    Controls::applyPlayerPalette(this);
    setFont(arial(8));

    buildLeftColumn();
    buildTopStrip();
    buildBrowser();
    buildPlayerArea();
    buildStatusBars();
    buildMenus();

    // Both timers are only created and given intervals here, 1000 ms for clock and 170 ms for
    // Timer1; nothing in this method starts them.
    clock = new QTimer(this);
    clock->setObjectName(QStringLiteral("clock"));
    clock->setInterval(1000);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(170);
}

void Form1::buildLeftColumn()
{
    Label7 = makeLabel<QLabel>(this, QStringLiteral("Label7"), arial(9, true), Qt::AlignCenter);
    // Besides the mode buttons, Label7 is the only left-column control given a fixed rectangle
    // here. Line1, Badge, Label17, Combo2, Picture16 and abcap are placed by relayout.
    Label7->setGeometry(0, 6, MainLayout::kColumnWidth, 18);

    // Array order is screen order. Each entry takes the next cell of MainLayout's mode grid, so
    // the games button, declared seventh, takes cell 6, and the live update button takes cell 7.
    const CaptionedButton modes[] = {
        {&Picture1, "Picture1", &Label1, "Label1", "webtv"},
        {&Picture2, "Picture2", &Label2, "Label2", "webradio"},
        {&Picture3, "Picture3", &Label3, "Label3", "localmedia"},
        {&Picture4, "Picture4", &Label4, "Label4", "vidzone"},
        {&Picture5, "Picture5", &Label5, "Label5", "favourites"},
        {&Picture6, "Picture6", &Label6, "Label6", "settings"},
        {&Picture17, "Picture17", &Label15, "Label15", "games"},
        {&Picture7, "Picture7", &Label9, "Label9", "liveupdate"},
    };
    // cell counts up from 0 with each entry and picks both the button's and the caption's
    // rectangle.
    int cell = 0;
    for (const CaptionedButton &mode : modes) {
        makeCaptionedButton(this, mode);
        (*mode.picture)->setGeometry(MainLayout::modeButtonRect(cell));
        (*mode.caption)->setGeometry(MainLayout::modeCaptionRect(cell));
        ++cell;
    }

    Line1 = makeLine(this, QStringLiteral("Line1"), "#3a3a3a");

    // Badge is stretched to whatever rectangle relayout gives it. It stays hidden until relayout's
    // computed geometry sets it visible.
    Badge = makePicture(this, QStringLiteral("Badge"), QStringLiteral("badge"), false);
    Badge->setStretched(true);
    Badge->hide();

    Label17 = makeLabel<QLabel>(this, QStringLiteral("Label17"), arial(8, true),
                                Qt::AlignLeft | Qt::AlignBottom);
    // Combo2 accepts typed text, but with NoInsert what is typed is never added to its list.
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Combo2->setFont(arial(9));
    Combo2->setStyleSheet(QLatin1String(kComboStyle));
    Combo2->setCursor(Qt::PointingHandCursor);

    // Picture16 and its clickable caption abcap follow the CaptionedButton pattern but are built
    // by hand. Their rectangles come from relayout.
    Picture16 = makePicture(this, QStringLiteral("Picture16"), QStringLiteral("about"), true);
    abcap = makeLabel<ClickLabel>(this, QStringLiteral("abcap"), arial(8, true),
                                  Qt::AlignHCenter | Qt::AlignTop);
    abcap->setClickable(true);
}

// Positions are fixed offsets from MainLayout::kMbackLeft. There is a 40px square at 6, then three
// 30px squares 34px apart at 56, 90 and 124. These sit 5px lower (y 9 instead of 4), so all four
// centres line up at y 24.
void Form1::buildTopStrip()
{
    // Picture12 starts with no picture; loadChannelFile later gives it the chosen list's mode
    // picture.
    Picture12 = makePicture(this, QStringLiteral("Picture12"), QString(), false);
    Picture12->setGeometry(MainLayout::kMbackLeft + 6, 4, 40, 40);
    Picture13 = makePicture(this, QStringLiteral("Picture13"), QStringLiteral("rss"), true);
    Picture13->setGeometry(MainLayout::kMbackLeft + 56, 9, 30, 30);
    Picture18 = makePicture(this, QStringLiteral("Picture18"), QStringLiteral("games"), true);
    Picture18->setGeometry(MainLayout::kMbackLeft + 90, 9, 30, 30);
    Picture19 = makePicture(this, QStringLiteral("Picture19"), QStringLiteral("openurl"), true);
    Picture19->setGeometry(MainLayout::kMbackLeft + 124, 9, 30, 30);

    // NewsImage, tnlmtxt and tnlmver get their rectangles from relayout; the size hints of the
    // last two feed layoutMetrics.
    NewsImage = makeLabel<QLabel>(this, QStringLiteral("NewsImage"), arial(8));
    tnlmtxt = makeLabel<QLabel>(this, QStringLiteral("tnlmtxt"), arial(20, true, true),
                                Qt::AlignRight | Qt::AlignBottom);
    tnlmver = makeLabel<QLabel>(this, QStringLiteral("tnlmver"), arial(8),
                                Qt::AlignLeft | Qt::AlignBottom);
    tnlmver->setStyleSheet(QStringLiteral("color: #b4b4b4;"));
}

void Form1::buildBrowser()
{
    // Mback holds the browser, the player and the status bars. Everything placed on it uses
    // coordinates relative to Mback, and relayout moves it as a whole.
    Mback = new QWidget(this);
    Mback->setObjectName(QStringLiteral("Mback"));

    Label16 = makeLabel<QLabel>(Mback, QStringLiteral("Label16"), arial(8, true));
    Label16->setGeometry(MainLayout::kRowBackLeft, 31, 200, 16);
    Combo1 = new QComboBox(Mback);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setFont(arial(9));
    Combo1->setStyleSheet(QLatin1String(kComboStyle));
    Combo1->setCursor(Qt::PointingHandCursor);
    Combo1->setMaxVisibleItems(20);
    // The combo spans from the rows' left edge to the scroll bar's right edge: kScrollLeft +
    // kScrollWidth - kRowBackLeft wide, so it lines up with both.
    Combo1->setGeometry(
        MainLayout::kRowBackLeft, 49,
        MainLayout::kScrollLeft + MainLayout::kScrollWidth - MainLayout::kRowBackLeft, 24);
    Label13 = makeLabel<QLabel>(Mback, QStringLiteral("Label13"), arial(8, true));
    Label13->setGeometry(MainLayout::kRowBackLeft - 3, 86, 200, 18);
    Picture15 = makePicture(Mback, QStringLiteral("Picture15"), QStringLiteral("fontsize"), true);
    Picture15->setGeometry(MainLayout::kScrollLeft - 6, 83, 24, 24);

    // The first six row backgrounds have fixed names and take rowBackRect(0) to rowBackRect(5).
    const char *rowBackNames[] = {"Image1", "Image2", "Image3", "Image4", "Image5", "Image9"};
    for (int i = 0; i < 6; ++i) {
        m_rowBacks[size_t(i)] =
            makePicture(Mback, QLatin1String(rowBackNames[i]), QStringLiteral("rowback"), false);
        m_rowBacks[size_t(i)]->setStretched(true);
        m_rowBacks[size_t(i)]->setGeometry(MainLayout::rowBackRect(i));
    }
    // Extra backgrounds continue rowBackRect's numbering from 6, so extra row k lies directly
    // under the fixed ones. relayout shows or hides them.
    for (int k = 0; k < MainLayout::kExtraRows; ++k) {
        ExtraButton[size_t(k)] =
            makePicture(Mback, indexed("ExtraButton", k), QStringLiteral("rowback"), false);
        ExtraButton[size_t(k)]->setStretched(true);
        ExtraButton[size_t(k)]->setGeometry(MainLayout::rowBackRect(6 + k));
    }
    // Each row gets one clickable label at rowTextRect(row). Mouse tracking delivers move events
    // without a pressed button, so a row can react to hovering.
    for (int row = 0; row < int(chandisplay1.size()); ++row) {
        auto *label = makeLabel<ClickLabel>(Mback, indexed("chandisplay1", row), arial(9, true),
                                            Qt::AlignCenter);
        label->setClickable(true);
        label->setMouseTracking(true);
        label->setGeometry(MainLayout::rowTextRect(row));
        chandisplay1[size_t(row)] = label;
    }

    // Both steps are 1, so an arrow press or a click on the track moves by one. The range of 0 to
    // 200 is temporary: fillRows and refillRows replace it once a list is loaded.
    VScroll1 = new QScrollBar(Qt::Vertical, Mback);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setStyleSheet(QLatin1String(kScrollStyle));
    VScroll1->setRange(0, 200);
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(1);
    VScroll1->setCursor(Qt::PointingHandCursor);
}

void Form1::buildPlayerArea()
{
    // A thin frame marks the player's area while it shows black.
    m_playerFrame = new QFrame(Mback);
    m_playerFrame->setStyleSheet(
        QStringLiteral("background-color: #000; border: 1px solid #262626;"));
    // The player is created inside Mback; if it comes back without a parent, the window adopts it
    // so Qt's object tree still owns it. m_player may be null, and the other methods check it
    // before use.
    m_player = createMediaPlayer(Mback);
    if (m_player && !m_player->parent())
        m_player->setParent(this);
    // The surface returned here is what relayout positions as the video rectangle, except while
    // the player is full screen.
    m_playerSurface = PlayerControls::attachSurface(m_player, Mback);

    Label11 = makeLabel<QLabel>(Mback, QStringLiteral("Label11"), arial(8, true));
    // Each value shown is a caption label plus a dark box with the value's label placed over it.
    // relayout sizes these from the measured caption widths.
    Image7 = makeValueBox(Mback, QStringLiteral("Image7"));
    connectwebsite = makeLabel<ClickLabel>(Mback, QStringLiteral("connectwebsite"), arial(8));
    connectwebsite->setClickable(true);
    connectwebsite->setIndent(6);
    // The web-site field is indented 6px and shortened to fit; setConnectWebsite decides whether
    // it looks like a link.
    connectwebsite->setElided(true);

    Label12 = makeLabel<QLabel>(Mback, QStringLiteral("Label12"), arial(8, true));
    Image10 = makeValueBox(Mback, QStringLiteral("Image10"));
    connectquality =
        makeLabel<QLabel>(Mback, QStringLiteral("connectquality"), arial(8), Qt::AlignCenter);
    Label14 = makeLabel<QLabel>(Mback, QStringLiteral("Label14"), arial(8, true));
    Image8 = makeValueBox(Mback, QStringLiteral("Image8"));
    connectbitrate =
        makeLabel<QLabel>(Mback, QStringLiteral("connectbitrate"), arial(8), Qt::AlignCenter);

    // connecticon and infoimage start with no picture, and stopPlayback and the state display set
    // connecticon's later. wwwimage and connectcap start hidden.
    connecticon = makePicture(Mback, QStringLiteral("connecticon"), QString(), false);
    soundimage = makePicture(Mback, QStringLiteral("soundimage"), QStringLiteral("sound"), true);
    infoimage = makePicture(Mback, QStringLiteral("infoimage"), QString(), true);
    wwwimage = makePicture(Mback, QStringLiteral("wwwimage"), QString(), false);
    wwwimage->hide();
    connectcap = makeLabel<QLabel>(Mback, QStringLiteral("connectcap"), arial(9, true),
                                   Qt::AlignRight | Qt::AlignVCenter);
    connectcap->hide();

    // This order must match the buttons and captions arrays in relayout, which take g.buttons[i]
    // and g.captions[i] by position.
    const CaptionedButton controls[] = {
        {&Picture8, "Picture8", &stoptxt, "stoptxt", "stop"},
        {&Picture9, "Picture9", &favtxt, "favtxt", "addfav"},
        {&Picture10, "Picture10", &Fulltxt, "Fulltxt", "fullscreen"},
        {&Picture11, "Picture11", &contxt, "contxt", "connect"},
    };
    for (const CaptionedButton &control : controls)
        makeCaptionedButton(Mback, control);
}

void Form1::buildStatusBars()
{
    // The bars' texts sit on a gradient: shadowed, and shortened with "..."
    // when the window is too narrow for them.
    auto barLabel = [](QWidget *bar, const char *name, bool bold) {
        auto *label = makeLabel<ClickLabel>(bar, QLatin1String(name), arial(8, bold));
        label->setIndent(6);
        label->setElided(true);
        label->setShadowed(true);
        return label;
    };
    // Two PictureBox bars inside Mback. Their labels and lines are their children, so relayout's
    // rectangles for them are in bar coordinates. relayout calls paintBars after moving the bars.
    statpictop = new PictureBox(Mback);
    statpictop->setObjectName(QStringLiteral("statpictop"));
    Label8 = barLabel(statpictop, "Label8", true);
    Line3 = makeLine(statpictop, QStringLiteral("Line3"), "#d8d8d8");
    SName = barLabel(statpictop, "SName", true);
    // SName tracks the mouse so it gets move events without a pressed button.
    SName->setMouseTracking(true);

    statpic = new PictureBox(Mback);
    statpic->setObjectName(QStringLiteral("statpic"));
    extrainfo = barLabel(statpic, "extrainfo", false);
    statusinfo = barLabel(statpic, "statusinfo", false);
    status = barLabel(statpic, "status", false);
    Line4 = makeLine(statpic, QStringLiteral("Line4"), "#d8d8d8");
    Line2 = makeLine(statpic, QStringLiteral("Line2"), "#d8d8d8");
}

void Form1::buildMenus()
{
    // The sound menu is built by PlayerControls around m_audio and Mutesound, using the shared
    // menu style.
    sd = PlayerControls::makeVolumeMenu(this, QStringLiteral("Sound"), QLatin1String(kMenuStyle),
                                        m_audio, Mutesound);

    // Three checkable font size actions in their own menu, each with an object name like the
    // window's other controls.
    fosi = new QMenu(QStringLiteral("Font Size"), this);
    fosi->setObjectName(QStringLiteral("fosi"));
    fosi->setStyleSheet(QLatin1String(kMenuStyle));
    Fsmall = fosi->addAction(QStringLiteral("Small"));
    Fsmall->setObjectName(QStringLiteral("Fsmall"));
    Fmedium = fosi->addAction(QStringLiteral("Medium"));
    Fmedium->setObjectName(QStringLiteral("Fmedium"));
    Flarge = fosi->addAction(QStringLiteral("Large"));
    Flarge->setObjectName(QStringLiteral("Flarge"));
    for (QAction *action : {Fsmall, Fmedium, Flarge})
        action->setCheckable(true);
}

// Sets texts only. Label11, Label12 and Label14 are measured by layoutMetrics, so their rectangles
// follow these texts from the next relayout.
void Form1::setBuiltInCaptions()
{
    Label7->setText(QStringLiteral("MENU"));
    Label1->setText(QStringLiteral("Web TV"));
    Label2->setText(QStringLiteral("Web Radio"));
    Label3->setText(QStringLiteral("Local Media"));
    Label4->setText(QStringLiteral("Vidzone"));
    Label5->setText(QStringLiteral("Favourites"));
    Label6->setText(QStringLiteral("Settings"));
    Label9->setText(QStringLiteral("Live Update"));
    Label15->setText(QStringLiteral("Games"));
    Label17->setText(QStringLiteral("Additional"));
    abcap->setText(QStringLiteral("About"));
    Label16->setText(QStringLiteral("Country Select"));
    // The leading space is part of the caption as shown.
    Label13->setText(QStringLiteral(" Channels"));
    stoptxt->setText(QStringLiteral("Stop"));
    favtxt->setText(QStringLiteral("Add Fav"));
    Fulltxt->setText(QStringLiteral("FullScreen"));
    contxt->setText(QStringLiteral("Connect"));
    Label11->setText(QStringLiteral("Url:"));
    Label12->setText(QStringLiteral("Band Quality:"));
    Label14->setText(QStringLiteral("Bitrate:"));
    tnlmtxt->setText(QStringLiteral("Tuneloom"));
    connectcap->setText(QStringLiteral("--"));
    // Goes through setConnectWebsite so the N/A value also gets the plain, non-link colour, arrow
    // cursor and no tool tip.
    setConnectWebsite(QStringLiteral("N/A"));
    connectquality->setText(QStringLiteral("N/A"));
    connectbitrate->setText(QStringLiteral("N/A"));
    SName->setText(QStringLiteral("-"));
    statusinfo->setText(QStringLiteral("info:"));
    status->setText(QStringLiteral("Status:"));
}
