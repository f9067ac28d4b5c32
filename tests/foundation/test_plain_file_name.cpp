/*
 * Drives isPlainFileName over a table of names and reserved-name lists. Ordinary words, inner and
 * leading dots and non-ASCII letters pass. Empty or blank names, "." and "..", slashes and
 * backslashes, control characters, reserved names and names over 255 UTF-8 bytes are refused.
 */
#include "text/plain_file_name.h"

#include <QtTest>

class TestPlainFileName : public QObject {
    Q_OBJECT
private slots:
    void names_data();
    void names();
};

void TestPlainFileName::names_data()
{
    // Reserved names match in any letter case, and only when the list passed in holds them, as the
    // "reserved only where given" row shows.
    const QStringList reserved{QStringLiteral("Updt.dll"), QStringLiteral("Temp")};
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("reserved");
    QTest::addColumn<bool>("plain");

    QTest::newRow("word") << "BBC News" << reserved << true;
    QTest::newRow("dots inside") << "news.v2.xml" << reserved << true;
    QTest::newRow("leading dot") << ".hidden" << QStringList() << true;
    QTest::newRow("unicode") << QStringLiteral("Nachrichten Köln") << reserved << true;
    QTest::newRow("empty") << "" << reserved << false;
    QTest::newRow("blanks only") << "   " << reserved << false;
    QTest::newRow("dot") << "." << reserved << false;
    QTest::newRow("dot dot") << ".." << reserved << false;
    QTest::newRow("parent path") << "../../x" << reserved << false;
    QTest::newRow("absolute") << "/etc/x" << reserved << false;
    QTest::newRow("backslash") << "..\\x" << reserved << false;
    QTest::newRow("nul") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << reserved
                         << false;
    QTest::newRow("newline") << "a\nb" << reserved << false;
    QTest::newRow("delete char") << QStringLiteral("a\x7F") << reserved << false;
    QTest::newRow("reserved") << "Updt.dll" << reserved << false;
    QTest::newRow("reserved other case") << "temp" << reserved << false;
    QTest::newRow("reserved only where given") << "Temp" << QStringList() << true;
    // 255 ASCII letters are 255 bytes and pass. 128 copies of U+00E9 are only 128 characters but
    // take 2 UTF-8 bytes each, 256 in all, so they are refused: the limit counts encoded bytes.
    QTest::newRow("255 bytes") << QString(255, QLatin1Char('a')) << reserved << true;
    QTest::newRow("256 bytes") << QString(256, QLatin1Char('a')) << reserved << false;
    QTest::newRow("limit counts UTF-8 bytes") << QString(128, QChar(0xE9)) << reserved << false;
}

void TestPlainFileName::names()
{
    QFETCH(QString, name);
    QFETCH(QStringList, reserved);
    QFETCH(bool, plain);
    QCOMPARE(isPlainFileName(name, reserved), plain);
}

QTEST_GUILESS_MAIN(TestPlainFileName)
#include "test_plain_file_name.moc"
