// The language selector of the first start: what it offers, the choice,
// a choice that cannot be stored, and a start without a choice.
#include "forms/forms.h"
#include "main/splshsrn.h"
#include "settings/lan_selector.h"
#include "settings/settings_file.h"
#include "support/recording_dialogs.h"
#include "support/test_folders.h"
#include "support/window_controls.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {
// Collects each row's text in display order, so comparing with a QStringList checks the entries
// and their order; an empty list gives an empty QStringList.
QStringList rows(QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}
} // namespace

// Each slot runs with fresh test folders holding a copy of the shipped Language.dll, and with only
// LanSelector and Form1 registered in Forms.
class TestLanSelector : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void offersTheLanguagesOfTheFile_data();
    void offersTheLanguagesOfTheFile();
    void lookAndPlace();
    void selectWithNothingChosenDoesNothing();
    void choiceIsStoredAndCloses_data();
    void choiceIsStoredAndCloses();
    void failedWriteKeepsTheWindowOpen();
    void startWithoutAChoiceAsksAgain();

private:
    LanSelector *open();

    std::unique_ptr<TestFolders> m_folders;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    // The QPointer turns null once the window is deleted, so tests can wait for a close that
    // deletes it, and cleanup deletes only a window that still exists.
    QPointer<LanSelector> m_window;
};

void TestLanSelector::init()
{
    // Forms is cleared before registering, so every slot starts from the same two registrations.
    Forms::instance().reset();
    Forms::instance().registerForm(QStringLiteral("LanSelector"),
                                   [](QWidget *owner) { return new LanSelector(owner); });
    // Form1 is a bare widget that deletes itself when closed, so any window shown under that name
    // goes away with the deferred deletes flushed in cleanup.
    Forms::instance().registerForm(QStringLiteral("Form1"), [](QWidget *) {
        auto *main = new QWidget;
        main->setAttribute(Qt::WA_DeleteOnClose);
        return main;
    });
    m_folders = std::make_unique<TestFolders>();
    m_dialogs = std::make_unique<RecordingDialogs>();
    // Every slot starts with the shipped language file beside the program; a data row that needs
    // another file removes this copy first.
    QVERIFY(m_folders->addFixture(QStringLiteral("../data/Language.dll"),
                                  QStringLiteral("Language.dll")));
}

void TestLanSelector::cleanup()
{
    // Deleting through data() does nothing when the window is already gone, because delete on a
    // null pointer is a no-op.
    delete m_window.data();
    Forms::instance().unloadAll();
    // Flushing DeferredDelete events deletes windows scheduled with deleteLater, such as those
    // closed with WA_DeleteOnClose, before Forms is reset and the folders are removed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Forms::instance().reset();
    m_dialogs.reset();
    m_folders.reset();
}

LanSelector *TestLanSelector::open()
{
    // qobject_cast yields null if show returns no window or one that is not a LanSelector.
    m_window = qobject_cast<LanSelector *>(Forms::instance().show(QStringLiteral("LanSelector")));
    return m_window;
}

void TestLanSelector::offersTheLanguagesOfTheFile_data()
{
    QTest::addColumn<QByteArray>("file"); // "<shipped>" keeps the shipped file; empty: none
    QTest::addColumn<QStringList>("offered");
    // The shipped file offers these four languages in file order.
    QTest::newRow("shipped") << QByteArray("<shipped>")
                             << QStringList{"English", "Deutsch", "Français", "Español"};
    // VersionInfo is a section of the file but not a language, so it is left out even when it
    // comes first.
    QTest::newRow("VersionInfo first") << QByteArray("[VersionInfo]\r\nVERSION=1\r\n"
                                                     "[English]\r\nYes=Yes\r\n"
                                                     "[Italiano]\r\nYes=Sì\r\n")
                                       << QStringList{"English", "Italiano"};
    QTest::newRow("no sections") << QByteArray("just text\r\n") << QStringList();
    QTest::newRow("missing") << QByteArray() << QStringList();
}

void TestLanSelector::offersTheLanguagesOfTheFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, offered);
    // Any value but the marker replaces the shipped copy: it is removed, then the row's bytes are
    // written unless the row asks for no file at all.
    if (file != "<shipped>") {
        QVERIFY(QFile::remove(m_folders->appFile(QStringLiteral("Language.dll"))));
        if (!file.isEmpty())
            QVERIFY(m_folders->writeAppFile(QStringLiteral("Language.dll"), file));
    }
    LanSelector *window = open();
    auto *list = child<QListWidget>(window, "List1");
    QCOMPARE(rows(list), offered);
    // With nothing to choose, Select does nothing.
    QTest::mouseClick(child(window, "Command1"), Qt::LeftButton);
    QVERIFY(window->isVisible());
    // Clicking Select with nothing chosen creates no Settings.ini.
    QVERIFY(!QFile::exists(SettingsFile::path()));
}

void TestLanSelector::lookAndPlace()
{
    LanSelector *window = open();
    QCOMPARE(window->windowTitle(), QStringLiteral("Please Select A Default Language"));
    // Qt::Tool window type, and equal minimum and maximum sizes, so the window cannot be resized.
    QCOMPARE(window->windowType(), Qt::Tool);
    QVERIFY(window->minimumSize() == window->maximumSize());
    QCOMPARE(child<QPushButton>(window, "Command1")->text(), QStringLiteral("Select"));
    const QFont font = child<QListWidget>(window, "List1")->font();
    QVERIFY(font.bold());
    QCOMPARE(font.pointSizeF(), 9.75);
    // The list must carry some accessible name; its wording is not fixed here.
    QVERIFY(!child<QListWidget>(window, "List1")->accessibleName().isEmpty());
}

// Here the shipped file is present, so the list has rows but none is current. Select must write
// nothing and report nothing.
void TestLanSelector::selectWithNothingChosenDoesNothing()
{
    LanSelector *window = open();
    QTest::mouseClick(child(window, "Command1"), Qt::LeftButton);
    QVERIFY(window->isVisible());
    QVERIFY(!QFile::exists(SettingsFile::path()));
    QVERIFY(m_dialogs->reports.isEmpty());
}

void TestLanSelector::choiceIsStoredAndCloses_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("doubleClick");
    // With the shipped file, row 2 is Français, chosen by a click and then Select. Row 3 is
    // Español, chosen by a click and then a double-click.
    QTest::newRow("Select button") << 2 << false;
    QTest::newRow("double-click") << 3 << true;
}

void TestLanSelector::choiceIsStoredAndCloses()
{
    QFETCH(int, row);
    QFETCH(bool, doubleClick);
    // Other settings already stored stay as they are.
    QVERIFY(
        m_folders->writeAppFile(QStringLiteral("Settings.ini"), "[GENERAL]\r\nAUTOUPDATE=0\r\n"));
    LanSelector *window = open();
    auto *list = child<QListWidget>(window, "List1");
    const QString name = list->item(row)->text();
    // The click goes to the viewport at the centre of the item's rectangle, so the row is selected
    // the way a user would select it.
    const QRect place = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    if (doubleClick)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, place.center());
    else
        QTest::mouseClick(child(window, "Command1"), Qt::LeftButton);
    QCOMPARE(SettingsFile::language(), name);
    // The AUTOUPDATE value written before opening must survive, so storing the language touches
    // only its own key.
    QCOMPARE(SettingsFile::autoUpdateRaw(), QStringLiteral("0"));
    // QTRY waits for the deferred deletion. m_window turns null only when the selector is deleted,
    // not when it is merely hidden.
    QTRY_VERIFY(m_window.isNull());
    QVERIFY(m_dialogs->reports.isEmpty());
}

void TestLanSelector::failedWriteKeepsTheWindowOpen()
{
    // Settings.ini cannot be written when a folder stands in its place.
    QVERIFY(QDir().mkpath(SettingsFile::path()));
    LanSelector *window = open();
    auto *list = child<QListWidget>(window, "List1");
    // setCurrentRow makes the second row (Deutsch in the shipped file) current without a mouse
    // click.
    list->setCurrentRow(1);
    QTest::mouseClick(child(window, "Command1"), Qt::LeftButton);
    QCOMPARE(m_dialogs->reports, QStringList{"Error!:Path/File access error : 75"});
    QVERIFY(window->isVisible());
    // With a folder at the settings path, language() gives an empty string.
    QCOMPARE(SettingsFile::language(), QString());
}

void TestLanSelector::startWithoutAChoiceAsksAgain()
{
    // Two starts in a row check that closing without a choice stores nothing, so the second start
    // shows the selector again.
    for (int start = 1; start <= 2; ++start) {
        auto *splash = new SplshSrn;
        // The splash screen is added to Forms by hand under its own name before load() is called.
        Forms::instance().add(QStringLiteral("SplshSrn"), splash);
        splash->show();
        QVERIFY(splash->load());
        // load() must have shown the selector, so it is looked up among the loaded forms.
        m_window = qobject_cast<LanSelector *>(Forms::instance().loaded("LanSelector"));
        QVERIFY2(m_window && m_window->isVisible(), qPrintable(QString::number(start)));
        // The user closes the window without choosing, and the program ends.
        m_window->close();
        QTRY_VERIFY(m_window.isNull());
        QCOMPARE(SettingsFile::language(), QString());
        // Unloading and flushing deferred deletes between runs makes the second start begin, like
        // the first, with no forms loaded.
        Forms::instance().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QTEST_MAIN(TestLanSelector)
#include "test_lan_selector.moc"
