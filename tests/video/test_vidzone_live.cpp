/*
 * Drives the Vidzone window's live-stream mode against a loopback HTTP server through the members
 * inherited from VidzoneFixture: the server, test folders, main window, window pointer and a
 * record of shell calls. init starts a fresh fixture with empty settings and a blue NA.jpg
 * placeholder, and cleanup stops it. The pure helpers for stream names, stream groups and
 * attribute quoting get data-driven rows. Window tests serve a Live.bin list, open the form
 * through Forms, switch to live mode and wait for liveListHandled before they select or play rows.
 * Pictures are made in memory and checked by counting pixels in the grabbed view, so each check
 * sees what was actually drawn.
 */
#include "forms/register_forms.h"
#include "html/html_view.h"
#include "net/http_transfer.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "support/fake_main_window.h"
#include "support/fake_media_player.h"
#include "support/loopback_http_server.h"
#include "support/recording_dialogs.h"
#include "support/test_folders.h"
#include "support/window_controls.h"
#include "video/live_streams.h"
#include "video/vidzone.h"
#include "vidzone_fixture.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Builds a 40×30 (1200 pixel) picture of one colour, encoded as PNG unless another format is
// given.
QByteArray picture(const QColor &colour, const char *format = "PNG")
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

// How many pixels of the widget's picture are close to the colour.
int pixelsOf(QWidget *widget, const QColor &colour)
{
    // The widget is rendered into an image; each channel may differ by up to 29 so that JPEG
    // artefacts and smoothing at the edges still count toward the colour.
    const QImage shot = widget->grab().toImage();
    int n = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 30 && qAbs(c.green() - colour.green()) < 30 &&
                qAbs(c.blue() - colour.blue()) < 30)
                ++n;
        }
    }
    return n;
}

} // namespace

// Required so that LoopbackRoute can be a column type in listFailures_data.
Q_DECLARE_METATYPE(LoopbackRoute)

class TestVidzoneLive : public QObject, private VidzoneFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void streamNames_data();
    void streamNames();
    void streamGroups_data();
    void streamGroups();
    void attributeAddresses_data();
    void attributeAddresses();

    void listsTheStreams();
    void secondSwitchStartsNoSecondTransfer();
    void selectionShowsDetailsAndPicture();
    void emptyFieldsShowNA();
    void streamWithoutPictureShowsNA();
    void duplicateNamesUseTheFirstGroup();
    void doubleClickPlays();
    void refusedStreamAddresses_data();
    void refusedStreamAddresses();
    void webPageOpensOnlyWebAddresses();
    void cutGroupStaysInBounds();
    void listFailures_data();
    void listFailures();
    void pictureThatIsNoPicture();
    void pictureRendersWithAnApostropheInTheHomePath();
    void searchModeStopsTheLiveMode();
    void closingDuringTheListTransfer();

private:
    Vidzone *openLive(const QByteArray &list);
    QByteArray demoList() const;
    // Resolves inside the user data folder, which follows HOME; the apostrophe test relies on
    // this.
    QString liveFile(const QString &name) const { return Folders::userDataFile(name); }
};

// The placeholder is a blue JPG, so pixel counts can tell it apart from the red stream pictures.
void TestVidzoneLive::init()
{
    QVERIFY(startFixture());
    QVERIFY(writeSettings({}, m_folders->appDir()));
    QVERIFY(m_folders->writeAppFile("NA.jpg", picture(Qt::blue, "JPG")));
    openMainWindow();
}

void TestVidzoneLive::cleanup()
{
    stopFixture();
}

// Only the [LiveStreams] section may be listed, so "Not Listed" under [Other] must never appear.
// Each stream is seven lines in this order: name, description, category, address, web page, date,
// picture. alpha TV has every field empty, and Bravo News has no picture.
QByteArray TestVidzoneLive::demoList() const
{
    const QByteArray base = m_server->urlString("/").chopped(1).toUtf8();
    return "[Other]\r\nStreamName=Not Listed\r\n"
           "[LiveStreams]\r\n"
           "StreamName=Zulu Radio\r\nDesc=Music all day\r\nCat=Radio\r\n"
           "Url=" +
           base + "/streams/zulu.mp3\r\nWeb=" + base +
           "/zulu.html\r\n"
           "Date=Daily\r\nPic=" +
           base +
           "/pics/zulu.png\r\n"
           "StreamName=alpha TV\r\nDesc=\r\nCat=\r\nUrl=" +
           base +
           "/streams/alpha.m3u8\r\n"
           "Web=\r\nDate=\r\nPic=\r\n"
           "StreamName=Bravo News\r\nDesc=News\r\nCat=News\r\nUrl=" +
           base +
           "/streams/bravo\r\n"
           "Web=" +
           base + "/bravo.html\r\nDate=Hourly\r\nPic=\r\n";
}

// Serves the list, shows the form and clicks the live option, then waits up to 5 s for the list to
// be handled. The spy exists before the click, so a quick emission is still counted. Returns null
// on any failure, so callers QVERIFY the result.
Vidzone *TestVidzoneLive::openLive(const QByteArray &list)
{
    m_server->serve("/LiveV2/Live.bin", list);
    m_window = qobject_cast<Vidzone *>(Forms::instance().show(QStringLiteral("Vidzone")));
    if (!m_window)
        return nullptr;
    QSignalSpy handled(m_window.data(), &Vidzone::liveListHandled);
    child<QRadioButton>(m_window, "Option2")->click();
    if (!handled.wait(5000))
        return nullptr;
    return m_window;
}

void TestVidzoneLive::streamNames_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("names");
    // Only values under the exact key StreamName are taken and then sorted without regard to case:
    // "b", "C", "a" becomes "a", "b", "C", and "desc" under key x is skipped.
    QTest::newRow("alphabetical, any case")
        << QStringList{"StreamName", "x", "StreamName", "StreamName"}
        << QStringList{"b", "desc", "C", "a"} << QStringList{"a", "b", "C"};
    // Lower case or a trailing blank in the key means the line is not a name.
    QTest::newRow("key compared exactly")
        << QStringList{"streamname", "StreamName "} << QStringList{"a", "b"} << QStringList();
    // Duplicate names are not merged.
    QTest::newRow("duplicates both listed")
        << QStringList{"StreamName", "StreamName"} << QStringList{"Same", "Same"}
        << QStringList{"Same", "Same"};
    QTest::newRow("nothing") << QStringList() << QStringList() << QStringList();
}

void TestVidzoneLive::streamNames()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, values);
    QFETCH(QStringList, names);
    QCOMPARE(liveStreamNames(keys, values), names);
}

void TestVidzoneLive::streamGroups_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("picture");
    // Two groups of seven values each; within a group the address is the fourth value and the
    // picture the seventh.
    const QStringList two = {"A", "a desc", "a cat", "a url", "a web", "a date", "a pic",
                             "B", "b desc", "b cat", "b url", "b web", "b date", "b pic"};
    QTest::newRow("first group") << two << "A" << 7 << "a url"
                                 << "a pic";
    QTest::newRow("second group") << two << "B" << 7 << "b url"
                                  << "b pic";
    QTest::newRow("missing") << two << "C" << 0 << ""
                             << "";
    // A group cut short counts only the values present, and a field past the end reads as empty.
    QTest::newRow("cut short at the end") << QStringList{"A", "d", "c", "u"} << "A" << 4 << "u"
                                          << "";
    QTest::newRow("only the name") << QStringList{"A"} << "A" << 1 << ""
                                   << "";
    // A value of another line equal to a name found earlier in the file is
    // the match, and the lines after it are read as that stream's group.
    QTest::newRow("earlier line of any key")
        << QStringList{"X", "B", "x cat", "x url", "x web", "x date", "x pic", "B", "b desc"} << "B"
        << 7 << "x web"
        << "B";
}

void TestVidzoneLive::streamGroups()
{
    QFETCH(QStringList, values);
    QFETCH(QString, name);
    QFETCH(int, lines);
    QFETCH(QString, address);
    QFETCH(QString, picture);
    const LiveStreamGroup group = liveStreamGroup(values, name);
    // found must be true exactly when at least one line was read.
    QCOMPARE(group.found, lines > 0);
    QCOMPARE(group.lines, lines);
    QCOMPARE(group.address, address);
    QCOMPARE(group.picture, picture);
}

void TestVidzoneLive::attributeAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("quoted");
    // Characters that would end or break a quoted HTML attribute are percent-encoded (' to %27, &
    // to %26, < to %3C, > to %3E, " to %22); everything else is kept.
    QTest::newRow("plain") << "http://h/a.jpg"
                           << "http://h/a.jpg";
    QTest::newRow("apostrophe") << "file:///home/o'neil/pic.bin"
                                << "file:///home/o%27neil/pic.bin";
    QTest::newRow("markup") << "http://h/a&b<x>"
                            << "http://h/a%26b%3Cx%3E";
    QTest::newRow("double quote") << "http://h/\""
                                  << "http://h/%22";
}

void TestVidzoneLive::attributeAddresses()
{
    QFETCH(QString, address);
    QFETCH(QString, quoted);
    QCOMPARE(quotedAttributeAddress(address), quoted);
}

// Both spies are attached before the click so the intermediate status texts are captured. The
// expected list is sorted without regard to case and leaves out the [Other] entry, and the
// downloaded bytes are stored unchanged as Live.bin.
void TestVidzoneLive::listsTheStreams()
{
    m_server->serve("/LiveV2/Live.bin", demoList());
    m_window = qobject_cast<Vidzone *>(Forms::instance().show(QStringLiteral("Vidzone")));
    QSignalSpy statuses(m_window.data(), &Vidzone::statusShown);
    QSignalSpy handled(m_window.data(), &Vidzone::liveListHandled);
    child<QRadioButton>(m_window, "Option2")->click();
    QVERIFY(handled.wait(5000));
    auto *list = child<QListWidget>(m_window, "List1");
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    QCOMPARE(names, (QStringList{"alpha TV", "Bravo News", "Zulu Radio"}));
    QCOMPARE(labelText(m_window, "status"), QStringLiteral("Status:Ready.... 3 Media Items Found"));
    QStringList texts;
    for (const auto &args : statuses)
        texts << args.at(0).toString();
    QVERIFY(texts.contains("Status:Connecting...."));
    QVERIFY(texts.contains("Status:Retrieving Live Features..."));
    QFile stored(liveFile("Live.bin"));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), demoList());
}

// The answer is delayed 200 ms so the second switch lands while the first transfer is still open;
// QTRY_COMPARE waits until the server has seen that request. The repeated switch must not start a
// second request or emit a second liveListHandled.
void TestVidzoneLive::secondSwitchStartsNoSecondTransfer()
{
    m_server->addRoute("/LiveV2/Live.bin", LoopbackRoute::body(demoList()).respondAfter(200));
    m_window = qobject_cast<Vidzone *>(Forms::instance().show(QStringLiteral("Vidzone")));
    QSignalSpy handled(m_window.data(), &Vidzone::liveListHandled);
    m_window->chooseLiveMode();
    QTRY_COMPARE(m_server->requestCount("/LiveV2/Live.bin"), 1);
    m_window->chooseLiveMode();
    QVERIFY(handled.wait(5000));
    QCOMPARE(handled.count(), 1);
    QCOMPARE(m_server->requestCount("/LiveV2/Live.bin"), 1);
    QCOMPARE(child<QListWidget>(m_window, "List1")->count(), 3);
    // Once it is over, the next switch fetches the list afresh.
    m_window->chooseLiveMode();
    QVERIFY(handled.wait(5000));
    QCOMPARE(m_server->requestCount("/LiveV2/Live.bin"), 2);
}

// An old pic.bin is created first; selecting a stream must remove it, which is checked straight
// after selectStream. Row 2 is Zulu Radio, the only demo stream with a picture.
void TestVidzoneLive::selectionShowsDetailsAndPicture()
{
    m_server->serve("/pics/zulu.png", picture(Qt::red), "image/png");
    QVERIFY(Folders::ensureUserDataFolder());
    QVERIFY(QFile(liveFile("pic.bin")).open(QIODevice::WriteOnly)); // an old picture
    Vidzone *w = openLive(demoList());
    QVERIFY(w);
    QSignalSpy pictures(w, &Vidzone::livePictureHandled);
    QSignalSpy statuses(w, &Vidzone::statusShown);
    w->selectStream(2);
    QVERIFY(!QFile::exists(liveFile("pic.bin")));
    QCOMPARE(labelText(w, "lblUn"), QStringLiteral("Zulu Radio"));
    QCOMPARE(labelText(w, "lblDesc"), QStringLiteral("Music all day"));
    QCOMPARE(labelText(w, "lblCat"), QStringLiteral("Radio"));
    QCOMPARE(labelText(w, "youtubewebpage"), m_server->urlString("/zulu.html"));
    QCOMPARE(labelText(w, "viddate"), QStringLiteral("Daily"));
    QVERIFY(pictures.wait(5000));
    QVERIFY(statuses.contains({QStringLiteral("Status:Retrieving Additional Data")}));
    QCOMPARE(pictures.at(0).at(0).toBool(), true);
    QCOMPARE(labelText(w, "status"), QStringLiteral("Status:Ready..."));
    QFile stored(liveFile("pic.bin"));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), picture(Qt::red));
    // Shown from pic.bin, which has no picture suffix.
    auto *view = child<HtmlView>(w, "WebBrowser1");
    // The view loads the stored file even though it has no picture suffix, and the red pixel count
    // shows it was actually drawn.
    QVERIFY(view->locationURL().contains(QUrl::fromLocalFile(liveFile("pic.bin")).toString()));
    QVERIFY(pixelsOf(view, Qt::red) > 100);
}

// Row 0 is alpha TV, whose fields are all empty, so each label shows "N/A".
void TestVidzoneLive::emptyFieldsShowNA()
{
    Vidzone *w = openLive(demoList());
    QVERIFY(w);
    w->selectStream(0);
    QCOMPARE(labelText(w, "lblUn"), QStringLiteral("alpha TV"));
    for (const char *name : {"lblDesc", "lblCat", "youtubewebpage", "viddate"})
        QCOMPARE(labelText(w, name), QStringLiteral("N/A"));
}

// Row 1 is Bravo News, which has an empty picture field. The view points at the app's NA.jpg, no
// picture transfer runs, the server still has no picture request after 30 ms, and blue pixels show
// the placeholder was drawn.
void TestVidzoneLive::streamWithoutPictureShowsNA()
{
    Vidzone *w = openLive(demoList());
    QVERIFY(w);
    w->selectStream(1);
    auto *view = child<HtmlView>(w, "WebBrowser1");
    QVERIFY(
        view->locationURL().contains(QUrl::fromLocalFile(m_folders->appFile("NA.jpg")).toString()));
    QVERIFY(!w->pictureTransfer()->stillExecuting());
    QTest::qWait(30);
    QCOMPARE(m_server->requestCount("/pics/zulu.png"), 0);
    QVERIFY(pixelsOf(view, Qt::blue) > 100);
}

// The keys after StreamName are single letters, so each group is read by position rather than by
// key. Both "Twin" rows are listed, but a lookup by name returns the first group for either row.
void TestVidzoneLive::duplicateNamesUseTheFirstGroup()
{
    const QByteArray list =
        "[LiveStreams]\r\n"
        "StreamName=Twin\r\nD=first\r\nC=\r\nU=http://h/1\r\nW=\r\nT=\r\nP=\r\n"
        "StreamName=Twin\r\nD=second\r\nC=\r\nU=http://h/2\r\nW=\r\nT=\r\nP=\r\n";
    Vidzone *w = openLive(list);
    QVERIFY(w);
    QCOMPARE(child<QListWidget>(w, "List1")->count(), 2);
    auto *player = qobject_cast<FakeMediaPlayer *>(w->medPlayer());
    for (int row : {0, 1}) {
        w->playStream(row);
        QCOMPARE(labelText(w, "lblDesc"), QStringLiteral("first"));
        QCOMPARE(player->lastURL(), QStringLiteral("http://h/1"));
    }
}

// Playing closes the player once before the new address is given. Player state changes then drive
// the status label, and the current media's title drives Label6.
void TestVidzoneLive::doubleClickPlays()
{
    Vidzone *w = openLive(demoList());
    QVERIFY(w);
    auto *player = qobject_cast<FakeMediaPlayer *>(w->medPlayer());
    const int closes = player->closeCount();
    auto *list = child<QListWidget>(w, "List1");
    list->setCurrentRow(1);
    emit list->itemDoubleClicked(list->item(1));
    QCOMPARE(player->closeCount(), closes + 1);
    QCOMPARE(player->lastURL(), m_server->urlString("/streams/bravo"));
    QCOMPARE(labelText(w, "lblUn"), QStringLiteral("Bravo News"));
    // Its status texts follow the player.
    player->setCurrentMedia(MediaInfo{QStringLiteral("bravo")});
    player->setState(3, QStringLiteral("Playing"));
    QCOMPARE(labelText(w, "status"), QStringLiteral("Status:Playing."));
    QCOMPARE(labelText(w, "Label6"), QStringLiteral("bravo"));
}

void TestVidzoneLive::refusedStreamAddresses_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::newRow("local file") << QByteArray("file:///etc/passwd");
    QTest::newRow("plain path") << QByteArray("/home/user/secret.mp4");
    QTest::newRow("disc") << QByteArray("dvd://1");
    QTest::newRow("engine scheme") << QByteArray("av://lavfi:sine");
    QTest::newRow("engine playlist") << QByteArray("memory://#EXTM3U");
}

// A refused address leaves the player's address list unchanged and shows the refusal in the
// status.
void TestVidzoneLive::refusedStreamAddresses()
{
    QFETCH(QByteArray, address);
    Vidzone *w = openLive("[LiveStreams]\r\nStreamName=Bad\r\nD=\r\nC=\r\nU=" + address +
                          "\r\nW=\r\nT=\r\nP=\r\n");
    QVERIFY(w);
    auto *player = qobject_cast<FakeMediaPlayer *>(w->medPlayer());
    const QStringList before = player->urls();
    w->playStream(0);
    QCOMPARE(player->urls(), before);
    QCOMPARE(labelText(w, "status"), QStringLiteral("Status:The Stream Address Was Refused"));
}

// A file: web address adds nothing to the shell record and only leaves a status text, while an
// https address is passed on as "web <address>".
void TestVidzoneLive::webPageOpensOnlyWebAddresses()
{
    Vidzone *w = openLive("[LiveStreams]\r\nStreamName=Bad\r\nD=\r\nC=\r\nU=http://h/s\r\n"
                          "W=file:///etc/passwd\r\nT=\r\nP=\r\n"
                          "StreamName=Good\r\nD=\r\nC=\r\nU=http://h/s\r\n"
                          "W=https://example.org/page\r\nT=\r\nP=\r\n");
    QVERIFY(w);
    w->selectStream(0);
    w->openWatchPage();
    QVERIFY(m_shell.isEmpty());
    QVERIFY(labelText(w, "status").startsWith("Status:"));
    w->selectStream(1);
    w->openWatchPage();
    QCOMPARE(m_shell, QStringList{"web https://example.org/page"});
}

// "Cut" sorts before "Whole", so it is row 0. Its group stops after the category, so the missing
// fields show N/A and the status warns. The requests show nothing was fetched from past the end of
// the group.
void TestVidzoneLive::cutGroupStaysInBounds()
{
    Vidzone *w = openLive("[LiveStreams]\r\nStreamName=Whole\r\nD=d\r\nC=c\r\nU=http://h/w\r\n"
                          "W=http://h/\r\nT=t\r\nP=\r\nStreamName=Cut\r\nD=only this\r\nC=cat\r\n");
    QVERIFY(w);
    w->playStream(0); // "Cut" sorts first
    QCOMPARE(labelText(w, "lblUn"), QStringLiteral("Cut"));
    QCOMPARE(labelText(w, "lblDesc"), QStringLiteral("only this"));
    QCOMPARE(labelText(w, "lblCat"), QStringLiteral("cat"));
    QCOMPARE(labelText(w, "youtubewebpage"), QStringLiteral("N/A"));
    QCOMPARE(labelText(w, "viddate"), QStringLiteral("N/A"));
    QCOMPARE(labelText(w, "status"),
             QStringLiteral("Status:There May Have been A Error Retreving Some Data"));
    QTest::qWait(30);
    // Nothing but the list and the window's placeholder was asked for.
    for (const LoopbackRequest &request : m_server->requests())
        QVERIFY2(request.path == "/LiveV2/Live.bin" || request.path == "/LiveV2/TNLM404Small.jpg",
                 request.target.constData());
}

// Rows cover an error status, a body that stalls after 5 bytes and a body 10 bytes over
// kMaxPageBytes; each row fixes only the start and end of the status text.
void TestVidzoneLive::listFailures_data()
{
    QTest::addColumn<LoopbackRoute>("route");
    QTest::addColumn<QString>("statusStart");
    QTest::addColumn<QString>("statusEnd");
    QTest::newRow("404") << LoopbackRoute::status(404, "gone") << "Err:The server answered 404"
                         << ":404";
    QTest::newRow("stall") << LoopbackRoute::body("[LiveStreams]\r\n").stallAfter(5)
                           << "Status:Connection Too Slow"
                           << "";
    QTest::newRow("huge") << LoopbackRoute::generated(Vidzone::kMaxPageBytes + 10)
                          << "Err:The list is larger than 16 MB"
                          << ":6";
}

// An old Live.bin is written first. After each failure the list must be empty and the old file
// must keep its bytes, so a failed transfer never replaces the stored list.
void TestVidzoneLive::listFailures()
{
    QFETCH(LoopbackRoute, route);
    QFETCH(QString, statusStart);
    QFETCH(QString, statusEnd);
    // A list from an earlier visit stays as it was.
    QVERIFY(Folders::ensureUserDataFolder());
    QFile old(liveFile("Live.bin"));
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("[LiveStreams]\r\nStreamName=Old\r\n") > 0);
    old.close();
    m_server->addRoute("/LiveV2/Live.bin", route);
    m_window = qobject_cast<Vidzone *>(Forms::instance().show(QStringLiteral("Vidzone")));
    // The timeout is lowered to 300 ms so the stalled row fails well within the 5 s wait.
    m_window->listTransfer()->setTimeout(300);
    QSignalSpy handled(m_window.data(), &Vidzone::liveListHandled);
    m_window->chooseLiveMode();
    QVERIFY(handled.wait(5000));
    const QString text = labelText(m_window, "status");
    QVERIFY2(text.startsWith(statusStart) && text.endsWith(statusEnd), qPrintable(text));
    QCOMPARE(child<QListWidget>(m_window, "List1")->count(), 0);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("[LiveStreams]\r\nStreamName=Old\r\n"));
}

// HTML is served with a picture content type, so the content is judged by its bytes rather than
// its declared type: the handled signal carries false, the view falls back to NA.jpg and no
// pic.bin is left behind.
void TestVidzoneLive::pictureThatIsNoPicture()
{
    m_server->serve("/pics/zulu.png", "<html>not a picture</html>", "image/png");
    Vidzone *w = openLive(demoList());
    QVERIFY(w);
    QSignalSpy pictures(w, &Vidzone::livePictureHandled);
    w->selectStream(2);
    QVERIFY(pictures.wait(5000));
    QCOMPARE(pictures.at(0).at(0).toBool(), false);
    QCOMPARE(labelText(w, "status"), QStringLiteral("Status:The Picture Could Not Be Shown"));
    QVERIFY(child<HtmlView>(w, "WebBrowser1")->locationURL().contains("NA.jpg"));
    QVERIFY(!QFile::exists(liveFile("pic.bin")));
}

// HOME is pointed at a folder whose name holds an apostrophe, an ampersand and angle brackets, so
// pic.bin's file address contains them. HOME is restored before any QVERIFY, because a failing
// QVERIFY returns at once and would leave it changed.
void TestVidzoneLive::pictureRendersWithAnApostropheInTheHomePath()
{
    QTemporaryDir home;
    const QString odd = home.path() + "/o'neil & <co>";
    QVERIFY(QDir().mkpath(odd));
    const QByteArray previous = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(odd));
    // Confirms the data folder really follows HOME; otherwise the test would not reach the odd
    // path.
    QVERIFY(liveFile("pic.bin").contains("o'neil"));
    m_server->serve("/pics/zulu.png", picture(Qt::red), "image/png");
    Vidzone *w = openLive(demoList());
    QVERIFY(w);
    QSignalSpy pictures(w, &Vidzone::livePictureHandled);
    w->selectStream(2);
    const bool arrived = pictures.wait(5000);
    const int red = pixelsOf(child<QWidget>(w, "WebBrowser1"), Qt::red);
    qputenv("HOME", previous);
    QVERIFY(arrived);
    QVERIFY(red > 100);
}

// Switching to search mode stops the player, hides the list and enables Image3, but keeps the
// three items. Afterwards playStream does nothing because it serves live mode only.
void TestVidzoneLive::searchModeStopsTheLiveMode()
{
    Vidzone *w = openLive(demoList());
    QVERIFY(w);
    w->playStream(1);
    auto *player = qobject_cast<FakeMediaPlayer *>(w->medPlayer());
    const int stops = player->stopCount();
    child<QRadioButton>(w, "Option1")->click();
    QVERIFY(player->stopCount() > stops);
    QVERIFY(!child<QWidget>(w, "List1")->isVisible());
    QVERIFY(child<QWidget>(w, "Image3")->isEnabled());
    // The list stays for the next visit of the mode.
    QCOMPARE(child<QListWidget>(w, "List1")->count(), 3);
    // Selecting or playing a stream is for the live mode only.
    player->clearCalls();
    w->playStream(1);
    QVERIFY(player->urls().isEmpty());
}

// The body stalls after 10 bytes so the transfer is still open when the window closes. The main
// window is hidden first so that its return can be checked. m_window clears once the window is
// deleted, and the final wait lets any late transfer callback run.
void TestVidzoneLive::closingDuringTheListTransfer()
{
    m_server->addRoute("/LiveV2/Live.bin", LoopbackRoute::body(demoList()).stallAfter(10));
    m_window = qobject_cast<Vidzone *>(Forms::instance().show(QStringLiteral("Vidzone")));
    m_main->hide();
    m_window->chooseLiveMode();
    QTRY_COMPARE(m_server->requestCount("/LiveV2/Live.bin"), 1);
    m_window->close();
    QTRY_VERIFY(!m_window);
    QVERIFY(m_main->isVisible());
    QTest::qWait(30);
}

QTEST_MAIN(TestVidzoneLive)
#include "test_vidzone_live.moc"
