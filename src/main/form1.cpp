/*
 * Builds and runs the main window. The constructor registers the artwork, creates the controls,
 * sets the built-in captions, wires the signals, places the window and registers it with Forms
 * before load() fills it. load() hides the extra rows, applies the language, loads the web TV
 * list, prepares the feed panel and the additional menu, and starts the clock. Clicks on pictures
 * and their captions are routed to list loading, mode windows, playback, favourites and the font
 * and sound menus. The interface methods let other windows read the current list and caption, and
 * set the status and fonts. Closing stops both timers and unloads every other form.
 */
#include "main/form1.h"

#include "favourites/favourites_actions.h"
#include "main/additional_menu.h"
#include "main/art/art.h"
#include "main/channel_rows.h"
#include "main/form1_widgets.h"
#include "platform/folders.h"
#include "player/media_player.h"
#include "rss/feed_panel.h"
#include "settings/captions.h"
#include "settings/settings_file.h"
#include "text/plain_text.h"
#include "version.h"
#include "widgets/window_look.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

// Resources of a static library must be registered by hand, outside any namespace.
static void initForm1Resources()
{
    Q_INIT_RESOURCE(form1_art);
}

Form1::Form1(QWidget *parent) : QWidget(parent)
{
    Art::init();
    initForm1Resources();
    // One empty text per row label, so indices in m_rowTexts match chandisplay1.
    m_rowTexts = QStringList(int(chandisplay1.size()), QString());
    // Controls must exist before captions are set and signals connected. The connections must be
    // in place before load(), which starts the clock whose timeout they route.
    buildControls();
    setBuiltInCaptions();
    connectControls();
    // The first size: roomy, yet inside small screens.
    WindowLook::placeOnScreen(this, QSize(960, 680), MainLayout::minimumOuterSize());
    // Other windows opened during the load read the main window through Forms.
    Forms::instance().add(QStringLiteral("Form1"), this);
    load();
}

Form1::~Form1() = default;

void Form1::load()
{
    // Removes Updt.dll from the user data folder at each start; the result is ignored, so a
    // missing file changes nothing.
    QFile::remove(Folders::userDataFile(QStringLiteral("Updt.dll")));

    for (PictureButton *back : ExtraButton)
        back->hide();
    // Rows from kAlwaysVisible (6) on are hidden, so only rows 0..5 are shown at this point.
    for (int row = ChannelRows::kAlwaysVisible; row < int(chandisplay1.size()); ++row)
        chandisplay1[size_t(row)]->hide();

    // Places the controls (and paints the bars) for the captions it applies.
    applyLanguage();

    // Without a player no idle picture is set; mirrorSoundSettings checks for the player the same
    // way.
    if (m_player)
        m_player->setURL(idlePicture());
    mirrorSoundSettings();
    infoimage->setPicture(QStringLiteral("information"));

    // Each start opens on the web TV list.
    loadChannelFile(ChannelList::Variant::WebTV);

    tnlmver->setText(QLatin1String(tuneloom::kVersionText));
    connecticon->setPicture(QStringLiteral("locked"));
    wwwimage->setPicture(QStringLiteral("www"));
    connectcap->show();
    relayout();

    RSSBack = new FeedPanel(this);
    RSSBack->prepare();

    fillAdditionalMenu();
    connectcap->setText(QStringLiteral("Ready.."));
    Combo1->setFocus();

    // Called once directly, so the clock display is filled before the first timer tick.
    clockTick();
    clock->start();

    // The update window is opened only when the settings file asks for automatic updates.
    if (SettingsFile::autoUpdate()) {
        // It opens while this window is still loading, before this window is
        // shown; bring it forward once both are up so it is not left behind.
        if (QWidget *update = Forms::instance().show(QStringLiteral("LiveUpdate"), this))
            QTimer::singleShot(0, update, [update] { update->raise(); });
    }
}

void Form1::fillAdditionalMenu()
{
    ::fillAdditionalMenu(Combo2);
}

void Form1::onCombo2Activated(int index)
{
    // The window is passed twice: as the owner widget for anything the entry opens, and as the
    // MainWindowAccess the entry acts on.
    onAdditionalPicked(Combo2, Combo2->itemText(index), this, this);
}

void Form1::connectControls()
{
    connect(Picture1, &PictureButton::clicked, this,
            [this] { loadChannelFile(ChannelList::Variant::WebTV); });
    connect(Picture2, &PictureButton::clicked, this,
            [this] { loadChannelFile(ChannelList::Variant::WebRadio); });
    connect(Picture3, &PictureButton::clicked, this,
            [this] { openModeWindow(QStringLiteral("Media"), true); });
    // Vidzone still hides this window but is opened without it as owner, because owned is false.
    connect(Picture4, &PictureButton::clicked, this,
            [this] { openModeWindow(QStringLiteral("Vidzone"), true, false); });
    connect(Picture5, &PictureButton::clicked, this, &Form1::showFavourites);
    connect(Picture6, &PictureButton::clicked, this,
            [this] { openModeWindow(QStringLiteral("Settings"), false); });
    connect(Picture7, &PictureButton::clicked, this,
            [this] { openModeWindow(QStringLiteral("LiveUpdate"), false); });
    connect(Picture8, &PictureButton::clicked, this, &Form1::stopPlayback);
    connect(Picture9, &PictureButton::clicked, this, &Form1::addFavourite);
    connect(Picture10, &PictureButton::clicked, this, &Form1::toggleFullScreen);
    connect(Picture11, &PictureButton::clicked, this, &Form1::connectSelected);
    connect(Picture13, &PictureButton::clicked, this,
            [this] { openModeWindow(QStringLiteral("RSSFeeder"), false); });
    // Picture15 and soundimage react on press and receive the button and the pointer position, so
    // their menus open where the pointer is.
    connect(Picture15, &PictureButton::pressed, this, &Form1::openFontMenu);
    connect(Picture16, &PictureButton::clicked, this,
            [this] { openModeWindow(QStringLiteral("EAbout"), false); });
    // Picture17 and Picture18 both go to openGames.
    connect(Picture17, &PictureButton::clicked, this, &Form1::openGames);
    connect(Picture18, &PictureButton::clicked, this, &Form1::openGames);
    connect(Picture19, &PictureButton::clicked, this, &Form1::openUrlDialog);
    connect(infoimage, &PictureButton::clicked, this,
            [this] { openModeWindow(QStringLiteral("StrInfo"), false); });
    connect(soundimage, &PictureButton::pressed, this, &Form1::openSoundMenu);

    // A caption acts like the picture above it.
    const std::pair<ClickLabel *, PictureButton *> captions[] = {
        {Label1, Picture1},  {Label2, Picture2},  {Label3, Picture3}, {Label4, Picture4},
        {Label5, Picture5},  {Label6, Picture6},  {Label9, Picture7}, {Label15, Picture17},
        {abcap, Picture16},  {stoptxt, Picture8}, {favtxt, Picture9}, {Fulltxt, Picture10},
        {contxt, Picture11},
    };
    // Forwarding a caption's clicked signal to the picture's clicked signal runs whatever is
    // connected to the picture above.
    for (const auto &[caption, picture] : captions)
        connect(caption, &ClickLabel::clicked, picture, &PictureButton::clicked);

    // The activated index is dropped, because selectCountry takes no argument.
    connect(Combo1, &QComboBox::activated, this, [this](int) { selectCountry(); });
    connect(Combo2, &QComboBox::activated, this, &Form1::onCombo2Activated);

    for (int row = 0; row < int(chandisplay1.size()); ++row) {
        ClickLabel *label = chandisplay1[size_t(row)];
        // row is captured by value, so each label reports its own row number.
        connect(label, &ClickLabel::clicked, this, [this, row] { selectRow(row); });
        connect(label, &ClickLabel::doubleClicked, this, [this, row] { connectRow(row); });
        connect(label, &ClickLabel::mouseMoved, this, &Form1::updateRowToolTips);
    }
    connect(SName, &ClickLabel::mouseMoved, this,
            [this] { SName->setToolTip(PlainText::toolTip(SName->text())); });
    connect(VScroll1, &QScrollBar::valueChanged, this, &Form1::onScroll);
    connect(connectwebsite, &ClickLabel::clicked, this, &Form1::openWebsite);

    for (int i = 0; i < int(m_audio.size()); ++i)
        connect(m_audio[size_t(i)], &QAction::triggered, this,
                [this, i] { chooseVolume((i + 1) * 10); });
    connect(Mutesound, &QAction::triggered, this, &Form1::toggleMute);
    // The font menu offers 8, 9 and 12 points; setRowFontSize and openFontMenu tick the actions by
    // these same numbers.
    connect(Fsmall, &QAction::triggered, this, [this] { setRowFontSize(8); });
    connect(Fmedium, &QAction::triggered, this, [this] { setRowFontSize(9); });
    connect(Flarge, &QAction::triggered, this, [this] { setRowFontSize(12); });

    connect(clock, &QTimer::timeout, this, &Form1::clockTick);
    connect(Timer1, &QTimer::timeout, this, &Form1::animateConnect);
    if (m_player) {
        // Player signals are connected only when a player exists.
        connect(m_player, &MediaPlayer::statusChange, this, &Form1::onStatusChange);
        connect(m_player, &MediaPlayer::currentItemChange, this, &Form1::onCurrentItemChange);
    }
}

QString Form1::listName() const
{
    return Label8->text();
}

QString Form1::listCaption(const QString &buttonLabel) const
{
    // Only "Label1" and "Label2" are answered; any other label name gives an empty string.
    if (buttonLabel == QLatin1String("Label1"))
        return Label1->text();
    if (buttonLabel == QLatin1String("Label2"))
        return Label2->text();
    return QString();
}

void Form1::setStatusText(const QString &text)
{
    status->setText(text);
}

void Form1::loadAdditionalList(const QString &name)
{
    loadChannelFile(ChannelList::Variant::Additional, name);
}

void Form1::applyLanguage()
{
    // Captions come first, so the accessible names are taken from the new caption texts. The
    // relayout is then skipped while m_inRelayout is set, which keeps one relayout from starting
    // another.
    applyCaptions(this, QStringLiteral("Form1"));
    nameControls();
    // Captions change width with the language: place the lines again.
    if (!m_inRelayout)
        relayout();
}

void Form1::nameControls()
{
    // A screen reader announces a picture by the caption beneath it, else by
    // its tool tip in the current language; the English words stand in for
    // tool tips while no language is chosen.
    const std::pair<PictureButton *, ClickLabel *> captioned[] = {
        {Picture1, Label1},  {Picture2, Label2},  {Picture3, Label3}, {Picture4, Label4},
        {Picture5, Label5},  {Picture6, Label6},  {Picture7, Label9}, {Picture17, Label15},
        {Picture16, abcap},  {Picture8, stoptxt}, {Picture9, favtxt}, {Picture10, Fulltxt},
        {Picture11, contxt},
    };
    // Trimmed so padding spaces in a caption are not read out.
    for (const auto &[picture, caption] : captioned)
        picture->setAccessibleName(caption->text().trimmed());

    const std::pair<PictureButton *, QString> tipped[] = {
        {Picture13, QStringLiteral("RSS News Reader")},
        {Picture18, QStringLiteral("Games")},
        {Picture19, QStringLiteral("Open Location(URL)")},
        {infoimage, QStringLiteral("Stream Information")},
        {soundimage, QStringLiteral("Volume")},
        {wwwimage, QStringLiteral("Online")},
        {Picture15, fosi->title()},
    };
    // Without a name of its own a picture is announced by its tool tip.
    for (const auto &[picture, fallback] : tipped)
        picture->setAccessibleName(picture->toolTip().isEmpty() ? fallback : QString());

    Combo1->setAccessibleName(Label16->text().trimmed());
    Combo2->setAccessibleName(Label17->text().trimmed());
    // An editable combo box has a line edit, which gets the same name; a non-editable one returns
    // null here.
    if (Combo2->lineEdit())
        Combo2->lineEdit()->setAccessibleName(Label17->text().trimmed());
    VScroll1->setAccessibleName(Label13->text().trimmed());
}

void Form1::UnloadAllForms()
{
    Forms::instance().unloadAll(this);
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Timers stop first, so no tick or connect animation runs while the other windows are being
    // unloaded.
    clock->stop();
    Timer1->stop();
    UnloadAllForms();
    event->accept();
}

void Form1::mirrorSoundSettings()
{
    if (!m_player)
        return;
    const bool muted = m_player->mute();
    // Volume 50 ticks only the action at index 4; a volume that is not a multiple of 10 ticks
    // none.
    soundimage->setPicture(muted ? QStringLiteral("sounddisabled") : QStringLiteral("sound"));
    Mutesound->setChecked(muted);
    const int volume = m_player->volume();
    for (int i = 0; i < int(m_audio.size()); ++i)
        m_audio[size_t(i)]->setChecked(volume == (i + 1) * 10);
}

void Form1::openModeWindow(const QString &name, bool hideMain, bool owned)
{
    Forms &forms = Forms::instance();
    // With owned false the window gets no parent; when Forms returns no window, the main window
    // stays as it is.
    QWidget *window = forms.form(name, owned ? this : nullptr);
    if (!window)
        return;
    // Only hide once there is a window to come back from.
    if (hideMain)
        hide();
    window->show();
    window->raise();
    window->activateWindow();
}

void Form1::openGames()
{
    // Games need Gme.dll in the application folder. Without it the update window opens instead,
    // unowned and with this window still shown.
    if (QFile::exists(Folders::appFile(QStringLiteral("Gme.dll"))))
        openModeWindow(QStringLiteral("Games"), true);
    else
        openModeWindow(QStringLiteral("LiveUpdate"), false, false);
}

void Form1::openUrlDialog()
{
    if (QWidget *dialog = Forms::instance().show(QStringLiteral("opnURL"), this))
        dialog->setProperty("fromcontrol", QStringLiteral("Main"));
}

void Form1::showFavourites()
{
    ::showFavourites(this);
}

void Form1::addFavourite()
{
    offerFavourite(this);
}

void Form1::openFontMenu(Qt::MouseButton button, const QPoint &globalPos)
{
    // Row 1's font stands for all rows. Both 9 and 10 points tick Medium, and any other size
    // leaves the ticks as they were.
    const int points = chandisplay1[1]->font().pointSize();
    QAction *current = nullptr;
    if (points == 9 || points == 10)
        current = Fmedium;
    else if (points == 8)
        current = Fsmall;
    else if (points == 12)
        current = Flarge;
    if (current) {
        for (QAction *action : {Fsmall, Fmedium, Flarge})
            action->setChecked(action == current);
    }
    if (button == Qt::LeftButton)
        fosi->popup(globalPos);
}

void Form1::setRowFontSize(int points)
{
    // Every row is changed, hidden rows included, so rows shown later match.
    for (ClickLabel *row : chandisplay1) {
        QFont font = row->font();
        font.setPointSize(points);
        row->setFont(font);
    }
    // For 8, 9 or 12 points exactly one action is ticked; any other size unticks all three.
    Fsmall->setChecked(points == 8);
    Fmedium->setChecked(points == 9);
    Flarge->setChecked(points == 12);
}

void Form1::applyLabelFont(const QString &family, int pointSize)
{
    // The captions of the left column, the browser, the connection bar and the controls, plus
    // every channel row below.
    QList<QLabel *> labels{Label1,  Label2, Label3,         Label4,         Label5,
                           Label6,  Label9, connectwebsite, connectquality, connectbitrate,
                           SName,   Label8, Label16,        Label13,        Label15,
                           stoptxt, Label7, favtxt,         Fulltxt,        contxt};
    for (ClickLabel *row : chandisplay1)
        labels << row;
    for (QLabel *label : std::as_const(labels)) {
        QFont font = label->font();
        font.setFamily(family);
        font.setPointSize(pointSize);
        label->setFont(font);
    }
    // Unlike openFontMenu, this ticks nothing for 10 points.
    Fsmall->setChecked(pointSize == 8);
    Fmedium->setChecked(pointSize == 9);
    Flarge->setChecked(pointSize == 12);
    // Caption widths change with the font.
    if (!m_inRelayout)
        relayout();
}

void Form1::openSoundMenu(Qt::MouseButton button, const QPoint &globalPos)
{
    if (button == Qt::LeftButton)
        sd->popup(globalPos);
}
