#pragma once

#include <QHash>
#include <QImage>
#include <QSet>
#include <QTextBrowser>
#include <QUrl>

class HttpTransfer;

// A view of HTML pages without any script engine.
//
// navigate() accepts "about:" followed by the HTML text, a local file (path
// or file: URL) and an http(s) address; remote pages and their pictures are
// fetched through HttpTransfer, never by the text engine itself. Pictures
// appear when they arrive. Clicking a link never navigates inside the view:
// http and https links open in the desktop browser (Shell), anything else
// is ignored. Hovering a link raises statusTextChange with its address, and
// with empty text when the pointer leaves it.
class HtmlView : public QTextBrowser {
    Q_OBJECT
public:
    explicit HtmlView(QWidget *parent = nullptr);
    ~HtmlView() override;

    void navigate(const QString &address);
    // The address last navigated to.
    QString locationURL() const { return m_location; }
    // True while a remote page is being fetched.
    bool busy() const;

    // Silent: a page that cannot be loaded leaves the view empty instead of
    // showing a short error page.
    void setSilent(bool silent) { m_silent = silent; }
    bool silent() const { return m_silent; }

    // Remote pictures fetched so far for the current page.
    int loadedPictureCount() const;

    // Qt's rich-text engine ignores a <style> block whose rules are wrapped
    // in an HTML comment (as older pages write them to hide CSS from ancient
    // browsers); returns the HTML with such comment markers removed from
    // inside <style> blocks. Everything else is left as written.
    static QString unwrapCommentedStyles(const QString &html);

signals:
    void statusTextChange(const QString &text);
    // The page's text is shown (pictures may still be on their way).
    void documentComplete(const QString &address);
    // A page could not be loaded.
    void navigateError(const QString &address, const QString &error);
    // A remote picture arrived and is shown.
    void pictureLoaded(const QUrl &url);

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    void showPage(const QString &html, const QUrl &base);
    void showFailure(const QString &address, const QString &error);
    void loadLocalFile(const QString &path);
    void loadRemotePage(const QUrl &url);
    void onPageFinished(bool ok);
    void fetchPicture(const QUrl &url);
    void fetchPagePictures();
    void onLinkClicked(const QUrl &link);
    void onHighlighted(const QUrl &link);
    void resetPage();
    QUrl resolved(const QUrl &name) const;

    HttpTransfer *m_page = nullptr;
    QByteArray m_pageData;
    QUrl m_pageUrl;
    QUrl m_base;
    bool m_remotePage = false;
    QString m_location;
    bool m_silent = false;
    QHash<QUrl, QImage> m_pictures; // this page's, by absolute address (null: failed)
    QSet<QUrl> m_pending;
    QList<HttpTransfer *> m_pictureTransfers;
};
