// Channel list files, the sorted name list and the row arithmetic, without a window.
#include "main/channel_list.h"
#include "main/channel_name_list.h"
#include "main/channel_rows.h"
#include "profile/cds_cini.h"
#include "support/test_folders.h"

#include <QRandomGenerator>
#include <QtTest>

using ChannelList::Variant;

namespace {

// Three-digit padding makes text order match number order for up to 1000 names. A sorted
// ChannelNameList therefore keeps this order, and slices of it predict the rows.
QStringList numbered(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("Channel %1").arg(i, 3, 10, QLatin1Char('0'));
    return names;
}

// One empty text for each of the ChannelRows::kRowCount rows.
QStringList emptyRows()
{
    return QStringList(ChannelRows::kRowCount, QString());
}

// The names shown in rows 0..count-1; "" for an empty row.
QStringList firstRows(const QStringList &rows, int count)
{
    return rows.mid(0, count);
}

// mid clamps at the end of the list: with 20 names, from 17 and count 6 gives only the last three.
QStringList slice(const QStringList &names, int from, int count)
{
    return names.mid(from, count);
}

} // namespace

class TestChannelBrowsing : public QObject {
    Q_OBJECT

private slots:
    void countriesByVariant_data();
    void countriesByVariant();
    void countriesOfMissingOrEmptyFile_data();
    void countriesOfMissingOrEmptyFile();
    void channelNames();
    void channelNamesFailures();
    void hostileFilesDoNotBreakTheReader_data();
    void hostileFilesDoNotBreakTheReader();
    void lookup_data();
    void lookup();
    void lookupCutsLongValues();

    void sortedListOrder();
    void sortedListMatchesOneByOneInserts();
    void sortedListFollowsTheUserCollation_data();
    void sortedListFollowsTheUserCollation();
    void sortedListIndex();

    void fillRows_data();
    void fillRows();
    void scrollRows_data();
    void scrollRows();
    void refillRows_data();
    void refillRows();
};

// Expected sections, in file order. VersionInfo in its exact case is left out of every variant,
// yet versioninfo and tv channels in lower case stay, so the section filter is case-sensitive.
// WebTV drops TV CHANNELS and WebRadio drops RADIO CHANNELS. Additional drops both of these, along
// with VIDEOS, ADULT_VIDEO, MOVIES and VIDEO CHANNELS.
void TestChannelBrowsing::countriesByVariant_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<QStringList>("countries");
    QTest::newRow("web tv") << int(Variant::WebTV)
                            << QStringList{"UK",          "RADIO CHANNELS", "France",
                                           "versioninfo", "VIDEOS",         "ADULT_VIDEO",
                                           "MOVIES",      "VIDEO CHANNELS", "tv channels"};
    QTest::newRow("web radio") << int(Variant::WebRadio)
                               << QStringList{"UK",          "TV CHANNELS",    "France",
                                              "versioninfo", "VIDEOS",         "ADULT_VIDEO",
                                              "MOVIES",      "VIDEO CHANNELS", "tv channels"};
    QTest::newRow("additional") << int(Variant::Additional)
                                << QStringList{"UK", "France", "versioninfo", "tv channels"};
}

void TestChannelBrowsing::countriesByVariant()
{
    QFETCH(int, variant);
    QFETCH(QStringList, countries);
    TestFolders folders;
    QByteArray content;
    // Every section gets the same single SIT1 line, so the sections differ only in their names.
    for (const char *section :
         {"VersionInfo", "UK", "TV CHANNELS", "RADIO CHANNELS", "France", "versioninfo", "VIDEOS",
          "ADULT_VIDEO", "MOVIES", "VIDEO CHANNELS", "tv channels"})
        content += QByteArray("[") + section + "]\r\nSIT1=x\r\n";
    folders.writeAppFile(QStringLiteral("list.chn"), content);
    CDS_CIni ini;
    const auto result = ChannelList::listCountries(ini, folders.appFile(QStringLiteral("list.chn")),
                                                   Variant(variant));
    QCOMPARE(result.error.number, 0);
    QCOMPARE(result.names, countries);
    // "UK" for the main lists; the first listed section for an additional one.
    QCOMPARE(ChannelList::initialCountry(Variant(variant), result.names), QStringLiteral("UK"));
    // For the file's own list both rules give UK, because UK is listed first. The France-first
    // list tells the two rules apart.
    QCOMPARE(ChannelList::initialCountry(Variant(variant), {"France", "UK"}),
             Variant(variant) == Variant::Additional ? QStringLiteral("France")
                                                     : QStringLiteral("UK"));
}

// A missing file, an empty file, and a file with keys but no header are all treated alike: error 9
// and no names.
void TestChannelBrowsing::countriesOfMissingOrEmptyFile_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << false << QByteArray();
    QTest::newRow("empty") << true << QByteArray();
    QTest::newRow("no sections") << true << QByteArray("SIT1=BBC\r\nURL=http://x\r\n");
}

void TestChannelBrowsing::countriesOfMissingOrEmptyFile()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, content);
    TestFolders folders;
    if (exists)
        QVERIFY(folders.writeAppFile(QStringLiteral("TV.chn"), content));
    CDS_CIni ini;
    const auto result =
        ChannelList::listCountries(ini, folders.appFile(QStringLiteral("TV.chn")), Variant::WebTV);
    QCOMPARE(result.error.number, 9);
    QVERIFY(result.names.isEmpty());
    // With no names, an additional list has no initial country and gives an empty string.
    QCOMPARE(ChannelList::initialCountry(Variant::Additional, result.names), QString());
}

// Only keys that start with SIT in capitals name a channel, whatever follows: SIT1, SITabc and
// SIT6 count. sit3, Sit4 and the two-letter SI do not. SIT5, which has no value, is skipped. The
// section name matches without regard to case, so uk finds [UK].
void TestChannelBrowsing::channelNames()
{
    TestFolders folders;
    folders.writeAppFile(QStringLiteral("TV.chn"), "[UK]\r\n"
                                                   "SIT1=zebra TV\r\n"
                                                   "URL1=http://z\r\n"
                                                   "WEB1=http://z.example\r\n"
                                                   "SITabc=Alpha One\r\n"
                                                   "URL2=http://a\r\n"
                                                   "WEB2=-\r\n"
                                                   "sit3=lower case key\r\n"
                                                   "Sit4=mixed case key\r\n"
                                                   "SIT5=\r\n"
                                                   "SI=too short\r\n"
                                                   "SIT6=Beta\r\n"
                                                   "URL6=http://b\r\n"
                                                   "WEB6=N/A\r\n");
    CDS_CIni ini;
    const auto result = ChannelList::channelNames(ini, folders.appFile(QStringLiteral("TV.chn")),
                                                  QStringLiteral("uk"));
    QCOMPARE(result.error.number, 0);
    QCOMPARE(result.names, (QStringList{"zebra TV", "Alpha One", "Beta"}));
    // WEB6 is the last key in the section, and only its leading WEB is expected back.
    QCOMPARE(result.lastKeyStart, QStringLiteral("WEB"));
}

void TestChannelBrowsing::channelNamesFailures()
{
    TestFolders folders;
    folders.writeAppFile(QStringLiteral("TV.chn"), "[UK]\r\n"
                                                   "[Empty]\r\n"
                                                   "[NoNames]\r\n"
                                                   "URL1=http://x\r\n"
                                                   "[Cut]\r\n"
                                                   "SIT1=Before\r\n"
                                                   "URL1=http://b\r\n"
                                                   "WEB1=-\r\n"
                                                   "this line has no equals sign\r\n"
                                                   "SIT2=After\r\n");
    const QString path = folders.appFile(QStringLiteral("TV.chn"));
    CDS_CIni ini;
    // A section with no lines, an unknown section and a missing file each give error 9.
    QCOMPARE(ChannelList::channelNames(ini, path, QStringLiteral("UK")).error.number, 9);
    QCOMPARE(ChannelList::channelNames(ini, path, QStringLiteral("Empty")).error.number, 9);
    QCOMPARE(ChannelList::channelNames(ini, path, QStringLiteral("Missing")).error.number, 9);
    QCOMPARE(ChannelList::channelNames(ini, folders.appFile(QStringLiteral("none.chn")),
                                       QStringLiteral("UK"))
                 .error.number,
             9);

    // A section that has lines but no SIT key is not an error; it simply gives an empty list.
    const auto noNames = ChannelList::channelNames(ini, path, QStringLiteral("NoNames"));
    QCOMPARE(noNames.error.number, 0);
    QVERIFY(noNames.names.isEmpty());

    // A line without an equals sign ends the section, so SIT2 after it is never read.
    const auto cut = ChannelList::channelNames(ini, path, QStringLiteral("Cut"));
    QCOMPARE(cut.error.number, 0);
    QCOMPARE(cut.names, QStringList{"Before"});
}

void TestChannelBrowsing::hostileFilesDoNotBreakTheReader_data()
{
    QTest::addColumn<QByteArray>("content");
    // The 64 KiB come from the global generator, so the bytes differ on each run. The test only
    // requires that reading returns, since it checks nothing else.
    QByteArray garbage(64 * 1024, '\0');
    auto *random = QRandomGenerator::global();
    for (char &c : garbage)
        c = char(random->bounded(256));
    QTest::newRow("binary garbage") << garbage;
    QTest::newRow("garbage after a header") << (QByteArray("[UK]\r\nSIT1=A\r\n") + garbage);
    QTest::newRow("long lines") << (QByteArray("[UK]\r\nSIT1=") + QByteArray(200000, 'n') +
                                    "\r\nURL=" + QByteArray(300000, 'u') + "\r\n");
    // The explicit length keeps the bytes after the first NUL, where the plain const char *
    // constructor would stop.
    QTest::newRow("nul bytes in values")
        << QByteArray("[UK]\r\nSIT1=A\0B\r\nURL=x\0y\r\nW=z\r\n", 27);
    QTest::newRow("header without bracket") << QByteArray("[UK\r\nSIT1=A\r\nURL=u\r\nWEB=w\r\n");
}

void TestChannelBrowsing::hostileFilesDoNotBreakTheReader()
{
    QFETCH(QByteArray, content);
    TestFolders folders;
    folders.writeAppFile(QStringLiteral("TV.chn"), content);
    const QString path = folders.appFile(QStringLiteral("TV.chn"));
    CDS_CIni ini;
    const auto countries = ChannelList::listCountries(ini, path, Variant::WebTV);
    // Every listed country and every name found in it are looked up. One fixed lookup follows even
    // when nothing was listed.
    for (const QString &country : countries.names) {
        const auto names = ChannelList::channelNames(ini, path, country);
        for (const QString &name : names.names)
            ChannelList::lookupChannel(ini, path, country, name);
    }
    ChannelList::lookupChannel(ini, path, QStringLiteral("UK"), QStringLiteral("A"));
}

// Names must match in full, including case. Quiet is found with an empty web site. Of the two Twin
// entries, the first wins. Reuser's lines reuse the keys URL1 and WEB1, and the values returned
// are those of the first URL1 and WEB1, which belong to BBC One. Penultimate is followed by
// another SIT line and Last by the next header, so neither has URL and WEB lines: error 9 and not
// found.
void TestChannelBrowsing::lookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("stream");
    QTest::addColumn<QString>("website");
    QTest::newRow("found") << "BBC One" << true << 0 << "http://s/bbc1"
                           << "http://bbc.example";
    QTest::newRow("not found") << "Nobody" << false << 0 << ""
                               << "";
    QTest::newRow("case differs") << "bbc one" << false << 0 << ""
                                  << "";
    QTest::newRow("empty name") << "" << false << 0 << ""
                                << "";
    QTest::newRow("no web site value") << "Quiet" << true << 0 << "http://s/quiet"
                                       << "";
    QTest::newRow("duplicate name: first wins") << "Twin" << true << 0 << "http://s/twin1"
                                                << "-";
    QTest::newRow("key used earlier gives the earlier value")
        << "Reuser" << true << 0 << "http://s/bbc1"
        << "http://bbc.example";
    QTest::newRow("second-last line") << "Penultimate" << false << 9 << ""
                                      << "";
    QTest::newRow("last line") << "Last" << false << 9 << ""
                               << "";
}

void TestChannelBrowsing::lookup()
{
    QFETCH(QString, name);
    QFETCH(bool, found);
    QFETCH(int, error);
    QFETCH(QString, stream);
    QFETCH(QString, website);
    TestFolders folders;
    folders.writeAppFile(QStringLiteral("TV.chn"), "[UK]\r\n"
                                                   "SIT1=BBC One\r\n"
                                                   "URL1=http://s/bbc1\r\n"
                                                   "WEB1=http://bbc.example\r\n"
                                                   "SIT2=Quiet\r\n"
                                                   "URL2=http://s/quiet\r\n"
                                                   "WEB2=\r\n"
                                                   "SIT3=Twin\r\n"
                                                   "URL3=http://s/twin1\r\n"
                                                   "WEB3=-\r\n"
                                                   "SIT4=Twin\r\n"
                                                   "URL4=http://s/twin2\r\n"
                                                   "WEB4=N/A\r\n"
                                                   "SIT5=Reuser\r\n"
                                                   "URL1=http://s/reuser\r\n"
                                                   "WEB1=http://reuser.example\r\n"
                                                   "SIT6=Penultimate\r\n"
                                                   "SIT7=Last\r\n"
                                                   "[Other]\r\n"
                                                   "SIT1=Elsewhere\r\n"
                                                   "URL1=http://s/e\r\n"
                                                   "WEB1=-\r\n");
    CDS_CIni ini;
    const auto channel = ChannelList::lookupChannel(ini, folders.appFile(QStringLiteral("TV.chn")),
                                                    QStringLiteral("UK"), name);
    QCOMPARE(channel.error.number, error);
    QCOMPARE(channel.found, found);
    QCOMPARE(channel.stream, stream);
    QCOMPARE(channel.website, website);
}

void TestChannelBrowsing::lookupCutsLongValues()
{
    TestFolders folders;
    // The URL is 9 + 400 = 409 characters, and both the stream and the web site come back cut to
    // their first 254.
    const QByteArray longUrl = "http://s/" + QByteArray(400, 'a');
    folders.writeAppFile(QStringLiteral("TV.chn"),
                         "[UK]\r\nSIT1=Long\r\nURL1=" + longUrl + "\r\nWEB1=" + longUrl + "\r\n");
    CDS_CIni ini;
    const auto channel = ChannelList::lookupChannel(ini, folders.appFile(QStringLiteral("TV.chn")),
                                                    QStringLiteral("UK"), QStringLiteral("Long"));
    QVERIFY(channel.found);
    QCOMPARE(channel.stream, QString::fromLatin1(longUrl.left(254)));
    QCOMPARE(channel.website, QString::fromLatin1(longUrl.left(254)));
}

void TestChannelBrowsing::sortedListOrder()
{
    ChannelNameList list;
    // Order ignores case, and names that are equal apart from case keep the order they were added
    // in: Alpha, alpha and ALPHA were added second, third and sixth.
    for (const char *name : {"beta", "Alpha", "alpha", "BETA", "gamma", "ALPHA", "Beta2"})
        list.addItem(QString::fromLatin1(name));
    QCOMPARE(list.items(),
             (QStringList{"Alpha", "alpha", "ALPHA", "beta", "BETA", "Beta2", "gamma"}));

    ChannelNameList once;
    // setItems on the same input must give the same list, so sorting everything at once is stable
    // too.
    once.setItems({"beta", "Alpha", "alpha", "BETA", "gamma", "ALPHA", "Beta2"});
    QCOMPARE(once.items(), list.items());
}

void TestChannelBrowsing::sortedListMatchesOneByOneInserts()
{
    // The fixed seed keeps the 500 names the same on each run. bounded(1, 5) gives lengths 1 to 4,
    // so with eleven characters to draw from, many names repeat or differ only in case or accent.
    QRandomGenerator random(4711);
    const QString letters = QStringLiteral("aAbBcCéÉ 1-");
    QStringList names;
    for (int i = 0; i < 500; ++i) {
        QString name;
        for (int n = int(random.bounded(1, 5)); n > 0; --n)
            name += letters.at(int(random.bounded(letters.size())));
        names << name;
    }
    ChannelNameList byInsert;
    for (const QString &name : names)
        byInsert.addItem(name);
    ChannelNameList bySort;
    bySort.setItems(names);
    QCOMPARE(bySort.items(), byInsert.items());
}

void TestChannelBrowsing::sortedListFollowsTheUserCollation_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sorted");
    const QStringList names{"Zulu", "Élan", "elan", "Öl", "Elan", "apple", "Ol", "Apple"};
    const QStringList english{"apple", "Apple", "elan", "Elan", "Élan", "Ol", "Öl", "Zulu"};
    // Accents sort after the plain letter rather than as equals: elan and Elan keep their file
    // order, but Élan follows both even though it comes earlier in the file.
    QTest::newRow("English: accents beside their letter, equal names in file order")
        << "en_GB" << names << english;
    // A desktop without a language has no collation of its own.
    QTest::newRow("C locale orders like English") << "C" << names << english;
    QTest::newRow("Swedish: Ö after Z")
        << "sv_SE" << names
        << QStringList{"apple", "Apple", "elan", "Elan", "Élan", "Ol", "Zulu", "Öl"};
}

void TestChannelBrowsing::sortedListFollowsTheUserCollation()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, names);
    // The locale is restored before the checks, because a failing QTEST returns from the function
    // at once and would otherwise leave the changed default for later tests.
    const QLocale previous;
    QLocale::setDefault(QLocale(locale));
    ChannelNameList once;
    once.setItems(names);
    ChannelNameList oneByOne;
    for (const QString &name : std::as_const(names))
        oneByOne.addItem(name);
    QLocale::setDefault(previous);
    QTEST(once.items(), "sorted");
    QTEST(oneByOne.items(), "sorted");
}

void TestChannelBrowsing::sortedListIndex()
{
    ChannelNameList list;
    // Valid indexes run from -1, meaning no selection, to count - 1. Any other index returns false
    // and changes nothing.
    QCOMPARE(list.listIndex(), -1);
    QVERIFY(!list.setListIndex(0)); // empty list: no first entry
    QCOMPARE(list.text(), QString());
    list.setItems({"b", "a", "c"});
    QVERIFY(list.setListIndex(2));
    QCOMPARE(list.text(), QStringLiteral("c"));
    QVERIFY(!list.setListIndex(3));
    QVERIFY(!list.setListIndex(-2));
    QCOMPARE(list.listIndex(), 2); // a failed move keeps the index
    QVERIFY(list.setListIndex(-1));
    QCOMPARE(list.text(), QString());
    list.setListIndex(1);
    // The name 0 sorts before a, which moves b from index 1 to 2, and the selection moves with it.
    list.addItem(QStringLiteral("0"));
    QCOMPARE(list.text(), QStringLiteral("b")); // the selection follows its entry
}

// lastVisible is the index of the last visible row, so 5 means six rows. The scroll maximum is
// names minus rows (20 - 6 = 14), or 0 when all the names fit.
void TestChannelBrowsing::fillRows_data()
{
    QTest::addColumn<int>("names");
    QTest::addColumn<int>("lastVisible");
    QTest::addColumn<int>("scrollMax"); // -1: the filling fails
    QTest::addColumn<int>("shown");
    QTest::newRow("6 rows, 20 names") << 20 << 5 << 14 << 6;
    QTest::newRow("6 rows, 6 names") << 6 << 5 << 0 << 6;
    QTest::newRow("6 rows, 4 names") << 4 << 5 << 0 << 4;
    QTest::newRow("18 rows, 30 names") << 30 << 17 << 12 << 18;
    QTest::newRow("8 rows, 3 names") << 3 << 7 << 0 << 3;
    QTest::newRow("no names") << 0 << 5 << -1 << 0;
}

void TestChannelBrowsing::fillRows()
{
    QFETCH(int, names);
    QFETCH(int, lastVisible);
    QFETCH(int, scrollMax);
    QFETCH(int, shown);
    ChannelNameList list;
    list.setItems(numbered(names));
    QStringList rows = emptyRows();
    const auto result = ChannelRows::fillRows(list, rows, lastVisible);
    QCOMPARE(result.has_value(), scrollMax >= 0);
    if (result)
        QCOMPARE(*result, scrollMax);
    QCOMPARE(firstRows(rows, shown), slice(numbered(names), 0, shown));
    // Rows past the filled ones stay empty, including those at or below lastVisible.
    for (int row = shown; row < rows.size(); ++row)
        QCOMPARE(rows.at(row), QString());
}

// value is the index of the first name shown in six rows. With 20 names, 17 shows names 17 to 19
// in three rows. An empty list leaves every row as it was.
void TestChannelBrowsing::scrollRows_data()
{
    QTest::addColumn<int>("names");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("from"); // first name shown; -1: nothing changes
    QTest::addColumn<int>("shown");
    QTest::newRow("to the end") << 20 << 14 << 14 << 6;
    QTest::newRow("middle") << 20 << 7 << 7 << 6;
    QTest::newRow("back to the top") << 20 << 0 << 0 << 6;
    QTest::newRow("past the end stops") << 20 << 17 << 17 << 3;
    QTest::newRow("fewer names than rows") << 4 << 0 << 0 << 4;
    QTest::newRow("empty list") << 0 << 3 << -1 << 0;
}

void TestChannelBrowsing::scrollRows()
{
    QFETCH(int, names);
    QFETCH(int, value);
    QFETCH(int, from);
    QFETCH(int, shown);
    ChannelNameList list;
    list.setItems(numbered(names));
    QStringList rows = emptyRows();
    // The old texts show which rows scrollRows writes and which it leaves alone.
    for (int row = 0; row < 6; ++row)
        rows[row] = QStringLiteral("old %1").arg(row);
    ChannelRows::scrollRows(list, rows, 5, value);
    if (from < 0) {
        QCOMPARE(rows.at(0), QStringLiteral("old 0"));
        return;
    }
    QCOMPARE(firstRows(rows, shown), slice(numbered(names), from, shown));
    for (int row = shown; row < 6; ++row)
        QCOMPARE(rows.at(row), QStringLiteral("old %1").arg(row)); // rows below keep their text
}

// Refilling for a new row count recomputes the maximum as names minus rows and pulls the first
// shown name back when it lies beyond that maximum. For example, 30 names at 24 growing to ten
// rows gives a maximum of 20, so names 20 to 29 fill all ten rows. Rows beyond the names shown are
// cleared, as when eight rows shrink to six.
void TestChannelBrowsing::refillRows_data()
{
    QTest::addColumn<int>("names");
    QTest::addColumn<int>("scrolledTo");
    QTest::addColumn<int>("lastBefore");
    QTest::addColumn<int>("lastAfter");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("scrollMax");
    QTest::newRow("30 names at 10, 6 -> 8 rows") << 30 << 10 << 5 << 7 << 10 << 8 << 22;
    QTest::newRow("3 names, 6 -> 8 rows") << 3 << 0 << 5 << 7 << 0 << 3 << 0;
    QTest::newRow("3 names, 8 -> 6 rows") << 3 << 0 << 7 << 5 << 0 << 3 << 0;
    QTest::newRow("scrolled to the end, same rows") << 30 << 24 << 5 << 5 << 24 << 6 << 24;
    QTest::newRow("scrolled to the end, more rows") << 30 << 24 << 5 << 9 << 20 << 10 << 20;
    QTest::newRow("30 names at 10, 8 -> 6 rows") << 30 << 10 << 7 << 5 << 10 << 6 << 24;
}

void TestChannelBrowsing::refillRows()
{
    QFETCH(int, names);
    QFETCH(int, scrolledTo);
    QFETCH(int, lastBefore);
    QFETCH(int, lastAfter);
    QFETCH(int, from);
    QFETCH(int, shown);
    QFETCH(int, scrollMax);
    ChannelNameList list;
    list.setItems(numbered(names));
    QStringList rows = emptyRows();
    ChannelRows::fillRows(list, rows, lastBefore);
    ChannelRows::scrollRows(list, rows, lastBefore, scrolledTo);

    // Twice: every resize event of a drag refills, and the rows must not drift.
    for (int round = 0; round < 2; ++round) {
        const auto refill = ChannelRows::refillRows(list, rows, lastAfter, scrolledTo);
        QVERIFY(refill);
        QCOMPARE(refill->scrollMaximum, scrollMax);
        QCOMPARE(refill->firstShown, from);
        QCOMPARE(firstRows(rows, shown), slice(numbered(names), from, shown));
        for (int row = shown; row < rows.size(); ++row)
            QCOMPARE(rows.at(row), QString());
        // The second round starts from the first name that the first round settled on and must
        // give the same result.
        scrolledTo = refill->firstShown;
    }
}

QTEST_GUILESS_MAIN(TestChannelBrowsing)
#include "test_channel_browsing.moc"
