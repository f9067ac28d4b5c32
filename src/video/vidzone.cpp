/*
 * Builds and runs a top-level window for searching a video site, listing live featured streams,
 * showing a video's details and thumbnail, playing and downloading. The constructor builds the
 * shell and the three panels and creates the four transfer objects before wiring signals, because
 * connectControls connects to all of them. A radio pair switches between search mode and live mode
 * by showing and hiding controls in the same panel. The two media players share one area, and
 * raising one surface picks which is seen. placeControls computes every geometry from the window
 * size alone and runs on each resize and mode change. Closing cancels every transfer and stops
 * both players.
 */
#include "video/vidzone.h"

#include "forms/main_window_widget.h"
#include "html/html_view.h"
#include "main/art/art.h"
#include "main/form1_widgets.h"
#include "net/download_to_file.h"
#include "net/http_transfer.h"
#include "platform/folders.h"
#include "player/media_player.h"
#include "settings/captions.h"
#include "settings/settings_file.h"
#include "video/live_streams.h"
#include "video/vidzone_widgets.h"
#include "widgets/picture_box.h"
#include "widgets/window_look.h"

#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>

namespace {

// Also the width of the left column: the vertical line sits at x 96 and the bars start one pixel
// to its right.
constexpr int kLeftColumn = 96; // Line1's place
constexpr int kTopBar = 26;     // statpictop
constexpr int kBottomBar = 24;  // statpic
constexpr int kFrame1Width = 250;
// The thumbnail page draws its picture 162 pixels wide; the view is 170 wide so the picture fits
// with no scroll bars.
constexpr int kThumbWidth = 170; // the thumbnail view: 162 px picture + margin
constexpr int kFieldHeight = 24;

// Pages are handed to the HTML view as "about:" followed by the markup itself.
const QString kBlankPage = QStringLiteral("about:<html><body scroll='no'></body></html>");

QLabel *plainLabel(const QString &name, const QString &text, QWidget *parent)
{
    QLabel *label = WindowLook::plainLabel(name, text, parent);
    // The accessible name starts as the label's first text; applyLanguage refreshes it for the
    // labels whose captions may change.
    label->setAccessibleName(text);
    return label;
}

VzButton *pictureButton(const QString &name, const char *picture, const QString &accessible,
                        QWidget *parent)
{
    // The tool tip and accessible name are the same text, so applyLanguage can copy a translated
    // tool tip back into the accessible name.
    auto *button = new VzButton(QString::fromLatin1(picture), parent);
    button->setObjectName(name);
    button->setAccessibleName(accessible);
    button->setToolTip(accessible);
    return button;
}

QFrame *line(const QString &name, QFrame::Shape shape, QWidget *parent)
{
    // The frame draws no frame line: the line is its filled background, sized by placeControls.
    // The shape picks only the colour: white for VLine, dark grey otherwise.
    auto *l = new QFrame(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::NoFrame);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, shape == QFrame::VLine ? Qt::white : QColor(0x40, 0x40, 0x40));
    l->setPalette(pal);
    return l;
}

// A text that acts as a button; the mouse moving over it is reported.
ClickLabel *clickText(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new ClickLabel(parent);
    label->setObjectName(name);
    // Plain text keeps a caption from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    // With mouse tracking on, movement over the label is reported even with no button held.
    label->setMouseTracking(true);
    label->setClickable(true);
    return label;
}

QWidget *panel(const QString &name, QWidget *parent)
{
    auto *p = new VzPanel(parent);
    p->setObjectName(name);
    return p;
}

void setBarTextLook(QLabel *label)
{
    WindowLook::applyBarTextLook(label);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void setMuted(QLabel *label)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(0xB8, 0xC2, 0xCA));
    label->setPalette(pal);
}

QString serverSetting(const QString &key)
{
    // A missing Servers key falls back to a local address.
    QString base =
        SettingsFile::read(QStringLiteral("Servers"), key, QStringLiteral("http://127.0.0.1:8777"))
            .trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

} // namespace

Vidzone::Vidzone(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("Vidzone"));
    // The window is deleted once it closes, together with its child transfers and players.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Vidzone (Beta 1)"));
    setMinimumSize(kMinWidth, kMinHeight);
    WindowLook::applyDarkLook(this);
    Art::init();

    Folders::ensureUserDataFolder();
    buildShell();
    buildSearchPanel();
    buildDetailsPanel();
    buildDownloadPanel();

    // The transfer objects must exist before connectControls, which connects to their signals.
    Inet1 = new HttpTransfer(this);
    Inet1->setObjectName(QStringLiteral("Inet1"));
    YouDownload = new DownloadToFile(this);
    YouDownload->setObjectName(QStringLiteral("YouDownload"));
    Istream = new HttpTransfer(this);
    Istream->setObjectName(QStringLiteral("Istream"));
    LivePicGrab = new HttpTransfer(this);
    LivePicGrab->setObjectName(QStringLiteral("LivePicGrab"));
    connectControls();

    // Captions are applied before sizing and placing, so the placed controls already hold their
    // final texts.
    applyLanguage();
    resize(980, 680);
    WindowLook::centreOnFirstShow(this);

    MedPlayer->setURL(splashAddress());
    // UtubeSavepath must already exist, since the folder is shown in it.
    readDownloadFolder();
    // placeControls runs explicitly here as well as on resizes.
    placeControls();
    WebBrowser1->setSilent(true);
    showPlaceholderPicture();
}

Vidzone::~Vidzone() = default;

QString Vidzone::videoSite()
{
    return serverSetting(QStringLiteral("Video"));
}

QString Vidzone::thumbnailHost()
{
    return serverSetting(QStringLiteral("Thumbnails"));
}

QString Vidzone::splashAddress()
{
    return SettingsFile::contentServer() + QStringLiteral("/LiveV2/VidzoneSplash.jpg");
}

QString Vidzone::placeholderAddress()
{
    return SettingsFile::contentServer() + QStringLiteral("/LiveV2/TNLM404Small.jpg");
}

void Vidzone::applyLanguage()
{
    // applyCaptions runs first; the accessible names below are copied from whatever texts and tool
    // tips it leaves.
    applyCaptions(this, QStringLiteral("Vidzone"));
    // Picture buttons are read out by their tool tips.
    for (VzButton *button : {Picture1, Image1, Image2, Image3, dlopen}) {
        // A button whose tool tip is empty keeps the accessible name pictureButton gave it.
        if (!button->toolTip().isEmpty())
            button->setAccessibleName(button->toolTip());
    }
    for (QLabel *label :
         std::initializer_list<QLabel *>{Label1, Label3, Label4, Label5, Label7, Label9})
        label->setAccessibleName(label->text());
    cmdSearch->setAccessibleName(cmdSearch->text());
    // With no tool tip, the search field is read out as "Search For".
    txtSearch->setAccessibleName(txtSearch->toolTip().isEmpty() ? QStringLiteral("Search For")
                                                                : txtSearch->toolTip());
}

void Vidzone::buildShell()
{
    Line1 = line(QStringLiteral("Line1"), QFrame::VLine, this);
    Picture1 =
        pictureButton(QStringLiteral("Picture1"), VzArt::kReturn, QStringLiteral("Return"), this);
    Label1 = clickText(QStringLiteral("Label1"), QStringLiteral("Return"), this);
    Label1->setAlignment(Qt::AlignCenter);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    advertbrowser1 = new QLabel(this);
    advertbrowser1->setObjectName(QStringLiteral("advertbrowser1"));
    advertbrowser1->setAlignment(Qt::AlignCenter);
    advertbrowser1->setAccessibleName(QStringLiteral("Tuneloom"));

    // Each bar is a PictureBox parent: its line and texts are placed in its own coordinates.
    statpictop = new PictureBox(this);
    statpictop->setObjectName(QStringLiteral("statpictop"));
    Line3 = line(QStringLiteral("Line3"), QFrame::HLine, statpictop);
    Label6 = plainLabel(QStringLiteral("Label6"), QStringLiteral("-|-"), statpictop);
    setBarTextLook(Label6);

    statpic = new PictureBox(this);
    statpic->setObjectName(QStringLiteral("statpic"));
    Line2 = line(QStringLiteral("Line2"), QFrame::HLine, statpic);
    status = plainLabel(QStringLiteral("status"), QStringLiteral("Status:"), statpic);
    AddStatus =
        plainLabel(QStringLiteral("AddStatus"), QStringLiteral("Additional Info:"), statpic);
    setBarTextLook(status);
    setBarTextLook(AddStatus);

    playerArea = new QWidget(this);
    playerArea->setObjectName(QStringLiteral("playerArea"));
    playerArea->setAutoFillBackground(true);
    QPalette black = playerArea->palette();
    black.setColor(QPalette::Window, Qt::black);
    playerArea->setPalette(black);
    // Both players live in playerArea; placeControls gives both surfaces the whole area.
    flash1 = createMediaPlayer(playerArea);
    flash1->setObjectName(QStringLiteral("flash1"));
    MedPlayer = createMediaPlayer(playerArea);
    MedPlayer->setObjectName(QStringLiteral("MedPlayer"));
    if (QWidget *surface = flash1->widget())
        surface->setAccessibleName(QStringLiteral("Video Player"));
    if (QWidget *surface = MedPlayer->widget()) {
        surface->setAccessibleName(QStringLiteral("Media Player"));
        // The media player starts on top of the video player.
        surface->raise();
    }
}

void Vidzone::buildSearchPanel()
{
    Frame1 = panel(QStringLiteral("Frame1"), this);
    Option1 = new QRadioButton(QStringLiteral("YouTube"), Frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    // Search mode is the starting mode: Option1 is checked and the live list starts hidden.
    Option1->setChecked(true);
    Option2 = new QRadioButton(QStringLiteral("Live Featured"), Frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    for (QRadioButton *option : {Option1, Option2})
        option->setAccessibleName(option->text());

    txtSearch = new QLineEdit(Frame1);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setPlaceholderText(QStringLiteral("Search for videos"));
    txtSearch->setClearButtonEnabled(true);
    // Image6 holds the search button, so hiding Image6 in live mode hides the button with it.
    Image6 = new QWidget(Frame1);
    Image6->setObjectName(QStringLiteral("Image6"));
    cmdSearch = new QPushButton(QStringLiteral("Search"), Image6);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    WindowLook::applyWhiteButtonLook(cmdSearch);

    lblFound = plainLabel(QStringLiteral("lblFound"), QStringLiteral("Items:N/A"), Frame1);
    setMuted(lblFound);
    lstTitle = new QListWidget(Frame1);
    lstTitle->setObjectName(QStringLiteral("lstTitle"));
    lstTitle->setAccessibleName(QStringLiteral("Videos Found"));
    lstTitle->setMouseTracking(true);
    lstTitle->setUniformItemSizes(true);
    lstTitle->setTextElideMode(Qt::ElideRight);

    Upages = plainLabel(QStringLiteral("Upages"), QStringLiteral("--"), Frame1);
    Upages->setAlignment(Qt::AlignCenter);
    Upages->setAccessibleName(QStringLiteral("Page"));
    Image1 = pictureButton(QStringLiteral("Image1"), VzArt::kPrev, QStringLiteral("Previous Page"),
                           Frame1);
    Image2 =
        pictureButton(QStringLiteral("Image2"), VzArt::kNext, QStringLiteral("Next Page"), Frame1);
    Label3 = clickText(QStringLiteral("Label3"), QStringLiteral("Prev"), Frame1);
    Label4 = clickText(QStringLiteral("Label4"), QStringLiteral("Next"), Frame1);
    for (ClickLabel *label : {Label3, Label4})
        label->setAlignment(Qt::AlignCenter);

    Picture2 = new QWidget(Frame1);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    List1 = new QListWidget(Picture2);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(QStringLiteral("Live Featured Streams"));
    // Kept in order by the window (without regard to letter case).
    List1->setSortingEnabled(false);
    List1->setMouseTracking(true);
    // Picture2 and List1 are shown only by chooseLiveMode.
    Picture2->hide();
    List1->hide();
}

void Vidzone::buildDetailsPanel()
{
    Frame2 = panel(QStringLiteral("Frame2"), this);
    WebBrowser1 = new HtmlView(Frame2);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setAccessibleName(QStringLiteral("Thumbnail"));
    WebBrowser1->setFrameShape(QFrame::NoFrame);
    WebBrowser1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WebBrowser1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A zero document margin lets the picture sit at the view's corner.
    WebBrowser1->document()->setDocumentMargin(0);
    WebBrowser1->setStyleSheet(QStringLiteral("#WebBrowser1 { background: #101417; }"));

    lblUn = plainLabel(QStringLiteral("lblUn"), QStringLiteral("Information"), Frame2);
    QFont title = lblUn->font();
    title.setBold(true);
    title.setPointSizeF(10);
    lblUn->setFont(title);
    lblDesc = plainLabel(QStringLiteral("lblDesc"),
                         QStringLiteral("Type A Word Or Phase Into the Box Above"), Frame2);
    lblDesc->setWordWrap(true);
    lblDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblCat = plainLabel(QStringLiteral("lblCat"), QStringLiteral("Category"), Frame2);
    viddate = plainLabel(QStringLiteral("viddate"),
                         QStringLiteral("Date                :       User Rating"), Frame2);
    viddate->setToolTip(viddate->text());
    viddate->setWordWrap(true);
    viddate->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (QLabel *label : {lblCat, viddate})
        setMuted(label);
    youtubewebpage =
        clickText(QStringLiteral("youtubewebpage"), QStringLiteral("Visit Webpage:"), Frame2);
    youtubewebpage->setAccessibleName(QStringLiteral("Visit Webpage"));
    QPalette link = youtubewebpage->palette();
    link.setColor(QPalette::WindowText, WindowLook::kAccent);
    youtubewebpage->setPalette(link);
    for (QLabel *label : {lblUn, lblCat, static_cast<QLabel *>(youtubewebpage)})
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void Vidzone::buildDownloadPanel()
{
    Frame3 = panel(QStringLiteral("Frame3"), this);
    Label5 = plainLabel(QStringLiteral("Label5"), QStringLiteral("Download:"), Frame3);
    QFont bold = Label5->font();
    bold.setBold(true);
    Label5->setFont(bold);
    Label9 = plainLabel(QStringLiteral("Label9"), QStringLiteral("File Name:"), Frame3);
    Label7 = plainLabel(QStringLiteral("Label7"), QStringLiteral("Save Location:"), Frame3);
    utDownloadFN = new QLineEdit(QStringLiteral("n/a"), Frame3);
    utDownloadFN->setObjectName(QStringLiteral("utDownloadFN"));
    utDownloadFN->setAccessibleName(QStringLiteral("File Name"));
    Image3 = pictureButton(QStringLiteral("Image3"), VzArt::kDownload,
                           QStringLiteral("Download Selected Item"), Frame3);
    UtubeSavepath = plainLabel(QStringLiteral("UtubeSavepath"), QStringLiteral("C:\\"), Frame3);
    UtubeSavepath->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setMuted(UtubeSavepath);
    dlopen = pictureButton(QStringLiteral("dlopen"), VzArt::kFolder,
                           QStringLiteral("Open Downloads Folder"), Frame3);
    ProgressBar1 = new QProgressBar(Frame3);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(QStringLiteral("Download Progress"));
    // The bar runs from 0 to 100 and shows no text.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(10);
    DLStatus = plainLabel(QStringLiteral("DLStatus"), QStringLiteral("Status:"), Frame3);
    DLStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void Vidzone::connectControls()
{
    connect(Picture1, &VzButton::clicked, this, &QWidget::close);
    connect(Label1, &ClickLabel::clicked, this, &QWidget::close);
    connect(cmdSearch, &QPushButton::clicked, this, &Vidzone::search);
    connect(txtSearch, &QLineEdit::returnPressed, this, [this] {
        // Enter searches only while the button is enabled and shown, so it does nothing in live
        // mode, where the button is hidden.
        if (cmdSearch->isEnabled() && cmdSearch->isVisible())
            search();
    });
    connect(Label3, &ClickLabel::clicked, this, &Vidzone::previousPage);
    connect(Image1, &VzButton::clicked, this, &Vidzone::previousPage);
    connect(Label4, &ClickLabel::clicked, this, &Vidzone::nextPage);
    connect(Image2, &VzButton::clicked, this, &Vidzone::nextPage);
    connect(lstTitle, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { selectTitle(lstTitle->row(item)); });
    connect(lstTitle, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { playTitle(lstTitle->row(item)); });
    connect(lstTitle, &QListWidget::itemEntered, this, [this](QListWidgetItem *) {
        QListWidgetItem *current = lstTitle->currentItem();
        // The tip shows the current item's text whenever the pointer enters an item.
        lstTitle->setToolTip(current ? current->text() : QString());
    });
    connect(Option1, &QRadioButton::clicked, this, &Vidzone::chooseSearchMode);
    connect(Option2, &QRadioButton::clicked, this, &Vidzone::chooseLiveMode);
    connect(Image3, &VzButton::clicked, this, &Vidzone::download);
    connect(dlopen, &VzButton::clicked, this, &Vidzone::openDownloadFolder);
    connect(youtubewebpage, &ClickLabel::clicked, this, &Vidzone::openWatchPage);

    connect(Inet1, &HttpTransfer::bodyDataAvailable, this, &Vidzone::onPageData);
    connect(Inet1, &HttpTransfer::finished, this, &Vidzone::onPageFinished);
    // The download object reports progress through a callback rather than a signal.
    YouDownload->setProgressCallback([this](qint64 written, qint64 maximum, const QString &text) {
        onDownloadProgress(written, maximum, text);
    });
    connect(YouDownload, &DownloadToFile::finished, this, &Vidzone::onDownloadFinished);
    connect(List1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { selectStream(List1->row(item)); });
    connect(List1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { playStream(List1->row(item)); });
    connect(List1, &QListWidget::itemEntered, this, [this](QListWidgetItem *) {
        QListWidgetItem *current = List1->currentItem();
        List1->setToolTip(current ? current->text() : QString());
    });
    // Istream carries the live list and LivePicGrab a stream's picture, each with its own state,
    // data and finish handlers.
    connect(Istream, &HttpTransfer::stateChanged, this, &Vidzone::onListState);
    connect(Istream, &HttpTransfer::bodyDataAvailable, this, &Vidzone::onListData);
    connect(Istream, &HttpTransfer::finished, this, &Vidzone::onListFinished);
    connect(LivePicGrab, &HttpTransfer::stateChanged, this, &Vidzone::onPictureState);
    connect(LivePicGrab, &HttpTransfer::bodyDataAvailable, this, &Vidzone::onPictureData);
    connect(LivePicGrab, &HttpTransfer::finished, this, &Vidzone::onPictureFinished);
    connect(MedPlayer, &MediaPlayer::statusChange, this, &Vidzone::onMedPlayerStatus);
    connect(flash1, &MediaPlayer::statusChange, this, &Vidzone::onFlashStatus);
}

void Vidzone::setStatus(const QString &text)
{
    status->setText(text);
    // Besides the bar text, the text is sent out through statusShown.
    emit statusShown(text);
}

void Vidzone::readDownloadFolder()
{
    m_savePath = SettingsFile::resolveDownloadsFolder();
    // Trailing slashes go, but one character always stays: "C:/Videos/" becomes "C:/Videos", and
    // "/" stays "/".
    while (m_savePath.size() > 1 && m_savePath.endsWith(QLatin1Char('/')))
        m_savePath.chop(1);
    UtubeSavepath->setText(QDir::toNativeSeparators(m_savePath));
    UtubeSavepath->setToolTip(UtubeSavepath->text());
}

void Vidzone::showPlaceholderPicture()
{
    // The view is first set to the blank page, then given the picture page.
    WebBrowser1->navigate(kBlankPage);
    WebBrowser1->navigate(
        QStringLiteral(
            "about:<html><body scroll='no' topmargin=0 leftmargin=0><img src='%1' width=162>"
            "</img></body></html>")
            .arg(quotedAttributeAddress(placeholderAddress())));
}

void Vidzone::chooseSearchMode()
{
    m_liveMode = false;
    Option1->setChecked(true);
    MedPlayer->stop();
    MedPlayer->setWindowlessVideo(true);
    if (QWidget *surface = MedPlayer->widget()) {
        surface->show();
        surface->raise();
    }
    MedPlayer->setURL(splashAddress());
    // The download button comes back only if no download is still running.
    Image3->setEnabled(!YouDownload->isRunning());
    for (QWidget *w :
         std::initializer_list<QWidget *>{txtSearch, Upages, Label3, Label4, Image1, Image2, Image6,
                                          cmdSearch, lblFound, lstTitle})
        w->show();
    if (QWidget *surface = flash1->widget())
        surface->show();
    Picture2->hide();
    List1->hide();
    lblUn->setText(QStringLiteral("Information"));
    lblDesc->setText(QStringLiteral("Type A Word Or Phase Into the Box Above"));
    lblCat->setText(QStringLiteral("Category"));
    youtubewebpage->setText(QStringLiteral("Visit Webpage:"));
    viddate->setText(QStringLiteral("Date"));
    viddate->setToolTip(viddate->text());
    showPlaceholderPicture();
    setStatus(QStringLiteral("Status:Ready"));
    // Geometry is recomputed after the visibility changes.
    placeControls();
}

void Vidzone::chooseLiveMode()
{
    // The live list is requested before the mode flag and controls switch.
    GetLiveStreams();
    m_liveMode = true;
    Option2->setChecked(true);
    // Downloading is off throughout live mode; flash1 is stopped and its surface hidden, leaving
    // MedPlayer's surface on top.
    Image3->setEnabled(false);
    flash1->stop();
    if (QWidget *surface = flash1->widget())
        surface->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{Upages, lstTitle, txtSearch, Label3, Label4,
                                                       Image1, Image2, Image6, cmdSearch, lblFound})
        w->hide();
    Picture2->show();
    List1->show();
    if (QWidget *surface = MedPlayer->widget()) {
        surface->show();
        surface->raise();
    }
    MedPlayer->setURL(splashAddress());
    placeControls();
}

void Vidzone::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The window manager may ignore the minimum; the window snaps back.
    const QSize size = event->size();
    if (size.width() < kMinWidth || size.height() < kMinHeight) {
        // Layout waits for the corrected size rather than placing controls at the size that was
        // too small.
        resize(qMax(size.width(), kMinWidth), qMax(size.height(), kMinHeight));
        return;
    }
    placeControls();
}

void Vidzone::placeControls()
{
    const int w = width();
    const int h = height();

    // Left column: the Return picture, its label and the picture strip.
    Line1->setGeometry(kLeftColumn, 0, 1, h);
    // The 52-pixel Return picture is centred in the 96-pixel column: x = (96 - 52) / 2 = 22.
    Picture1->setGeometry((kLeftColumn - 52) / 2, kTopBar + 14, 52, 52);
    Label1->setGeometry(0, kTopBar + 68, kLeftColumn, 20);
    // The strip is at most 150 high and never more than a third of the window: at height 680 it is
    // 150.
    const int stripHeight = qMin(150, h / 3);
    advertbrowser1->setGeometry(0, h - stripHeight, kLeftColumn, stripHeight);
    // The picture is redrawn on each placement, 12 pixels in from each side, at the screen's pixel
    // ratio.
    advertbrowser1->setPixmap(Art::pixmap(QStringLiteral("tuneloom"),
                                          QSize(kLeftColumn - 24, stripHeight - 24),
                                          devicePixelRatioF()));

    // The bars.
    const int barLeft = kLeftColumn + 1;
    const int barWidth = w - barLeft;
    statpictop->setGeometry(barLeft, 0, barWidth, kTopBar);
    // Line3 is a one-pixel mark at x 8, halfway down the bar; Label6 starts two pixels right of
    // it.
    Line3->setGeometry(8, kTopBar / 2, 1, 1);
    Label6->setGeometry(Line3->x() + 2, 0, barWidth - (Line3->x() + 2) - 5, kTopBar);
    statpic->setGeometry(barLeft, h - kBottomBar, barWidth, kBottomBar);
    // The bottom bar splits at half its width: the divider is at the middle, status fills the left
    // and AddStatus the right.
    const int middle = barWidth / 2;
    Line2->setGeometry(middle, 4, 1, kBottomBar - 8);
    status->setGeometry(6, 0, middle - 10, kBottomBar);
    AddStatus->setGeometry(middle + 10, 0, barWidth - (middle + 10) - 15, kBottomBar);
    // The bars are painted after they have their new sizes.
    paintBars();

    // The search panel and the player beside it.
    const int top = kTopBar + 6;
    // 200 pixels are left for the bars and lower panels. At 980 by 680, Frame1 spans x 102 to 351
    // and the player area starts at 357, 613 wide.
    const int playerHeight = h - 200;
    Frame1->setGeometry(barLeft + 5, top, kFrame1Width, playerHeight);
    const int playerLeft = Frame1->geometry().right() + 1 + 5;
    playerArea->setGeometry(playerLeft, top, w - 10 - playerLeft, playerHeight);
    for (MediaPlayer *player : {flash1, MedPlayer}) {
        // Both surfaces cover the same rectangle; stacking order decides which is visible.
        if (QWidget *surface = player->widget())
            surface->setGeometry(playerArea->rect());
    }

    // Inside the search panel.
    const int pw = Frame1->width();
    const int ph = Frame1->height();
    const int margin = 8;
    Option1->setGeometry(margin, 6, (pw - 2 * margin) / 2, 22);
    Option2->setGeometry(margin + (pw - 2 * margin) / 2, 6, (pw - 2 * margin) / 2, 22);
    const int searchTop = 34;
    // The 72-wide search button sits at the right; the text field takes the rest with a 6-pixel
    // gap.
    Image6->setGeometry(pw - margin - 72, searchTop, 72, kFieldHeight + 2);
    cmdSearch->setGeometry(Image6->rect());
    txtSearch->setGeometry(margin, searchTop, Image6->x() - 6 - margin, kFieldHeight + 2);
    lblFound->setGeometry(margin, searchTop + kFieldHeight + 8, pw - 2 * margin, 18);
    const int arrows = 26;
    // The page arrows sit 15 pixels above the panel's bottom, and the page text fills the space
    // between Prev and Next.
    const int arrowsTop = ph - 15 - arrows;
    Image1->setGeometry(margin, arrowsTop, arrows, arrows);
    Label3->setGeometry(margin + arrows, arrowsTop, 40, arrows);
    Image2->setGeometry(pw - margin - arrows, arrowsTop, arrows, arrows);
    Label4->setGeometry(Image2->x() - 40, arrowsTop, 40, arrows);
    Upages->setGeometry(Label3->geometry().right() + 1, arrowsTop,
                        Label4->x() - Label3->geometry().right() - 1, arrows);
    const int pagesTop = arrowsTop - 4 - 0;
    const int listTop = lblFound->geometry().bottom() + 4;
    // The title list fills from 4 pixels under the item count to 8 pixels above the arrows.
    lstTitle->setGeometry(margin, listTop, pw - 2 * margin, pagesTop - 4 - listTop);
    // The live list panel covers the same area as the search controls, below the radio buttons.
    Picture2->setGeometry(0, searchTop, pw, ph - searchTop);
    List1->setGeometry(Picture2->rect().adjusted(8, 8, -8, -8));

    // The details and download panels under them.
    const int lowerTop = Frame1->geometry().bottom() + 1 + 2;
    // Frame1's bottom is h - 169, so lowerTop is h - 166 and this height is 138 at any window
    // height.
    const int lowerHeight = h - kBottomBar - 4 - lowerTop;
    const int innerWidth = w;
    // At width 980 this is 980 - 96 - int(280) = 604; Frame3 then starts at 708 and is 270 wide.
    const int frame2Width = innerWidth - kLeftColumn - int(innerWidth / 3.5);
    Frame2->setGeometry(Frame1->x(), lowerTop, frame2Width, lowerHeight);
    const int frame3Left = Frame2->geometry().right() + 1 + 2;
    Frame3->setGeometry(frame3Left, lowerTop, w - 2 - frame3Left, lowerHeight);

    const int f2w = Frame2->width();
    const int f2h = Frame2->height();
    // The thumbnail view keeps an 8-pixel margin at the panel's right, and the labels take the
    // width left of it.
    WebBrowser1->setGeometry(f2w - 8 - kThumbWidth, 8, kThumbWidth, f2h - 20);
    const int labelWidth = f2w - kThumbWidth - 22;
    lblUn->setGeometry(10, 8, labelWidth, 20);
    youtubewebpage->setGeometry(10, f2h - 8 - 18, labelWidth, 18);
    // Two lines: the details line is long.
    viddate->setGeometry(10, youtubewebpage->y() - 32, labelWidth, 32);
    lblCat->setGeometry(10, viddate->y() - 18, labelWidth, 18);
    // The description gets what is left between the title and the lower labels; it is never given
    // a negative height.
    const int descHeight = f2h - lblUn->y() - lblCat->height() - viddate->height() - 40;
    lblDesc->setGeometry(10, lblUn->geometry().bottom() + 3, labelWidth, qMax(0, descHeight));

    const int f3w = Frame3->width();
    const int left = 10;
    const int icon = 30;
    // The lower panels are 138 pixels high at any window size.
    Label5->setGeometry(left, 5, f3w - 15, 16);
    Label9->setGeometry(left, 23, f3w - 15, 15);
    utDownloadFN->setGeometry(left, 39, f3w - left - icon - 15, kFieldHeight);
    Image3->setGeometry(utDownloadFN->geometry().right() + 5, 36, icon, icon);
    Label7->setGeometry(left, 67, f3w - 15, 15);
    // The folder button lines up with the file name field's right edge, and the save path stops 4
    // pixels before it.
    dlopen->setGeometry(utDownloadFN->geometry().right() - 22, 82, 22, 20);
    UtubeSavepath->setGeometry(left, 83, dlopen->x() - 4 - left, 18);
    ProgressBar1->setGeometry(left, 105, f3w - 15 - left, 8);
    DLStatus->setGeometry(left, 116, f3w - 15 - left, 16);
}

void Vidzone::paintBars()
{
    paintTopBar(statpictop);
    paintBottomBar(statpic);
}

void Vidzone::closeEvent(QCloseEvent *event)
{
    // Transfers end with the window: their objects are children of it.
    m_pageThen = nullptr;
    // All four transfers are cancelled and both players stopped before the base close handler
    // runs.
    Inet1->cancel();
    Istream->cancel();
    LivePicGrab->cancel();
    YouDownload->cancel();
    flash1->stop();
    MedPlayer->stop();
    QWidget::closeEvent(event);
    // The main window comes back whenever this one closes.
    if (QWidget *main = mainWindowWidget())
        main->show();
}
