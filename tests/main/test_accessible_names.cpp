// Every control a person can click or read has a name a screen reader can
// announce, in the current language.
#include "favourites/favourites_file.h"
#include "form1_fixture.h"
#include "forms/register_forms.h"
#include "main/splshsrn.h"
#include "settings/captions.h"
#include "support/accessibility_audit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {
// German captions for the keys the tests read. The literal is split after \xc3\x96 because a hex
// escape takes every hex digit that follows it, and the next letter f would otherwise join the
// escape.
const QByteArray kGerman = "[Deutsch]\r\nWebTV=Fernsehen\r\nConnect=Verbinden\r\nOpen=\xc3\x96"
                           "ffnen\r\nLocation=Ort\r\nUrl=Adresse\r\nInformation=Info\r\n"
                           "Volume=Lautst\xc3\xa4rke\r\nRemove=Entfernen\r\n";
}

class TestAccessibleNames : public QObject {
    Q_OBJECT
private slots:
    void everyControlHasAName_data();
    void everyControlHasAName();
    void namesFollowTheLanguage();
    void rowsAndButtonsActThroughTheirNames();
    void auditNamesWhatIsMissing();
};

// Each window gets two rows: one with no Language key and one naming the Deutsch section. Both
// rows turn AUTOUPDATE off.
void TestAccessibleNames::everyControlHasAName_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QByteArray>("settings");
    for (const char *window : {"Form1", "Favs", "addfavmsg", "StrInfo", "opnURL", "EAbout",
                               "ConnectionCheck", "SplshSrn"}) {
        QTest::addRow("%s, no language", window)
            << QString::fromLatin1(window) << QByteArray("[GENERAL]\r\nAUTOUPDATE=0\r\n");
        QTest::addRow("%s, German", window)
            << QString::fromLatin1(window)
            << QByteArray("[GENERAL]\r\nAUTOUPDATE=0\r\nLanguage=Deutsch\r\n");
    }
}

// The window under test is opened over three UK channels and one favourite. Registered forms are
// shown with the main window as parent, and the audit must list nothing.
void TestAccessibleNames::everyControlHasAName()
{
    QFETCH(QString, window);
    QFETCH(QByteArray, settings);
    Form1Fixture f;
    f.folders.writeAppFile(QStringLiteral("Settings.ini"), settings);
    f.folders.writeAppFile(QStringLiteral("Language.dll"), kGerman);
    f.writeTv(chnSection(QStringLiteral("UK"), channelNames(3)));
    QVERIFY(FavouritesFile::write(QStringLiteral("Web TV"), QStringLiteral("Channel 00"),
                                  f.folders.appFile(QStringLiteral("TV.chn"))));
    Form1 &form = f.make();
    registerAllForms();

    QWidget *shown = &form;
    std::unique_ptr<SplshSrn> splash;
    // The splash screen is built directly rather than through Forms. Because it is declared after
    // the fixture, it is destroyed before the fixture tears the form down.
    if (window == QLatin1String("SplshSrn")) {
        splash = std::make_unique<SplshSrn>();
        splash->show();
        shown = splash.get();
    } else if (window != QLatin1String("Form1")) {
        shown = Forms::instance().show(window, &form);
    }
    QVERIFY(shown);
    // Waiting for exposure lets the audit see the controls as they are shown. Hidden controls are
    // not reported, as auditNamesWhatIsMissing checks.
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QCOMPARE(unnamedControls(shown), QStringList());
}

void TestAccessibleNames::namesFollowTheLanguage()
{
    Form1Fixture f;
    f.folders.writeAppFile(QStringLiteral("Settings.ini"), "[GENERAL]\r\nAUTOUPDATE=0\r\n");
    f.folders.writeAppFile(QStringLiteral("Language.dll"), kGerman);
    f.writeTv(chnSection(QStringLiteral("UK"), channelNames(3)));
    QVERIFY(FavouritesFile::write(QStringLiteral("Web TV"), QStringLiteral("Channel 00"),
                                  f.folders.appFile(QStringLiteral("TV.chn"))));
    f.make();
    registerAllForms();
    QWidget *favs = Forms::instance().show(QStringLiteral("Favs"), &f.form());

    // No language: the built-in captions, and English words for the pictures
    // that only have a tool tip.
    QCOMPARE(accessibleNameOf(f.child(QStringLiteral("Picture1"))), QStringLiteral("Web TV"));
    // Picture19 joins three captions: Open, Location and Url give Open Location(URL) here and
    // Öffnen Ort(Adresse) in German.
    QCOMPARE(accessibleNameOf(f.child(QStringLiteral("Picture19"))),
             QStringLiteral("Open Location(URL)"));
    QCOMPARE(accessibleNameOf(f.child(QStringLiteral("soundimage"))), QStringLiteral("Volume"));
    QCOMPARE(accessibleNameOf(favs->findChild<QWidget *>(QStringLiteral("Picture8"))),
             QStringLiteral("Remove"));

    // The language changes: every open window takes the new names at once.
    f.folders.writeAppFile(QStringLiteral("Settings.ini"),
                           "[GENERAL]\r\nAUTOUPDATE=0\r\nLanguage=Deutsch\r\n");
    // Settings.ini is rewritten before Langrefresh is called. The Favs window opened earlier is
    // checked again without being reopened.
    Langrefresh();
    QCOMPARE(accessibleNameOf(f.child(QStringLiteral("Picture1"))), QStringLiteral("Fernsehen"));
    QCOMPARE(accessibleNameOf(f.child(QStringLiteral("Picture11"))), QStringLiteral("Verbinden"));
    QCOMPARE(accessibleNameOf(f.child(QStringLiteral("Picture19"))),
             QString::fromUtf8("Öffnen Ort(Adresse)"));
    QCOMPARE(accessibleNameOf(f.child(QStringLiteral("soundimage"))),
             QString::fromUtf8("Lautstärke"));
    QCOMPARE(accessibleNameOf(f.child(QStringLiteral("infoimage"))), QStringLiteral("Info"));
    QCOMPARE(accessibleNameOf(favs->findChild<QWidget *>(QStringLiteral("Picture8"))),
             QStringLiteral("Entfernen"));
    QCOMPARE(accessibleNameOf(favs->findChild<QWidget *>(QStringLiteral("Picture11"))),
             QStringLiteral("Verbinden"));
}

void TestAccessibleNames::rowsAndButtonsActThroughTheirNames()
{
    Form1Fixture f;
    f.folders.writeAppFile(QStringLiteral("Settings.ini"), "[GENERAL]\r\nAUTOUPDATE=0\r\n");
    f.writeTv(chnSection(QStringLiteral("UK"), channelNames(3)));
    Form1 &form = f.make();

    QWidget *row = f.row(1);
    // Row 1 shows the second name from channelNames(3).
    QCOMPARE(accessibleNameOf(row), QStringLiteral("Channel 01"));
    QCOMPARE(accessibleRoleOf(row), QStringLiteral("Button"));
    QCOMPARE(accessibleRoleOf(f.child(QStringLiteral("status"))), QStringLiteral("StaticText"));
    QCOMPARE(accessibleNameOf(f.child(QStringLiteral("connectcap"))), QStringLiteral("Ready.."));
    QVERIFY(!accessibleNameOf(f.child(QStringLiteral("status"))).isEmpty());

    // Pressed as assistive technology would: select the row, then Connect.
    QVERIFY(pressAccessibly(row));
    QCOMPARE(form.connectchannel(), QStringLiteral("Channel 01"));
    QVERIFY(pressAccessibly(f.child(QStringLiteral("Picture11"))));
    QCOMPARE(f.player()->urls().last(), QStringLiteral("http://stream.test/UK/1"));
    // A picture that is no button offers nothing to press.
    QVERIFY(!pressAccessibly(f.child(QStringLiteral("Picture12"))));
}

void TestAccessibleNames::auditNamesWhatIsMissing()
{
    QWidget window;
    window.setObjectName(QStringLiteral("Window"));
    // Every control is parented to window, which deletes them all when it leaves scope.
    auto *picture = new QToolButton(&window);
    picture->setObjectName(QStringLiteral("Icon"));
    picture->setIcon(QIcon(QPixmap(16, 16)));
    auto *field = new QLineEdit(&window);
    field->setObjectName(QStringLiteral("Field"));
    field->move(0, 30);
    auto *hidden = new QPushButton(&window);
    hidden->hide();
    auto *named = new QPushButton(QStringLiteral("OK"), &window);
    named->move(0, 60);
    auto *empty = new QLabel(&window); // nothing to read
    empty->move(0, 90);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Each entry is the object path plus the role. The icon-only button and the bare line edit are
    // reported. The hidden button, the button named by its text OK, and the empty label are not.
    QCOMPARE(unnamedControls(&window),
             (QStringList{"Window/Icon (Button)", "Window/Field (EditableText)"}));
    picture->setAccessibleName(QStringLiteral("Play"));
    field->setAccessibleName(QStringLiteral("Address"));
    QCOMPARE(unnamedControls(&window), QStringList());
}

QTEST_MAIN(TestAccessibleNames)
#include "test_accessible_names.moc"
