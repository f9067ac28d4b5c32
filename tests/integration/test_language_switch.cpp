// The user picks a second language and starts the program again: every
// caption and tool tip of the language tables shows the new language in the
// main window and in the windows opened from it.
#include "integration_support.h"

#include "forms/register_forms.h"
#include "settings/caption_tables.h"
#include "settings/language_file.h"
#include "settings/settings_file.h"
#include "support/fake_media_player.h"
#include "support/recording_dialogs.h"
#include "support/test_folders.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QMenu>
#include <QtTest>

#include <memory>

using namespace Integration;

namespace {

// Written as TV.chn: one section with one channel, and openWindow looks up that channel's row by
// this name to open the add-favourite window.
const QByteArray kTvList = "[UK]\r\n"
                           "SIT1=BBC One\r\n"
                           "URL1=http://uk.example/bbc1\r\n"
                           "WEB1=http://bbc.example\r\n";

// Language names passed to composeText and SettingsFile::setLanguage; kEnglish also matches the
// Language entry that init writes, so the first run shows English.
const QString kEnglish = QStringLiteral("English");
const QString kGerman = QStringLiteral("Deutsch");

// A control of the window by name, shallowest first, not looking into the
// other windows it owns (they have names of their own, e.g. "Label1").
QObject *controlOf(QWidget *window, const QString &name)
{
    // An empty control name in a table row stands for the window itself; checkCaptions uses the
    // same empty name to read windowTitle.
    if (name.isEmpty())
        return window;
    // Breadth-first: each pass gathers the children of the current level, so an object near the
    // top wins over a deeper one with the same name.
    QList<QObject *> level = window->children();
    while (!level.isEmpty()) {
        QList<QObject *> next;
        for (QObject *child : std::as_const(level)) {
            // A top-level child window is skipped together with everything under it. A QMenu is
            // also a window, but it is searched because menus have rows of their own.
            if (auto *widget = qobject_cast<QWidget *>(child);
                widget && widget->isWindow() && !qobject_cast<QMenu *>(widget))
                continue;
            if (child->objectName() == name)
                return child;
            next += child->children();
        }
        level = next;
    }
    // nullptr when no object under the window carries the name; checkCaptions reports this as "no
    // such control".
    return nullptr;
}

// What the control shows for a row of the language table.
QString shownText(QObject *control, bool isWindow, CaptionTables::Property property)
{
    // Tool tip rows read toolTip whatever the control is; only caption rows depend on the kind of
    // control.
    if (property == CaptionTables::Property::ToolTip)
        return control->property("toolTip").toString();
    if (isWindow)
        return control->property("windowTitle").toString();
    // Group boxes and menus keep their caption in "title"; every other control falls through to
    // "text".
    if (qobject_cast<QGroupBox *>(control) || qobject_cast<QMenu *>(control))
        return control->property("title").toString();
    return control->property("text").toString();
}

// Label for failure messages, e.g. form "Favs", an empty control and a caption row give
// "Favs.<window> (caption)".
QString describe(const QString &form, const CaptionTables::Row &row)
{
    return QStringLiteral("%1.%2 (%3)")
        .arg(form, row.control.isEmpty() ? QStringLiteral("<window>") : row.control,
             row.property == CaptionTables::Property::ToolTip ? QStringLiteral("tool tip")
                                                              : QStringLiteral("caption"));
}

} // namespace

// Each data row names one form. The program starts in English and the form's captions are checked.
// The setting then switches to German, the program restarts, and the same form is checked again.
class TestLanguageSwitch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowsShowTheChosenLanguageAfterRestart_data();
    void windowsShowTheChosenLanguageAfterRestart();

private:
    QWidget *startProgram();
    void endProgram();
    // Opens the window as a user does from the main window.
    QWidget *openWindow(const QString &form);
    // Every row of the window's table shows its composition in `language`.
    void checkCaptions(QWidget *window, const QString &form, const QString &language);

    // Folders whose appFile paths init writes into; released last in cleanup, after every window
    // is closed.
    std::unique_ptr<TestFolders> m_folders;
    // Its reports must still be empty at the end of the test function.
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<FakeMediaPlayer::Factory> m_players;
    // QPointer, so it reads as null once the main window has been destroyed rather than dangling
    // between runs.
    QPointer<QWidget> m_form1;
};

void TestLanguageSwitch::init()
{
    // Clears the form registry before the fixtures are built, so no window from an earlier data
    // row is still registered.
    Forms::instance().reset();
    m_folders = std::make_unique<TestFolders>();
    m_dialogs = std::make_unique<RecordingDialogs>();
    m_players = std::make_unique<FakeMediaPlayer::Factory>();
    // Copies the shipped language file from the source tree; if the copy fails, the data row stops
    // here.
    QVERIFY(QFile::copy(QStringLiteral(TUNELOOM_SOURCE_DIR "/data/Language.dll"),
                        m_folders->appFile(QStringLiteral("Language.dll"))));
    QVERIFY(m_folders->writeAppFile(QStringLiteral("TV.chn"), kTvList));
    // Settings start with Language=English, which is what the first run is checked against.
    QVERIFY(m_folders->writeAppFile(QStringLiteral("Settings.ini"),
                                    "[GENERAL]\r\nAUTOUPDATE=0\r\nLanguage=English\r\n"));
    // One favourite, so that the favourites window opens.
    QVERIFY(m_folders->writeAppFile(
        QStringLiteral("Favourites.fav"),
        "[Web TV]\r\nBBC One=" + m_folders->appFile(QStringLiteral("TV.chn")).toUtf8() + "\r\n"));
}

void TestLanguageSwitch::cleanup()
{
    // Windows are closed first, while the objects they may use still exist; the members are then
    // released in the reverse order of their creation.
    endProgram();
    m_players.reset();
    m_dialogs.reset();
    m_folders.reset();
}

QWidget *TestLanguageSwitch::startProgram()
{
    // Reset before registering, so each start begins with an empty registry, as a real restart
    // would.
    Forms::instance().reset();
    registerAllForms();
    m_form1 = Forms::instance().show(QStringLiteral("Form1"));
    return m_form1;
}

void TestLanguageSwitch::endProgram()
{
    // closeEveryWindow returns the names of windows that stayed open; the failure message lists
    // them, separated by commas.
    const QStringList alive = closeEveryWindow();
    QVERIFY2(alive.isEmpty(), qPrintable(alive.join(QLatin1Char(','))));
    Forms::instance().reset();
}

QWidget *TestLanguageSwitch::openWindow(const QString &form)
{
    // Null if the main window has gone; every path below that clicks in it relies on startProgram
    // having run.
    QWidget *form1 = m_form1;
    // The main window is already open, so there is nothing to click.
    if (form == QLatin1String("Form1"))
        return form1;
    if (form == QLatin1String("Favs")) {
        QTest::mouseClick(child(form1, QStringLiteral("Picture5")), Qt::LeftButton);
    } else if (form == QLatin1String("addfavmsg")) {
        // nullptr if the channel from kTvList has no row in the main window.
        QLabel *row = channelRow(form1, QStringLiteral("BBC One"));
        if (!row)
            return nullptr;
        // The favourites file from init is deleted before the channel is selected and Picture9 is
        // clicked.
        QFile::remove(m_folders->appFile(QStringLiteral("Favourites.fav")));
        QTest::mouseClick(row, Qt::LeftButton);
        QTest::mouseClick(child(form1, QStringLiteral("Picture9")), Qt::LeftButton);
    } else if (form == QLatin1String("ConnectionCheck")) {
        // Picks the "Connection Check" entry of Combo2; nullptr if that entry cannot be picked.
        if (!pickFromDropDown(child<QComboBox>(form1, QStringLiteral("Combo2")),
                              QStringLiteral("Connection Check")))
            return nullptr;
    } else if (form == QLatin1String("opnURL")) {
        QTest::mouseClick(child(form1, QStringLiteral("Picture19")), Qt::LeftButton);
    }
    // Whatever was clicked, the result is the form's loaded instance, and only if it is visible; a
    // form name not handled above clicks nothing.
    QWidget *window = Forms::instance().loaded(form);
    return window && window->isVisible() ? window : nullptr;
}

void TestLanguageSwitch::checkCaptions(QWidget *window, const QString &form,
                                       const QString &language)
{
    const QList<CaptionTables::Row> rows = CaptionTables::rows(form);
    // An empty table fails the check, so a form without rows cannot pass without being checked.
    QVERIFY(!rows.isEmpty());
    for (const CaptionTables::Row &row : rows) {
        // Rows marked refreshOnly are not checked here.
        if (row.refreshOnly)
            continue;
        const QString where = describe(form, row);
        QObject *control = controlOf(window, row.control);
        QVERIFY2(control, qPrintable(where + QStringLiteral(": no such control")));

        QString expected;
        // composeText fills expected from the row's composition in the given language; false means
        // the shipped texts lack one of its keys.
        QVERIFY2(composeText(row.composition, language, expected),
                 qPrintable(where + QStringLiteral(": the shipped ") + language +
                            QStringLiteral(" texts lack a key of ") + row.composition));
        // A row with no control name describes the window, so it reads windowTitle.
        const QString shown = shownText(control, row.control.isEmpty(), row.property);
        QVERIFY2(shown == expected,
                 qPrintable(where + QStringLiteral(": shows \"") + shown +
                            QStringLiteral("\", expected \"") + expected + QLatin1Char('"')));
        // The second language really replaced the first one's words.
        if (language != kEnglish) {
            QString english;
            // The return value is not checked here, because the English run has already composed
            // this same row.
            composeText(row.composition, kEnglish, english);
            // Only when the two languages really differ for this row; words that are the same in
            // both are allowed to match.
            if (english != expected)
                QVERIFY2(shown != english, qPrintable(where));
            // builtIn is only compared when the table records one and it differs from the expected
            // text.
            if (!row.builtIn.isNull() && row.builtIn != expected)
                QVERIFY2(shown != row.builtIn, qPrintable(where));
        }
    }
}

void TestLanguageSwitch::windowsShowTheChosenLanguageAfterRestart_data()
{
    // One column; each row's name is the form name itself.
    QTest::addColumn<QString>("form");
    for (const char *form : {"Form1", "Favs", "addfavmsg", "ConnectionCheck", "opnURL"})
        QTest::newRow(form) << QString::fromLatin1(form);
}

void TestLanguageSwitch::windowsShowTheChosenLanguageAfterRestart()
{
    QFETCH(QString, form);

    // First run in English.
    QVERIFY(startProgram());
    QWidget *window = openWindow(form);
    QVERIFY(window);
    checkCaptions(window, form, kEnglish);
    // QVERIFY inside checkCaptions returns only from checkCaptions, so the failure state is tested
    // here to stop before the second run.
    if (QTest::currentTestFailed())
        return;

    // The user chooses the second language; it shows after the next start.
    QVERIFY(SettingsFile::setLanguage(kGerman));
    endProgram();
    QVERIFY(startProgram());
    window = openWindow(form);
    QVERIFY(window);
    checkCaptions(window, form, kGerman);
    // Covers both runs, because m_dialogs is created once in init.
    QVERIFY(m_dialogs->reports.isEmpty());
}

QTEST_MAIN(TestLanguageSwitch)
#include "test_language_switch.moc"
