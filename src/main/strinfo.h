#pragma once

#include <QString>
#include <QWidget>

class PictureBox;
class QLabel;
class QLineEdit;
class QTimer;

// "128000" bits per second as "128kbps", 64500 as "64.5kbps".
QString kbpsText(qint64 bitsPerSecond);

// The stream information tool window: the technical figures of what the main
// window's player is playing, refreshed every 600 ms while it is open.
class StrInfo : public QWidget {
    Q_OBJECT
public:
    explicit StrInfo(QWidget *owner = nullptr);

    // One refresh (Timer1). Reads the main window's selected channel and its
    // player; when nothing streams (bit rate 0) only the channel and the
    // connection code change. Never reports a failure.
    void tick();

private:
    QLabel *addValue(const QString &name, const QString &text);

    PictureBox *gradtop = nullptr;
    PictureBox *gradbottom = nullptr;
    QLabel *listname = nullptr;
    QLabel *sname = nullptr;
    QLabel *typex = nullptr;
    QLabel *type2 = nullptr;
    QLabel *bitrate = nullptr;
    QLabel *location = nullptr;
    QLineEdit *sourcelocation = nullptr;
    QLabel *bw = nullptr;
    QLabel *rc = nullptr;
    QLabel *proto = nullptr;
    QLabel *concode = nullptr;
    QLabel *fr = nullptr;
    QLabel *fs = nullptr;
    QLabel *pl = nullptr;
    QLabel *pr = nullptr;
    QTimer *Timer1 = nullptr;
};
