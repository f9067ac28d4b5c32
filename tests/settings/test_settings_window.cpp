// The settings window against real files in a temporary application folder:
// what opening writes, each choice the user makes, and bad settings, folders
// and lists.
#include "forms/register_forms.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "profile/cds_cini.h"
#include "settings/settings_file.h"
#include "settings/settings_window.h"
#include "support/fake_main_window.h"
#include "support/fake_media_player.h"
#include "support/recording_dialogs.h"
#include "support/test_folders.h"
#include "support/window_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Entry texts of the rating list, Combo4.
const QString kDefault = QStringLiteral("Default");
const QString kAdult = QStringLiteral("18+");

QString stored(const QString &section, const QString &key)
{
    // Reads through SettingsFile::read, so the values are what the program itself sees.
    return SettingsFile::read(section, key);
}

QStringList items(QComboBox *combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

// What a non-editable list shows: its entry, or the text shown while none
// is chosen.
QString shown(QComboBox *combo)
{
    return combo->currentIndex() >= 0 ? combo->currentText() : combo->placeholderText();
}

} // namespace

// Each slot runs with every form registered and fresh test folders holding the shipped
// Language.dll. Dialogs are recorded, media players come from FakeMediaPlayer::Factory, and a
// FakeMainWindow is passed as the owner of Settings. Shell requests go to a handler that records
// them.
class TestSettingsWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstOpeningWritesTheDefaults();
    void openingRewritesAutomaticUpdate_data();
    void openingRewritesAutomaticUpdate();
    void automaticUpdateClicks();
    void rating_data();
    void rating();
    void adultRatingIsShownAgainOnReopening();
    void languageChangeRefreshesOpenWindows();
    void languageQuestionAnsweredNo();
    void failedWritesAreReportedAndNothingChanges_data();
    void failedWritesAreReportedAndNothingChanges();
    void badSettingsFileStillOpens_data();
    void badSettingsFileStillOpens();
    void languageFileProblems_data();
    void languageFileProblems();
    void changeDownloadsFolder_data();
    void changeDownloadsFolder();
    void downloadsFolderNotes_data();
    void downloadsFolderNotes();
    void openDownloadsFolder();
    void restoreDefaultFont();
    void installedListsOnOffer();
    void removeList_data();
    void removeList();
    void removeListAnsweredNo();
    void removeListThatIsAlreadyGone();
    void connectionCheckAndExit();

private:
    Settings *open();
    QString appFile(const QString &name) const { return m_folders->appFile(name); }

    std::unique_ptr<TestFolders> m_folders;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<FakeMediaPlayer::Factory> m_players;
    std::unique_ptr<FakeMainWindow> m_main;
    QPointer<Settings> m_window;
    // Each shell request as a (kind, target) pair, in the order made.
    QList<std::pair<QString, QString>> m_shell;
    // What the shell handler answers; a test sets it to false to make the next request fail.
    bool m_shellResult = true;
};

void TestSettingsWindow::init()
{
    Forms::instance().reset();
    // All forms are registered, so Settings can open ConnectionCheck and other windows by name.
    registerAllForms();
    m_folders = std::make_unique<TestFolders>();
    m_dialogs = std::make_unique<RecordingDialogs>();
    m_players = std::make_unique<FakeMediaPlayer::Factory>();
    m_main = std::make_unique<FakeMainWindow>();
    QVERIFY(m_folders->addFixture(QStringLiteral("../data/Language.dll"),
                                  QStringLiteral("Language.dll")));
    m_shell.clear();
    m_shellResult = true;
    // The lambda reads m_shellResult at call time, so a test can change the answer between clicks.
    // It records every request before answering.
    Shell::setHandler([this](const QString &kind, const QString &target) {
        m_shell.append({kind, target});
        return m_shellResult;
    });
}

void TestSettingsWindow::cleanup()
{
    // Deleting Settings first takes it out of its parent's children, so resetting m_main does not
    // delete it a second time.
    delete m_window.data();
    // The stand-in main window takes the windows it owns with it.
    m_main.reset();
    Forms::instance().unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Forms::instance().reset();
    // An empty handler replaces the one from init, whose lambda holds this test object.
    Shell::setHandler({});
    m_players.reset();
    m_dialogs.reset();
    m_folders.reset();
}

Settings *TestSettingsWindow::open()
{
    // A window from an earlier open in the same slot is deleted first, so each call builds a fresh
    // Settings that reads the files as they are now.
    delete m_window.data();
    m_window =
        qobject_cast<Settings *>(Forms::instance().show(QStringLiteral("Settings"), m_main.get()));
    return m_window;
}

void TestSettingsWindow::firstOpeningWritesTheDefaults()
{
    // The slot starts without Settings.ini, so everything checked below is what opening writes.
    QVERIFY(!QFile::exists(SettingsFile::path()));
    Settings *window = open();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->parentWidget(), m_main.get());

    const QString folder = Folders::defaultDownloadsFolder();
    // Opening stores English, AUTOUPDATE 1 and the default downloads folder, and it creates that
    // folder.
    QCOMPARE(stored("GENERAL", "Language"), QStringLiteral("English"));
    QCOMPARE(stored("GENERAL", "AUTOUPDATE"), QStringLiteral("1"));
    QCOMPARE(stored("Vidzone", "SavePath"), folder);
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(labelText(window, "Saveaspath"), folder);
    // With no SavePath stored before opening, previousSavePath is empty.
    QCOMPARE(window->previousSavePath(), QString());

    auto *languages = child<QComboBox>(window, "Combo3");
    QCOMPARE(items(languages), (QStringList{"English", "Deutsch", "Français", "Español"}));
    QCOMPARE(shown(languages), QStringLiteral("English"));
    QCOMPARE(shown(child<QComboBox>(window, "Combo4")), kDefault);
    QVERIFY(child<QCheckBox>(window, "Check1")->isChecked());
    // The list of installed lists is not editable and shows its placeholder. Remove stays disabled
    // while no entry is chosen.
    QCOMPARE(shown(child<QComboBox>(window, "Combo5")), QStringLiteral("Click To Select"));
    QVERIFY(!child<QComboBox>(window, "Combo5")->isEditable());
    QVERIFY(!child<QPushButton>(window, "Command7")->isEnabled());
    // The font list and Apply cannot be used.
    QVERIFY(!child<QComboBox>(window, "Combo2")->isEnabled());
    QVERIFY(!child<QPushButton>(window, "Command3")->isEnabled());
    QVERIFY(!child<QComboBox>(window, "Combo1")->isEnabled());
    // English captions from the language file, and nothing asked or reported.
    QCOMPARE(window->windowTitle(), QStringLiteral("Settings"));
    QCOMPARE(child<QGroupBox>(window, "Frame3")->title(), QStringLiteral("Saved Downloads Folder"));
    QVERIFY(m_dialogs->questions.isEmpty());
    QVERIFY(m_dialogs->reports.isEmpty());
    // Every list can be found by its caption.
    QCOMPARE(languages->accessibleName(), QStringLiteral("Language:"));
}

void TestSettingsWindow::openingRewritesAutomaticUpdate_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("written");
    // A missing key and any text other than 0 are rewritten as 1 on opening, and only 0 leaves the
    // box unchecked. So yes is shown checked here, although SettingsFile::autoUpdate reads yes as
    // false.
    QTest::newRow("missing") << QByteArray("[GENERAL]\r\nLanguage=English\r\n") << true << "1";
    QTest::newRow("1") << QByteArray("[GENERAL]\r\nAUTOUPDATE=1\r\n") << true << "1";
    QTest::newRow("0") << QByteArray("[GENERAL]\r\nAUTOUPDATE=0\r\n") << false << "0";
    QTest::newRow("other text") << QByteArray("[GENERAL]\r\nAUTOUPDATE=yes\r\n") << true << "1";
}

void TestSettingsWindow::openingRewritesAutomaticUpdate()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, checked);
    QFETCH(QString, written);
    QVERIFY(m_folders->writeAppFile(QStringLiteral("Settings.ini"), settings));
    Settings *window = open();
    QCOMPARE(child<QCheckBox>(window, "Check1")->isChecked(), checked);
    QCOMPARE(stored("GENERAL", "AUTOUPDATE"), written);
}

void TestSettingsWindow::automaticUpdateClicks()
{
    Settings *window = open();
    auto *box = child<QCheckBox>(window, "Check1");
    // Each click toggles the box and writes the new state at once: 0 after the first click, 1
    // after the second.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QVERIFY(!box->isChecked());
    QCOMPARE(stored("GENERAL", "AUTOUPDATE"), QStringLiteral("0"));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QCOMPARE(stored("GENERAL", "AUTOUPDATE"), QStringLiteral("1"));
}

void TestSettingsWindow::rating_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("shownAfter");
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<int>("questions");

    const QStringList restored{"Default Content Rating Restored"};
    // Default reports the restore even when the rating is already 0. 18+ asks first and stores 18
    // only on Yes. On No the list goes back to Default.
    QTest::newRow("Default from 18")
        << "18" << kDefault << false << "0" << kDefault << restored << 0;
    QTest::newRow("Default when already 0")
        << "0" << kDefault << false << "0" << kDefault << restored << 0;
    QTest::newRow("18+ answered Yes")
        << "0" << kAdult << true << "18" << kAdult << QStringList() << 1;
    QTest::newRow("18+ answered No")
        << "0" << kAdult << false << "0" << kDefault << QStringList() << 1;
}

void TestSettingsWindow::rating()
{
    QFETCH(QString, before);
    QFETCH(QString, choice);
    QFETCH(bool, answer);
    QFETCH(QString, after);
    QFETCH(QString, shownAfter);
    QFETCH(QStringList, reports);
    QFETCH(int, questions);

    // CONTENTRATING gets the row's before value; for example, 18 gives CONTENTRATING=18.
    QVERIFY(m_folders->writeAppFile(
        QStringLiteral("Settings.ini"),
        "[GENERAL]\r\nLanguage=English\r\nCONTENTRATING=" + before.toUtf8() + "\r\n"));
    Settings *window = open();
    auto *combo = child<QComboBox>(window, "Combo4");
    QCOMPARE(items(combo), (QStringList{kDefault, kAdult}));
    // The queued answer is for the adult warning; rows that choose Default ask nothing and leave
    // it unused.
    m_dialogs->answers = {answer};
    QVERIFY(pick(combo, choice));
    QCOMPARE(stored("GENERAL", "CONTENTRATING"), after);
    QCOMPARE(shown(combo), shownAfter);
    QCOMPARE(m_dialogs->reports, reports);
    QCOMPARE(m_dialogs->questions.size(), questions);
    if (questions)
        QCOMPARE(m_dialogs->questions.first(),
                 QStringLiteral("Warning: You Are About To Allow Adult Content.\r\n"
                                "Some Channels And Updates May Not Be Suitable For Viewers Under "
                                "18.\r\n\r\nAre You 18 Or Over And Do You Wish To Continue?"));
}

void TestSettingsWindow::adultRatingIsShownAgainOnReopening()
{
    // The adult rating stored by one window must be read back and shown by a window opened
    // afterwards.
    Settings *window = open();
    m_dialogs->answers = {true};
    QVERIFY(pick(child<QComboBox>(window, "Combo4"), kAdult));
    window->close();
    // m_window turns null once the closed window is deleted, so the next open builds a new window.
    QTRY_VERIFY(m_window.isNull());
    window = open();
    QCOMPARE(shown(child<QComboBox>(window, "Combo4")), kAdult);
}

void TestSettingsWindow::languageChangeRefreshesOpenWindows()
{
    Settings *window = open();
    // A second window that is open at the same time.
    QWidget *check = Forms::instance().show(QStringLiteral("ConnectionCheck"), m_main.get());
    QVERIFY(check);
    // The connection window is checked in English first, so the German text later proves it was
    // relabelled while open.
    QCOMPARE(child<QPushButton>(check, "Command1")->text(), QStringLiteral("Check Connectivity"));

    m_dialogs->answers = {true};
    QVERIFY(pick(child<QComboBox>(window, "Combo3"), QStringLiteral("Deutsch")));
    // The question is built in the language in force before the change, here English.
    QCOMPARE(m_dialogs->questions, QStringList{"Change Default Language: To  'Deutsch'"});
    QCOMPARE(SettingsFile::language(), QStringLiteral("Deutsch"));
    // After Yes, the open Settings and ConnectionCheck windows are relabelled at once from the
    // Deutsch section, including the list's accessible name.
    QCOMPARE(window->windowTitle(), QStringLiteral("Optionen"));
    QCOMPARE(child<QGroupBox>(window, "Frame1")->title(), QStringLiteral("Allgemeine Optionen"));
    QCOMPARE(child<QPushButton>(window, "Command4")->text(),
             QStringLiteral("Zurücksetzen auf Standard"));
    QCOMPARE(child<QComboBox>(window, "Combo3")->accessibleName(), QStringLiteral("Sprache"));
    QCOMPARE(child<QPushButton>(check, "Command1")->text(),
             QStringLiteral("Prüfen der Verbindung"));

    // The next question speaks the new language.
    m_dialogs->answers = {true};
    QVERIFY(pick(child<QComboBox>(window, "Combo3"), QStringLiteral("Español")));
    QCOMPARE(m_dialogs->questions.last(), QStringLiteral("Ändern Standard Sprache zu  'Español'"));
    // Frame8 takes its Spanish caption, so a second change relabels the window too.
    QCOMPARE(child<QGroupBox>(window, "Frame8")->title(),
             QStringLiteral("Extras de contenido instalados"));
    QVERIFY(m_dialogs->reports.isEmpty());
}

void TestSettingsWindow::languageQuestionAnsweredNo()
{
    Settings *window = open();
    m_dialogs->answers = {false};
    QVERIFY(pick(child<QComboBox>(window, "Combo3"), QStringLiteral("Français")));
    // After No, the stored language and the captions stay English.
    QCOMPARE(SettingsFile::language(), QStringLiteral("English"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Settings"));
    // The list keeps showing the choice.
    QCOMPARE(shown(child<QComboBox>(window, "Combo3")), QStringLiteral("Français"));
}

void TestSettingsWindow::failedWritesAreReportedAndNothingChanges_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("language") << "language";
    QTest::newRow("rating") << "rating";
    QTest::newRow("automatic update") << "update";
    QTest::newRow("downloads folder") << "folder";
}

void TestSettingsWindow::failedWritesAreReportedAndNothingChanges()
{
    QFETCH(QString, action);
    QVERIFY(m_folders->writeAppFile(
        QStringLiteral("Settings.ini"),
        "[GENERAL]\r\nLanguage=English\r\nAUTOUPDATE=1\r\nCONTENTRATING=0\r\n"));
    Settings *window = open();
    const QString folderBefore = labelText(window, "Saveaspath");
    QFile file(SettingsFile::path());
    // The bytes are read before the permissions change, so the end of the test can show that no
    // failed write altered the file.
    const QByteArray before = [&] {
        QFile f(SettingsFile::path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // A read-only file is refused for everyone, so the writes below fail.
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));

    if (action == QLatin1String("language")) {
        m_dialogs->answers = {true};
        QVERIFY(pick(child<QComboBox>(window, "Combo3"), QStringLiteral("Deutsch")));
        // A failed language write leaves the list on English and the captions unchanged, although
        // Yes was given.
        QCOMPARE(shown(child<QComboBox>(window, "Combo3")), QStringLiteral("English"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Settings"));
    } else if (action == QLatin1String("rating")) {
        m_dialogs->answers = {true};
        QVERIFY(pick(child<QComboBox>(window, "Combo4"), kAdult));
        // A failed rating write shows Default again after Yes.
        QCOMPARE(shown(child<QComboBox>(window, "Combo4")), kDefault);
    } else if (action == QLatin1String("update")) {
        auto *box = child<QCheckBox>(window, "Check1");
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        // The box goes back to checked when 0 cannot be stored.
        QVERIFY(box->isChecked());
    } else {
        // The folder dialog answers with the application folder, which exists, so only the write
        // can fail.
        m_dialogs->folders = {m_folders->appDir()};
        QTest::mouseClick(child(window, "Command1"), Qt::LeftButton);
        QCOMPARE(labelText(window, "Saveaspath"), folderBefore);
    }
    // Every action gives the same single report.
    QCOMPARE(m_dialogs->reports, QStringList{"Error>Permission denied:70"});
    QVERIFY(window->isVisible());
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file must still hold exactly the bytes read before the failed action.
    QCOMPARE(file.readAll(), before);
}

void TestSettingsWindow::badSettingsFileStillOpens_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder") << "folder";
    QTest::newRow("garbage") << "garbage";
}

void TestSettingsWindow::badSettingsFileStillOpens()
{
    QFETCH(QString, kind);
    const QByteArray garbage("\x00\x01\xff\xfe not a profile [GENERAL\r\n=\r\n", 36);
    // A folder at the settings path makes the file impossible to store; the garbage case leaves a
    // file that is unreadable as a profile but can still be written.
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(SettingsFile::path()));
    else
        QVERIFY(m_folders->writeAppFile(QStringLiteral("Settings.ini"), garbage));

    Settings *window = open();
    QVERIFY(window && window->isVisible());
    // Either way the window opens with English, Default, the box checked and the default downloads
    // folder, and reports nothing on opening.
    QCOMPARE(shown(child<QComboBox>(window, "Combo3")), QStringLiteral("English"));
    QCOMPARE(shown(child<QComboBox>(window, "Combo4")), kDefault);
    QVERIFY(child<QCheckBox>(window, "Check1")->isChecked());
    QCOMPARE(labelText(window, "Saveaspath"), Folders::defaultDownloadsFolder());
    QVERIFY(m_dialogs->reports.isEmpty());

    if (kind == QLatin1String("folder")) {
        // A choice that cannot be stored says so and shows what holds.
        m_dialogs->answers = {true};
        QVERIFY(pick(child<QComboBox>(window, "Combo4"), kAdult));
        // The report text differs from the read-only case: Path/File access error:75 here,
        // Permission denied:70 there.
        QCOMPARE(m_dialogs->reports, QStringList{"Error>Path/File access error:75"});
        QCOMPARE(shown(child<QComboBox>(window, "Combo4")), kDefault);
        // The folder is still in place after the failed write.
        QVERIFY(QFileInfo(SettingsFile::path()).isDir());
    } else {
        // The unreadable lines stay; the window's values are added.
        QFile file(SettingsFile::path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray now = file.readAll();
        QVERIFY(now.contains("not a profile"));
        // The English written on opening reads back despite the garbage around it.
        QCOMPARE(SettingsFile::language(), QStringLiteral("English"));
    }
}

void TestSettingsWindow::languageFileProblems_data()
{
    QTest::addColumn<QByteArray>("languages"); // empty: no Language.dll
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QString>("frame1");
    QTest::addColumn<QString>("command2");

    // With no language file, the list holds no entries yet still shows English, because shown()
    // falls back to the placeholder text while no index is current. The designed captions are
    // kept.
    QTest::newRow("missing") << QByteArray() << QStringList() << "General Settings"
                             << "Exit Settings";
    // A language lacking keys keeps the designed caption where a key is missing.
    QTest::newRow("lacking keys") << QByteArray("[VersionInfo]\r\nVERSION=2\r\n"
                                                "[English]\r\nExit=Leave\r\nSettings=Options\r\n")
                                  << QStringList{"English"} << "General Settings"
                                  << "Leave Options";
}

void TestSettingsWindow::languageFileProblems()
{
    QFETCH(QByteArray, languages);
    QFETCH(QStringList, offered);
    QFETCH(QString, frame1);
    QFETCH(QString, command2);
    // The shipped copy is always removed; a row with bytes then writes its own file.
    QVERIFY(QFile::remove(appFile(QStringLiteral("Language.dll"))));
    if (!languages.isEmpty())
        QVERIFY(m_folders->writeAppFile(QStringLiteral("Language.dll"), languages));

    Settings *window = open();
    auto *combo = child<QComboBox>(window, "Combo3");
    QCOMPARE(items(combo), offered);
    QCOMPARE(shown(combo), QStringLiteral("English"));
    QCOMPARE(child<QGroupBox>(window, "Frame1")->title(), frame1);
    QCOMPARE(child<QPushButton>(window, "Command2")->text(), command2);
    QVERIFY(m_dialogs->reports.isEmpty());
}

void TestSettingsWindow::changeDownloadsFolder_data()
{
    QTest::addColumn<QString>("answer"); // "<new>": a fresh folder; "<file>": a plain file
    QTest::addColumn<bool>("changes");
    // A cancelled dialog (an empty answer), a plain file and a path that does not exist all leave
    // the old value; only an existing folder is taken.
    QTest::newRow("cancelled") << "" << false;
    QTest::newRow("a folder") << "<new>" << true;
    QTest::newRow("not a folder of the file system") << "<file>" << false;
    QTest::newRow("a folder that is gone") << "/nonexistent/tuneloom/x" << false;
}

void TestSettingsWindow::changeDownloadsFolder()
{
    QFETCH(QString, answer);
    QFETCH(bool, changes);
    QVERIFY(m_folders->writeAppFile(QStringLiteral("Settings.ini"),
                                    "[GENERAL]\r\nLanguage=English\r\n"));
    // The previous path need not exist. It is stored before opening, so previousSavePath reports
    // it.
    const QString previous = m_folders->userDir() + QStringLiteral("/Before");
    QVERIFY(SettingsFile::setSavePath(previous));
    if (answer == QLatin1String("<new>")) {
        answer = m_folders->userDir() + QStringLiteral("/My Videos");
        QVERIFY(QDir().mkpath(answer));
    } else if (answer == QLatin1String("<file>")) {
        QVERIFY(m_folders->writeAppFile(QStringLiteral("plain.txt"), "x"));
        answer = appFile(QStringLiteral("plain.txt"));
    }

    Settings *window = open();
    QCOMPARE(window->previousSavePath(), previous);
    m_dialogs->folders = {answer};
    QTest::mouseClick(child(window, "Command1"), Qt::LeftButton);
    // The folder dialog is asked once, titled Browse Folder, with an empty start folder.
    QCOMPARE(m_dialogs->folderTitles, QStringList{"Browse Folder"});
    QCOMPARE(m_dialogs->folderStarts, QStringList{QString()});
    const QString expected = changes ? answer : previous;
    QCOMPARE(stored("Vidzone", "SavePath"), expected);
    QCOMPARE(labelText(window, "Saveaspath"), expected);
    // A refused answer is ignored without a report.
    QVERIFY(m_dialogs->reports.isEmpty());
}

void TestSettingsWindow::downloadsFolderNotes_data()
{
    QTest::addColumn<QString>("savePath"); // "<existing>", "<file>" or a path
    QTest::addColumn<bool>("replaced");    // by the default downloads folder
    QTest::addColumn<bool>("note");
    // An existing folder is kept without a note, a missing one is kept with a note, and a plain
    // file is replaced by the default folder without a note.
    QTest::newRow("existing folder") << "<existing>" << false << false;
    QTest::newRow("missing disk") << "/media/tuneloom-missing-disk/Videos" << false << true;
    QTest::newRow("a plain file") << "<file>" << true << false;
}

void TestSettingsWindow::downloadsFolderNotes()
{
    QFETCH(QString, savePath);
    QFETCH(bool, replaced);
    QFETCH(bool, note);
    if (savePath == QLatin1String("<existing>")) {
        savePath = m_folders->appDir();
    } else if (savePath == QLatin1String("<file>")) {
        QVERIFY(m_folders->writeAppFile(QStringLiteral("videos.txt"), "x"));
        savePath = appFile(QStringLiteral("videos.txt"));
    }
    QVERIFY(SettingsFile::setSavePath(savePath));
    Settings *window = open();
    // Kept as it stands unless it is a file, with a note when it cannot be
    // used as it is.
    const QString expected = replaced ? Folders::defaultDownloadsFolder() : savePath;
    QCOMPARE(labelText(window, "Saveaspath"), expected);
    QCOMPARE(stored("Vidzone", "SavePath"), expected);
    // previousSavePath holds the value found on opening, even when it was replaced.
    QCOMPARE(window->previousSavePath(), savePath);
    auto *hint = child<QLabel>(window, "folderNote");
    // The note is visible exactly when it has text.
    QCOMPARE(hint->isVisible(), note);
    QCOMPARE(hint->text().isEmpty(), !note);
    // Opening writes Settings.ini in every case.
    QVERIFY(QFile::exists(appFile(QStringLiteral("Settings.ini"))));
}

void TestSettingsWindow::openDownloadsFolder()
{
    const QString folder = m_folders->userDir();
    QVERIFY(SettingsFile::setSavePath(folder));
    Settings *window = open();
    QTest::mouseClick(child(window, "Command6"), Qt::LeftButton);
    // The shell gets one folder request carrying the stored path.
    QCOMPARE(m_shell, (QList<std::pair<QString, QString>>{{"folder", folder}}));
    QVERIFY(m_dialogs->reports.isEmpty());

    m_shellResult = false;
    QTest::mouseClick(child(window, "Command6"), Qt::LeftButton);
    // When the handler answers false, the failure is reported.
    QCOMPARE(m_dialogs->reports, QStringList{"Error>Path not found:76"});
}

void TestSettingsWindow::restoreDefaultFont()
{
    Settings *window = open();
    // Command4 writes Arial and 8, reports once, updates the font list and Label3, and hands the
    // font to the main window, which records it as Arial 8.
    QTest::mouseClick(child(window, "Command4"), Qt::LeftButton);
    QCOMPARE(stored("GENERAL", "Font"), QStringLiteral("Arial"));
    QCOMPARE(stored("GENERAL", "Fontsize"), QStringLiteral("8"));
    QCOMPARE(m_dialogs->reports, QStringList{"Default Font Restored"});
    QCOMPARE(child<QComboBox>(window, "Combo2")->currentText(), QStringLiteral("Arial"));
    QCOMPARE(child<QLabel>(window, "Label3")->font().pointSize(), 8);
    QCOMPARE(m_main->labelFonts, QStringList{"Arial 8"});
}

void TestSettingsWindow::installedListsOnOffer()
{
    for (const char *name :
         {"TV.chn", "Rad.chn", "Sports.chn", "Music.CHN", "TV.chn~", "Sport.chn.bak", "notes.txt"})
        QVERIFY(m_folders->writeAppFile(QLatin1String(name), "[VersionInfo]\r\nRATING=0\r\n"));
    // Besides files, a folder named like a list is made, which must not be offered.
    QVERIFY(QDir().mkpath(appFile(QStringLiteral("Folder.chn"))));
    Settings *window = open();
    // Alphabetical, named up to the last ".", the shipped lists and folders left out.
    QCOMPARE(items(child<QComboBox>(window, "Combo5")),
             (QStringList{"Music", "Sport.chn", "Sports", "TV"}));
}

void TestSettingsWindow::removeList_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("deleted");
    // Each entry deletes exactly the file it was named from. Sport.chn comes from Sport.chn.bak,
    // so the file Sport.chn must survive, and TV comes from TV.chn~, not the shipped TV.chn.
    QTest::newRow("an additional list") << "Sports"
                                        << "Sports.chn";
    QTest::newRow("a backup never takes the shipped list") << "TV"
                                                           << "TV.chn~";
    QTest::newRow("a second extension") << "Sport.chn"
                                        << "Sport.chn.bak";
    QTest::newRow("capital extension") << "Music"
                                       << "Music.CHN";
}

void TestSettingsWindow::removeList()
{
    QFETCH(QString, entry);
    QFETCH(QString, deleted);
    const QStringList files{"TV.chn",    "Rad.chn", "Sports.chn",   "Sport.chn",
                            "Music.CHN", "TV.chn~", "Sport.chn.bak"};
    for (const QString &name : files)
        QVERIFY(m_folders->writeAppFile(name, "[VersionInfo]\r\nRATING=0\r\n"));
    Settings *window = open();
    auto *combo = child<QComboBox>(window, "Combo5");
    auto *remove = child<QPushButton>(window, "Command7");
    QVERIFY(pick(combo, entry));
    QVERIFY(remove->isEnabled());
    m_dialogs->answers = {true};
    QTest::mouseClick(remove, Qt::LeftButton);

    // One question and one report, both built with the entry name.
    QCOMPARE(m_dialogs->questions, QStringList{"Delete " + entry + " From Tuneloom"});
    QCOMPARE(m_dialogs->reports, QStringList{entry + " Removed"});
    for (const QString &name : files)
        QVERIFY2(QFile::exists(appFile(name)) == (name != deleted), qPrintable(name));
    // After a removal, the window closes and is deleted.
    QTRY_VERIFY(m_window.isNull());
}

void TestSettingsWindow::removeListAnsweredNo()
{
    QVERIFY(m_folders->writeAppFile(QStringLiteral("Sports.chn"), "[UK]\r\n"));
    Settings *window = open();
    // Nothing chosen yet: Remove does nothing.
    QTest::mouseClick(child(window, "Command7"), Qt::LeftButton);
    QVERIFY(m_dialogs->questions.isEmpty());
    QVERIFY(pick(child<QComboBox>(window, "Combo5"), QStringLiteral("Sports")));
    m_dialogs->answers = {false};
    QTest::mouseClick(child(window, "Command7"), Qt::LeftButton);
    // After No, the one question was asked, and the file and the window both stay.
    QCOMPARE(m_dialogs->questions.size(), 1);
    QVERIFY(QFile::exists(appFile(QStringLiteral("Sports.chn"))));
    QVERIFY(window->isVisible());
}

void TestSettingsWindow::removeListThatIsAlreadyGone()
{
    QVERIFY(m_folders->writeAppFile(QStringLiteral("Sports.chn"), "[UK]\r\n"));
    QVERIFY(m_folders->writeAppFile(QStringLiteral("News.chn"), "[UK]\r\n"));
    Settings *window = open();
    QVERIFY(pick(child<QComboBox>(window, "Combo5"), QStringLiteral("Sports")));
    // The file is removed behind the window after it was chosen.
    QVERIFY(QFile::remove(appFile(QStringLiteral("Sports.chn"))));
    m_dialogs->answers = {true};
    QTest::mouseClick(child(window, "Command7"), Qt::LeftButton);
    QCOMPARE(m_dialogs->reports, QStringList{"Error>File not found:53"});
    QVERIFY(window->isVisible());
    // The list shows what is really there now.
    QCOMPARE(items(child<QComboBox>(window, "Combo5")), QStringList{"News"});
    // With the chosen entry gone, Remove is disabled again.
    QVERIFY(!child<QPushButton>(window, "Command7")->isEnabled());
    QVERIFY(QFile::exists(appFile(QStringLiteral("News.chn"))));
}

void TestSettingsWindow::connectionCheckAndExit()
{
    Settings *window = open();
    // Command5 opens the connection check through Forms.
    QTest::mouseClick(child(window, "Command5"), Qt::LeftButton);
    // Held in a QPointer, so the checks below fail rather than crash if the window was deleted.
    QPointer<QWidget> check = Forms::instance().loaded(QStringLiteral("ConnectionCheck"));
    QVERIFY(check && check->isVisible());
    // Command2 closes Settings, which is then deleted.
    QTest::mouseClick(child(window, "Command2"), Qt::LeftButton);
    QTRY_VERIFY(m_window.isNull());
    // The check belongs to the main window and stays open.
    QVERIFY(check && check->isVisible());
}

QTEST_MAIN(TestSettingsWindow)
#include "test_settings_window.moc"
