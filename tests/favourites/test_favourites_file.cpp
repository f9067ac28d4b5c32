/*
 * Checks the favourites store and the channel-list search from outside. Each test writes, reads,
 * lists and removes entries through FavouritesFile, then compares the bytes left on disk, so the
 * file format itself is pinned down. A fresh TestFolders is made before every test function and
 * data row and dropped after it, so every test starts with no favourites file. FavouriteNames
 * supplies the key encoding and the value check the store relies on. AppError pairs error texts
 * with numbers, and findChannelByName finds a channel's stream and website in a television list.
 */
#include "favourites/favourite_names.h"
#include "favourites/favourites_file.h"
#include "support/test_folders.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing file compares
// equal to an empty one in the byte checks below.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A television list: the same name stands in two countries and in the radio
// section that the favourites never search.
const QByteArray kTvList = "[VersionInfo]\r\n"
                           "VERSION=1.0\r\n"
                           "[RADIO CHANNELS]\r\n"
                           "SIT1=News 24\r\n"
                           "URL1=http://radio.example/news\r\n"
                           "WEB1=http://radio.example\r\n"
                           "[Empty]\r\n"
                           "[UK]\r\n"
                           "SIT1=BBC One\r\n"
                           "URL1=http://uk.example/bbc1\r\n"
                           "WEB1=http://bbc.example\r\n"
                           "SIT2=News 24\r\n"
                           "URL2=http://uk.example/news\r\n"
                           "WEB2=http://news.example\r\n"
                           "[US]\r\n"
                           "SIT1=News 24\r\n"
                           "URL1=http://us.example/news\r\n"
                           "WEB1=-\r\n"
                           "NAME=Plain Key\r\n"
                           "URLX=http://us.example/plain\r\n"
                           "WEBX=N/A\r\n"
                           "SIT9=Second Last\r\n"
                           "URL9=http://us.example/cut\r\n";

// Names of a section, or "<unreadable>" when the section cannot be read.
QStringList namesOf(const QString &section)
{
    // The placeholder keeps a section that cannot be read apart from one that reads but lists
    // nothing. A section that is not there gives {"<unreadable>"}, while a section whose entries
    // were all removed gives an empty list.
    return FavouritesFile::names(section).value_or(QStringList{"<unreadable>"});
}

QStringList sectionsOf()
{
    // Same placeholder, for the list of section names.
    return FavouritesFile::sections().value_or(QStringList{"<unreadable>"});
}

} // namespace

class TestFavouritesFile : public QObject {
    Q_OBJECT
private slots:
    // init and cleanup run around every test function and every data row, so no row sees a file
    // left by another.
    void init() { m_folders = std::make_unique<TestFolders>(); }
    void cleanup() { m_folders.reset(); }

    void ordinaryNamesAreStoredUnchanged_data();
    void ordinaryNamesAreStoredUnchanged();
    void awkwardNamesRoundTrip_data();
    void awkwardNamesRoundTrip();
    void awkwardSectionNamesRoundTrip();
    void valuesWithLineBreaksAreRefused();
    void removedFavouritesReadAsAbsent();
    void rewritingKeepsTheKeyOnce();
    void longListPathsComeBackWhole();
    void missingFileHasNoSections();
    void keysStoredWithTheMarker_data();
    void keysStoredWithTheMarker();
    void sectionStoredWithTheMarker();
    void errorNumbersMatchTheirDescriptions_data();
    void errorNumbersMatchTheirDescriptions();
    void failedWritePairsDescriptionAndNumber();

    void findChannel_data();
    void findChannel();

private:
    std::unique_ptr<TestFolders> m_folders;
};

void TestFavouritesFile::ordinaryNamesAreStoredUnchanged_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "BBC One";
    QTest::newRow("percent") << "100% Hits";
    QTest::newRow("closing bracket") << "Hits ]Live";
    QTest::newRow("bracket inside") << "Radio [HD]";
    QTest::newRow("semicolon") << ";Comment Radio";
    QTest::newRow("accents") << "Télé Café — Ü";
    QTest::newRow("inner tab") << "Tab\tInside";
    QTest::newRow("single percent start") << "%Rock";
}

void TestFavouritesFile::ordinaryNamesAreStoredUnchanged()
{
    QFETCH(QString, name);
    // Because encodeKey leaves these names alone, the exact-bytes check below can hold: a header
    // line, then key=value, each ended by CR LF.
    QCOMPARE(FavouriteNames::encodeKey(name), name);
    QVERIFY(FavouritesFile::write("Web TV", name, "/apps/TV.chn"));
    // Byte for byte as the name reads: files written before keep working.
    QCOMPARE(fileBytes(FavouritesFile::path()),
             QByteArray("[Web TV]\r\n") + name.toUtf8() + "=/apps/TV.chn\r\n");
    QCOMPARE(namesOf("Web TV"), QStringList{name});
}

void TestFavouritesFile::awkwardNamesRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("equals") << "Kiss=FM";
    QTest::newRow("only equals") << "=";
    QTest::newRow("leading bracket") << "[Live] News";
    QTest::newRow("bracket section look") << "[UK]";
    QTest::newRow("leading blanks") << "  Padded";
    QTest::newRow("trailing blank") << "Padded ";
    QTest::newRow("only blanks") << "   ";
    QTest::newRow("line feed") << "Two\nLines";
    QTest::newRow("carriage return") << "Two\rLines";
    QTest::newRow("marker start") << "%%Weird";
    QTest::newRow("marker and escapes") << "%%3D=%";
    QTest::newRow("everything") << " [a=b]\r\n%% ";
}

void TestFavouritesFile::awkwardNamesRoundTrip()
{
    QFETCH(QString, name);
    // Entries on both sides show that an encoded name neither swallows nor splits the entries next
    // to it.
    QVERIFY(FavouritesFile::write("Web TV", "Before", "/apps/TV.chn"));
    QVERIFY(FavouritesFile::write("Web TV", name, "/apps/Rad.chn"));
    QVERIFY(FavouritesFile::write("Web TV", "After", "/apps/TV.chn"));

    // The file still has its one section and three entries, whatever the name.
    QCOMPARE(sectionsOf(), QStringList{"Web TV"});
    QCOMPARE(namesOf("Web TV"), (QStringList{"Before", name, "After"}));
    QCOMPARE(FavouritesFile::read("Web TV", name), QStringLiteral("/apps/Rad.chn"));
    QCOMPARE(FavouritesFile::read("Web TV", "Before"), QStringLiteral("/apps/TV.chn"));
    const QList<QByteArray> lines = fileBytes(FavouritesFile::path()).split('\n');
    // If "Two\nLines" were written raw, it would split into one more line here and give six.
    QCOMPARE(lines.size(), 5); // header, three entries, empty rest after the last CR LF

    // Removal has to find the entry under the same encoded key that write used.
    QVERIFY(FavouritesFile::remove("Web TV", name));
    QCOMPARE(namesOf("Web TV"), (QStringList{"Before", "After"}));
    QCOMPARE(FavouritesFile::read("Web TV", name), QString());
}

void TestFavouritesFile::awkwardSectionNamesRoundTrip()
{
    // Brackets, blanks and the %% marker in section names must survive, and sections() must keep
    // the order in which they were first written.
    const QStringList sections = {"Sport [HD]", "Music]", " Padded ", "Web TV", "%%x"};
    for (const QString &section : sections)
        QVERIFY(FavouritesFile::write(section, "Chan", "/apps/" + section + ".chn"));
    QCOMPARE(sectionsOf(), sections);
    for (const QString &section : sections) {
        QCOMPARE(namesOf(section), QStringList{"Chan"});
        QCOMPARE(FavouritesFile::read(section, "Chan"), "/apps/" + section + ".chn");
    }
}

void TestFavouritesFile::valuesWithLineBreaksAreRefused()
{
    QVERIFY(FavouritesFile::write("Web TV", "Good", "/apps/TV.chn"));
    const QByteArray before = fileBytes(FavouritesFile::path());
    AppError error;
    // The value holds a line break followed by what would read as a new section and key. write
    // must fail before touching the file, fill both parts of the error, and leave the earlier
    // bytes as they were.
    QVERIFY(!FavouritesFile::write("Web TV", "Bad", "/apps/x\n[Evil]\r\nk=v", &error));
    QVERIFY(error.number != 0);
    QVERIFY(!error.description.isEmpty());
    QCOMPARE(fileBytes(FavouritesFile::path()), before);
    // Only line breaks make a value unstorable: blanks at both ends and an equals sign are kept.
    QVERIFY(!FavouriteNames::isStorableValue("a\rb"));
    QVERIFY(FavouriteNames::isStorableValue(" /odd path/with = sign "));
}

void TestFavouritesFile::removedFavouritesReadAsAbsent()
{
    QVERIFY(FavouritesFile::write("Web TV", "One", "/apps/TV.chn"));
    QVERIFY(FavouritesFile::write("Web TV", "Two", "/apps/TV.chn"));
    // names() skips entries whose value is empty, so only Two stays listed once One is removed.
    QVERIFY(FavouritesFile::remove("Web TV", "One"));
    QCOMPARE(namesOf("Web TV"), QStringList{"Two"});
    QVERIFY(FavouritesFile::remove("Web TV", "Two"));
    // Every name stays in the file; the section lists nothing.
    QCOMPARE(namesOf("Web TV"), QStringList());
    QCOMPARE(fileBytes(FavouritesFile::path()), QByteArray("[Web TV]\r\nOne=\r\nTwo=\r\n"));
    // A section that is not there cannot be read at all.
    QCOMPARE(namesOf("Web Radio"), QStringList{"<unreadable>"});
}

void TestFavouritesFile::rewritingKeepsTheKeyOnce()
{
    // Kiss=FM is stored under its encoded key. After removal, the next write reuses the emptied
    // line rather than adding a second one.
    QVERIFY(FavouritesFile::write("Web TV", "Kiss=FM", "/apps/TV.chn"));
    QVERIFY(FavouritesFile::remove("Web TV", "Kiss=FM"));
    QVERIFY(FavouritesFile::write("Web TV", "Kiss=FM", "/apps/Other.chn"));
    QCOMPARE(namesOf("Web TV"), QStringList{"Kiss=FM"});
    QCOMPARE(FavouritesFile::read("Web TV", "Kiss=FM"), QStringLiteral("/apps/Other.chn"));
    // Two line feeds: one for the section header, one for the single entry.
    QCOMPARE(fileBytes(FavouritesFile::path()).count('\n'), 2);
}

void TestFavouritesFile::longListPathsComeBackWhole()
{
    // The path is 308 characters long: a slash, 300 letters and "/TV.chn". read must return it
    // uncut.
    const QString deep = "/" + QString(300, 'd') + "/TV.chn";
    QVERIFY(FavouritesFile::write("Web TV", "Deep", deep));
    QCOMPARE(FavouritesFile::read("Web TV", "Deep"), deep);
}

void TestFavouritesFile::keysStoredWithTheMarker_data()
{
    // Keys a file written elsewhere may hold: only the program's own escaped
    // form is decoded, anything else is the channel's name as it stands.
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("escape of a plain letter") << QByteArray("%%41bc") << "%%41bc";
    QTest::newRow("broken escape") << QByteArray("%%zz") << "%%zz";
    QTest::newRow("marker alone") << QByteArray("%%") << "%%";
    QTest::newRow("marker and words") << QByteArray("%%Weird") << "%%Weird";
    // Only "%%Kiss%3DFM" both starts with the marker and decodes to something else; the other rows
    // read back byte for byte.
    QTest::newRow("the program's own escape") << QByteArray("%%Kiss%3DFM") << "Kiss=FM";
}

void TestFavouritesFile::keysStoredWithTheMarker()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    // The file is written directly, not through FavouritesFile, so each key is in whatever form
    // another writer left it.
    QVERIFY(m_folders->writeAppFile(QStringLiteral("Favourites.fav"),
                                    "[Web TV]\r\nBefore=/apps/TV.chn\r\n" + stored +
                                        "=/apps/Rad.chn\r\n"));
    QCOMPARE(namesOf("Web TV"), (QStringList{"Before", shown}));
    // Connect and remove find the entry by the form it is stored in.
    QCOMPARE(FavouritesFile::read("Web TV", shown), QStringLiteral("/apps/Rad.chn"));
    QVERIFY(FavouritesFile::remove("Web TV", shown));
    QCOMPARE(namesOf("Web TV"), QStringList{"Before"});
    // Removal keeps the key in its stored form and only empties the value.
    QCOMPARE(fileBytes(FavouritesFile::path()),
             "[Web TV]\r\nBefore=/apps/TV.chn\r\n" + stored + "=\r\n");
    // Adding it again rewrites the same line.
    QVERIFY(FavouritesFile::write("Web TV", shown, "/apps/TV.chn"));
    QCOMPARE(fileBytes(FavouritesFile::path()),
             "[Web TV]\r\nBefore=/apps/TV.chn\r\n" + stored + "=/apps/TV.chn\r\n");
}

void TestFavouritesFile::sectionStoredWithTheMarker()
{
    // A section header starting with the marker is taken as it stands, like the keys in the
    // previous test.
    QVERIFY(m_folders->writeAppFile(QStringLiteral("Favourites.fav"),
                                    "[%%Sport]\r\nGoal=/apps/Sport.chn\r\n"));
    QCOMPARE(sectionsOf(), QStringList{"%%Sport"});
    QCOMPARE(namesOf("%%Sport"), QStringList{"Goal"});
    QCOMPARE(FavouritesFile::read("%%Sport", "Goal"), QStringLiteral("/apps/Sport.chn"));
    QVERIFY(FavouritesFile::remove("%%Sport", "Goal"));
    // Removal empties the value under the same header.
    QCOMPARE(fileBytes(FavouritesFile::path()), QByteArray("[%%Sport]\r\nGoal=\r\n"));
}

void TestFavouritesFile::errorNumbersMatchTheirDescriptions_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("number");
    // Each row pairs a description with the number fromDescription must give. The last description
    // is not in the table, so it gets the default passed in, ErrorNumber::PathFileAccess, which
    // the second row shows to be 75.
    QTest::newRow("permission denied") << "Permission denied" << 70;
    QTest::newRow("path/file access") << "Path/File access error" << 75;
    QTest::newRow("disk full") << "Disk full" << 61;
    QTest::newRow("path not found") << "Path not found" << 76;
    QTest::newRow("device") << "Device I/O error" << 57;
    QTest::newRow("not a standard text") << "Too many open files" << 75;
}

void TestFavouritesFile::errorNumbersMatchTheirDescriptions()
{
    QFETCH(QString, description);
    QFETCH(int, number);
    const AppError error = AppError::fromDescription(description, ErrorNumber::PathFileAccess);
    QCOMPARE(error.number, number);
    QCOMPARE(error.description, description);
}

void TestFavouritesFile::failedWritePairsDescriptionAndNumber()
{
    // The favourites file cannot be written: a folder stands in its place.
    QVERIFY(QDir(m_folders->appDir()).mkdir(QStringLiteral("Favourites.fav")));
    AppError error;
    QVERIFY(!FavouritesFile::write("Web TV", "Chan", "/apps/TV.chn", &error));
    QVERIFY(!error.description.isEmpty());
    // Mapping the reported description back must give the reported number. With -1 as the default,
    // a description outside the table would pass only if the write also reported -1.
    QCOMPARE(AppError::fromDescription(error.description, -1).number, error.number);
}

void TestFavouritesFile::missingFileHasNoSections()
{
    QVERIFY(!FavouritesFile::exists());
    // With no file, sections() gives an empty optional rather than an empty list, and read gives
    // an empty string.
    QVERIFY(!FavouritesFile::sections());
    QCOMPARE(FavouritesFile::read("Web TV", "x"), QString());
}

void TestFavouritesFile::findChannel_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("stream");
    QTest::addColumn<QString>("website");
    using O = ChannelSearch::Outcome;
    // The outcome goes through the data column as an int and is compared as an int.
    QTest::newRow("first section") << "BBC One" << int(O::Found) << "http://uk.example/bbc1"
                                   << "http://bbc.example";
    // The radio section comes first in the file but is never searched, and
    // the earlier country wins over the later one.
    QTest::newRow("first occurrence, radio skipped")
        << "News 24" << int(O::Found) << "http://uk.example/news"
        << "http://news.example";
    // The search matches the value after the equals sign whatever the key is, and the two lines
    // after the match give stream and website. So NAME, URLX and WEBX answer just as SIT, URL and
    // WEB do.
    QTest::newRow("key not looked at") << "Plain Key" << int(O::Found) << "http://us.example/plain"
                                       << "N/A";
    QTest::newRow("exact case only") << "bbc one" << int(O::NotFound) << ""
                                     << "";
    QTest::newRow("not there") << "Nowhere" << int(O::NotFound) << ""
                               << "";
    // "Second Last" has one line after it and the last line has none. Neither leaves two address
    // lines to read, so these rows expect Failed rather than NotFound.
    QTest::newRow("second-last line") << "Second Last" << int(O::Failed) << ""
                                      << "";
    QTest::newRow("last line") << "http://us.example/cut" << int(O::Failed) << ""
                               << "";
}

void TestFavouritesFile::findChannel()
{
    QFETCH(QString, name);
    QFETCH(int, outcome);
    QFETCH(QString, stream);
    QFETCH(QString, website);
    // The list is written again for every row, since each row starts with new folders.
    QVERIFY(m_folders->writeAppFile("TV.chn", kTvList));
    const ChannelSearch found = findChannelByName(m_folders->appFile("TV.chn"), name);
    QCOMPARE(int(found.outcome), outcome);
    QCOMPARE(found.address.stream, stream);
    QCOMPARE(found.address.website, website);
    // A failed search carries an error number, and the rows expect 9 both for a list that ends too
    // soon and for one that is missing.
    if (found.outcome == ChannelSearch::Outcome::Failed)
        QCOMPARE(found.error.number, 9);

    // A list file that is gone fails the same way.
    const ChannelSearch gone = findChannelByName(m_folders->appFile("Gone.chn"), name);
    QCOMPARE(gone.outcome, ChannelSearch::Outcome::Failed);
    QCOMPARE(gone.error.number, 9);
}

// No widgets are made, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestFavouritesFile)
#include "test_favourites_file.moc"
