#pragma once

#include "forms/forms.h"
#include "support/fake_media_player.h"

#include <QLabel>
#include <QWidget>

// Stands in for the main window: the selection state the favourites read,
// its player, its status and web-site fields, and a first channel row whose
// look the favourites copy.
class FakeMainWindow : public QWidget, public MainWindowAccess {
public:
    FakeMainWindow()
    {
        setObjectName(QStringLiteral("Form1"));
        fakePlayer = new FakeMediaPlayer(this);
        firstRow = new QLabel(QStringLiteral("row"), this);
        firstRow->setObjectName(QStringLiteral("chandisplay1(0)"));
    }

    QString connectchannel() const override { return channel; }
    QString searchCountry() const override { return country; }
    QString channelPath() const override { return path; }
    QString listName() const override { return list; }
    QString listCaption(const QString &) const override { return list; }
    MediaPlayer *player() const override { return fakePlayer; }
    void setConnectWebsite(const QString &site) override { website = site; }
    void setStatusText(const QString &text) override { status = text; }
    void loadAdditionalList(const QString &) override {}

    QString channel;
    QString country;
    QString path;
    QString list = QStringLiteral("Web TV");
    QString website;
    QString status = QStringLiteral("Status:");
    FakeMediaPlayer *fakePlayer = nullptr;
    QLabel *firstRow = nullptr;
};
