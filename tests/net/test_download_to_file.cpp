/*
 * Tests DownloadToFile, which fetches an HTTP address and stores the body at a target path,
 * against a loopback server that plays scripted routes. Each test calls start, waits on the
 * finished signal (a success flag and an error text), then checks the target's bytes, the progress
 * values and texts, and the folder's other files. On success the target is replaced only at the
 * end. Every failing case must keep the previous target content and leave no extra file beside it:
 * bad address, unwritable path, read-only folder, short or stalled body, HTTP error, disk write
 * error and cancel.
 */
#include "net/download_to_file.h"
#include "net/http_transfer.h"
#include "support/loopback_http_server.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

// Lets LoopbackRoute be stored in a QVariant, which a QTest data column needs.
Q_DECLARE_METATYPE(LoopbackRoute)

namespace {

// An unreadable file yields a marker rather than an empty array, so a missing target cannot pass a
// comparison against empty content.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A short write counts as failure, not only a failed open.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

class TestDownloadToFile : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function.
    void init();
    void percentText_data();
    void percentText();
    void savesWithProgressTexts();
    void missingLengthKeepsMaximum();
    void failureKeepsOldFile_data();
    void failureKeepsOldFile();
    void badAddress();
    void unwritableTarget();
    void readOnlyFolder();
    void writeErrorMidway();
    void cancelKeepsOldFile();

private:
    // Files beside the target that survived a download, partial or temporary ones included.
    QStringList leftovers(const QString &dir, const QString &keep) const;
};

void TestDownloadToFile::init()
{
    // Forces '.' as the decimal separator so the expected percent texts match on any system
    // locale.
    QLocale::setDefault(QLocale::c());
}

QStringList TestDownloadToFile::leftovers(const QString &dir, const QString &keep) const
{
    // Hidden files are listed too, so a dot-named partial file would still be caught.
    QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    // With an empty name nothing is removed, so every file in the folder counts.
    names.removeAll(keep);
    return names;
}

// Two decimals with rounding: 1 of 3 gives 33.33% and 2 of 3 gives 66.67%. A maximum of 0 gives an
// empty text rather than a division by zero.
void TestDownloadToFile::percentText_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<QString>("text");
    QTest::newRow("45") << qint64(45) << qint64(100) << "45.00%";
    QTest::newRow("third") << qint64(1) << qint64(3) << "33.33%";
    QTest::newRow("two thirds") << qint64(2) << qint64(3) << "66.67%";
    QTest::newRow("zero") << qint64(0) << qint64(512) << "0.00%";
    QTest::newRow("all") << qint64(1024) << qint64(1024) << "100.00%";
    // Both factors are 64-bit, so 150,000,000 of 300,000,000 is exercised without int overflow and
    // gives 50.00%.
    QTest::newRow("large") << qint64(150) * 1000 * 1000 << qint64(300) * 1000 * 1000 << "50.00%";
    QTest::newRow("no maximum") << qint64(10) << qint64(0) << "";
}

void TestDownloadToFile::percentText()
{
    QFETCH(qint64, value);
    QFETCH(qint64, maximum);
    QFETCH(QString, text);
    QCOMPARE(DownloadToFile::percentText(value, maximum), text);
}

void TestDownloadToFile::savesWithProgressTexts()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("Updt.dll");
    QVERIFY(writeFile(target, "old content"));
    LoopbackHttpServer server;
    // The 1000-byte body is sent in pieces of 450, 300 and 250 bytes, and each piece should
    // produce one progress step.
    const QByteArray body = LoopbackRoute::generatedBody(1000);
    server.addRoute(
        "/V2Update.bin",
        LoopbackRoute::pieces({{0, body.left(450)}, {50, body.mid(450, 300)}, {50, body.mid(750)}})
            .announceLength(1000));

    DownloadToFile d;
    // Prefix and suffix placed around the percentage, as the expected texts below show.
    d.setStatusText("Live Update: ", " Complete : Software Update");
    // The announced length of 1000 replaces this value; both the callback and maximum() report
    // 1000.
    d.setMaximum(100);
    QStringList texts;
    QList<qint64> values;
    // Called once before any data (0) and once per piece. 450 of 1000 gives "45.00%" and 750 gives
    // "75.00%".
    d.setProgressCallback([&](qint64 written, qint64 maximum, const QString &text) {
        QCOMPARE(maximum, 1000);
        values << written;
        texts << text;
        // The target is only replaced at the end.
        QCOMPARE(readFile(target), QByteArray("old content"));
    });
    QSignalSpy progress(&d, &DownloadToFile::progress);
    QSignalSpy finished(&d, &DownloadToFile::finished);
    // start returns true at once and the transfer runs later in the event loop, so isRunning is
    // already true.
    QVERIFY(d.start(server.urlString("/V2Update.bin"), target));
    QVERIFY(d.isRunning());
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    // On success the error text is empty.
    QCOMPARE(finished.at(0).at(1).toString(), QString());
    QVERIFY(!d.isRunning());
    QCOMPARE(readFile(target), body);
    QCOMPARE(d.bytesWritten(), 1000);
    QCOMPARE(d.maximum(), 1000);
    QCOMPARE(values, QList<qint64>({0, 450, 750, 1000}));
    QCOMPARE(texts, QStringList({"Live Update: 0.00% Complete : Software Update",
                                 "Live Update: 45.00% Complete : Software Update",
                                 "Live Update: 75.00% Complete : Software Update",
                                 "Live Update: 100.00% Complete : Software Update"}));
    // The progress signal fires exactly as often as the callback, four times.
    QCOMPARE(progress.size(), 4);
    // The last progress text stays readable afterwards through statusText.
    QCOMPARE(d.statusText(), texts.last());
    QCOMPARE(leftovers(dir.path(), "Updt.dll"), QStringList());
}

void TestDownloadToFile::missingLengthKeepsMaximum()
{
    QTemporaryDir dir;
    LoopbackHttpServer server;
    const QByteArray body = LoopbackRoute::generatedBody(5000);
    // Neither route announces a length; the chunked one sends the body in 999-byte pieces.
    server.addRoute("/none", LoopbackRoute::body(body).withoutContentLength());
    server.addRoute(
        "/junk", LoopbackRoute::body(body).withoutContentLength().header("Content-Length", "lots"));
    server.addRoute("/chunked", LoopbackRoute::body(body).chunked(999));
    // Each address gets a fresh downloader and writes the same out.bin, so the second run replaces
    // the first run's file.
    for (const QString path : {"/none", "/chunked"}) {
        DownloadToFile d;
        d.setMaximum(10000);
        d.setStatusText("P ", " S");
        QSignalSpy finished(&d, &DownloadToFile::finished);
        d.start(server.urlString(path), dir.filePath("out.bin"));
        QVERIFY(finished.wait(10000));
        QVERIFY2(finished.at(0).at(0).toBool(), qPrintable(path));
        // With no usable length the caller's maximum stays, so 5000 written bytes against 10000
        // shows "50.00%".
        QCOMPARE(d.maximum(), 10000);
        QCOMPARE(d.statusText(), QString("P 50.00% S"));
        QCOMPARE(readFile(dir.filePath("out.bin")), body);
    }
}

void TestDownloadToFile::failureKeepsOldFile_data()
{
    QTest::addColumn<LoopbackRoute>("route");
    const QByteArray body(20000, 'n');
    // The cut and larger-than-sent rows end early, the 404 and 500 rows carry an error page as
    // body, and the stall row stops sending after 5000 bytes.
    QTest::newRow("cut short") << LoopbackRoute::body(body).cutAfter(12000);
    QTest::newRow("announced larger") << LoopbackRoute::body(body).announceLength(30000);
    QTest::newRow("not found") << LoopbackRoute::status(404, "<p>no such file</p>");
    QTest::newRow("server error") << LoopbackRoute::status(500, "<p>oops</p>");
    QTest::newRow("stall") << LoopbackRoute::body(body).stallAfter(5000);
}

void TestDownloadToFile::failureKeepsOldFile()
{
    QFETCH(LoopbackRoute, route);
    QTemporaryDir dir;
    const QString target = dir.filePath("item.chn");
    QVERIFY(writeFile(target, "the old list"));
    LoopbackHttpServer server;
    server.addRoute("/item.chn", route);
    DownloadToFile d;
    // The 400 ms timeout lets the stall row fail well inside the 10 s wait.
    d.setTimeout(400);
    d.setStatusText("Live Update: ", " Complete");
    QSignalSpy finished(&d, &DownloadToFile::finished);
    QVERIFY(d.start(server.urlString("/item.chn"), target));
    QVERIFY(finished.wait(10000));
    // Exactly one finished signal, even when the failure arises deep in the transfer.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QVERIFY(!finished.at(0).at(1).toString().isEmpty());
    QCOMPARE(d.errorString(), finished.at(0).at(1).toString());
    // The text must not show 100%, even though the announced-larger row has already written all
    // 20000 bytes it will get.
    QVERIFY(!d.statusText().startsWith("Live Update: 100.00%"));
    QCOMPARE(readFile(target), QByteArray("the old list"));
    QCOMPARE(leftovers(dir.path(), "item.chn"), QStringList());
}

void TestDownloadToFile::badAddress()
{
    QTemporaryDir dir;
    DownloadToFile d;
    QSignalSpy finished(&d, &DownloadToFile::finished);
    // A malformed address makes start return false at once, yet finished still arrives later
    // through the event loop.
    QVERIFY(!d.start("http://host with blanks/x", dir.filePath("x.bin")));
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QVERIFY(finished.at(0).at(1).toString().startsWith("Not a valid web address"));
    QCOMPARE(leftovers(dir.path(), QString()), QStringList());
}

void TestDownloadToFile::unwritableTarget()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("plainfile"), "x"));
    LoopbackHttpServer server;
    server.serve("/f", "data");
    DownloadToFile d;
    QSignalSpy finished(&d, &DownloadToFile::finished);
    // The "folder" is a file: nothing can be created under it.
    QVERIFY(!d.start(server.urlString("/f"), dir.filePath("plainfile/out.bin")));
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QVERIFY(finished.at(0).at(1).toString().startsWith("Could not write"));
    QCOMPARE(server.requestCount(), 0);
}

void TestDownloadToFile::readOnlyFolder()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("ro");
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + "/kept.txt";
    QVERIFY(writeFile(target, "kept"));
    // Read and search only: the existing file stays readable, but nothing new can be created in
    // the folder.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    // If the probe write still works, permissions are not enforced. Write access is restored
    // before skipping so QTemporaryDir can delete the folder.
    if (writeFile(folder + "/probe", "p")) {
        QFile::remove(folder + "/probe");
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QSKIP("permissions are not enforced for this user (root)");
    }
    LoopbackHttpServer server;
    server.serve("/f", "new");
    DownloadToFile d;
    QSignalSpy finished(&d, &DownloadToFile::finished);
    d.start(server.urlString("/f"), target);
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(readFile(target), QByteArray("kept"));
    // Restores write access so the temporary folder can be removed.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestDownloadToFile::writeErrorMidway()
{
    // A file size limit makes the disk refuse the write part-way through,
    // as a full disk would.
    QTemporaryDir dir;
    const QString target = dir.filePath("big.bin");
    QVERIFY(writeFile(target, "previous"));
    LoopbackHttpServer server;
    server.addRoute("/big", LoopbackRoute::generated(2 * 1024 * 1024));

    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the test
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    // 300 KiB soft limit against a 2 MiB body.
    limited.rlim_cur = 300 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);

    DownloadToFile d;
    QSignalSpy finished(&d, &DownloadToFile::finished);
    d.start(server.urlString("/big"), target);
    const bool done = finished.wait(10000);
    // The old limit is restored before any check, because a failing QVERIFY returns from the
    // function and would keep the limit.
    setrlimit(RLIMIT_FSIZE, &old);
    QVERIFY(done);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QVERIFY2(finished.at(0).at(1).toString().startsWith("Could not write"),
             qPrintable(finished.at(0).at(1).toString()));
    // The download stopped before the full 2 MiB were written.
    QVERIFY(d.bytesWritten() < 2 * 1024 * 1024);
    QCOMPARE(readFile(target), QByteArray("previous"));
    QCOMPARE(leftovers(dir.path(), "big.bin"), QStringList());
    // After the write error the connection to the server is closed as well.
    QTRY_COMPARE(server.openConnections(), 0);
}

void TestDownloadToFile::cancelKeepsOldFile()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("setup.bin");
    QVERIFY(writeFile(target, "installed"));
    LoopbackHttpServer server;
    server.addRoute(
        "/slow",
        LoopbackRoute::pieces({{0, QByteArray(1000, 's')}, {60000, "rest"}}).announceLength(1004));
    DownloadToFile d;
    QSignalSpy progress(&d, &DownloadToFile::progress);
    QSignalSpy finished(&d, &DownloadToFile::finished);
    d.start(server.urlString("/slow"), target);
    // Cancels only once the first piece is on disk, so a partial file exists and must be cleaned
    // up.
    QTRY_VERIFY(d.bytesWritten() == 1000);
    d.cancel();
    // finished may already have been emitted inside cancel; waiting only if it has not avoids a
    // wait that would time out.
    QVERIFY(finished.size() == 1 || finished.wait(5000));
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(finished.at(0).at(1).toString(), QString("The transfer was cancelled"));
    QCOMPARE(readFile(target), QByteArray("installed"));
    QCOMPARE(leftovers(dir.path(), "setup.bin"), QStringList());
    QTRY_COMPARE(server.openConnections(), 0);
}

QTEST_MAIN(TestDownloadToFile)
#include "test_download_to_file.moc"
