/*
 * Exercises the update list builder with manifests assembled in memory. Helper functions emit
 * INI-style sections: an APP section, a LIST count, numbered item sections and installed channel
 * files. build writes these sections to a temporary manifest and passes it, with the app folder,
 * program version and rating, to buildUpdateList. Data-driven slots check version comparison as
 * text and as numbers, ordering of the program update before items, rating filtering, comparison
 * with installed files, rejection of unsafe names or missing checksums, and count handling. init
 * gives each test a fresh temporary directory with an app subfolder, and the last test checks that
 * installFile either replaces the target whole or leaves it untouched.
 */
#include "update/install_file.h"
#include "update/update_list.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Sixty-four characters, the length of a SHA-256 hex string; tests use it as a well-formed
// checksum, while an empty string or 64 'z' characters stand for a missing or malformed one.
const QString kHash = QString(64, QLatin1Char('a'));

// One item section of a manifest.
QByteArray item(int n, const QString &fn, const QString &age, const QString &ver,
                const QString &info, const QString &sha = kHash)
{
    QString s = QStringLiteral("[List%1]\r\nFN=%2\r\nAgeRestrict=%3\r\nLatestVer=%4\r\n"
                               "Latestinfo=%5\r\nLatestLoc=http://127.0.0.1/%2\r\n")
                    .arg(n)
                    .arg(fn, age, ver, info);
    // An empty sha omits the SHA256 key entirely, which is how tests model an item without a
    // checksum.
    if (!sha.isEmpty())
        s += QStringLiteral("SHA256=") + sha + QStringLiteral("\r\n");
    return s.toUtf8();
}

// Unlike item, an empty sha here leaves the SHA256 key present but blank.
QByteArray app(const QString &ver, const QString &info = QStringLiteral("Tuneloom 2.5.1"),
               const QString &sha = kHash)
{
    return QStringLiteral("[APP]\r\nLatestVer=%1\r\nLatestinfo=%2\r\n"
                          "LatestLoc=http://127.0.0.1/LoomSetup\r\nSHA256=%3\r\n")
        .arg(ver, info, sha)
        .toUtf8();
}

// Takes the count as text so tests can feed non-numeric, negative or very large counts.
QByteArray count(const QString &n)
{
    return "[LIST]\r\ncount=" + n.toUtf8() + "\r\n";
}

// Content of an installed channel file: VERSION is what the offered LatestVer is compared against,
// and the trailing section gives the file a body besides the version.
QByteArray chn(const QString &version)
{
    return "[VersionInfo]\r\nVERSION=" + version.toUtf8() + "\r\nRATING=0\r\n[Sport]\r\nSIT1=A\r\n";
}
} // namespace

class TestUpdateList : public QObject {
    Q_OBJECT
private slots:
    void init();

    void textGreater_data();
    void textGreater();
    void isNewer_data();
    void isNewer();
    void programVersionText();

    void programUpdateComesFirst_data();
    void programUpdateComesFirst();
    void ratingFilter_data();
    void ratingFilter();
    void installedVersions_data();
    void installedVersions();
    void unsafeOrUncheckedItemsAreNotListed_data();
    void unsafeOrUncheckedItemsAreNotListed();
    void countReadsOnlyExistingSections();
    void withoutCountNoItemsAreRead();
    void findByInfoTakesTheFirst();
    void installFileReplacesWholeOrNothing_data();
    void installFileReplacesWholeOrNothing();

private:
    // Defaults give rating 0 and program version 250, which the APP rows compare against.
    UpdateList build(const QByteArray &manifest, const QString &rating = QStringLiteral("0"),
                     const QString &program = QStringLiteral("250"));
    // Writes straight into the app folder, where the builder finds installed files to compare
    // against.
    void writeApp(const QString &name, const QByteArray &content);
    // Recreated by init before every test function and data row, so files from one row never reach
    // the next; reassigning the pointer destroys the previous temporary directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_appFolder;
};

void TestUpdateList::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_appFolder = m_dir->filePath(QStringLiteral("app"));
    QVERIFY(QDir().mkpath(m_appFolder));
}

void TestUpdateList::writeApp(const QString &name, const QByteArray &content)
{
    QFile f(m_appFolder + QLatin1Char('/') + name);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

UpdateList TestUpdateList::build(const QByteArray &manifest, const QString &rating,
                                 const QString &program)
{
    // The manifest is rewritten in place on each call, so one test can build several lists in
    // turn.
    const QString path = m_dir->filePath(QStringLiteral("Updt.dll"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(manifest);
    f.close();
    // The program version goes before the rating here, the reverse of build's own parameter order.
    return buildUpdateList(UpdateManifest::read(path), m_appFolder, program, rating);
}

// Rows pin a plain text comparison: '9' beats '10' and '250' loses to '30' because the first
// differing character decides, any text beats the empty string, and lowercase 'b' beats 'B' by
// character code.
void TestUpdateList::textGreater_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("greater");
    QTest::newRow("251 > 250") << "251"
                               << "250" << true;
    QTest::newRow("equal") << "250"
                           << "250" << false;
    QTest::newRow("9 > 10 as text") << "9"
                                    << "10" << true;
    QTest::newRow("250 < 30 as text") << "250"
                                      << "30" << false;
    QTest::newRow("anything > empty") << "1"
                                      << "" << true;
    QTest::newRow("empty not > empty") << ""
                                       << "" << false;
    QTest::newRow("letters by code") << "b"
                                     << "B" << true;
}

void TestUpdateList::textGreater()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, greater);
    QCOMPARE(UpdateVersions::textGreater(a, b), greater);
}

// When both sides are numbers, the rows need the numeric reading to say newer as well as the text
// rule: '10' over '9' fails the text rule, '9' over '10' and '09' over '010' pass it but are
// numerically older, so all three are false. The huge row needs digits longer than any integer
// type, and non-numeric versions fall back to text alone.
void TestUpdateList::isNewer_data()
{
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<bool>("newer");
    QTest::newRow("one up") << "101"
                            << "100" << true;
    QTest::newRow("same") << "100"
                          << "100" << false;
    QTest::newRow("10 over 9: the text rule says no") << "10"
                                                      << "9" << false;
    QTest::newRow("9 over 10: text yes, a downgrade") << "9"
                                                      << "10" << false;
    QTest::newRow("30 over 250: text yes, a downgrade") << "30"
                                                        << "250" << false;
    QTest::newRow("99 over 100: a downgrade") << "99"
                                              << "100" << false;
    QTest::newRow("huge numbers") << "100000000000000000000001"
                                  << "100000000000000000000000" << true;
    QTest::newRow("nothing installed") << "1"
                                       << "" << true;
    QTest::newRow("not numbers: text rule") << "2.10b"
                                            << "2.10a" << true;
    QTest::newRow("leading zero") << "09"
                                  << "010" << false;
}

void TestUpdateList::isNewer()
{
    QFETCH(QString, offered);
    QFETCH(QString, installed);
    QFETCH(bool, newer);
    QCOMPARE(UpdateVersions::isNewer(offered, installed), newer);
}

// Pins the version text the program reports, which is not the 250 that build passes as the current
// program version.
void TestUpdateList::programVersionText()
{
    QCOMPARE(UpdateVersions::programVersionText(), QStringLiteral("100"));
}

// Each row puts a different APP section in front of a manifest holding one ordinary item.
void TestUpdateList::programUpdateComesFirst_data()
{
    QTest::addColumn<QByteArray>("appSection");
    QTest::addColumn<bool>("listed");
    QTest::newRow("251 over 250") << app("251") << true;
    QTest::newRow("250 over 250") << app("250") << false;
    QTest::newRow("249 over 250") << app("249") << false;
    // '3' beats '250' as text but is numerically older, so it is refused like any downgrade.
    QTest::newRow("3 over 250: text yes, a downgrade") << app("3") << false;
    // The SHA256 key is present but blank, and that is enough to drop the program update.
    QTest::newRow("no checksum") << app("251", "Tuneloom 2.5.1", QString()) << false;
    QTest::newRow("no APP section") << QByteArray() << false;
}

void TestUpdateList::programUpdateComesFirst()
{
    QFETCH(QByteArray, appSection);
    QFETCH(bool, listed);
    // Sport has no installed file and its age 0 suits rating 0, so it is listed in every row; only
    // the program entry varies.
    const UpdateList list =
        build(appSection + count("1") + item(1, "Sport.chn", "0", "5", "Sport"));
    QCOMPARE(list.programUpdate, listed);
    QStringList expected;
    if (listed)
        expected << QStringLiteral("Tuneloom 2.5.1");
    expected << QStringLiteral("Sport");
    QCOMPARE(list.entries, expected);
}

// Items carry age restrictions 0 and 18; an empty rating behaves as 0, rating 18 admits both, and
// rating 5 lists nothing, not even the age-0 item, so admission is not a plain at-most test.
void TestUpdateList::ratingFilter_data()
{
    QTest::addColumn<QString>("rating");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("missing counts as 0") << "" << QStringList{"Family"};
    QTest::newRow("0") << "0" << QStringList{"Family"};
    QTest::newRow("18 admits all") << "18" << QStringList{"Family", "Late Night"};
    QTest::newRow("5 admits only its own") << "5" << QStringList{};
}

void TestUpdateList::ratingFilter()
{
    QFETCH(QString, rating);
    QFETCH(QStringList, entries);
    const UpdateList list = build(count("2") + item(1, "Family.chn", "0", "1", "Family") +
                                      item(2, "Late.chn", "18", "1", "Late Night"),
                                  rating);
    QCOMPARE(list.entries, entries);
    // itemsRead stays true even when the filter leaves no entries, so it reflects reading the
    // count rather than listing anything.
    QVERIFY(list.itemsRead);
}

void TestUpdateList::installedVersions_data()
{
    QTest::addColumn<QByteArray>("installed"); // empty: no file
    QTest::addColumn<QString>("offered");
    QTest::addColumn<bool>("listed");
    // Without an installed file any offered version, even '0' or empty, is listed.
    QTest::newRow("absent file, any version") << QByteArray() << "0" << true;
    QTest::newRow("absent file, no version") << QByteArray() << "" << true;
    QTest::newRow("older") << chn("100") << "101" << true;
    QTest::newRow("same") << chn("100") << "100" << false;
    // Both 9 to 10 and 10 to 9 are refused, matching the isNewer rows where text and number
    // disagree.
    QTest::newRow("9 installed, 10 offered") << chn("9") << "10" << false;
    QTest::newRow("10 installed, 9 offered (replay)") << chn("10") << "9" << false;
    // An installed file without VERSION counts as having no version, so any offer is newer.
    QTest::newRow("no VERSION installed") << QByteArray("[Sport]\r\nSIT1=A\r\n") << "1" << true;
}

void TestUpdateList::installedVersions()
{
    QFETCH(QByteArray, installed);
    QFETCH(QString, offered);
    QFETCH(bool, listed);
    // Empty data means the file is not created at all, rather than created empty.
    if (!installed.isEmpty())
        writeApp(QStringLiteral("Sport.chn"), installed);
    const UpdateList list = build(count("1") + item(1, "Sport.chn", "0", offered, "Sport"));
    QCOMPARE(list.entries, listed ? QStringList{"Sport"} : QStringList{});
}

// Names that climb out of the app folder, are absolute, use backslashes, are empty, or name the
// settings file or the start-up installer are refused, as are items whose checksum is absent or
// not hex.
void TestUpdateList::unsafeOrUncheckedItemsAreNotListed_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("sha");
    QTest::newRow("up and out") << "../../x" << kHash;
    QTest::newRow("absolute") << "/etc/x" << kHash;
    QTest::newRow("backslashes") << "..\\..\\x" << kHash;
    QTest::newRow("parent") << ".." << kHash;
    QTest::newRow("empty name") << "" << kHash;
    QTest::newRow("the user's settings") << "Settings.ini" << kHash;
    QTest::newRow("the start-up installer") << "Update.exe" << kHash;
    QTest::newRow("no checksum") << "Sport.chn"
                                 << "";
    QTest::newRow("checksum not hex") << "Sport.chn" << QString(64, QLatin1Char('z'));
}

void TestUpdateList::unsafeOrUncheckedItemsAreNotListed()
{
    QFETCH(QString, fileName);
    QFETCH(QString, sha);
    // The good second item shows that a bad item is skipped rather than ending the list.
    const UpdateList list = build(count("2") + item(1, fileName, "0", "1", "Bad", sha) +
                                  item(2, "Good.chn", "0", "1", "Good"));
    QCOMPARE(list.entries, QStringList{"Good"});
}

void TestUpdateList::countReadsOnlyExistingSections()
{
    QElapsedTimer timer;
    timer.start();
    // Sections beyond the count, with leading zeros or of another name are
    // not items; the order is the items' numbers, not the file's.
    const UpdateList list =
        build(count("2000000000") + item(12, "C.chn", "0", "1", "Twelve") +
              item(2, "B.chn", "0", "1", "Two") + item(1, "A.chn", "0", "1", "One") +
              QByteArray("[List012]\r\nFN=Z.chn\r\nSHA256=") + kHash.toUtf8() + "\r\n");
    // The file lists sections 12, 2, 1, yet entries come back as One, Two, Twelve.
    QCOMPARE(list.entries, (QStringList{"One", "Two", "Twelve"}));
    // itemNumbers holds, in entry order, the section number each listed entry came from.
    QCOMPARE(list.itemNumbers, (QList<int>{1, 2, 12}));

    const UpdateList limited =
        build(count("2") + item(1, "A.chn", "0", "1", "One") + item(3, "C.chn", "0", "1", "Three"));
    QCOMPARE(limited.entries, QStringList{"One"});
    // A count that is not a number reads no items.
    QVERIFY(build(count("x") + item(1, "A.chn", "0", "1", "One")).entries.isEmpty());
    // A negative count reads no items either.
    QVERIFY(build(count("-5") + item(1, "A.chn", "0", "1", "One")).entries.isEmpty());
}

void TestUpdateList::withoutCountNoItemsAreRead()
{
    // With no LIST section, itemsRead is false and even well-formed item sections are ignored.
    const UpdateList list = build(item(1, "A.chn", "0", "1", "One"));
    QVERIFY(!list.itemsRead);
    QVERIFY(list.entries.isEmpty());
}

void TestUpdateList::findByInfoTakesTheFirst()
{
    // Reads the manifest directly, without building a list, to test lookup by Latestinfo.
    const QString path = m_dir->filePath(QStringLiteral("m"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(count("3") + item(1, "A.chn", "0", "1", "One") + item(2, "B.chn", "0", "1", "Same") +
            item(3, "C.chn", "0", "1", "Same"));
    f.close();
    const UpdateManifest m = UpdateManifest::read(path);
    // All three items are kept although two share the same info text.
    QCOMPARE(m.items.size(), 3);
    QVERIFY(m.findByInfo(QStringLiteral("Same")));
    // Of the two 'Same' items the earlier one, B.chn, is returned.
    QCOMPARE(m.findByInfo(QStringLiteral("Same"))->fileName, QStringLiteral("B.chn"));
    QVERIFY(!m.findByInfo(QStringLiteral("Nothing")));
}

// Situation names are what the test function branches on; only a new or a replaced file counts as
// installed.
void TestUpdateList::installFileReplacesWholeOrNothing_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("installed");
    QTest::newRow("new file") << "new" << true;
    QTest::newRow("replaces the old file") << "replace" << true;
    QTest::newRow("read-only file") << "read-only file" << false;
    QTest::newRow("read-only folder") << "read-only folder" << false;
    QTest::newRow("download gone") << "no source" << false;
    QTest::newRow("a folder of that name") << "folder" << false;
}

void TestUpdateList::installFileReplacesWholeOrNothing()
{
    QFETCH(QString, situation);
    QFETCH(bool, installed);
    // The download lies outside the app folder, so the final listing of that folder sees only the
    // target and whatever installFile leaves behind.
    const QString source = m_dir->filePath(QStringLiteral("download"));
    const QString target = m_appFolder + QStringLiteral("/Sport.chn");
    const QByteArray fresh = chn("101");
    const QByteArray old = chn("100");
    {
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fresh);
    }
    // Every case except a new target and a folder at the target starts with the old content in
    // place.
    if (situation != "new" && situation != "folder")
        writeApp(QStringLiteral("Sport.chn"), old);
    if (situation == "read-only file")
        QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup));
    if (situation == "read-only folder")
        QVERIFY(QFile::setPermissions(m_appFolder, QFile::ReadOwner | QFile::ExeOwner));
    if (situation == "no source")
        QVERIFY(QFile::remove(source));
    if (situation == "folder")
        QVERIFY(QDir().mkpath(target));

    QString error;
    // The return value and the error text must agree: success leaves the error empty, failure
    // fills it.
    QCOMPARE(installFile(source, target, &error), installed);
    // Write permission is restored before reading back, so the listing and the temporary
    // directory's cleanup can reach the folder's contents again.
    QFile::setPermissions(m_appFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(error.isEmpty(), installed);
    QFile result(target);
    if (situation == "folder") {
        QVERIFY(QFileInfo(target).isDir());
    } else {
        QVERIFY(result.open(QIODevice::ReadOnly));
        // A failure must leave the old content byte for byte, not a truncated or partial copy.
        QCOMPARE(result.readAll(), installed ? fresh : old);
    }
    // No half-written file is left beside the target.
    const QStringList left = QDir(m_appFolder).entryList(QDir::Files | QDir::Hidden);
    // Hidden files are listed too, so a dot-named temporary file would also be caught; with a
    // folder at the target no regular file may exist at all.
    QCOMPARE(left, situation == "folder" ? QStringList() : QStringList{"Sport.chn"});
}

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestUpdateList)
#include "test_update_list.moc"
