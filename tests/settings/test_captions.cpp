/*
 * Tests applyCaptions and Langrefresh, which replace the captions, titles, tool tips and menu
 * texts of named controls in a window with entries from Language.dll, chosen by the language
 * stored in the settings. MainLike builds only the main-window controls the tests look at, each
 * with its designed text, so a translated caption can be told apart from an unchanged one. Some
 * tests copy in the shipped language file; others write kTestLanguages, whose short lower-case
 * values show how one caption is built from several keys and literal text. CaptionedWindow counts
 * how often a refresh reaches a window that applies its own captions.
 */
#include "forms/forms.h"
#include "settings/captions.h"
#include "settings/settings_file.h"
#include "support/test_folders.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace {

// A language file of our own, so compositions are easy to read.
const QByteArray kTestLanguages = "[VersionInfo]\r\n"
                                  "VERSION=1.0\r\n"
                                  "[Plain]\r\n"
                                  "WebTV=tv\r\n"
                                  "Channels=chans\r\n"
                                  "Add=add\r\n"
                                  "Selected=sel\r\n"
                                  "To=to\r\n"
                                  "Favourites=favs\r\n"
                                  "Open=open\r\n"
                                  "Location=loc\r\n"
                                  "Url=u\r\n"
                                  "Settings=setup\r\n"
                                  "General=gen\r\n"
                                  "Games=play\r\n"
                                  "Menu=menu\r\n"
                                  "File=file\r\n"
                                  "AutoNext=next\r\n"
                                  "[Gaps]\r\n"
                                  "WebTV=TV gaps\r\n"
                                  "Add=ADD gaps\r\n"
                                  "Selected=\r\n"
                                  "To=to gaps\r\n"
                                  "Favourites=favs gaps\r\n";

// The parts of the main window that the tests look at, with their designed
// captions; everything else of its table is absent.
struct MainLike {
    QWidget window;
    // The controls sit inside a child panel, not directly on the window, so applyCaptions must
    // find them below the top level.
    QWidget *panel = new QWidget(&window);
    QLabel *label1 = new QLabel(QStringLiteral("Web TV"), panel);
    QLabel *label13 = new QLabel(QStringLiteral(" Channels"), panel);
    // Picture9 has a designed tool tip and Picture19 has none, so a row that falls back shows
    // "designed tip" on one and an empty tip on the other.
    QLabel *picture9 = new QLabel(panel);
    QLabel *picture19 = new QLabel(panel);

    MainLike()
    {
        label1->setObjectName(QStringLiteral("Label1"));
        label13->setObjectName(QStringLiteral("Label13"));
        picture9->setObjectName(QStringLiteral("Picture9"));
        picture9->setToolTip(QStringLiteral("designed tip"));
        picture19->setObjectName(QStringLiteral("Picture19"));
    }
};

// A window that implements Captioned: a refresh calls applyLanguage, which counts the call and
// applies the "Favs" section to the window itself.
class CaptionedWindow : public QWidget, public Captioned {
public:
    void applyLanguage() override
    {
        ++applied;
        applyCaptions(this, QStringLiteral("Favs"));
    }
    int applied = 0;
};

} // namespace

class TestCaptions : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_folders = std::make_unique<TestFolders>();
        Forms::instance().reset();
    }

    void cleanup()
    {
        Forms::instance().reset();
        m_folders.reset();
    }

    void shippedLanguages_data()
    {
        // Each row names a language and the texts expected on the four controls; with no language
        // set, or one the file lacks, every control keeps its designed text.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("label1");
        QTest::addColumn<QString>("label13");
        QTest::addColumn<QString>("picture9Tip");
        QTest::addColumn<QString>("picture19Tip");

        QTest::newRow("no language keeps the designed captions") << ""
                                                                 << "Web TV"
                                                                 << " Channels"
                                                                 << "designed tip"
                                                                 << "";
        QTest::newRow("English") << "English"
                                 << "Web TV"
                                 << " Channels"
                                 << "ADD Selected To Favourites"
                                 << "Open Location(URL)";
        QTest::newRow("German") << "Deutsch"
                                << "Web-TV"
                                << " Sender"
                                << "Hinzufügen der Auswahl zu Favoriten"
                                << "Öffnen unter(URL)";
        QTest::newRow("French") << "Français"
                                << "Web TV"
                                << " Chaînes"
                                << "Ajouter la sélection à Mes favoris"
                                << "Ouvrir l'emplacement(URL)";
        QTest::newRow("Spanish") << "Español"
                                 << "TV web"
                                 << " Canales"
                                 << "Añadir la selección a Favoritos"
                                 << "Abrir la ubicación(URL)";
        QTest::newRow("language the file does not have") << "Klingon"
                                                         << "Web TV"
                                                         << " Channels"
                                                         << "designed tip"
                                                         << "";
    }

    void shippedLanguages()
    {
        QFETCH(QString, language);
        // Copies the shipped language file from the test data folder into the app folder under the
        // name the code reads.
        QVERIFY(m_folders->addFixture(QStringLiteral("../data/Language.dll"),
                                      QStringLiteral("Language.dll")));
        if (!language.isEmpty())
            QVERIFY(SettingsFile::setLanguage(language));

        MainLike main;
        applyCaptions(&main.window, QStringLiteral("Form1"));

        QTEST(main.label1->text(), "label1");
        QTEST(main.label13->text(), "label13");
        QTEST(main.picture9->toolTip(), "picture9Tip");
        QTEST(main.picture19->toolTip(), "picture19Tip");
        // Captions never touch tool tips and the other way round.
        QCOMPARE(main.label1->toolTip(), QString());
        QCOMPARE(main.picture9->text(), QString());
    }

    // No Language.dll is written here, so even with a language set every control keeps its
    // designed text.
    void missingLanguageFileKeepsCaptions()
    {
        QVERIFY(SettingsFile::setLanguage(QStringLiteral("English")));
        MainLike main;
        applyCaptions(&main.window, QStringLiteral("Form1"));
        QCOMPARE(main.label1->text(), QStringLiteral("Web TV"));
        QCOMPARE(main.picture9->toolTip(), QStringLiteral("designed tip"));
    }

    void composesKeysWithLiteralText()
    {
        QVERIFY(m_folders->writeAppFile(QStringLiteral("Language.dll"), kTestLanguages));
        QVERIFY(SettingsFile::setLanguage(QStringLiteral("Plain")));

        MainLike main;
        applyCaptions(&main.window, QStringLiteral("Form1"));
        // Picture9's tip joins the Add, Selected, To and Favourites values with spaces, giving
        // "add sel to favs"; Picture19 joins Open and Location and wraps the Url value in literal
        // brackets, giving "open loc(u)"; Label13 keeps its leading space in front of the Channels
        // value.
        QCOMPARE(main.label1->text(), QStringLiteral("tv"));
        QCOMPARE(main.label13->text(), QStringLiteral(" chans"));
        QCOMPARE(main.picture9->toolTip(), QStringLiteral("add sel to favs"));
        QCOMPARE(main.picture19->toolTip(), QStringLiteral("open loc(u)"));
    }

    void aMissingKeyGivesBackTheDesignedText()
    {
        QVERIFY(m_folders->writeAppFile(QStringLiteral("Language.dll"), kTestLanguages));
        QVERIFY(SettingsFile::setLanguage(QStringLiteral("Plain")));
        MainLike main;
        applyCaptions(&main.window, QStringLiteral("Form1"));
        QCOMPARE(main.picture9->toolTip(), QStringLiteral("add sel to favs"));

        // "Gaps" has an empty Selected and no Channels: those rows return to
        // the window's own texts instead of half a caption or a blank.
        QVERIFY(SettingsFile::setLanguage(QStringLiteral("Gaps")));
        // Label13 shows " chans" before this call and " Channels" after it, so the fallback is the
        // text the control was designed with, not whatever it showed last.
        applyCaptions(&main.window, QStringLiteral("Form1"));
        QCOMPARE(main.label1->text(), QStringLiteral("TV gaps"));
        QCOMPARE(main.label13->text(), QStringLiteral(" Channels"));
        // Gaps has an empty Selected, so the whole composed tip falls back to the designed one
        // rather than reading "ADD  to gaps favs gaps".
        QCOMPARE(main.picture9->toolTip(), QStringLiteral("designed tip"));
        // Gaps has no Open or Location, so Picture19 returns to its designed tip, which is empty.
        QCOMPARE(main.picture19->toolTip(), QString());
    }

    void controlKinds()
    {
        QVERIFY(m_folders->writeAppFile(QStringLiteral("Language.dll"), kTestLanguages));
        QVERIFY(SettingsFile::setLanguage(QStringLiteral("Plain")));

        // The settings window: its own title and a frame.
        QWidget settings;
        settings.setWindowTitle(QStringLiteral("Settings"));
        auto *frame1 = new QGroupBox(QStringLiteral("General Settings"), &settings);
        frame1->setObjectName(QStringLiteral("Frame1"));
        // The Settings section sets the window title from the Settings key and builds the Frame1
        // title from General and Settings, giving "gen setup".
        applyCaptions(&settings, QStringLiteral("Settings"));
        QCOMPARE(settings.windowTitle(), QStringLiteral("setup"));
        QCOMPARE(frame1->title(), QStringLiteral("gen setup"));

        // The media window: menu entries, an option of a control array, and
        // the games caption that only a refresh sets.
        QWidget media;
        auto *menu = new QMenu(QStringLiteral("Open"), &media);
        menu->setObjectName(QStringLiteral("OpenFileX"));
        QAction *openfil = menu->addAction(QStringLiteral("Open File(s).."));
        openfil->setObjectName(QStringLiteral("openfil"));
        auto *label7 = new QLabel(QStringLiteral("MENU"), &media);
        label7->setObjectName(QStringLiteral("Label7"));
        auto *autonext0 = new QRadioButton(QStringLiteral("Auto Next"), &media);
        // The index in brackets addresses one option of a control array, and that option gets the
        // AutoNext value.
        autonext0->setObjectName(QStringLiteral("autonext(0)"));
        auto *label10 = new QLabel(QStringLiteral("Games"), &media);
        label10->setObjectName(QStringLiteral("Label10"));

        applyCaptions(&media, QStringLiteral("Media"));
        // The menu action keeps its literal tail: Open, a space, File, then "(s)..".
        QCOMPARE(openfil->text(), QStringLiteral("open file(s).."));
        QCOMPARE(label7->text(), QStringLiteral("menu"));
        QCOMPARE(autonext0->text(), QStringLiteral("next"));
        // Label10 is not changed by applyCaptions; the Games value reaches it only through
        // Langrefresh, once the window is registered under "Media".
        QCOMPARE(label10->text(), QStringLiteral("Games"));

        Forms::instance().add(QStringLiteral("Media"), &media);
        Langrefresh();
        QCOMPARE(label10->text(), QStringLiteral("play"));
    }

    void ownedWindowsKeepTheirOwnCaptions()
    {
        QVERIFY(m_folders->writeAppFile(QStringLiteral("Language.dll"), kTestLanguages));
        QVERIFY(SettingsFile::setLanguage(QStringLiteral("Plain")));

        QWidget main;
        // The child has the Qt::Window flag and so is a separate window; its Label1 keeps
        // "Connect" even though its name matches a Form1 entry.
        auto *owned = new QWidget(&main, Qt::Window);
        auto *ownedLabel = new QLabel(QStringLiteral("Connect"), owned);
        ownedLabel->setObjectName(QStringLiteral("Label1"));
        applyCaptions(&main, QStringLiteral("Form1"));
        QCOMPARE(ownedLabel->text(), QStringLiteral("Connect"));
    }

    void unknownWindowOrNoWindow()
    {
        QVERIFY(SettingsFile::setLanguage(QStringLiteral("English")));
        QLabel label(QStringLiteral("Label1"));
        // A section name the file does not know and a null window both leave everything as it was,
        // without error.
        applyCaptions(&label, QStringLiteral("NoSuchWindow"));
        applyCaptions(nullptr, QStringLiteral("Form1"));
        QCOMPARE(label.text(), QStringLiteral("Label1"));
    }

    void refreshReachesEveryLoadedWindow()
    {
        QVERIFY(m_folders->writeAppFile(QStringLiteral("Language.dll"), kTestLanguages));
        MainLike main;
        CaptionedWindow favs;
        Forms::instance().add(QStringLiteral("Form1"), &main.window);
        Forms::instance().add(QStringLiteral("Favs"), &favs);

        // No language yet: nothing is refreshed.
        Langrefresh();
        QCOMPARE(favs.applied, 0);
        QCOMPARE(main.label1->text(), QStringLiteral("Web TV"));

        QVERIFY(SettingsFile::setLanguage(QStringLiteral("Plain")));
        // Once Plain is set, one refresh reaches each registered window: Form1 through the caption
        // table, Favs by exactly one call to its applyLanguage.
        Langrefresh();
        QCOMPARE(favs.applied, 1);
        QCOMPARE(main.label1->text(), QStringLiteral("tv"));
        QCOMPARE(main.picture9->toolTip(), QStringLiteral("add sel to favs"));
    }

private:
    std::unique_ptr<TestFolders> m_folders;
};

QTEST_MAIN(TestCaptions)
#include "test_captions.moc"
