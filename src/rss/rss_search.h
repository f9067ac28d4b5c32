#pragma once

#include "forms/forms.h"

#include <QPointer>
#include <QWidget>

class DownloadToFile;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class RSSFeeder;

// The vendor's feed catalogue: fetched anew from the content server on every
// opening into RSSdata.dll, listed sorted with a tick box per feed; the
// ticked feeds become feed files of the reader.
class RSSSearch : public QWidget, public Captioned {
    Q_OBJECT
public:
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

    explicit RSSSearch(QWidget *owner = nullptr);
    ~RSSSearch() override;

    void applyLanguage() override;

    // Command1 "ADD Selected Feeds Now".
    void addSelected();
    QString statusText() const;
    DownloadToFile *download() const { return RSSDownload; }

    static QString catalogueUrl();

signals:
    // The catalogue was listed (count entries), or its transfer failed (-1).
    void catalogueListed(int count);

private:
    void onDownloadFinished(bool ok, const QString &error);
    void listCatalogue();
    void setStatus(const QString &text);
    RSSFeeder *reader() const;

    QLabel *Label1 = nullptr;
    QListWidget *List1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *status = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    DownloadToFile *RSSDownload = nullptr;

    QPointer<RSSFeeder> m_reader;
    bool m_tooLarge = false;
};
