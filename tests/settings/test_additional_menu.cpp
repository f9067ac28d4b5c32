/*
 * Tests the menu of additional channel lists. additionalListNames chooses which list files in a
 * folder are offered under a content-rating setting. fillAdditionalMenu fills an editable combo
 * box with those names followed by four fixed commands. onAdditionalPicked, or the slot that
 * wireAdditionalMenu connects, acts on the picked entry. FakeMain records which list a pick asks
 * the main window to load, a Shell handler records browser launches, and RecordingDialogs collects
 * error reports, so each pickAnEntry row can check every effect of one pick. init gives each test
 * fresh folders and an empty form registry, and cleanup also drops the shell handler.
 */
#include "forms/forms.h"
#include "main/additional_menu.h"
#include "platform/shell.h"
#include "settings/settings_file.h"
#include "support/recording_dialogs.h"
#include "support/test_folders.h"

#include <QComboBox>
#include <QDir>
#include <QtTest>

#include <memory>

namespace {

// Implements MainWindowAccess with empty answers and no-op setters; only loadAdditionalList has an
// effect, appending the name to loaded so a test can see which list a pick asked for.
class FakeMain : public MainWindowAccess {
public:
    QString connectchannel() const override { return {}; }
    QString searchCountry() const override { return {}; }
    QString channelPath() const override { return {}; }
    QString listName() const override { return {}; }
    QString listCaption(const QString &) const override { return {}; }
    MediaPlayer *player() const override { return nullptr; }
    void setConnectWebsite(const QString &) override {}
    void setStatusText(const QString &) override {}
    void loadAdditionalList(const QString &name) override { loaded << name; }
    QStringList loaded;
};

// Builds a minimal list file with a single Sport entry. The rating "-" leaves the RATING line out
// altogether; any other text is written as given, so "" gives "RATING=\r\n" and " 18 " keeps its
// spaces.
QByteArray listWithRating(const QString &rating)
{
    QByteArray text = "[VersionInfo]\r\nVERSION=1.0\r\n";
    if (rating != QLatin1String("-"))
        text += "RATING=" + rating.toUtf8() + "\r\n";
    return text + "[Sport]\r\nSIT1=One\r\nURL1=http://127.0.0.1/one\r\nWEB1=-\r\n";
}

// The fixed entries the menu holds after the list names, in this order; index 0 is the separator
// row.
const QStringList kCommands{"____________________", "Connection Check", "Visit Website", "About"};

} // namespace

class TestAdditionalMenu : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_folders = std::make_unique<TestFolders>();
        Forms::instance().reset();
    }

    void cleanup()
    {
        // The handler installed by pickAnEntry captures that test's locals by reference, so it is
        // removed here before those locals are gone.
        Shell::setHandler(nullptr);
        Forms::instance().reset();
        m_folders.reset();
    }

    // files: "<file name>=<RATING>", "-" for a list without RATING.
    void listNames_data()
    {
        // Each row gives the files to write, the rating setting passed in, and the names expected
        // back in order.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("alphabetical, no ratings, empty setting")
            << QStringList{"Sport.chn=-", "Music.chn=-"} << "" << QStringList{"Music", "Sport"};
        QTest::newRow("letter case does not change the order")
            << QStringList{"banana.chn=-", "Apple.chn=-", "cherry.chn=-"} << "0"
            << QStringList{"Apple", "banana", "cherry"};
        // TV and Rad are never offered, whatever their rating; other lists such as Kids are.
        QTest::newRow("the two built-in lists are not additional")
            << QStringList{"TV.chn=-", "Rad.chn=-", "Kids.chn=-"} << "0" << QStringList{"Kids"};
        QTest::newRow("adult list kept out by default")
            << QStringList{"Adult.chn=18", "Sport.chn=-"} << "0" << QStringList{"Sport"};
        QTest::newRow("adult list with adult setting")
            << QStringList{"Adult.chn=18", "Sport.chn=-"} << "18" << QStringList{"Adult", "Sport"};
        // "018" and " 18 " both count as 18 and are held back under setting 0, while "12" and an
        // empty RATING are offered.
        QTest::newRow("ratings compare as numbers")
            << QStringList{"A.chn=018", "B.chn= 18 ", "C.chn=12", "D.chn="} << "0"
            << QStringList{"C", "D"};
        QTest::newRow("setting compares as a number") << QStringList{"Adult.chn=18", "Sport.chn=-"}
                                                      << "18.0" << QStringList{"Adult", "Sport"};
        // Setting 5 offers nothing at all, not even the unrated Sport list.
        QTest::newRow("setting 5 offers no list")
            << QStringList{"Adult.chn=18", "Sport.chn=-"} << "5" << QStringList{};
        QTest::newRow("setting that is not a number counts as 0")
            << QStringList{"Adult.chn=18", "Sport.chn=-"} << "adults" << QStringList{"Sport"};
        QTest::newRow("rating that is not a number needs the adult setting")
            << QStringList{"Odd.chn=X", "Sport.chn=-"} << "0" << QStringList{"Sport"};
        QTest::newRow("rating that is not a number with the adult setting")
            << QStringList{"Odd.chn=X", "Sport.chn=-"} << "18" << QStringList{"Odd", "Sport"};
        // The rated Sport.chn is held back under 0, yet the row expects "Sport.chn" to be offered
        // for the backup file.
        QTest::newRow("backup file reads its rating from a list that does not exist")
            << QStringList{"Sport.chn=18", "Sport.chn.bak=18"} << "0" << QStringList{"Sport.chn"};
        QTest::newRow("upper-case ending reads its own rating")
            << QStringList{"Adult.CHN=18", "Sport.chn=-"} << "0" << QStringList{"Sport"};
        QTest::newRow("mixed-case ending with the adult setting")
            << QStringList{"Adult.Chn=18", "Sport.chn=-"} << "18" << QStringList{"Adult", "Sport"};
        QTest::newRow("mixed-case ending without a rating")
            << QStringList{"Music.cHn=-"} << "0" << QStringList{"Music"};
        // Two files that differ only in the case of their ending give a single "Sport" entry,
        // which is offered under 0.
        QTest::newRow("one list under two letter cases is offered once")
            << QStringList{"Sport.CHN=18", "Sport.chn=-"} << "0" << QStringList{"Sport"};
        QTest::newRow("accented names sort beside their letter")
            << QStringList{"Zulu.chn=-", "Élan.chn=-", "Elan.chn=-"} << "0"
            << QStringList{"Elan", "Élan", "Zulu"};
        // Notes.txt is left out, but Game.chnx is offered as "Game", so the match is not limited
        // to names ending exactly in ".chn".
        QTest::newRow("other files are not lists")
            << QStringList{"Notes.txt=-", "Game.chnx=-", "Sport.chn=-"} << "0"
            << QStringList{"Game", "Sport"};
    }

    void listNames()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, setting);
        for (const QString &entry : files) {
            const QString file = entry.section(QLatin1Char('='), 0, 0);
            const QString rating = entry.section(QLatin1Char('='), 1);
            QVERIFY(m_folders->writeAppFile(file, listWithRating(rating)));
        }
        // A folder named like a list is created in every row; no expected list contains "Folder",
        // so folders are never offered.
        QVERIFY(QDir(m_folders->appDir()).mkdir(QStringLiteral("Folder.chn")));
        QTEST(additionalListNames(m_folders->appDir(), setting), "names");
    }

    // A folder that does not exist gives an empty list rather than an error, even with the adult
    // setting.
    void missingFolderOffersNoList()
    {
        QCOMPARE(
            additionalListNames(m_folders->appFile(QStringLiteral("gone")), QStringLiteral("18")),
            QStringList());
    }

    void fillTheMenu_data()
    {
        // settings holds the raw Settings.ini text; an empty value writes no file at all, and that
        // row expects the same lists as setting 0.
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("lists");

        QTest::newRow("no settings") << QByteArray() << QStringList{"Music", "Sport"};
        QTest::newRow("adult content allowed") << QByteArray("[GENERAL]\r\nCONTENTRATING=18\r\n")
                                               << QStringList{"Adult", "Music", "Sport"};
        QTest::newRow("setting 5")
            << QByteArray("[GENERAL]\r\nCONTENTRATING=5\r\n") << QStringList{};
    }

    void fillTheMenu()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, lists);
        if (!settings.isEmpty())
            QVERIFY(m_folders->writeAppFile(QStringLiteral("Settings.ini"), settings));
        // Sport is unrated, Music is rated 0, Adult is rated 18, and TV is built in; TV never
        // appears in any expected menu.
        QVERIFY(m_folders->writeAppFile(QStringLiteral("Sport.chn"), listWithRating("-")));
        QVERIFY(m_folders->writeAppFile(QStringLiteral("Music.chn"), listWithRating("0")));
        QVERIFY(m_folders->writeAppFile(QStringLiteral("Adult.chn"), listWithRating("18")));
        QVERIFY(m_folders->writeAppFile(QStringLiteral("TV.chn"), listWithRating("-")));

        QComboBox combo2;
        combo2.setEditable(true);
        // The combo starts with an entry of its own, and the expected items do not contain it, so
        // filling replaces what was there.
        combo2.addItem(QStringLiteral("stale entry"));
        fillAdditionalMenu(&combo2);

        QStringList entries;
        for (int i = 0; i < combo2.count(); ++i)
            entries << combo2.itemText(i);
        QCOMPARE(entries, lists + kCommands);
        // After filling, the edit text is the prompt "Click To Select", not the first list name.
        QCOMPARE(combo2.currentText(), QStringLiteral("Click To Select"));
    }

    void pickAnEntry_data()
    {
        // entry is the text picked or typed; website, when not empty, is written to
        // Servers/Website; browserOpens is what the fake shell returns; shownWindow names the form
        // expected to be open, empty for none; text is what the combo shows afterwards.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("website");
        QTest::addColumn<bool>("browserOpens");
        QTest::addColumn<QStringList>("shellCalls");
        QTest::addColumn<QStringList>("reports");
        QTest::addColumn<QStringList>("loadedLists");
        QTest::addColumn<QString>("shownWindow");
        QTest::addColumn<QString>("text");

        const QString failure =
            QStringLiteral("There has Been A Error Trying to Launch Browser. Please Vist ");
        // Picking the separator does nothing else and puts the prompt back in the edit.
        QTest::newRow("separator")
            << kCommands[0] << "" << true << QStringList{} << QStringList{} << QStringList{} << ""
            << "Click To Select";
        QTest::newRow("list") << "Music"
                              << "" << true << QStringList{} << QStringList{}
                              << QStringList{"Music"} << ""
                              << "Music";
        QTest::newRow("connection check")
            << "Connection Check"
            << "" << true << QStringList{} << QStringList{} << QStringList{} << "ConnectionCheck"
            << "Connection Check";
        QTest::newRow("about") << "About"
                               << "" << true << QStringList{} << QStringList{} << QStringList{}
                               << "EAbout"
                               << "About";
        QTest::newRow("website, default address")
            << "Visit Website"
            << "" << true << QStringList{"web https://tuneloom.example.org"} << QStringList{}
            << QStringList{} << ""
            << "Visit Website";
        QTest::newRow("website from the settings")
            << "Visit Website"
            << "https://vendor.example/start" << true
            << QStringList{"web https://vendor.example/start"} << QStringList{} << QStringList{}
            << ""
            << "Visit Website";
        // When the shell reports failure, one error report is raised: the fixed message followed
        // by the address it tried.
        QTest::newRow("browser fails")
            << "Visit Website"
            << "https://vendor.example/start" << false
            << QStringList{"web https://vendor.example/start"}
            << QStringList{failure + "https://vendor.example/start"} << QStringList{} << ""
            << "Visit Website";
        // An address that is not a web address is reported with the same message but never passed
        // to the shell.
        QTest::newRow("website that is no web address is never opened")
            << "Visit Website"
            << "file:///etc/passwd" << true << QStringList{}
            << QStringList{failure + "file:///etc/passwd"} << QStringList{} << ""
            << "Visit Website";
        // Typed text that matches no entry, including a list name in another letter case, triggers
        // nothing and stays as typed.
        QTest::newRow("typed text is no entry")
            << "../../etc/x"
            << "" << true << QStringList{} << QStringList{} << QStringList{} << ""
            << "../../etc/x";
        QTest::newRow("typed list name in other letter case")
            << "music"
            << "" << true << QStringList{} << QStringList{} << QStringList{} << ""
            << "music";
    }

    void pickAnEntry()
    {
        QFETCH(QString, entry);
        QFETCH(QString, website);
        QFETCH(bool, browserOpens);
        QFETCH(QString, shownWindow);

        if (!website.isEmpty())
            QVERIFY(
                SettingsFile::write(QStringLiteral("Servers"), QStringLiteral("Website"), website));
        QVERIFY(m_folders->writeAppFile(QStringLiteral("Music.chn"), listWithRating("-")));
        QStringList shellCalls;
        // Records each call as "kind target" and returns the row's browserOpens, so the failure
        // row sees the launch fail.
        Shell::setHandler([&](const QString &kind, const QString &target) {
            shellCalls << kind + QLatin1Char(' ') + target;
            return browserOpens;
        });
        // Registers factories for the two windows the menu can open; each builds a top-level
        // QWidget owned by owner that deletes itself when closed, so the checks below can see
        // which one was loaded and shown.
        for (const QString name : {QStringLiteral("ConnectionCheck"), QStringLiteral("EAbout")}) {
            Forms::instance().registerForm(name, [](QWidget *owner) {
                auto *window = new QWidget(owner, Qt::Window);
                window->setAttribute(Qt::WA_DeleteOnClose);
                return window;
            });
        }

        RecordingDialogs dialogs;
        FakeMain main;
        QWidget owner;
        QComboBox combo2(&owner);
        combo2.setEditable(true);
        fillAdditionalMenu(&combo2);
        // What the user sees after picking (or typing) the entry.
        combo2.setEditText(entry);

        onAdditionalPicked(&combo2, entry, &owner, &main);

        QTEST(shellCalls, "shellCalls");
        QTEST(dialogs.reports, "reports");
        QTEST(main.loaded, "loadedLists");
        QTEST(combo2.currentText(), "text");
        // Exactly the expected window must be loaded, visible and parented to owner; the other
        // must not be loaded at all.
        for (const QString name : {QStringLiteral("ConnectionCheck"), QStringLiteral("EAbout")}) {
            QWidget *window = Forms::instance().loaded(name);
            if (name == shownWindow) {
                QVERIFY(window);
                QVERIFY(window->isVisible());
                QCOMPARE(window->parentWidget(), &owner);
            } else {
                QVERIFY(!window);
            }
        }
    }

    // Lists sort alphabetically, so Music is index 0, Sport is index 1, and index 2 is the first
    // fixed command, the separator.
    void wiredMenuKeepsThePickedEntry()
    {
        QVERIFY(m_folders->writeAppFile(QStringLiteral("Music.chn"), listWithRating("-")));
        QVERIFY(m_folders->writeAppFile(QStringLiteral("Sport.chn"), listWithRating("-")));
        FakeMain main;
        QWidget owner;
        QComboBox combo2(&owner);
        combo2.setEditable(true);
        fillAdditionalMenu(&combo2);
        wireAdditionalMenu(&combo2, &owner, &main);

        combo2.setCurrentIndex(1);
        // setCurrentIndex alone does not emit activated, which QComboBox emits only for user
        // choices, so the test emits it to reach the wired slot.
        emit combo2.activated(1);
        QCOMPARE(main.loaded, QStringList{"Sport"});
        QCOMPARE(combo2.currentText(), QStringLiteral("Sport"));

        combo2.setCurrentIndex(2);
        emit combo2.activated(2);
        // The separator puts the prompt back and loads nothing, so the record still holds only
        // Sport.
        QCOMPARE(combo2.currentText(), QStringLiteral("Click To Select"));
        QCOMPARE(main.loaded, QStringList{"Sport"});
    }

private:
    std::unique_ptr<TestFolders> m_folders;
};

QTEST_MAIN(TestAdditionalMenu)
#include "test_additional_menu.moc"
