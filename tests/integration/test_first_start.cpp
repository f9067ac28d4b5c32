// A new user's first start through the real windows: the language selector
// over the splash, the main window in the chosen language; then the settings
// window changes what the user may change, every open window follows the
// language at once, and the choices are kept after a restart.
#include "integration_support.h"

#include "forms/register_forms.h"
#include "main/splshsrn.h"
#include "settings/settings_file.h"
#include "support/fake_media_player.h"
#include "support/recording_dialogs.h"
#include "support/test_folders.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace Integration;

namespace {

// Written both as TV.chn and as Sports.chn, so that an additional list exists for the settings
// window to remove.
const QByteArray kTvList = "[UK]\r\n"
                           "SIT1=BBC One\r\n"
                           "URL1=http://uk.example/bbc1\r\n"
                           "WEB1=http://bbc.example\r\n";

} // namespace

// registerWindows runs in init and again at each start, so the LiveUpdate registration is always
// the one made here.
class TestFirstStart : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newUserPicksTheLanguage();
    void settingsAreKeptAcrossARestart();

private:
    void registerWindows();
    QWidget *startMainWindow();
    QWidget *openSettings(QWidget *form1);

    std::unique_ptr<TestFolders> m_folders;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<FakeMediaPlayer::Factory> m_players;
};

// The language file is copied from the source tree so that the translated captions the tests
// compare against can be loaded. No Settings.ini is written, so a test begins as a first start.
void TestFirstStart::init()
{
    Forms::instance().reset();
    m_folders = std::make_unique<TestFolders>();
    m_dialogs = std::make_unique<RecordingDialogs>();
    m_players = std::make_unique<FakeMediaPlayer::Factory>();
    QVERIFY(QFile::copy(QStringLiteral(TUNELOOM_SOURCE_DIR "/data/Language.dll"),
                        m_folders->appFile(QStringLiteral("Language.dll"))));
    QVERIFY(m_folders->writeAppFile(QStringLiteral("TV.chn"), kTvList));
    QVERIFY(m_folders->writeAppFile(QStringLiteral("Sports.chn"), kTvList));
    registerWindows();
}

void TestFirstStart::cleanup()
{
    const QStringList alive = closeEveryWindow();
    QVERIFY2(alive.isEmpty(), qPrintable(alive.join(QLatin1Char(','))));
    Forms::instance().reset();
    m_players.reset();
    m_dialogs.reset();
    m_folders.reset();
}

// Registered after registerAllForms, a bare top-level widget under the LiveUpdate name is deleted
// on close, so closeEveryWindow can account for it and tests only check that it opened.
void TestFirstStart::registerWindows()
{
    Forms::instance().reset();
    registerAllForms();
    // Live Update fetches from the content server; here it only has to show.
    Forms::instance().registerForm(QStringLiteral("LiveUpdate"), [](QWidget *owner) {
        auto *window = new QWidget(owner, Qt::Window);
        window->setObjectName(QStringLiteral("LiveUpdate"));
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
    });
}

QWidget *TestFirstStart::startMainWindow()
{
    registerWindows();
    return Forms::instance().show(QStringLiteral("Form1"));
}

// Picture6 opens the settings window; null is returned when it is not loaded or stays hidden.
QWidget *TestFirstStart::openSettings(QWidget *form1)
{
    QTest::mouseClick(child(form1, QStringLiteral("Picture6")), Qt::LeftButton);
    QWidget *settings = Forms::instance().loaded(QStringLiteral("Settings"));
    return settings && settings->isVisible() ? settings : nullptr;
}

void TestFirstStart::newUserPicksTheLanguage()
{
    // The first start is recognised by the missing settings file, which is why the language
    // selector appears over the splash.
    QVERIFY(!QFile::exists(SettingsFile::path()));
    auto *splash = new SplshSrn;
    Forms::instance().add(QStringLiteral("SplshSrn"), splash);
    splash->show();
    QVERIFY(splash->load());

    QPointer<QWidget> selector = Forms::instance().loaded(QStringLiteral("LanSelector"));
    QVERIFY(selector && selector->isVisible());
    auto *list = child<QListWidget>(selector, QStringLiteral("List1"));
    const QList<QListWidgetItem *> french =
        list->findItems(QStringLiteral("Français"), Qt::MatchExactly);
    QCOMPARE(french.size(), 1);
    // The list items are not widgets, so the click goes to the viewport at the centre of the
    // item's rectangle.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(french.first()).center());
    QTest::mouseClick(child(selector, QStringLiteral("Command1")), Qt::LeftButton);
    // The selector is removed through deferred deletion, hence the retrying check. The choice is
    // written to the settings file at once.
    QTRY_VERIFY(selector.isNull());
    QCOMPARE(SettingsFile::language(), QStringLiteral("Français"));

    // The countdown ends; the main window opens in the chosen language.
    for (int tick = 0; tick < 5; ++tick)
        splash->tick();
    QWidget *form1 = Forms::instance().loaded(QStringLiteral("Form1"));
    QVERIFY(form1 && form1->isVisible());
    // Label1 keeps "Web TV" in French while the other captions and tooltips are translated.
    QCOMPARE(labelText(form1, QStringLiteral("Label1")), QStringLiteral("Web TV"));
    QCOMPARE(labelText(form1, QStringLiteral("Label6")), QStringLiteral("Paramètres"));
    QCOMPARE(labelText(form1, QStringLiteral("contxt")), QStringLiteral("Connecter"));
    QCOMPARE(child(form1, QStringLiteral("Picture9"))->toolTip(),
             QStringLiteral("Ajouter la sélection à Mes favoris"));
    // No Settings.ini before: Live Update opens at this start.
    QVERIFY(Forms::instance().loaded(QStringLiteral("LiveUpdate")));
    QVERIFY(m_dialogs->reports.isEmpty());
}

void TestFirstStart::settingsAreKeptAcrossARestart()
{
    // English is set directly so the test starts from a known language and the settings file
    // exists.
    QVERIFY(SettingsFile::setLanguage(QStringLiteral("English")));
    QWidget *form1 = startMainWindow();
    QVERIFY(form1);
    QWidget *settings = openSettings(form1);
    QVERIFY(settings);
    QCOMPARE(settings->parentWidget(), form1);

    // The language changes in every open window at once.
    m_dialogs->answers = {true};
    QVERIFY(pick(child<QComboBox>(settings, QStringLiteral("Combo3")), QStringLiteral("Español")));
    QCOMPARE(labelText(form1, QStringLiteral("Label1")), QStringLiteral("TV web"));
    QCOMPARE(settings->windowTitle(), QStringLiteral("Ajustes"));

    m_dialogs->answers = {true};
    QVERIFY(pick(child<QComboBox>(settings, QStringLiteral("Combo4")), QStringLiteral("18+")));
    auto *automatic = child<QCheckBox>(settings, QStringLiteral("Check1"));
    // Check1 is toggled off here; after the restart it must read unchecked.
    QTest::mouseClick(automatic, Qt::LeftButton, {}, QPoint(8, automatic->height() / 2));
    const QString folder = m_folders->appDir() + QStringLiteral("/Vídeos");
    QVERIFY(QDir().mkpath(folder));
    // The folder name has a non-ASCII letter, to check that the path survives the settings file
    // and comes back unchanged.
    m_dialogs->folders = {folder};
    QTest::mouseClick(child(settings, QStringLiteral("Command1")), Qt::LeftButton);

    // Restore Default gives the channel rows and captions Arial 8 at once.
    auto *row = child<QLabel>(form1, QStringLiteral("chandisplay1(0)"));
    // The designed font is captured before Restore Default, since the restart must bring it back
    // and not the applied Arial 8.
    const QFont designed = row->font();
    QVERIFY(designed.pointSize() != 8);
    QTest::mouseClick(child(settings, QStringLiteral("Command4")), Qt::LeftButton);
    QCOMPARE(row->font().pointSize(), 8);
    QCOMPARE(row->font().family(), QStringLiteral("Arial"));
    QCOMPARE(row->font().bold(), designed.bold());
    QCOMPARE(child<QLabel>(form1, QStringLiteral("Label6"))->font().pointSize(), 8);
    // Reported in the language now chosen.
    QVERIFY(m_dialogs->reports.last().contains(QStringLiteral("Fuente")));

    // Removing a list deletes its file and closes the settings window.
    m_dialogs->answers = {true};
    // Command7 closes the settings window, which deletes itself; the guard becomes null when that
    // happens.
    QPointer<QWidget> guard(settings);
    QVERIFY(pick(child<QComboBox>(settings, QStringLiteral("Combo5")), QStringLiteral("Sports")));
    QTest::mouseClick(child(settings, QStringLiteral("Command7")), Qt::LeftButton);
    QTRY_VERIFY(guard.isNull());
    QVERIFY(!QFile::exists(m_folders->appFile(QStringLiteral("Sports.chn"))));
    // Only the additional list's file is deleted; the main list TV.chn stays.
    QVERIFY(QFile::exists(m_folders->appFile(QStringLiteral("TV.chn"))));

    // Restart: everything chosen is still there; the font is the designed one.
    QStringList alive = closeEveryWindow();
    QVERIFY2(alive.isEmpty(), qPrintable(alive.join(QLatin1Char(','))));
    form1 = startMainWindow();
    QVERIFY(form1);
    // The settings file was written during this run, so Live Update does not open.
    QVERIFY(!Forms::instance().loaded(QStringLiteral("LiveUpdate")));
    QCOMPARE(labelText(form1, QStringLiteral("Label1")), QStringLiteral("TV web"));
    QCOMPARE(child<QLabel>(form1, QStringLiteral("chandisplay1(0)"))->font(), designed);
    settings = openSettings(form1);
    QVERIFY(settings);
    QCOMPARE(child<QComboBox>(settings, QStringLiteral("Combo4"))->currentText(),
             QStringLiteral("18+"));
    QVERIFY(!child<QCheckBox>(settings, QStringLiteral("Check1"))->isChecked());
    QCOMPARE(labelText(settings, QStringLiteral("Saveaspath")), folder);
    // Combo5 lists the additional lists, and after Sports was removed none is left.
    QCOMPARE(child<QComboBox>(settings, QStringLiteral("Combo5"))->count(), 0);
    QCOMPARE(child<QComboBox>(settings, QStringLiteral("Combo3"))->currentText(),
             QStringLiteral("Español"));
}

QTEST_MAIN(TestFirstStart)
#include "test_first_start.moc"
