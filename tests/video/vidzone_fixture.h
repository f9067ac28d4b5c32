#pragma once

#include "forms/forms.h"
#include "forms/register_forms.h"
#include "platform/shell.h"
#include "support/fake_main_window.h"
#include "support/fake_media_player.h"
#include "support/loopback_http_server.h"
#include "support/recording_dialogs.h"
#include "support/test_folders.h"
#include "video/vidzone.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>

#include <memory>

// What the Vidzone window tests stand on: a temporary app folder, recorded
// dialogs, fake players, a content server on the loopback, a stand-in main
// window and a record of what went to the desktop shell.
class VidzoneFixture {
protected:
    // Starts the folders, seams and server; false when the server is not
    // listening.
    bool startFixture()
    {
        m_folders = std::make_unique<TestFolders>();
        m_dialogs = std::make_unique<RecordingDialogs>();
        m_players = std::make_unique<FakeMediaPlayer::Factory>();
        m_server = std::make_unique<LoopbackHttpServer>();
        return m_server->isListening();
    }

    // The server's address without the closing "/".
    QByteArray serverBase() const { return m_server->urlString("/").chopped(1).toUtf8(); }

    // Settings.ini naming the server as content server (then `servers`, more
    // lines of that group) and `savePath` as the download folder.
    bool writeSettings(const QByteArray &servers, const QString &savePath)
    {
        return m_folders->writeAppFile(
            "Settings.ini", "[Servers]\r\nContent=" + serverBase() + servers +
                                "\r\n[Vidzone]\r\nSavePath=" + savePath.toUtf8() + "\r\n");
    }

    // Registers the windows, creates the main window and records the shell.
    void openMainWindow()
    {
        Forms::instance().reset();
        registerAllForms();
        m_main = new FakeMainWindow;
        m_shell.clear();
        Shell::setHandler([this](const QString &kind, const QString &target) {
            m_shell << kind + " " + target;
            return true;
        });
    }

    void stopFixture()
    {
        Shell::setHandler({});
        delete m_window.data();
        delete m_main;
        m_main = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Forms::instance().reset();
        m_server.reset();
        m_players.reset();
        m_dialogs.reset();
        m_folders.reset();
    }

    std::unique_ptr<TestFolders> m_folders;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<FakeMediaPlayer::Factory> m_players;
    std::unique_ptr<LoopbackHttpServer> m_server;
    FakeMainWindow *m_main = nullptr;
    QPointer<Vidzone> m_window;
    QStringList m_shell;
};
