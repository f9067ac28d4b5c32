// The local media window's logic without a window: the track list, the
// dialog's filter and answer, the drive list and the disc searches.
#include "forms/dialogs.h"
#include "media/disc_search.h"
#include "media/file_dialog.h"
#include "media/media_layout.h"
#include "media/track_list.h"
#include "platform/drives.h"
#include "platform/random_source.h"
#include "support/recording_dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates any missing parent folders, then writes one byte. Returns true only when the open
// succeeds and exactly one byte is written. A failed mkpath shows up as a failed open.
bool touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

} // namespace

// Checks the media window's helpers with no window open: sorting tracks, splitting paths, picking
// random indices, converting filters, answering the file dialog, reading mounts, searching for
// discs and laying out widgets.
class TestMediaLogic : public QObject {
    Q_OBJECT
private slots:
    void trackListSorts();
    void trackFromPath_data();
    void trackFromPath();
    void randomIndex_data();
    void randomIndex();
    void randomSourceSeam();

    void nameFilters_data();
    void nameFilters();
    void filterMasksMatchAnyCase();
    void dialogAnswerKeepsEachFolder();
    void cancelledDialogKeepsAnswer();

    void drivesFromMounts();
    void mountTableParsed();
    void mountTableKinds_data();
    void mountTableKinds();
    void realDriveListIsLocal();

    void discSearch_data();
    void discSearch();
    void discFilesListed();

    void layoutKeepsMinimum();
    void layoutFollowsSize();
};

// add returns the index where the track was inserted into the name-sorted list. b goes to 0. C
// follows it at 1. a goes in front at 0. B.MP3 compares equal to b.mp3, which now sits at 1, so it
// lands after it at 2.
void TestMediaLogic::trackListSorts()
{
    TrackList list;
    QCOMPARE(list.add({QStringLiteral("b.mp3"), QStringLiteral("/x/")}), 0);
    QCOMPARE(list.add({QStringLiteral("C.mp3"), QStringLiteral("/y/")}), 1);
    QCOMPARE(list.add({QStringLiteral("a.mp3"), QStringLiteral("/z/")}), 0);
    // Case does not count, and an equal name lands after the one present.
    QCOMPARE(list.add({QStringLiteral("B.MP3"), QStringLiteral("/w/")}), 2);
    QCOMPARE(list.names(), (QStringList{"a.mp3", "b.mp3", "B.MP3", "C.mp3"}));
    // path() joins the folder and the name, so each entry keeps the folder it was added with.
    QCOMPARE(list.at(2).path(), QStringLiteral("/w/B.MP3"));
    QCOMPARE(list.at(3).path(), QStringLiteral("/y/C.mp3"));
}

// The split is at the last '/'. The folder keeps its trailing slash, a path with no slash has an
// empty folder, and a path ending in '/' has an empty name. Blanks, quotes and '#' pass through
// unchanged.
void TestMediaLogic::trackFromPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "/home/u/Music/a.mp3"
                           << "/home/u/Music/"
                           << "a.mp3";
    QTest::newRow("blanks, quotes, hash") << "/m/My \"Best\" #1/it's a song.mp3"
                                          << "/m/My \"Best\" #1/"
                                          << "it's a song.mp3";
    QTest::newRow("root") << "/a.mp3"
                          << "/"
                          << "a.mp3";
    QTest::newRow("no folder") << "a.mp3"
                               << ""
                               << "a.mp3";
    QTest::newRow("folder only") << "/m/"
                                 << "/m/"
                                 << "";
}

void TestMediaLogic::trackFromPath()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    const Track track = ::trackFromPath(path);
    QCOMPARE(track.folder, folder);
    QCOMPARE(track.name, name);
}

// An empty list gives -1. The other rows match rounding r × (count − 1) half to even: 2 entries at
// 0.5 give 0.5, which rounds to 0. 6 entries give 2.5, which rounds to 2. 5 entries at 0.999 give
// 3.996, which rounds to 4. A draw of 1.5 on 5 entries lands outside the list and falls back to 0.
void TestMediaLogic::randomIndex_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("r");
    QTest::addColumn<int>("index");
    QTest::newRow("empty list") << 0 << 0.5 << -1;
    QTest::newRow("one entry") << 1 << 0.99 << 0;
    QTest::newRow("low") << 5 << 0.0 << 0;
    QTest::newRow("half rounds to even (0.5)") << 2 << 0.5 << 0;
    QTest::newRow("half rounds to even (2.5)") << 6 << 0.5 << 2;
    QTest::newRow("high") << 5 << 0.999 << 4;
    QTest::newRow("out of range draw") << 5 << 1.5 << 0;
}

void TestMediaLogic::randomIndex()
{
    QFETCH(int, count);
    QFETCH(double, r);
    QFETCH(int, index);
    QCOMPARE(randomTrackIndex(count, r), index);
}

void TestMediaLogic::randomSourceSeam()
{
    // setGenerator replaces the draw. A generator that returns 1.0 must come back as 0.0, so
    // next() stays in [0, 1). An empty function brings back the built-in generator, which the loop
    // then samples 100 times.
    RandomSource::setGenerator([] { return 0.25; });
    QCOMPARE(RandomSource::next(), 0.25);
    RandomSource::setGenerator([] { return 1.0; });
    QCOMPARE(RandomSource::next(), 0.0);
    RandomSource::setGenerator({});
    for (int i = 0; i < 100; ++i) {
        const double r = RandomSource::next();
        QVERIFY(r >= 0 && r < 1);
    }
}

// Each "Description|masks" pair becomes a Qt "Description (masks)" entry. Every extension letter
// is written as an upper/lower bracket class so matching ignores case, and "*.*" becomes "*". A
// pair whose masks are empty is dropped, and an empty filter gives no entries.
void TestMediaLogic::nameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("filters");
    QTest::newRow("the media filter")
        << kMediaFileFilter
        << QStringList{"Media Files (*mp3,wma,mp4,avi,flv,dat,vob) (*.[mM][pP]3 *.[aA][vV][iI] "
                       "*.[mM][pP]4 *.[wW][mM][aA] *.[fF][lL][vV] *.[dD][aA][tT] *.[vV][oO][bB])",
                       "All Files (*.*) (*)"};
    QTest::newRow("pair without masks is dropped")
        << "Text|*.txt|Nothing|" << QStringList{"Text (*.[tT][xX][tT])"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestMediaLogic::nameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, filters);
    QCOMPARE(qtNameFilters(filter), filters);
}

void TestMediaLogic::filterMasksMatchAnyCase()
{
    // The masks as Qt's file dialog applies them, against real files.
    QTemporaryDir dir;
    for (const char *name : {"a.mp3", "B.MP3", "c.Avi", "d.DaT", "e.txt", "f.mp3.part"})
        QVERIFY(touch(dir.filePath(QLatin1String(name))));
    // The first entry is the media filter. Its masks are the text between the last '(' and the
    // closing ')', split on blanks.
    const QString media = qtNameFilters(kMediaFileFilter).first();
    const QString masks = media.mid(media.lastIndexOf(QLatin1Char('(')) + 1).chopped(1);
    const QStringList found =
        QDir(dir.path()).entryList(masks.split(QLatin1Char(' ')), QDir::Files, QDir::Name);
    // e.txt and f.mp3.part match no mask. QDir::Name compares case-sensitively, which puts B.MP3
    // ahead of a.mp3.
    QCOMPARE(found, (QStringList{"B.MP3", "a.mp3", "c.Avi", "d.DaT"}));
}

// The dialog gets its answer from dialogs.fileAnswers, and each request it makes is recorded in
// dialogs.fileRequests.
void TestMediaLogic::dialogAnswerKeepsEachFolder()
{
    RecordingDialogs dialogs;
    dialogs.fileAnswers << QStringList{"/music/one/b.mp3", "/music/two/a.mp3",
                                       "/music/one/c d.mp3"};
    cFileDialog dialog;
    dialog.Filter = kMediaFileFilter;
    dialog.InitDir = QStringLiteral("/music");
    dialog.multiSelect = true;
    QVERIFY(dialog.ShowOpen());

    QCOMPARE(dialogs.fileRequests.size(), 1);
    const OpenFileRequest request = dialogs.fileRequests.first();
    QCOMPARE(request.filter, kMediaFileFilter);
    QCOMPARE(request.initialDir, QStringLiteral("/music"));
    // The dialog asks for the first pair of the filter.
    QCOMPARE(request.filterIndex, 1);
    QVERIFY(request.multiSelect);
    QVERIFY(request.mustExist);

    // Each chosen path is split into folder and name in the order of the answer, with no sorting,
    // so two tracks can come from different folders.
    const QList<Track> tracks = dialog.ParseMultiFileName();
    QCOMPARE(tracks.size(), 3);
    QCOMPARE(tracks.at(0).folder, QStringLiteral("/music/one/"));
    QCOMPARE(tracks.at(1).path(), QStringLiteral("/music/two/a.mp3"));
    QCOMPARE(tracks.at(2).name, QStringLiteral("c d.mp3"));
}

void TestMediaLogic::cancelledDialogKeepsAnswer()
{
    RecordingDialogs dialogs;
    cFileDialog dialog;
    QVERIFY(dialog.ParseMultiFileName().isEmpty()); // no answer yet
    dialogs.fileAnswers << QStringList{"/m/a.mp3"};
    QVERIFY(dialog.ShowOpen());
    // With no answer queued, ShowOpen returns false and filename() still holds the previous
    // answer.
    QVERIFY(!dialog.ShowOpen()); // cancelled: no answer queued
    QCOMPARE(dialog.filename(), QStringList{"/m/a.mp3"});
}

// Only fixed, CD and removable mounts should survive. proc, tmpfs and the network types (nfs4,
// cifs, fuse.sshfs) are left out, and /home, listed twice, appears once. Each root gets a trailing
// '/', and the list is sorted by root.
void TestMediaLogic::drivesFromMounts()
{
    const QList<Drives::MountEntry> mounts = {
        {"/media/u/DISC", "iso9660", "/dev/sr0"},
        {"/proc", "proc", "proc"},
        {"/", "ext4", "/dev/sda1"},
        {"/srv/share", "nfs4", "server:/share"},
        {"/mnt/win", "cifs", "//host/c"},
        {"/home", "btrfs", "/dev/sda2"},
        {"/home", "btrfs", "/dev/sda2"}, // mounted twice
        {"/run", "tmpfs", "tmpfs"},
        {"/media/u/My Stick", "vfat", "/dev/sdb1"},
        {"/mnt/remote", "fuse.sshfs", "u@host:"},
    };
    const QList<Drives::Drive> drives = Drives::drivesFromMounts(mounts);
    QStringList roots;
    for (const Drives::Drive &drive : drives)
        roots << drive.rootPath;
    QCOMPARE(roots, (QStringList{"/", "/home/", "/media/u/DISC/", "/media/u/My Stick/"}));
    // The iso9660 mount is a CD, the vfat one is removable and the ext4 root is fixed.
    QCOMPARE(drives.at(2).kind, Drives::Kind::CdRom);
    QCOMPARE(drives.at(3).kind, Drives::Kind::Removable);
    QCOMPARE(drives.at(0).kind, Drives::Kind::Fixed);
}

void TestMediaLogic::mountTableParsed()
{
    // Each line holds device, mount point, type, options and two numbers. Octal escapes in the
    // mount point must be decoded (\040 to a blank, \134 to a backslash). A line with too few
    // fields is skipped, which leaves 3 entries.
    const QByteArray table = "/dev/sda1 / ext4 rw,relatime 0 0\n"
                             "/dev/sr0 /media/u/My\\040Disc iso9660 ro 0 0\n"
                             "server:/x /net/back\\134slash nfs4 rw 0 0\n"
                             "broken line\n";
    const QList<Drives::MountEntry> mounts = Drives::parseMountTable(table);
    QCOMPARE(mounts.size(), 3);
    QCOMPARE(mounts.at(1).mountPoint, QStringLiteral("/media/u/My Disc"));
    QCOMPARE(mounts.at(1).fileSystemType, QStringLiteral("iso9660"));
    QCOMPARE(mounts.at(1).device, QStringLiteral("/dev/sr0"));
    QCOMPARE(mounts.at(2).mountPoint, QStringLiteral("/net/back\\slash"));
}

// kindOf decides by file-system type. An empty type gives Unknown, and pseudo types such as autofs
// and cgroup2 give NoRootDirectory.
void TestMediaLogic::mountTableKinds_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("mountPoint");
    QTest::addColumn<int>("kind");
    QTest::newRow("ext4") << "ext4"
                          << "/data" << int(Drives::Kind::Fixed);
    QTest::newRow("udf") << "udf"
                         << "/media/dvd" << int(Drives::Kind::CdRom);
    QTest::newRow("nfs") << "nfs"
                         << "/net" << int(Drives::Kind::Remote);
    QTest::newRow("smb3") << "smb3"
                          << "/net" << int(Drives::Kind::Remote);
    QTest::newRow("autofs") << "autofs"
                            << "/misc" << int(Drives::Kind::NoRootDirectory);
    QTest::newRow("cgroup2") << "cgroup2"
                             << "/sys/fs/cgroup" << int(Drives::Kind::NoRootDirectory);
    QTest::newRow("no type") << ""
                             << "/x" << int(Drives::Kind::Unknown);
}

void TestMediaLogic::mountTableKinds()
{
    QFETCH(QString, type);
    QFETCH(QString, mountPoint);
    QFETCH(int, kind);
    QCOMPARE(int(Drives::kindOf({mountPoint, type, QString()})), kind);
}

// Runs against this machine's real mounts, so the list must not be empty. Every root must end in
// '/' and exist as a folder, no remote mounts may appear, and the strict '<' check proves the
// roots are sorted with no duplicates.
void TestMediaLogic::realDriveListIsLocal()
{
    // This machine's list: sorted, each root a folder ending in "/".
    const QList<Drives::Drive> drives = Drives::mountedDrives();
    QVERIFY(!drives.isEmpty());
    QString previous;
    for (const Drives::Drive &drive : drives) {
        QVERIFY(drive.rootPath.endsWith(QLatin1Char('/')));
        QVERIFY(QFileInfo(drive.rootPath).isDir());
        QVERIFY(drive.kind != Drives::Kind::Remote);
        QVERIFY(previous < drive.rootPath);
        previous = drive.rootPath;
    }
}

void TestMediaLogic::discSearch_data()
{
    // Each layout entry is a one-digit index into the three temporary roots, then ':', then a path
    // to create under that root.
    QTest::addColumn<QStringList>("layout"); // drive index + ":" + relative file
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("drive");
    QTest::addColumn<QString>("folder"); // relative to the drive
    QTest::addColumn<QString>("signature");

    const int dvd = int(DiscKind::Dvd), vcd = int(DiscKind::Vcd), svcd = int(DiscKind::Svcd);
    // The expected folder is relative to the drive that should be found, -1 means no drive, and
    // the signature keeps the case found on disk.
    QTest::newRow("DVD on the third drive after an empty first")
        << QStringList{"1:home/readme.txt", "2:VIDEO_TS/VIDEO_TS.IFO"} << dvd << 2 << "VIDEO_TS/"
        << "VIDEO_TS.IFO";
    QTest::newRow("earlier drive wins")
        << QStringList{"0:VIDEO_TS/VIDEO_TS.IFO", "1:VIDEO_TS/VIDEO_TS.IFO"} << dvd << 0
        << "VIDEO_TS/"
        << "VIDEO_TS.IFO";
    QTest::newRow("ISO 9660 names in lower case")
        << QStringList{"1:video_ts/video_ts.ifo"} << dvd << 1 << "video_ts/"
        << "video_ts.ifo";
    QTest::newRow("folder without the signature is passed over")
        << QStringList{"0:VIDEO_TS/VTS_01_1.VOB", "2:VIDEO_TS/VIDEO_TS.IFO"} << dvd << 2
        << "VIDEO_TS/"
        << "VIDEO_TS.IFO";
    QTest::newRow("signature that is a folder does not count")
        << QStringList{"0:MPEGAV/AVSEQ01.DAT/x"} << vcd << -1 << ""
        << "";
    QTest::newRow("VCD") << QStringList{"1:MPEGAV/AVSEQ01.DAT"} << vcd << 1 << "MPEGAV/"
                         << "AVSEQ01.DAT";
    QTest::newRow("SVCD mixed case") << QStringList{"0:mpeg2/Avseq01.Mpg"} << svcd << 0 << "mpeg2/"
                                     << "Avseq01.Mpg";
    QTest::newRow("VCD is not an SVCD") << QStringList{"0:MPEGAV/AVSEQ01.DAT"} << svcd << -1 << ""
                                        << "";
    QTest::newRow("nothing anywhere") << QStringList{} << dvd << -1 << ""
                                      << "";
}

void TestMediaLogic::discSearch()
{
    QFETCH(QStringList, layout);
    QFETCH(int, kind);
    QFETCH(int, drive);
    QFETCH(QString, folder);
    QFETCH(QString, signature);

    // Three temporary folders are each given a trailing '/' and become the drive roots for the
    // search.
    QTemporaryDir drives[3];
    QStringList roots;
    for (QTemporaryDir &d : drives)
        roots << d.path() + QLatin1Char('/');
    for (const QString &entry : layout) {
        // Only a single digit is read for the index, and mid(2) skips the "N:" prefix.
        const int index = entry.left(1).toInt();
        QVERIFY(touch(roots.at(index) + entry.mid(2)));
    }

    // Roots are searched in list order, and the first drive whose folder holds the signature as a
    // file wins.
    const DiscLocation found = searchDisc(roots, discMode(DiscKind(kind)));
    QCOMPARE(found.driveIndex, drive);
    if (drive >= 0) {
        QCOMPARE(found.trackFolder, roots.at(drive) + folder);
        QCOMPARE(found.signatureFile, signature);
    }
}

// ordinaryFiles lists only the files directly in the folder, sorted by name, so sub/x.dat does not
// appear. A folder that does not exist gives an empty list.
void TestMediaLogic::discFilesListed()
{
    QTemporaryDir dir;
    for (const char *name : {"AVSEQ02.DAT", "AVSEQ01.DAT", "sub/x.dat"})
        QVERIFY(touch(dir.filePath(QLatin1String(name))));
    QCOMPARE(ordinaryFiles(dir.path()), (QStringList{"AVSEQ01.DAT", "AVSEQ02.DAT"}));
    QVERIFY(ordinaryFiles(dir.filePath(QStringLiteral("gone"))).isEmpty());
}

void TestMediaLogic::layoutKeepsMinimum()
{
    QCOMPARE(MediaLayout::minimumSize(), QSize(799, 555));
    // A size below the minimum is laid out exactly as the minimum, so 300×200 and 799×555 give the
    // same area and player.
    const MediaLayout::Geometry small = MediaLayout::compute(QSize(300, 200), 60);
    const MediaLayout::Geometry minimum = MediaLayout::compute(QSize(799, 555), 60);
    QCOMPARE(small.area, minimum.area);
    QCOMPARE(small.player, minimum.player);
    // At the minimum everything stays inside the player area, and the badge
    // still fits above the track information.
    const QRect inside(QPoint(0, 0), minimum.area.size());
    for (const QRect &r : {minimum.player, minimum.list, minimum.controlBar, minimum.seekBar,
                           minimum.randomPlay, minimum.titleMenu, minimum.stateIcon})
        QVERIFY2(inside.contains(r), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                    .arg(r.x())
                                                    .arg(r.y())
                                                    .arg(r.width())
                                                    .arg(r.height())));
    QVERIFY(minimum.badgeVisible);
}

// At 1200×800 the list takes the area width divided by 4.4, truncated. The player takes the rest
// less a 50-pixel gap. Because QRect::bottom() is top + height − 1, the "− 1" terms mean the
// control bar sits 10 pixels above the area's bottom edge and the seek bar 5 pixels above the
// control bar. The folder line touches the seek bar, and the player ends 2 pixels above the folder
// line.
void TestMediaLogic::layoutFollowsSize()
{
    const MediaLayout::Geometry g = MediaLayout::compute(QSize(1200, 800), 60);
    const int w = g.area.width();
    QCOMPARE(g.list.width(), int(w / 4.4));
    QCOMPARE(g.list.height(), g.area.height() / 2);
    QCOMPARE(g.player.width(), w - g.list.width() - 50);
    QCOMPARE(g.seekBar.left(), g.player.left());
    QCOMPARE(g.seekBar.width(), g.player.width());
    QCOMPARE(g.time.right(), g.player.right());
    QCOMPARE(g.controlBar.center().x(), g.player.center().x());
    QCOMPARE(g.controlBar.bottom(), g.area.height() - 10 - 1);
    QCOMPARE(g.seekBar.bottom(), g.controlBar.top() - 5 - 1);
    QCOMPARE(g.folder.bottom(), g.seekBar.top() - 1);
    QCOMPARE(g.player.bottom(), g.folder.top() - 3);
    QCOMPARE(g.trackName.left() > g.statusText.right(), true);
    QVERIFY(g.trackName.right() < g.list.left());
    QCOMPARE(g.autoNext.left(), g.list.left() + 10);
    QCOMPARE(g.autoNext.width(), g.list.width() - 30);
    QCOMPARE(g.modeCaption.width(), g.list.width());
    // The info panel is measured against the full 800-pixel window height, not the area height.
    QCOMPARE(g.infoPanel.bottom(), 800 - 10 - 1);
}

QTEST_MAIN(TestMediaLogic)
#include "test_media_logic.moc"
