/*
 * Downloads the feed catalogue into a file as soon as the window is built, then lists its feed
 * names with a tick box each and turns the ticked ones into feeds. The constructor lays out the
 * controls, wires the transfer's progress and finish signals, and only then starts the download.
 * Progress moves the bar and cancels the transfer past kMaxBytes; finishing leads through
 * onDownloadFinished to listCatalogue, which fills the list and emits catalogueListed. Command1
 * runs addSelected, which reads the catalogue file again for each ticked name, creates its feeds,
 * asks the reader to refresh and closes the window.
 */
#include "rss/rss_search.h"

#include "net/download_to_file.h"
#include "net/http_transfer.h"
#include "platform/app_error.h"
#include "platform/folders.h"
#include "rss/feed_catalogue.h"
#include "rss/feed_store.h"
#include "rss/rss_feeder.h"
#include "settings/captions.h"
#include "settings/settings_file.h"
#include "widgets/picture_box.h"
#include "widgets/window_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Fixed window size. kBarHeight goes to both the gradient bars and the body placement, so the body
// fits exactly between the bars.
constexpr int kWidth = 420;
constexpr int kHeight = 430;
constexpr int kBarHeight = 18;

const QString kRetrieving = QStringLiteral("Status:Retrieving RSS Data From Server...Please Wait");

// Formats an error as "Error:<description>:<number>" for the status label.
QString errorStatus(const AppError &error)
{
    return QStringLiteral("Error:") + error.description + QLatin1Char(':') +
           QString::number(error.number);
}

// Orders names ignoring case and breaks a tie with the case-sensitive comparison, so names that
// differ only in case still get a fixed order: "abc" and "ABC" compare equal without case, then
// "ABC" < "abc" because 'A' sorts before 'a', so "ABC" comes first.
bool lessWithoutCase(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}
} // namespace

RSSSearch::RSSSearch(QWidget *owner)
    : QWidget(owner, WindowLook::toolWindowFlags()), m_reader(qobject_cast<RSSFeeder *>(owner))
{
    WindowLook::setUpFixedWindow(this, QStringLiteral("RSSSearch"), QSize(kWidth, kHeight));
    setWindowTitle(QStringLiteral("RSS Search"));
    WindowLook::addGradientBars(this, kBarHeight);

    QWidget *body = WindowLook::addBodyBetweenBars(this, kBarHeight);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);

    Label1 = new QLabel(
        QStringLiteral("Please Tick The RSS Feeds You Would Like to Add To Tuneloom"), body);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    column->addWidget(Label1);

    List1 = new QListWidget(body);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setUniformItemSizes(true);
    List1->setAccessibleName(Label1->text());
    List1->setStyleSheet(QStringLiteral(
        "QListWidget { background: #111518; color: white; border: 1px solid #2E363E;"
        " border-radius: 3px; padding: 2px; outline: 0; }"
        "QListWidget::item { padding: 3px 4px; }"
        "QListWidget::item:selected { background: #35C6B0; color: black; }"
        "QListWidget::indicator { width: 10px; height: 10px; border: 1px solid #9AA4AE;"
        " border-radius: 2px; background: #0B0E10; }"
        "QListWidget::indicator:checked { background: #35C6B0;"
        " border-color: #E9EDF1; }"));
    column->addWidget(List1, 1);

    ProgressBar1 = new QProgressBar(body);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(10);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setAccessibleName(QStringLiteral("Progress"));
    column->addWidget(ProgressBar1);

    status = new QLabel(QStringLiteral("-"), body);
    status->setObjectName(QStringLiteral("status"));
    status->setTextFormat(Qt::PlainText);
    status->setAlignment(Qt::AlignCenter);
    // The Ignored horizontal policy keeps a long status text from asking the layout for more width
    // than the fixed window has.
    status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(status);

    auto *buttons = new QHBoxLayout;
    Command2 = new QPushButton(QStringLiteral("Cancel"), body);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("ADD Selected Feeds Now"), body);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setMinimumWidth(96);
    Command1->setMinimumWidth(180);
    Command1->setDefault(true);
    buttons->addWidget(Command2);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    column->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &RSSSearch::addSelected);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    // Runs after every control has its objectName, since the caption rows for "RSSSearch" find
    // Command1, Command2 and List1 by those names.
    applyLanguage();

    // Runs before the download starts writing to FeedCatalogue::path().
    Folders::ensureUserDataFolder();
    RSSDownload = new DownloadToFile(this);
    RSSDownload->setObjectName(QStringLiteral("RSSDownload"));
    RSSDownload->setStatusText(QStringLiteral("Status:"), QStringLiteral(" Complete : RSS Data"));
    // Any change of the transfer's state puts the retrieving message back in the status.
    connect(RSSDownload->transfer(), &HttpTransfer::stateChanged, this,
            [this] { setStatus(kRetrieving); });
    connect(RSSDownload, &DownloadToFile::progress, this,
            [this](qint64 written, qint64 maximum, const QString &text) {
                // m_tooLarge makes a failed finish report the size limit instead of the transfer's
                // own error text.
                if (written > kMaxBytes) {
                    m_tooLarge = true;
                    RSSDownload->cancel();
                    return;
                }
                if (maximum > 0) {
                    // The bar counts in per mille: its range is an int.
                    ProgressBar1->setRange(0, 1000);
                    // Clamping written to maximum keeps the value at most 1000. For example,
                    // 3,000,000 of 12,000,000 bytes gives 3,000,000 * 1000 / 12,000,000 = 250.
                    // When maximum is not positive, the bar keeps its last value.
                    ProgressBar1->setValue(int(qMin<qint64>(written, maximum) * 1000 / maximum));
                }
                if (!text.isEmpty())
                    setStatus(text);
            });
    connect(RSSDownload, &DownloadToFile::finished, this, &RSSSearch::onDownloadFinished);
    // Start comes last, so every handler above is connected before the transfer can signal.
    RSSDownload->start(catalogueUrl(), FeedCatalogue::path());
}

RSSSearch::~RSSSearch() = default;

void RSSSearch::applyLanguage()
{
    // "RSSSearch" selects this window's table in CaptionTables.
    applyCaptions(this, QStringLiteral("RSSSearch"));
}

QString RSSSearch::catalogueUrl()
{
    return (SettingsFile::contentServer() + QStringLiteral("/LiveV2/RSS.bin")).trimmed();
}

QString RSSSearch::statusText() const
{
    return status->text();
}

void RSSSearch::setStatus(const QString &text)
{
    status->setText(text);
}

RSSFeeder *RSSSearch::reader() const
{
    // m_reader is null when the owner is not an RSSFeeder or has since been destroyed. In that
    // case the loaded "RSSFeeder" form, if any, is used.
    if (m_reader)
        return m_reader;
    return qobject_cast<RSSFeeder *>(Forms::instance().loaded(QStringLiteral("RSSFeeder")));
}

void RSSSearch::onDownloadFinished(bool ok, const QString &error)
{
    if (!ok) {
        setStatus(QStringLiteral("Status:RSS Data Not Retrieved: ") +
                  (m_tooLarge ? QStringLiteral("The catalogue is larger than 16 MB") : error));
        emit catalogueListed(-1);
        return;
    }
    // A 0..1 range with value 1 shows a full bar, whether or not progress ever saw a total size.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(1);
    listCatalogue();
}

void RSSSearch::listCatalogue()
{
    setStatus(QStringLiteral("Reading RSS Data....."));
    QStringList keys, values;
    QStringList names;
    // When the catalogue cannot be read, names stays empty: the list is cleared, the status reads
    // "0 Feeds Listed" and catalogueListed gets 0, not the -1 used for a failed transfer.
    if (FeedCatalogue::readEntries(FeedCatalogue::path(), keys, values))
        names = FeedCatalogue::names(keys, values);
    std::stable_sort(names.begin(), names.end(), lessWithoutCase);
    List1->clear();
    for (const QString &name : std::as_const(names)) {
        auto *item = new QListWidgetItem(name, List1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    setStatus(QString::number(names.size()) + QStringLiteral(" Feeds Listed"));
    emit catalogueListed(int(names.size()));
}

void RSSSearch::addSelected()
{
    // Rows are handled top to bottom. The first error stops the loop, leaving the error in the
    // status and the window open, while feeds already created for earlier rows stay. With nothing
    // ticked, the loop does nothing and the window still reports success and closes.
    for (int row = 0; row < List1->count(); ++row) {
        const QListWidgetItem *item = List1->item(row);
        if (item->checkState() != Qt::Checked)
            continue;
        const QString name = item->text();
        setStatus(QStringLiteral("Creating Feed ") + name);
        QStringList keys, values;
        if (!FeedCatalogue::readEntries(FeedCatalogue::path(), keys, values)) {
            setStatus(errorStatus(AppError::fromNumber(ErrorNumber::FileNotFound)));
            return;
        }
        bool lastLine = false;
        const QStringList addresses = FeedCatalogue::addressesFor(values, name, &lastLine);
        for (const QString &address : addresses) {
            if (const auto error = FeedStore::createFeed(name, address)) {
                setStatus(errorStatus(*error));
                return;
            }
        }
        // This check comes after the addresses are created, so any feeds made for this name remain
        // when it stops the loop.
        if (lastLine) {
            // The name stands on the last line: there is no address after it.
            setStatus(errorStatus(AppError::fromNumber(ErrorNumber::SubscriptOutOfRange)));
            return;
        }
    }
    setStatus(QStringLiteral("NEW RSS Feeds Now Added..."));
    // The reader is asked to refresh only after every ticked row went through. reader() may find
    // none, and the window closes either way.
    if (RSSFeeder *r = reader())
        r->refreshFeeds();
    close();
}
