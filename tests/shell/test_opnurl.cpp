/*
 * Tests the open-URL dialog, which is opened by name through the form registry with a fake main
 * window as its owner. The dialog's "fromcontrol" property chooses the player: "Main" sends the
 * address to the main window's player, while an empty value sends it to the "MedPlayer" child of
 * the form registered as "Media". The button caption comes from Settings.ini and Language.dll in
 * the test's application folder. init builds the folders, the registry and the main window in that
 * order, and cleanup tears them down in reverse.
 */
#include "forms/forms.h"
#include "forms/register_forms.h"
#include "main/opnurl.h"
#include "settings/captions.h"
#include "support/fake_main_window.h"
#include "support/fake_media_player.h"
#include "support/test_folders.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {
const QString kAddress = QStringLiteral("http://127.0.0.1:8777/LiveV2/demo/radio.m3u");

// A stand-in for the local media window: a window with its player as a child.
struct FakeMediaWindow {
    FakeMediaWindow() : window(new QWidget), player(new FakeMediaPlayer(window))
    {
        player->setObjectName(QStringLiteral("MedPlayer"));
        Forms::instance().add(QStringLiteral("Media"), window);
    }
    // Deleting through a null QPointer does nothing, so this still holds if the window was
    // destroyed first.
    ~FakeMediaWindow() { delete window.data(); }
    QPointer<QWidget> window;
    FakeMediaPlayer *player;
};
} // namespace

class TestOpnURL : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowLayout();
    void caption_data();
    void caption();
    void emptyAddressDoesNothing();
    void connectFromMainPlaysInMainWindow();
    void mainThenMediaPlaysInMediaWindow();
    void mediaWindowMissingDoesNothing();
    void returnKeyConnects();
    void doubleClickEmptiesAddress();
    void failureGoesToMainStatus();
    void closeUnloadsAndClears();

private:
    opnURL *open(const QString &from);
    QLineEdit *text() const { return m_dialog->findChild<QLineEdit *>(QStringLiteral("Text1")); }
    QPushButton *button() const
    {
        return m_dialog->findChild<QPushButton *>(QStringLiteral("Command1"));
    }

    std::unique_ptr<TestFolders> m_folders;
    std::unique_ptr<FakeMainWindow> m_main;
    // QPointer because closing the dialog deletes it; cleanup can then delete whatever is left
    // without deleting it twice.
    QPointer<opnURL> m_dialog;
};

void TestOpnURL::init()
{
    m_folders = std::make_unique<TestFolders>();
    // The reset has to come before the fake main window is built, because its constructor
    // registers it as "Form1".
    Forms::instance().reset();
    registerAllForms();
    m_main = std::make_unique<FakeMainWindow>();
    m_main->show();
}

void TestOpnURL::cleanup()
{
    // The dialog is a child of the main window, so it is removed first while the QPointer can
    // still see whether it exists.
    delete m_dialog.data();
    m_main.reset();
    Forms::instance().reset();
    m_folders.reset();
}

opnURL *TestOpnURL::open(const QString &from)
{
    // As the openers do: make it visible, then name the opener.
    QWidget *window = Forms::instance().show(QStringLiteral("opnURL"), m_main.get());
    // The opener is set after showing, so the dialog must read it at connect time, not when it
    // loads.
    window->setProperty("fromcontrol", from);
    m_dialog = qobject_cast<opnURL *>(window);
    return m_dialog;
}

void TestOpnURL::windowLayout()
{
    opnURL *dialog = open(QStringLiteral("Main"));
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Open Url"));
    QCOMPARE(dialog->size(), QSize(592, 55));
    QCOMPARE(dialog->windowType(), Qt::Tool);
    QCOMPARE(text()->width(), 489);
    QCOMPARE(button()->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(dialog->fromcontrol(), QStringLiteral("Main"));
}

void TestOpnURL::caption_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QByteArray>("languages");
    QTest::addColumn<QString>("caption");
    // Worked cases: without a chosen language the English "Connect" applies; "Leer" exists but has
    // no Connect key; "Klingon" is no section; with no file there is no table. The last three all
    // give an empty caption.
    const QByteArray table = "[English]\r\nConnect=Connect\r\n[Deutsch]\r\nConnect=Verbinden\r\n"
                             "[Leer]\r\nOpen=Offen\r\n";
    QTest::newRow("no language chosen") << QByteArray() << table << "Connect";
    QTest::newRow("chosen language")
        << QByteArray("[GENERAL]\r\nLanguage=Deutsch\r\n") << table << "Verbinden";
    QTest::newRow("key missing") << QByteArray("[GENERAL]\r\nLanguage=Leer\r\n") << table << "";
    QTest::newRow("unknown language")
        << QByteArray("[GENERAL]\r\nLanguage=Klingon\r\n") << table << "";
    QTest::newRow("no language file")
        << QByteArray("[GENERAL]\r\nLanguage=Deutsch\r\n") << QByteArray() << "";
}

void TestOpnURL::caption()
{
    QFETCH(QByteArray, settings);
    QFETCH(QByteArray, languages);
    QFETCH(QString, caption);
    // An empty value means the file is not written at all, which keeps "no settings" apart from
    // "empty settings".
    if (!settings.isEmpty())
        QVERIFY(m_folders->writeAppFile(QStringLiteral("Settings.ini"), settings));
    if (!languages.isEmpty())
        QVERIFY(m_folders->writeAppFile(QStringLiteral("Language.dll"), languages));
    open(QStringLiteral("Main"));
    QCOMPARE(button()->text(), caption);

    // The language refresh applies the table again.
    QVERIFY(m_folders->writeAppFile(QStringLiteral("Settings.ini"),
                                    "[GENERAL]\r\nLanguage=English\r\n"));
    QVERIFY(m_folders->writeAppFile(QStringLiteral("Language.dll"), "[English]\r\nConnect=Go\r\n"));
    // Refreshing rereads both files and recaptions the dialog that is already open.
    Langrefresh();
    QCOMPARE(button()->text(), QStringLiteral("Go"));
}

void TestOpnURL::emptyAddressDoesNothing()
{
    open(QStringLiteral("Main"));
    // With an empty address nothing is played, the dialog stays open and nothing reaches the
    // status bar.
    QTest::mouseClick(button(), Qt::LeftButton);
    QVERIFY(m_main->fake()->urls().isEmpty());
    QVERIFY(m_dialog->isVisible());
    QVERIFY(m_main->statusTexts.isEmpty());
}

void TestOpnURL::connectFromMainPlaysInMainWindow()
{
    open(QStringLiteral("Main"));
    text()->setText(kAddress);
    QTest::mouseClick(button(), Qt::LeftButton);
    QCOMPARE(m_main->fake()->urls(), QStringList{kAddress});
    // A successful connect hides the dialog but keeps it alive.
    QVERIFY(m_dialog);
    QVERIFY(!m_dialog->isVisible());

    // Shown again, it still holds the address and the opener.
    Forms::instance().show(QStringLiteral("opnURL"), m_main.get());
    QCOMPARE(text()->text(), kAddress);
    QCOMPARE(m_dialog->fromcontrol(), QStringLiteral("Main"));
}

void TestOpnURL::mainThenMediaPlaysInMediaWindow()
{
    FakeMediaWindow media;
    open(QStringLiteral("Main"));
    text()->setText(QStringLiteral("http://127.0.0.1:8777/first"));
    QTest::mouseClick(button(), Qt::LeftButton);

    // An empty opener switches the same dialog over to the "Media" form's player.
    open(QString());
    text()->setText(QStringLiteral("/home/user/Videos/clip.mp4"));
    QTest::mouseClick(button(), Qt::LeftButton);

    // Each player receives only its own address, so the second connect did not go to the main
    // window.
    QCOMPARE(m_main->fake()->urls(), QStringList{QStringLiteral("http://127.0.0.1:8777/first")});
    QCOMPARE(media.player->urls(), QStringList{QStringLiteral("/home/user/Videos/clip.mp4")});
    QVERIFY(!m_dialog->isVisible());
}

void TestOpnURL::mediaWindowMissingDoesNothing()
{
    // No "Media" form is registered here, so nothing plays and the dialog stays open.
    open(QString());
    text()->setText(kAddress);
    QTest::mouseClick(button(), Qt::LeftButton);
    QVERIFY(m_main->fake()->urls().isEmpty());
    QVERIFY(m_dialog->isVisible());
}

void TestOpnURL::returnKeyConnects()
{
    open(QStringLiteral("Main"));
    text()->setText(kAddress);
    // Return in the address field connects just as the button does.
    QTest::keyClick(text(), Qt::Key_Return);
    QCOMPARE(m_main->fake()->lastURL(), kAddress);
}

void TestOpnURL::doubleClickEmptiesAddress()
{
    open(QStringLiteral("Main"));
    text()->setText(kAddress);
    // A double-click clears the field and does not connect.
    QTest::mouseDClick(text(), Qt::LeftButton);
    QCOMPARE(text()->text(), QString());
    QVERIFY(m_main->fake()->urls().isEmpty());
}

void TestOpnURL::failureGoesToMainStatus()
{
    // With no player the connect fails; the error goes once to the main window's status text, and
    // the dialog stays open with the address kept.
    m_main->withoutPlayer = true;
    open(QStringLiteral("Main"));
    text()->setText(kAddress);
    QTest::mouseClick(button(), Qt::LeftButton);
    QCOMPARE(m_main->statusTexts,
             QStringList{QStringLiteral("Status:Invalid procedure call or argument:5")});
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(text()->text(), kAddress);
}

void TestOpnURL::closeUnloadsAndClears()
{
    open(QStringLiteral("Main"));
    text()->setText(kAddress);
    m_dialog->close();
    // The close deletes the dialog and unloads it from the registry.
    QTRY_VERIFY(m_dialog.isNull());
    QVERIFY(!Forms::instance().loaded(QStringLiteral("opnURL")));

    // A fresh instance starts with an empty address and no opener.
    QWidget *again = Forms::instance().show(QStringLiteral("opnURL"), m_main.get());
    m_dialog = qobject_cast<opnURL *>(again);
    QCOMPARE(text()->text(), QString());
    QCOMPARE(m_dialog->fromcontrol(), QString());
}

QTEST_MAIN(TestOpnURL)
#include "test_opnurl.moc"
