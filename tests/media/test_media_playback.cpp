// The local media window with the real engine (null outputs): a DVD folder
// made with dvdauthor, a Video CD's .DAT tracks made with ffmpeg, and files
// that cannot be played.
#include "media/media.h"
#include "platform/drives.h"
#include "player/mpv_player.h"
#include "support/recording_dialogs.h"
#include "support/run_ffmpeg.h"
#include "support/test_folders.h"
#include "support/window_controls.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QtTest>

#include <clocale>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// Time limit, in milliseconds, for each QTRY wait on the real engine. Decoding and disc start-up
// can take several seconds.
constexpr int kWait = 20000;

// Name of the ffmpeg input format that generates test pictures and sound instead of reading a
// file.
const QString kLavfi = QStringLiteral("lavfi");

// A short NTSC picture with sound, in the form the disc needs.
bool makeDiscVideo(const QString &target, const QString &path, int seconds)
{
    // Two generated inputs, testsrc for the picture and sine for the sound, each run for the given
    // number of seconds. -target picks the disc format, and -shortest ends the output with the
    // shorter stream.
    return runFfmpeg(
        {"-f", kLavfi, "-i",
         QStringLiteral("testsrc=size=352x240:rate=30000/1001:duration=%1").arg(seconds), "-f",
         kLavfi, "-i", QStringLiteral("sine=duration=%1").arg(seconds), "-target", target, "-s",
         "352x240", "-shortest", path});
}

// dvdauthor reads VIDEO_FORMAT from the environment, so NTSC is set to match the generated video.
// Returns true only after a normal exit with code 0 inside 60 seconds. On a nonzero exit its error
// output is logged first.
bool runDvdauthor(const QStringList &args)
{
    QProcess dvdauthor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VIDEO_FORMAT"), QStringLiteral("NTSC"));
    dvdauthor.setProcessEnvironment(env);
    dvdauthor.start(QStringLiteral("dvdauthor"), args);
    if (!dvdauthor.waitForFinished(60000))
        return false;
    if (dvdauthor.exitCode() != 0)
        qWarning() << dvdauthor.readAllStandardError();
    return dvdauthor.exitStatus() == QProcess::NormalExit && dvdauthor.exitCode() == 0;
}

// Builds 51200 bytes: every byte value from 0 to 255, repeated 200 times.
QByteArray garbage()
{
    QByteArray data;
    for (int i = 0; i < 200; ++i) {
        for (int b = 0; b < 256; ++b)
            data.append(char(b));
    }
    return data;
}

} // namespace

// Opens the media window with the real engine and checks DVD and Video CD playback, a disc taken
// away mid-play and files that cannot be played. The discs are built once in initTestCase.
class TestMediaPlayback : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void dvdFolder();
    void videoCdPlaysOn();
    void discEjectedWhilePlaying();
    void badFiles_data();
    void badFiles();

private:
    MediaPlayer *player() const { return m_media->player(); }
    QString label(const char *name) const { return labelText(m_media, QLatin1String(name)); }
    // A root is a subfolder of m_drives with a trailing '/', the form the drive list uses.
    QString drive(const QString &name) const { return m_drives.filePath(name) + QLatin1Char('/'); }
    // Waits for the Timer1 ticks that would show a second end.
    void waitTicks(int count);

    // The app folders are created once for the whole run, while the dialog recorder is made fresh
    // in init for each test.
    std::unique_ptr<TestFolders> m_folders;
    QTemporaryDir m_drives;
    QTemporaryDir m_files;
    QStringList m_roots;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    // A QPointer reads as null if the window is deleted elsewhere, so cleanup can delete it
    // unconditionally.
    QPointer<Media> m_media;
};

void TestMediaPlayback::initTestCase()
{
    // The engine refuses a numeric locale other than "C".
    std::setlocale(LC_NUMERIC, "C");
    m_folders = std::make_unique<TestFolders>();
    // A single black frame is written as scr.jpg in the app folder before any window opens.
    QVERIFY(runFfmpeg({"-f", kLavfi, "-i", "color=c=black:size=64x48", "-frames:v", "1",
                       m_folders->appFile(QStringLiteral("scr.jpg"))}));

    // A DVD-Video folder: one title of two seconds.
    QVERIFY(QDir().mkpath(drive(QStringLiteral("dvd"))));
    const QString title = m_files.filePath(QStringLiteral("title.mpg"));
    QVERIFY(makeDiscVideo(QStringLiteral("ntsc-dvd"), title, 2));
    // The first pass adds the title, and the -T pass writes the table of contents. Only then does
    // VIDEO_TS.IFO exist.
    QVERIFY(runDvdauthor({"-o", drive(QStringLiteral("dvd")), "-t", title}));
    QVERIFY(runDvdauthor({"-o", drive(QStringLiteral("dvd")), "-T"}));
    QVERIFY(QFile::exists(drive(QStringLiteral("dvd")) + QStringLiteral("VIDEO_TS/VIDEO_TS.IFO")));

    // A Video CD: two MPEG-1 tracks of one second.
    QVERIFY(QDir().mkpath(drive(QStringLiteral("vcd")) + QStringLiteral("MPEGAV")));
    for (const char *name : {"AVSEQ01.DAT", "AVSEQ02.DAT"})
        QVERIFY(makeDiscVideo(
            QStringLiteral("ntsc-vcd"),
            drive(QStringLiteral("vcd")) + QStringLiteral("MPEGAV/") + QLatin1String(name), 1));
    // The empty root is always listed first, so every disc search has to pass over a drive with
    // nothing on it.
    QVERIFY(QDir().mkpath(drive(QStringLiteral("empty"))));

    // A one-second 440 Hz tone. It is the playable file in badFiles and the content of the tone
    // rows.
    QVERIFY(runFfmpeg({"-f", kLavfi, "-i", "sine=frequency=440:duration=1", "-b:a", "64k",
                       m_files.filePath(QStringLiteral("tone.mp3"))}));
}

void TestMediaPlayback::init()
{
    // Each window gets an MpvPlayer with no video surface, so playback runs without showing a
    // picture.
    setMediaPlayerFactory([](QWidget *parent) -> MediaPlayer * {
        MpvPlayer::Options options;
        options.videoSurface = false;
        return new MpvPlayer(options, nullptr, parent);
    });
    // Every test starts with only the empty drive. The provider reads m_roots each time it is
    // called, so a test must append its disc root before creating the window.
    m_roots = {drive(QStringLiteral("empty"))};
    Drives::setProvider([this] {
        QList<Drives::Drive> drives;
        for (const QString &root : m_roots)
            drives.append({root, Drives::Kind::CdRom});
        return drives;
    });
    m_dialogs = std::make_unique<RecordingDialogs>();
}

void TestMediaPlayback::cleanup()
{
    // The window is deleted first, while the dialog recorder, drive provider and player factory it
    // may use still exist.
    delete m_media.data();
    m_dialogs.reset();
    Drives::setProvider({});
    setMediaPlayerFactory(nullptr);
}

void TestMediaPlayback::cleanupTestCase()
{
    m_folders.reset();
}

void TestMediaPlayback::waitTicks(int count)
{
    // Counts Timer1 timeouts from this point on, allowing up to 5 seconds for each tick.
    QSignalSpy ticks(child<QTimer>(m_media, QStringLiteral("Timer1")), &QTimer::timeout);
    for (int i = 0; i < count; ++i)
        QVERIFY(ticks.wait(5000));
}

void TestMediaPlayback::dvdFolder()
{
    m_roots << drive(QStringLiteral("dvd"));
    m_media = new Media;
    m_media->show();
    QVERIFY(player());
    // Selects the Random Play option before the disc starts.
    child<QRadioButton>(m_media, QStringLiteral("autonext(1)"))->setChecked(true);

    QTest::mouseClick(child<QWidget>(m_media, QStringLiteral("Picture11")), Qt::LeftButton);
    QCOMPARE(label("Dmode"), QStringLiteral("DVD mode"));
    QCOMPARE(player()->URL(),
             drive(QStringLiteral("dvd")) + QStringLiteral("VIDEO_TS/VIDEO_TS.IFO"));
    QTRY_COMPARE_WITH_TIMEOUT(player()->playState(), PlayState::Playing, kWait);
    QCOMPARE(player()->network().sourceProtocol, QStringLiteral("DVD"));
    QTRY_COMPARE_WITH_TIMEOUT(label("connectcap"), QStringLiteral("Playing."), kWait);

    // The position timer shows the title's length.
    QTRY_VERIFY_WITH_TIMEOUT(label("timepos").endsWith(QLatin1String(" | 00:02")), kWait);
    // The seek slider's maximum is the title length in seconds.
    QCOMPARE(child<QSlider>(m_media, QStringLiteral("HScroll1"))->maximum(), 2);
    QVERIFY(label("TrackSource").startsWith(QLatin1String("Video  (352x240@")));

    QTest::mouseClick(child<QWidget>(m_media, QStringLiteral("Label3")), Qt::LeftButton);
    QCOMPARE(label("Label5"), QStringLiteral("DVD:This player has no disc menus"));

    // Random Play over the single entry: the disc starts again at its end,
    // and plays.
    int restarts = 0;
    // Each Transitioning status counts as one restart. With a single entry, Random Play restarts
    // the same title.
    connect(player(), &MediaPlayer::statusChange, this, [&] {
        if (player()->playState() == PlayState::Transitioning)
            ++restarts;
    });
    QTRY_VERIFY_WITH_TIMEOUT(restarts >= 1, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(player()->playState(), PlayState::Playing, kWait);
    QCOMPARE(m_media->TIndex(), QStringLiteral("0"));
}

void TestMediaPlayback::videoCdPlaysOn()
{
    m_roots << drive(QStringLiteral("vcd"));
    m_media = new Media;
    m_media->show();
    const QString folder = drive(QStringLiteral("vcd")) + QStringLiteral("MPEGAV/");

    QStringList started;
    // Records each URL when it reaches Playing, skipping repeats of the last one, so `started`
    // shows the order in which tracks began.
    connect(player(), &MediaPlayer::statusChange, this, [&] {
        if (player()->playState() == PlayState::Playing &&
            (started.isEmpty() || started.last() != player()->URL()))
            started << player()->URL();
    });
    child<QAction>(m_media, QStringLiteral("VCDMode"))->trigger();
    QCOMPARE(label("Dmode"), QStringLiteral("VideoCD"));
    // VCD mode switches to the first play option, under which the tracks play one after another.
    QVERIFY(child<QRadioButton>(m_media, QStringLiteral("autonext(0)"))->isChecked());
    QCOMPARE(m_media->tracks().names(), (QStringList{"AVSEQ01.DAT", "AVSEQ02.DAT"}));

    QTRY_COMPARE_WITH_TIMEOUT(m_media->TIndex(), QStringLiteral("1"), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(player()->playState(), PlayState::MediaEnded, kWait);
    QCOMPARE(started, (QStringList{folder + "AVSEQ01.DAT", folder + "AVSEQ02.DAT"}));
    // The last track's end is seen on several ticks; nothing follows it.
    waitTicks(2);
    QCOMPARE(player()->URL(), folder + QStringLiteral("AVSEQ02.DAT"));
    QCOMPARE(player()->playState(), PlayState::MediaEnded);
    QCOMPARE(label("tname"), QStringLiteral("AVSEQ02.DAT"));
}

void TestMediaPlayback::discEjectedWhilePlaying()
{
    // A copy of the disc, taken away while its first track plays.
    const QString copy = drive(QStringLiteral("ejected"));
    QVERIFY(QDir().mkpath(copy + QStringLiteral("MPEGAV")));
    for (const char *name : {"AVSEQ01.DAT", "AVSEQ02.DAT"})
        QVERIFY(QFile::copy(drive(QStringLiteral("vcd")) + QStringLiteral("MPEGAV/") +
                                QLatin1String(name),
                            copy + QStringLiteral("MPEGAV/") + QLatin1String(name)));
    m_roots << copy;
    m_media = new Media;
    m_media->show();
    // The click starts the first track of the copied disc.
    QTest::mouseClick(child<QWidget>(m_media, QStringLiteral("Picture13")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(player()->playState(), PlayState::Playing, kWait);
    // The whole copy is removed while track one plays, so the next track cannot be opened when
    // track one ends.
    QVERIFY(QDir(copy).removeRecursively());

    // The next track is gone: a clear text, and the window stays usable.
    QTRY_COMPARE_WITH_TIMEOUT(label("Label5"), QStringLiteral("M-Err0:File not found"), kWait);
    // The index still points at the missing second track.
    QCOMPARE(m_media->TIndex(), QStringLiteral("1"));
    child<QAction>(m_media, QStringLiteral("VCDMode"))->trigger();
    // A new VCD search finds nothing, because the copy was the only root with a disc.
    QCOMPARE(label("Label5"), QStringLiteral("No VCD Found"));
}

// A name is raw bytes so that a row can hold a name that is not UTF-8. "gone" writes the tone and
// then removes its folder.
void TestMediaPlayback::badFiles_data()
{
    QTest::addColumn<QByteArray>("name"); // file name bytes
    QTest::addColumn<QString>("content"); // "tone", "garbage" or "gone"
    QTest::addColumn<QString>("status");  // Label5 at the end
    QTest::newRow("not media") << QByteArray("notes.mp3") << "garbage"
                               << "M-Err0:Unknown media format";
    QTest::newRow("a folder that vanished") << QByteArray("gone/tone.mp3") << "gone"
                                            << "M-Err0:File not found";
    QTest::newRow("blanks, quotes and #") << QByteArray("it's \"my\" #1 song.mp3") << "tone"
                                          << "Playing";
    QTest::newRow("not UTF-8") << QByteArray("caf\xe9 \xff.mp3") << "tone"
                               << "M-Err0:File not found";
}

void TestMediaPlayback::badFiles()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, content);
    QFETCH(QString, status);

    // Written by its bytes: a name that is not UTF-8 cannot come from a QString.
    QTemporaryDir dir;
    // The path is built from bytes with encodeName so that the name's bytes reach the file system
    // unchanged.
    const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
    QDir().mkpath(QFileInfo(QFile::decodeName(path)).absolutePath());
    QFile source(m_files.filePath(QStringLiteral("tone.mp3")));
    QVERIFY(source.open(QIODevice::ReadOnly));
    // Only the garbage row writes other bytes; the tone and gone rows both write the tone.
    const QByteArray bytes = content == QLatin1String("garbage") ? garbage() : source.readAll();
    // POSIX open and write take the byte path directly, where QFile would need a QString name.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
    // QTemporaryDir cannot remove a name that is not UTF-8.
    auto removeByBytes = qScopeGuard([path] { ::unlink(path.constData()); });
    if (content == QLatin1String("gone"))
        QVERIFY(QDir(QFileInfo(QFile::decodeName(path)).absolutePath()).removeRecursively());

    m_media = new Media;
    m_media->show();
    // What the file dialog would answer for it.
    m_dialogs->fileAnswers << QStringList{QFile::decodeName(path)};
    child<QAction>(m_media, QStringLiteral("openfil"))->trigger();
    QCOMPARE(m_media->tracks().count(), 1);
    // The click on Picture4 starts the added track, and Label5 then reports the outcome.
    QTest::mouseClick(child<QWidget>(m_media, QStringLiteral("Picture4")), Qt::LeftButton);

    QTRY_COMPARE_WITH_TIMEOUT(label("Label5"), status, kWait);
    // The shown track name is the decoded file name, blanks, quotes and '#' included.
    if (status == QLatin1String("Playing"))
        QCOMPARE(label("tname"), QFile::decodeName(name));
    // The window goes on: the next file plays.
    m_dialogs->fileAnswers << QStringList{m_files.filePath(QStringLiteral("tone.mp3"))};
    child<QAction>(m_media, QStringLiteral("openfil"))->trigger();
    QTest::mouseClick(child<QWidget>(m_media, QStringLiteral("Picture4")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(label("connectcap"), QStringLiteral("Playing."), kWait);
}

QTEST_MAIN(TestMediaPlayback)
#include "test_media_playback.moc"
