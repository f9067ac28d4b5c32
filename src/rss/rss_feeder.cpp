/*
 * The reader window shows a list of feed files from the feed folder, the headlines of the chosen
 * feed, and an HTML view above them with either the header picture or the page written for the
 * chosen headline. Choosing a feed reads its address from its file, drops the previous headlines
 * and document, and starts a FeedFetch. The fetch's finished signal leads to listHeadlines(),
 * which parses the body into the FeedDocument held in m_document and fills the headline list in
 * the same order. Each way a load can end runs through finishLoad(), which re-enables the feed
 * list and emits headlinesListed. m_filling stops refills of the headline list from being taken as
 * a user choice.
 */
#include "rss/rss_feeder.h"

#include "html/html_view.h"
#include "rss/feed_document.h"
#include "rss/feed_fetch.h"
#include "rss/feed_icons.h"
#include "rss/rss_del_add.h"
#include "settings/captions.h"
#include "settings/settings_file.h"
#include "version.h"
#include "widgets/picture_box.h"
#include "widgets/window_look.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 660;
constexpr int kHeight = 640;
constexpr int kBarHeight = 24;
constexpr int kViewHeight = 250;

// Feedname's caption before any feed is chosen; openDeleteDialog() compares against it to tell
// that nothing was chosen.
const QString kNoFeed = QStringLiteral(":");
// Appended to the count, so 12 headlines show "12 Headline Feeds Found".
const QString kFound = QStringLiteral(" Headline Feeds Found");

// The disabled colour shows while fileFeeds is switched off during a load.
const QString kListStyle =
    QStringLiteral("QListWidget { background: #111518; color: white; border: 1px solid #2E363E;"
                   " border-radius: 3px; padding: 2px; outline: 0; }"
                   "QListWidget::item { padding: 3px 4px; border-radius: 2px; }"
                   "QListWidget::item:selected { background: #35C6B0; color: black; }"
                   "QListWidget:disabled { color: #707880; }");

using WindowLook::plainLabel;

QLabel *headingLabel(const QString &name, const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(name, text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QToolButton *pictureButton(const QString &name, const QIcon &icon, QWidget *parent)
{
    return WindowLook::pictureToolButton(name, icon, 34, parent);
}

QListWidget *listBox(const QString &name, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setUniformItemSizes(true);
    list->setStyleSheet(kListStyle);
    return list;
}

} // namespace

RSSFeeder::RSSFeeder(QWidget *owner) : QWidget(owner, WindowLook::toolWindowFlags())
{
    WindowLook::setUpFixedWindow(this, QStringLiteral("RSSFeeder"), QSize(kWidth, kHeight));
    buildControls();

    m_fetch = new FeedFetch(this);
    connect(m_fetch, &FeedFetch::finished, this, &RSSFeeder::onFetchFinished);

    applyLanguage();
    setWindowTitle(
        QStringLiteral("RSS Reader : (Tuneloom v%1)").arg(QLatin1String(tuneloom::kVersionText)));

    // The page is written once with empty fields, so it exists before anything navigates to it.
    // The feed folder is made before refreshFeeds() lists it, and m_cboCategory keeps its path,
    // which is "" when it cannot be made.
    FeedStore::writePage(m_shown);
    m_cboCategory = FeedStore::ensureFeedFolder();
    refreshFeeds();

    InternetB->setSilent(true);
    showHeaderPicture();
}

RSSFeeder::~RSSFeeder() = default;

void RSSFeeder::buildControls()
{
    // The bars come first: the status row lives inside the bottom bar, and the body is placed
    // between the two bars.
    const WindowLook::GradientBars bars = WindowLook::addGradientBars(this, kBarHeight);

    Label1 = plainLabel(QStringLiteral("Label1"), QStringLiteral("Status:"), bars.bottom);
    statusinfo = plainLabel(QStringLiteral("statusinfo"), QStringLiteral(">"), bars.bottom);
    for (QLabel *label : {Label1, statusinfo})
        WindowLook::applyBarTextLook(label);
    auto *statusRow = new QHBoxLayout(bars.bottom);
    statusRow->setContentsMargins(10, 0, 10, 0);
    statusRow->setSpacing(4);
    statusRow->addWidget(Label1);
    statusRow->addWidget(statusinfo, 1);
    // An ignored horizontal size policy lets a long status message be cut off instead of pushing
    // against the fixed-size window.
    statusinfo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    QWidget *body = WindowLook::addBodyBetweenBars(this, kBarHeight);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);

    InternetB = new HtmlView(body);
    InternetB->setObjectName(QStringLiteral("InternetB"));
    InternetB->setFixedHeight(kViewHeight);
    InternetB->setAccessibleName(QStringLiteral("Feed page"));
    InternetB->setStyleSheet(
        QStringLiteral("QTextBrowser { background: #000; border: 1px solid #2E363E; }"));
    column->addWidget(InternetB);
    // The view's status text goes to the same line that the dialogs and loads report to.
    connect(InternetB, &HtmlView::statusTextChange, this, &RSSFeeder::setStatusInfo);

    Feedname = headingLabel(QStringLiteral("Feedname"), kNoFeed, body);
    QPalette teal = Feedname->palette();
    teal.setColor(QPalette::WindowText, WindowLook::kAccent);
    Feedname->setPalette(teal);
    column->addWidget(Feedname);

    auto *lists = new QGridLayout;
    lists->setHorizontalSpacing(14);
    lists->setVerticalSpacing(4);
    // The feed list and the headline list share the width in the ratio 2 to 3.
    lists->setColumnStretch(0, 2);
    lists->setColumnStretch(1, 3);
    column->addLayout(lists, 1);

    lblSubscribed = headingLabel(QStringLiteral("lblSubscribed"),
                                 QStringLiteral("RSS Feeds (Please Select A Feed)"), body);
    Label18 = headingLabel(QStringLiteral("Label18"), QStringLiteral("Headlines"), body);
    fileFeeds = listBox(QStringLiteral("fileFeeds"), body);
    lstHeadlines = listBox(QStringLiteral("lstHeadlines"), body);
    lists->addWidget(lblSubscribed, 0, 0);
    lists->addWidget(Label18, 0, 1);
    lists->addWidget(fileFeeds, 1, 0);
    lists->addWidget(lstHeadlines, 1, 1);

    auto *feedFoot = new QHBoxLayout;
    feedFoot->setSpacing(4);
    Fee = plainLabel(QStringLiteral("Fee"), QStringLiteral("Feeds Added:"), body);
    Feedcount = plainLabel(QStringLiteral("Feedcount"), QStringLiteral("----"), body);
    Picture13 = pictureButton(QStringLiteral("Picture13"), FeedIcons::catalogue(), body);
    Picture1 = pictureButton(QStringLiteral("Picture1"), FeedIcons::add(), body);
    Picture2 = pictureButton(QStringLiteral("Picture2"), FeedIcons::remove(), body);
    Picture13->setToolTip(QStringLiteral("Search For New RSS Feeds"));
    Picture1->setToolTip(QStringLiteral("Add RSS Feed (Manual)"));
    Picture2->setToolTip(QStringLiteral("Delete Selected RSS Feed"));
    feedFoot->addWidget(Fee);
    feedFoot->addWidget(Feedcount);
    feedFoot->addStretch(1);
    feedFoot->addWidget(Picture13);
    feedFoot->addWidget(Picture1);
    feedFoot->addWidget(Picture2);
    lists->addLayout(feedFoot, 2, 0);

    auto *headFoot = new QHBoxLayout;
    headFoot->setSpacing(4);
    Label2 = plainLabel(QStringLiteral("Label2"), QStringLiteral("Headline Count:"), body);
    Headcount = plainLabel(QStringLiteral("Headcount"), QStringLiteral("----"), body);
    Command1 = new QPushButton(QStringLiteral("Close"), body);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setMinimumWidth(96);
    headFoot->addWidget(Label2);
    headFoot->addWidget(Headcount);
    headFoot->addStretch(1);
    headFoot->addWidget(Command1);
    lists->addLayout(headFoot, 2, 1);

    fileFeeds->setAccessibleName(lblSubscribed->text());
    lstHeadlines->setAccessibleName(Label18->text());

    // Both a click and an activation call chooseFeed(); when both fire for one double click, the
    // second call returns at isLoading() while the first fetch runs.
    connect(fileFeeds, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { chooseFeed(item->text()); });
    connect(fileFeeds, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { chooseFeed(item->text()); });
    // Row changes caused by clearing or refilling arrive while m_filling is set and are ignored; a
    // row of -1 means no current row.
    connect(lstHeadlines, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling && row >= 0)
            showHeadline(row);
    });
    connect(Picture13, &QToolButton::clicked, this, &RSSFeeder::openCatalogue);
    connect(Picture1, &QToolButton::clicked, this, &RSSFeeder::openAddDialog);
    connect(Picture2, &QToolButton::clicked, this, &RSSFeeder::openDeleteDialog);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
}

void RSSFeeder::applyLanguage()
{
    applyCaptions(this, QStringLiteral("RSSFeeder"));
    // The picture buttons show no text, so their accessible names are taken from their tooltips
    // after captions are applied.
    for (QToolButton *button : {Picture13, Picture1, Picture2})
        button->setAccessibleName(button->toolTip());
    fileFeeds->setAccessibleName(lblSubscribed->text());
    lstHeadlines->setAccessibleName(Label18->text());
}

QString RSSFeeder::headerPictureUrl()
{
    return SettingsFile::contentServer() + QStringLiteral("/LiveV2/TNLMrssReader.jpg");
}

void RSSFeeder::showHeaderPicture()
{
    // The view shows pages; the picture stands on a page of its own.
    const QString picture = QUrl(headerPictureUrl()).toString(QUrl::FullyEncoded);
    InternetB->navigate(QStringLiteral("about:<html><body bgcolor=\"#000000\">"
                                       "<p align=\"center\"><img src=\"%1\"></p></body></html>")
                            .arg(picture.toHtmlEscaped()));
}

QString RSSFeeder::feedName() const
{
    return Feedname->text();
}

void RSSFeeder::setStatusInfo(const QString &text)
{
    statusinfo->setText(text);
}

QString RSSFeeder::statusInfo() const
{
    return statusinfo->text();
}

// The chosen feed is kept by name across the refill. If "News" was chosen and the folder now lists
// "Art" and "News", row 1 is chosen again; a name that has gone leaves no row chosen.
void RSSFeeder::refreshFeeds()
{
    const QListWidgetItem *current = fileFeeds->currentItem();
    const QString chosen = current ? current->text() : QString();
    const QStringList names = FeedStore::feedNames(m_cboCategory);
    fileFeeds->clear();
    fileFeeds->addItems(names);
    const int row = names.indexOf(chosen);
    if (row >= 0)
        fileFeeds->setCurrentRow(row);
    Feedcount->setText(QString::number(names.size()));
}

void RSSFeeder::clearHeadlines()
{
    // The flag is set around the clear so the row-change signals it causes do not open a headline.
    m_filling = true;
    lstHeadlines->clear();
    m_filling = false;
}

bool RSSFeeder::isLoading() const
{
    return m_fetch->isRunning();
}

void RSSFeeder::chooseFeed(const QString &name)
{
    // A new feed cannot be chosen while a fetch runs, so one load never overlaps another.
    if (isLoading())
        return; // one feed at a time
    Feedname->setText(name);
    // The address comes from the feed file's first line; "" when the file cannot be read. The
    // refresh then also picks up feed files added or removed outside this window.
    m_addressLine = FeedStore::readFeedAddress(m_cboCategory + QLatin1Char('/') + name);
    m_cboAddress = m_addressLine;
    refreshFeeds();
    loadFeed();
}

void RSSFeeder::loadFeed()
{
    clearHeadlines();
    // The shown headline and the document are dropped before the fetch, so showHeadline() cannot
    // open a headline from the previous feed while the new one loads.
    m_shown = FeedStore::Headline{};
    m_document.reset();
    // An unreadable or empty feed file ends the load at once with a count of 0, and no fetch is
    // started.
    if (m_cboAddress.isEmpty()) {
        setStatusInfo(QStringLiteral("Status:RSS-No URL Found"));
        finishLoad(0);
        return;
    }
    // The feed list stays disabled until finishLoad(), and Headcount shows "----" until then.
    fileFeeds->setEnabled(false);
    setStatusInfo(QStringLiteral("Status:RSS-Loading Feed..."));
    Headcount->setText(QStringLiteral("----"));
    m_fetch->start(m_cboAddress);
}

void RSSFeeder::onFetchFinished(bool ok, const QString &error)
{
    if (!ok) {
        // The fetch's error text is shown after "Status:RSS-", and the load ends with a count of
        // 0.
        setStatusInfo(QStringLiteral("Status:RSS-") + error);
        finishLoad(0);
        return;
    }
    listHeadlines(m_fetch->takeBody(), m_fetch->contentType());
}

void RSSFeeder::listHeadlines(QByteArray body, const QByteArray &contentType)
{
    clearHeadlines();
    // The document is built in a local and moved into m_document only after it parses, so a failed
    // parse leaves no document for showHeadline() to use.
    auto document = std::make_unique<FeedDocument>();
    QString error;
    if (!document->load(std::move(body), contentType, &error)) {
        m_document.reset();
        setStatusInfo(QStringLiteral("Status:RSS-") + error);
        finishLoad(0);
        return;
    }
    m_filling = true;
    // The titles are added in the document's order, so list row n is headline n, which
    // showHeadline() depends on.
    lstHeadlines->addItems(document->titles());
    m_filling = false;
    m_document = std::move(document);
    const int count = m_document->count();
    setStatusInfo(QString::number(count) + kFound);
    finishLoad(count);
}

void RSSFeeder::finishLoad(int count)
{
    // The only place that re-enables the feed list after a load; count is 0 for each failed load.
    fileFeeds->setEnabled(true);
    Headcount->setText(QString::number(count));
    emit headlinesListed(count);
}

void RSSFeeder::showHeadline(int index)
{
    // The index is checked against the document because the list row may have no document entry,
    // for example after a failed load.
    if (!m_document || index < 0 || index >= m_document->count())
        return;
    m_shown = m_document->headline(index);
    // If the page cannot be written, the view keeps its previous content instead of navigating.
    if (!FeedStore::writePage(m_shown)) {
        setStatusInfo(QStringLiteral("Status:RSS-The page could not be written"));
        return;
    }
    InternetB->navigate(FeedStore::pagePath());
}

void RSSFeeder::openCatalogue()
{
    Forms::instance().show(QStringLiteral("RSSSearch"), this);
}

void RSSFeeder::openAddDialog()
{
    // If the form registry yields no RSSDelAdd, the click does nothing.
    if (auto *dialog =
            qobject_cast<RSSDelAdd *>(Forms::instance().form(QStringLiteral("RSSDelAdd"), this)))
        dialog->openAdd();
}

void RSSFeeder::openDeleteDialog()
{
    // Feedname still holding kNoFeed means no feed has been chosen since the window opened.
    if (Feedname->text() == kNoFeed) {
        setStatusInfo(QStringLiteral("No RSS Feed Selected To Delete"));
        return;
    }
    if (auto *dialog =
            qobject_cast<RSSDelAdd *>(Forms::instance().form(QStringLiteral("RSSDelAdd"), this)))
        dialog->openDelete(Feedname->text());
}
