/*
 * Tests the platform helpers: the mapping from error numbers to descriptions, and the message and
 * status texts built from an AppError. It also checks how the application, per-user and downloads
 * folders are derived from environment variables and test folders. Finally it checks how Shell
 * vets a web address before passing it to a replaceable handler. EnvGuard sets or removes one
 * variable for a block and puts back the earlier state when the block ends, so each case sees only
 * its own environment. cleanup clears Shell's handler after every test, so a recording or failing
 * handler set in one test does not reach the next.
 */
#include "platform/app_error.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "support/test_folders.h"

#include <QtTest>

namespace {

// Sets or unsets an environment variable for one scope.
class EnvGuard {
public:
    // Records whether the variable existed, and its value, before changing it; a null value
    // pointer means the variable is removed for the scope.
    EnvGuard(const char *name, const QByteArray *value) : m_name(name)
    {
        m_had = qEnvironmentVariableIsSet(name);
        m_old = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    // Restores the earlier state exactly: a variable that was absent is removed again rather than
    // left set to an empty value.
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is stored, so the name must outlive the guard; the guards here are all
    // given string literals.
    const char *m_name;
    QByteArray m_old;
    bool m_had = false;
};

} // namespace

class TestPlatform : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { Shell::setHandler({}); }

    void errorDescriptions_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("description");
        QTest::newRow("5") << 5 << "Invalid procedure call or argument";
        QTest::newRow("6") << 6 << "Overflow";
        QTest::newRow("9") << 9 << "Subscript out of range";
        QTest::newRow("13") << 13 << "Type mismatch";
        QTest::newRow("52") << 52 << "Bad file name or number";
        QTest::newRow("53") << 53 << "File not found";
        QTest::newRow("57") << 57 << "Device I/O error";
        QTest::newRow("61") << 61 << "Disk full";
        QTest::newRow("70") << 70 << "Permission denied";
        QTest::newRow("75") << 75 << "Path/File access error";
        QTest::newRow("76") << 76 << "Path not found";
        QTest::newRow("380") << 380 << "Invalid property value";
        QTest::newRow("12002") << 12002 << "The operation timed out";
        // Any number without an entry, including 0, 7 and negatives, falls back to one generic
        // description.
        QTest::newRow("unknown 0") << 0 << "Application-defined or object-defined error";
        QTest::newRow("unknown 7") << 7 << "Application-defined or object-defined error";
        QTest::newRow("unknown -1") << -1 << "Application-defined or object-defined error";
    }

    void errorDescriptions()
    {
        QFETCH(int, number);
        QFETCH(QString, description);
        QCOMPARE(errorDescription(number), description);
        // fromNumber must agree with errorDescription and keep the number it was given.
        const AppError error = AppError::fromNumber(number);
        QCOMPARE(error.number, number);
        QCOMPARE(error.description, description);
    }

    void reportTexts()
    {
        // Message text has the form "Error ! <description> : <number>" and status text
        // "Status:<description>:<number>"; either way the description stored in the AppError is
        // used, not a lookup.
        const AppError missing = AppError::fromNumber(ErrorNumber::FileNotFound);
        QCOMPARE(errorMessageText(missing), QStringLiteral("Error ! File not found : 53"));
        QCOMPARE(statusErrorText(missing), QStringLiteral("Status:File not found:53"));
        // A description of the caller's own is used as given.
        const AppError own{12002, QStringLiteral("Timed out")};
        QCOMPARE(errorMessageText(own), QStringLiteral("Error ! Timed out : 12002"));
        QCOMPARE(statusErrorText(own), QStringLiteral("Status:Timed out:12002"));
        // Without an argument the list-missing text carries number 9; an argument replaces it, as
        // 53 does below.
        QCOMPARE(listMissingText(),
                 QStringLiteral("Error ! Possible Channel List / Media List Missing : 9"));
        QCOMPARE(listMissingText(53),
                 QStringLiteral("Error ! Possible Channel List / Media List Missing : 53"));
    }

    void applicationFolder()
    {
        {
            // The value has a doubled slash, a "sub/.." step and a trailing slash; appFolder
            // returns the cleaned path, and appFile joins a name with a single slash.
            const QByteArray dir = "/tmp/tuneloom-app//sub/../data/";
            EnvGuard guard("TUNELOOM_APP_DIR", &dir);
            QCOMPARE(Folders::appFolder(), QStringLiteral("/tmp/tuneloom-app/data"));
            QCOMPARE(Folders::appFile(QStringLiteral("TV.chn")),
                     QStringLiteral("/tmp/tuneloom-app/data/TV.chn"));
        }
        {
            // With the variable removed, the folder falls back to the folder of the running
            // executable.
            EnvGuard guard("TUNELOOM_APP_DIR", nullptr);
            QCOMPARE(Folders::appFolder(), QCoreApplication::applicationDirPath());
        }
        // Once a TestFolders exists, appFolder reports its appDir.
        TestFolders folders;
        QCOMPARE(Folders::appFolder(), folders.appDir());
    }

    void perUserFolderUnderTestMode()
    {
        // The home is read before TestFolders is created, so it names the home in use before the
        // test and the check below can show the per-user folder lies outside it.
        const QString realHome = QDir::homePath();
        TestFolders folders;
        const QString user = Folders::userDataFolder();
        QCOMPARE(folders.userDir(), user);
        // Test mode, under a home of this test's own: never the real
        // ~/.local/share, never another test's folder.
        QVERIFY2(user.startsWith(QDir::homePath() + QStringLiteral("/.qttest/")), qPrintable(user));
        QVERIFY2(!user.startsWith(realHome + QLatin1Char('/')), qPrintable(user));
        QVERIFY(user.endsWith(QStringLiteral("/Tuneloom")));
        QCOMPARE(Folders::userDataFile(QStringLiteral("Updt.dll")),
                 user + QStringLiteral("/Updt.dll"));
        // Looking the folder up does not create it; ensureUserDataFolder creates it, and returns
        // true again when it already exists.
        QVERIFY(!QFileInfo::exists(user));
        QVERIFY(Folders::ensureUserDataFolder());
        QVERIFY(QFileInfo(user).isDir());
        QVERIFY(Folders::ensureUserDataFolder()); // already there

        // Another test's folders (as in a parallel run) leave these alone.
        QFile kept(Folders::userDataFile(QStringLiteral("Updt.dll")));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.close();
        {
            // A second TestFolders gets a folder of its own, and destroying it leaves the first
            // one's file and folder in place.
            TestFolders other;
            QVERIFY(other.userDir() != user);
        }
        QVERIFY(kept.exists());
        QCOMPARE(Folders::userDataFolder(), user);
    }

    // A non-empty HOMEDRIVE is the base of "TNL Downloads", with trailing slashes dropped, so "/"
    // gives "/TNL Downloads". An empty or unset HOMEDRIVE falls back to HOME.
    void defaultDownloadsFolder_data()
    {
        QTest::addColumn<bool>("driveSet");
        QTest::addColumn<QByteArray>("drive");
        QTest::addColumn<QString>("folder");
        QTest::newRow("drive") << true << QByteArray("/mnt/data") << "/mnt/data/TNL Downloads";
        QTest::newRow("drive with slash")
            << true << QByteArray("/mnt/data//") << "/mnt/data/TNL Downloads";
        QTest::newRow("root") << true << QByteArray("/") << "/TNL Downloads";
        QTest::newRow("empty: home") << true << QByteArray() << "/home/tester/TNL Downloads";
        QTest::newRow("unset: home") << false << QByteArray() << "/home/tester/TNL Downloads";
    }

    void defaultDownloadsFolder()
    {
        QFETCH(bool, driveSet);
        QFETCH(QByteArray, drive);
        QFETCH(QString, folder);
        const QByteArray home = "/home/tester";
        // HOME is pinned so the fallback rows have a known answer.
        EnvGuard homeGuard("HOME", &home);
        EnvGuard driveGuard("HOMEDRIVE", driveSet ? &drive : nullptr);
        QCOMPARE(Folders::defaultDownloadsFolder(), folder);
    }

    void openWebAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened"); // empty: refused
        QTest::newRow("http") << "http://example.com/"
                              << "http://example.com/";
        QTest::newRow("https with query") << "https://example.com/a?b=c"
                                          << "https://example.com/a?b=c";
        QTest::newRow("trimmed") << "  https://example.com/x \n"
                                 << "https://example.com/x";
        QTest::newRow("upper-case scheme") << "HTTP://Example.com/"
                                           << "http://example.com/";
        QTest::newRow("ftp") << "ftp://example.com/"
                             << "";
        QTest::newRow("file") << "file:///etc/passwd"
                              << "";
        QTest::newRow("javascript") << "javascript:alert(1)"
                                    << "";
        QTest::newRow("mailto") << "mailto:a@example.com"
                                << "";
        QTest::newRow("no scheme") << "example.com"
                                   << "http://example.com";
        QTest::newRow("www without scheme") << " www.example.com/news?a=1 "
                                            << "http://www.example.com/news?a=1";
        QTest::newRow("no scheme, with a port") << "example.com:8080/x"
                                                << "http://example.com:8080/x";
        QTest::newRow("local path") << "/etc/passwd"
                                    << "";
        QTest::newRow("blank in a site without scheme") << "exa mple.com"
                                                        << "";
        QTest::newRow("no host") << "http:///path"
                                 << "";
        QTest::newRow("scheme only") << "https://"
                                     << "";
        QTest::newRow("space in host") << "http://exa mple.com/"
                                       << "";
        QTest::newRow("bad escape") << "http://example.com/%zz"
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void openWebAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, opened);
        QStringList requests;
        // The handler records each request as "<kind> <target>" and reports success, so the test
        // sees exactly what Shell passed on.
        Shell::setHandler([&](const QString &kind, const QString &target) {
            requests << kind + QLatin1Char(' ') + target;
            return true;
        });
        QString error;
        const bool ok = Shell::openWebAddress(address, &error);
        // A refused address must set an error text and never reach the handler; an accepted one
        // reaches it once, with kind "web" and the normalised address.
        if (opened.isEmpty()) {
            QVERIFY(!ok);
            QVERIFY(requests.isEmpty());
            QVERIFY(!error.isEmpty());
        } else {
            QVERIFY(ok);
            QCOMPARE(requests, QStringList{QStringLiteral("web ") + opened});
        }
    }

    void handlerFailureIsTheResult()
    {
        // When the handler fails, each of the three Shell calls returns false, even with a
        // well-formed address, folder or program path.
        Shell::setHandler([](const QString &, const QString &) { return false; });
        QVERIFY(!Shell::openWebAddress(QStringLiteral("https://example.com/")));
        QVERIFY(!Shell::openFolder(QStringLiteral("/tmp")));
        QVERIFY(!Shell::startProgram(QStringLiteral("/tmp/Update.exe")));
    }
};

QTEST_MAIN(TestPlatform)
#include "test_platform.moc"
