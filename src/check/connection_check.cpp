/*
 * A window that tests two connections to the content server: the media line passes when the player
 * shows a test picture, the data line when an HTTP GET of a small file arrives complete and is
 * written to Test.bin in the program folder. check() starts both; transfer states arrive in
 * onTransferState, which starts a one-second countdown (tick) and, on a completed response, hands
 * over to receiveTestData, which pulls the body in a loop that runs the event loop. A generation
 * number, a handled flag and a timed-out generation keep a newer check, the countdown and late
 * transfer states from overwriting a decided result. While the receive loop is on the stack,
 * closing is deferred until it returns.
 */
#include "check/connection_check.h"

#include "net/download_to_file.h"
#include "net/http_transfer.h"
#include "platform/app_error.h"
#include "platform/folders.h"
#include "player/media_player.h"
#include "settings/captions.h"
#include "settings/settings_file.h"
#include "widgets/window_look.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 372;
constexpr int kPlayerWidth = 348;
constexpr int kPlayerHeight = 196;
// Bytes requested per getChunk call in the receive loop.
constexpr int kChunkBytes = 512;
// The test file is a few bytes; a server announcing more is not written
// into the application folder.
constexpr qint64 kMaxTestBytes = qint64(16) * 1024 * 1024;

// onPlayerStatus compares the media label with kPass to set the pass only once.
const QString kPass = QStringLiteral("PASS!");
const QString kFailed = QStringLiteral("FAILED!");
const QString kResult = QStringLiteral("Result");

const QColor kPassColour(0x4C, 0xD0, 0x7D);
const QColor kFailColour(0xFF, 0x5A, 0x5A);
const QColor kQuietColour(0x9A, 0xA4, 0xAE);

// Written by receiveTestData and removed again on every outcome, pass or fail.
QString testFilePath()
{
    return Folders::appFile(QStringLiteral("Test.bin"));
}

int openErrorNumber(const QFile &file)
{
    // A permission problem gets its own number; any other open failure is reported as a path or
    // file access error.
    return file.error() == QFileDevice::PermissionsError ? ErrorNumber::PermissionDenied
                                                         : ErrorNumber::PathFileAccess;
}

int writeErrorNumber(const QFile &file)
{
    // A resource error, as on a full disk, maps to DiskFull; any other write failure to DeviceIO.
    return file.error() == QFileDevice::ResourceError ? ErrorNumber::DiskFull
                                                      : ErrorNumber::DeviceIO;
}

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

QLabel *valueLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // Plain text, so codes and server error strings are shown as written and never as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

ConnectionCheck::ConnectionCheck(QWidget *owner) : QWidget(owner, WindowLook::toolWindowFlags())
{
    setObjectName(QStringLiteral("ConnectionCheck"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Connection Check"));
    WindowLook::applyDarkLook(this);
    // Without a window manager a new window would open in the screen's corner.
    WindowLook::centreOnFirstShow(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(10);

    // The player, framed, with the failure picture over it.
    playerFrame = new QWidget(this);
    playerFrame->setObjectName(QStringLiteral("playerFrame"));
    playerFrame->setFixedSize(kPlayerWidth, kPlayerHeight);
    playerFrame->setStyleSheet(
        QStringLiteral("#playerFrame { background: #07090B; border: 1px solid #2E363E; }"));
    auto *frameLayout = new QVBoxLayout(playerFrame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    // The player may be missing; every later use checks MedPlayer first, and without it the media
    // line never gets a result.
    MedPlayer = createMediaPlayer(this);
    if (MedPlayer) {
        MedPlayer->setObjectName(QStringLiteral("MedPlayer"));
        if (QWidget *surface = MedPlayer->widget())
            frameLayout->addWidget(surface);
        connect(MedPlayer, &MediaPlayer::error, this, &ConnectionCheck::onPlayerError);
        connect(MedPlayer, &MediaPlayer::statusChange, this, &ConnectionCheck::onPlayerStatus);
    }
    // Image1 lies over the player inside the frame but outside its layout, so placeFailurePicture
    // sets its geometry by hand.
    Image1 = new QLabel(playerFrame);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setStyleSheet(QStringLiteral("#Image1 { background: #07090B; color: white; }"));
    Image1->hide();
    column->addWidget(playerFrame, 0, Qt::AlignHCenter);

    auto *results = new QGridLayout;
    results->setContentsMargins(18, 0, 18, 0);
    results->setHorizontalSpacing(10);
    results->setVerticalSpacing(6);
    results->setColumnStretch(2, 1);
    auto *mediaCaption = new QLabel(QStringLiteral("Connect To Media :"), this);
    auto *dataCaption = new QLabel(QStringLiteral("Connect To Data :"), this);
    CTM = valueLabel(QStringLiteral("CTM"), kResult, this);
    CTMCode = valueLabel(QStringLiteral("CTMCode"), QStringLiteral("-"), this);
    CTD = valueLabel(QStringLiteral("CTD"), kResult, this);
    CTDCode = valueLabel(QStringLiteral("CTDCode"), QStringLiteral("-"), this);
    QFont bold = CTM->font();
    bold.setBold(true);
    for (QLabel *label : {CTM, CTD}) {
        label->setFont(bold);
        label->setMinimumWidth(64);
        setTextColour(label, kQuietColour);
    }
    for (QLabel *label : {CTMCode, CTDCode}) {
        // An ignored horizontal size policy keeps a long code or message from widening the
        // fixed-width window.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setTextColour(label, kQuietColour);
    }
    results->addWidget(mediaCaption, 0, 0);
    results->addWidget(CTM, 0, 1);
    results->addWidget(CTMCode, 0, 2);
    results->addWidget(dataCaption, 1, 0);
    results->addWidget(CTD, 1, 1);
    results->addWidget(CTDCode, 1, 2);
    column->addLayout(results);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(18, 2, 18, 0);
    buttons->setSpacing(10);
    Command2 = new QPushButton(QStringLiteral("Exit"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("Check Connectivity"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2->setMinimumWidth(90);
    Command1->setMinimumWidth(150);
    buttons->addWidget(Command2);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    column->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &ConnectionCheck::check);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    Cstatus = valueLabel(QStringLiteral("Cstatus"), QStringLiteral("Status:"), this);
    Cstatus->setContentsMargins(10, 4, 10, 4);
    Cstatus->setAutoFillBackground(true);
    QPalette statusPalette = Cstatus->palette();
    statusPalette.setColor(QPalette::Window, QColor(0x11, 0x15, 0x18));
    statusPalette.setColor(QPalette::WindowText, QColor(0xD8, 0xDE, 0xE4));
    Cstatus->setPalette(statusPalette);
    column->addWidget(Cstatus);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &ConnectionCheck::tick);

    Inet1 = new HttpTransfer(this);
    Inet1->setObjectName(QStringLiteral("Inet1"));
    connect(Inet1, &HttpTransfer::stateChanged, this, &ConnectionCheck::onTransferState);

    applyLanguage();
    // Captions are applied first so the height taken from the size hint fits the translated texts.
    setFixedSize(kWidth, sizeHint().height());

    // The idle picture loads at opening; as no test is running, its errors are ignored.
    if (MedPlayer)
        MedPlayer->setURL(Folders::appFile(QStringLiteral("chkimg.jpg")));
}

ConnectionCheck::~ConnectionCheck()
{
    ++m_checkGeneration; // a receive loop still on the stack leaves quietly
}

void ConnectionCheck::applyLanguage()
{
    applyCaptions(this, QStringLiteral("ConnectionCheck"));
}

QString ConnectionCheck::mediaTestUrl()
{
    return SettingsFile::contentServer() + QStringLiteral("/LiveV2/ConnectOK.jpg");
}

QString ConnectionCheck::dataTestUrl()
{
    return SettingsFile::contentServer() + QStringLiteral("/LiveV2/A.txt");
}

QString ConnectionCheck::statusText() const
{
    return Cstatus->text();
}

void ConnectionCheck::setStatus(const QString &text)
{
    Cstatus->setText(text);
    emit statusShown(text);
}

void ConnectionCheck::setResult(QLabel *result, bool passed)
{
    result->setText(passed ? kPass : kFailed);
    setTextColour(result, passed ? kPassColour : kFailColour);
}

void ConnectionCheck::check()
{
    // A new generation makes any receive loop of an earlier check stop at its next turn, and
    // clearing the handled flag lets transfer states count again.
    ++m_checkGeneration;
    m_responseHandled = false;
    Image1->hide();
    setStatus(QStringLiteral("Status:Checking...."));

    // The data line starts afresh; the budget goes on from what is left.
    CTD->setText(kResult);
    setTextColour(CTD, kQuietColour);
    CTDCode->setText(QStringLiteral("-"));

    // The media line waits for the player to show the test picture (or
    // report its error) rather than passing on trust.
    m_mediaTestRunning = true;
    CTM->setText(kResult);
    setTextColour(CTM, kQuietColour);
    if (MedPlayer)
        MedPlayer->setURL(mediaTestUrl());
    // Shows the player's status straight after the URL is set, until a pass or error replaces it.
    CTMCode->setText(MedPlayer ? MedPlayer->status() : QString());
    CTMCode->setToolTip(QString());

    Inet1->execute(dataTestUrl().trimmed(), QStringLiteral("GET"));
}

void ConnectionCheck::onTransferState(int state)
{
    // After the response was handled the test is decided; the states that
    // follow (disconnected, an error of the finished transfer) would only
    // restart the countdown and turn a pass into a time-out.
    if (m_responseHandled)
        return;
    if (state == TransferState::Error) {
        // The server said no (404, refused, ...): that is the answer, at
        // once, rather than a time-out at the end of the budget.
        m_responseHandled = true;
        const int status = Inet1->httpStatus();
        int number = ErrorNumber::DeviceIO;
        // A real HTTP status outside 200..299 becomes the code, e.g. 404 shows "Code:404"; with no
        // status (0) the code is the time-out number if the transfer timed out, else DeviceIO.
        if (status > 0 && (status < 200 || status > 299))
            number = status;
        else if (Inet1->timedOut())
            number = ErrorNumber::InternetTimeout;
        dataFailed(number, Inet1->errorString());
        return;
    }
    // The first non-error state starts the one-second countdown that tick works down.
    if (!Timer1->isActive())
        Timer1->start();
    setStatus(QStringLiteral("Status:Please Wait..."));
    // Only a completed response moves on to reading the body; earlier states just keep the status
    // text.
    if (state != TransferState::ResponseCompleted)
        return;
    m_responseHandled = true;
    receiveTestData();
}

void ConnectionCheck::receiveTestData()
{
    // The generation and a guarded pointer are taken before the loop, as processing events inside
    // it may start a new check or destroy the window.
    const quint64 generation = m_checkGeneration;
    QPointer<ConnectionCheck> self(this);
    ++m_receiveDepth;
    // Called on every exit: it lowers the depth and, when the outermost loop leaves after a close
    // was asked for, queues the close so it runs once the stack has unwound.
    const auto leave = [&] {
        if (!self)
            return;
        --m_receiveDepth;
        if (m_receiveDepth == 0 && m_closeWanted)
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    };
    // Common failure path: removes the partial file, takes the transfer's reason before cancelling
    // it, reports and leaves.
    const auto fail = [&](QFile &file, int number) {
        file.close();
        QFile::remove(testFilePath());
        const QString reason = Inet1->errorString();
        Inet1->cancel();
        dataFailed(number, reason);
        leave();
    };

    QFile file(testFilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fail(file, openErrorNumber(file));
        return;
    }
    bool numeric = false;
    // A missing or non-numeric Content-Length fails with TypeMismatch; the body is checked against
    // this number.
    const qint64 expected =
        Inet1->getHeader(QStringLiteral("Content-Length")).trimmed().toLongLong(&numeric);
    if (!numeric) {
        fail(file, ErrorNumber::TypeMismatch);
        return;
    }
    // Zero, negative or over 16 MB (16,777,216 bytes) is refused before anything is written.
    if (expected <= 0 || expected > kMaxTestBytes) {
        fail(file, ErrorNumber::InvalidPropertyValue);
        return;
    }

    qint64 received = 0;
    for (;;) {
        // Running events lets the transfer deliver data and lets clicks, the countdown or a close
        // happen, so the window and generation are checked after it and again after getChunk.
        QCoreApplication::processEvents();
        if (!self || generation != m_checkGeneration) {
            // Closed, or a newer check took over the test: it owns the results.
            leave();
            return;
        }
        const QByteArray chunk = Inet1->getChunk(kChunkBytes);
        if (!self || generation != m_checkGeneration) {
            leave();
            return;
        }
        // tick recorded this generation as timed out; it has already shown the result, so only the
        // file is cleaned up.
        if (m_timedOutGeneration == generation) {
            // The countdown ended the transfer and told the result.
            file.close();
            QFile::remove(testFilePath());
            leave();
            return;
        }
        // An empty chunk ends the loop; whether the body is complete is decided after it.
        if (chunk.isEmpty())
            break;
        if (file.write(chunk) != chunk.size()) {
            fail(file, writeErrorNumber(file));
            return;
        }
        // The file position counts the bytes written so far; e.g. with Content-Length 10, a first
        // chunk of 12 bytes fails at once.
        received = file.pos();
        if (received > expected) {
            fail(file, ErrorNumber::InvalidPropertyValue);
            return;
        }
        // Data is flowing, so the countdown stops; it is not restarted by later chunks.
        Timer1->stop();
        setStatus(QStringLiteral("Status:") + DownloadToFile::percentText(received, expected) +
                  QStringLiteral(" Complete :"));
    }

    if (!file.flush()) {
        fail(file, writeErrorNumber(file));
        return;
    }
    file.close();
    Timer1->stop();
    // A body that broke off or fell short of its length is no pass.
    if (Inet1->failed() || received != expected) {
        int number = ErrorNumber::DeviceIO;
        // More bytes arrived than announced gives InvalidPropertyValue; otherwise a timed-out
        // transfer gives the time-out number, and any other shortfall DeviceIO.
        if (Inet1->bytesReceived() > expected)
            number = ErrorNumber::InvalidPropertyValue; // more than announced
        else if (Inet1->timedOut())
            number = ErrorNumber::InternetTimeout;
        fail(file, number);
        return;
    }
    setResult(CTD, true);
    CTDCode->setText(QStringLiteral("OK"));
    setStatus(QStringLiteral("Status: Data Connect PASS"));
    // The test file is removed on a pass too; only the outcome is kept.
    QFile::remove(testFilePath());
    leave();
}

void ConnectionCheck::dataFailed(int number, const QString &reason)
{
    // The result is told; a countdown still running would only replace the
    // real cause with "Time Out".
    Timer1->stop();
    setResult(CTD, false);
    CTDCode->setText(QStringLiteral("Code:") + QString::number(number));
    const QString description = errorDescription(number);
    // The tooltip prefers the transfer's own message and falls back to the description of the
    // number.
    CTDCode->setToolTip(!reason.isEmpty() ? reason : description);
    setStatus(QStringLiteral("Status: Data Connect FAILED"));
}

void ConnectionCheck::tick()
{
    // Each tick, one second apart, decrements Label2; only when it reaches zero or below does the
    // check time out.
    --Label2;
    if (Label2 > 0)
        return;
    setResult(CTD, false);
    setStatus(QStringLiteral("Status: Data Connect FAILED"));
    CTDCode->setText(QStringLiteral("Time Out"));
    CTDCode->setToolTip(QString());
    Timer1->stop();
    // The time-out ends the test: a transfer that trickles on is stopped.
    m_responseHandled = true;
    m_timedOutGeneration = m_checkGeneration;
    Inet1->cancel();
}

void ConnectionCheck::onPlayerStatus()
{
    // Only states of the test URL during a test count; the idle picture or another URL is ignored.
    if (!m_mediaTestRunning || !MedPlayer || MedPlayer->URL() != mediaTestUrl())
        return;
    if (MedPlayer->playState() != PlayState::Playing)
        return;
    // The test picture shows: that is the pass, with the player's status.
    if (CTM->text() != kPass) {
        setResult(CTM, true);
        CTMCode->setText(MedPlayer->status());
    }
}

void ConnectionCheck::onPlayerError()
{
    // The idle picture is no test: only errors after a check count.
    if (!m_mediaTestRunning)
        return;
    // Any player error during a test fails the media line with code 0, the player's last error as
    // tooltip and the failure picture over the player.
    setResult(CTM, false);
    CTMCode->setText(QStringLiteral("Code:0"));
    if (MedPlayer)
        CTMCode->setToolTip(MedPlayer->lastError());
    setStatus(QStringLiteral("Status: Unable To Connect"));
    placeFailurePicture();
    Image1->show();
    Image1->raise();
}

void ConnectionCheck::placeFailurePicture()
{
    // Inset by one pixel so the frame's border stays visible around the picture.
    Image1->setGeometry(playerFrame->rect().adjusted(1, 1, -1, -1));
    const QPixmap picture(Folders::appFile(QStringLiteral("FImg.jpg")));
    // Without FImg.jpg the label shows text instead of a picture.
    if (picture.isNull()) {
        Image1->setText(QStringLiteral("Unable To Connect"));
        return;
    }
    Image1->setPixmap(
        picture.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void ConnectionCheck::closeEvent(QCloseEvent *event)
{
    // Closing now would destroy the window under the running loop, so it is hidden, the transfer
    // cancelled and the close repeated later by leave.
    if (m_receiveDepth > 0) {
        // A receive loop is on the stack: end the transfer and close once
        // the loop has returned.
        m_closeWanted = true;
        hide();
        Inet1->cancel();
        event->ignore();
        return;
    }
    // The countdown is stopped so no tick reaches a closing window.
    Timer1->stop();
    QWidget::closeEvent(event);
}
