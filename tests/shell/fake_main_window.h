#pragma once

#include "forms/forms.h"
#include "support/fake_media_player.h"

#include <QStringList>
#include <QWidget>

// Stands in for the main window: the selected channel, a fake player and the
// status texts it was given. Registered in Forms under "Form1".
class FakeMainWindow : public QWidget, public MainWindowAccess {
public:
    FakeMainWindow() : player_(new FakeMediaPlayer(this))
    {
        Forms::instance().add(QStringLiteral("Form1"), this);
    }

    QString connectchannel() const override { return channel; }
    QString searchCountry() const override { return QStringLiteral("UK"); }
    QString channelPath() const override { return {}; }
    QString listName() const override { return QStringLiteral("Web TV"); }
    QString listCaption(const QString &) const override { return {}; }
    MediaPlayer *player() const override { return withoutPlayer ? nullptr : player_; }
    void setConnectWebsite(const QString &) override {}
    void setStatusText(const QString &text) override { statusTexts << text; }
    void loadAdditionalList(const QString &) override {}

    FakeMediaPlayer *fake() const { return player_; }

    QString channel;
    bool withoutPlayer = false;
    QStringList statusTexts;

private:
    FakeMediaPlayer *player_;
};
