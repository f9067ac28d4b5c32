#pragma once

#include <QWidget>

class HtmlView;
class QLabel;
class QListWidget;

// The main window's copy of the feed panel. It stays hidden; only its
// start-up preparation runs: the feed folder exists, Feed.html is written
// with empty fields, the file list shows the feed folder and the view is
// silent.
class FeedPanel : public QWidget {
    Q_OBJECT
public:
    explicit FeedPanel(QWidget *parent = nullptr);

    void prepare();

private:
    QListWidget *fileFeeds = nullptr;
    QListWidget *lstHeadlines = nullptr;
    QLabel *lblSubscribed = nullptr;
    QLabel *Label18 = nullptr;
    HtmlView *InternetB = nullptr;
};
