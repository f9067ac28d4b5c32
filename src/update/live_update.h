#pragma once

#include "forms/forms.h"
#include "update/update_list.h"

#include <QStringList>
#include <QWidget>

class DownloadToFile;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;
class PictureBox;

// Live Update: fetches the signed update manifest, lists what is newer than
// the program and the installed content files, downloads the ticked entries
// and installs them into the application folder, or downloads and starts a
// newer program's installer. Nothing is listed unless the manifest carries
// the publisher's signature, and nothing is installed or started unless it
// matches the checksum the signed manifest gives for it.
class LiveUpdate : public QWidget, public Captioned {
    Q_OBJECT
public:
    // Bodies past these sizes are refused: a manifest is a few KB.
    static constexpr qint64 kMaxManifestBytes = 16 * 1024 * 1024;
    static constexpr qint64 kMaxSignatureBytes = 64 * 1024;

    explicit LiveUpdate(QWidget *owner = nullptr);
    ~LiveUpdate() override;

    void applyLanguage() override;

    // Command1 "Download".
    void download();
    // Command3 "Cancel": stops the transfers and closes the window.
    void cancel();

    QString statusText() const;
    QStringList entries() const;
    // Ticks or unticks an entry of List1.
    void setEntryChecked(int row, bool checked);
    // True once a checked manifest was listed.
    bool manifestReady() const { return m_manifestReady; }
    // True while any transfer of the window runs.
    bool isBusy() const;

    // Network silence after which the window's transfers fail (30 s; tests
    // shorten it). Applies to windows opened afterwards.
    static void setTransferTimeout(int ms);

    // The content server's manifest and signature addresses.
    static QString manifestUrl();
    static QString signatureUrl();
    // Per-user folder + "/Temp" and the installer's path in it.
    static QString tempFolder();
    static QString installerPath();

signals:
    // Every text the status line shows, in order (progress included).
    void statusShown(const QString &text);
    // The list was built (possibly empty).
    void listed();
    // The sequence stopped: done, or a failure with its status shown.
    void stopped();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    void openingSequence();
    void fetchSignature();
    void manifestArrived(bool ok, const QString &error);
    void signatureArrived(bool ok, const QString &error);
    void verifyManifest();
    void buildList();
    void processQueue();
    void contentArrived(bool ok, const QString &error);
    void installerArrived(bool ok, const QString &error);
    void tick();
    void failed(const QString &text);
    void setStatus(const QString &text, bool failure = false);
    void setProgress(qint64 value, qint64 maximum, const QString &text);
    void removeManifestDownloads();

    QLabel *Status = nullptr;
    QListWidget *List1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command3 = nullptr;
    PictureBox *Picture1 = nullptr;
    QTimer *Timer1 = nullptr;
    DownloadToFile *UpdateDownload = nullptr;
    DownloadToFile *FileDown = nullptr;
    DownloadToFile *ChannelDownload = nullptr;

    QStringList chalist; // queue of ticked descriptions
    QString dfile;       // file name being downloaded
    int tcount = 0;      // seconds counted for closing

    UpdateManifest m_manifest;
    QList<int> m_listedItems;     // numbers of the items List1 shows
    QString m_currentSha256;      // checksum of the item being downloaded
    bool m_manifestReady = false; // a verified manifest is listed
    bool m_fetchingSignature = false;
    bool m_tooBig = false;
    bool m_installing = false;
    bool m_closing = false;
};
