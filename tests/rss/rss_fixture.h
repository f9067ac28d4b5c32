/*
 * Scaffolding for the RSS reader's window tests: builders for RSS 2.0 bodies and items, helpers
 * that read a list's texts or a file's bytes, and RssFixture. The fixture resets the form
 * registry, writes a Settings.ini naming its loopback server as the content server, and serves a
 * generated JPEG header picture. Tests write or serve feed files, call openReader, then clickFeed
 * or loadFeed, which both use the reader it stored.
 */
#pragma once

#include "forms/forms.h"
#include "forms/register_forms.h"
#include "rss/rss_feeder.h"
#include "support/loopback_http_server.h"
#include "support/recording_dialogs.h"
#include "support/test_folders.h"
#include "support/window_controls.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPointer>
#include <QtTest>

#include <memory>

// An RSS 2.0 document with the given items.
inline QByteArray rssDocument(const QByteArray &items,
                              const QByteArray &declaration = "<?xml version=\"1.0\"?>")
{
    return declaration +
           "\n<rss version=\"2.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
           "<channel><title>Test Feed</title>" +
           items + "</channel></rss>";
}

inline QByteArray rssItem(const QByteArray &title, const QByteArray &more = QByteArray())
{
    return "<item><title>" + title + "</title><link>http://example.test/" +
           QByteArray(title).replace(' ', '-') + "</link>" + more + "</item>";
}

inline QStringList listTexts(QListWidget *list)
{
    QStringList texts;
    // A null list gives an empty result, since the pointer is checked before each count.
    for (int i = 0; list && i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

inline QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    // The "<missing>" marker makes an unreadable file fail a comparison visibly instead of
    // matching empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A temporary application and per-user folder, the windows registered, and
// a loopback content server named in Settings.ini.
class RssFixture {
public:
    RssFixture()
    {
        // A fixed English (US) locale keeps locale-dependent text the same on every machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Forms::instance().reset();
        registerAllForms();
        folders.writeAppFile("Settings.ini",
                             "[Servers]\r\nContent=" + server.urlString("").toUtf8() + "\r\n");
        // The picture is encoded to JPEG in memory and kept in headerJpeg so tests can compare
        // what the reader fetched.
        QImage header(60, 20, QImage::Format_RGB32);
        header.fill(Qt::darkCyan);
        QBuffer buffer(&headerJpeg);
        buffer.open(QIODevice::WriteOnly);
        header.save(&buffer, "JPG");
        server.serve("/LiveV2/TNLMrssReader.jpg", headerJpeg, "image/jpeg");
    }
    ~RssFixture()
    {
        Forms::instance().unloadAll();
        // Delivers the DeferredDelete events posted while unloading, so those objects are
        // destroyed before the registry is reset rather than during a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Forms::instance().reset();
    }

    // A feed file in the application's feed folder.
    void writeFeed(const QString &name, const QByteArray &content)
    {
        QDir().mkpath(folders.appFile("RSS"));
        QFile file(folders.appFile("RSS/" + name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    // A feed file pointing at a path of the loopback server, which serves body.
    void serveFeed(const QString &name, const QByteArray &body,
                   const QByteArray &contentType = "application/rss+xml")
    {
        // "World News" is served at /feeds/World_News.xml, and the feed file holds that URL
        // followed by CR LF.
        const QString path = "/feeds/" + QString(name).replace(' ', '_') + ".xml";
        server.serve(path, body, contentType);
        writeFeed(name, server.urlString(path).toUtf8() + "\r\n");
    }

    RSSFeeder *openReader()
    {
        reader = qobject_cast<RSSFeeder *>(Forms::instance().show(QStringLiteral("RSSFeeder")));
        return reader;
    }

    // Clicks the feed's row in the reader's file list.
    bool clickFeed(const QString &name)
    {
        // Needs openReader to have run; the list is found by its object name.
        auto *list = child<QListWidget>(reader, "fileFeeds");
        const auto items = list->findItems(name, Qt::MatchExactly);
        if (items.isEmpty())
            return false;
        // Scrolling first makes the row's rectangle visible, so the click lands on it.
        list->scrollToItem(items.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items.first()).center());
        return true;
    }

    // Chooses a feed and waits until its load ended; the count it listed.
    int loadFeed(const QString &name)
    {
        // The spy exists before the click so an emission made during the click is caught, which is
        // why wait only runs when nothing arrived yet.
        QSignalSpy listed(reader.data(), &RSSFeeder::headlinesListed);
        // -2 means no such row and -3 means no signal within 10 seconds; otherwise the result is
        // the first argument of the last emission.
        if (!clickFeed(name))
            return -2;
        if (listed.isEmpty() && !listed.wait(10000))
            return -3;
        return listed.last().at(0).toInt();
    }

    TestFolders folders;
    RecordingDialogs dialogs;
    LoopbackHttpServer server;
    QByteArray headerJpeg;
    // QPointer becomes null if the reader window is deleted.
    QPointer<RSSFeeder> reader;
};
