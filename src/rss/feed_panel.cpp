/*
 * Builds the hidden feed panel's widgets in one column and runs FeedStore's start-up preparation
 * for it.
 */
#include "rss/feed_panel.h"

#include "html/html_view.h"
#include "rss/feed_store.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

FeedPanel::FeedPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RSSBack"));
    auto *column = new QVBoxLayout(this);
    lblSubscribed = new QLabel(QStringLiteral("News Feeds"), this);
    lblSubscribed->setObjectName(QStringLiteral("lblSubscribed"));
    fileFeeds = new QListWidget(this);
    fileFeeds->setObjectName(QStringLiteral("fileFeeds"));
    Label18 = new QLabel(QStringLiteral("Headlines"), this);
    Label18->setObjectName(QStringLiteral("Label18"));
    lstHeadlines = new QListWidget(this);
    lstHeadlines->setObjectName(QStringLiteral("lstHeadlines"));
    InternetB = new HtmlView(this);
    InternetB->setObjectName(QStringLiteral("InternetB"));
    for (QWidget *w : std::initializer_list<QWidget *>{lblSubscribed, fileFeeds, Label18,
                                                       lstHeadlines, InternetB})
        column->addWidget(w);
    // The panel is created hidden, and nothing here shows it.
    hide();
}

void FeedPanel::prepare()
{
    // The store prepares first, so a folder just created and seeded exists before it is listed.
    FeedStore::prepare();
    fileFeeds->clear();
    fileFeeds->addItems(FeedStore::feedNames(FeedStore::feedFolder()));
    InternetB->setSilent(true);
}
