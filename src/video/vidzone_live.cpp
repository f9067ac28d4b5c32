// The live featured streams: the list the content server publishes, a
// stream's details and picture, and playing it.
#include "video/vidzone.h"

#include "html/html_view.h"
#include "main/form1_widgets.h"
#include "net/http_transfer.h"
#include "platform/app_error.h"
#include "platform/folders.h"
#include "player/media_player.h"
#include "profile/cds_cini.h"
#include "settings/settings_file.h"
#include "video/live_streams.h"
#include "video/vidzone_widgets.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QSaveFile>
#include <QUrl>

namespace {

const QString kBlankPage = QStringLiteral("about:<html><body scroll='no'></body></html>");
const QString kDataError = QStringLiteral("Status:There May Have been A Error Retreving Some Data");

QString listPath()
{
    return Folders::userDataFile(QStringLiteral("Live.bin"));
}

QString picturePath()
{
    return Folders::userDataFile(QStringLiteral("pic.bin"));
}

QString orNA(const QString &value)
{
    return value.isEmpty() ? QStringLiteral("N/A") : value;
}

// Replaces a file of the per-user folder with the bytes; false when it
// could not be written (the old file then stays).
bool replaceFile(const QString &path, const QByteArray &data)
{
    Folders::ensureUserDataFolder();
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

} // namespace

void Vidzone::setLiveStatus(const QString &text)
{
    // After a switch back to search mode a late live transfer stays quiet.
    if (m_liveMode)
        setStatus(text);
}

QString Vidzone::transferFailureText(const HttpTransfer *transfer, const QString &tooLarge) const
{
    if (!tooLarge.isEmpty())
        return QStringLiteral("Err:") + tooLarge + QLatin1Char(':') +
               QString::number(ErrorNumber::Overflow);
    if (transfer->timedOut())
        return QStringLiteral("Status:Connection Too Slow");
    const int number =
        transfer->httpStatus() >= 300 ? transfer->httpStatus() : ErrorNumber::DeviceIO;
    return QStringLiteral("Err:") + transfer->errorString() + QLatin1Char(':') +
           QString::number(number);
}

void Vidzone::GetLiveStreams()
{
    // One list transfer at a time: the one on its way fills the list.
    if (Istream->stillExecuting())
        return;
    m_listData.clear();
    m_listTooLarge = false;
    Istream->execute(SettingsFile::contentServer() + QStringLiteral("/LiveV2/Live.bin"),
                     QStringLiteral("GET"));
}

void Vidzone::onListState(int state)
{
    // The states after the body (disconnected, error) are told by the end
    // of the transfer instead.
    if (state == TransferState::Disconnected || state == TransferState::Error)
        return;
    if (state == TransferState::ResponseCompleted)
        setLiveStatus(QStringLiteral("Status:Retrieving Live Features..."));
    else
        setLiveStatus(QStringLiteral("Status:Connecting...."));
}

void Vidzone::onListData()
{
    const QByteArray data = Istream->readAvailable(kMaxPageBytes + 1 - m_listData.size());
    m_listData += data;
    if (m_listData.size() > kMaxPageBytes) {
        m_listTooLarge = true;
        m_listData.clear();
        Istream->cancel();
    }
}

void Vidzone::onListFinished(bool ok)
{
    if (ok)
        onListData();
    if (!ok || m_listTooLarge) {
        // The list shown stays as it was.
        setLiveStatus(transferFailureText(
            Istream, m_listTooLarge ? QStringLiteral("The list is larger than 16 MB") : QString()));
        m_listData.clear();
        emit liveListHandled();
        return;
    }
    if (!replaceFile(listPath(), m_listData)) {
        setLiveStatus(statusErrorText(AppError::fromNumber(ErrorNumber::PathFileAccess)));
        m_listData.clear();
        emit liveListHandled();
        return;
    }
    m_listData.clear();
    ListLiveStreams();
    emit liveListHandled();
}

void Vidzone::ListLiveStreams()
{
    List1->clear();
    setLiveStatus(QStringLiteral("Status:Ready.."));
    CDS_CIni ini;
    ini.setFilename(listPath());
    QStringList keys, values;
    ini.ReadSection(QStringLiteral("LiveStreams"), keys, values);
    for (const QString &name : liveStreamNames(keys, values)) {
        auto *item = new QListWidgetItem(name);
        item->setToolTip(name);
        List1->addItem(item);
    }
    setLiveStatus(QStringLiteral("Status:Ready.... ") + QString::number(List1->count()) +
                  QStringLiteral(" Media Items Found"));
}

bool Vidzone::showStreamDetails(int row, QString *address)
{
    QFile::remove(picturePath());
    if (row < 0 || row >= List1->count())
        return false;
    const QString name = List1->item(row)->text();
    CDS_CIni ini;
    ini.setFilename(listPath());
    QStringList keys, values;
    ini.ReadSection(QStringLiteral("LiveStreams"), keys, values);
    const LiveStreamGroup group = liveStreamGroup(values, name);
    if (!group.found)
        return false;
    // A group cut short at the end of the file shows "N/A" for what is
    // missing.
    lblUn->setText(group.name);
    lblDesc->setText(orNA(group.description));
    lblCat->setText(orNA(group.category));
    youtubewebpage->setText(orNA(group.webPage));
    youtubewebpage->setToolTip(youtubewebpage->text());
    viddate->setText(orNA(group.date));
    viddate->setToolTip(viddate->text());
    *address = group.address;

    WebBrowser1->navigate(kBlankPage);
    const QString picture = group.picture.trimmed();
    if (picture.isEmpty()) {
        LivePicGrab->cancel();
        showPicturePage(Folders::appFile(QStringLiteral("NA.jpg")));
        return true;
    }
    m_pictureData.clear();
    m_pictureTooLarge = false;
    // A newer selection's picture replaces one still on its way.
    LivePicGrab->execute(picture, QStringLiteral("GET"));
    return true;
}

void Vidzone::selectStream(int row)
{
    if (!m_liveMode)
        return;
    QString address;
    showStreamDetails(row, &address);
}

void Vidzone::playStream(int row)
{
    if (!m_liveMode)
        return;
    QString address;
    if (!showStreamDetails(row, &address) || address.trimmed().isEmpty()) {
        setLiveStatus(kDataError);
        return;
    }
    // Only network streams: the list comes from a server.
    if (!isLiveStreamAddress(address)) {
        setLiveStatus(QStringLiteral("Status:The Stream Address Was Refused"));
        return;
    }
    MedPlayer->close();
    MedPlayer->setURL(address.trimmed());
}

void Vidzone::onPictureState(int state)
{
    if (state == TransferState::Disconnected || state == TransferState::Error)
        return;
    setLiveStatus(QStringLiteral("Status:Retrieving Additional Data"));
}

void Vidzone::onPictureData()
{
    m_pictureData += LivePicGrab->readAvailable(kMaxPageBytes + 1 - m_pictureData.size());
    if (m_pictureData.size() > kMaxPageBytes) {
        m_pictureTooLarge = true;
        m_pictureData.clear();
        LivePicGrab->cancel();
    }
}

void Vidzone::onPictureFinished(bool ok)
{
    if (LivePicGrab->cancelled() && !m_pictureTooLarge)
        return; // replaced by a newer selection, or the window is closing
    if (ok)
        onPictureData();
    const QByteArray data = std::move(m_pictureData);
    m_pictureData.clear();
    if (!ok || m_pictureTooLarge) {
        setLiveStatus(transferFailureText(
            LivePicGrab,
            m_pictureTooLarge ? QStringLiteral("The picture is too large") : QString()));
        emit livePictureHandled(false);
        return;
    }
    // Something that is not a picture would show as a broken one.
    if (QImage::fromData(data).isNull()) {
        showPicturePage(Folders::appFile(QStringLiteral("NA.jpg")));
        setLiveStatus(QStringLiteral("Status:The Picture Could Not Be Shown"));
        emit livePictureHandled(false);
        return;
    }
    if (!replaceFile(picturePath(), data)) {
        setLiveStatus(statusErrorText(AppError::fromNumber(ErrorNumber::PathFileAccess)));
        emit livePictureHandled(false);
        return;
    }
    WebBrowser1->navigate(kBlankPage);
    showPicturePage(picturePath());
    setLiveStatus(QStringLiteral("Status:Ready..."));
    emit livePictureHandled(true);
}

void Vidzone::showPicturePage(const QString &path)
{
    // A file address, encoded: an apostrophe or "&" in the home folder's
    // path cannot break the page.
    const QString address = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    WebBrowser1->navigate(
        QStringLiteral(
            "about:<html><body scroll='no' topmargin=0 leftmargin=0><img src='%1' width=162>"
            "</img></body></html>")
            .arg(quotedAttributeAddress(address)));
}
