/*
 * Builds the favourites window and drives it from the favourites profile file. The constructor
 * lays out the section list, six name rows with a scroll bar and the Connect and Remove buttons,
 * then fillSections loads the section names; making the first one current runs showSection, which
 * reads that section's names into List1 and paints up to kRows of them. scrollTo repaints the rows
 * from a start index, selectRow copies a row's text into m_channel, and markSelectedRow outlines
 * the rows whose text equals m_channel. connectSelected and removeSelected both act on m_channel
 * within the section that is current in Favind.
 */
#include "favourites/favs.h"

#include "favourites/favourites_file.h"
#include "favourites/name_label.h"
#include "forms/dialogs.h"
#include "forms/main_window_widget.h"
#include "main/art/art.h"
#include "platform/app_error.h"
#include "player/media_player.h"
#include "settings/captions.h"
#include "widgets/picture_box.h"
#include "widgets/window_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 496;
constexpr int kHeight = 278;
constexpr int kBarHeight = 22;
constexpr int kRowHeight = 24;
constexpr int kRowGap = 6;
constexpr int kIconSize = 40;

const QString kSelected = QStringLiteral("Selected:");
const QString kDelmessage =
    QStringLiteral("Would You Like To Remove This Item From Your Favourites.");
const QString kNoItemSelected = QStringLiteral("Selected:No Item Selected");

// NoFocus keeps a click on the picture button from taking keyboard focus away from the section
// list.
QToolButton *pictureButton(const QString &name, const QString &art, QWidget *parent)
{
    QToolButton *button = WindowLook::pictureToolButton(name, Art::icon(art), kIconSize, parent);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLabel *buttonCaption(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

Favs::Favs(QWidget *owner) : QWidget(owner, WindowLook::toolWindowFlags())
{
    WindowLook::setUpFixedWindow(this, QStringLiteral("Favs"), QSize(kWidth, kHeight));
    setWindowTitle(QStringLiteral("Favourites"));

    const WindowLook::GradientBars bars = WindowLook::addGradientBars(this, kBarHeight);
    // The status text sits on the bottom gradient bar, inset 10 pixels on each side so it spans
    // kWidth - 20.
    favstatus = WindowLook::plainLabel(QStringLiteral("favstatus"), kSelected, bars.bottom);
    favstatus->setGeometry(10, 0, kWidth - 20, kBarHeight);
    WindowLook::applyBarTextLook(favstatus);

    QWidget *body = WindowLook::addBodyBetweenBars(this, kBarHeight);
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(12, 14, 12, 14);
    row->setSpacing(12);

    Favind = new QListWidget(body);
    Favind->setObjectName(QStringLiteral("Favind"));
    Favind->setFixedWidth(140);
    Favind->setUniformItemSizes(true);
    Favind->setStyleSheet(
        QStringLiteral("QListWidget { background: #111518; color: white; border: 1px solid #2E363E;"
                       " border-radius: 3px; padding: 2px; outline: 0; }"
                       "QListWidget::item { padding: 3px 4px; border-radius: 2px; }"
                       "QListWidget::item:selected { background: #35C6B0; color: black; }"));
    row->addWidget(Favind);
    // A click on the row that is already current still refreshes it, because currentRowChanged
    // does not fire when the row stays the same.
    connect(Favind, &QListWidget::itemClicked, this, [this] { showSection(); });
    connect(Favind, &QListWidget::currentRowChanged, this, [this](int current) {
        // Clearing the list reports row -1; skipping it keeps showSection from reading a section
        // with an empty name.
        if (current >= 0)
            showSection();
    });

    auto *rowsArea = new QWidget(body);
    buildRows(rowsArea);
    row->addWidget(rowsArea, 1);

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(0);
    Picture11 = pictureButton(QStringLiteral("Picture11"), QStringLiteral("connect"), body);
    Label1 = buttonCaption(QStringLiteral("Label1"), QStringLiteral("Connect"), body);
    Picture8 = pictureButton(QStringLiteral("Picture8"), QStringLiteral("stop"), body);
    stoptxt = buttonCaption(QStringLiteral("stoptxt"), QStringLiteral("Remove"), body);
    buttons->addStretch(1);
    buttons->addWidget(Picture11, 0, Qt::AlignHCenter);
    buttons->addWidget(Label1);
    buttons->addSpacing(14);
    buttons->addWidget(Picture8, 0, Qt::AlignHCenter);
    buttons->addWidget(stoptxt);
    buttons->addStretch(1);
    auto *buttonColumn = new QWidget(body);
    buttonColumn->setFixedWidth(76);
    buttonColumn->setLayout(buttons);
    row->addWidget(buttonColumn);
    connect(Picture11, &QToolButton::clicked, this, &Favs::connectSelected);
    connect(Picture8, &QToolButton::clicked, this, &Favs::removeSelected);

    // Order matters: applyLanguage reads the captions of the buttons built above,
    // takeMainWindowLook restyles the rows made by buildRows, and fillSections comes last so the
    // first section is shown in the finished window.
    applyLanguage();
    takeMainWindowLook();
    fillSections();
}

void Favs::buildRows(QWidget *area)
{
    auto *layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *column = new QVBoxLayout;
    column->setSpacing(kRowGap);
    column->addStretch(1);
    for (int i = 0; i < kRows; ++i) {
        auto *label = new NameLabel(area);
        label->setObjectName(QStringLiteral("Chandisplay1(%1)").arg(i));
        label->setAlignment(Qt::AlignCenter);
        label->setFixedHeight(kRowHeight);
        // The Ignored horizontal policy keeps a long name from widening the layout; NameLabel cuts
        // the text with an ellipsis instead.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        label->setStyleSheet(QStringLiteral(
            "NameLabel { background: #111518; border: 1px solid #2E363E; border-radius: 3px; }"
            "NameLabel:hover { border-color: #5E6A76; }"
            "NameLabel[selected=\"true\"] { background: #12302B; border-color: #35C6B0; }"));
        // Each lambda captures its own row index, so row 3 always selects Chandisplay1[3] whatever
        // name it currently shows.
        connect(label, &NameLabel::clicked, this, [this, i] { selectRow(i); });
        // A double click selects the row before connecting, so connectSelected sees that row's
        // name in m_channel.
        connect(label, &NameLabel::doubleClicked, this, [this, i] {
            selectRow(i);
            connectSelected();
        });
        Chandisplay1.append(label);
        column->addWidget(label);
    }
    column->addStretch(1);
    layout->addLayout(column, 1);

    VScroll1 = new QScrollBar(Qt::Vertical, area);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    // One step is one name; the range stays 0..0 until showSection knows how many names there are.
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(1);
    VScroll1->setRange(0, 0);
    // The bar is as tall as the six rows with their five gaps: 6 * 24 + 5 * 6 = 174 pixels.
    VScroll1->setFixedHeight(kRows * kRowHeight + (kRows - 1) * kRowGap);
    layout->addWidget(VScroll1, 0, Qt::AlignVCenter);
    // With tracking on, a drag emits both signals; scrollTo only rewrites row texts, so running it
    // twice for one move leaves the same rows.
    connect(VScroll1, &QScrollBar::valueChanged, this, &Favs::scrollTo);
    connect(VScroll1, &QScrollBar::sliderMoved, this, &Favs::scrollTo);
}

void Favs::applyLanguage()
{
    applyCaptions(this, QStringLiteral("Favs"));
    // Screen readers announce the picture buttons by their captions.
    Picture11->setAccessibleName(Label1->text());
    Picture8->setAccessibleName(stoptxt->text());
    // The list and the scroll bar carry no caption of their own, so screen readers get the window
    // title.
    Favind->setAccessibleName(windowTitle());
    VScroll1->setAccessibleName(windowTitle());
}

void Favs::takeMainWindowLook()
{
    QWidget *main = mainWindowWidget();
    // Without a main window the favourites window keeps its own palette and fonts.
    if (!main)
        return;
    const QColor background = main->palette().color(main->backgroundRole());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    setPalette(pal);

    // The rows read like the main window's channel rows.
    if (auto *first = main->findChild<QLabel *>(QStringLiteral("chandisplay1(0)"))) {
        // Only family, size and weight come from the main window's first channel row; the other
        // font attributes of each row stay as they were.
        for (NameLabel *label : std::as_const(Chandisplay1)) {
            QFont font = label->font();
            font.setFamily(first->font().family());
            font.setPointSizeF(first->font().pointSizeF());
            font.setBold(first->font().bold());
            label->setFont(font);
            QPalette rowPalette = label->palette();
            rowPalette.setColor(QPalette::WindowText,
                                first->palette().color(first->foregroundRole()));
            label->setPalette(rowPalette);
        }
    }
}

void Favs::fillSections()
{
    // Clearing first keeps a repeated fill from listing the sections twice.
    Favind->clear();
    const std::optional<QStringList> sections = FavouritesFile::sections();
    if (!sections)
        return; // no sections: an empty window, nothing to report
    Favind->addItems(*sections);
    if (Favind->count() > 0)
        Favind->setCurrentRow(0); // shows it
}

QString Favs::selectedSection() const
{
    const QListWidgetItem *item = Favind->currentItem();
    // No current item gives an empty section name.
    return item ? item->text() : QString();
}

void Favs::showSection()
{
    // The rows and tool tips are cleared before reading, so when the read fails the rows stay
    // blank rather than showing the previous section.
    List1.clear();
    for (NameLabel *label : std::as_const(Chandisplay1)) {
        label->clear();
        label->setToolTip(QString());
    }

    const std::optional<QStringList> names = FavouritesFile::names(selectedSection());
    if (!names) {
        // Number 9 by default; m_channel is left as it was.
        showListMissing(this);
        return;
    }
    List1 = *names;
    const int n = int(List1.size());
    if (n == 0) {
        favstatus->setText(QStringLiteral("Selected:List Empty"));
        // With every row empty, no row matches m_channel and none is outlined.
        markSelectedRow();
        return;
    }
    // Only the first min(n, kRows) rows are filled; with three names, rows 3 to 5 stay blank.
    for (int i = 0; i < std::min(n, kRows); ++i)
        Chandisplay1[i]->setText(List1.at(i));
    // The blocker stops setRange and setValue from calling scrollTo while the rows were just
    // painted from index 0.
    const QSignalBlocker block(VScroll1);
    // The highest value shows the last six names: with 10 names the range is 0..4, and value 4
    // shows names 4 to 9.
    VScroll1->setRange(0, std::max(0, n - kRows));
    VScroll1->setValue(0);
    VScroll1->setEnabled(true);
    markSelectedRow();
}

void Favs::scrollTo(int value)
{
    for (int i = 0; i < kRows; ++i) {
        const int entry = value + i;
        // Because the range ends at n - kRows, six or more names fill every row; the break only
        // matters for a shorter list, whose lower rows stay blank from showSection.
        if (entry < 0 || entry >= List1.size())
            break;
        Chandisplay1[i]->setText(List1.at(entry));
    }
    // The outline follows the name, not the row: after scrolling it moves with the name or
    // disappears when the name scrolls out of view.
    markSelectedRow();
}

void Favs::selectRow(int index)
{
    if (index < 0 || index >= Chandisplay1.size())
        return;
    // The row's displayed text is taken, so clicking a blank row selects an empty name and Connect
    // or Remove then reports that no item is selected.
    const QString text = Chandisplay1[index]->text();
    favstatus->setText(kSelected + text);
    m_channel = text;
    markSelectedRow();
}

void Favs::markSelectedRow()
{
    for (NameLabel *label : std::as_const(Chandisplay1))
        label->setSelected(!m_channel.isEmpty() && label->text() == m_channel);
}

void Favs::connectSelected()
{
    // An empty name or "-" counts as no selection.
    if (m_channel.isEmpty() || m_channel == QLatin1String("-")) {
        favstatus->setText(kNoItemSelected);
        return;
    }
    // read answers "" for a name that is absent or removed; the search then runs with that path.
    const QString listPath = FavouritesFile::read(selectedSection(), m_channel);
    const ChannelSearch found = findChannelByName(listPath, m_channel);
    switch (found.outcome) {
    case ChannelSearch::Outcome::NotFound:
        // A name not found in its list is left without any report.
        return;
    case ChannelSearch::Outcome::Failed:
        // reportError shows the list-missing form for error 9 and the general error form
        // otherwise.
        reportError(this, found.error);
        return;
    case ChannelSearch::Outcome::Found:
        break;
    }
    // The main window is found through the forms registry; when it is not loaded, nothing plays.
    MainWindowAccess *main = Forms::instance().mainWindow();
    if (!main)
        return;
    // Without a player the stream is skipped, but the web site is still handed to the main window.
    if (MediaPlayer *player = main->player())
        player->setURL(found.address.stream);
    main->setConnectWebsite(found.address.website);
}

void Favs::removeSelected()
{
    if (m_channel.isEmpty() || m_channel == QLatin1String("-")) {
        favstatus->setText(kNoItemSelected);
        return;
    }
    if (!askYesNo(this, kDelmessage + QLatin1Char('\n') + m_channel))
        return;
    AppError error;
    // remove writes an empty value; on failure the error is shown and the selection is kept.
    if (!FavouritesFile::remove(selectedSection(), m_channel, &error)) {
        showError(this, error);
        return;
    }
    // The removed name is no longer there to connect or remove.
    m_channel.clear();
    favstatus->setText(kSelected);
    // Re-reading the section drops the name whose value is now empty and returns the rows to the
    // top.
    showSection();
}
