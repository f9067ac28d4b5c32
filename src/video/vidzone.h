#pragma once

#include "forms/forms.h"
#include "video/video_scraper.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class DownloadToFile;
class HtmlView;
class HttpTransfer;
class MediaPlayer;
class ClickLabel;
class PictureBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class VzButton;

// The video window: searches the video site and pages its results, shows a
// picked video's details, plays it and saves it to the downloads folder; in
// its second mode it lists the live streams the content server publishes.
// It hides the main window while open and shows it again when it closes.
class Vidzone : public QWidget, public Captioned {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 793;
    static constexpr int kMinHeight = 552;
    // Pages read into memory are capped at this many bytes.
    static constexpr qint64 kMaxPageBytes = 16 * 1024 * 1024;

    explicit Vidzone(QWidget *owner = nullptr);
    ~Vidzone() override;

    void applyLanguage() override;

    // User actions.
    void search();              // cmdSearch
    void previousPage();        // Label3 "Prev"
    void nextPage();            // Label4 "Next"
    void selectTitle(int row);  // lstTitle click
    void playTitle(int row);    // lstTitle double click
    void download();            // Image3
    void openDownloadFolder();  // dlopen
    void openWatchPage();       // youtubewebpage
    void chooseSearchMode();    // Option1
    void chooseLiveMode();      // Option2
    void selectStream(int row); // List1 click
    void playStream(int row);   // List1 double click

    // State the tests and other code read.
    QString currentpage() const { return m_currentpage; }
    QStringList lstID() const { return m_lstID; }
    QString txtWatchUrl() const { return m_txtWatchUrl; }
    QString UfileSource() const { return m_ufileSource; }
    QString mediaAddress() const { return m_mediaAddress; }
    VideoInfo videoInfo() const { return m_videoInfo; }
    bool liveMode() const { return m_liveMode; }
    MediaPlayer *medPlayer() const { return MedPlayer; }
    MediaPlayer *flashPlayer() const { return flash1; }
    HttpTransfer *pageTransfer() const { return Inet1; }
    DownloadToFile *downloadTransfer() const { return YouDownload; }
    HttpTransfer *listTransfer() const { return Istream; }
    HttpTransfer *pictureTransfer() const { return LivePicGrab; }
    bool pageBusy() const;

    // Base addresses: Settings.ini [Servers] Video, Thumbnails and Content.
    static QString videoSite();
    static QString thumbnailHost();
    static QString splashAddress();
    static QString placeholderAddress();

signals:
    // Every text the status label shows, in order.
    void statusShown(const QString &text);
    // A page fetch ended and its result was applied (search, paging, details).
    void pageHandled();
    // A download ended (ok: the file is in place).
    void downloadEnded(bool ok);
    // The live stream list transfer ended and the list was (re)filled.
    void liveListHandled();
    // A stream's picture transfer ended (ok: the picture is shown).
    void livePictureHandled(bool ok);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildShell();
    void buildSearchPanel();
    void buildDetailsPanel();
    void buildDownloadPanel();
    void connectControls();
    void placeControls();
    void paintBars();
    void readDownloadFolder();
    void showPlaceholderPicture();
    void setStatus(const QString &text);

    // Search and paging.
    void requestResults(bool withPageKey);
    void LoadPage(const QString &address, std::function<void(const QString &)> then);
    void onPageData();
    void onPageFinished(bool ok);
    void showResults(const QString &page);

    // Details and playback.
    QString watchAddressFor(int row) const;
    void showDetails(int row, const QString &page);
    void showShortDetails(const QString &page);
    void LoadFLVPlayer(const QString &address);
    void showThumbnail(const QString &id);

    // Download.
    void onDownloadProgress(qint64 written, qint64 maximum, const QString &text);
    void onDownloadFinished(bool ok, const QString &error);
    void setDownloadControlsEnabled(bool enabled);

    // Live featured streams.
    void GetLiveStreams();
    void onListState(int state);
    void onListData();
    void onListFinished(bool ok);
    void ListLiveStreams();
    bool showStreamDetails(int row, QString *address);
    void onPictureState(int state);
    void onPictureData();
    void onPictureFinished(bool ok);
    void showPicturePage(const QString &path);
    void setLiveStatus(const QString &text);
    QString transferFailureText(const HttpTransfer *transfer, const QString &tooLarge) const;

    // Player status texts.
    void onMedPlayerStatus();
    void onFlashStatus();

    // Controls.
    QFrame *Line1 = nullptr;
    VzButton *Picture1 = nullptr;
    ClickLabel *Label1 = nullptr;
    QLabel *advertbrowser1 = nullptr;
    PictureBox *statpictop = nullptr;
    QFrame *Line3 = nullptr;
    QLabel *Label6 = nullptr;
    PictureBox *statpic = nullptr;
    QFrame *Line2 = nullptr;
    QLabel *status = nullptr;
    QLabel *AddStatus = nullptr;

    QWidget *Frame1 = nullptr;
    QRadioButton *Option1 = nullptr;
    QRadioButton *Option2 = nullptr;
    QLineEdit *txtSearch = nullptr;
    QWidget *Image6 = nullptr;
    QPushButton *cmdSearch = nullptr;
    QLabel *lblFound = nullptr;
    QListWidget *lstTitle = nullptr;
    QLabel *Upages = nullptr;
    VzButton *Image1 = nullptr;
    VzButton *Image2 = nullptr;
    ClickLabel *Label3 = nullptr;
    ClickLabel *Label4 = nullptr;
    QWidget *Picture2 = nullptr;
    QListWidget *List1 = nullptr;

    QWidget *playerArea = nullptr;
    MediaPlayer *flash1 = nullptr;
    MediaPlayer *MedPlayer = nullptr;

    QWidget *Frame2 = nullptr;
    HtmlView *WebBrowser1 = nullptr;
    QLabel *lblUn = nullptr;
    QLabel *lblDesc = nullptr;
    QLabel *lblCat = nullptr;
    QLabel *viddate = nullptr;
    ClickLabel *youtubewebpage = nullptr;

    QWidget *Frame3 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *Label7 = nullptr;
    QLineEdit *utDownloadFN = nullptr;
    VzButton *Image3 = nullptr;
    QLabel *UtubeSavepath = nullptr;
    VzButton *dlopen = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *DLStatus = nullptr;

    HttpTransfer *Inet1 = nullptr;
    DownloadToFile *YouDownload = nullptr;
    HttpTransfer *Istream = nullptr;
    HttpTransfer *LivePicGrab = nullptr;

    // State held in hidden controls of old, typed members here.
    QString m_currentpage = QStringLiteral("0");
    QStringList m_lstID;
    QString m_txtWatchUrl;
    QString m_ufileSource;
    QString m_mediaAddress;
    QString m_savePath;
    VideoInfo m_videoInfo;
    bool m_liveMode = false;

    // The page being fetched and what to do with it.
    QByteArray m_pageData;
    bool m_pageTooLarge = false;
    std::function<void(const QString &)> m_pageThen;

    // Bodies of the live list and of a stream's picture as they arrive.
    QByteArray m_listData;
    bool m_listTooLarge = false;
    QByteArray m_pictureData;
    bool m_pictureTooLarge = false;

    // The download: the hidden file it arrives in and the name it gets.
    QString m_partPath;
    QString m_downloadName;
};
