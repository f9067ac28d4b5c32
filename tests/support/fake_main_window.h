#pragma once

#include "forms/forms.h"
#include "support/fake_media_player.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

// Stands in for the main window, registered in Forms as "Form1": the
// selection state other windows read, a fake player, the status and web-site
// fields they write, and a first channel row whose look they may copy.
class FakeMainWindow : public QWidget, public MainWindowAccess {
public:
    FakeMainWindow()
    {
        setObjectName(QStringLiteral("Form1"));
        fakePlayer = new FakeMediaPlayer(this);
        firstRow = new QLabel(QStringLiteral("row"), this);
        firstRow->setObjectName(QStringLiteral("chandisplay1(0)"));
        Forms::instance().add(QStringLiteral("Form1"), this);
    }

    QString connectchannel() const override { return channel; }
    QString searchCountry() const override { return country; }
    QString channelPath() const override { return path; }
    QString listName() const override { return list; }
    QString listCaption(const QString &) const override { return list; }
    MediaPlayer *player() const override { return withoutPlayer ? nullptr : fakePlayer; }
    void setConnectWebsite(const QString &site) override { website = site; }
    void setStatusText(const QString &text) override
    {
        status = text;
        statusTexts << text;
    }
    void loadAdditionalList(const QString &) override {}
    void applyLabelFont(const QString &family, int pointSize) override
    {
        labelFonts << QStringLiteral("%1 %2").arg(family).arg(pointSize);
    }

    FakeMediaPlayer *fake() const { return fakePlayer; }

    QString channel;
    QString country = QStringLiteral("UK");
    QString path;
    QString list = QStringLiteral("Web TV");
    QString website;
    QString status = QStringLiteral("Status:"); // the last status text
    QStringList statusTexts;                    // every status text, in order
    QStringList labelFonts;                     // "Arial 8" per applyLabelFont()
    bool withoutPlayer = false;
    FakeMediaPlayer *fakePlayer = nullptr;
    QLabel *firstRow = nullptr;
};
