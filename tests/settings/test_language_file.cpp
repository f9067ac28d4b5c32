/*
 * Checks the shipped Language.dll and the functions that read it. Its bytes must be UTF-8 with CR
 * LF line ends. The languages offered are its sections except VersionInfo. Every language holds
 * exactly the keys CaptionTables uses, and English rebuilds the designed captions and messages.
 * languageMessage and languageText must follow the language stored through SettingsFile. Each slot
 * gets fresh test folders with a copy of the shipped file, which languageNames and
 * languageFilePath see. fileFormat and the row data read the source file directly.
 */
#include "profile/cds_cini.h"
#include "settings/caption_tables.h"
#include "settings/language_file.h"
#include "settings/settings_file.h"
#include "support/test_folders.h"

#include <QFile>
#include <QStringDecoder>
#include <QtTest>

#include <memory>

namespace {

// Path of Language.dll among the test sources, not the copy in the application folder.
QString shippedFile()
{
    return testsSourcePath(QStringLiteral("../data/Language.dll"));
}

} // namespace

class TestLanguageFile : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_folders = std::make_unique<TestFolders>();
        QVERIFY(m_folders->addFixture(QStringLiteral("../data/Language.dll"),
                                      QStringLiteral("Language.dll")));
    }
    void cleanup() { m_folders.reset(); }

    void fileFormat()
    {
        QFile file(shippedFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // One decoder runs over the whole file, so hasError reports any invalid UTF-8 sequence
        // anywhere in it.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        QVERIFY(!utf8.hasError());
        // CR LF line ends only.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
        // A non-ASCII word checks that accented letters come through the decoding.
        QVERIFY(text.contains(QStringLiteral("Öffnen")));

        CDS_CIni ini;
        ini.setFilename(shippedFile());
        QString version, rating;
        // Both VersionInfo keys must be present, with these values.
        QVERIFY(ini.ReadValue(QStringLiteral("VersionInfo"), QStringLiteral("VERSION"), version));
        QVERIFY(ini.ReadValue(QStringLiteral("VersionInfo"), QStringLiteral("RATING"), rating));
        QCOMPARE(version, QStringLiteral("1.0"));
        QCOMPARE(rating, QStringLiteral("0"));
    }

    void languagesOnOffer()
    {
        // The order follows the file, not the alphabet.
        QCOMPARE(languageNames(), (QStringList{"English", "Deutsch", "Français", "Español"}));
        // The section name is matched regardless of letter case, so the lowercase [versioninfo] is
        // left out as well.
        QVERIFY(m_folders->writeAppFile(QStringLiteral("Language.dll"),
                                        "[English]\r\nYes=Yes\r\n[versioninfo]\r\nVERSION=2\r\n"
                                        "[Français]\r\nYes=Oui\r\n"));
        QCOMPARE(languageNames(), (QStringList{"English", "Français"}));
        QVERIFY(QFile::remove(languageFilePath()));
        // With no file the result is an empty list rather than a failure.
        QCOMPARE(languageNames(), QStringList());
    }

    // Every key any table or message uses has a text in every language we
    // ship, and no language holds a key nothing uses.
    void everyLanguageIsComplete_data()
    {
        QTest::addColumn<QString>("language");
        // Data functions run before init(): read the shipped file directly.
        CDS_CIni ini;
        ini.setFilename(shippedFile());
        QStringList sections;
        QVERIFY(ini.Enum_SectionNames(sections));
        // One row per section except VersionInfo, so a language added to the file is checked
        // without changing the test. This comparison is case-sensitive.
        for (const QString &section : std::as_const(sections)) {
            if (section != QLatin1String("VersionInfo"))
                QTest::newRow(qPrintable(section)) << section;
        }
    }

    void everyLanguageIsComplete()
    {
        QFETCH(QString, language);
        const QStringList used = CaptionTables::allKeys();
        // The count pins the number of keys in use, so any key added to or dropped from the tables
        // shows up here.
        QCOMPARE(used.size(), 110);
        QStringList missing;
        for (const QString &key : used) {
            // A text made only of spaces counts as missing.
            if (languageText(language, key).trimmed().isEmpty())
                missing << key;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(", "))));

        CDS_CIni ini;
        // Reads the copy in the application folder, which init made from the shipped file.
        ini.setFilename(languageFilePath());
        QStringList keys, values;
        QVERIFY(ini.ReadSection(language, keys, values));
        QStringList unused;
        for (const QString &key : std::as_const(keys)) {
            if (!used.contains(key))
                unused << key;
        }
        QVERIFY2(unused.isEmpty(), qPrintable(unused.join(QLatin1String(", "))));
        // Once nothing is missing and nothing is unused, a section holding extra entries would
        // still make keys longer than used.
        QCOMPARE(keys.size(), used.size());
    }

    // Choosing English must not change any caption a window was designed with.
    void englishReproducesTheDesignedTexts()
    {
        for (const CaptionTables::Table &table : CaptionTables::tables()) {
            for (const CaptionTables::Row &row : table.rows) {
                // A row with a null builtIn has no designed caption to match, so it is skipped.
                if (row.builtIn.isNull())
                    continue;
                QString text;
                QVERIFY(composeText(row.composition, QStringLiteral("English"), text));
                // On failure the message names form.control and the composed text.
                QVERIFY2(text == row.builtIn, qPrintable(table.form + QLatin1Char('.') +
                                                         row.control + ": \"" + text + "\""));
            }
        }
        for (const CaptionTables::Message &message : CaptionTables::messages()) {
            QString composed, builtIn;
            // Sports fills the name of each message. The built-in composition runs with an empty
            // language, and both must give the same text.
            QVERIFY(composeText(message.composition, QStringLiteral("English"), composed,
                                QStringLiteral("Sports")));
            composeText(message.builtIn, QString(), builtIn, QStringLiteral("Sports"));
            QCOMPARE(composed, builtIn);
        }
    }

    void messages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");

        // The double space before the quote is part of the expected text.
        QTest::newRow("change language, English") << "English"
                                                  << "ChangeLanguage"
                                                  << "Deutsch"
                                                  << "Change Default Language: To  'Deutsch'";
        QTest::newRow("change language, German") << "Deutsch"
                                                 << "ChangeLanguage"
                                                 << "English"
                                                 << "Ändern Standard Sprache zu  'English'";
        QTest::newRow("remove list") << "English"
                                     << "RemoveList"
                                     << "Sports"
                                     << "Delete Sports From Tuneloom";
        QTest::newRow("change language, French") << "Français"
                                                 << "ChangeLanguage"
                                                 << "Español"
                                                 << "Changer par défaut Langue : à  'Español'";
        QTest::newRow("list removed, Spanish") << "Español"
                                               << "ListRemoved"
                                               << "Sports"
                                               << "Sports se ha eliminado";
        QTest::newRow("list removed, German") << "Deutsch"
                                              << "ListRemoved"
                                              << "Sports"
                                              << "Sports wurde entfernt";
        // A name holding %1 is put in once and not filled again: "100%1 Hits" gives "100%1 Hits
        // Removed".
        QTest::newRow("a name holding %1 stays as it is") << "English"
                                                          << "ListRemoved"
                                                          << "100%1 Hits"
                                                          << "100%1 Hits Removed";
        // An empty language is never written, so this row runs with no Settings.ini and still gets
        // the English text.
        QTest::newRow("no language falls back to English") << ""
                                                           << "FontRestored"
                                                           << ""
                                                           << "Default Font Restored";
        // Klingon is stored as the language but has no section, so the English text is given.
        QTest::newRow("unknown language falls back to English")
            << "Klingon"
            << "RatingRestored"
            << ""
            << "Default Content Rating Restored";
        QTest::newRow("adult warning lines")
            << "English"
            << "AdultWarning"
            << ""
            << "Warning: You Are About To Allow Adult Content.\r\n"
               "Some Channels And Updates May Not Be Suitable For Viewers Under 18.\r\n\r\n"
               "Are You 18 Or Over And Do You Wish To Continue?";
        // An id with no text gives an empty string.
        QTest::newRow("unknown message") << "English"
                                         << "Nope"
                                         << ""
                                         << "";
    }

    void messages()
    {
        QFETCH(QString, language);
        QFETCH(QString, id);
        QFETCH(QString, name);
        // Only a non-empty language is stored; the fallback row depends on nothing being written.
        if (!language.isEmpty())
            QVERIFY(SettingsFile::setLanguage(language));
        QTEST(languageMessage(id, name), "text");
    }

    void textOfTheChosenLanguage()
    {
        // With no language stored, languageText gives an empty string rather than English, unlike
        // languageMessage.
        QCOMPARE(languageText(QStringLiteral("Yes")), QString());
        QVERIFY(SettingsFile::setLanguage(QStringLiteral("Deutsch")));
        QCOMPARE(languageText(QStringLiteral("Yes")), QStringLiteral("Ja"));
        // Keys match regardless of letter case.
        QCOMPARE(languageText(QStringLiteral("yes")), QStringLiteral("Ja"));
        QCOMPARE(languageText(QStringLiteral("NoSuchKey")), QString());
    }

private:
    std::unique_ptr<TestFolders> m_folders;
};

QTEST_GUILESS_MAIN(TestLanguageFile)
#include "test_language_file.moc"
