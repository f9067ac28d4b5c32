/*
 * Qt Test suite for CDS_CIni that writes raw bytes into a fresh temporary app folder through
 * TestFolders, points a CDS_CIni at the file, and checks what ReadValue, ReadSection,
 * Enum_SectionNames, WriteValue and WriteSection return, what they put in their out-parameters,
 * and what LastErrorDescription reports. init clears the shared ProfileCache and builds new
 * folders before every test function and data row, and cleanup drops them, so no test sees
 * another's files or cached parses. Data-driven tests pair a _data function that declares columns
 * and adds rows with a body that QFETCHes them. Failure tests fill out-parameters with a sentinel
 * to prove a failed call left them alone, and cache tests compare
 * ProfileCache::shared().parseCount() before and after to count how often a file is parsed.
 */
#include "profile/cds_cini.h"
#include "profile/profile_cache.h"
#include "support/test_folders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStringEncoder>
#include <QtTest>

#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Text that LastErrorDescription must give after a read that finds nothing; tests compare it
// character for character, so it has to match what CDS_CIni reports exactly.
const QString unknownError = QStringLiteral("An unknown error has occured");
// Placed in every out-parameter before a call; if it is still there afterwards, the call did not
// assign that output.
const QString sentinel = QStringLiteral("unchanged");

// One entry per public operation, so a single data row can name which call a shared failure test
// makes; rows store it as int and the body casts it back.
enum class Op { ReadValue, ReadSection, WriteValue, WriteSection, EnumSections };

// Runs one operation with out-parameters holding a sentinel, and checks that
// a failure left them exactly as passed.
bool runOp(CDS_CIni &ini, Op op, bool *outputsUntouched)
{
    // Each output begins as the sentinel. values gets two entries and keys one, so a call that
    // cleared, resized or replaced either list changes it and is caught.
    QString value = sentinel;
    QStringList keys{sentinel};
    QStringList values{sentinel, sentinel};
    QStringList names{sentinel};
    // Write operations touch none of the locals, so for them the untouched flag comes out true
    // whatever the call did.
    bool ok = false;
    switch (op) {
    case Op::ReadValue:
        ok = ini.ReadValue("A", "k", value);
        break;
    case Op::ReadSection:
        ok = ini.ReadSection("A", keys, values);
        break;
    case Op::WriteValue:
        ok = ini.WriteValue("A", "k", "v");
        break;
    case Op::WriteSection:
        ok = ini.WriteSection("A", {"k"}, {"v"});
        break;
    case Op::EnumSections:
        ok = ini.Enum_SectionNames(names);
        break;
    }
    *outputsUntouched = value == sentinel && keys == QStringList{sentinel} &&
                        values == QStringList{sentinel, sentinel} && names == QStringList{sentinel};
    // Returns the call's own result; the caller decides whether failure was expected and reads
    // outputsUntouched separately.
    return ok;
}

// Adds one row per operation, named "prefix Name", with the Op as int; the calling _data function
// must have declared an int column named op first.
void addOpRows(const char *prefix)
{
    // ReadValue through Enum_SectionNames in enum order; the order only sets the row order, not
    // which op each row runs.
    const std::pair<const char *, Op> ops[] = {{"ReadValue", Op::ReadValue},
                                               {"ReadSection", Op::ReadSection},
                                               {"WriteValue", Op::WriteValue},
                                               {"WriteSection", Op::WriteSection},
                                               {"Enum_SectionNames", Op::EnumSections}};
    for (const auto &[name, op] : ops)
        QTest::addRow("%s %s", prefix, name) << int(op);
}

// UTF-16LE with its byte-order mark.
QByteArray utf16le(const char16_t *text)
{
    // Encodes with no byte-order mark, so one is prepended by hand on the next line.
    QStringEncoder encoder(QStringConverter::Utf16LE);
    // FF FE comes first, then two bytes per code unit, low byte first; u"[A]" becomes FF FE, then
    // '[' 00, 'A' 00, ']' 00.
    return "\xFF\xFE" + QByteArray(encoder(QString::fromUtf16(text)));
}

// Builds one section of channel entries, three CRLF-ended lines per channel (SITn, URLn, WEBn), so
// a section of N channels has 3N keys; channels = 2 gives a header plus six lines.
QByteArray channelSection(const QByteArray &name, int channels)
{
    // Every line, header included, ends in CR LF, so sections can be concatenated without a
    // separator.
    QByteArray out = "[" + name + "]\r\n";
    for (int i = 1; i <= channels; ++i) {
        const QByteArray n = QByteArray::number(i);
        out += "SIT" + n + "=Channel " + n + "\r\nURL" + n + "=http://stream.example/" + n +
               "\r\nWEB" + n + "=http://www.example/" + n + "\r\n";
    }
    return out;
}

// Makes a file or folder writable again when a test ends, so the temporary
// folder can be removed.
struct PermissionRestorer {
    // File or folder whose permissions were changed by the test.
    QString path;
    // Permissions captured before the change; the destructor puts these back.
    QFile::Permissions permissions;
    // Runs on every exit from the enclosing test, including the early return a failed QVERIFY
    // makes, so cleanup can still remove the folder.
    ~PermissionRestorer() { QFile::setPermissions(path, permissions); }
};

} // namespace

// Each private slot is a test that QtTest runs in declaration order, with a matching _data slot
// supplying rows where one exists; the helpers below all resolve names inside m_folders' app
// folder.
class TestCdsCini : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function, and before each row of a data-driven one.
    void init();
    // QtTest calls this after each test function or row, after the test's own locals such as
    // PermissionRestorer have been destroyed.
    void cleanup();

    void readValue_data();
    void readValue();
    void readValueNeverSplitsACharacter();
    void readSection_data();
    void readSection();
    void readSectionReadsEveryLineOfABigSection();
    void readSectionAndReadValueAgree();
    void enumSectionNames_data();
    void enumSectionNames();
    void enumSectionNamesListsManySections();
    void windows1252_data();
    void windows1252();

    void emptyFilenameFailsAtOnce_data();
    void emptyFilenameFailsAtOnce();
    void unreadablePathFails_data();
    void unreadablePathFails();

    void writeValue_data();
    void writeValue();
    void writeValueRefusesTextThatWouldBreakTheFile_data();
    void writeValueRefusesTextThatWouldBreakTheFile();
    void writeChangesNoOtherEntry_data();
    void writeChangesNoOtherEntry();
    void halfSurrogateRefusedInAnEightBitFile();
    void writeRemovesOwnStaleTemporaryFiles();
    void writeSection_data();
    void writeSection();
    void writeSectionWithMismatchedListsWritesNothing();
    void writeIntoAMissingFolderFails();
    void failedWriteLeavesTheOldFile_data();
    void failedWriteLeavesTheOldFile();
    void writeKeepsModeAndLinks();

    void repeatedReadsDoNotParseAgain();
    void ownWritesNeedNoParse();
    void readSeesWriteOfAnotherAccessor();
    void readSeesInPlaceRewriteOfTheSameSize();
    void readSeesFileReplacedByRename();
    void readSeesDeletedFile();
    void manyFilesStayCorrect();

    void badInputNeverBreaks_data();
    void badInputNeverBreaks();

private:
    // Names such as "nofolder/missing.ini" are passed through, so tests can point at paths below
    // the app folder that do not exist.
    QString path(const QString &name) const { return m_folders->appFile(name); }
    // Returns false if TestFolders could not write the file; callers wrap it in QVERIFY.
    bool put(const QString &name, const QByteArray &content) const;
    QByteArray contents(const QString &name) const;
    CDS_CIni iniFor(const QString &name) const;

    // Recreated by init and dropped by cleanup, so every row starts with an empty app folder.
    std::unique_ptr<TestFolders> m_folders;
};

void TestCdsCini::init()
{
    // The cache is reached through shared(), so entries and parse counts from the previous test
    // would otherwise carry over into this one.
    ProfileCache::shared().clear();
    m_folders = std::make_unique<TestFolders>();
}

void TestCdsCini::cleanup()
{
    // Drops this test's folders; any permission changes have already been undone by
    // PermissionRestorer when the test function returned.
    m_folders.reset();
}

bool TestCdsCini::put(const QString &name, const QByteArray &content) const
{
    return m_folders->writeAppFile(name, content);
}

QByteArray TestCdsCini::contents(const QString &name) const
{
    QFile file(path(name));
    // "<missing>" stands out from an empty file's empty array, so a comparison against expected
    // bytes fails visibly when the file is absent.
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

CDS_CIni TestCdsCini::iniFor(const QString &name) const
{
    // Returned by value, so CDS_CIni must be copyable or movable; each call yields an accessor
    // independent of any other made for the same name.
    CDS_CIni ini;
    ini.setFilename(path(name));
    return ini;
}

// ---------------------------------------------------------------- reading

void TestCdsCini::readValue_data()
{
    // Raw file bytes, the section and key asked for, the expected return value and the expected
    // text; value is ignored when ok is false.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("value");

    // 300 characters, past the 254-character limit the "value cut to 254" row checks.
    const QByteArray longValue(300, 'x');
    QTest::newRow("plain") << QByteArray("[A]\r\nk=v\r\n") << "A"
                           << "k" << true << "v";
    // Section names match without regard to case.
    QTest::newRow("section case") << QByteArray("[Uk]\r\nk=v\r\n") << "uK"
                                  << "k" << true << "v";
    // Key names match without regard to case.
    QTest::newRow("key case") << QByteArray("[A]\r\nSit1=v\r\n") << "A"
                              << "sIT1" << true << "v";
    // The first line whose key matches wins, even when a later line differs only in case.
    QTest::newRow("first of a repeated key") << QByteArray("[A]\r\nk=1\r\nK=2\r\n") << "A"
                                             << "k" << true << "1";
    // Only the first section with a given name is searched; its k=1 is found before the [a]
    // section's k=2.
    QTest::newRow("first section of a name wins")
        << QByteArray("[A]\r\nk=1\r\n[a]\r\nk=2\r\nx=3\r\n") << "A"
        << "k" << true << "1";
    // x exists only in the later same-named section, and that section is never searched, so the
    // read fails.
    QTest::newRow("later section of the same name is not searched")
        << QByteArray("[A]\r\nk=1\r\n[a]\r\nx=3\r\n") << "A"
        << "x" << false << "";
    // The line splits at its first '=' only, so later '=' signs stay in the value.
    QTest::newRow("value holds =") << QByteArray("[A]\r\nk=a=b=\r\n") << "A"
                                   << "k" << true << "a=b=";
    // Blanks around '[', ']', the key and '=' are dropped for the names, but the value keeps its
    // leading and trailing spaces.
    QTest::newRow("blanks: names trimmed, value as written")
        << QByteArray(" [ A ] \r\n\t k \t=  v  \r\n") << "A"
        << "k" << true << "  v  ";
    // The caller's section and key are trimmed too before comparing.
    QTest::newRow("blanks in the caller's names") << QByteArray("[A]\r\nk=v\r\n") << " A "
                                                  << " k " << true << "v";
    // An empty value counts as not found: the call fails and the output keeps the sentinel.
    QTest::newRow("empty value") << QByteArray("[A]\r\nk=\r\n") << "A"
                                 << "k" << false << "";
    // The search stops at the first k line even though it is empty, so the later k=2 is never
    // reached.
    QTest::newRow("empty value, then the key again") << QByteArray("[A]\r\nk=\r\nk=2\r\n") << "A"
                                                     << "k" << false << "";
    QTest::newRow("missing key") << QByteArray("[A]\r\nk=v\r\n") << "A"
                                 << "x" << false << "";
    QTest::newRow("missing section") << QByteArray("[A]\r\nk=v\r\n") << "B"
                                     << "k" << false << "";
    QTest::newRow("key of another section") << QByteArray("[A]\r\nx=1\r\n[B]\r\nk=v\r\n") << "A"
                                            << "k" << false << "";
    // Lines before the first header belong to no section and cannot be found.
    QTest::newRow("lines before the first section") << QByteArray("k=v\r\n[A]\r\nx=1\r\n") << "A"
                                                    << "k" << false << "";
    // A line without '=' is skipped rather than taken as a key, so the following k=v is found.
    QTest::newRow("line without = is no key") << QByteArray("[A]\r\nk\r\nk=v\r\n") << "A"
                                              << "k" << true << "v";
    // Keys must match whole; k does not match key.
    QTest::newRow("key prefix is not the key") << QByteArray("[A]\r\nkey=v\r\n") << "A"
                                               << "k" << false << "";
    // LF alone, CR alone and CR LF each end a line.
    QTest::newRow("LF only") << QByteArray("[A]\nx=1\nk=v\n") << "A"
                             << "k" << true << "v";
    QTest::newRow("CR only") << QByteArray("[A]\rx=1\rk=v\r") << "A"
                             << "k" << true << "v";
    QTest::newRow("no final newline") << QByteArray("[A]\r\nk=v") << "A"
                                      << "k" << true << "v";
    QTest::newRow("blank lines") << QByteArray("\r\n[A]\r\n\r\n  \r\nk=v\r\n\r\n") << "A"
                                 << "k" << true << "v";
    // A file without a byte-order mark is read as UTF-8 where its bytes allow.
    QTest::newRow("UTF-8") << QByteArray("[A]\r\nk=Caf\xC3\xA9 \xE2\x82\xAC\r\n") << "A"
                           << "k" << true << QString::fromUtf8("Café €");
    QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBF[A]\r\nk=v\r\n") << "A"
                               << "k" << true << "v";
    // With an FF FE mark the rest is read as UTF-16LE; here the file has no final line break.
    QTest::newRow("UTF-16LE BOM") << utf16le(u"[A]\r\nk=\u00E9") << "A"
                                  << "k" << true << QString::fromUtf8("é");
    // A stray byte on one line does not stop the next line being read as UTF-8.
    QTest::newRow("UTF-8 line beside a stray byte")
        << QByteArray("[A]\r\nbad=x\xE9y\r\nk=Caf\xC3\xA9\r\n") << "A"
        << "k" << true << QString::fromUtf8("Café");
    // The UTF-8 mark still leaves each line decoded on its own, so the bad line does not spoil k.
    QTest::newRow("UTF-8 BOM with a stray byte elsewhere")
        << QByteArray("\xEF\xBB\xBF[A]\r\nk=Gr\xC3\xBC\xC3\x9F"
                      "e\r\nbad=\xFF\r\n")
        << "A"
        << "k" << true << QString::fromUtf8("Grüße");
    // Bytes that are not valid UTF-8 are read as Windows-1252, and non-ASCII section names still
    // compare without regard to case, so FRANÇE finds the Françe section.
    QTest::newRow("Windows-1252") << QByteArray("[Fran\xE7"
                                                "e]\r\nk=Caf\xE9 \x80\r\n")
                                  << QString::fromUtf8("FRANÇE") << "k" << true
                                  << QString::fromUtf8("Café €");
    // Case folding of keys covers non-ASCII letters.
    QTest::newRow("non-ASCII key case") << QByteArray("[A]\r\n\xC3\x89T\xC3\x89=v\r\n") << "A"
                                        << QString::fromUtf8("été") << true << "v";
    // ReadValue returns at most 254 characters; the 300-character value comes back cut to its
    // first 254.
    QTest::newRow("value cut to 254") << QByteArray("[A]\r\nk=" + longValue + "\r\n") << "A"
                                      << "k" << true << QString(254, 'x');
    // A value of exactly 254 characters, with no final line break, comes back whole.
    QTest::newRow("value of 254 kept") << QByteArray("[A]\r\nk=" + longValue.left(254)) << "A"
                                       << "k" << true << QString(254, 'x');
    // A header missing its ']' still opens a section named by the rest of the line.
    QTest::newRow("[ without ]") << QByteArray("[A\r\nk=v\r\n") << "A"
                                 << "k" << true << "v";
    // Text after ']' is ignored when reading the section name.
    QTest::newRow("text after ]") << QByteArray("[A] old\r\nk=v\r\n") << "A"
                                  << "k" << true << "v";
    // A line starting with '=' has an empty key, which an empty key argument matches.
    QTest::newRow("empty key") << QByteArray("[A]\r\n=v\r\n") << "A"
                               << "" << true << "v";
    // No content means no section, so the read fails.
    QTest::newRow("empty file") << QByteArray() << "A"
                                << "k" << false << "";
}

void TestCdsCini::readValue()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, ok);
    QFETCH(QString, value);

    // Each row writes its own t.ini; init left the folder empty, so nothing from an earlier row
    // remains.
    QVERIFY(put("t.ini", content));
    CDS_CIni ini = iniFor("t.ini");
    QString out = sentinel;
    QCOMPARE(ini.ReadValue(section, key, out), ok);
    // On failure the out-parameter must still hold the sentinel, not an empty string.
    QCOMPARE(out, ok ? value : sentinel);
    // Success clears the error text; any failed lookup reports the generic unknownError text
    // rather than a more specific message.
    QCOMPARE(ini.LastErrorDescription(), ok ? QString() : unknownError);
}

// 253 ASCII characters are followed by a four-byte UTF-8 sequence that decodes to two UTF-16 code
// units, so a cut at 254 would fall between them; the whole character and everything after it are
// dropped, leaving 253 characters.
void TestCdsCini::readValueNeverSplitsACharacter()
{
    QVERIFY(put("t.ini", "[A]\r\nk=" + QByteArray(253, 'x') + "\xF0\x9F\x93\xBA tail\r\n"));
    CDS_CIni ini = iniFor("t.ini");
    QString out;
    QVERIFY(ini.ReadValue("A", "k", out));
    QCOMPARE(out, QString(253, 'x'));
}

void TestCdsCini::readSection_data()
{
    // keys and values are the exact lists expected afterwards, including after a failure.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("values");

    // What both lists should still hold after a call that is expected to leave them alone.
    const QStringList untouched{sentinel};
    // Lookup ignores case, entries come in file order, and reading stops at the next header.
    QTest::newRow("file order") << QByteArray("[A]\r\nb=2\r\na=1\r\n[B]\r\nc=3\r\n") << "a" << true
                                << QStringList{"b", "a"} << QStringList{"2", "1"};
    // Every line is returned, repeated keys included, each key spelled as in the file.
    QTest::newRow("repeated key kept") << QByteArray("[A]\r\nk=1\r\nK=2\r\nk=3") << "A" << true
                                       << QStringList{"k", "K", "k"} << QStringList{"1", "2", "3"};
    QTest::newRow("two =") << QByteArray("[A]\r\nk=a=b\r\n") << "A" << true << QStringList{"k"}
                           << QStringList{"a=b"};
    // A line without '=' makes the call fail, yet the lists are still replaced: entries read
    // before it, plus an empty key and value for the broken line, and nothing after it.
    QTest::newRow("second line without =") << QByteArray("[A]\r\nk=1\r\nbroken\r\nx=2\r\n") << "A"
                                           << false << QStringList{"k", ""} << QStringList{"1", ""};
    // When the first entry is broken, both lists hold one empty string.
    QTest::newRow("first line without =") << QByteArray("[A]\r\nbroken\r\nx=2\r\n") << "A" << false
                                          << QStringList{""} << QStringList{""};
    // Blank lines are skipped, but an empty value such as x= is kept, unlike ReadValue, which
    // fails on it.
    QTest::newRow("blank lines skipped")
        << QByteArray("[A]\r\n\r\nk=1\r\n   \r\nx=\r\n\r\n[B]\r\n") << "A" << true
        << QStringList{"k", "x"} << QStringList{"1", ""};
    QTest::newRow("blanks: key trimmed, value as written")
        << QByteArray("[ A ]\r\n  k = v \r\n") << "A" << true << QStringList{"k"}
        << QStringList{" v "};
    // ReadSection does not apply ReadValue's 254-character cut.
    QTest::newRow("long value not cut")
        << QByteArray("[A]\r\nk=" + QByteArray(400, 'y')) << "A" << true << QStringList{"k"}
        << QStringList{QString(400, 'y')};
    QTest::newRow("LF only, no final newline") << QByteArray("[A]\nk=1\nj=2") << "A" << true
                                               << QStringList{"k", "j"} << QStringList{"1", "2"};
    // As in ReadValue, only the first section of a name is read.
    QTest::newRow("first section of a name") << QByteArray("[A]\r\nk=1\r\n[a]\r\nk=2\r\n") << "A"
                                             << true << QStringList{"k"} << QStringList{"1"};
    // A section with no entries fails and leaves both lists untouched.
    QTest::newRow("empty section")
        << QByteArray("[A]\r\n[B]\r\nk=1\r\n") << "A" << false << untouched << untouched;
    QTest::newRow("section of blank lines")
        << QByteArray("[A]\r\n\r\n \r\n[B]\r\nk=1\r\n") << "A" << false << untouched << untouched;
    QTest::newRow("missing section")
        << QByteArray("[A]\r\nk=1\r\n") << "B" << false << untouched << untouched;
    // Even an empty section name finds nothing when the file has no headers.
    QTest::newRow("file without sections")
        << QByteArray("k=1\r\n") << "" << false << untouched << untouched;
}

void TestCdsCini::readSection()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(bool, ok);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, values);

    QVERIFY(put("t.ini", content));
    CDS_CIni ini = iniFor("t.ini");
    // Both lists begin as a single sentinel, so the untouched rows expect exactly that.
    QStringList outKeys{sentinel};
    QStringList outValues{sentinel};
    QCOMPARE(ini.ReadSection(section, outKeys, outValues), ok);
    QCOMPARE(outKeys, keys);
    QCOMPARE(outValues, values);
    // The error text follows the same rule as in ReadValue.
    QCOMPARE(ini.LastErrorDescription(), ok ? QString() : unknownError);
}

void TestCdsCini::readSectionReadsEveryLineOfABigSection()
{
    // 15,000 lines, far beyond a 32,767-character block.
    QVERIFY(put("big.chn", "[VersionInfo]\r\nVERSION=1\r\n" + channelSection("UK", 5000) +
                               channelSection("US", 3)));
    // The VersionInfo section before UK and the US section after it must not add to or cut the UK
    // entries.
    CDS_CIni ini = iniFor("big.chn");
    QStringList keys, values;
    QVERIFY(ini.ReadSection("UK", keys, values));
    // 5,000 channels at three entries each give 15,000 keys.
    QCOMPARE(keys.size(), 15000);
    QCOMPARE(values.size(), 15000);
    // Each channel occupies indices 3i, 3i+1 and 3i+2 for SIT, URL and WEB; for i = 0 that is SIT1
    // at 0 and WEB1 at 2.
    for (int i = 0; i < 5000; ++i) {
        const QString n = QString::number(i + 1);
        QCOMPARE(keys[3 * i], "SIT" + n);
        QCOMPARE(values[3 * i], "Channel " + n);
        QCOMPARE(keys[3 * i + 2], "WEB" + n);
    }
    // The final entry, WEB5000, shows the section was read to its end.
    QCOMPARE(values.last(), QString("http://www.example/5000"));
}

void TestCdsCini::readSectionAndReadValueAgree()
{
    // The header's padding, a tab-separated key, an empty value, a repeated key and a value
    // containing '=' all appear in one section.
    QVERIFY(put("t.ini", "[ Mixed ]\r\n a = 1 \r\nB\t=\t2\r\n c=\r\n a=again\r\n d = x=y \r\n"));
    CDS_CIni ini = iniFor("t.ini");
    QStringList keys, values;
    QVERIFY(ini.ReadSection("mixed", keys, values));
    QCOMPARE(keys, (QStringList{"a", "B", "c", "a", "d"}));
    // ReadValue returns only the first line of a key, so later repeats of a key, compared in lower
    // case, are skipped.
    QSet<QString> seen;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (seen.contains(keys[i].toLower()))
            continue;
        seen.insert(keys[i].toLower());
        // Starts empty, so for the empty c the failed ReadValue leaves it empty and it still
        // equals values[i].
        QString value;
        // An empty value makes ReadValue fail, so the expected result is whether ReadSection found
        // a non-empty value.
        QCOMPARE(ini.ReadValue("Mixed", keys[i], value), !values[i].isEmpty());
        QCOMPARE(value, values[i]);
    }
}

void TestCdsCini::enumSectionNames_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("names");

    // Lines before the first header are ignored, headers may be indented, and names are trimmed
    // and listed in file order.
    QTest::newRow("file order, trimmed")
        << QByteArray("k=0\r\n[ UK ]\r\nk=1\r\n[Austria]\r\n  [Zimbabwe]\r\n") << true
        << QStringList{"UK", "Austria", "Zimbabwe"};
    // Names are listed every time they appear, each as spelled, with no merging of same-named
    // sections.
    QTest::newRow("repeated names listed")
        << QByteArray("[A]\r\n[B]\r\n[a]\r\n") << true << QStringList{"A", "B", "a"};
    QTest::newRow("no final newline") << QByteArray("[A]\n[B]") << true << QStringList{"A", "B"};
    // A lone '[' yields one empty name, and the call still succeeds.
    QTest::newRow("[ alone") << QByteArray("[\r\n") << true << QStringList{""};
    // With no header at all the call fails and the list keeps its sentinel.
    QTest::newRow("no sections") << QByteArray("k=1\r\nplain\r\n") << false
                                 << QStringList{sentinel};
    QTest::newRow("empty file") << QByteArray() << false << QStringList{sentinel};
}

void TestCdsCini::enumSectionNames()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, ok);
    QFETCH(QStringList, names);

    QVERIFY(put("t.ini", content));
    CDS_CIni ini = iniFor("t.ini");
    QStringList out{sentinel};
    QCOMPARE(ini.Enum_SectionNames(out), ok);
    QCOMPARE(out, names);
    QCOMPARE(ini.LastErrorDescription(), ok ? QString() : unknownError);
}

void TestCdsCini::enumSectionNamesListsManySections()
{
    // About 100,000 characters of names.
    QByteArray content;
    QStringList expected;
    // 2,000 sections, all named in ASCII so Latin-1 conversion gives the expected text.
    for (int i = 0; i < 2000; ++i) {
        const QByteArray name = "Section number " + QByteArray::number(i) + " of many, many more";
        content += "[" + name + "]\r\nk=v\r\n";
        expected << QString::fromLatin1(name);
    }
    QVERIFY(put("t.ini", content));
    CDS_CIni ini = iniFor("t.ini");
    QStringList names;
    QVERIFY(ini.Enum_SectionNames(names));
    // Every name must come back in order, none lost or cut however long the combined list grows.
    QCOMPARE(names, expected);
}

void TestCdsCini::windows1252_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // Each row gives bytes that are not valid UTF-8 and the text they must read as.
    QTest::newRow("e acute") << QByteArray("\xE9") << QString(QChar(0xE9));
    QTest::newRow("euro") << QByteArray("\x80") << QString(QChar(0x20AC));
    QTest::newRow("quotes") << QByteArray("\x93q\x94") << QString::fromUtf8("“q”");
    QTest::newRow("trade mark, Y diaeresis") << QByteArray("\x99\x9F") << QString::fromUtf8("™Ÿ");
    // A byte with no Windows-1252 character is kept as the code point of the same number.
    QTest::newRow("unassigned byte") << QByteArray("\x81") << QString(QChar(0x81));
    QTest::newRow("y diaeresis") << QByteArray("\xFF") << QString(QChar(0xFF));
    // One stray byte makes its whole line Windows-1252.
    QTest::newRow("mixed with UTF-8 bytes")
        << QByteArray("\xC3\xA9\xE9") << QString::fromUtf8("Ã©é");
}

// Every row's bytes form the value of k in section A, and the read must decode them to exactly the
// expected text.
void TestCdsCini::windows1252()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    QVERIFY(put("t.ini", "[A]\r\nk=" + bytes + "\r\n"));
    CDS_CIni ini = iniFor("t.ini");
    QString value;
    QVERIFY(ini.ReadValue("A", "k", value));
    QCOMPARE(value, text);
}

// ---------------------------------------------------------------- failures

void TestCdsCini::emptyFilenameFailsAtOnce_data()
{
    // The only column; every row is one operation.
    QTest::addColumn<int>("op");
    addOpRows("empty filename:");
}

void TestCdsCini::emptyFilenameFailsAtOnce()
{
    QFETCH(int, op);
    // Default-constructed, so no filename has been set.
    CDS_CIni ini;
    QCOMPARE(ini.filename(), QString());
    // No call has failed yet, so there is no error text.
    QCOMPARE(ini.LastErrorDescription(), QString());
    bool untouched = false;
    // Every operation, reads and writes alike, must fail without touching its outputs.
    QVERIFY(!runOp(ini, Op(op), &untouched));
    QVERIFY(untouched);
    QCOMPARE(ini.LastErrorDescription(), QString("No filename specified"));
    // No file or folder may appear in the app folder, so a write with no filename creates nothing.
    QCOMPARE(QDir(m_folders->appDir()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
}

void TestCdsCini::unreadablePathFails_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("description");

    // Adds one row per operation for a given path and expected error; writes is false only where a
    // write would succeed, as for a missing file, which a write creates.
    const auto addRows = [](const char *what, const QString &file, const QString &description,
                            bool writes) {
        const std::pair<const char *, Op> ops[] = {{"ReadValue", Op::ReadValue},
                                                   {"ReadSection", Op::ReadSection},
                                                   {"Enum_SectionNames", Op::EnumSections},
                                                   {"WriteValue", Op::WriteValue},
                                                   {"WriteSection", Op::WriteSection}};
        for (const auto &[name, op] : ops) {
            if (writes || (op != Op::WriteValue && op != Op::WriteSection))
                QTest::addRow("%s: %s", what, name) << int(op) << file << description;
        }
    };
    // A missing file in an existing folder fails reads with File not found.
    addRows("missing file", "missing.ini", "File not found", false);
    // A missing folder fails every operation, writes included, with Path not found.
    addRows("missing folder", "nofolder/missing.ini", "Path not found", true);
    // A folder used as the filename fails every operation, with or without a trailing slash.
    addRows("folder as filename", "folder", "Path/File access error", true);
    addRows("folder as filename, trailing /", "folder/", "Path/File access error", true);
}

void TestCdsCini::unreadablePathFails()
{
    QFETCH(int, op);
    QFETCH(QString, file);
    QFETCH(QString, description);

    // Made for every row so the folder cases have something to hit.
    QVERIFY(QDir(m_folders->appDir()).mkdir("folder"));
    CDS_CIni ini = iniFor(file);
    bool untouched = false;
    QVERIFY(!runOp(ini, Op(op), &untouched));
    QVERIFY(untouched);
    QCOMPARE(ini.LastErrorDescription(), description);
    // A failed call must neither remove the folder nor create the missing one.
    QVERIFY(QFileInfo(path("folder")).isDir());
    QVERIFY(!QFile::exists(path("nofolder")));
}

// ---------------------------------------------------------------- writing

void TestCdsCini::writeValue_data()
{
    QTest::addColumn<QByteArray>("before"); // "<none>": no file
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // A write to a missing file creates it with CR LF line ends and a final line break.
    QTest::newRow("creates the file") << QByteArray("<none>") << "A"
                                      << "k"
                                      << "v" << QByteArray("[A]\r\nk=v\r\n");
    // Only the first matching line of the first matching section is replaced; lines outside
    // sections, the line without '=', the later K=2 and other sections all stay as they were.
    QTest::newRow("replaces the first line of the key, keeps every other line")
        << QByteArray("top\r\n[A]\r\nk=1\r\nfoo\r\nK=2\r\n\r\n[B]\r\nk=3\r\n") << "a"
        << "K"
        << "9" << QByteArray("top\r\n[A]\r\nk=9\r\nfoo\r\nK=2\r\n\r\n[B]\r\nk=3\r\n");
    // The key keeps its spelling and padding from the file; only the text after '=' changes.
    QTest::newRow("keeps the key as spelled in the file")
        << QByteArray("[A]\r\n  Key =old\r\n") << "A"
        << "key"
        << "new" << QByteArray("[A]\r\n  Key =new\r\n");
    // A new key goes right after the section's last entry, ahead of the blank line that comes
    // before the next header.
    QTest::newRow("adds the key after the section's last entry")
        << QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n") << "A"
        << "k"
        << "v" << QByteArray("[A]\r\nx=1\r\nk=v\r\n\r\n[B]\r\ny=2\r\n");
    // An empty section gets the key directly under its header.
    QTest::newRow("adds the key to an empty section") << QByteArray("[A]\r\n[B]\r\n") << "A"
                                                      << "k"
                                                      << "v" << QByteArray("[A]\r\nk=v\r\n[B]\r\n");
    // Of two same-named sections, only the first receives the new key.
    QTest::newRow("adds the key to the first section of a name")
        << QByteArray("[A]\r\nx=1\r\n[a]\r\nk=2\r\n") << "A"
        << "k"
        << "v" << QByteArray("[A]\r\nx=1\r\nk=v\r\n[a]\r\nk=2\r\n");
    // A missing section is appended at the end of the file; section and key are trimmed but the
    // value keeps its spaces, and a line break is added to the old last line.
    QTest::newRow("adds a missing section at the end")
        << QByteArray("[A]\r\nx=1") << " B "
        << " k "
        << " v " << QByteArray("[A]\r\nx=1\r\n[B]\r\nk= v \r\n");
    // The whole file is rewritten with CR LF line ends and a final line break.
    QTest::newRow("LF file becomes CR LF") << QByteArray("[A]\nx=1\n\n[B]\ny=2") << "B"
                                           << "y"
                                           << "3" << QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\ny=3\r\n");
    // Output is UTF-8, so text read as Windows-1252 is re-encoded.
    QTest::newRow("Windows-1252 file becomes UTF-8")
        << QByteArray("[A]\r\nn=Caf\xE9\r\n") << "A"
        << "k" << QString::fromUtf8("€")
        << QByteArray("[A]\r\nn=Caf\xC3\xA9\r\nk=\xE2\x82\xAC\r\n");
    // The UTF-8 byte-order mark is not written back.
    QTest::newRow("BOM dropped") << QByteArray("\xEF\xBB\xBF[A]\r\n") << "A"
                                 << "k"
                                 << "v" << QByteArray("[A]\r\nk=v\r\n");
    // An empty value is written, though ReadValue then reports it as missing.
    QTest::newRow("empty value") << QByteArray("[A]\r\nk=1\r\n") << "A"
                                 << "k"
                                 << "" << QByteArray("[A]\r\nk=\r\n");
    // '=' and ';' in a value are written as they are.
    QTest::newRow("value with = and ;") << QByteArray("<none>") << "A"
                                        << "k"
                                        << "a=b;c" << QByteArray("[A]\r\nk=a=b;c\r\n");
}

void TestCdsCini::writeValue()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    if (before != "<none>")
        QVERIFY(put("t.ini", before));
    CDS_CIni ini = iniFor("t.ini");
    QVERIFY(ini.WriteValue(section, key, value));
    QCOMPARE(contents("t.ini"), after);

    QString read = sentinel;
    // The write is read straight back; an empty value reads as a failure with the sentinel left in
    // place.
    QCOMPARE(ini.ReadValue(section, key, read), !value.isEmpty());
    QCOMPARE(read, value.isEmpty() ? sentinel : value);
    // Nothing but the file is left in the folder.
    QCOMPARE(
        QDir(m_folders->appDir()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
        QStringList{"t.ini"});
}

void TestCdsCini::writeValueRefusesTextThatWouldBreakTheFile_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    // Each row holds text that, if written, would add a line or change where a key or section
    // ends.
    QTest::newRow("line break in value") << "A"
                                         << "k"
                                         << "1\r\n[B]\r\nx=2";
    QTest::newRow("LF in value") << "A"
                                 << "k"
                                 << "1\nx=2";
    QTest::newRow("line break in key") << "A"
                                       << "k\nx"
                                       << "1";
    QTest::newRow("= in key") << "A"
                              << "k=x"
                              << "1";
    // After trimming, a key starting with '[' would read back as a section header.
    QTest::newRow("key opening a section") << "A"
                                           << " [k"
                                           << "1";
    // A ']' inside a section name would end the header early.
    QTest::newRow("] in section") << "A]x"
                                  << "k"
                                  << "1";
    QTest::newRow("line break in section") << "A\r\nk=2"
                                           << "k"
                                           << "1";
}

void TestCdsCini::writeValueRefusesTextThatWouldBreakTheFile()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);

    // Holds the file's bytes before any attempt; both calls must leave them unchanged.
    const QByteArray before = "[A]\r\nk=0\r\n";
    QVERIFY(put("t.ini", before));
    CDS_CIni ini = iniFor("t.ini");
    QVERIFY(!ini.WriteValue(section, key, value));
    // A refused argument reports this text, not the generic unknownError.
    QCOMPARE(ini.LastErrorDescription(), QString("Invalid procedure call or argument"));
    // WriteSection applies the same checks to the same text.
    QVERIFY(!ini.WriteSection(section, {key}, {value}));
    QCOMPARE(contents("t.ini"), before);
}

// Every entry of every section, as the readers see them.
static QStringList allEntries(CDS_CIni &ini)
{
    // One string per entry as section|key=value, so two lists can be compared in one QCOMPARE.
    QStringList out;
    QStringList names;
    // With no sections the result stays empty.
    if (!ini.Enum_SectionNames(names))
        return out;
    for (const QString &name : names) {
        QStringList keys;
        QStringList values;
        // The result is ignored, so a section that fails to read adds whatever partial lists
        // ReadSection left; a repeated section name reads its first section each time.
        ini.ReadSection(name, keys, values);
        for (qsizetype i = 0; i < keys.size(); ++i)
            out << name + "|" + keys[i] + "=" + values[i];
    }
    return out;
}

void TestCdsCini::writeChangesNoOtherEntry_data()
{
    // Each row is a file with mixed or damaged encoding, and the text to write into it.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("value");

    const QString euro = QString::fromUtf8("€ ü");
    // Mostly UTF-8 with one line of stray bytes, which must still read the same after the rewrite.
    QTest::newRow("UTF-8 with one stray byte")
        << QByteArray("[\xC3\x9C]\r\nname=Caf\xC3\xA9\r\nbad=x\xE9y\r\n[B]\r\nk=\xC3\xA4\r\n")
        << euro;
    QTest::newRow("UTF-8 with a BOM and a stray byte")
        << QByteArray("\xEF\xBB\xBF[A]\r\nn=Gr\xC3\xBC\xC3\x9F"
                      "e\r\nbad=\x81\xFF\r\n[B]\r\nk=1\r\n")
        << euro;
    QTest::newRow("Windows-1252 throughout")
        << QByteArray("[Fran\xE7"
                      "e]\r\nn=Caf\xE9 \x80\r\n[B]\r\nk=\x93q\x94\r\n")
        << euro;
    // UTF-16LE where some values hold half of a surrogate pair.
    QTest::newRow("UTF-16LE with an unpaired surrogate")
        << utf16le(u"[A]\r\nn=a\xD800z\r\nm=\xDC00\r\n[B]\r\nk=\u00E9\r\n") << euro;
    // The written value itself holds an unpaired surrogate; it is accepted in a UTF-16 file,
    // unlike the UTF-8 case in halfSurrogateRefusedInAnEightBitFile.
    QTest::newRow("UTF-16LE, value with an unpaired surrogate")
        << utf16le(u"[A]\r\nn=\U0001F600\r\n[B]\r\nk=1\r\n") << QString::fromUtf16(u"x\xD801y");
    // UTF-16BE mark, then each code unit written high byte first, by hand.
    QByteArray be = "\xFE\xFF";
    for (const char16_t c : std::u16string_view(u"[A]\r\nn=\xD800!\r\n[B]\r\nk=1\r\n"))
        be += char(c >> 8), be += char(c & 0xFF);
    QTest::newRow("UTF-16BE with an unpaired surrogate") << be << euro;
}

void TestCdsCini::writeChangesNoOtherEntry()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, value);

    QVERIFY(put("t.ini", before));
    CDS_CIni ini = iniFor("t.ini");
    // Everything the readers see before the write is the baseline for what must survive it.
    const QStringList entries = allEntries(ini);
    // At least two entries show the file was parsed, so the comparison below is not between two
    // empty lists.
    QVERIFY(entries.size() >= 2);

    QVERIFY(ini.WriteValue("B", "new", value));
    // Drops the cached copy so the next reads parse the rewritten file instead of what the write
    // put in the cache.
    ProfileCache::shared().clear(); // read what the file holds
    QStringList expected = entries;
    expected << "B|new=" + value;
    // Every old entry must decode to the same text after the rewrite, with only the new one added
    // at the end of section B.
    QCOMPARE(allEntries(ini), expected);
    QString read;
    QVERIFY(ini.ReadValue("B", "new", read));
    QCOMPARE(read, value);

    // Replacing a value and a whole section keeps the rest as well.
    QVERIFY(ini.WriteValue("B", "k", value));
    QVERIFY(ini.WriteSection("C", {"x"}, {value}));
    ProfileCache::shared().clear();
    // The B|k entry is replaced where it stands, since WriteValue rewrites the existing line
    // rather than appending a new one.
    expected.replace(expected.indexOf(QRegularExpression("^B\\|k=.*")), "B|k=" + value);
    expected << "C|x=" + value;
    QCOMPARE(allEntries(ini), expected);
}

void TestCdsCini::halfSurrogateRefusedInAnEightBitFile()
{
    // UTF-8 cannot hold half a pair; a write that succeeded would not read back.
    const QByteArray before = "[A]\r\nk=0\r\n";
    QVERIFY(put("t.ini", before));
    CDS_CIni ini = iniFor("t.ini");
    // The value ends in an unpaired high surrogate; the call fails with the argument error.
    QVERIFY(!ini.WriteValue("A", "k", QString::fromUtf16(u"x\xD800")));
    QCOMPARE(ini.LastErrorDescription(), QString("Invalid procedure call or argument"));
    // The same check covers keys given to WriteSection.
    QVERIFY(!ini.WriteSection("A", {QString::fromUtf16(u"\xDC00")}, {"1"}));
    QCOMPARE(contents("t.ini"), before);
}

void TestCdsCini::writeRemovesOwnStaleTemporaryFiles()
{
    // What writers killed before their rename left behind, and files that
    // only look alike.
    const QStringList stale = {".t.ini.tmp-1f2e3d4c5b6a7988", ".t.ini.tmp-0"};
    const QStringList others = {
        ".t.ini.tmp-1f2e3d4c5b6a79881", // longer than ours
        ".t.ini.tmp-XYZ",               // not hexadecimal
        ".u.ini.tmp-1234",              // another file's
        "t.ini.tmp-1234",               // not hidden
        ".t.ini.tmp-",                  // no number
    };
    QVERIFY(put("t.ini", "[A]\r\nk=0\r\n"));
    // Back-dated by an hour so the test files look old rather than newly made.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString &name : stale + others) {
        QVERIFY(put(name, "partial"));
        QFile file(m_folders->appFile(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // One that a live writer holds (locked) and one just made stay too.
    QVERIFY(put(".t.ini.tmp-abc", "being written"));
    // Left with its fresh modification time, so it is kept for being new.
    QVERIFY(put(".t.ini.tmp-def", "just made"));
    {
        QFile file(m_folders->appFile(".t.ini.tmp-abc"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // A separate descriptor holding an exclusive, non-blocking flock for the whole write, as a
    // writer still at work would.
    const int held = ::open(QFile::encodeName(m_folders->appFile(".t.ini.tmp-abc")).constData(),
                            O_RDONLY | O_CLOEXEC);
    QVERIFY(held >= 0);
    // Zero means the lock was taken; if it were not, the kept file would prove nothing.
    QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);

    CDS_CIni ini = iniFor("t.ini");
    QVERIFY(ini.WriteValue("A", "k", "1"));
    ::close(held);

    // Look-alike names, the locked file, the new file and t.ini stay; only the two stale names are
    // removed.
    QStringList expected = others;
    expected << ".t.ini.tmp-abc"
             << ".t.ini.tmp-def"
             << "t.ini";
    expected.sort();
    QStringList left =
        QDir(m_folders->appDir()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    left.sort();
    QCOMPARE(left, expected);
    // Clearing up temporary files must not get in the way of the write itself.
    QCOMPARE(contents("t.ini"), QByteArray("[A]\r\nk=1\r\n"));
}

void TestCdsCini::writeSection_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QByteArray>("after");

    // Every line of the first section is replaced, the line without '=' included; the blank line
    // before [B] stays and values may contain '='.
    QTest::newRow("replaces the whole section")
        << QByteArray("[A]\r\nold=1\r\nbroken\r\n\r\n[B]\r\nx=1\r\n") << "a"
        << QStringList{"k1", "k2"} << QStringList{"v1", "v=2"}
        << QByteArray("[A]\r\nk1=v1\r\nk2=v=2\r\n\r\n[B]\r\nx=1\r\n");
    // Keys are written in list order, repeats included.
    QTest::newRow("repeated keys written in order")
        << QByteArray("[A]\r\nx=1\r\n") << "A" << QStringList{"k", "k"} << QStringList{"1", "2"}
        << QByteArray("[A]\r\nk=1\r\nk=2\r\n");
    // Empty lists leave only the header.
    QTest::newRow("empty lists empty the section")
        << QByteArray("[A]\r\nx=1\r\n[B]\r\n") << "A" << QStringList{} << QStringList{}
        << QByteArray("[A]\r\n[B]\r\n");
    QTest::newRow("adds a missing section")
        << QByteArray("[A]\r\nx=1\r\n") << "B" << QStringList{"k"} << QStringList{"v"}
        << QByteArray("[A]\r\nx=1\r\n[B]\r\nk=v\r\n");
    // WriteSection creates a missing file and writes empty values.
    QTest::newRow("creates the file") << QByteArray("<none>") << "B" << QStringList{"k"}
                                      << QStringList{""} << QByteArray("[B]\r\nk=\r\n");
    // Only the first section of a name is replaced.
    QTest::newRow("only the first section of a name")
        << QByteArray("[A]\r\nx=1\r\n[a]\r\ny=2\r\n") << "A" << QStringList{"k"} << QStringList{"v"}
        << QByteArray("[A]\r\nk=v\r\n[a]\r\ny=2\r\n");
}

void TestCdsCini::writeSection()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, values);
    QFETCH(QByteArray, after);

    if (before != "<none>")
        QVERIFY(put("t.ini", before));
    CDS_CIni ini = iniFor("t.ini");
    QVERIFY(ini.WriteSection(section, keys, values));
    QCOMPARE(contents("t.ini"), after);
    // Skipped for empty lists, since ReadSection fails on a section with no entries.
    if (!keys.isEmpty()) {
        QStringList readKeys, readValues;
        QVERIFY(ini.ReadSection(section, readKeys, readValues));
        QCOMPARE(readKeys, keys);
        QCOMPARE(readValues, values);
    }
}

// The size check comes before any file access.
void TestCdsCini::writeSectionWithMismatchedListsWritesNothing()
{
    const QByteArray before = "[A]\r\nx=1\r\n";
    QVERIFY(put("t.ini", before));
    CDS_CIni ini = iniFor("t.ini");
    // Three keys against two values.
    QVERIFY(!ini.WriteSection("A", {"a", "b", "c"}, {"1", "2"}));
    QCOMPARE(ini.LastErrorDescription(),
             QString("Key array and Value array must be of the same size"));
    // The file is left byte for byte as it was.
    QCOMPARE(contents("t.ini"), before);

    ini.setFilename(path("new.ini"));
    // One key against no values: a file that did not exist is not created.
    QVERIFY(!ini.WriteSection("A", {"a"}, {}));
    QVERIFY(!QFile::exists(path("new.ini")));
}

void TestCdsCini::writeIntoAMissingFolderFails()
{
    // Two folder levels are missing; the write does not create them.
    CDS_CIni ini = iniFor("no/such/folder.ini");
    QVERIFY(!ini.WriteValue("A", "k", "v"));
    QCOMPARE(ini.LastErrorDescription(), QString("Path not found"));
    // Nothing is made below the app folder.
    QVERIFY(!QFile::exists(path("no")));
}

void TestCdsCini::failedWriteLeavesTheOldFile_data()
{
    // Whether the folder or the file is made read-only.
    QTest::addColumn<bool>("readOnlyFolder");
    // Whether WriteSection or WriteValue makes the attempt.
    QTest::addColumn<bool>("section");
    QTest::newRow("read-only file, WriteValue") << false << false;
    QTest::newRow("read-only file, WriteSection") << false << true;
    QTest::newRow("read-only folder, WriteValue") << true << false;
    QTest::newRow("read-only folder, WriteSection") << true << true;
}

void TestCdsCini::failedWriteLeavesTheOldFile()
{
    QFETCH(bool, readOnlyFolder);
    QFETCH(bool, section);

    // A subfolder, so making it read-only leaves the app folder writable for cleanup.
    QVERIFY(QDir(m_folders->appDir()).mkdir("data"));
    const QString name = "data/t.ini";
    const QByteArray before = "[A]\r\nk=old\r\n";
    QVERIFY(put(name, before));
    const QString locked = readOnlyFolder ? path("data") : path(name);
    // Built before permissions change, so it captures and later restores the originals.
    PermissionRestorer restore{locked, QFile::permissions(locked)};
    // Read and search for owner and group, with no write permission.
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                              QFile::ExeGroup));

    CDS_CIni ini = iniFor(name);
    QString value;
    // Reading first fills the cache, so the checks below also show a failed write does not update
    // the cached copy.
    QVERIFY(ini.ReadValue("A", "k", value));
    QVERIFY(section ? !ini.WriteSection("A", {"k"}, {"new"}) : !ini.WriteValue("A", "k", "new"));
    // The permission failure is reported as Permission denied.
    QCOMPARE(ini.LastErrorDescription(), QString("Permission denied"));
    QCOMPARE(contents(name), before);
    QVERIFY(ini.ReadValue("A", "k", value));
    QCOMPARE(value, QString("old"));
    // No partial or temporary file is left beside t.ini.
    QCOMPARE(QDir(path("data")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{"t.ini"});
}

void TestCdsCini::writeKeepsModeAndLinks()
{
    QVERIFY(put("t.ini", "[A]\r\nk=1\r\n"));
    // Owner read-write and group read only; the rewrite must keep this mode.
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(path("t.ini"), mode));
    // The accessor writes through this symbolic link.
    QVERIFY(QFile::link(path("t.ini"), path("link.ini")));

    CDS_CIni ini = iniFor("link.ini");
    QVERIFY(ini.WriteValue("A", "k", "2"));
    // The link stays a link instead of being replaced by a regular file.
    QVERIFY(QFileInfo(path("link.ini")).isSymLink());
    // The new content lands in the target.
    QCOMPARE(contents("t.ini"), QByteArray("[A]\r\nk=2\r\n"));
    const auto ownerGroupOther = QFile::Permissions::fromInt(0x7077);
    // Only the bits the mask selects are compared, so these must equal the mode set before the
    // write.
    QCOMPARE(QFile::permissions(path("t.ini")) & ownerGroupOther, mode & ownerGroupOther);
}

// ---------------------------------------------------------------- cache

void TestCdsCini::repeatedReadsDoNotParseAgain()
{
    // 100 channels across two sections.
    QVERIFY(put("t.chn", channelSection("UK", 50) + channelSection("US", 50)));
    CDS_CIni a = iniFor("t.chn");
    CDS_CIni b = iniFor("t.chn");
    // The count is read after the setup write so only the reads below are counted.
    const quint64 before = ProfileCache::shared().parseCount();
    QString value;
    QStringList keys, values, names;
    // 150 calls through two accessors of the same file.
    for (int i = 1; i <= 50; ++i) {
        QVERIFY(a.ReadValue("UK", "SIT" + QString::number(i), value));
        QCOMPARE(value, "Channel " + QString::number(i));
        QVERIFY(b.ReadSection("US", keys, values));
        QVERIFY(b.Enum_SectionNames(names));
    }
    // All reads after the first are served from the cache shared by both accessors: one parse in
    // total.
    QCOMPARE(ProfileCache::shared().parseCount() - before, quint64(1));
}

void TestCdsCini::ownWritesNeedNoParse()
{
    // The file does not exist yet; the first write creates it.
    CDS_CIni ini = iniFor("t.ini");
    const quint64 before = ProfileCache::shared().parseCount();
    QVERIFY(ini.WriteValue("A", "k", "1"));
    QVERIFY(ini.WriteValue("A", "j", "2"));
    QStringList keys, values;
    // Reads what the two writes put there.
    QVERIFY(ini.ReadSection("A", keys, values));
    QCOMPARE(values, (QStringList{"1", "2"}));
    // The writes leave the cache up to date, so no parse happens at all, not even for the read.
    QCOMPARE(ProfileCache::shared().parseCount(), before);
}

void TestCdsCini::readSeesWriteOfAnotherAccessor()
{
    QVERIFY(put("t.ini", "[A]\r\nk=1\r\n"));
    CDS_CIni reader = iniFor("t.ini");
    CDS_CIni writer = iniFor("t.ini");
    QString value;
    // Fills the cache with k=1 through the reader.
    QVERIFY(reader.ReadValue("A", "k", value));
    QVERIFY(writer.WriteValue("A", "k", "2"));
    // The reader must see the writer's new value rather than its cached copy.
    QVERIFY(reader.ReadValue("A", "k", value));
    QCOMPARE(value, QString("2"));
    QVERIFY(writer.WriteSection("B", {"x"}, {"y"}));
    QStringList names;
    // A section added by WriteSection through the other accessor is listed too.
    QVERIFY(reader.Enum_SectionNames(names));
    QCOMPARE(names, (QStringList{"A", "B"}));
}

void TestCdsCini::readSeesInPlaceRewriteOfTheSameSize()
{
    QVERIFY(put("t.ini", "[A]\r\nk=1\r\n"));
    // The file's path in the form the POSIX calls below take.
    const QByteArray native = QFile::encodeName(path("t.ini"));
    struct stat before;
    QCOMPARE(::stat(native.constData(), &before), 0);
    CDS_CIni ini = iniFor("t.ini");
    QString value;
    // Fills the cache with k=1.
    QVERIFY(ini.ReadValue("A", "k", value));
    QCOMPARE(value, QString("1"));

    // Same size, same inode, and the modification time put back to the nanosecond.
    QFile file(path("t.ini"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    // "[A]\r\nk=" is 7 bytes, so offset 7 is the value's single character.
    QVERIFY(file.seek(7));
    QCOMPARE(file.write("2"), qint64(1));
    file.close();
    // The first entry sets the access time and the second the modification time, both back to
    // their earlier values.
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, native.constData(), times, 0), 0);
    struct stat after;
    QCOMPARE(::stat(native.constData(), &after), 0);
    // The inode, the size and the modification time down to the nanosecond are all the same as
    // before, so a cache checking only these would return the stale 1.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_size, before.st_size);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

    QVERIFY(ini.ReadValue("A", "k", value));
    QCOMPARE(value, QString("2"));
}

void TestCdsCini::readSeesFileReplacedByRename()
{
    QVERIFY(put("t.ini", "[A]\r\nk=1\r\n"));
    CDS_CIni ini = iniFor("t.ini");
    QString value;
    QVERIFY(ini.ReadValue("A", "k", value));

    // The replacement has the same size as t.ini and differs only in its value.
    QVERIFY(put("other.ini", "[A]\r\nk=2\r\n"));
    QFile other(path("other.ini"));
    QVERIFY(other.open(QIODevice::ReadWrite));
    // The modification time is copied from t.ini so the replaced file cannot be told apart by that
    // time.
    QVERIFY(other.setFileTime(QFileInfo(path("t.ini")).lastModified(),
                              QFileDevice::FileModificationTime));
    other.close();
    QVERIFY(QFile::remove(path("t.ini")));
    // t.ini now names another file with a different inode.
    QVERIFY(QFile::rename(path("other.ini"), path("t.ini")));

    // The read must return the new file's value, not the cached one.
    QVERIFY(ini.ReadValue("A", "k", value));
    QCOMPARE(value, QString("2"));
}

void TestCdsCini::readSeesDeletedFile()
{
    QVERIFY(put("t.ini", "[A]\r\nk=1\r\n"));
    CDS_CIni ini = iniFor("t.ini");
    QString value;
    QVERIFY(ini.ReadValue("A", "k", value));
    // The file is gone after its content has been cached.
    QVERIFY(QFile::remove(path("t.ini")));
    value = sentinel;
    // The cached content must not be served for a file that no longer exists.
    QVERIFY(!ini.ReadValue("A", "k", value));
    QCOMPARE(value, sentinel);
    QCOMPARE(ini.LastErrorDescription(), QString("File not found"));
}

void TestCdsCini::manyFilesStayCorrect()
{
    // More files than the cache keeps, read round and round by one accessor.
    const int files = int(ProfileCache::maxFiles) * 2 + 1;
    for (int i = 0; i < files; ++i)
        QVERIFY(put(QString("f%1.ini").arg(i), "[A]\r\nk=" + QByteArray::number(i) + "\r\n"));
    CDS_CIni ini;
    // In round 1 every third file is written with i + 100 instead of read, so round 2 expects that
    // value; file 3 reads 3, then is written 103, then reads 103.
    const auto expected = [](int i, int round) { return round == 2 && i % 3 == 0 ? i + 100 : i; };
    // Every round walks through more files than the cache keeps, so entries are evicted and each
    // later read may reparse.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < files; ++i) {
            // One accessor is pointed at each file in turn, so each lookup must use the current
            // filename.
            ini.setFilename(path(QString("f%1.ini").arg(i)));
            if (round == 1 && i % 3 == 0) {
                QVERIFY(ini.WriteValue("A", "k", QString::number(i + 100)));
                continue;
            }
            QString value;
            QVERIFY(ini.ReadValue("A", "k", value));
            QCOMPARE(value, QString::number(expected(i, round)));
        }
    }
}

// ---------------------------------------------------------------- bad input

void TestCdsCini::badInputNeverBreaks_data()
{
    QTest::addColumn<QByteArray>("content");

    // 64 KiB, filled in full below.
    QByteArray binary(64 * 1024, Qt::Uninitialized);
    // A fixed seed gives the same bytes on every run, so a failure can be reproduced.
    QRandomGenerator random(42);
    for (auto &c : binary)
        c = char(random.bounded(256));
    QTest::newRow("binary") << binary;
    // The explicit length keeps the embedded NUL bytes, which the plain char-pointer constructor
    // would stop at.
    QTest::newRow("NUL bytes") << QByteArray("[A]\0\r\nk=\0v\r\n\0\0", 15);
    QTest::newRow("truncated section line") << QByteArray("[A]\r\nk=v\r\n[B");
    // The file ends partway through a two-byte UTF-8 sequence.
    QTest::newRow("truncated UTF-8") << QByteArray("[A]\r\nk=v\xC3");
    QTest::newRow("100,000-character line")
        << QByteArray("[A]\r\nlong=" + QByteArray(100000, 'z') + "\r\nk=v\r\n");
    QTest::newRow("100,000-character line without =")
        << QByteArray("[A]\r\n" + QByteArray(100000, 'z'));
    QTest::newRow("[ without ]") << QByteArray("[");
    QTest::newRow("] alone") << QByteArray("]\r\n]=]\r\n");
    QTest::newRow("only line ends") << QByteArray(1000, '\n');
    QTest::newRow("only =") << QByteArray(1000, '=');
    // After the two mark bytes there are five, so the final UTF-16 code unit has only one byte.
    QTest::newRow("UTF-16 BOM, odd length") << QByteArray("\xFF\xFE[\0A\0]", 7);
}

void TestCdsCini::badInputNeverBreaks()
{
    QFETCH(QByteArray, content);

    QVERIFY(put("bad.ini", content));
    CDS_CIni ini = iniFor("bad.ini");
    QString value;
    QStringList keys, values, names;
    // Results are ignored; these calls only need to return without crashing or hanging.
    ini.ReadValue("A", "k", value);
    ini.ReadValue("A", "long", value);
    // The long line's value, when found, stays within ReadValue's 254-character limit.
    QVERIFY(value.size() <= 254);
    ini.ReadSection("A", keys, values);
    // Whatever ReadSection returns, its two lists stay paired.
    QCOMPARE(keys.size(), values.size());
    ini.Enum_SectionNames(names);

    // The file stays usable: a written value reads back.
    QVERIFY(ini.WriteValue("Written", "key", "value"));
    // The section and key are spelled in a different case than written, which still matches.
    QVERIFY(ini.ReadValue("written", "KEY", value));
    QCOMPARE(value, QString("value"));
    QVERIFY(ini.Enum_SectionNames(names));
    // The written section is listed among whatever names the damaged content gave.
    QVERIFY(names.contains("Written"));
}

// Builds main with a QCoreApplication and no GUI, then runs every test slot.
QTEST_GUILESS_MAIN(TestCdsCini)
#include "test_cds_cini.moc"
