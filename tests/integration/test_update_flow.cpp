// Live Update across the real windows: the main window opens it at start,
// a signed additional list is installed, and after a restart the list is
// offered under "Additional" and its channels load.
#include "integration_support.h"

#include "forms/register_forms.h"
#include "platform/shell.h"
#include "support/fake_media_player.h"
#include "support/loopback_http_server.h"
#include "support/recording_dialogs.h"
#include "support/test_folders.h"
#include "update/live_update.h"
#include "update/minisign_tool.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Integration;

namespace {

// Base channel list at VERSION=100 with one UK channel; no "Extras" list exists before the update.
const QByteArray kTvList = "[VersionInfo]\r\nVERSION=100\r\n[UK]\r\nSIT1=BBC One\r\n"
                           "URL1=http://uk.example/bbc1\r\nWEB1=N/A\r\n";

// The additional list at VERSION=101, the same number the manifest gives as LatestVer; after
// install, its "Extra Sport" section fills Combo1.
const QByteArray kExtras = "[VersionInfo]\r\nVERSION=101\r\nRATING=0\r\n"
                           "[Extra Sport]\r\nSIT1=Goal TV\r\nURL1=http://sport.example/goal\r\n"
                           "WEB1=N/A\r\n";

} // namespace

class TestUpdateFlow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void installedListIsOfferedAfterRestart();

private:
    QWidget *startProgram();
    void endProgram();
    // Null when the LiveUpdate form is not loaded or is not a LiveUpdate.
    LiveUpdate *liveUpdate() const
    {
        return qobject_cast<LiveUpdate *>(Forms::instance().loaded(QStringLiteral("LiveUpdate")));
    }

    std::unique_ptr<TestFolders> m_folders;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<FakeMediaPlayer::Factory> m_players;
    std::unique_ptr<LoopbackHttpServer> m_server;
    // Provides the key pair: its public key goes into Settings.ini, and its signature of the
    // manifest is served next to it.
    MinisignTool m_tool;
    QPointer<QWidget> m_form1;
};

void TestUpdateFlow::init()
{
    // Stops before anything is created if the signing tool cannot be used, with the tool's own
    // error as the message.
    QVERIFY2(m_tool.isValid(), qPrintable(m_tool.error()));
    Forms::instance().reset();
    m_folders = std::make_unique<TestFolders>();
    m_dialogs = std::make_unique<RecordingDialogs>();
    m_players = std::make_unique<FakeMediaPlayer::Factory>();
    m_server = std::make_unique<LoopbackHttpServer>();
    // Every shell request is answered with false; cleanup clears the handler again.
    Shell::setHandler([](const QString &, const QString &) { return false; });
    QVERIFY(m_folders->writeAppFile(QStringLiteral("TV.chn"), kTvList));
    // The content server points at the loopback root, and the public key is the tool's, so the
    // served signature verifies.
    QVERIFY(m_folders->writeAppFile(QStringLiteral("Settings.ini"),
                                    "[GENERAL]\r\nLanguage=English\r\n[Servers]\r\nContent=" +
                                        m_server->urlString("/").toUtf8() +
                                        "\r\n[Update]\r\nPublicKey=" + m_tool.publicKey().toUtf8() +
                                        "\r\n"));

    const QByteArray manifest =
        "[LIST]\r\ncount=1\r\n[List1]\r\nFN=Extras.chn\r\nAgeRestrict=0\r\nLatestVer=101\r\n"
        "Latestinfo=Extra Channels\r\nLatestLoc=" +
        m_server->urlString("/LiveV2/update/Extras.chn").toUtf8() +
        "\r\nSHA256=" + QCryptographicHash::hash(kExtras, QCryptographicHash::Sha256).toHex() +
        "\r\n";
    m_server->serve("/LiveV2/V2Update.bin", manifest);
    // Signature made by the same tool whose public key is in Settings.ini.
    m_server->serve("/LiveV2/V2Update.bin.minisig", m_tool.sign(manifest));
    m_server->serve("/LiveV2/update/Extras.chn", kExtras);
}

void TestUpdateFlow::cleanup()
{
    endProgram();
    Shell::setHandler({});
    m_server.reset();
    m_players.reset();
    m_dialogs.reset();
    m_folders.reset();
}

QWidget *TestUpdateFlow::startProgram()
{
    Forms::instance().reset();
    registerAllForms();
    m_form1 = Forms::instance().show(QStringLiteral("Form1"));
    return m_form1;
}

void TestUpdateFlow::endProgram()
{
    const QStringList alive = closeEveryWindow();
    QVERIFY2(alive.isEmpty(), qPrintable(alive.join(QLatin1Char(','))));
    Forms::instance().reset();
}

void TestUpdateFlow::installedListIsOfferedAfterRestart()
{
    // First run: Live Update opens at start and offers the list.
    QVERIFY(startProgram());
    auto *combo2 = child<QComboBox>(m_form1, QStringLiteral("Combo2"));
    QVERIFY(combo2);
    // Before the install, the additional list is not yet offered.
    QCOMPARE(combo2->findText(QStringLiteral("Extras")), -1);
    LiveUpdate *update = liveUpdate();
    QVERIFY(update);
    // Waits until the check against the loopback server has listed the one entry.
    QTRY_COMPARE(update->entries(), QStringList{QStringLiteral("Extra Channels")});
    update->setEntryChecked(0, true);
    // The spy is created before the click, so a stopped signal sent during the install is not
    // missed.
    QSignalSpy stopped(update, &LiveUpdate::stopped);
    child<QPushButton>(update, QStringLiteral("Command1"))->click();
    QVERIFY(stopped.wait(10000));
    QCOMPARE(update->statusText(), QStringLiteral("Live Update: All Selected Updates Installed"));
    // Closes all windows, so the second start reads the installed list from disk.
    endProgram();

    // Second run: nothing is newer, and the list is in the menu.
    QVERIFY(startProgram());
    combo2 = child<QComboBox>(m_form1, QStringLiteral("Combo2"));
    QVERIFY(combo2->findText(QStringLiteral("Extras")) >= 0);
    update = liveUpdate();
    QVERIFY(update);
    // Nothing is newer now, because the installed list carries the 101 that the manifest
    // advertises.
    QTRY_COMPARE(update->statusText(),
                 QStringLiteral("Live Update: No Updates Found At This Time"));
    QVERIFY(pickFromDropDown(combo2, QStringLiteral("Extras")));
    auto *combo1 = child<QComboBox>(m_form1, QStringLiteral("Combo1"));
    // Picking "Extras" loads the installed list; its first section becomes the first group entry.
    QCOMPARE(combo1->itemText(0), QStringLiteral("Extra Sport"));
    QVERIFY(channelRow(m_form1, QStringLiteral("Goal TV")));
}

QTEST_MAIN(TestUpdateFlow)
#include "test_update_flow.moc"
