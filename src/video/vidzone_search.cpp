// Searching, paging and the details of a picked video.
#include "video/vidzone.h"

#include "html/html_view.h"
#include "main/form1_widgets.h"
#include "net/http_transfer.h"
#include "platform/app_error.h"
#include "platform/shell.h"
#include "player/media_player.h"
#include "profile/profile_document.h"
#include "text/text_between.h"
#include "text/time_format.h"
#include "text/url_decode.h"
#include "text/valid_filename.h"
#include "video/live_streams.h"
#include "video/vidzone_widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace {

// The name offered for a title with no character a file name may hold.
const QString kDefaultFileName = QStringLiteral("Vidzone Video");

// Chooses the page's text encoding in three steps. A charset named in the Content-Type header wins
// when Qt knows it. Otherwise the bytes are tried as UTF-8, and if that fails they are decoded as
// Windows-1252. For example, text/html; charset="ISO-8859-1" captures ISO-8859-1, because a quote,
// semicolon or space ends the name.
QString decodePage(const QByteArray &data, const QString &contentType)
{
    static const QRegularExpression charsetRe(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const auto match = charsetRe.match(contentType);
    if (match.hasMatch()) {
        // An unknown charset name gives an invalid decoder, so the code falls through to the UTF-8
        // attempt instead of failing.
        QStringDecoder named(match.captured(1).toLatin1().constData());
        if (named.isValid())
            return named.decode(data);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // hasError() on this decoder tells whether any byte sequence of the page was not valid UTF-8.
    const QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    return decodeWindows1252(data);
}

// A length in seconds as the page gives it; false when it is not a number.
bool lengthSeconds(const QString &text, qint64 *seconds)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !qIsFinite(value) || value > 1e15 || value < -1e15)
        return false;
    *seconds = qint64(value);
    return true;
}

} // namespace

bool Vidzone::pageBusy() const
{
    // Busy from LoadPage until onPageFinished takes the continuation out, even in the moment after
    // the transfer itself has stopped.
    return Inet1->stillExecuting() || m_pageThen != nullptr;
}

void Vidzone::search()
{
    if (pageBusy())
        return;
    // A new search restarts at page 1 and shows "--" until previous or next sets a number.
    m_currentpage = QStringLiteral("1");
    Upages->setText(QStringLiteral("--"));
    requestResults(false);
}

void Vidzone::previousPage()
{
    // One fetch at a time: the page number stays while one is on its way.
    if (pageBusy())
        return;
    // A non-numeric page text reads as 0, and the result never goes below 1: "5" gives 4, while
    // "1" and "--" both give 1.
    const qint64 page = m_currentpage.toLongLong() - 1;
    m_currentpage = QString::number(page > 1 ? page : 1);
    Upages->setText(m_currentpage);
    requestResults(true);
}

void Vidzone::nextPage()
{
    if (pageBusy())
        return;
    // "3" gives 4; "--" reads as 0 and gives 1.
    m_currentpage = QString::number(m_currentpage.toLongLong() + 1);
    Upages->setText(m_currentpage);
    requestResults(true);
}

void Vidzone::requestResults(bool withPageKey)
{
    const QString query = txtSearch->text();
    // An empty query only sets the status, so the list and the page number keep what they showed.
    // The text is not trimmed, so a query of spaces is sent.
    if (query.isEmpty()) {
        setStatus(QStringLiteral("Status:Please Type A Word or Phrase to Search For!!"));
        return;
    }
    lstTitle->clear();
    lstTitle->addItem(QStringLiteral("Searching..") + query);
    setStatus(QStringLiteral("Status:Please Wait..."));
    // Encoded, so that "&", "#" or "+" in a query cannot change the request.
    QString address = videoSite() + QStringLiteral("/results?search_query=") +
                      QString::fromLatin1(QUrl::toPercentEncoding(query));
    // Only paging adds the page key; a fresh search asks for the first page without it.
    if (withPageKey)
        address += QStringLiteral("&suggested_categories=28&page=") + m_currentpage;
    LoadPage(address, [this](const QString &page) { showResults(page); });
}

void Vidzone::LoadPage(const QString &address, std::function<void(const QString &)> then)
{
    m_pageData.clear();
    m_pageTooLarge = false;
    // There is one continuation slot, and a second call replaces the first. That is why every
    // caller checks pageBusy() first. The search button stays disabled until onPageFinished.
    m_pageThen = std::move(then);
    cmdSearch->setEnabled(false);
    // A refused address reports its failure from the event loop.
    Inet1->execute(address, QStringLiteral("GET"));
}

void Vidzone::onPageData()
{
    // At most one byte past the limit is read. With 10 bytes held, it asks for kMaxPageBytes + 1 -
    // 10, so the total can reach the limit plus one and trip the check, but never more.
    const QByteArray data = Inet1->readAvailable(kMaxPageBytes + 1 - m_pageData.size());
    if (data.isEmpty())
        return;
    m_pageData += data;
    if (m_pageData.size() > kMaxPageBytes) {
        m_pageTooLarge = true;
        // The data is dropped and the transfer cancelled; onPageFinished then reports the size
        // error through m_pageTooLarge.
        m_pageData.clear();
        Inet1->cancel();
        return;
    }
    setStatus(QStringLiteral("Status:Results Incoming"));
}

void Vidzone::onPageFinished(bool ok)
{
    if (ok)
        onPageData();
    // The continuation is moved out and the slot cleared before it runs, so a LoadPage made inside
    // it can install the next one.
    std::function<void(const QString &)> then = std::move(m_pageThen);
    m_pageThen = nullptr;
    // Without a continuation nothing is re-enabled and no signal is sent.
    if (!then)
        return; // the window is closing
    QString page;
    // On failure the continuation still runs, with an empty page.
    if (!ok || m_pageTooLarge) {
        setStatus(transferFailureText(
            Inet1, m_pageTooLarge ? QStringLiteral("The page is larger than 16 MB") : QString()));
    } else {
        page = decodePage(m_pageData, Inet1->getHeader(QStringLiteral("Content-Type")));
        setStatus(QStringLiteral("Status:Ready..."));
    }
    m_pageData.clear();
    then(page);
    // The button is re-enabled and pageHandled emitted only after the continuation has run.
    cmdSearch->setEnabled(true);
    emit pageHandled();
}

void Vidzone::showResults(const QString &page)
{
    // Titles and ids pair by index: m_lstID row i holds the id of list row i, so ids.at(i) needs
    // at least as many ids as titles.
    const SearchResults results = ListSearchResults(page);
    lstTitle->clear();
    m_lstID.clear();
    for (qsizetype i = 0; i < results.titles.size(); ++i) {
        auto *item = new QListWidgetItem(results.titles.at(i));
        item->setToolTip(results.titles.at(i));
        lstTitle->addItem(item);
        m_lstID << results.ids.at(i);
    }
    // With no results the list is empty and the "Items:" label keeps its previous count.
    if (!results.titles.isEmpty())
        lblFound->setText(QStringLiteral("Items:") + QString::number(lstTitle->count()));
}

QString Vidzone::watchAddressFor(int row) const
{
    // The id goes into the address encoded: a scraped id cannot add keys.
    return videoSite() + QStringLiteral("/watch?v=") +
           QString::fromLatin1(QUrl::toPercentEncoding(m_lstID.at(row)));
}

void Vidzone::selectTitle(int row)
{
    // Ignored in live mode, for a row outside either list, and while another page is on its way.
    if (m_liveMode || row < 0 || row >= m_lstID.size() || row >= lstTitle->count() || pageBusy())
        return;
    // The scraped video plays in flash1, so the media player's surface is hidden and flash1's is
    // shown.
    if (QWidget *surface = MedPlayer->widget())
        surface->hide();
    if (QWidget *surface = flash1->widget())
        surface->show();
    m_txtWatchUrl = watchAddressFor(row);
    youtubewebpage->setText(m_txtWatchUrl);
    youtubewebpage->setToolTip(m_txtWatchUrl);
    // The id and listed title are copied into the continuation because a later search can clear
    // both lists before this page arrives.
    const QString id = m_lstID.at(row);
    const QString listed = lstTitle->item(row)->text();
    LoadPage(m_txtWatchUrl, [this, id, listed](const QString &page) {
        m_mediaAddress = GetURLs(page, QString());
        m_videoInfo = ReadVideoInfo(page);
        showThumbnail(id);
        const VideoInfo &info = m_videoInfo;
        lblUn->setText(info.title);
        Label6->setText(info.title);
        qint64 seconds = 0;
        const bool timed = lengthSeconds(info.length, &seconds);
        // When the length does not parse, the description and the date line keep their earlier
        // text.
        if (timed)
            lblDesc->setText(SetTimeFormat(seconds) + QStringLiteral(" :") + info.description);
        lblCat->setText(QStringLiteral("Category: ") + info.category);
        if (timed) {
            viddate->setText(
                QStringLiteral("Date: ") + info.date + QStringLiteral("  : User Rating ") +
                info.rating + QStringLiteral("   : Author ") + info.author +
                QStringLiteral("   : Viewed ") + info.views + QStringLiteral(" Times") +
                QStringLiteral("   : Length ") + SetTimeFormatlong(seconds));
            viddate->setToolTip(viddate->text());
        }
        // The download name and source are filled only while Image3 is enabled. A title that
        // leaves no file-name characters falls back to the default name.
        if (Image3->isEnabled()) {
            QString name = ValidFilename(listed);
            if (name.trimmed().isEmpty())
                name = kDefaultFileName;
            utDownloadFN->setText(name);
            m_ufileSource = URLDecode(m_mediaAddress);
        }
        LoadFLVPlayer(URLDecode(m_mediaAddress));
        AddStatus->setText(QStringLiteral("Additional Info:Next>") + info.title);
    });
}

// Like selectTitle, but it fills only the title, category and date, and shows no thumbnail or
// download fields.
void Vidzone::playTitle(int row)
{
    if (m_liveMode || row < 0 || row >= m_lstID.size() || pageBusy())
        return;
    if (QWidget *surface = MedPlayer->widget())
        surface->hide();
    if (QWidget *surface = flash1->widget())
        surface->show();
    m_txtWatchUrl = watchAddressFor(row);
    LoadPage(m_txtWatchUrl, [this](const QString &page) {
        m_mediaAddress = GetURLs(page, QString());
        m_videoInfo = ReadVideoInfo(page);
        lblUn->setText(m_videoInfo.title);
        lblCat->setText(m_videoInfo.category);
        viddate->setText(m_videoInfo.date);
        viddate->setToolTip(viddate->text());
        LoadFLVPlayer(URLDecode(m_mediaAddress));
    });
}

void Vidzone::showThumbnail(const QString &id)
{
    // An empty id shows the placeholder address. Otherwise the encoded id forms the thumbnail
    // path, shown 162 pixels wide inside a single-quoted src.
    const QString address = id.isEmpty() ? placeholderAddress()
                                         : thumbnailHost() + QStringLiteral("/vi/") +
                                               QString::fromLatin1(QUrl::toPercentEncoding(id)) +
                                               QStringLiteral("/default.jpg");
    WebBrowser1->navigate(
        QStringLiteral(
            "about:<html><body scroll='no' topmargin=0 leftmargin=0><img src='%1' width=162>"
            "</img></body></html>")
            .arg(quotedAttributeAddress(address)));
}

void Vidzone::LoadFLVPlayer(const QString &address)
{
    // A blank address only reports, a non-web address is refused, and only a trimmed web address
    // reaches flash1.
    if (address.trimmed().isEmpty()) {
        setStatus(QStringLiteral("Status:No Video Stream Found On This Page"));
        return;
    }
    // A scraped address may only name a stream on the web.
    if (!isWebAddress(address)) {
        setStatus(QStringLiteral("Status:The Video Address Was Refused"));
        return;
    }
    flash1->setURL(address.trimmed());
}

void Vidzone::openWatchPage()
{
    QString error;
    // Opens whatever address text the label shows, trimmed; the shell's error text is reported
    // under InvalidProcedureCall.
    if (!Shell::openWebAddress(youtubewebpage->text().trimmed(), &error))
        setStatus(statusErrorText(AppError{ErrorNumber::InvalidProcedureCall, error}));
}
