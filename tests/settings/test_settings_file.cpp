/*
 * Checks SettingsFile against a real Settings.ini in the test application folder: where the file
 * lives, and the defaults its readers give for missing or empty keys. It also checks the keys its
 * writers use, that each read sees the file as it is on disk, and how resolveDownloadsFolder picks
 * and stores the downloads folder. init points HOMEDRIVE at a fresh temporary directory, so the
 * default folder is built there. cleanup puts the variable back as it was, unsetting it if it was
 * unset.
 */
#include "platform/folders.h"
#include "profile/cds_cini.h"
#include "settings/settings_file.h"
#include "support/test_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Reads a key through CDS_CIni rather than SettingsFile, so the writers are checked against the
// file's own section and key names. The initial <missing> is returned whenever ReadValue does not
// overwrite value.
QString stored(const QString &section, const QString &key)
{
    CDS_CIni ini;
    ini.setFilename(SettingsFile::path());
    QString value = QStringLiteral("<missing>");
    ini.ReadValue(section, key, value);
    return value;
}

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_folders = std::make_unique<TestFolders>();
        // Both the presence and the old value are kept, because an empty variable and an unset one
        // differ.
        m_hadHomeDrive = qEnvironmentVariableIsSet("HOMEDRIVE");
        m_previousHomeDrive = qgetenv("HOMEDRIVE");
        m_drive = std::make_unique<QTemporaryDir>();
        qputenv("HOMEDRIVE", m_drive->path().toUtf8());
    }

    void cleanup()
    {
        if (m_hadHomeDrive)
            qputenv("HOMEDRIVE", m_previousHomeDrive);
        else
            qunsetenv("HOMEDRIVE");
        // Releasing the temporary directory removes any default folder a test made under it.
        m_drive.reset();
        m_folders.reset();
    }

    void pathIsBesideTheProgram()
    {
        // The file sits in the TestFolders application folder.
        QCOMPARE(SettingsFile::path(), m_folders->appFile(QStringLiteral("Settings.ini")));
    }

    void readers_data()
    {
        QTest::addColumn<bool>("hasFile");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("autoUpdate");
        QTest::addColumn<QString>("autoUpdateRaw");
        QTest::addColumn<QString>("rating");
        QTest::addColumn<QString>("contentServer");
        QTest::addColumn<QString>("website");

        const QString server = QStringLiteral("http://127.0.0.1:8777");
        const QString site = QStringLiteral("https://tuneloom.example.org");
        // Without a file: empty language, autoUpdate true, empty raw value, rating 0, and the
        // built-in server and website addresses.
        QTest::newRow("no file") << false << QByteArray() << "" << true << ""
                                 << "0" << server << site;
        QTest::newRow("empty values")
            << true
            << QByteArray("[GENERAL]\r\nLanguage=\r\nAUTOUPDATE=\r\nCONTENTRATING=\r\n"
                          "[Servers]\r\nContent=\r\nWebsite=\r\n")
            << "" << true << ""
            << "0" << server << site;
        // autoUpdate is false for 0 and also for yes. In these rows only 1, a missing key or an
        // empty value give true, while autoUpdateRaw returns the text as stored.
        QTest::newRow("autoupdate 0")
            << true << QByteArray("[GENERAL]\r\nAUTOUPDATE=0\r\n") << "" << false << "0"
            << "0" << server << site;
        QTest::newRow("autoupdate 1")
            << true << QByteArray("[GENERAL]\r\nAUTOUPDATE=1\r\n") << "" << true << "1"
            << "0" << server << site;
        QTest::newRow("autoupdate yes suppresses")
            << true << QByteArray("[GENERAL]\r\nAUTOUPDATE=yes\r\n") << "" << false << "yes"
            << "0" << server << site;
        // The content server loses its trailing slash; the website keeps it.
        QTest::newRow("chosen values")
            << true
            << QByteArray("[GENERAL]\r\nLanguage=Deutsch\r\nCONTENTRATING=18\r\n"
                          "[Servers]\r\nContent=http://content.example:9000/\r\n"
                          "Website=https://vendor.example/\r\n")
            << "Deutsch" << true << ""
            << "18"
            << "http://content.example:9000"
            << "https://vendor.example/";
        // Section and key names match regardless of letter case.
        QTest::newRow("names in other letter case")
            << true << QByteArray("[general]\r\nlanguage=English\r\ncontentrating=5\r\n")
            << "English" << true << ""
            << "5" << server << site;
    }

    void readers()
    {
        QFETCH(bool, hasFile);
        QFETCH(QByteArray, content);
        if (hasFile)
            QVERIFY(m_folders->writeAppFile(QStringLiteral("Settings.ini"), content));

        QTEST(SettingsFile::language(), "language");
        QTEST(SettingsFile::autoUpdate(), "autoUpdate");
        QTEST(SettingsFile::autoUpdateRaw(), "autoUpdateRaw");
        QTEST(SettingsFile::contentRating(), "rating");
        QTEST(SettingsFile::contentServer(), "contentServer");
        QTEST(SettingsFile::vendorWebsite(), "website");
        // Reading never creates the file.
        QCOMPARE(QFileInfo::exists(SettingsFile::path()), hasFile);
    }

    void writersUseTheKeysOfTheFile()
    {
        QVERIFY(SettingsFile::setLanguage(QStringLiteral("English")));
        QVERIFY(SettingsFile::setAutoUpdate(false));
        QVERIFY(SettingsFile::setContentRating(QStringLiteral("18")));
        QVERIFY(SettingsFile::setFont(QStringLiteral("Arial")));
        QVERIFY(SettingsFile::setFontsize(QStringLiteral("8")));
        // Each setter must report success.
        QVERIFY(SettingsFile::setSavePath(QStringLiteral("/media/videos")));

        QCOMPARE(stored("GENERAL", "Language"), QStringLiteral("English"));
        QCOMPARE(stored("GENERAL", "AUTOUPDATE"), QStringLiteral("0"));
        QCOMPARE(stored("GENERAL", "CONTENTRATING"), QStringLiteral("18"));
        QCOMPARE(stored("GENERAL", "Font"), QStringLiteral("Arial"));
        QCOMPARE(stored("GENERAL", "Fontsize"), QStringLiteral("8"));
        // Of the keys written here, only SavePath goes under Vidzone rather than GENERAL.
        QCOMPARE(stored("Vidzone", "SavePath"), QStringLiteral("/media/videos"));

        // true is stored as 1 and reads back as true.
        QVERIFY(SettingsFile::setAutoUpdate(true));
        QCOMPARE(stored("GENERAL", "AUTOUPDATE"), QStringLiteral("1"));
        QVERIFY(SettingsFile::autoUpdate());
    }

    void everyReadSeesTheFileAsItIsNow()
    {
        QVERIFY(m_folders->writeAppFile(QStringLiteral("Settings.ini"),
                                        "[GENERAL]\r\nLanguage=English\r\n"));
        // Each reader goes back to the file, so no value carries over from an earlier call.
        QCOMPARE(SettingsFile::language(), QStringLiteral("English"));
        // Another program (or window) changes the file behind our back.
        QVERIFY(m_folders->writeAppFile(QStringLiteral("Settings.ini"),
                                        "[GENERAL]\r\nLanguage=Deutsch, bitte\r\n"));
        // Text after a comma stays part of the value.
        QCOMPARE(SettingsFile::language(), QStringLiteral("Deutsch, bitte"));
        QVERIFY(QFile::remove(SettingsFile::path()));
        // A removed file reads as an empty language again.
        QCOMPARE(SettingsFile::language(), QString());
    }

    void resolveDownloadsFolder_data()
    {
        QTest::addColumn<QString>("storedKind");
        // trailing adds a separator only to the default folder; a stored value is returned as it
        // stands, as the folder/ row shows.
        QTest::addColumn<bool>("trailing");
        QTest::addColumn<bool>("expectDefault");

        // A missing value, an empty value and a plain file fall back to the default; an existing
        // folder and a path not yet made are kept.
        QTest::newRow("missing") << "missing" << false << true;
        QTest::newRow("missing, media window form") << "missing" << true << true;
        QTest::newRow("empty") << "empty" << false << true;
        QTest::newRow("existing folder") << "folder" << false << false;
        QTest::newRow("existing folder with separator") << "folder/" << true << false;
        QTest::newRow("folder that does not exist") << "nowhere" << false << false;
        QTest::newRow("plain file") << "file" << false << true;
        QTest::newRow("plain file, media window form") << "file" << true << true;
    }

    void resolveDownloadsFolder()
    {
        QFETCH(QString, storedKind);
        QFETCH(bool, trailing);
        QFETCH(bool, expectDefault);

        // elsewhere lies outside the drive folder, so a kept value can never equal the default.
        QTemporaryDir elsewhere;
        QString value;
        if (storedKind == QLatin1String("folder")) {
            value = elsewhere.path();
        } else if (storedKind == QLatin1String("folder/")) {
            value = elsewhere.path() + QLatin1Char('/');
        } else if (storedKind == QLatin1String("nowhere")) {
            value = elsewhere.path() + QStringLiteral("/not/made/yet");
        } else if (storedKind == QLatin1String("file")) {
            value = elsewhere.filePath(QStringLiteral("video.flv"));
            // Opening for writing creates an empty file at that path, so the stored value names a
            // plain file.
            QFile file(value);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        if (storedKind != QLatin1String("missing"))
            QVERIFY(SettingsFile::setSavePath(value));

        const QString folder = SettingsFile::resolveDownloadsFolder(trailing);
        // The default is HOMEDRIVE followed by /TNL Downloads; with HOMEDRIVE at /tmp/abc it is
        // /tmp/abc/TNL Downloads.
        const QString defaultFolder = m_drive->path() + QStringLiteral("/TNL Downloads");

        if (expectDefault) {
            // A fallback is written back to SavePath, with the separator when asked for, and the
            // folder itself is created.
            const QString expected = trailing ? defaultFolder + QLatin1Char('/') : defaultFolder;
            QCOMPARE(folder, expected);
            QCOMPARE(SettingsFile::savePath(), expected);
            QVERIFY(QFileInfo(defaultFolder).isDir());
        } else {
            // A kept value is stored unchanged, and no default folder is made.
            QCOMPARE(folder, value);
            QCOMPARE(SettingsFile::savePath(), value);
            QVERIFY(!QFileInfo::exists(defaultFolder));
        }
        if (storedKind == QLatin1String("nowhere"))
            QVERIFY(!QFileInfo::exists(value)); // accepted, not created
    }

    void resolveIgnoresAFolderThatCannotBeMade()
    {
        // HOMEDRIVE names a plain file, so the default folder cannot exist.
        const QString blocker = m_drive->filePath(QStringLiteral("drive"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        qputenv("HOMEDRIVE", blocker.toUtf8());

        const QString folder = SettingsFile::resolveDownloadsFolder();
        // The default path is still returned and stored, although no folder can be made under a
        // file.
        QCOMPARE(folder, blocker + QStringLiteral("/TNL Downloads"));
        QCOMPARE(SettingsFile::savePath(), folder);
    }

    void defaultsUseHomeWithoutHomeDrive()
    {
        // Without HOMEDRIVE the default folder goes under the user's home directory and is created
        // there.
        qunsetenv("HOMEDRIVE");
        const QString folder = SettingsFile::resolveDownloadsFolder();
        QCOMPARE(folder, QDir::homePath() + QStringLiteral("/TNL Downloads"));
        QVERIFY(QFileInfo(folder).isDir());
    }

private:
    std::unique_ptr<TestFolders> m_folders;
    std::unique_ptr<QTemporaryDir> m_drive;
    QByteArray m_previousHomeDrive;
    // Set by init.
    bool m_hadHomeDrive = false;
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settings_file.moc"
