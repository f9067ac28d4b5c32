/*
 * Drives the Live Update window through one chain of asynchronous steps: openingSequence fetches
 * the manifest, its finish handler fetches the signature with the same downloader, verifyManifest
 * checks both and saves the checked bytes, and buildList fills List1 from them. Download then
 * starts the program installer, or queues the ticked entries for processQueue to fetch, checksum
 * and install one at a time. Each finished transfer calls back into that queue. Any failing step
 * ends in failed, and m_closing makes late finish handlers and progress updates return early.
 */
#include "update/live_update.h"

#include "main/art/art.h"
#include "net/download_to_file.h"
#include "net/http_transfer.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "settings/captions.h"
#include "settings/settings_file.h"
#include "sign/minisign.h"
#include "sign/sha256.h"
#include "text/plain_file_name.h"
#include "update/install_file.h"
#include "widgets/picture_box.h"
#include "widgets/window_look.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

static void initUpdateArt()
{
    // The pictures live in a static library, whose unreferenced objects the
    // linker would drop.
    Q_INIT_RESOURCE(update_art);
}

namespace {
constexpr int kWidth = 480;
constexpr int kHeight = 372;
constexpr int kBarHeight = 22;
constexpr int kPictureSize = 52;

// The status line shows this until the first transfer reports a state change.
const QString kBuiltInStatus = QStringLiteral("Live Update : Updates Found ");
const QString kRetrieving =
    QStringLiteral("Live Update:Retrieving Update Information From Server...Please Wait");
const QString kReading = QStringLiteral("Live Update:Reading Update Data.....");
const QString kNoUpdates = QStringLiteral("Live Update: No Updates Found At This Time");
const QString kPleaseWait = QStringLiteral("Live Update:Please Wait....");
const QString kInstalling = QStringLiteral("Live Update: Installing Update....");
const QString kInstalled = QStringLiteral("Live Update: Update Installed...");
const QString kAllInstalled = QStringLiteral("Live Update: All Selected Updates Installed");

const QColor kStatusColour(Qt::white);
const QColor kFailColour(0xFF, 0x7A, 0x7A);

// The verified manifest is saved under this name and read back by buildList; it is deleted and
// rewritten on every opening.
const QString kManifestName = QStringLiteral("Updt.dll");
// The manifest and its signature wait here until the signature is checked.
const QString kUnverifiedManifest = QStringLiteral("V2Update.bin");
const QString kUnverifiedSignature = QStringLiteral("V2Update.bin.minisig");

// This value is read only by buildWindow, so a change affects windows built later and not ones
// already open.
int transferTimeoutMs = 30000;

// For a count of 3 this gives "Live Update: 3 Updates / Additional Content  Found", with the
// double space kept as written.
QString foundText(int count)
{
    return QStringLiteral("Live Update: ") + QString::number(count) +
           QStringLiteral(" Updates / Additional Content  Found");
}

// The size is checked before reading and again after, so neither the reported size nor the bytes
// actually read can exceed the limit. A missing or unreadable file gives false.
bool readSmallFile(const QString &path, qint64 limit, QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return false;
    bytes = file.readAll();
    return bytes.size() <= limit;
}
} // namespace

// Order matters here: the controls must exist before the captions are applied to them, and the
// first download starts only once both are in place.
LiveUpdate::LiveUpdate(QWidget *owner) : QWidget(owner, WindowLook::toolWindowFlags())
{
    Art::init();
    initUpdateArt();
    WindowLook::setUpFixedWindow(this, QStringLiteral("LiveUpdate"), QSize(kWidth, kHeight));
    setWindowTitle(QStringLiteral("Live Update"));
    setWindowIcon(Art::icon(QStringLiteral("liveupdate")));
    buildWindow();
    applyLanguage();
    openingSequence();
}

LiveUpdate::~LiveUpdate()
{
    m_closing = true;
    // The transfers end with the window; their notifications must not reach
    // a half-destroyed window.
    for (DownloadToFile *d : {UpdateDownload, FileDown, ChannelDownload}) {
        // The progress callbacks and both kinds of signal connection are cut before cancelling,
        // because cancel may itself report progress or a finish.
        d->setProgressCallback({});
        disconnect(d, nullptr, this, nullptr);
        disconnect(d->transfer(), nullptr, this, nullptr);
        d->cancel();
    }
}

void LiveUpdate::buildWindow()
{
    WindowLook::addGradientBars(this, kBarHeight);

    QWidget *body = WindowLook::addBodyBetweenBars(this, kBarHeight);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    Picture1 = new PictureBox(body);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedSize(kPictureSize, kPictureSize);
    Picture1->setPicture(Art::pixmap(QStringLiteral("liveupdate"),
                                     QSize(kPictureSize, kPictureSize), devicePixelRatioF()));
    Picture1->setAccessibleName(QStringLiteral("Live Update"));
    header->addWidget(Picture1, 0, Qt::AlignTop);

    // The status text stays plain text, so a server-supplied error string can never be read as
    // rich text.
    Status = new QLabel(kBuiltInStatus, body);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setTextFormat(Qt::PlainText);
    Status->setWordWrap(true);
    Status->setMinimumHeight(kPictureSize);
    Status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont statusFont = Status->font();
    statusFont.setBold(true);
    Status->setFont(statusFont);
    header->addWidget(Status, 1);
    column->addLayout(header);

    List1 = new QListWidget(body);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(QStringLiteral("Available updates"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setStyleSheet(
        QStringLiteral("QListWidget { background: #111518; color: white; border: 1px solid #2E363E;"
                       " border-radius: 3px; padding: 4px; outline: 0; }"
                       "QListWidget::item { padding: 5px 4px; border-radius: 2px; }"
                       "QListWidget::item:selected { background: #12302B; color: white; }"
                       // The style's own boxes are drawn black on black here.
                       "QListWidget::indicator { width: 16px; height: 16px; }"
                       "QListWidget::indicator:unchecked { image: url(:/update/box.svg); }"
                       "QListWidget::indicator:checked { image: url(:/update/tick.svg); }"));
    // A double click or Enter on a row ticks it, not only a click on the box.
    connect(List1, &QListWidget::itemActivated, this, [](QListWidgetItem *item) {
        // This toggles the row that was activated, whichever state it had.
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    column->addWidget(List1, 1);

    ProgressBar1 = new QProgressBar(body);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(QStringLiteral("Progress"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(10);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setStyleSheet(
        QStringLiteral("QProgressBar { background: #111518; border: 1px solid #2E363E;"
                       " border-radius: 3px; }"
                       "QProgressBar::chunk { background: #35C6B0; border-radius: 2px; }"));
    column->addWidget(ProgressBar1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    Command3 = new QPushButton(QStringLiteral("Cancel"), body);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setMinimumWidth(100);
    Command1 = new QPushButton(QStringLiteral("Download"), body);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setMinimumWidth(120);
    Command1->setDefault(true);
    buttons->addWidget(Command3);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    column->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &LiveUpdate::download);
    connect(Command3, &QPushButton::clicked, this, &LiveUpdate::cancel);

    // This is a one-second timer; tick closes the window on its second timeout, about two seconds
    // after it starts.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &LiveUpdate::tick);

    // UpdateDownload serves both the manifest and its signature in turn, and m_fetchingSignature
    // tells which one is running. FileDown carries only the program installer, and ChannelDownload
    // carries the content files.
    UpdateDownload = new DownloadToFile(this);
    UpdateDownload->setObjectName(QStringLiteral("UpdateDownload"));
    UpdateDownload->setStatusText(QStringLiteral("Status:"),
                                  QStringLiteral(" Complete : Update Information"));
    FileDown = new DownloadToFile(this);
    FileDown->setObjectName(QStringLiteral("FileDown"));
    FileDown->setStatusText(QStringLiteral("Live Update: "),
                            QStringLiteral(" Complete : Software Update"));
    ChannelDownload = new DownloadToFile(this);
    ChannelDownload->setObjectName(QStringLiteral("ChannelDownload"));
    ChannelDownload->setStatusText(QStringLiteral("Live Update: "),
                                   QStringLiteral(" Complete : Media Content Update"));

    // Each downloader takes its timeout once, here.
    for (DownloadToFile *d : {UpdateDownload, FileDown, ChannelDownload})
        d->setTimeout(transferTimeoutMs);

    // Every state of the manifest slot shows the retrieving text; progress
    // texts replace it as the body arrives.
    connect(UpdateDownload->transfer(), &HttpTransfer::stateChanged, this, [this] {
        if (!m_closing)
            setStatus(kRetrieving);
        Folders::ensureUserDataFolder();
    });
    // The limit depends on which file is arriving. Once a size passes it, one cancel is queued
    // rather than made from inside the callback, and m_tooBig stops any more being queued. The
    // finish handler then uses that flag to explain the failure.
    UpdateDownload->setProgressCallback([this](qint64 value, qint64 maximum, const QString &text) {
        const qint64 limit = m_fetchingSignature ? kMaxSignatureBytes : kMaxManifestBytes;
        if (value > limit || maximum > limit) {
            if (!m_tooBig) {
                m_tooBig = true;
                QMetaObject::invokeMethod(
                    this, [this] { UpdateDownload->cancel(); }, Qt::QueuedConnection);
            }
            return;
        }
        setProgress(value, maximum, text);
    });
    const auto progress = [this](qint64 value, qint64 maximum, const QString &text) {
        setProgress(value, maximum, text);
    };
    FileDown->setProgressCallback(progress);
    ChannelDownload->setProgressCallback(progress);
    // Both manifest and signature finish here; the flag set by fetchSignature or openingSequence
    // decides which handler gets the result.
    connect(UpdateDownload, &DownloadToFile::finished, this, [this](bool ok, const QString &e) {
        if (m_fetchingSignature)
            signatureArrived(ok, e);
        else
            manifestArrived(ok, e);
    });
    connect(FileDown, &DownloadToFile::finished, this, &LiveUpdate::installerArrived);
    connect(ChannelDownload, &DownloadToFile::finished, this, &LiveUpdate::contentArrived);
}

void LiveUpdate::applyLanguage()
{
    applyCaptions(this, QStringLiteral("LiveUpdate"));
    // The accessible names copy whatever caption applyCaptions has just set, so they follow the
    // chosen language.
    Command1->setAccessibleName(Command1->text());
    Command3->setAccessibleName(Command3->text());
}

void LiveUpdate::setTransferTimeout(int ms)
{
    transferTimeoutMs = ms;
}

QString LiveUpdate::manifestUrl()
{
    return SettingsFile::contentServer() + QStringLiteral("/LiveV2/V2Update.bin");
}

QString LiveUpdate::signatureUrl()
{
    // The signature lives beside the manifest, under the same address with ".minisig" appended.
    return manifestUrl() + QStringLiteral(".minisig");
}

QString LiveUpdate::tempFolder()
{
    return Folders::userDataFile(QStringLiteral("Temp"));
}

QString LiveUpdate::installerPath()
{
    return tempFolder() + QStringLiteral("/LoomUpdate.exe");
}

QString LiveUpdate::statusText() const
{
    return Status->text();
}

QStringList LiveUpdate::entries() const
{
    QStringList texts;
    for (int i = 0; i < List1->count(); ++i)
        texts << List1->item(i)->text();
    return texts;
}

void LiveUpdate::setEntryChecked(int row, bool checked)
{
    // A row outside the list gives no item, so the call does nothing.
    if (QListWidgetItem *item = List1->item(row))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool LiveUpdate::isBusy() const
{
    // m_installing keeps the window busy while installFile copies into the application folder, a
    // step with no transfer running. This stops a second Download press from starting meanwhile.
    return UpdateDownload->isRunning() || FileDown->isRunning() || ChannelDownload->isRunning() ||
           m_installing;
}

// The colour is reset on every call, so one failure colour does not carry over to the next
// ordinary text. Each text is also reported through statusShown.
void LiveUpdate::setStatus(const QString &text, bool failure)
{
    QPalette pal = Status->palette();
    pal.setColor(QPalette::WindowText, failure ? kFailColour : kStatusColour);
    Status->setPalette(pal);
    Status->setText(text);
    emit statusShown(text);
}

// For example, value 1500 of maximum 3000 gives 1500 * 1000 / 3000 = 500, so the bar shows half.
// When the maximum is unknown (zero or less), the bar is left as it was and only the text is
// shown.
void LiveUpdate::setProgress(qint64 value, qint64 maximum, const QString &text)
{
    if (m_closing)
        return;
    // The bar counts in per mille so bodies past 2 GB fit its int range.
    if (maximum > 0) {
        ProgressBar1->setRange(0, 1000);
        ProgressBar1->setValue(int(std::clamp<qint64>(value * 1000 / maximum, 0, 1000)));
    }
    if (!text.isEmpty())
        setStatus(text);
}

// Clearing the queue stops processQueue from going on to the next entry after a failure. Cancel is
// enabled again because download disabled it.
void LiveUpdate::failed(const QString &text)
{
    chalist.clear();
    m_installing = false;
    ProgressBar1->setValue(0);
    setStatus(text, true);
    Command3->setEnabled(true);
    emit stopped();
}

void LiveUpdate::removeManifestDownloads()
{
    QFile::remove(Folders::userDataFile(kUnverifiedManifest));
    QFile::remove(Folders::userDataFile(kUnverifiedSignature));
}

// Leftovers of an earlier run are deleted first, so an old installer or manifest can never be
// mistaken for one fetched now.
void LiveUpdate::openingSequence()
{
    Folders::ensureUserDataFolder();
    tcount = 0;
    QFile::remove(installerPath());
    QFile::remove(Folders::userDataFile(kManifestName));
    removeManifestDownloads();

    // Without the publisher's key nothing could be checked: fail closed
    // before anything is fetched.
    Minisign::PublicKey key;
    QString keyError;
    // The key is parsed here only to fail early; verifyManifest passes the configured text to
    // Minisign::verify again.
    if (!Minisign::parsePublicKey(SettingsFile::updatePublicKey(), key, &keyError)) {
        failed(QStringLiteral("Live Update: Updates Cannot Be Checked : ") + keyError);
        return;
    }
    // Both flags are reset before each start, because the finish handler and the size callback
    // read them to route and explain the result.
    m_fetchingSignature = false;
    m_tooBig = false;
    UpdateDownload->start(manifestUrl().trimmed(), Folders::userDataFile(kUnverifiedManifest));
}

void LiveUpdate::manifestArrived(bool ok, const QString &error)
{
    if (m_closing)
        return;
    if (!ok) {
        // When the size limit caused the cancel, that reason is shown instead of the transfer's
        // own cancellation message.
        const QString reason =
            m_tooBig ? QStringLiteral("The update information is too large") : error;
        removeManifestDownloads();
        failed(QStringLiteral("Live Update: Unable To Retrieve Update Information : ") + reason);
        return;
    }
    fetchSignature();
}

void LiveUpdate::fetchSignature()
{
    // The flag is set before start, so the size callback applies the signature limit from the
    // first byte.
    m_fetchingSignature = true;
    m_tooBig = false;
    UpdateDownload->start(signatureUrl().trimmed(), Folders::userDataFile(kUnverifiedSignature));
}

void LiveUpdate::signatureArrived(bool ok, const QString &error)
{
    // The flag is cleared even when closing, so the shared slot is routed as a manifest again next
    // time.
    m_fetchingSignature = false;
    if (m_closing)
        return;
    if (!ok) {
        const QString reason = m_tooBig ? QStringLiteral("The signature file is too large") : error;
        removeManifestDownloads();
        failed(QStringLiteral("Live Update: Update Information Is Not Signed : ") + reason);
        return;
    }
    verifyManifest();
}

void LiveUpdate::verifyManifest()
{
    QByteArray manifest;
    QByteArray signature;
    // The signature is read only if the manifest was read. Both unverified files are then deleted
    // whatever the outcome, so nothing unchecked stays on disk.
    const bool read =
        readSmallFile(Folders::userDataFile(kUnverifiedManifest), kMaxManifestBytes, manifest) &&
        readSmallFile(Folders::userDataFile(kUnverifiedSignature), kMaxSignatureBytes, signature);
    removeManifestDownloads();
    if (!read) {
        failed(QStringLiteral("Live Update: Unable To Retrieve Update Information : ") +
               QStringLiteral("The downloaded files could not be read"));
        return;
    }
    const Minisign::Result result =
        Minisign::verify(manifest, signature, SettingsFile::updatePublicKey());
    if (!result.ok) {
        failed(QStringLiteral("Live Update: Update Information Refused : ") + result.error);
        return;
    }
    // Only the bytes that were checked become the local manifest.
    QSaveFile file(Folders::userDataFile(kManifestName));
    // With the direct-write fallback turned off, a failed save leaves no partly written manifest
    // under the name buildList reads.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(manifest) != manifest.size() ||
        !file.commit()) {
        failed(QStringLiteral("Live Update: Unable To Save Update Information : ") +
               file.errorString());
        return;
    }
    buildList();
}

void LiveUpdate::buildList()
{
    Command3->setEnabled(true);
    List1->clear();
    setStatus(kReading);
    m_manifest = UpdateManifest::read(Folders::userDataFile(kManifestName));
    const UpdateList list =
        buildUpdateList(m_manifest, Folders::appFolder(), UpdateVersions::programVersionText(),
                        SettingsFile::contentRating());
    // The item numbers are kept because list entries are only texts; processQueue matches an entry
    // back to an item by its text together with one of these numbers.
    m_listedItems = list.itemNumbers;
    for (const QString &entry : list.entries) {
        auto *item = new QListWidgetItem(entry, List1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setToolTip(entry);
    }
    m_manifestReady = true;
    ProgressBar1->setValue(0);
    // An empty list after items or a program update were read means nothing is newer, so the
    // window closes by itself about two seconds later. If neither was read, the status stays at
    // the reading text.
    if (List1->count() == 0 && (list.itemsRead || list.programUpdate)) {
        Timer1->start();
        setStatus(kNoUpdates);
    } else if (List1->count() > 0) {
        setStatus(foundText(List1->count()));
    }
    emit listed();
}

void LiveUpdate::download()
{
    // One slot, one transfer: a press while anything runs starts nothing,
    // and there is nothing to download before a checked manifest is listed.
    if (!m_manifestReady || isBusy())
        return;
    Command3->setEnabled(false);
    QDir().mkpath(tempFolder());
    setStatus(kPleaseWait);
    // A newer program takes precedence: its installer is fetched and any ticked content entries
    // are ignored.
    if (m_manifest.offersProgramUpdate(UpdateVersions::programVersionText())) {
        FileDown->start(m_manifest.appLatestLoc.trimmed(), installerPath());
        return;
    }
    // Only the texts of the ticked rows are queued, in list order.
    for (int i = 0; i < List1->count(); ++i) {
        if (List1->item(i)->checkState() == Qt::Checked)
            chalist << List1->item(i)->text();
    }
    processQueue();
}

void LiveUpdate::processQueue()
{
    while (!chalist.isEmpty()) {
        const QString entry = chalist.takeFirst();
        // The entry stands for the first listed item of that text; an entry
        // that names none is dropped, so it cannot stall the queue.
        const UpdateItem *item = nullptr;
        for (const UpdateItem &candidate : std::as_const(m_manifest.items)) {
            // Two items may carry the same text; only one that List1 actually shows can match, and
            // the first such match wins.
            if (candidate.latestInfo == entry && m_listedItems.contains(candidate.number)) {
                item = &candidate;
                break;
            }
        }
        if (!item || !isInstallable(*item))
            continue;
        dfile = item->fileName;
        m_currentSha256 = item->sha256;
        // Only one file is in flight at a time. contentArrived calls processQueue again once this
        // file is installed, which takes the next entry.
        ChannelDownload->start(item->latestLoc.trimmed(), tempFolder() + QLatin1Char('/') + dfile);
        return;
    }
    // The queue is empty and every entry was installed or skipped: Cancel is enabled again, and
    // tcount restarts so the window closes two seconds from now.
    Command3->setEnabled(true);
    setStatus(kAllInstalled);
    tcount = 0;
    Timer1->start();
    emit stopped();
}

void LiveUpdate::contentArrived(bool ok, const QString &error)
{
    if (m_closing)
        return;
    if (!ok) {
        failed(QStringLiteral("Live Update: Download Failed : ") + error);
        return;
    }
    const QString downloaded = tempFolder() + QLatin1Char('/') + dfile;
    QString hashError;
    // Only a file that matches the checksum from the signed manifest gets past this point. A
    // mismatch deletes the download, and failed shows the reason.
    if (!Sha256::fileMatches(downloaded, m_currentSha256, &hashError)) {
        QFile::remove(downloaded);
        failed(QStringLiteral("Live Update: Update Refused : ") + dfile +
               QStringLiteral(" Does Not Match Its Published Checksum"));
        return;
    }
    m_installing = true;
    setStatus(kInstalling);
    QString installError;
    if (!installFile(downloaded, Folders::appFile(dfile), &installError)) {
        // The downloaded file stays in the temporary folder.
        failed(QStringLiteral("Live Update: Installing Update Failed : ") + installError);
        return;
    }
    // Clearing the flag before processQueue lets the next entry's start count as the only thing
    // busy.
    m_installing = false;
    setStatus(kInstalled);
    QFile::remove(downloaded);
    processQueue();
}

void LiveUpdate::installerArrived(bool ok, const QString &error)
{
    if (m_closing)
        return;
    if (!ok) {
        failed(QStringLiteral("Live Update: Download Failed : ") + error);
        return;
    }
    const QString installer = installerPath();
    // The installer is checked against the manifest's program checksum in the same way content
    // files are checked.
    if (!Sha256::fileMatches(installer, m_manifest.appSha256)) {
        QFile::remove(installer);
        failed(QStringLiteral("Live Update: Update Refused : The Software Update Does Not Match "
                              "Its Published Checksum"));
        return;
    }
    // Executable only now that it is known to be the publisher's file.
    QFile::setPermissions(installer, QFile::permissions(installer) | QFileDevice::ExeOwner);
    Command3->setEnabled(true);
    QString startError;
    if (!Shell::startProgram(installer, &startError)) {
        failed(QStringLiteral("Live Update: Unable To Start The Software Update : ") + startError);
        return;
    }
    // stopped is emitted before endProgram, so listeners hear that the sequence finished before
    // the program is asked to end.
    emit stopped();
    Shell::endProgram();
}

void LiveUpdate::tick()
{
    ++tcount;
    // The check is for exactly 2, so the window closes on the second timeout after a start; both
    // starters reset tcount before starting the timer.
    if (tcount == 2) {
        Timer1->stop();
        close();
    }
}

void LiveUpdate::cancel()
{
    // UpdateDownload is not cancelled here; close leads to closeEvent, which cancels all three.
    FileDown->cancel();
    ChannelDownload->cancel();
    close();
}

void LiveUpdate::closeEvent(QCloseEvent *event)
{
    // m_closing is set before the cancels, so the finish handlers those cancels may trigger return
    // early and do not show a failure on a closing window.
    m_closing = true;
    Timer1->stop();
    UpdateDownload->cancel();
    FileDown->cancel();
    ChannelDownload->cancel();
    QWidget::closeEvent(event);
}
