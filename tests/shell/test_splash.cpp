/*
 * Tests drive the splash screen SplshSrn through load(), tick() and mouse clicks, and observe what
 * it asks of the rest of the program. init registers factories for "Form1" and "LanSelector" with
 * Forms: the first counts main-window creations and the second builds the selector as a window
 * owned by whatever widget Forms passes. init also installs a Shell handler that logs each (kind,
 * target) request and answers m_shellResult. Message reports are read back from RecordingDialogs.
 * Writing Settings.ini or Update.exe into the test app folder before load() chooses the path it
 * takes. cleanup deletes any windows that survive and resets Forms and Shell, so no test sees
 * another's state.
 */
#include "forms/forms.h"
#include "main/splshsrn.h"
#include "platform/shell.h"
#include "support/recording_dialogs.h"
#include "support/test_folders.h"
#include "version.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {
// Exact text that load() must report when an installer is found; three tests compare against it.
const QString kUpdateMessage =
    QStringLiteral("Update Found: Please Follow Any Instructions, Then Restart Tuneloom");
}

class TestSplash : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void versionLineAndHiddenCounter();
    void countdownFinishesOnFifthTick();
    void clickOnBackgroundFinishesAtOnce();
    void clickOnVersionLineDoesNotFinish();
    void installerIsAnnouncedStartedAndEndsTheProgram();
    void installerThatCannotStartIsReported();
    void languageSelectorOpensOnlyWithoutLanguage_data();
    void languageSelectorOpensOnlyWithoutLanguage();
    void openSelectorOutlivesTheSplash();
    void updateQuestionComesBeforeTheSplashShows();
    void missingInstallerIsReportedWithItsOwnNumber();
    void splashShowsBeforeTheLanguageSelector();

private:
    // Adds the splash to Forms under "SplshSrn" and shows it before load(). The tests that need a
    // splash that was never shown build it directly instead.
    SplshSrn *makeSplash();

    std::unique_ptr<TestFolders> m_folders;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    QPointer<SplshSrn> m_splash;
    QPointer<QWidget> m_main;
    QPointer<QWidget> m_selector;
    // Incremented by the Form1 factory, so it counts how many main windows the splash asked Forms
    // to create.
    int m_mainCreated = 0;
    QList<std::pair<QString, QString>> m_shellRequests;
    // Returned by the Shell handler; setting it false makes every start request look like it
    // failed.
    bool m_shellResult = true;
};

void TestSplash::init()
{
    m_folders = std::make_unique<TestFolders>();
    m_dialogs = std::make_unique<RecordingDialogs>();
    m_mainCreated = 0;
    m_shellRequests.clear();
    m_shellResult = true;
    Forms::instance().reset();
    Forms::instance().registerForm(QStringLiteral("Form1"), [this](QWidget *) {
        ++m_mainCreated;
        m_main = new QWidget;
        // WA_DeleteOnClose means closing the main window destroys it, and the QPointer m_main then
        // reads null.
        m_main->setAttribute(Qt::WA_DeleteOnClose);
        return m_main.data();
    });
    Forms::instance().registerForm(QStringLiteral("LanSelector"), [this](QWidget *owner) {
        // Qt::Window makes the selector a separate top-level window while it stays owned by the
        // widget passed in, so parentWidget() shows which window owns it.
        m_selector = new QWidget(owner, Qt::Window);
        return m_selector.data();
    });
    Shell::setHandler([this](const QString &kind, const QString &target) {
        m_shellRequests.append({kind, target});
        return m_shellResult;
    });
}

void TestSplash::cleanup()
{
    // QPointers read null once their object is gone, and the selector may already have died with
    // its parent, so each delete is either real or a no-op on null.
    delete m_splash.data();
    delete m_main.data();
    delete m_selector.data();
    Forms::instance().reset();
    Shell::setHandler({});
    m_dialogs.reset();
    m_folders.reset();
}

SplshSrn *TestSplash::makeSplash()
{
    m_splash = new SplshSrn;
    Forms::instance().add(QStringLiteral("SplshSrn"), m_splash);
    m_splash->show();
    return m_splash;
}

void TestSplash::versionLineAndHiddenCounter()
{
    SplshSrn *splash = makeSplash();
    // 600x250 is also the default size the shipped splash artwork must have.
    QCOMPARE(splash->size(), QSize(600, 250));
    QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Either window type is accepted, as long as there is no frame.
    QVERIFY(splash->windowType() == Qt::SplashScreen || splash->windowType() == Qt::Tool);

    auto *version = splash->findChild<QLabel *>(QStringLiteral("Vernumber"));
    QVERIFY(version);
    QCOMPARE(version->text(), QStringLiteral("Version: %1.%2.%3")
                                  .arg(tuneloom::kVersionMajor)
                                  .arg(tuneloom::kVersionMinor)
                                  .arg(tuneloom::kVersionRevision));
    auto *counter = splash->findChild<QLabel *>(QStringLiteral("startcount"));
    QVERIFY(counter);
    // The countdown label starts at "4" but stays hidden.
    QCOMPARE(counter->text(), QStringLiteral("4"));
    QVERIFY(!counter->isVisible());
}

void TestSplash::countdownFinishesOnFifthTick()
{
    // A chosen language keeps the selector from opening, so only the countdown is at work.
    m_folders->writeAppFile(QStringLiteral("Settings.ini"), "[GENERAL]\r\nLanguage=English\r\n");
    SplshSrn *splash = makeSplash();
    QVERIFY(splash->load());
    auto *timer = splash->findChild<QTimer *>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    // The interval is 1000 ms, but the test calls tick() itself rather than waiting on the timer.
    QCOMPARE(timer->interval(), 1000);
    QVERIFY(timer->isActive());

    // Ticks one to four leave the splash up with no main window. The fifth tick creates exactly
    // one main window.
    for (int tick = 1; tick <= 4; ++tick) {
        splash->tick();
        QCOMPARE(m_mainCreated, 0);
        QVERIFY(splash->isVisible());
    }
    splash->tick();
    QCOMPARE(m_mainCreated, 1);
    QVERIFY(m_main && m_main->isVisible());
    // The splash goes away only after the event loop runs, so QTRY_VERIFY polls until the QPointer
    // clears. The main window must still be visible afterwards.
    QTRY_VERIFY(m_splash.isNull());
    QVERIFY(m_main && m_main->isVisible());
}

void TestSplash::clickOnBackgroundFinishesAtOnce()
{
    m_folders->writeAppFile(QStringLiteral("Settings.ini"), "[GENERAL]\r\nLanguage=English\r\n");
    SplshSrn *splash = makeSplash();
    QVERIFY(splash->load());
    // A click at (20, 20) lands on the background, and it finishes the splash at once without
    // waiting for any ticks.
    QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(m_mainCreated, 1);
    QVERIFY(m_main->isVisible());
    QTRY_VERIFY(m_splash.isNull());
}

void TestSplash::clickOnVersionLineDoesNotFinish()
{
    m_folders->writeAppFile(QStringLiteral("Settings.ini"), "[GENERAL]\r\nLanguage=English\r\n");
    SplshSrn *splash = makeSplash();
    QVERIFY(splash->load());
    auto *version = splash->findChild<QLabel *>(QStringLiteral("Vernumber"));
    // The same click on the Vernumber label must neither create the main window nor hide the
    // splash.
    QTest::mouseClick(version, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(m_mainCreated, 0);
    QVERIFY(splash->isVisible());
}

void TestSplash::installerIsAnnouncedStartedAndEndsTheProgram()
{
    // The mere presence of Update.exe in the app folder makes load() return false.
    m_folders->writeAppFile(QStringLiteral("Update.exe"), "installer");
    SplshSrn *splash = makeSplash();
    QVERIFY(!splash->load());

    // Expected result: one report under the program title, then one "program" shell request for
    // the installer's full path. The timer must be stopped and no main window created.
    QCOMPARE(m_dialogs->reports, QStringList{kUpdateMessage});
    QCOMPARE(m_dialogs->titles, QStringList{QStringLiteral("Tuneloom")});
    QCOMPARE(m_shellRequests.size(), 1);
    QCOMPARE(m_shellRequests[0].first, QStringLiteral("program"));
    QCOMPARE(m_shellRequests[0].second, m_folders->appFile(QStringLiteral("Update.exe")));
    QVERIFY(!splash->findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
    QCOMPARE(m_mainCreated, 0);
    // Nothing else of the start-up runs: not even the language selector.
    QVERIFY(m_selector.isNull());
}

void TestSplash::installerThatCannotStartIsReported()
{
    m_folders->writeAppFile(QStringLiteral("Update.exe"), "installer");
    // The handler reports failure, so a second report follows the announcement. It starts with
    // "Error ! " and ends with " : 75".
    m_shellResult = false;
    SplshSrn *splash = makeSplash();
    QVERIFY(!splash->load());
    QCOMPARE(m_dialogs->reports.size(), 2);
    QCOMPARE(m_dialogs->reports[0], kUpdateMessage);
    QVERIFY(m_dialogs->reports[1].startsWith(QStringLiteral("Error ! ")));
    QVERIFY(m_dialogs->reports[1].endsWith(QStringLiteral(" : 75")));
    QCOMPARE(m_mainCreated, 0);
}

void TestSplash::languageSelectorOpensOnlyWithoutLanguage_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("opens");
    // A missing file, an empty Language and a missing Language key all open the selector. Only a
    // non-empty Language keeps it closed.
    QTest::newRow("no settings file") << QByteArray() << true;
    QTest::newRow("empty language") << QByteArray("[GENERAL]\r\nLanguage=\r\n") << true;
    QTest::newRow("other keys only") << QByteArray("[GENERAL]\r\nAUTOUPDATE=0\r\n") << true;
    QTest::newRow("language chosen") << QByteArray("[GENERAL]\r\nLanguage=English\r\n") << false;
}

void TestSplash::languageSelectorOpensOnlyWithoutLanguage()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, opens);
    // The empty row stands for no Settings.ini at all, so nothing is written.
    if (!settings.isEmpty())
        m_folders->writeAppFile(QStringLiteral("Settings.ini"), settings);
    SplshSrn *splash = makeSplash();
    QVERIFY(splash->load());
    QCOMPARE(!m_selector.isNull(), opens);
    if (opens) {
        QVERIFY(m_selector->isVisible());
        // An opened selector is visible and owned by the splash.
        QCOMPARE(m_selector->parentWidget(), splash);
    }
    // The countdown goes on either way.
    QVERIFY(splash->findChild<QTimer *>(QStringLiteral("Timer1"))->isActive());
}

void TestSplash::openSelectorOutlivesTheSplash()
{
    // With no settings file the selector opens. Five ticks then finish the splash.
    SplshSrn *splash = makeSplash();
    QVERIFY(splash->load());
    QVERIFY(m_selector && m_selector->isVisible());
    for (int tick = 0; tick < 5; ++tick)
        splash->tick();
    QTRY_VERIFY(m_splash.isNull());
    // The selector survives the splash, stays visible and is moved under the new main window.
    QVERIFY(m_selector);
    QVERIFY(m_selector->isVisible());
    QCOMPARE(m_selector->parentWidget(), m_main.data());
}

namespace {
// Notes whether the splash was on screen whenever a message box came up.
class WatchingDialogs : public RecordingDialogs {
public:
    void report(QWidget *parent, const QString &title, const QString &text, Icon icon) override
    {
        // Visibility is sampled at the moment of each report, before the base class records the
        // text. One bool is kept per report.
        splashVisible << (splash && splash->isVisible());
        RecordingDialogs::report(parent, title, text, icon);
    }
    QPointer<QWidget> splash;
    QList<bool> splashVisible;
};

// Counts how often the watched window was shown.
class ShowCounter : public QObject {
public:
    int shows = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only QEvent::Show is counted. Returning false lets every event still reach the widget.
        if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }
};
} // namespace

void TestSplash::updateQuestionComesBeforeTheSplashShows()
{
    m_folders->writeAppFile(QStringLiteral("Update.exe"), "installer");
    // The per-test recorder is dropped first, so reports land in the local WatchingDialogs that
    // the assertions read.
    m_dialogs.reset();
    WatchingDialogs dialogs;
    // Built without makeSplash, so the splash is neither added to Forms nor shown; any show would
    // have to come from load().
    m_splash = new SplshSrn;
    dialogs.splash = m_splash;
    ShowCounter counter;
    m_splash->installEventFilter(&counter);
    QVERIFY(!m_splash->load());
    QCOMPARE(dialogs.reports, QStringList{kUpdateMessage});
    // The single report arrived while the splash was hidden.
    QCOMPARE(dialogs.splashVisible, QList<bool>{false});
    // The program ends without the splash ever appearing.
    QCOMPARE(counter.shows, 0);
}

void TestSplash::missingInstallerIsReportedWithItsOwnNumber()
{
    // The installer is there when the splash looks, gone when it is started.
    Shell::setHandler({});
    m_folders->writeAppFile(QStringLiteral("Update.exe"), "installer");
    m_splash = new SplshSrn;
    struct RemovingDialogs : RecordingDialogs {
        QString installer;
        void report(QWidget *p, const QString &t, const QString &text, Icon i) override
        {
            // Deleting the installer during the first report means the file is gone when load()
            // tries to start it. That produces the second report with its own number, 53.
            QFile::remove(installer);
            RecordingDialogs::report(p, t, text, i);
        }
    };
    m_dialogs.reset();
    RemovingDialogs dialogs;
    dialogs.installer = m_folders->appFile(QStringLiteral("Update.exe"));
    QVERIFY(!m_splash->load());
    // Expected reports: the announcement, then the "File not found" error.
    QCOMPARE(dialogs.reports.size(), 2);
    QCOMPARE(dialogs.reports[1], QStringLiteral("Error ! File not found : 53"));
}

void TestSplash::splashShowsBeforeTheLanguageSelector()
{
    // Created hidden and not shown here, so load() itself must show the splash before it opens the
    // selector. The selector is owned by the splash.
    m_splash = new SplshSrn;
    QVERIFY(!m_splash->isVisible());
    QVERIFY(m_splash->load());
    QVERIFY(m_splash->isVisible());
    QVERIFY(m_selector && m_selector->isVisible());
    QCOMPARE(m_selector->parentWidget(), m_splash.data());
}

QTEST_MAIN(TestSplash)
#include "test_splash.moc"
