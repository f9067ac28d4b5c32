/*
 * Drives the LiveUpdate window end to end against a loopback HTTP server. Each test publishes
 * content items and a manifest signed with a real minisign key, opens the window through the form
 * registry, ticks entries and presses Command1, then checks the status texts, the files in the
 * application and temporary folders, and the requests the server saw. init gives every test fresh
 * folders, recording dialogs, a server and a Settings.ini naming that server and the tool's public
 * key, and it installs a shell handler that records requests; cleanup closes the window and tears
 * these down again.
 */
#include "forms/register_forms.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "support/loopback_http_server.h"
#include "support/recording_dialogs.h"
#include "support/test_folders.h"
#include "support/window_controls.h"
#include "update/live_update.h"

#include "minisign_tool.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// The window fetches the manifest and its signature from these paths under the Content server;
// publish and serveSigned serve both there.
const QString kManifestPath = QStringLiteral("/LiveV2/V2Update.bin");
const QString kSignaturePath = QStringLiteral("/LiveV2/V2Update.bin.minisig");

// Lowercase hex SHA-256, in the same form as the SHA256= lines of the manifest.
QString sha(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// A minimal channel file. Its version and channel text make old and new content differ byte for
// byte, so tests can tell from the file alone which one ended up installed.
QByteArray chn(const QByteArray &version, const QByteArray &channel = "A")
{
    return "[VersionInfo]\r\nVERSION=" + version + "\r\nRATING=0\r\n[Sport]\r\nSIT1=" + channel +
           "\r\nSTR1=http://127.0.0.1/a\r\nWEB1=N/A\r\n";
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing file reads as a marker rather than as empty, so comparing it with expected content
    // always fails visibly.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList texts(const QSignalSpy &spy)
{
    // Takes the first argument of each recorded emission, which for statusShown is the shown text.
    QStringList out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).toString();
    return out;
}

// The texts without the transfer percentages, and without repeats.
QStringList milestones(const QStringList &all)
{
    // Progress texts become "<progress>" and repeats collapse, so the count of percentage updates
    // does not matter: "Please Wait", "10% ...", "60% ...", "Installing" gives "Please Wait",
    // "<progress>", "Installing".
    QStringList out;
    for (const QString &t : all) {
        const QString shown = t.contains(QLatin1String("% Complete : Media Content Update"))
                                  ? QStringLiteral("<progress>")
                                  : t;
        if (out.isEmpty() || out.last() != shown)
            out << shown;
    }
    return out;
}

// One content item the test server offers.
struct Offer {
    QString fileName;
    QByteArray body;
    // The version every test offers by default; a local file is written as 100 when a test needs
    // it to count as older.
    QString version = QStringLiteral("101");
    // Compared with CONTENTRATING in Settings.ini, which init writes as 0; offers rated 18 are
    // left out of the list.
    QString rating = QStringLiteral("0");
    // The text listed for the item; publish falls back to the file name when it is empty.
    QString info;
    QString shaOverride; // published checksum, when not the body's
};

} // namespace

// Lets LoopbackRoute values be held in a QVariant.
Q_DECLARE_METATYPE(LoopbackRoute)

class TestLiveUpdate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listsWhatTheSignedManifestOffers();
    void nothingFoundClosesTheWindow();
    void hugeCountListsAtOnce();
    void legacySignatureIsAccepted();
    void manifestRefused_data();
    void manifestRefused();
    void installsTickedItemsInOrder();
    void nothingTickedEndsAtOnce();
    void pathNamesAreNeverWritten();
    void itemFailures_data();
    void itemFailures();
    void readOnlyTargetStopsTheQueue();
    void programUpdateWins();
    void installerFailures_data();
    void installerFailures();
    void stalledServerTimesOut_data();
    void stalledServerTimesOut();
    void secondDownloadPressStartsNothing();
    void closingDuringTransfers_data();
    void closingDuringTransfers();
    void publishedContentInstalls();
    void captionsAndLook();

private:
    LiveUpdate *open();
    void writeSettings(const QString &key, const QString &rating = QStringLiteral("0"));
    // Serves the items and a manifest listing them, signed with the tool's key.
    QByteArray publish(const QList<Offer> &offers, const QByteArray &app = QByteArray(),
                       const QString &count = QString());
    void serveSigned(const QByteArray &manifest, bool legacy = false);
    bool waitListed(LiveUpdate *window);
    bool waitStopped(LiveUpdate *window, int ms = 10000);
    QString itemPath(const QString &name) const { return QStringLiteral("/LiveV2/items/") + name; }

    // Signs every manifest; its public key is the one written into Settings.ini.
    std::unique_ptr<MinisignTool> m_tool;
    // A second key pair, used only to make a signature the configured key must reject.
    std::unique_ptr<MinisignTool> m_otherTool;
    std::unique_ptr<TestFolders> m_folders;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<LoopbackHttpServer> m_server;
    // Turns null when the window is deleted, which is how tests see the window close itself.
    QPointer<LiveUpdate> m_window;
    // Each entry is the kind and target joined by a space, e.g. "program <installer path>" or
    // "exit " when the target is empty.
    QStringList m_shell; // "kind target" of every shell request
    // Decides what the shell handler returns for "program" requests, so a test can make the
    // installer fail to start.
    bool m_startSucceeds = true;
};

void TestLiveUpdate::initTestCase()
{
    // Fixes number formatting, so the expected percentages such as "100.00%" hold whatever the
    // machine's locale is.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Both key pairs are made once for the whole run, since each one means starting minisign.
    m_tool = std::make_unique<MinisignTool>();
    QVERIFY2(m_tool->isValid(), qPrintable(m_tool->error()));
    m_otherTool = std::make_unique<MinisignTool>();
    QVERIFY2(m_otherTool->isValid(), qPrintable(m_otherTool->error()));
}

void TestLiveUpdate::init()
{
    // Folders come first: writeSettings writes into the application folder and also needs the
    // server's URL.
    m_folders = std::make_unique<TestFolders>();
    m_dialogs = std::make_unique<RecordingDialogs>();
    m_server = std::make_unique<LoopbackHttpServer>();
    QVERIFY(m_server->isListening());
    writeSettings(m_tool->publicKey());
    m_shell.clear();
    m_startSucceeds = true;
    // Every request is recorded; only a "program" request can be refused, and only while
    // m_startSucceeds is false.
    Shell::setHandler([this](const QString &kind, const QString &target) {
        m_shell << kind + QLatin1Char(' ') + target;
        return kind != QLatin1String("program") || m_startSucceeds;
    });
    // The registry is emptied and refilled, so each test shows a new LiveUpdate rather than one
    // left from an earlier test.
    Forms::instance().reset();
    registerAllForms();
}

void TestLiveUpdate::cleanup()
{
    // The window goes first and deferred deletions are flushed right away, so objects it queued
    // for deletion are gone before the server and folders they may use are torn down.
    delete m_window.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Forms::instance().reset();
    Shell::setHandler({});
    m_server.reset();
    m_dialogs.reset();
    m_folders.reset();
}

void TestLiveUpdate::writeSettings(const QString &key, const QString &rating)
{
    // Settings.ini in CRLF form: the content rating, the server every manifest and item URL is
    // resolved against, and the key signatures are checked with.
    QVERIFY(m_folders->writeAppFile(
        "Settings.ini", "[GENERAL]\r\nCONTENTRATING=" + rating.toUtf8() +
                            "\r\n[Servers]\r\nContent=" + m_server->urlString("/").toUtf8() +
                            "\r\n[Update]\r\nPublicKey=" + key.toUtf8() + "\r\n"));
}

void TestLiveUpdate::serveSigned(const QByteArray &manifest, bool legacy)
{
    // A QVERIFY failure here returns only from this helper; the test goes on and fails later on
    // the missing signature.
    const QByteArray sig = m_tool->sign(manifest, legacy);
    QVERIFY(!sig.isEmpty());
    // Serving again under the same path replaces the earlier route, so a second call swaps both
    // files.
    m_server->serve(kManifestPath, manifest, "application/octet-stream");
    m_server->serve(kSignaturePath, sig, "application/octet-stream");
}

QByteArray TestLiveUpdate::publish(const QList<Offer> &offers, const QByteArray &app,
                                   const QString &count)
{
    // An [APP] section, when given, comes before the list.
    QByteArray manifest = app;
    // A count given by the test replaces the real one, e.g. "2000000000" with a single [List1]
    // section.
    manifest += "[LIST]\r\ncount=" +
                (count.isEmpty() ? QByteArray::number(offers.size()) : count.toUtf8()) + "\r\n";
    for (int i = 0; i < offers.size(); ++i) {
        const Offer &o = offers[i];
        // Each item is served under /LiveV2/items/ with its bytes as given, whatever its name
        // holds.
        m_server->serve(itemPath(o.fileName), o.body, "application/octet-stream");
        // Sections are numbered from 1. LatestLoc is written with a space on each side of the URL,
        // and the checksum is the body's own unless shaOverride is set.
        manifest +=
            QStringLiteral("[List%1]\r\nFN=%2\r\nAgeRestrict=%3\r\nLatestVer=%4\r\n"
                           "Latestinfo=%5\r\nLatestLoc= %6 \r\nSHA256=%7\r\n")
                .arg(i + 1)
                .arg(o.fileName, o.rating, o.version, o.info.isEmpty() ? o.fileName : o.info,
                     m_server->urlString(itemPath(o.fileName)),
                     o.shaOverride.isEmpty() ? sha(o.body) : o.shaOverride)
                .toUtf8();
    }
    serveSigned(manifest);
    return manifest;
}

LiveUpdate *TestLiveUpdate::open()
{
    // The window is created by its registered name; qobject_cast gives null if that name yields
    // another kind of form.
    m_window = qobject_cast<LiveUpdate *>(Forms::instance().show(QStringLiteral("LiveUpdate")));
    return m_window;
}

bool TestLiveUpdate::waitListed(LiveUpdate *window)
{
    // Listed, or stopped by a failure (possibly while opening).
    QTest::qWaitFor([&] { return !window->isBusy(); }, 10000);
    return window->manifestReady();
}

bool TestLiveUpdate::waitStopped(LiveUpdate *window, int ms)
{
    // Waits up to ms for the window's stopped signal.
    QSignalSpy stopped(window, &LiveUpdate::stopped);
    return stopped.count() > 0 || stopped.wait(ms);
}

void TestLiveUpdate::listsWhatTheSignedManifestOffers()
{
    // Left-overs of an earlier run go when the window opens.
    QDir().mkpath(LiveUpdate::tempFolder());
    QFile stale(LiveUpdate::installerPath());
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    QFile oldManifest(Folders::userDataFile("Updt.dll"));
    QVERIFY(oldManifest.open(QIODevice::WriteOnly));
    oldManifest.close();

    m_folders->writeAppFile("Current.chn", chn("101"));
    // Four offers plus a program entry; the local Current.chn is already at version 101, so only
    // the other three items and the program are expected in the list.
    const QByteArray manifest = publish(
        {{"Sport.chn", chn("101"), "101", "0", "Sport Channels"},
         {"Music.chn", chn("101"), "101", "0", "Music Channels"},
         {"Current.chn", chn("101"), "101", "0", "Already Current"},
         {"Gme.dll", "[GAMES]\r\nCOUNT=0\r\n", "101", "0", "Games List"}},
        "[APP]\r\nLatestVer=101\r\nLatestinfo=Tuneloom 1.0.1\r\nLatestLoc=http://x/\r\nSHA256=" +
            QByteArray(64, 'a') + "\r\n");
    LiveUpdate *window = open();
    QVERIFY(window);
    QSignalSpy shown(window, &LiveUpdate::statusShown);
    // Checked right after opening: the stale installer is already gone.
    QVERIFY(!QFile::exists(LiveUpdate::installerPath()));
    QVERIFY(waitListed(window));

    // The program entry comes first, listed by its Latestinfo, and then the items in manifest
    // order by their info text.
    QCOMPARE(window->entries(),
             (QStringList{"Tuneloom 1.0.1", "Sport Channels", "Music Channels", "Games List"}));
    QCOMPARE(window->statusText(),
             QStringLiteral("Live Update: 4 Updates / Additional Content  Found"));
    QVERIFY(texts(shown).contains(
        QStringLiteral("Live Update:Retrieving Update Information From Server...Please Wait")));
    QVERIFY(texts(shown).contains(QStringLiteral("Live Update:Reading Update Data.....")));
    // Only the checked bytes are kept as the local manifest; the unchecked
    // downloads are gone.
    QCOMPARE(readFile(Folders::userDataFile("Updt.dll")), manifest);
    // The downloaded manifest and signature are not kept under their server names.
    QVERIFY(!QFile::exists(Folders::userDataFile("V2Update.bin")));
    QVERIFY(!QFile::exists(Folders::userDataFile("V2Update.bin.minisig")));
    // When listing is done Cancel (Command3) is enabled and Timer1, which closes the window, is
    // not running.
    QVERIFY(child<QPushButton>(window, "Command3")->isEnabled());
    QVERIFY(!child<QTimer>(window, "Timer1")->isActive());
    auto *list = child<QListWidget>(window, "List1");
    // Entries start unticked, the program entry included, but can be ticked.
    QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
    QVERIFY(list->item(0)->flags() & Qt::ItemIsUserCheckable);
}

void TestLiveUpdate::nothingFoundClosesTheWindow()
{
    m_folders->writeAppFile("Sport.chn", chn("101"));
    // Sport.chn is already current and Adult.chn is rated 18 against a setting of 0, so nothing is
    // left to list.
    publish({{"Sport.chn", chn("101"), "101"}, {"Adult.chn", chn("101"), "101", "18"}});
    LiveUpdate *window = open();
    QVERIFY(waitListed(window));
    QCOMPARE(window->statusText(), QStringLiteral("Live Update: No Updates Found At This Time"));
    QVERIFY(window->entries().isEmpty());
    // With nothing found, Timer1 runs and the window closes itself within five seconds.
    QVERIFY(child<QTimer>(window, "Timer1")->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(m_window.isNull(), 5000);
}

void TestLiveUpdate::hugeCountListsAtOnce()
{
    // The count claims two billion entries while one section exists; listing still ends at once
    // with that one entry.
    publish({{"Sport.chn", chn("101"), "101"}}, QByteArray(), QStringLiteral("2000000000"));
    LiveUpdate *window = open();
    QVERIFY(waitListed(window));
    QCOMPARE(window->entries(), QStringList{"Sport.chn"});
}

void TestLiveUpdate::legacySignatureIsAccepted()
{
    // publish already served a prehashed signature; serveSigned replaces it with a legacy one over
    // the same manifest.
    const QByteArray manifest = publish({{"Sport.chn", chn("101"), "101"}});
    serveSigned(manifest, true);
    LiveUpdate *window = open();
    QVERIFY(waitListed(window));
    QCOMPARE(window->entries(), QStringList{"Sport.chn"});
}

void TestLiveUpdate::manifestRefused_data()
{
    // Each row names one change made after a correct publish and the start of the status expected;
    // rows with a bare prefix accept any detail after it.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("status");
    const QString refused = QStringLiteral("Live Update: Update Information Refused : ");
    const QString unsigned_ = QStringLiteral("Live Update: Update Information Is Not Signed : ");
    const QString unable = QStringLiteral("Live Update: Unable To Retrieve Update Information : ");
    QTest::newRow("no key configured")
        << "no key"
        << QStringLiteral("Live Update: Updates Cannot Be Checked : No public key is configured");
    QTest::newRow("key that is not a key")
        << "bad key"
        << QStringLiteral(
               "Live Update: Updates Cannot Be Checked : The public key is not a minisign key");
    QTest::newRow("signed with another key")
        << "other key" << refused + QStringLiteral("The signature was made with another key");
    QTest::newRow("manifest changed by one byte")
        << "changed byte" << refused + QStringLiteral("The signature does not match the file");
    QTest::newRow("trusted comment changed")
        << "trusted comment"
        << refused + QStringLiteral("The trusted comment does not match its signature");
    QTest::newRow("signature truncated")
        << "truncated"
        << refused + QStringLiteral("The signature file is not in the minisign format");
    QTest::newRow("signature garbage")
        << "garbage"
        << refused + QStringLiteral("The signature file is not in the minisign format");
    QTest::newRow("no signature on the server") << "no signature" << unsigned_;
    QTest::newRow("manifest missing (404)") << "404" << unable;
    QTest::newRow("manifest cut short") << "cut" << unable;
    QTest::newRow("manifest huge")
        << "huge" << unable + QStringLiteral("The update information is too large");
    QTest::newRow("signature huge")
        << "huge signature" << unsigned_ + QStringLiteral("The signature file is too large");
}

void TestLiveUpdate::manifestRefused()
{
    QFETCH(QString, setup);
    QFETCH(QString, status);
    // Every row starts from a correct manifest and signature, so only the one change below can
    // cause the refusal.
    const QByteArray manifest = publish({{"Sport.chn", chn("101"), "101"}});
    const QByteArray sig = m_tool->sign(manifest);
    QList<QByteArray> lines = sig.split('\n');
    if (setup == "no key") {
        // An empty key makes PublicKey= blank in Settings.ini.
        writeSettings(QString());
    } else if (setup == "bad key") {
        writeSettings(QStringLiteral("RWnotakey"));
    } else if (setup == "other key") {
        m_server->serve(kSignaturePath, m_otherTool->sign(manifest));
    } else if (setup == "changed byte") {
        QByteArray changed = manifest;
        // Only the version in the one item section changes, by one character.
        changed.replace("LatestVer=101", "LatestVer=102");
        m_server->serve(kManifestPath, changed);
    } else if (setup == "trusted comment") {
        // In minisign's format the third line holds the trusted comment; replacing it leaves the
        // signature lines as made.
        lines[2] = "trusted comment: timestamp:0";
        m_server->serve(kSignaturePath, lines.join('\n'));
    } else if (setup == "truncated") {
        // Half of the signature file.
        m_server->serve(kSignaturePath, sig.left(sig.size() / 2));
    } else if (setup == "garbage") {
        m_server->serve(kSignaturePath, "<html><body>Sign in</body></html>");
    } else if (setup == "no signature") {
        m_server->removeRoute(kSignaturePath);
    } else if (setup == "404") {
        m_server->removeRoute(kManifestPath);
    } else if (setup == "cut") {
        m_server->addRoute(kManifestPath, LoopbackRoute::body(manifest).cutAfter(20));
    } else if (setup == "huge") {
        // One byte over the window's manifest limit.
        m_server->addRoute(kManifestPath,
                           LoopbackRoute::generated(LiveUpdate::kMaxManifestBytes + 1));
    } else if (setup == "huge signature") {
        // Ten MiB without a Content-Length, so the size shows only while the body is read.
        m_server->addRoute(kSignaturePath,
                           LoopbackRoute::generated(10 * 1024 * 1024).withoutContentLength());
    }
    LiveUpdate *window = open();
    // Opening ends in a failure, not a listing.
    QVERIFY(!waitListed(window));
    QVERIFY2(window->statusText().startsWith(status), qPrintable(window->statusText()));
    QVERIFY(window->entries().isEmpty());
    // A refused manifest is neither kept as the local manifest nor left under its server name.
    QVERIFY(!QFile::exists(Folders::userDataFile("Updt.dll")));
    QVERIFY(!QFile::exists(Folders::userDataFile("V2Update.bin")));
    QVERIFY(child<QPushButton>(window, "Command3")->isEnabled());
    // Nothing can be downloaded from a refused manifest.
    const int requests = m_server->requestCount();
    child<QPushButton>(window, "Command1")->click();
    QTest::qWait(50);
    QCOMPARE(m_server->requestCount(), requests);
    QCOMPARE(m_server->requestCount(itemPath("Sport.chn")), 0);
    QVERIFY(!QFile::exists(m_folders->appFile("Sport.chn")));
}

void TestLiveUpdate::installsTickedItemsInOrder()
{
    // Music.chn is installed at version 100, so its 101 offer is an update; Sport and News are
    // new.
    m_folders->writeAppFile("Music.chn", chn("100", "Old"));
    const QByteArray sport = chn("101", "Sport One");
    const QByteArray music = chn("101", "Music One");
    publish({{"Sport.chn", sport, "101", "0", "Sport"},
             {"News.chn", chn("101"), "101", "0", "News"},
             {"Music.chn", music, "101", "0", "Music"}});
    LiveUpdate *window = open();
    QVERIFY(waitListed(window));
    QCOMPARE(window->entries(), (QStringList{"Sport", "News", "Music"}));
    // Entries 0 and 2 (Sport and Music) are ticked; News stays unticked.
    window->setEntryChecked(0, true);
    window->setEntryChecked(2, true);
    QSignalSpy shown(window, &LiveUpdate::statusShown);
    auto *cancel = child<QPushButton>(window, "Command3");
    bool cancelDisabledDuring = true;
    // For every status but the final one, records whether Cancel was disabled at that moment.
    connect(window, &LiveUpdate::statusShown, this, [&](const QString &text) {
        if (text != QLatin1String("Live Update: All Selected Updates Installed"))
            cancelDisabledDuring = cancelDisabledDuring && !cancel->isEnabled();
    });

    child<QPushButton>(window, "Command1")->click();
    QVERIFY(waitStopped(window));

    // Each ticked item goes download, install, installed in turn, with one final message after the
    // last.
    QCOMPARE(milestones(texts(shown)),
             (QStringList{"Live Update:Please Wait....", "<progress>",
                          "Live Update: Installing Update....", "Live Update: Update Installed...",
                          "<progress>", "Live Update: Installing Update....",
                          "Live Update: Update Installed...",
                          "Live Update: All Selected Updates Installed"}));
    QVERIFY(texts(shown).contains(
        QStringLiteral("Live Update: 100.00% Complete : Media Content Update")));
    QVERIFY(cancelDisabledDuring);
    QVERIFY(cancel->isEnabled());
    QCOMPARE(readFile(m_folders->appFile("Sport.chn")), sport);
    QCOMPARE(readFile(m_folders->appFile("Music.chn")), music);
    // The unticked item is neither written nor requested.
    QVERIFY(!QFile::exists(m_folders->appFile("News.chn")));
    QCOMPARE(m_server->requestCount(itemPath("News.chn")), 0);
    QStringList order;
    // Item requests in the order the server received them, which must follow the list order of the
    // ticked entries.
    for (const LoopbackRequest &r : m_server->requests()) {
        if (r.path.startsWith(QLatin1String("/LiveV2/items/")))
            order << r.path;
    }
    QCOMPARE(order, (QStringList{itemPath("Sport.chn"), itemPath("Music.chn")}));
    // Downloads are moved out of the temporary folder once installed, leaving it empty.
    QCOMPARE(QDir(LiveUpdate::tempFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(child<QProgressBar>(window, "ProgressBar1")->value(),
             child<QProgressBar>(window, "ProgressBar1")->maximum());
    // The window closes itself about two seconds later.
    QTRY_VERIFY_WITH_TIMEOUT(m_window.isNull(), 5000);
}

void TestLiveUpdate::nothingTickedEndsAtOnce()
{
    publish({{"Sport.chn", chn("101"), "101"}});
    LiveUpdate *window = open();
    QVERIFY(waitListed(window));
    // The temporary folder may exist already.
    QVERIFY(QDir().mkpath(LiveUpdate::tempFolder()));
    child<QPushButton>(window, "Command1")->click();
    // With nothing ticked the final status is shown before click returns, with no wait.
    QCOMPARE(window->statusText(), QStringLiteral("Live Update: All Selected Updates Installed"));
    QCOMPARE(m_server->requestCount(itemPath("Sport.chn")), 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_window.isNull(), 5000);
}

void TestLiveUpdate::pathNamesAreNeverWritten()
{
    const QByteArray evil = "evil";
    // The unsafe item shares its text with the good one: ticking the listed
    // entry fetches the listed item, not the first of that text.
    publish({{"../../evil.chn", evil, "101", "0", "Good"},
             {"/tmp/evil.chn", evil, "101", "0", "Evil Too"},
             {"Good.chn", chn("101"), "101", "0", "Good"}});
    LiveUpdate *window = open();
    QVERIFY(waitListed(window));
    QCOMPARE(window->entries(), QStringList{"Good"});
    window->setEntryChecked(0, true);
    child<QPushButton>(window, "Command1")->click();
    QVERIFY(waitStopped(window));
    QCOMPARE(window->statusText(), QStringLiteral("Live Update: All Selected Updates Installed"));
    QVERIFY(QFile::exists(m_folders->appFile("Good.chn")));
    // Neither of the path-named items is ever requested.
    for (const LoopbackRequest &r : m_server->requests())
        QVERIFY2(!r.path.contains(QLatin1String("evil")), qPrintable(r.path));
    // Nothing is written outside the application or temporary folder through a "../" name.
    QVERIFY(!QFile::exists(QDir(m_folders->appDir()).absoluteFilePath("../../evil.chn")));
    QVERIFY(!QFile::exists(QDir(LiveUpdate::tempFolder()).absoluteFilePath("../../evil.chn")));
}

void TestLiveUpdate::itemFailures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("status");
    QTest::newRow("changed on the server")
        << "changed"
        << "Live Update: Update Refused : Sport.chn Does Not Match Its Published Checksum";
    QTest::newRow("404") << "404"
                         << "Live Update: Download Failed : ";
    QTest::newRow("cut short") << "cut"
                               << "Live Update: Download Failed : ";
}

void TestLiveUpdate::itemFailures()
{
    QFETCH(QString, failure);
    QFETCH(QString, status);
    // An older Sport.chn is installed, so any failure must leave these bytes in place.
    const QByteArray old = chn("100", "Old");
    m_folders->writeAppFile("Sport.chn", old);
    const QByteArray sport = chn("101", "New");
    publish({{"Sport.chn", sport, "101"}, {"Music.chn", chn("101"), "101"}});
    if (failure == "changed")
        m_server->serve(itemPath("Sport.chn"), chn("101", "Nev"));
    else if (failure == "404")
        m_server->removeRoute(itemPath("Sport.chn"));
    else if (failure == "cut")
        m_server->addRoute(itemPath("Sport.chn"), LoopbackRoute::body(sport).cutAfter(10));
    LiveUpdate *window = open();
    QVERIFY(waitListed(window));
    window->setEntryChecked(0, true);
    window->setEntryChecked(1, true);
    child<QPushButton>(window, "Command1")->click();
    QVERIFY(waitStopped(window));

    QVERIFY2(window->statusText().startsWith(status), qPrintable(window->statusText()));
    // Sport.chn keeps its old content whichever way its download failed.
    QCOMPARE(readFile(m_folders->appFile("Sport.chn")), old);
    // The queue stops: the second item is not fetched.
    QCOMPARE(m_server->requestCount(itemPath("Music.chn")), 0);
    QVERIFY(!QFile::exists(m_folders->appFile("Music.chn")));
    // A failed download leaves nothing behind in the temporary folder.
    QVERIFY(!QFile::exists(LiveUpdate::tempFolder() + "/Sport.chn"));
    QVERIFY(child<QPushButton>(window, "Command3")->isEnabled());
    // The window stays open with Cancel usable; Timer1 is not running.
    QVERIFY(!child<QTimer>(window, "Timer1")->isActive());
}

void TestLiveUpdate::readOnlyTargetStopsTheQueue()
{
    const QByteArray old = chn("100", "Old");
    m_folders->writeAppFile("Sport.chn", old);
    // Read-only for everyone, so the download succeeds and only the install step fails.
    QVERIFY(QFile::setPermissions(m_folders->appFile("Sport.chn"),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    publish({{"Sport.chn", chn("101"), "101"}, {"Music.chn", chn("101"), "101"}});
    LiveUpdate *window = open();
    QVERIFY(waitListed(window));
    window->setEntryChecked(0, true);
    window->setEntryChecked(1, true);
    QSignalSpy shown(window, &LiveUpdate::statusShown);
    child<QPushButton>(window, "Command1")->click();
    QVERIFY(waitStopped(window));

    QVERIFY(texts(shown).contains(QStringLiteral("Live Update: Installing Update....")));
    QVERIFY2(
        window->statusText().startsWith(QStringLiteral("Live Update: Installing Update Failed : ")),
        qPrintable(window->statusText()));
    QCOMPARE(readFile(m_folders->appFile("Sport.chn")), old);
    QCOMPARE(m_server->requestCount(itemPath("Music.chn")), 0);
    // The download stays in the temporary folder.
    QVERIFY(QFile::exists(LiveUpdate::tempFolder() + "/Sport.chn"));
    QVERIFY(child<QPushButton>(window, "Command3")->isEnabled());
}

void TestLiveUpdate::programUpdateWins()
{
    // A shell script that exits at once, served as the program installer.
    const QByteArray installer = "#!/bin/sh\nexit 0\n";
    m_server->serve("/LiveV2/LoomSetup.run", installer, "application/octet-stream");
    publish({{"Sport.chn", chn("101"), "101"}},
            "[APP]\r\nLatestVer=101\r\nLatestinfo=Tuneloom 1.0.1\r\nLatestLoc=" +
                m_server->urlString("/LiveV2/LoomSetup.run").toUtf8() +
                "\r\nSHA256=" + sha(installer).toUtf8() + "\r\n");
    LiveUpdate *window = open();
    QVERIFY(waitListed(window));
    // The program entry is listed first by its Latestinfo text and the item by its file name.
    QCOMPARE(window->entries(), (QStringList{"Tuneloom 1.0.1", "Sport.chn"}));
    // Only the Sport item is ticked, not the program entry.
    window->setEntryChecked(1, true);
    QSignalSpy shown(window, &LiveUpdate::statusShown);
    child<QPushButton>(window, "Command1")->click();
    QVERIFY(waitStopped(window));

    // The installer is started and then the program is asked to exit, in that order, even though
    // only Sport was ticked.
    QCOMPARE(m_shell, (QStringList{"program " + LiveUpdate::installerPath(), "exit "}));
    QCOMPARE(readFile(LiveUpdate::installerPath()), installer);
    // The downloaded installer is made executable for its owner.
    QVERIFY(QFile::permissions(LiveUpdate::installerPath()) & QFile::ExeOwner);
    QVERIFY(
        texts(shown).contains(QStringLiteral("Live Update: 100.00% Complete : Software Update")));
    // Sport is never fetched once the program update takes over.
    QCOMPARE(m_server->requestCount(itemPath("Sport.chn")), 0);
    QVERIFY(!QFile::exists(m_folders->appFile("Sport.chn")));
}

void TestLiveUpdate::installerFailures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("kept");
    QTest::newRow("not what its checksum says")
        << "changed"
        << "Live Update: Update Refused : The Software Update Does Not Match Its Published Checksum"
        << false;
    QTest::newRow("cannot be started")
        << "start"
        << "Live Update: Unable To Start The Software Update : " << true;
    QTest::newRow("missing") << "404"
                             << "Live Update: Download Failed : " << false;
}

void TestLiveUpdate::installerFailures()
{
    QFETCH(QString, failure);
    QFETCH(QString, status);
    QFETCH(bool, kept);
    const QByteArray installer = "#!/bin/sh\nexit 0\n";
    // "changed" serves other bytes than the checksum was made of; "404" serves no installer at
    // all.
    if (failure == "changed")
        m_server->serve("/LiveV2/LoomSetup.run", "#!/bin/sh\nrm -rf ~\n");
    else if (failure != "404")
        m_server->serve("/LiveV2/LoomSetup.run", installer);
    // Only the "start" row makes the shell handler refuse the program request.
    m_startSucceeds = failure != "start";
    // No items are published, only the program entry.
    publish({}, "[APP]\r\nLatestVer=101\r\nLatestinfo=Tuneloom 1.0.1\r\nLatestLoc=" +
                    m_server->urlString("/LiveV2/LoomSetup.run").toUtf8() +
                    "\r\nSHA256=" + sha(installer).toUtf8() + "\r\n");
    LiveUpdate *window = open();
    QVERIFY(waitListed(window));
    child<QPushButton>(window, "Command1")->click();
    QVERIFY(waitStopped(window));

    QVERIFY2(window->statusText().startsWith(status), qPrintable(window->statusText()));
    // The program is never asked to exit after a failure; only the "start" row reaches the shell
    // at all, with the refused program request.
    QVERIFY(!m_shell.contains(QStringLiteral("exit ")));
    if (failure != "start")
        QVERIFY(m_shell.isEmpty());
    // The installer file stays only when it was verified but could not be started.
    QCOMPARE(QFile::exists(LiveUpdate::installerPath()), kept);
    QVERIFY(child<QPushButton>(window, "Command3")->isEnabled());
    // The window stays open after an installer failure.
    QVERIFY(m_window);
}

void TestLiveUpdate::stalledServerTimesOut_data()
{
    QTest::addColumn<QString>("stalled");
    QTest::addColumn<QString>("status");
    QTest::newRow("manifest") << "manifest"
                              << "Live Update: Unable To Retrieve Update Information : ";
    QTest::newRow("signature never answers") << "signature"
                                             << "Live Update: Update Information Is Not Signed : ";
    QTest::newRow("item") << "item"
                          << "Live Update: Download Failed : ";
}

void TestLiveUpdate::stalledServerTimesOut()
{
    QFETCH(QString, stalled);
    QFETCH(QString, status);
    const QByteArray old = chn("100", "Old");
    m_folders->writeAppFile("Sport.chn", old);
    const QByteArray sport = chn("101");
    const QByteArray manifest = publish({{"Sport.chn", sport, "101"}});
    // The manifest stalls after ten bytes, the signature request is read but never answered, or
    // the item stalls after twenty bytes; each connection stays open.
    if (stalled == "manifest")
        m_server->addRoute(kManifestPath, LoopbackRoute::body(manifest).stallAfter(10));
    else if (stalled == "signature")
        m_server->addRoute(kSignaturePath, LoopbackRoute::silent());
    else
        m_server->addRoute(itemPath("Sport.chn"), LoopbackRoute::body(sport).stallAfter(20));
    // 300 ms is set only around open; the item row still expects its timeout within waitStopped's
    // 10 s, so the window keeps the value set when it was opened.
    LiveUpdate::setTransferTimeout(300);
    LiveUpdate *window = open();
    LiveUpdate::setTransferTimeout(30000);
    if (stalled == "item") {
        QVERIFY(waitListed(window));
        window->setEntryChecked(0, true);
        child<QPushButton>(window, "Command1")->click();
        QVERIFY(waitStopped(window));
    } else {
        QVERIFY(!waitListed(window));
    }
    QVERIFY2(window->statusText().startsWith(status), qPrintable(window->statusText()));
    QVERIFY(child<QPushButton>(window, "Command3")->isEnabled());
    QCOMPARE(readFile(m_folders->appFile("Sport.chn")), old);
    // A timed-out transfer leaves nothing in the temporary folder.
    QCOMPARE(QDir(LiveUpdate::tempFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestLiveUpdate::secondDownloadPressStartsNothing()
{
    const QByteArray sport = chn("101");
    publish({{"Sport.chn", sport, "101"}});
    // The item answers after 300 ms, which keeps the window busy while the extra presses arrive.
    m_server->addRoute(itemPath("Sport.chn"), LoopbackRoute::body(sport).respondAfter(300));
    LiveUpdate *window = open();
    QVERIFY(waitListed(window));
    window->setEntryChecked(0, true);
    auto *download = child<QPushButton>(window, "Command1");
    download->click();
    // The first press has reached the server before the extra presses are made.
    QTRY_COMPARE(m_server->requestCount(itemPath("Sport.chn")), 1);
    QVERIFY(window->isBusy());
    download->click();
    download->click();
    QVERIFY(waitStopped(window));
    QCOMPARE(window->statusText(), QStringLiteral("Live Update: All Selected Updates Installed"));
    // The extra presses sent no second request.
    QCOMPARE(m_server->requestCount(itemPath("Sport.chn")), 1);
    QCOMPARE(readFile(m_folders->appFile("Sport.chn")), sport);
}

void TestLiveUpdate::closingDuringTransfers_data()
{
    QTest::addColumn<QString>("stalled");
    QTest::addColumn<QString>("how");
    QTest::newRow("manifest, frame") << "manifest"
                                     << "close";
    QTest::newRow("signature, frame") << "signature"
                                      << "close";
    QTest::newRow("item, Cancel") << "item"
                                  << "cancel";
    QTest::newRow("item, frame") << "item"
                                 << "close";
    QTest::newRow("installer, Cancel") << "installer"
                                       << "cancel";
}

void TestLiveUpdate::closingDuringTransfers()
{
    QFETCH(QString, stalled);
    QFETCH(QString, how);
    const QByteArray old = chn("100", "Old");
    m_folders->writeAppFile("Sport.chn", old);
    const QByteArray sport = chn("101");
    QByteArray app;
    if (stalled == "installer") {
        // The installer stalls after four bytes; the published checksum is that of the whole body.
        m_server->addRoute("/LiveV2/LoomSetup.run",
                           LoopbackRoute::body("#!/bin/sh\n").stallAfter(4));
        app = "[APP]\r\nLatestVer=101\r\nLatestinfo=New\r\nLatestLoc=" +
              m_server->urlString("/LiveV2/LoomSetup.run").toUtf8() +
              "\r\nSHA256=" + sha("#!/bin/sh\n").toUtf8() + "\r\n";
    }
    const QByteArray manifest = publish({{"Sport.chn", sport, "101"}}, app);
    QString stalledPath;
    if (stalled == "manifest") {
        // Each row records the path it stalls, so the test can wait until that request arrives.
        stalledPath = kManifestPath;
        m_server->addRoute(kManifestPath, LoopbackRoute::body(manifest).stallAfter(10));
    } else if (stalled == "signature") {
        stalledPath = kSignaturePath;
        m_server->addRoute(kSignaturePath, LoopbackRoute::silent());
    } else if (stalled == "item") {
        stalledPath = itemPath("Sport.chn");
        m_server->addRoute(stalledPath, LoopbackRoute::body(sport).stallAfter(20));
    } else {
        // The installer's stalling route was set up above.
        stalledPath = "/LiveV2/LoomSetup.run";
    }
    LiveUpdate *window = open();
    // Item and installer stalls need a listing and a Command1 press; manifest and signature stall
    // while the window opens. Entry 0 is the program entry in the installer row and the item in
    // the item row.
    if (stalled == "item" || stalled == "installer") {
        QVERIFY(waitListed(window));
        window->setEntryChecked(0, true);
        child<QPushButton>(window, "Command1")->click();
    }
    // Waits until the stalled request arrives, then a little longer so the transfer is under way
    // when the window goes.
    QTRY_COMPARE(m_server->requestCount(stalledPath), 1);
    QTest::qWait(50);
    QVERIFY(window->isBusy());
    if (how == "cancel") {
        QVERIFY(!child<QPushButton>(window, "Command3")->isEnabled());
        // Cancel is disabled while downloading; the frame always closes.
        window->cancel();
    } else {
        window->close();
    }
    // The window must be deleted and every server connection closed, so no transfer outlives it.
    QTRY_VERIFY(m_window.isNull());
    QTRY_COMPARE(m_server->openConnections(), 0);
    QCOMPARE(readFile(m_folders->appFile("Sport.chn")), old);
    // A manifest or signature stalled mid-transfer is never kept as the local manifest.
    if (stalled == "manifest" || stalled == "signature")
        QVERIFY(!QFile::exists(Folders::userDataFile("Updt.dll")));
    QVERIFY(m_shell.isEmpty());
    // Partial downloads are removed from the temporary folder.
    const QStringList leftOvers =
        QDir(LiveUpdate::tempFolder()).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(leftOvers.isEmpty(), qPrintable(leftOvers.join(',')));
}

void TestLiveUpdate::publishedContentInstalls()
{
    // What the publishing script makes is what the window accepts.
    QTemporaryDir work;
    const QString source = work.filePath("source");
    QVERIFY(QDir().mkpath(source));
    const QByteArray extras = chn("101", "Extra One");
    const QByteArray adult = chn("101", "Late One");
    {
        QFile f(source + "/Extras List.chn");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(extras);
        QFile g(source + "/Late.chn");
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.write(adult);
        QFile d(source + "/items.ini");
        QVERIFY(d.open(QIODevice::WriteOnly));
        // Late.chn is rated 18 against a setting of 0, so only Extras is expected in the list; the
        // other file name holds a space.
        d.write("[Extras List.chn]\nsource = Extras List.chn\ninfo = Extras\nrating = 0\n\n"
                "[Late.chn]\nsource = Late.chn\ninfo = Late\nrating = 18\n");
    }
    const QString out = work.filePath("LiveV2");
    QProcess publish;
    publish.setProcessChannelMode(QProcess::MergedChannels);
    // The script is given the tool's secret key, so its signature matches the public key in
    // Settings.ini.
    publish.start(QStringLiteral(TUNELOOM_SOURCE_DIR) + "/scripts/publish-content",
                  {"--key", m_tool->keyPath(), "--base-url", m_server->urlString("/LiveV2"),
                   "--out", out, source + "/items.ini"});
    QVERIFY(publish.waitForFinished(30000));
    QVERIFY2(publish.exitCode() == 0, publish.readAll().constData());
    // The output's update folder is served under the base URL given to the script, along with the
    // manifest and its signature.
    m_server->serveFile(kManifestPath, out + "/V2Update.bin");
    m_server->serveFile(kSignaturePath, out + "/V2Update.bin.minisig");
    m_server->serveFile("/LiveV2/update/Extras List.chn", out + "/update/Extras List.chn");
    m_server->serveFile("/LiveV2/update/Late.chn", out + "/update/Late.chn");

    LiveUpdate *window = open();
    QVERIFY(waitListed(window));
    QCOMPARE(window->entries(), QStringList{"Extras"});
    window->setEntryChecked(0, true);
    child<QPushButton>(window, "Command1")->click();
    QVERIFY(waitStopped(window));
    QCOMPARE(window->statusText(), QStringLiteral("Live Update: All Selected Updates Installed"));
    QCOMPARE(readFile(m_folders->appFile("Extras List.chn")), extras);
    QVERIFY(!QFile::exists(m_folders->appFile("Late.chn")));
}

void TestLiveUpdate::captionsAndLook()
{
    // A Language.dll from the source tree with Deutsch chosen in Settings.ini; the caption of
    // Command3 is expected in German while the title stays "Live Update".
    QVERIFY(m_folders->writeAppFile(
        "Language.dll", readFile(QStringLiteral(TUNELOOM_SOURCE_DIR) + "/data/Language.dll")));
    QVERIFY(m_folders->writeAppFile(
        "Settings.ini", "[GENERAL]\r\nLanguage=Deutsch\r\n[Servers]\r\nContent=" +
                            m_server->urlString("/").toUtf8() +
                            "\r\n[Update]\r\nPublicKey=" + m_tool->publicKey().toUtf8() + "\r\n"));
    publish({});
    LiveUpdate *window = open();
    QCOMPARE(window->windowTitle(), QStringLiteral("Live Update"));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(child<QPushButton>(window, "Command3")->text(), QStringLiteral("Abbrechen"));
    QCOMPARE(child<QPushButton>(window, "Command3")->accessibleName(), QStringLiteral("Abbrechen"));
    QVERIFY(!child<QListWidget>(window, "List1")->accessibleName().isEmpty());
    QVERIFY(!child<QWidget>(window, "Picture1")->accessibleName().isEmpty());
    // Timer1 ticks once a second.
    QCOMPARE(child<QTimer>(window, "Timer1")->interval(), 1000);
}

QTEST_MAIN(TestLiveUpdate)
#include "test_live_update.moc"
