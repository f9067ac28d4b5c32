// The files shipped in data/ and content/ and the compiled-in artwork: what
// the program relies on finding there.
#include "main/art/art.h"
#include "profile/cds_cini.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QSvgRenderer>
#include <QtTest>

namespace {
// Joins the compile-time TUNELOOM_SOURCE_DIR and the relative path by plain concatenation. For
// example, "data/TV.chn" becomes "<source dir>/data/TV.chn".
QString sourceFile(const QString &relative)
{
    return QStringLiteral(TUNELOOM_SOURCE_DIR "/") + relative;
}
// Prefix the demo channel's stream must start with: its stream must equal this prefix followed by
// the row's demoFile.
const QString kDemoBase = QStringLiteral("http://127.0.0.1:8777/LiveV2/demo/");
} // namespace

class TestShippedData : public QObject {
    Q_OBJECT
private slots:
    void channelList_data();
    void channelList();
    void artwork_data();
    void artwork();
    void pictures_data();
    void pictures();
    void connectionCheckData();
};

void TestShippedData::channelList_data()
{
    QTest::addColumn<QString>("file");
    // Name of the section, other than VersionInfo, that is not a country; it differs between the
    // TV and radio lists.
    QTest::addColumn<QString>("reserved");
    QTest::addColumn<QString>("demoChannel");
    QTest::addColumn<QString>("demoFile");
    QTest::newRow("TV") << "data/TV.chn"
                        << "TV CHANNELS"
                        << "Demo Test Pattern"
                        << "testpattern.mp4";
    QTest::newRow("radio") << "data/Rad.chn"
                           << "RADIO CHANNELS"
                           << "Demo Radio"
                           << "radio.m3u";
}

void TestShippedData::channelList()
{
    QFETCH(QString, file);
    QFETCH(QString, reserved);
    QFETCH(QString, demoChannel);
    QFETCH(QString, demoFile);

    QFile raw(sourceFile(file));
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // Counting "\r\n" and '\n' gives the same number only when every LF is preceded by CR, so a
    // single bare LF fails.
    QVERIFY2(bytes.count("\r\n") == bytes.count('\n'), "lines end in CR LF");

    // The list is parsed with the program's own ini reader, so sections and keys appear as the
    // program sees them.
    CDS_CIni ini;
    ini.setFilename(sourceFile(file));
    QStringList sections;
    QVERIFY(ini.Enum_SectionNames(sections));
    QVERIFY(sections.contains(QStringLiteral("VersionInfo")));
    QVERIFY(sections.contains(reserved));
    QVERIFY(sections.contains(QStringLiteral("UK")));
    // Two non-country sections (VersionInfo and the reserved one) plus at least three countries
    // gives a minimum of 5.
    QVERIFY2(sections.size() >= 2 + 3, "UK and at least two more countries");

    QString version, rating;
    QVERIFY(ini.ReadValue(QStringLiteral("VersionInfo"), QStringLiteral("VERSION"), version));
    QVERIFY(ini.ReadValue(QStringLiteral("VersionInfo"), QStringLiteral("RATING"), rating));
    // RATING must be exactly "0"; VERSION only has to exist.
    QCOMPARE(rating, QStringLiteral("0"));

    for (const QString &country : sections) {
        if (country == QLatin1String("VersionInfo") || country == reserved)
            continue;
        QStringList keys, values;
        QVERIFY2(ini.ReadSection(country, keys, values), qPrintable(country));
        int channels = 0;
        bool demoFound = false;
        QSet<QString> seenKeys;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            // Keys are compared upper-cased, so "SIT1" and "sit1" count as a duplicate. The
            // failure names the country and key.
            QVERIFY2(!seenKeys.contains(keys[i].toUpper()), qPrintable(country + ": " + keys[i]));
            seenKeys.insert(keys[i].toUpper());
            // Only keys starting with "SIT" begin a channel; every other key is skipped here.
            if (!keys[i].startsWith(QLatin1String("SIT")))
                continue;
            ++channels;
            // Name line, stream line, web-site line; the last two never "SIT".
            QVERIFY2(i + 2 < keys.size(), qPrintable(country + ": " + values[i]));
            QVERIFY(!keys[i + 1].startsWith(QLatin1String("SIT")));
            QVERIFY(!keys[i + 2].startsWith(QLatin1String("SIT")));
            QVERIFY(!values[i].isEmpty());
            const QString stream = values[i + 1];
            QVERIFY2(stream.startsWith(QLatin1String("http://")), qPrintable(stream));
            // Streams longer than 254 characters are rejected.
            QVERIFY(stream.size() <= 254);
            const QString site = values[i + 2];
            // Any site beginning with "http" passes, which also admits "https".
            QVERIFY2(site == QLatin1String("N/A") || site.startsWith(QLatin1String("http")),
                     qPrintable(site));
            // The demo channel is matched by its name value, not by its key.
            if (values[i] == demoChannel) {
                demoFound = true;
                QCOMPARE(stream, kDemoBase + demoFile);
            }
        }
        // Each country needs at least three channels. Only the UK is held to 15–25 and must
        // contain the demo channel.
        QVERIFY2(channels >= 3, qPrintable(country));
        if (country == QLatin1String("UK")) {
            QVERIFY2(channels >= 15 && channels <= 25, qPrintable(QString::number(channels)));
            QVERIFY(demoFound);
        }
    }
}

void TestShippedData::artwork_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    const QStringList buttons = {"webtv",      "webradio",   "localmedia", "vidzone",
                                 "favourites", "settings",   "liveupdate", "stop",
                                 "addfav",     "fullscreen", "connect",    "rss",
                                 "fontsize",   "about",      "games",      "openurl"};
    const QStringList imageList = {"connect1",      "connect2", "connect3",    "connect4",
                                   "connect5",      "locked",   "information", "sound",
                                   "sounddisabled", "www"};
    // Only these three entries have a fixed default size to check; the invalid QSize() rows skip
    // the size comparison.
    QTest::newRow("splash") << "splash" << QSize(600, 250);
    QTest::newRow("badge") << "badge" << QSize(140, 177);
    QTest::newRow("rowback") << "rowback" << QSize(241, 33);
    QTest::newRow("tuneloom") << "tuneloom" << QSize();
    for (const QString &name : buttons + imageList)
        QTest::newRow(qPrintable(name)) << name << QSize();
}

void TestShippedData::artwork()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    // Art::init runs for every row before any lookup.
    Art::init();
    // Every name must resolve to the compiled-in resource ":/art/<name>.svg".
    QCOMPARE(Art::path(name), QStringLiteral(":/art/%1.svg").arg(name));
    QSvgRenderer renderer(Art::path(name));
    QVERIFY2(renderer.isValid(), qPrintable(name));
    if (size.isValid())
        QCOMPARE(renderer.defaultSize(), size);

    // Rendered at 48x48 and scanned until the first pixel with non-zero alpha. A fully transparent
    // rendering fails.
    const QImage picture = Art::pixmap(name, QSize(48, 48)).toImage();
    QVERIFY(!picture.isNull());
    bool drawn = false;
    for (int y = 0; y < picture.height() && !drawn; ++y)
        for (int x = 0; x < picture.width() && !drawn; ++x)
            drawn = qAlpha(picture.pixel(x, y)) > 0;
    QVERIFY2(drawn, "the picture is not empty");
    QVERIFY(!Art::icon(name).isNull());
}

void TestShippedData::pictures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::newRow("idle") << "data/scr.jpg" << QSize(640, 360);
    QTest::newRow("check idle") << "data/chkimg.jpg" << QSize(320, 240);
    QTest::newRow("check failure") << "data/FImg.jpg" << QSize(320, 240);
    QTest::newRow("no picture") << "data/NA.jpg" << QSize(320, 240);
    QTest::newRow("server check picture") << "content/LiveV2/ConnectOK.jpg" << QSize(320, 240);
}

void TestShippedData::pictures()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QImage picture;
    // The "JPG" format is forced, so the file must decode as JPEG.
    QVERIFY2(picture.load(sourceFile(file), "JPG"), qPrintable(file));
    QCOMPARE(picture.size(), size);
}

void TestShippedData::connectionCheckData()
{
    QFile text(sourceFile(QStringLiteral("content/LiveV2/A.txt")));
    QVERIFY(text.open(QIODevice::ReadOnly));
    // QFile::size is in bytes, so the file must be exactly 1024 bytes long.
    QCOMPARE(text.size(), 1024);
}

QTEST_MAIN(TestShippedData)
#include "test_shipped_data.moc"
