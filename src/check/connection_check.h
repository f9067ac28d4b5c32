#pragma once

#include "forms/forms.h"

#include <QWidget>

class HttpTransfer;
class MediaPlayer;
class QLabel;
class QPushButton;
class QTimer;

// The connection check: plays a picture from the content server in its own
// player (the media test) and fetches a test file from it (the data test),
// with a 30-second budget for the data to start arriving.
class ConnectionCheck : public QWidget, public Captioned {
    Q_OBJECT
public:
    static constexpr int kBudgetSeconds = 30;

    explicit ConnectionCheck(QWidget *owner = nullptr);
    ~ConnectionCheck() override;

    void applyLanguage() override;

    // Command1 "Check Connectivity": runs both tests.
    void check();
    // Timer1: one second of the budget has passed.
    void tick();

    int secondsLeft() const { return Label2; }
    MediaPlayer *player() const { return MedPlayer; }
    QString statusText() const;

    // Address of the content server's test files.
    static QString mediaTestUrl();
    static QString dataTestUrl();

signals:
    // Every text the status line shows, in order (progress included).
    void statusShown(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onTransferState(int state);
    void receiveTestData();
    void dataFailed(int number, const QString &reason = QString());
    void onPlayerError();
    void onPlayerStatus();
    void setStatus(const QString &text);
    void setResult(QLabel *result, bool passed);
    void placeFailurePicture();

    MediaPlayer *MedPlayer = nullptr;
    QWidget *playerFrame = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *CTM = nullptr;
    QLabel *CTMCode = nullptr;
    QLabel *CTD = nullptr;
    QLabel *CTDCode = nullptr;
    QLabel *Cstatus = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QTimer *Timer1 = nullptr;
    HttpTransfer *Inet1 = nullptr;

    int Label2 = kBudgetSeconds; // seconds left of the budget
    quint64 m_checkGeneration = 0;
    bool m_mediaTestRunning = false;
    bool m_responseHandled = false;   // the data test of this check is decided or receiving
    quint64 m_timedOutGeneration = 0; // the check whose countdown ran out
    int m_receiveDepth = 0;           // receive loops on the stack
    bool m_closeWanted = false;
};
