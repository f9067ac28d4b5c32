/*
 * Qt Test suite that checks minisign signature verification against signatures made by a helper
 * tool, plus SHA-256 file checks and a plain-file-name filter. initTestCase must create two
 * separate tool instances before any other slot runs; the first signs every message, and the
 * second only supplies a public key that the other-key rows treat as foreign. Each data-driven
 * slot pairs with its _data function. tamperedIsRefused signs kMessage, splits the signature into
 * lines, alters one input per row, and requires one exact error text, using the
 * anonymous-namespace helpers to split, rejoin and bit-flip signature lines.
 */
#include "sign/minisign.h"
#include "sign/sha256.h"
#include "text/plain_file_name.h"

#include "minisign_tool.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// INI-style text with CRLF line endings, signed by most rows, so line-ending bytes are part of
// what the signature covers.
const QByteArray kMessage = QByteArrayLiteral("[APP]\r\nLatestVer=100\r\n[LIST]\r\ncount=0\r\n");

// The lines of a signature file, to change one of them.
QList<QByteArray> sigLines(const QByteArray &sig)
{
    // A signature ending in '\n' splits into a trailing empty element; dropping such elements is
    // what lets tamperedIsRefused expect exactly four lines.
    QList<QByteArray> lines = sig.split('\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray joinLines(const QList<QByteArray> &lines)
{
    // Restores the final newline. An empty list would give "\n" rather than an empty file, which
    // is why tamperedIsRefused passes an empty QByteArray itself for that case.
    return lines.join('\n') + '\n';
}

QByteArray flipByteOfBase64Line(const QByteArray &line, int index)
{
    // The index counts decoded bytes, not base64 characters, so it must lie inside the decoded
    // data.
    QByteArray raw = QByteArray::fromBase64(line);
    // XOR with 0x01 changes the lowest bit only, so length and base64 validity stay intact and
    // only the signature check can fail.
    raw[index] = char(raw[index] ^ 0x01);
    return raw.toBase64();
}
} // namespace

class TestMinisign : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void toolSignaturesVerify_data();
    void toolSignaturesVerify();
    void tamperedIsRefused_data();
    void tamperedIsRefused();
    void keyLines_data();
    void keyLines();

    void sha256OfFile();
    void sha256Mismatch_data();
    void sha256Mismatch();

    void plainFileNames_data();
    void plainFileNames();

private:
    // Only m_tool ever signs; m_otherTool is used solely for its public key.
    std::unique_ptr<MinisignTool> m_tool;
    std::unique_ptr<MinisignTool> m_otherTool;
};

void TestMinisign::initTestCase()
{
    m_tool = std::make_unique<MinisignTool>();
    // A failure here aborts the whole suite, and the tool's own error text is shown.
    QVERIFY2(m_tool->isValid(), qPrintable(m_tool->error()));
    m_otherTool = std::make_unique<MinisignTool>();
    QVERIFY2(m_otherTool->isValid(), qPrintable(m_otherTool->error()));
}

void TestMinisign::toolSignaturesVerify_data()
{
    QTest::addColumn<bool>("legacy");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("prehashed") << false << kMessage;
    QTest::newRow("legacy") << true << kMessage;
    // The empty row checks that a zero-length file still signs and verifies.
    QTest::newRow("empty file, prehashed") << false << QByteArray();
    // The explicit length 5 keeps the embedded NUL, which a plain C-string constructor would cut
    // off.
    QTest::newRow("binary, legacy") << true << QByteArray("\0\x01\xff\r\n", 5);
}

void TestMinisign::toolSignaturesVerify()
{
    QFETCH(bool, legacy);
    QFETCH(QByteArray, message);
    const QByteArray sig = m_tool->sign(message, legacy, QStringLiteral("file:V2Update.bin"));
    QVERIFY(!sig.isEmpty());
    const Minisign::Result r = Minisign::verify(message, sig, m_tool->publicKey());
    QVERIFY2(r.ok, qPrintable(r.error));
    // The trusted comment given at signing must come back unchanged from verify.
    QCOMPARE(r.trustedComment, QStringLiteral("file:V2Update.bin"));
    // The whole ".pub" file works as well as its key line.
    const QString pubFile = QStringLiteral("untrusted comment: minisign public key\n") +
                            m_tool->publicKey() + QLatin1Char('\n');
    // verify has to locate the key line inside a full .pub file whose first line is a comment.
    QVERIFY(Minisign::verify(message, sig, pubFile).ok);
}

void TestMinisign::tamperedIsRefused_data()
{
    QTest::addColumn<bool>("legacy");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("error");
    const QString notMatching = QStringLiteral("The signature does not match the file");
    // Every tamper row runs in both modes; the five rows after the loop do not depend on the mode,
    // so they run once, prehashed.
    for (bool legacy : {false, true}) {
        const char *kind = legacy ? "legacy" : "prehashed";
        QTest::addRow("%s: changed byte", kind) << legacy << "message byte" << notMatching;
        QTest::addRow("%s: appended byte", kind) << legacy << "message append" << notMatching;
        QTest::addRow("%s: other key", kind)
            << legacy << "other key" << QStringLiteral("The signature was made with another key");
        // Unlike "other key", the key id here still matches, so the refusal has to come from the
        // signature check itself.
        QTest::addRow("%s: other key, same id", kind)
            << legacy << "other key same id" << notMatching;
        QTest::addRow("%s: trusted comment changed", kind)
            << legacy << "trusted comment"
            << QStringLiteral("The trusted comment does not match its signature");
        // A flipped global signature yields the trusted-comment error, not a mismatch, because
        // that signature is checked against the comment.
        QTest::addRow("%s: global signature changed", kind)
            << legacy << "global signature"
            << QStringLiteral("The trusted comment does not match its signature");
        QTest::addRow("%s: signature changed", kind) << legacy << "signature" << notMatching;
        QTest::addRow("%s: truncated", kind)
            << legacy << "truncated"
            << QStringLiteral("The signature file is not in the minisign format");
        QTest::addRow("%s: signature line cut", kind)
            << legacy << "short line" << QStringLiteral("The signature line is not valid");
    }
    QTest::newRow("garbage") << false << "garbage"
                             << QStringLiteral("The signature file is not in the minisign format");
    QTest::newRow("empty signature file")
        << false << "empty" << QStringLiteral("The signature file is not in the minisign format");
    QTest::newRow("unknown algorithm")
        << false << "algorithm" << QStringLiteral("The signature algorithm is not supported");
    QTest::newRow("no key") << false << "no key" << QStringLiteral("No public key is configured");
    QTest::newRow("key not base64")
        << false << "bad key" << QStringLiteral("The public key is not a minisign key");
}

void TestMinisign::tamperedIsRefused()
{
    QFETCH(bool, legacy);
    QFETCH(QString, change);
    QFETCH(QString, error);
    QByteArray message = kMessage;
    QByteArray sig = m_tool->sign(message, legacy);
    QString key = m_tool->publicKey();
    QList<QByteArray> lines = sigLines(sig);
    // Index 1 is the signature line, 2 the trusted comment and 3 the global signature, as the
    // branches below use them.
    QCOMPARE(lines.size(), 4);

    if (change == "message byte") {
        // Flipping bit 0x20 of byte 5 changes the content while keeping its length, unlike the
        // append row.
        message[5] = char(message[5] ^ 0x20);
    } else if (change == "message append") {
        message += ' ';
    } else if (change == "other key") {
        key = m_otherTool->publicKey();
    } else if (change == "other key same id") {
        // Another key that claims the signer's key id: the id matches, the
        // signature does not.
        QByteArray own = QByteArray::fromBase64(m_tool->publicKey().toLatin1());
        const QByteArray other = QByteArray::fromBase64(m_otherTool->publicKey().toLatin1());
        // A decoded key is 2 algorithm bytes, an 8-byte id and a 32-byte key, as keyLines checks;
        // overwriting bytes 10 to 41 keeps the signer's algorithm and id but takes the other
        // tool's key.
        own.replace(10, 32, other.mid(10));
        key = QString::fromLatin1(own.toBase64());
    } else if (change == "trusted comment") {
        // Any text differing from the signed comment must fail, including a change of letter case.
        lines[2] = "trusted comment: tuneloom tesT";
    } else if (change == "global signature") {
        lines[3] = flipByteOfBase64Line(lines[3], 7);
    } else if (change == "signature") {
        lines[1] = flipByteOfBase64Line(lines[1], 20);
    } else if (change == "truncated") {
        // Dropping the global signature leaves three lines, which the parser rejects as a format
        // error.
        lines.removeLast();
    } else if (change == "short line") {
        // Cutting to 40 decoded bytes keeps valid base64 but gives a line too short to parse as a
        // signature.
        lines[1] = QByteArray::fromBase64(lines[1]).left(40).toBase64();
    } else if (change == "garbage") {
        lines = {"<html>Not here</html>"};
    } else if (change == "empty") {
        lines.clear();
    } else if (change == "algorithm") {
        QByteArray raw = QByteArray::fromBase64(lines[1]);
        // The second algorithm byte is replaced, so the line keeps its length but names an
        // unsupported algorithm.
        raw[1] = 'x';
        lines[1] = raw.toBase64();
    } else if (change == "no key") {
        key.clear();
    } else if (change == "bad key") {
        // '!' is outside the base64 alphabet, so decoding the key cannot succeed.
        key = QStringLiteral("RW!!notbase64");
    }
    // Sends a truly empty signature file rather than the lone "\n" that joinLines would produce.
    sig = lines.isEmpty() ? QByteArray() : joinLines(lines);
    const Minisign::Result r = Minisign::verify(message, sig, key);
    QVERIFY(!r.ok);
    QCOMPARE(r.error, error);
}

void TestMinisign::keyLines_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("valid");
    // A null QString marks the row that uses the tool's key; "" in the next row is empty but not
    // null, so it stays empty.
    QTest::newRow("tool key") << QString() << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "  \n " << false;
    QTest::newRow("comment only") << "untrusted comment: minisign public key" << false;
    // A signature line is base64 too, but of the wrong length.
    QTest::newRow("too long") << QString::fromLatin1(QByteArray(60, 'A').toBase64()) << false;
    QTest::newRow("other algorithm")
        << QString::fromLatin1(("Xx" + QByteArray(40, 'k')).toBase64()) << false;
}

void TestMinisign::keyLines()
{
    QFETCH(QString, key);
    QFETCH(bool, valid);
    if (key.isNull())
        key = m_tool->publicKey();
    Minisign::PublicKey parsed;
    QString error;
    QCOMPARE(Minisign::parsePublicKey(key, parsed, &error), valid);
    if (valid) {
        // A parsed key splits into an 8-byte id and a 32-byte key.
        QCOMPARE(parsed.keyId.size(), 8);
        QCOMPARE(parsed.key.size(), 32);
    } else {
        // Every rejection must also set an error text.
        QVERIFY(!error.isEmpty());
    }
}

void TestMinisign::sha256OfFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("abc");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("abc");
    file.close();
    // The well-known SHA-256 test vector for "abc".
    const QString digest =
        QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    QCOMPARE(Sha256::ofFile(path), digest);
    QVERIFY(Sha256::fileMatches(path, digest));
    // Matching must ignore surrounding spaces and the case of the hex digits.
    QVERIFY(Sha256::fileMatches(path, QLatin1Char(' ') + digest.toUpper() + QLatin1Char(' ')));
}

void TestMinisign::sha256Mismatch_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    const QString abc =
        QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    QTest::newRow("changed byte") << QByteArray("abd") << abc;
    QTest::newRow("cut short") << QByteArray("ab") << abc;
    // A 63-character digest is one hex digit short, so it fails even though the content is right.
    QTest::newRow("digest cut") << QByteArray("abc") << abc.left(63);
    QTest::newRow("not hex") << QByteArray("abc") << QString(64, QLatin1Char('g'));
    // With a null expected digest, even the correct content must not match.
    QTest::newRow("missing") << QByteArray("abc") << QString();
}

void TestMinisign::sha256Mismatch()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("f");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    QString error;
    QVERIFY(!Sha256::fileMatches(path, expected, &error));
    QVERIFY(!error.isEmpty());
    // A file that does not exist never matches, even when no error pointer is passed.
    QVERIFY(!Sha256::fileMatches(dir.filePath("absent"), expected));
}

void TestMinisign::plainFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("list") << "Sport.chn" << true;
    // Repeated dots inside a name are allowed; only names that are exactly "." or ".." are
    // refused.
    QTest::newRow("dots inside") << "a..b.chn" << true;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("up and over") << "../../x" << false;
    QTest::newRow("absolute") << "/etc/x" << false;
    QTest::newRow("backslash") << "..\\x" << false;
    // An embedded NUL must be refused, since it could cut the name short at a lower level.
    QTest::newRow("nul") << QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b") << false;
    QTest::newRow("reserved") << "Settings.ini" << false;
    // Reserved names are compared without regard to letter case.
    QTest::newRow("reserved in another case") << "settings.ini" << false;
}

void TestMinisign::plainFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    // The second argument is the list of reserved names that may not be used.
    QCOMPARE(isPlainFileName(name, {QStringLiteral("Settings.ini")}), plain);
}

// Runs the suite without a GUI application object.
QTEST_GUILESS_MAIN(TestMinisign)
#include "test_minisign.moc"
