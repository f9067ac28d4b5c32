/*
 * Shows HTML pages in a QTextBrowser from inline "about:" text, local files or http(s) addresses,
 * fetching remote pages and pictures through HttpTransfer rather than the text engine. navigate()
 * clears the previous page with resetPage() and picks a loader; every loader ends in showPage() or
 * showFailure(). showPage() sets the base address before parsing, so loadResource() and
 * fetchPagePictures() resolve relative names against it. Each remote picture is fetched at most
 * once per page: m_pending prevents a second concurrent fetch, and m_pictures caches the result,
 * failures included. Links never navigate inside the view.
 */
#include "html/html_view.h"

#include "net/http_transfer.h"
#include "platform/shell.h"
#include "profile/profile_document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// Pages and pictures are held whole; anything larger is not a page.
constexpr qint64 kMaxPageBytes = 16 * 1024 * 1024;
constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Reads the bytes as Latin-1 so any input converts, and returns the first charset name found,
// possibly quoted. For example, "text/html; charset='ISO-8859-1'" gives "ISO-8859-1". Returns
// empty when there is no match.
QString charsetIn(const QByteArray &text)
{
    static const QRegularExpression re(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9._:-]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(QString::fromLatin1(text));
    return m.hasMatch() ? m.captured(1) : QString();
}

// Text of an HTML page: the charset the server named, else the one the page
// declares, else UTF-8 when it is valid UTF-8, else Windows-1252.
QString decodeHtml(const QByteArray &data, const QByteArray &contentType)
{
    // The server's header is tried before the first 2048 bytes of the page. A name Qt does not
    // know gives an invalid decoder and falls through to the next source.
    for (const QString &name : {charsetIn(contentType), charsetIn(data.left(2048))}) {
        if (name.isEmpty())
            continue;
        QStringDecoder decoder(name.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(data);
    }
    // Stateless decoding, so hasError() below reflects only this one decode of the whole data.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    return decodeWindows1252(data);
}

// Both texts are HTML-escaped, so an address containing markup is shown literally; the address
// appears in grey under the error.
QString errorPage(const QString &address, const QString &error)
{
    return QStringLiteral("<html><body><h3>The page could not be shown</h3><p>%1</p>"
                          "<p style=\"color:#808080\">%2</p></body></html>")
        .arg(error.toHtmlEscaped(), address.toHtmlEscaped());
}

} // namespace

// Undo is off because the content is only ever replaced whole.
HtmlView::HtmlView(QWidget *parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("HtmlView"));
    // Links are handled here: never followed inside the view.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HtmlView::onLinkClicked);
    connect(this, qOverload<const QUrl &>(&QTextBrowser::highlighted), this,
            &HtmlView::onHighlighted);
}

HtmlView::~HtmlView() = default;

// False before the first remote page, since m_page is created lazily.
bool HtmlView::busy() const
{
    return m_page && m_page->stillExecuting();
}

QString HtmlView::unwrapCommentedStyles(const QString &html)
{
    // Non-greedy matching stops each block at its own closing tag. A <style> with no closing tag
    // does not match and stays as written.
    static const QRegularExpression styleRe(QStringLiteral("(<style\\b[^>]*>)(.*?)(</style\\s*>)"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    QString out;
    out.reserve(html.size());
    qsizetype at = 0;
    auto it = styleRe.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        // Copies everything from the previous block's rules up to this block's rules, opening tag
        // included, unchanged. Only group 2 is edited: "<style><!-- p{} --></style>" becomes
        // "<style> p{} </style>".
        out += QStringView(html).mid(at, m.capturedStart(2) - at);
        QString rules = m.captured(2);
        rules.remove(QStringLiteral("<!--"));
        rules.remove(QStringLiteral("-->"));
        out += rules;
        at = m.capturedEnd(2);
    }
    out += QStringView(html).mid(at);
    return out;
}

void HtmlView::resetPage()
{
    // Pictures of the previous page stop coming.
    for (HttpTransfer *t : std::as_const(m_pictureTransfers)) {
        // Disconnecting before deleteLater keeps a picture finishing late from writing into the
        // maps cleared below.
        t->disconnect(this);
        t->deleteLater();
    }
    m_pictureTransfers.clear();
    m_pending.clear();
    m_pictures.clear();
    m_remotePage = false; // before cancelling: the old page's end is not shown
    if (m_page && m_page->stillExecuting())
        m_page->cancel();
    m_pageData.clear();
    m_base = QUrl();
}

void HtmlView::navigate(const QString &address)
{
    // The previous page's transfers and pictures are dropped before anything new starts.
    resetPage();
    // The untrimmed address is kept; it is what documentComplete and navigateError report.
    m_location = address;
    const QString trimmed = address.trimmed();
    if (trimmed.startsWith(QLatin1String("about:"), Qt::CaseInsensitive)) {
        // The rest after "about:" is the HTML. For example, "about:<b>hi</b>" shows "<b>hi</b>",
        // while "about:blank" in any case shows an empty page.
        const QString html = trimmed.mid(6);
        const bool blank = html.compare(QLatin1String("blank"), Qt::CaseInsensitive) == 0;
        showPage(blank ? QString() : html, QUrl());
        return;
    }
    const QUrl url(trimmed);
    if (isWebScheme(url)) {
        loadRemotePage(url);
        return;
    }
    if (url.isLocalFile()) {
        loadLocalFile(url.toLocalFile());
        return;
    }
    // Plain paths come last: text with no scheme, or text that QUrl reads as having a scheme but
    // QFileInfo calls absolute.
    if (!trimmed.isEmpty() && (url.scheme().isEmpty() || QFileInfo(trimmed).isAbsolute())) {
        loadLocalFile(trimmed);
        return;
    }
    showFailure(address, QStringLiteral("Addresses of this kind are not opened: %1").arg(trimmed));
}

void HtmlView::showPage(const QString &html, const QUrl &base)
{
    // The base is set before setHtml() because parsing calls loadResource(), which resolves
    // relative names against m_base.
    m_base = base;
    document()->setBaseUrl(base);
    setHtml(unwrapCommentedStyles(html));
    // Runs after setHtml() because it walks the document that setHtml() built.
    fetchPagePictures();
    emit documentComplete(m_location);
}

void HtmlView::showFailure(const QString &address, const QString &error)
{
    m_base = QUrl();
    document()->setBaseUrl(QUrl());
    // The error signal is raised even when silent.
    setHtml(m_silent ? QString() : errorPage(address, error));
    emit navigateError(address, error);
}

void HtmlView::loadLocalFile(const QString &path)
{
    const QFileInfo info(path);
    QFile file(info.absoluteFilePath());
    // Directories and unreadable files take the same "not found" path.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        showFailure(m_location, QStringLiteral("File not found: %1")
                                    .arg(QDir::toNativeSeparators(info.absoluteFilePath())));
        return;
    }
    // Reads at most kMaxPageBytes, so a larger file is shown truncated. There is no Content-Type,
    // so the charset comes from the page or from guessing.
    const QByteArray data = file.read(kMaxPageBytes);
    showPage(decodeHtml(data, QByteArray()), QUrl::fromLocalFile(info.absoluteFilePath()));
}

void HtmlView::loadRemotePage(const QUrl &url)
{
    // A single transfer is created lazily and reused; each execute() restarts it for the new
    // address.
    if (!m_page) {
        m_page = new HttpTransfer(this);
        connect(m_page, &HttpTransfer::bodyDataAvailable, this, [this] {
            m_pageData += m_page->readAvailable(kMaxPageBytes);
            // Once the cap is reached, the page transfer is cancelled; onPageFinished() then shows
            // what arrived.
            if (m_pageData.size() >= kMaxPageBytes)
                m_page->cancel();
        });
        connect(m_page, &HttpTransfer::finished, this, &HtmlView::onPageFinished);
    }
    m_pageUrl = url;
    m_remotePage = true;
    // The old page disappears while the new one loads.
    setHtml(QString());
    m_page->execute(url.toString());
}

void HtmlView::onPageFinished(bool ok)
{
    // False after resetPage() or a local navigation, so the end of an abandoned fetch shows
    // nothing.
    if (!m_remotePage)
        return;
    if (ok)
        m_pageData += m_page->readAvailable(kMaxPageBytes);
    // A failure with the cap reached is the cancel issued above, so the truncated page is shown
    // instead of an error.
    if (!ok && m_pageData.size() < kMaxPageBytes) {
        showFailure(m_location, m_page->errorString());
        return;
    }
    const QByteArray data = m_pageData;
    m_pageData.clear();
    // getHeader() is empty unless 2xx headers were accepted, and the charset then comes from the
    // page.
    showPage(decodeHtml(data, m_page->getHeader(QStringLiteral("Content-Type")).toLatin1()),
             m_pageUrl);
}

QUrl HtmlView::resolved(const QUrl &name) const
{
    // Without a valid base, a relative name is returned unchanged.
    return name.isRelative() && m_base.isValid() ? m_base.resolved(name) : name;
}

QVariant HtmlView::loadResource(int type, const QUrl &name)
{
    const QUrl url = resolved(name);
    if (isWebScheme(url)) {
        if (type != QTextDocument::ImageResource)
            return QByteArray(); // a remote style sheet would come too late to apply
        // A cached null image marks a failed fetch and is returned as is, so the fetch is not
        // repeated.
        const auto cached = m_pictures.constFind(url);
        if (cached != m_pictures.cend())
            return cached.value();
        // The first request for a picture starts its fetch and returns null for now;
        // fetchPicture() later adds the image and relays out the page.
        fetchPicture(url);
        return QVariant();
    }
    if (url.scheme() == QLatin1String("data"))
        return QVariant(); // the document decodes these itself
    // A remote page gets nothing from this computer's disk.
    if (!m_remotePage) {
        QUrl local = url;
        // An absolute path without a scheme is treated as a local file.
        if (local.scheme().isEmpty() && QFileInfo(local.path()).isAbsolute())
            local = QUrl::fromLocalFile(local.path());
        if (local.scheme() == QLatin1String("qrc"))
            return QTextBrowser::loadResource(type, local);
        // Only ordinary files of a bounded size: a page naming a device
        // (/dev/zero) or a pipe would otherwise be read for ever.
        if (local.isLocalFile()) {
            const QFileInfo info(local.toLocalFile());
            if (info.isFile() && info.size() <= kMaxPictureBytes)
                return QTextBrowser::loadResource(type, local);
        }
    }
    // An empty answer, not a null one: a null one lets the document try the
    // disk by itself.
    return QByteArray();
}

void HtmlView::fetchPagePictures()
{
    // Start every remote picture now, not when the page is first laid out
    // (a hidden view is never laid out).
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        // Every fragment of every block is checked, since pictures sit inside text as image-format
        // characters.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QUrl url = resolved(QUrl(format.toImageFormat().name()));
            // fetchPicture() also skips addresses already in flight, so a picture used twice is
            // fetched once.
            if (isWebScheme(url) && !m_pictures.contains(url))
                fetchPicture(url);
        }
    }
}

void HtmlView::fetchPicture(const QUrl &url)
{
    // At most one transfer per address runs at a time.
    if (m_pending.contains(url))
        return;
    m_pending.insert(url);
    auto *transfer = new HttpTransfer(this);
    m_pictureTransfers.append(transfer);
    // Shared by both lambdas, so the buffer lives as long as either connection.
    auto data = std::make_shared<QByteArray>();
    connect(transfer, &HttpTransfer::bodyDataAvailable, this, [transfer, data] {
        *data += transfer->readAvailable(kMaxPictureBytes);
        // Going past the cap cancels the transfer, which then finishes not ok and records a null
        // image.
        if (data->size() > kMaxPictureBytes)
            transfer->cancel();
    });
    connect(transfer, &HttpTransfer::finished, this, [this, transfer, data, url](bool ok) {
        m_pictureTransfers.removeOne(transfer);
        // Deferred, since this lambda runs inside the transfer's own finished signal.
        transfer->deleteLater();
        m_pending.remove(url);
        if (ok)
            *data += transfer->readAvailable(kMaxPictureBytes);
        // A picture that fails stays a placeholder; it is not asked for again.
        const QImage image = ok ? QImage::fromData(*data) : QImage();
        // Failures are recorded too, as null images, so loadResource() returns the placeholder
        // instead of fetching again.
        m_pictures.insert(url, image);
        if (image.isNull())
            return;
        document()->addResource(QTextDocument::ImageResource, url, image);
        // Lay the page out again so the picture takes its place.
        document()->markContentsDirty(0, document()->characterCount());
        viewport()->update();
        emit pictureLoaded(url);
    });
    transfer->execute(url.toString());
}

void HtmlView::onLinkClicked(const QUrl &link)
{
    // A bare "#name" link scrolls within the current page; nothing else is resolved for it.
    if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
        scrollToAnchor(link.fragment());
        return;
    }
    const QUrl url = resolved(link);
    // Only http(s) links leave the view; all others are ignored.
    if (isWebScheme(url))
        Shell::openWebAddress(url.toString());
}

void HtmlView::onHighlighted(const QUrl &link)
{
    // An empty link means the pointer left the link, which clears the status text.
    emit statusTextChange(link.isEmpty() ? QString() : resolved(link).toString());
}

int HtmlView::loadedPictureCount() const
{
    int n = 0;
    // Failed pictures are stored as null images and are not counted.
    for (const QImage &image : m_pictures) {
        if (!image.isNull())
            ++n;
    }
    return n;
}
