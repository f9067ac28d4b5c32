#pragma once

#include "forms/forms.h"
#include "rss/feed_store.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <memory>

class FeedDocument;
class FeedFetch;
class HtmlView;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

// The RSS reader: the subscribed feeds (one file each in the feed folder),
// the headlines of the chosen feed, fetched without blocking, and the chosen
// headline as a small page. Adding, deleting and the vendor's catalogue are
// the RSSDelAdd dialog and the RSSSearch window, which report here.
class RSSFeeder : public QWidget, public Captioned {
    Q_OBJECT
public:
    explicit RSSFeeder(QWidget *owner = nullptr);
    ~RSSFeeder() override;

    void applyLanguage() override;

    // fileFeeds click: read the feed's address and load its headlines.
    void chooseFeed(const QString &name);
    // lstHeadlines click: show the headline as the feed page.
    void showHeadline(int index);
    // The picture buttons.
    void openCatalogue();
    void openAddDialog();
    void openDeleteDialog();

    // What RSSDelAdd and RSSSearch drive.
    QString feedName() const;
    void setStatusInfo(const QString &text);
    QString statusInfo() const;
    // Lists the feed folder again and counts it in Feedcount.
    void refreshFeeds();
    void clearHeadlines();

    // The work after a feed's last byte arrived: decode, parse, list.
    void listHeadlines(QByteArray body, const QByteArray &contentType);

    bool isLoading() const;
    FeedFetch *feedFetch() const { return m_fetch; }
    QString feedAddress() const { return m_cboAddress; }
    QString feedFolder() const { return m_cboCategory; }
    FeedStore::Headline shownHeadline() const { return m_shown; }

    // The header picture on the content server.
    static QString headerPictureUrl();

signals:
    // A load ended; count is 0 when it failed.
    void headlinesListed(int count);

private:
    void buildControls();
    void loadFeed();
    void onFetchFinished(bool ok, const QString &error);
    void finishLoad(int count);
    void showHeaderPicture();

    HtmlView *InternetB = nullptr;
    QLabel *Feedname = nullptr;
    QLabel *lblSubscribed = nullptr;
    QListWidget *fileFeeds = nullptr;
    QLabel *Fee = nullptr;
    QLabel *Feedcount = nullptr;
    QLabel *Label18 = nullptr;
    QListWidget *lstHeadlines = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Headcount = nullptr;
    QToolButton *Picture13 = nullptr;
    QToolButton *Picture1 = nullptr;
    QToolButton *Picture2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *statusinfo = nullptr;
    QPushButton *Command1 = nullptr;

    FeedFetch *m_fetch = nullptr;
    std::unique_ptr<FeedDocument> m_document;
    QString m_cboAddress;  // the current feed's address
    QString m_cboCategory; // the feed folder
    QString m_addressLine; // as read from the feed file
    FeedStore::Headline m_shown;
    bool m_filling = false; // the headline list is being refilled
};
