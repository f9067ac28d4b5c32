// The main window as the program's hub: start-up, captions, the windows it
// opens, its status bars and its close-down.
#include "form1_fixture.h"

#include "main/form1_widgets.h"
#include "platform/folders.h"
#include "widgets/picture_box.h"

#include <QComboBox>
#include <QDir>
#include <QtTest>

namespace {

// Windows of other subsystems stand in as plain windows that note their owner.
QStringList registerStandIns(const QStringList &names)
{
    // Each name gets a factory that builds a bare top-level window named after the form, with the
    // owner passed in as its parent. Tests can then check ownership by comparing parentWidget()
    // with the main window, and a null owner gives an unowned window. The list comes back
    // unchanged.
    for (const QString &name : names) {
        Forms::instance().registerForm(name, [name](QWidget *owner) -> QWidget * {
            auto *window = new QWidget(owner, Qt::Window);
            window->setObjectName(name);
            window->setAttribute(Qt::WA_DeleteOnClose);
            return window;
        });
    }
    return names;
}

// These are the window names the main window's buttons ask for. Registering all of them before
// make() lets any click find a window. Games and LiveUpdate are included so that games() can tell
// which of the two appeared.
const QStringList kWindows = {"Media",    "Vidzone",    "Favs",      "addfavmsg",
                              "Settings", "LiveUpdate", "RSSFeeder", "EAbout",
                              "StrInfo",  "opnURL",     "Games"};

} // namespace

class TestForm1Shell : public QObject {
    Q_OBJECT

private slots:
    void captionsFollowTheLanguage();
    void startDeletesTheStaleManifest();
    void autoUpdate_data();
    void autoUpdate();
    void buttonsOpenTheirWindows_data();
    void buttonsOpenTheirWindows();
    void missingWindowKeepsTheMainWindow();
    void games_data();
    void games();
    void closeUnloadsEveryWindow();
    void statusBarsArePainted();
    void bottomGroupFollowsTheWindow();
    void additionalMenuAtRest();
};

// With Deutsch chosen, each caption comes from the [Deutsch] section of Language.dll, whose UTF-8
// bytes must come through as "MENÜ" and "Lautstärke". Label13 gets a leading blank before its
// word. Label4 keeps "Vidzone", which that section does not give. The window title does not change
// with the language.
void TestForm1Shell::captionsFollowTheLanguage()
{
    Form1Fixture f;
    // AUTOUPDATE=0 keeps start-up from opening LiveUpdate, as the autoUpdate table shows.
    f.folders.writeAppFile(QStringLiteral("Settings.ini"),
                           "[GENERAL]\r\nLanguage=Deutsch\r\nAUTOUPDATE=0\r\n");
    f.folders.writeAppFile(
        QStringLiteral("Language.dll"),
        "[Deutsch]\r\nWebTV=Fernsehen\r\nConnect=Verbinden\r\nMenu=MEN\xc3\x9c\r\n"
        "Volume=Lautst\xc3\xa4rke\r\nChannels=Sender\r\n");
    f.writeTv(chnSection("UK", {"A"}));
    Form1 &form = f.make();
    QCOMPARE(f.child<QLabel>(QStringLiteral("Label1"))->text(), QStringLiteral("Fernsehen"));
    QCOMPARE(f.child<QLabel>(QStringLiteral("contxt"))->text(), QStringLiteral("Verbinden"));
    QCOMPARE(f.child<QLabel>(QStringLiteral("Label7"))->text(), QString::fromUtf8("MENÜ"));
    QCOMPARE(f.child<QLabel>(QStringLiteral("Label13"))->text(), QStringLiteral(" Sender"));
    QCOMPARE(f.child(QStringLiteral("soundimage"))->toolTip(), QString::fromUtf8("Lautstärke"));
    QCOMPARE(f.child<QLabel>(QStringLiteral("Label4"))->text(), QStringLiteral("Vidzone"));
    // The list name is the caption of the button in the chosen language.
    QCOMPARE(form.listName(), QStringLiteral("Fernsehen"));
    QCOMPARE(form.listCaption(QStringLiteral("Label1")), QStringLiteral("Fernsehen"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Tuneloom"));
}

// Start-up must remove an Updt.dll left in the user data folder.
void TestForm1Shell::startDeletesTheStaleManifest()
{
    Form1Fixture f;
    // A fresh fixture may not have the user data folder yet, so it is created before the file is
    // written.
    QDir().mkpath(Folders::userDataFolder());
    QFile manifest(Folders::userDataFile(QStringLiteral("Updt.dll")));
    QVERIFY(manifest.open(QIODevice::WriteOnly));
    manifest.write("old");
    manifest.close();
    f.make();
    QVERIFY(!QFile::exists(Folders::userDataFile(QStringLiteral("Updt.dll"))));
}

// LiveUpdate opens at start unless AUTOUPDATE is present with a value other than "1" or empty. A
// missing file, a missing key, "1" and an empty value all open it; "0" and "yes" do not.
void TestForm1Shell::autoUpdate_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("opens");
    QTest::newRow("no Settings.ini") << QByteArray() << true;
    QTest::newRow("key missing") << QByteArray("[GENERAL]\r\nLanguage=English\r\n") << true;
    QTest::newRow("1") << QByteArray("[GENERAL]\r\nAUTOUPDATE=1\r\n") << true;
    QTest::newRow("empty") << QByteArray("[GENERAL]\r\nAUTOUPDATE=\r\n") << true;
    QTest::newRow("0") << QByteArray("[GENERAL]\r\nAUTOUPDATE=0\r\n") << false;
    QTest::newRow("other") << QByteArray("[GENERAL]\r\nAUTOUPDATE=yes\r\n") << false;
}

void TestForm1Shell::autoUpdate()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, opens);
    Form1Fixture f;
    // The empty row writes no Settings.ini at all, which is a different case from an empty
    // AUTOUPDATE value.
    if (!settings.isEmpty())
        f.folders.writeAppFile(QStringLiteral("Settings.ini"), settings);
    // Only LiveUpdate is registered, so it is the one window start-up can open here.
    registerStandIns({QStringLiteral("LiveUpdate")});
    Form1 &form = f.make();
    QWidget *update = Forms::instance().loaded(QStringLiteral("LiveUpdate"));
    QCOMPARE(update != nullptr, opens);
    if (update) {
        QVERIFY(update->isVisible());
        QCOMPARE(update->parentWidget(), &form);
    }
}

// Each row gives a button's object name, the form it opens, whether the main window hides, and
// whether the new window's parent is the main window. Label3 and abcap act like their buttons.
// Vidzone hides the main window but opens without an owner.
void TestForm1Shell::buttonsOpenTheirWindows_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("hidesMain");
    QTest::addColumn<bool>("owned");
    QTest::newRow("Local Media") << "Picture3"
                                 << "Media" << true << true;
    QTest::newRow("Local Media caption") << "Label3"
                                         << "Media" << true << true;
    QTest::newRow("Vidzone") << "Picture4"
                             << "Vidzone" << true << false;
    QTest::newRow("Settings") << "Picture6"
                              << "Settings" << false << true;
    QTest::newRow("Live Update") << "Picture7"
                                 << "LiveUpdate" << false << true;
    QTest::newRow("RSS") << "Picture13"
                         << "RSSFeeder" << false << true;
    QTest::newRow("About") << "Picture16"
                           << "EAbout" << false << true;
    QTest::newRow("About caption") << "abcap"
                                   << "EAbout" << false << true;
    QTest::newRow("Stream information") << "infoimage"
                                        << "StrInfo" << false << true;
    QTest::newRow("Open URL") << "Picture19"
                              << "opnURL" << false << true;
}

void TestForm1Shell::buttonsOpenTheirWindows()
{
    QFETCH(QString, button);
    QFETCH(QString, window);
    QFETCH(bool, hidesMain);
    QFETCH(bool, owned);
    Form1Fixture f;
    // AUTOUPDATE=0 stops start-up from loading LiveUpdate, so in the "Live Update" row the window
    // can only come from the click.
    f.folders.writeAppFile(QStringLiteral("Settings.ini"), "[GENERAL]\r\nAUTOUPDATE=0\r\n");
    registerStandIns(kWindows);
    Form1 &form = f.make();
    QTest::mouseClick(f.child(button), Qt::LeftButton);
    QWidget *opened = Forms::instance().loaded(window);
    QVERIFY(opened);
    QVERIFY(opened->isVisible());
    QCOMPARE(form.isVisible(), !hidesMain);
    QCOMPARE(opened->parentWidget() == &form, owned);
    // The Open URL window must carry "Main" in its fromcontrol property.
    if (window == QLatin1String("opnURL"))
        QCOMPARE(opened->property("fromcontrol").toString(), QStringLiteral("Main"));
}

void TestForm1Shell::missingWindowKeepsTheMainWindow()
{
    Form1Fixture f;
    Form1 &form = f.make();
    for (const char *button : {"Picture3", "Picture4", "Picture17", "Picture19", "Picture5"})
        QTest::mouseClick(f.child(QLatin1String(button)), Qt::LeftButton);
    QVERIFY(form.isVisible());
}

// Both game buttons are tried with and without a Gme.dll game list.
void TestForm1Shell::games_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("gameList");
    QTest::newRow("Picture17 with Gme.dll") << "Picture17" << true;
    QTest::newRow("Picture18 with Gme.dll") << "Picture18" << true;
    QTest::newRow("Picture17 without") << "Picture17" << false;
    QTest::newRow("Picture18 without") << "Picture18" << false;
}

void TestForm1Shell::games()
{
    QFETCH(QString, button);
    QFETCH(bool, gameList);
    Form1Fixture f;
    f.folders.writeAppFile(QStringLiteral("Settings.ini"), "[GENERAL]\r\nAUTOUPDATE=0\r\n");
    if (gameList)
        f.folders.writeAppFile(QStringLiteral("Gme.dll"), "[Action]\r\n");
    registerStandIns(kWindows);
    Form1 &form = f.make();
    QTest::mouseClick(f.child(button), Qt::LeftButton);
    // With a list, Games opens owned by the main window and the main window hides. Without one, no
    // Games window loads; LiveUpdate opens with no parent instead, and the main window stays
    // shown. Because AUTOUPDATE=0, that LiveUpdate can only come from the click.
    if (gameList) {
        QVERIFY(Forms::instance().loaded(QStringLiteral("Games")));
        QCOMPARE(Forms::instance().loaded(QStringLiteral("Games"))->parentWidget(), &form);
        QVERIFY(!form.isVisible());
    } else {
        QVERIFY(!Forms::instance().loaded(QStringLiteral("Games")));
        QWidget *update = Forms::instance().loaded(QStringLiteral("LiveUpdate"));
        QVERIFY(update && update->isVisible());
        QCOMPARE(update->parentWidget(), nullptr);
        QVERIFY(form.isVisible());
    }
}

void TestForm1Shell::closeUnloadsEveryWindow()
{
    Form1Fixture f;
    // No Settings.ini is written, so start-up opens LiveUpdate as well.
    registerStandIns(kWindows);
    Form1 &form = f.make();
    for (const char *button : {"Picture6", "Picture16", "infoimage", "Picture13"})
        QTest::mouseClick(f.child(QLatin1String(button)), Qt::LeftButton);
    // Four clicked windows, plus Form1 and LiveUpdate, make 6 loaded names.
    QCOMPARE(Forms::instance().loadedNames().size(), 6); // with Form1 and LiveUpdate
    QPointer<QWidget> settings = Forms::instance().loaded(QStringLiteral("Settings"));
    // close() returning true means the close was accepted.
    QVERIFY(form.close());
    QTRY_VERIFY(settings.isNull());
    QTRY_COMPARE(Forms::instance().loadedNames(), QStringList{"Form1"});
    QVERIFY(!form.isVisible());
}

void TestForm1Shell::statusBarsArePainted()
{
    Form1Fixture f;
    // Both bars are as wide as the window minus the 160-pixel left column.
    Form1 &form = f.make(QSize(800, 600));
    auto *bottom = f.child<PictureBox>(QStringLiteral("statpic"));
    auto *top = f.child<PictureBox>(QStringLiteral("statpictop"));
    for (int width : {640, 900}) {
        // Adding 160 gives bar widths of 640 and then 900.
        form.resize(width + 160, 600);
        QCOMPARE(bottom->width(), width);
        QCOMPARE(top->width(), width);
        // Pixels are sampled near each end and in the middle, on rows 0 and 24, the two edge rows
        // of a 25-pixel bar.
        for (int x : {1, width / 2, width - 2}) {
            // Bottom bar: light at the bottom, dark at the top; the top bar the other way.
            QVERIFY(bottom->surface().pixelColor(x, 24).lightness() > 200);
            QVERIFY(bottom->surface().pixelColor(x, 0).lightness() < 40);
            QVERIFY(top->surface().pixelColor(x, 24).lightness() < 40);
            QVERIFY(top->surface().pixelColor(x, 0).lightness() > 200);
        }
    }
    // The three fields share the bottom bar.
    const int third = bottom->width() / 3;
    // After the loop the bar is 900 wide, so a third is 300: extrainfo spans x 2 to 302, and
    // status starts at 2 + 600 - 2 = 600.
    QCOMPARE(f.child(QStringLiteral("extrainfo"))->geometry(), QRect(2, 0, third, 25));
    QCOMPARE(f.child(QStringLiteral("status"))->x(), 2 + 2 * third - 2);
    // Bar coordinates are inside Mback, so the bottom bar's lower edge meets the panel's bottom.
    QCOMPARE(bottom->y() + bottom->height(), f.child(QStringLiteral("Mback"))->height());
}

void TestForm1Shell::bottomGroupFollowsTheWindow()
{
    Form1Fixture f;
    // At 560 the badge does not fit and stays hidden; at 700 and 900 it shows above Label17.
    Form1 &form = f.make(QSize(800, 560));
    QWidget *badge = f.child(QStringLiteral("Badge"));
    QVERIFY(!badge->isVisible());
    for (int height : {700, 900}) {
        form.resize(800, height);
        QWidget *abcap = f.child(QStringLiteral("abcap"));
        // abcap ends one pixel above the window's bottom, at 699 for a height of 700. Picture16
        // sits directly on top of it.
        QCOMPARE(abcap->y() + abcap->height(), height - 1);
        QCOMPARE(f.child(QStringLiteral("Picture16"))->geometry().bottom() + 1, abcap->y());
        // Line1 spans the whole window height.
        QCOMPARE(f.child(QStringLiteral("Line1"))->height(), height);
        QVERIFY(badge->isVisible());
        QVERIFY(badge->geometry().bottom() < f.child(QStringLiteral("Label17"))->y());
    }
}

// At rest the additional-list combo is editable and shows the prompt text.
void TestForm1Shell::additionalMenuAtRest()
{
    Form1Fixture f;
    f.make();
    auto *combo = f.child<QComboBox>(QStringLiteral("Combo2"));
    QVERIFY(combo->isEditable());
    QCOMPARE(combo->currentText(), QStringLiteral("Click To Select"));
}

QTEST_MAIN(TestForm1Shell)
#include "test_form1_shell.moc"
