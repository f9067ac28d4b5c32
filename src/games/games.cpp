/*
 * Builds the games window: a left column for finding and picking games, and an area where the
 * flash player shows the chosen game or the idle movie. The constructor builds the widgets,
 * applies captions, starts the idle movie, lays everything out and fills the categories.
 * layoutGameArea places each child by hand from the window size on every resize. A category choice
 * fills List1 through GameCatalogue, a name search selects a row, and Connect looks up that name's
 * location and plays it, while Stop returns to the idle movie. The player's ready state and
 * failures are written to the Status bar.
 */
#include "games/games.h"

#include "flash/flash_player.h"
#include "forms/main_window_widget.h"
#include "games/game_catalogue.h"
#include "main/art/art.h"
#include "platform/folders.h"
#include "settings/captions.h"
#include "widgets/picture_box.h"
#include "widgets/window_look.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The player sits inside Picture2 at (40, 24) and is 80 narrower and 72 lower than that area,
// which leaves a black margin around it.
constexpr int kIconSize = 36;
constexpr int kPlayerLeft = 40;
constexpr int kPlayerTop = 24;
constexpr int kPlayerWidthLoss = 80;
constexpr int kPlayerHeightLoss = 72;

// This is always item 0 of Combo1, and chooseCategory treats index 0 as every category whatever
// this text says.
const QString kShowAll = QStringLiteral("Show ALL Games");
const QString kClickToSelect = QStringLiteral("Click To Select");
const QString kReady = QStringLiteral("Status:Ready...");
const QString kListMissing = QStringLiteral("Error! Games List Missing Use Live Update");

QToolButton *pictureButton(const QString &name, const QString &art, const QString &caption,
                           QWidget *parent)
{
    QToolButton *button = WindowLook::pictureToolButton(name, Art::icon(art), kIconSize, parent);
    // Without focus the buttons never take keyboard focus from the search field or the list.
    button->setFocusPolicy(Qt::NoFocus);
    // This caption is only a first name; applyLanguage replaces it with the text of the matching
    // label.
    button->setAccessibleName(caption);
    button->setToolTip(caption);
    return button;
}

QLabel *caption(const QString &name, const QString &text, QWidget *parent,
                Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    return WindowLook::plainLabel(name, text, parent, alignment);
}

void setTextColour(QLabel *label, const QColor &colour, bool bold)
{
    // Colour goes through the palette's WindowText role and boldness through the font, so the
    // other font attributes stay as they are.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
}
} // namespace

Games::Games(QWidget *owner) : QWidget(owner, WindowLook::toolWindowFlags())
{
    setObjectName(QStringLiteral("Games"));
    // The window is deleted when closed, so each opening after a close builds a fresh window
    // through its factory.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Games"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setMinimumSize(kMinWidth, kMinHeight);
    WindowLook::applyDarkLook(this);
    WindowLook::centreOnFirstShow(this);
    Art::init();

    buildColumn();

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::VLine);
    Line1->setStyleSheet(QStringLiteral("color: #2E363E;"));

    statpictop = new PictureBox(this);
    statpictop->setObjectName(QStringLiteral("statpictop"));
    // Label5 shows "-|-" until connectSelected writes the name of the game being played.
    Label5 = caption(QStringLiteral("Label5"), QStringLiteral("-|-"), statpictop, Qt::AlignCenter);
    setTextColour(Label5, Qt::white, true);

    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setAutoFillBackground(true);
    QPalette areaPalette = Picture2->palette();
    areaPalette.setColor(QPalette::Window, Qt::black);
    Picture2->setPalette(areaPalette);

    statpic = new PictureBox(this);
    statpic->setObjectName(QStringLiteral("statpic"));
    Status = caption(QStringLiteral("Status"), QStringLiteral("Status:"), statpic);
    setTextColour(Status, Qt::black, true);

    // 1. captions, 2. the idle movie, 3. the bars, 4. categories, 5. all games.
    applyLanguage();
    // The player lives in Picture2, so the geometry layoutGameArea gives it is relative to that
    // area.
    FlashGame = createFlashPlayer(Picture2);
    FlashGame->setObjectName(QStringLiteral("FlashGame"));
    FlashGame->widget()->setObjectName(QStringLiteral("FlashGameWidget"));
    connect(FlashGame, &FlashPlayer::OnReadyStateChange, this, &Games::onReadyState);
    connect(FlashGame, &FlashPlayer::movieFailed, this, &Games::onMovieFailed);
    startIdleMovie();

    // The window starts at 1020 x 720, which is 226 and 163 more than the minimum size.
    resize(kMinWidth + 226, kMinHeight + 163);
    layoutGameArea();
    buildCategories();
    // Combo1's activated signal fires only on a user's choice, not on setCurrentIndex, so the
    // first fill is done here by calling chooseCategory directly. When the list could not be read
    // the combo is empty and List1 stays empty.
    if (Combo1->count() > 0) {
        Combo1->setCurrentIndex(0);
        chooseCategory(0);
    }
}

void Games::buildColumn()
{
    column = new QWidget(this);
    column->setObjectName(QStringLiteral("column"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(6);

    Picture1 = pictureButton(QStringLiteral("Picture1"), QStringLiteral("webtv"),
                             QStringLiteral("Return"), column);
    Label1 = caption(QStringLiteral("Label1"), QStringLiteral("Return"), column, Qt::AlignCenter);
    layout->addWidget(Picture1, 0, Qt::AlignHCenter);
    layout->addWidget(Label1);
    layout->addSpacing(10);

    Label2 = caption(QStringLiteral("Label2"), QStringLiteral("Search by Name"), column);
    SrchGame = new QLineEdit(column);
    SrchGame->setObjectName(QStringLiteral("SrchGame"));
    SrchGame->setAccessibleName(QStringLiteral("Search by Name"));
    SrchGame->setClearButtonEnabled(true);
    Label3 = caption(QStringLiteral("Label3"), QStringLiteral("Search by Type"), column);
    Combo1 = new QComboBox(column);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setAccessibleName(QStringLiteral("Search by Type"));
    Combo1->setPlaceholderText(kClickToSelect);
    layout->addWidget(Label2);
    layout->addWidget(SrchGame);
    layout->addSpacing(4);
    layout->addWidget(Label3);
    layout->addWidget(Combo1);
    layout->addSpacing(4);

    auto *countRow = new QHBoxLayout;
    Label4 = caption(QStringLiteral("Label4"), QStringLiteral("Games Found:"), column);
    Gmecount = caption(QStringLiteral("Gmecount"), QStringLiteral("-"), column);
    setTextColour(Gmecount, WindowLook::kAccent, true);
    countRow->addWidget(Label4);
    countRow->addWidget(Gmecount, 1);
    layout->addLayout(countRow);

    List1 = new QListWidget(column);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(QStringLiteral("Games"));
    List1->setUniformItemSizes(true);
    List1->setStyleSheet(
        QStringLiteral("QListWidget { background: #111518; color: white; border: 1px solid #2E363E;"
                       " border-radius: 3px; padding: 2px; outline: 0; }"
                       "QListWidget::item { padding: 3px 4px; border-radius: 2px; }"
                       "QListWidget::item:selected { background: #35C6B0; color: black; }"));
    layout->addWidget(List1, 1);

    auto *buttons = new QGridLayout;
    buttons->setContentsMargins(0, 6, 0, 0);
    Picture4 = pictureButton(QStringLiteral("Picture4"), QStringLiteral("stop"),
                             QStringLiteral("Stop"), column);
    Label7 = caption(QStringLiteral("Label7"), QStringLiteral("Stop"), column, Qt::AlignCenter);
    Picture3 = pictureButton(QStringLiteral("Picture3"), QStringLiteral("connect"),
                             QStringLiteral("Connect"), column);
    Label6 = caption(QStringLiteral("Label6"), QStringLiteral("Connect"), column, Qt::AlignCenter);
    buttons->addWidget(Picture4, 0, 0, Qt::AlignHCenter);
    buttons->addWidget(Label7, 1, 0);
    buttons->addWidget(Picture3, 0, 1, Qt::AlignHCenter);
    buttons->addWidget(Label6, 1, 1);
    layout->addLayout(buttons);

    // Return only closes the window; closeEvent brings the main window back.
    connect(Picture1, &QToolButton::clicked, this, &QWidget::close);
    connect(Picture3, &QToolButton::clicked, this, &Games::connectSelected);
    connect(Picture4, &QToolButton::clicked, this, &Games::stopGame);
    connect(Combo1, &QComboBox::activated, this, &Games::chooseCategory);
    connect(SrchGame, &QLineEdit::textChanged, this, &Games::searchByName);
    // The lambda drops the item argument, because a double click has already selected the item
    // that connectSelected reads.
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { connectSelected(); });
}

void Games::applyLanguage()
{
    // After applyCaptions has set the label texts, the buttons and fields take their tool tips and
    // accessible names from those labels, so they follow the chosen language.
    applyCaptions(this, QStringLiteral("Games"));
    Picture1->setAccessibleName(Label1->text());
    Picture1->setToolTip(Label1->text());
    Picture3->setAccessibleName(Label6->text());
    Picture3->setToolTip(Label6->text());
    Picture4->setAccessibleName(Label7->text());
    Picture4->setToolTip(Label7->text());
    SrchGame->setAccessibleName(Label2->text());
    Combo1->setAccessibleName(Label3->text());
}

QString Games::gameListFile()
{
    return Folders::appFile(QStringLiteral("Gme.dll"));
}

QString Games::idleMovie()
{
    return Folders::appFile(QStringLiteral("Game.swf"));
}

QString Games::statusText() const
{
    return Status->text();
}

void Games::setStatus(const QString &text)
{
    Status->setText(text);
}

void Games::startIdleMovie()
{
    FlashGame->setBackgroundColor(0);
    FlashGame->setAllowFullScreen(QStringLiteral("True"));
    FlashGame->setMovie(idleMovie());
    FlashGame->Play();
    FlashGame->setLoop(true);
}

void Games::buildCategories()
{
    // List2 is cleared first, so after a failed read categories() returns an empty list.
    Combo1->clear();
    List2.clear();
    AppError error;
    QStringList found;
    if (!GameCatalogue::categories(gameListFile(), &found, &error)) {
        // SubscriptOutOfRange gets the Live Update hint; any other error shows as "Error!
        // description:number".
        setStatus(error.number == ErrorNumber::SubscriptOutOfRange
                      ? kListMissing
                      : QStringLiteral("Error! ") + error.description + QLatin1Char(':') +
                            QString::number(error.number));
        return;
    }
    GameCatalogue::sortLikeListBox(found);
    List2 = found;
    Combo1->addItem(kShowAll);
    Combo1->addItems(List2);
    // With index -1 the placeholder shows, and the constructor then moves the combo to index 0.
    Combo1->setCurrentIndex(-1); // shows "Click To Select"
    setStatus(kReady);
}

void Games::chooseCategory(int index)
{
    // This guard rejects -1, which the combo holds while the placeholder is shown.
    if (index < 0 || index >= Combo1->count())
        return;
    List1->clear();
    const QString file = gameListFile();
    if (GameCatalogue::gameCount(file) == 0)
        return; // nothing read; the count keeps its text
    // Index 0 is "Show ALL Games", and a null category takes every game. Other items are category
    // texts from List2, matched exactly.
    const QString category = index == 0 ? QString() : Combo1->itemText(index);
    QStringList names = GameCatalogue::gameNames(file, category);
    GameCatalogue::sortLikeListBox(names);
    List1->addItems(names);
    // The count is taken after filling, so a repeated name is counted each time it appears.
    Gmecount->setText(QString::number(List1->count()));
}

void Games::searchByName(const QString &text)
{
    // The search runs over List1's current rows, so it finds only games of the chosen category, in
    // their sorted order.
    QStringList entries;
    entries.reserve(List1->count());
    for (int i = 0; i < List1->count(); ++i)
        entries << List1->item(i)->text();
    const int match = GameCatalogue::firstMatch(entries, text);
    // When nothing matches the selection is cleared, so Connect then does nothing.
    if (match < 0) {
        List1->clearSelection();
        List1->setCurrentRow(-1);
        return;
    }
    // In the list's default single selection mode setCurrentRow also selects the row, so Connect
    // plays the game the search found.
    List1->setCurrentRow(match);
    List1->scrollToItem(List1->item(match));
}

void Games::connectSelected()
{
    const QList<QListWidgetItem *> selected = List1->selectedItems();
    // Without a selected row the name is empty and nothing plays.
    const QString name = selected.isEmpty() ? QString() : selected.first()->text();
    if (name.isEmpty())
        return;
    QString location;
    // Every game sharing a name plays the one with the lowest number, since gameLocation stops at
    // the first match.
    if (!GameCatalogue::gameLocation(gameListFile(), name, &location))
        return;
    Label5->setText(name);
    FlashGame->setScaleMode(0);
    FlashGame->setMovie(location);
    FlashGame->Play();
    FlashGame->setLoop(true);
}

void Games::stopGame()
{
    FlashGame->StopPlay();
    // Stopping always restarts the idle movie and resets the status to Ready.
    startIdleMovie();
    setStatus(kReady);
}

QString Games::readyStateText(int state)
{
    switch (state) {
    case 0:
        return QStringLiteral("Status:Loading...");
    case 1:
        return QStringLiteral("Status:Uninitialized...");
    case 2:
        return QStringLiteral("Status:Loaded..");
    case 3:
        return QStringLiteral("Status:Loading Game...");
    case 4:
        return QStringLiteral("Status:Game ready..");
    // Any other state gives an empty text, which onReadyState ignores, so the last status stays.
    default:
        return QString();
    }
}

void Games::onReadyState(int state)
{
    const QString text = readyStateText(state);
    if (!text.isEmpty())
        setStatus(text);
}

void Games::onMovieFailed(const AppError &error)
{
    setStatus(statusErrorText(error));
}

void Games::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutGameArea();
}

// Example at 1020 x 720: the column is 200 x 720 at the origin, and the top bar starts at x 201
// and is 820 wide and 26 high. Picture2 sits at (201, 26) and is 819 x 668, and the player inside
// it is 739 x 596 at (40, 24).
void Games::layoutGameArea()
{
    const int w = width();
    const int h = height();
    const int x = kDividerX;
    column->setGeometry(0, 0, x, h);
    Line1->setGeometry(x, 0, 1, h);
    statpictop->setGeometry(x + 1, 0, w - x, kBarHeight);
    statpic->setGeometry(x + 1, h - kBarHeight, w + 1, kBarHeight);
    Label5->setGeometry(0, 0, statpictop->width(), kBarHeight);
    Status->setGeometry(10, 0, w - x - 20, kBarHeight);
    // std::max holds sizes at zero when the window is smaller than the two bars.
    const int areaHeight = std::max(0, h - 2 * kBarHeight);
    Picture2->setGeometry(x + 1, kBarHeight, std::max(0, w - x - 1), areaHeight);
    // The guard covers a layout made before the player is created.
    if (FlashGame) {
        FlashGame->widget()->setGeometry(kPlayerLeft, kPlayerTop,
                                         std::max(0, Picture2->width() - kPlayerWidthLoss),
                                         std::max(0, Picture2->height() - kPlayerHeightLoss));
    }
    paintBars();
}

void Games::paintBars()
{
    // A bar with no area is not painted.
    if (statpic->width() > 0 && statpic->height() > 0)
        paintBottomBar(statpic);
    if (statpictop->width() > 0 && statpictop->height() > 0)
        paintTopBar(statpictop);
}

void Games::closeEvent(QCloseEvent *event)
{
    // If a main window exists, it is shown again when this window closes.
    if (QWidget *main = mainWindowWidget())
        main->show();
    QWidget::closeEvent(event);
}
