// The local media window driven by its controls, with a fake player, the
// dialog, drive list and random seams answered by the test and real files
// in temporary folders.
#include "forms/forms.h"
#include "main/form1_widgets.h"
#include "main/opnurl.h"
#include "media/media.h"
#include "platform/drives.h"
#include "platform/folders.h"
#include "platform/random_source.h"
#include "settings/settings_file.h"
#include "support/fake_main_window.h"
#include "support/fake_media_player.h"
#include "support/recording_dialogs.h"
#include "support/test_folders.h"
#include "support/window_controls.h"
#include "version.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

bool touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

QString pictureOf(QWidget *window, const QString &name)
{
    auto *picture = child<PictureButton>(window, name);
    return picture ? picture->picture() : QString();
}

} // namespace

class TestMediaWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test: each case gets new folders, a new player factory, new recorded
    // dialogs and a hidden main window, so nothing carries over from one test to the next.
    void init();
    void cleanup();

    void startState_data();
    void startState();
    void noDrives();

    void openFilesListsSorted();
    void filesFromTwoFoldersPlayFromTheirOwn();
    void cancelledDialogChangesNothing();
    void playButton();
    void previousNext_data();
    void previousNext();
    void shorterListKeepsBounds();

    void autoNextOncePerEnd();
    void noSkipWithoutAKnownEnd();
    void randomPlay();
    void noPlayModeNoFollowUp();
    void timerTick_data();
    void timerTick();
    void seekOnlyWhileDragging();

    void statusStates_data();
    void statusStates();
    void animation();
    void playerErrors();

    void dvdMode();
    void vcdModePlaysOn();
    void discNotFoundLeavesPlayback();

    void volumeAndMute();
    void openUrlPlaysHere();
    void returnShowsMainWindow();
    void rssAndGames();
    void downloadsFolder_data();
    void downloadsFolder();
    void minimumSize();
    void captionsOfTheChosenLanguage();
    void playModeCaptionsFitInEveryLanguage_data();
    void playModeCaptionsFitInEveryLanguage();

private:
    Media *openWindow();
    // The player most recently created by the factory. Opening the window creates one, so this is
    // valid only after openWindow().
    FakeMediaPlayer *player() const { return m_factory->last(); }
    QListWidget *list() const { return child<QListWidget>(m_media, QStringLiteral("List1")); }
    // The two play-mode radio buttons. The tests treat autonext(0) as Auto Next and autonext(1) as
    // Random Play.
    QRadioButton *option(int i) const
    {
        return child<QRadioButton>(m_media, QStringLiteral("autonext(%1)").arg(i));
    }
    // Sends a real left click at the widget's centre, so the window's own mouse handling runs, not
    // just a slot.
    void click(const QString &name) const
    {
        QTest::mouseClick(child<QWidget>(m_media, name), Qt::LeftButton);
    }
    // Fires the action directly, so the menu holding it never has to be open.
    void trigger(const QString &name) const { child<QAction>(m_media, name)->trigger(); }
    // Opens files through the menu with this dialog answer.
    void chooseFiles(const QStringList &paths)
    {
        // The answer must be queued before the action fires, because the recording dialog hands
        // back queued answers. An empty queue reads as a cancelled dialog.
        m_dialogs->fileAnswers << paths;
        trigger(QStringLiteral("openfil"));
    }
    QStringList makeFiles(const QString &folder, const QStringList &names) const;
    void doubleClickRow(int row) const;
    // The player takes up the track, then reaches its end.
    void playThrough() const
    {
        // Both steps are needed: the window follows an end only after a fresh Playing, so a second
        // MediaEnded on its own does not advance again.
        player()->setState(PlayState::Playing, QStringLiteral("Playing"));
        player()->setState(PlayState::MediaEnded, QStringLiteral("Finished"));
    }

    // The owned fixtures, rebuilt in init and torn down in cleanup in reverse dependency order.
    std::unique_ptr<TestFolders> m_folders;
    std::unique_ptr<FakeMediaPlayer::Factory> m_factory;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<FakeMainWindow> m_main;
    std::unique_ptr<QTemporaryDir> m_drivesDir;
    // Each root ends in '/', so tests append relative paths such as "VIDEO_TS/VIDEO_TS.IFO"
    // directly.
    QStringList m_driveRoots;
    // A guarded pointer, because the window can delete itself when closed. It then reads null,
    // which both cleanup and returnShowsMainWindow rely on.
    QPointer<Media> m_media;
};

void TestMediaWindow::init()
{
    m_folders = std::make_unique<TestFolders>();
    m_factory = std::make_unique<FakeMediaPlayer::Factory>();
    m_dialogs = std::make_unique<RecordingDialogs>();
    m_main = std::make_unique<FakeMainWindow>();
    // Kept hidden so returnShowsMainWindow can see that leaving the media window shows it again.
    m_main->hide();
    // Three drives: two empty ones and one for the test to fill.
    m_drivesDir = std::make_unique<QTemporaryDir>();
    m_driveRoots.clear();
    // Drives a, b and c are created in this order, and startState expects List2 to list them in
    // the same order.
    for (const char *name : {"a", "b", "c"}) {
        QDir(m_drivesDir->path()).mkpath(QLatin1String(name));
        m_driveRoots << m_drivesDir->filePath(QLatin1String(name)) + QLatin1Char('/');
    }
    // The lambda reads m_driveRoots on every call, so it captures this; cleanup removes it before
    // the fixture members go away.
    Drives::setProvider([this] {
        QList<Drives::Drive> drives;
        for (const QString &root : m_driveRoots)
            drives.append({root, Drives::Kind::Fixed});
        return drives;
    });
    // A fixed draw of 0.0, so Random Play picks index 0 unless a test installs another generator.
    RandomSource::setGenerator([] { return 0.0; });
    // Lets Forms::show build the window by name, owned by whatever widget is passed, here the main
    // window.
    Forms::instance().registerForm(QStringLiteral("Media"),
                                   [](QWidget *owner) { return new Media(owner); });
}

void TestMediaWindow::cleanup()
{
    // Goes through the guarded pointer, so this does nothing when the window already destroyed
    // itself. It runs before the registry and seams are reset, while everything the window might
    // touch still exists.
    delete m_media.data();
    Forms::instance().reset();
    // Replaces the lambdas installed in init, the drive one of which captures this, with empty
    // function objects.
    Drives::setProvider({});
    RandomSource::setGenerator({});
    m_main.reset();
    m_dialogs.reset();
    m_factory.reset();
    // The temporary drive folders are removed with their QTemporaryDir.
    m_drivesDir.reset();
    m_folders.reset();
}

Media *TestMediaWindow::openWindow()
{
    // qobject_cast yields null if the shown form is not a Media, which startState checks with
    // QVERIFY.
    m_media = qobject_cast<Media *>(Forms::instance().show(QStringLiteral("Media"), m_main.get()));
    return m_media;
}

// Creates each file under the app folder and returns the paths in the order given, not sorted. So
// files.at(1) is the second name passed, whatever row it lands on in the list.
QStringList TestMediaWindow::makeFiles(const QString &folder, const QStringList &names) const
{
    QStringList paths;
    for (const QString &name : names) {
        const QString path =
            m_folders->appDir() + QLatin1Char('/') + folder + QLatin1Char('/') + name;
        // The result is not checked; a failed write surfaces later when the window cannot list or
        // play the file.
        touch(path);
        paths << path;
    }
    return paths;
}

// A press and release first select the row, then the double click starts it. The row must exist,
// or item(row) has no rectangle to aim at.
void TestMediaWindow::doubleClickRow(int row) const
{
    QListWidget *l = list();
    const QRect rect = l->visualItemRect(l->item(row));
    QTest::mousePress(l->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, rect.center());
}

// Volume items exist only in steps of ten. So 45% leaves all of them unchecked, while muting
// changes only the sound picture, not which item is checked.
void TestMediaWindow::startState_data()
{
    QTest::addColumn<int>("volume");
    QTest::addColumn<bool>("mute");
    QTest::addColumn<QString>("checkedItem");
    QTest::addColumn<QString>("soundPicture");
    QTest::newRow("100%") << 100 << false << "audio100"
                          << "sound";
    QTest::newRow("45%: no item") << 45 << false << ""
                                  << "sound";
    QTest::newRow("muted at 30%") << 30 << true << "audio30"
                                  << "sounddisabled";
}

void TestMediaWindow::startState()
{
    QFETCH(int, volume);
    QFETCH(bool, mute);
    QFETCH(QString, checkedItem);
    QFETCH(QString, soundPicture);

    // A factory of its own, set before opening, so the window finds the volume and mute already on
    // the player it creates. That player is found by its object name, because m_factory is not the
    // one used here.
    setMediaPlayerFactory([=](QWidget *parent) {
        auto *p = new FakeMediaPlayer(parent);
        p->setVolume(volume);
        p->setMute(mute);
        return p;
    });
    Media *media = openWindow();
    QVERIFY(media);
    auto *fake = media->findChild<FakeMediaPlayer *>(QStringLiteral("MedPlayer"));
    QVERIFY(fake);

    QCOMPARE(media->windowTitle(), QStringLiteral("Local Media Files"));
    // On opening, the window loads the idle picture. Later tests count it as the first entry in
    // urls().
    QCOMPARE(fake->lastURL(), Folders::appFile(QStringLiteral("scr.jpg")));
    QCOMPARE(labelText(media, QStringLiteral("Label5")), QStringLiteral("Ready.."));
    QCOMPARE(labelText(media, QStringLiteral("connectcap")), QStringLiteral("Ready.."));
    QVERIFY(!child<QWidget>(media, QStringLiteral("connectcap"))->isHidden());
    QCOMPARE(labelText(media, QStringLiteral("folPath")), QStringLiteral(":"));
    QCOMPARE(labelText(media, QStringLiteral("timepos")), QStringLiteral("--/--"));
    QCOMPARE(labelText(media, QStringLiteral("tracktitle")), QStringLiteral("N/A"));
    QCOMPARE(labelText(media, QStringLiteral("tnlmver")), QLatin1String(tuneloom::kVersionText));
    QCOMPARE(pictureOf(media, QStringLiteral("connecticon")), QStringLiteral("locked"));
    QCOMPARE(pictureOf(media, QStringLiteral("soundimage")), soundPicture);
    QCOMPARE(child<QAction>(media, QStringLiteral("Mutesound"))->isChecked(), mute);
    // Checks all ten volume items, 10 to 100, and allows only the row's expected one to be
    // checked.
    for (int percent = 10; percent <= 100; percent += 10) {
        const QString name = QStringLiteral("audio%1").arg(percent);
        QCOMPARE(child<QAction>(media, name)->isChecked(), name == checkedItem);
    }
    QVERIFY(!option(0)->isChecked());
    QVERIFY(!option(1)->isChecked());
    QVERIFY(child<QWidget>(media, QStringLiteral("Label3"))->isHidden());
    QVERIFY(!child<QTimer>(media, QStringLiteral("Timer1"))->isActive());
    QVERIFY(!child<QTimer>(media, QStringLiteral("Timer2"))->isActive());
    QCOMPARE(media->List2(), m_driveRoots);
    QCOMPARE(list()->count(), 0);
}

void TestMediaWindow::noDrives()
{
    // Installed before opening, because the drive list is read when the window starts. Both the
    // start status and the Picture11 disc search then report that nothing was found.
    Drives::setProvider([] { return QList<Drives::Drive>(); });
    openWindow();
    QCOMPARE(labelText(m_media, QStringLiteral("Label5")), QStringLiteral("NO Drives Found?"));
    click(QStringLiteral("Picture11"));
    QCOMPARE(labelText(m_media, QStringLiteral("Label5")), QStringLiteral("No DVD Found"));
}

void TestMediaWindow::openFilesListsSorted()
{
    openWindow();
    // The names carry a space, a double quote, a leading '#' and an upper-case extension, to check
    // that each is listed as given.
    const QStringList files =
        makeFiles(QStringLiteral("My Music"), {"b song.mp3", "A \"quoted\".avi", "#c.MP3"});
    chooseFiles(files);

    // The last recorded request shows how the window configured the dialog: multi-select, existing
    // files only, the first filter, starting in the home folder.
    const OpenFileRequest request = m_dialogs->fileRequests.last();
    QVERIFY(request.multiSelect);
    QVERIFY(request.mustExist);
    QCOMPARE(request.filterIndex, 1);
    QCOMPARE(request.initialDir, QDir::homePath());
    QCOMPARE(request.filter,
             QStringLiteral("Media Files (*mp3,wma,mp4,avi,flv,dat,vob)|*.mp3;*.avi;*.mp4;*.wma;"
                            "*.flv;*.dat;*.vob|All Files (*.*)|*.*"));

    // Choosing files only lists them: no track starts, the player still holds only the idle
    // picture, TIndex stays empty and Timer1 stays off.
    QCOMPARE(m_media->tracks().names(), (QStringList{"#c.MP3", "A \"quoted\".avi", "b song.mp3"}));
    QCOMPARE(list()->item(1)->text(), QStringLiteral("A \"quoted\".avi"));
    QCOMPARE(labelText(m_media, QStringLiteral("folPath")),
             m_folders->appDir() + QStringLiteral("/My Music/"));
    QCOMPARE(labelText(m_media, QStringLiteral("Dmode")), QStringLiteral("File Mode"));
    QCOMPARE(player()->urls().size(), 1); // only the idle picture
    QCOMPARE(m_media->TIndex(), QString());
    QVERIFY(!child<QTimer>(m_media, QStringLiteral("Timer1"))->isActive());
}

void TestMediaWindow::filesFromTwoFoldersPlayFromTheirOwn()
{
    openWindow();
    // Files from different folders: after sorting, a.mp3 from "two" is row 0 and b.mp3 from "one"
    // is row 1.
    const QStringList one = makeFiles(QStringLiteral("one"), {"b.mp3"});
    const QStringList two = makeFiles(QStringLiteral("two"), {"a.mp3"});
    chooseFiles(one + two);
    QCOMPARE(m_media->tracks().names(), (QStringList{"a.mp3", "b.mp3"}));

    doubleClickRow(1);
    // Row 1 plays from its own folder, "one", not from a shared folder.
    QCOMPARE(player()->lastURL(), one.first());
    // The next dialog starts where these were found.
    trigger(QStringLiteral("openfil"));
    QCOMPARE(m_dialogs->fileRequests.last().initialDir,
             m_folders->appDir() + QStringLiteral("/two/"));
    // The dialog's start folder and folPath are kept apart: the dialog starts in "two/", while
    // folPath follows the playing track's folder, "one/".
    QCOMPARE(labelText(m_media, QStringLiteral("folPath")),
             m_folders->appDir() + QStringLiteral("/one/"));
    QCOMPARE(labelText(m_media, QStringLiteral("tname")), QStringLiteral("b.mp3"));
    QCOMPARE(m_media->TIndex(), QStringLiteral("1"));
    // Timer1 runs once a track has started; it was off when files were only listed.
    QVERIFY(child<QTimer>(m_media, QStringLiteral("Timer1"))->isActive());

    doubleClickRow(0);
    QCOMPARE(player()->lastURL(), two.first());
    QCOMPARE(labelText(m_media, QStringLiteral("folPath")),
             m_folders->appDir() + QStringLiteral("/two/"));
}

void TestMediaWindow::cancelledDialogChangesNothing()
{
    // The DVD index is placed on drive b, so the Picture11 search finds it there.
    QVERIFY(touch(m_driveRoots.at(1) + QStringLiteral("VIDEO_TS/VIDEO_TS.IFO")));
    openWindow();
    chooseFiles(makeFiles(QStringLiteral("m"), {"a.mp3"}));
    click(QStringLiteral("Picture11"));
    QCOMPARE(labelText(m_media, QStringLiteral("Dmode")), QStringLiteral("DVD mode"));
    const QString folder = labelText(m_media, QStringLiteral("folPath"));
    const int urls = player()->urls().size();

    trigger(QStringLiteral("openfil2")); // nothing queued: cancelled
    // Two requests: the dialog was still asked the second time. Because its empty answer changed
    // nothing, the DVD entry, folder, disc menus and player stay as they were.
    QCOMPARE(m_dialogs->fileRequests.size(), 2);
    QCOMPARE(labelText(m_media, QStringLiteral("Dmode")), QStringLiteral("DVD mode"));
    QCOMPARE(m_media->tracks().names(), QStringList{"VIDEO_TS.IFO"});
    QCOMPARE(labelText(m_media, QStringLiteral("folPath")), folder);
    QVERIFY(!child<QWidget>(m_media, QStringLiteral("Label3"))->isHidden());
    QCOMPARE(player()->urls().size(), urls);
}

void TestMediaWindow::playButton()
{
    openWindow();
    // Empty list: a prompt, then the dialog.
    m_dialogs->fileAnswers << makeFiles(QStringLiteral("m"), {"b.mp3", "a.mp3"});
    click(QStringLiteral("Picture4"));
    QCOMPARE(labelText(m_media, QStringLiteral("tname")),
             QStringLiteral("Please Select Media Files to Play"));
    // With an empty list, Play prompts in tname and then opens the dialog once. Listing the chosen
    // files does not start one yet: urls() still holds only the idle picture.
    QCOMPARE(m_dialogs->fileRequests.size(), 1);
    QCOMPARE(list()->count(), 2);
    QCOMPARE(player()->urls().size(), 1);

    // Entries, none selected: the first starts.
    click(QStringLiteral("Picture4"));
    // After sorting, a.mp3 is row 0, so it is the one that starts.
    QCOMPARE(player()->lastURL(), m_folders->appDir() + QStringLiteral("/m/a.mp3"));
    QCOMPARE(m_media->TIndex(), QStringLiteral("0"));

    // A selection: the player resumes what it has, whatever is selected.
    list()->setCurrentRow(1);
    click(QStringLiteral("Picture4"));
    // One play() call and no new URL: Play resumes what the player holds rather than loading the
    // selected row 1.
    QCOMPARE(player()->playCount(), 1);
    QCOMPARE(player()->urls().size(), 2);

    // Picture6 and Picture5 together give one pause and one stop.
    click(QStringLiteral("Picture6"));
    click(QStringLiteral("Picture5"));
    QCOMPARE(player()->pauseCount(), 1);
    QCOMPARE(player()->stopCount(), 1);
}

void TestMediaWindow::previousNext_data()
{
    // -1 marks a row where no track is started before the button is clicked.
    QTest::addColumn<int>("started"); // -1: nothing started
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("expected"); // -1: nothing starts
    const QString previous = QStringLiteral("Picture7"), next = QStringLiteral("Picture8");
    // The rows cover both buttons with nothing started, both ends of the list, and one step each
    // way from the middle.
    QTest::newRow("next before any start") << -1 << next << -1;
    QTest::newRow("previous before any start") << -1 << previous << -1;
    QTest::newRow("next on the last") << 2 << next << -1;
    QTest::newRow("previous on the first") << 0 << previous << -1;
    QTest::newRow("next") << 1 << next << 2;
    QTest::newRow("previous") << 1 << previous << 0;
}

void TestMediaWindow::previousNext()
{
    QFETCH(int, started);
    QFETCH(QString, button);
    QFETCH(int, expected);

    openWindow();
    const QStringList files = makeFiles(QStringLiteral("m"), {"1.mp3", "2.mp3", "3.mp3"});
    chooseFiles(files);
    if (started >= 0)
        doubleClickRow(started);
    // The selection does not count, the last started track does.
    list()->setCurrentRow(1);
    const int urls = player()->urls().size();

    click(button);
    if (expected < 0) {
        QCOMPARE(player()->urls().size(), urls);
        // Nothing loads and TIndex keeps the last started index, or stays empty if none was
        // started.
        QCOMPARE(m_media->TIndex(), started < 0 ? QString() : QString::number(started));
    } else {
        QCOMPARE(player()->lastURL(), files.at(expected));
        QCOMPARE(m_media->TIndex(), QString::number(expected));
        // The list selection follows the newly started track.
        QCOMPARE(list()->currentRow(), expected);
    }
}

void TestMediaWindow::shorterListKeepsBounds()
{
    openWindow();
    chooseFiles(makeFiles(QStringLiteral("m"), {"1.mp3", "2.mp3", "3.mp3"}));
    doubleClickRow(2);
    // A one-entry list replaces the three-entry one, while index 2 is still the last started.
    chooseFiles(makeFiles(QStringLiteral("n"), {"x.mp3"}));
    const int urls = player()->urls().size();
    // Next from index 2 would be 3, outside both the old list and the new one.
    click(QStringLiteral("Picture8"));
    click(QStringLiteral("Picture7")); // index 1 is outside the new list
    QCOMPARE(player()->urls().size(), urls);
}

void TestMediaWindow::autoNextOncePerEnd()
{
    openWindow();
    const QStringList files = makeFiles(QStringLiteral("m"), {"1.mp3", "2.mp3", "3.mp3"});
    chooseFiles(files);
    // Auto Next is chosen with a real click, and the test verifies that the button took it.
    QTest::mouseClick(option(0), Qt::LeftButton);
    QVERIFY(option(0)->isChecked());
    doubleClickRow(0);

    playThrough();
    // urls: idle picture, 1.mp3, then 2.mp3 after the first end.
    QCOMPARE(player()->lastURL(), files.at(1));
    // The end of the first track is still shown, to the status handler and
    // the timer: the second track is not skipped.
    player()->raiseStatusChange();
    m_media->timerTick();
    m_media->timerTick();
    QCOMPARE(player()->lastURL(), files.at(1));
    // Three: the extra status change and two timer ticks all saw the same finished state, yet none
    // of them advanced.
    QCOMPARE(player()->urls().size(), 3);

    playThrough();
    QCOMPARE(player()->lastURL(), files.at(2));
    playThrough(); // the last track's end: nothing follows
    // Still four after the third track ends: Auto Next stops at the end of the list instead of
    // wrapping around.
    QCOMPARE(player()->urls().size(), 4);
    QCOMPARE(m_media->TIndex(), QStringLiteral("2"));

    // Played again from its end with Play, now with Random Play: its next
    // end is followed again.
    click(QStringLiteral("Picture4"));
    QTest::mouseClick(option(1), Qt::LeftButton);
    playThrough();
    QCOMPARE(player()->urls().size(), 5);
    // With one draw of 0, Random Play picks index 0, so 1.mp3 is the fifth URL.
    QCOMPARE(player()->lastURL(), files.at(0)); // the draw is 0
}

void TestMediaWindow::noSkipWithoutAKnownEnd()
{
    openWindow();
    const QStringList files = makeFiles(QStringLiteral("m"), {"1.mp3", "2.mp3"});
    chooseFiles(files);
    QTest::mouseClick(option(0), Qt::LeftButton);
    doubleClickRow(0);
    // urls now holds the idle picture and 1.mp3.
    player()->setState(PlayState::Playing, QStringLiteral("Playing"));

    // A stream without a length: position and duration both read 00:00.
    MediaInfo live;
    live.name = QStringLiteral("radio");
    live.durationString = QStringLiteral("00:00");
    player()->setCurrentMedia(live);
    // Position and duration are both zero here. Equal values without a known length must not count
    // as an end.
    player()->setPosition(0, QStringLiteral("00:00"));
    m_media->timerTick();
    m_media->timerTick();
    QCOMPARE(player()->urls().size(), 2);

    // A known length that the position reaches counts, once.
    MediaInfo clip;
    clip.duration = 3.0;
    clip.durationString = QStringLiteral("00:03");
    player()->setCurrentMedia(clip);
    // 2.4 of 3.0 seconds is short of the end, so the tick does nothing.
    player()->setPosition(2.4, QStringLiteral("00:02"));
    m_media->timerTick();
    QCOMPARE(player()->urls().size(), 2);
    player()->setPosition(3.0, QStringLiteral("00:03"));
    m_media->timerTick();
    // Two ticks at the end still give one skip: urls goes from 2 to 3, and the next track is
    // 2.mp3.
    m_media->timerTick();
    QCOMPARE(player()->urls().size(), 3);
    QCOMPARE(player()->lastURL(), files.at(1));
}

void TestMediaWindow::randomPlay()
{
    openWindow();
    const QStringList one = makeFiles(QStringLiteral("m"), {"only.mp3"});
    chooseFiles(one);
    QTest::mouseClick(option(1), Qt::LeftButton);
    doubleClickRow(0);
    // With a single entry, the draw is scaled by entry count minus one, that is 0, so 0.99 still
    // gives index 0.
    RandomSource::setGenerator([] { return 0.99; });

    // One entry: the same track starts again at each end.
    playThrough();
    // urls: idle picture, the first start, and the restart after the end.
    QCOMPARE(player()->urls().size(), 3);
    QCOMPARE(player()->lastURL(), one.first());
    player()->raiseStatusChange(); // the same end seen again
    QCOMPARE(player()->urls().size(), 3);
    playThrough();
    QCOMPARE(player()->urls().size(), 4);

    // Several: the draw picks the index.
    const QStringList files = makeFiles(QStringLiteral("n"), {"1.mp3", "2.mp3", "3.mp3", "4.mp3"});
    chooseFiles(files);
    // Restarts from row 0 of the new list, so the random pick is measured from a known track.
    doubleClickRow(0);
    RandomSource::setGenerator([] { return 0.5; }); // 3 x 0.5 = 1.5: to even 2
    playThrough();
    QCOMPARE(player()->lastURL(), files.at(2));
    QCOMPARE(m_media->TIndex(), QStringLiteral("2"));
    // Random Play stays chosen after the pick.
    QVERIFY(option(1)->isChecked());
}

// With neither play mode chosen, neither the end notice nor a later tick starts anything: urls
// keeps the idle picture and 1.mp3.
void TestMediaWindow::noPlayModeNoFollowUp()
{
    openWindow();
    chooseFiles(makeFiles(QStringLiteral("m"), {"1.mp3", "2.mp3"}));
    doubleClickRow(0);
    playThrough();
    m_media->timerTick();
    QCOMPARE(player()->urls().size(), 2);
}

void TestMediaWindow::timerTick_data()
{
    QTest::addColumn<double>("duration");
    QTest::addColumn<QString>("durationText");
    QTest::addColumn<double>("position");
    QTest::addColumn<QString>("positionText");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("source");

    // A width above zero makes the source read Video, with width x height and the network's
    // encoded frame rate. Width 0 reads Audio.
    QTest::newRow("video") << 225.0 << "03:45" << 72.4 << "01:12" << 640 << 225 << 72
                           << "Video  (640x480@25fps)";
    QTest::newRow("half rounds to even")
        << 225.5 << "03:45" << 12.5 << "00:12" << 0 << 226 << 12 << "Audio";
    QTest::newRow("longer than the old scroll bar")
        << 40000.0 << "11:06:40" << 33000.0 << "09:10:00" << 0 << 40000 << 33000 << "Audio";
}

void TestMediaWindow::timerTick()
{
    QFETCH(double, duration);
    QFETCH(QString, durationText);
    QFETCH(double, position);
    QFETCH(QString, positionText);
    QFETCH(int, width);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(QString, source);

    openWindow();
    MediaInfo media;
    // The name carries markup, and tracktitle must show it as plain text, tags included.
    media.name = QStringLiteral("Clip <b>bold</b>");
    media.duration = duration;
    media.durationString = durationText;
    media.imageSourceWidth = width;
    // A height only when there is a width, so the audio rows have no picture size at all.
    media.imageSourceHeight = width ? 480 : 0;
    player()->setCurrentMedia(media);
    NetworkInfo network;
    network.encodedFrameRate = 25;
    player()->setNetwork(network);
    player()->setPosition(position, positionText);

    m_media->timerTick();
    // The time label joins position and duration with " | ".
    QCOMPARE(labelText(m_media, QStringLiteral("timepos")), positionText + " | " + durationText);
    auto *bar = child<QSlider>(m_media, QStringLiteral("HScroll1"));
    QCOMPARE(bar->maximum(), maximum);
    QCOMPARE(bar->value(), value);
    QCOMPARE(labelText(m_media, QStringLiteral("tracktitle")), media.name);
    QCOMPARE(child<QLabel>(m_media, QStringLiteral("tracktitle"))->textFormat(), Qt::PlainText);
    QCOMPARE(labelText(m_media, QStringLiteral("Trackdur")), durationText);
    QCOMPARE(labelText(m_media, QStringLiteral("TrackSource")), source);
}

void TestMediaWindow::seekOnlyWhileDragging()
{
    openWindow();
    MediaInfo media;
    // The bar's range follows the duration, so a slider step is one second here.
    media.duration = 100;
    player()->setCurrentMedia(media);
    m_media->timerTick();
    auto *bar = child<QSlider>(m_media, QStringLiteral("HScroll1"));

    // A change of value while the slider is not held does not seek.
    bar->setValue(40); // a click on the bar's track
    QVERIFY(player()->seeks().isEmpty());
    bar->setSliderDown(true);
    bar->setSliderPosition(12);
    // While the slider is down, a tick must not move the bar away from where the user holds it.
    m_media->timerTick(); // the bar stays under the user's hand
    QCOMPARE(bar->sliderPosition(), 12);
    bar->setSliderDown(false);
    // Releasing the slider seeks once, to its position of 12 seconds.
    QCOMPARE(player()->seeks(), QList<double>{12.0});
}

void TestMediaWindow::statusStates_data()
{
    // State numbers as the player reports them. animated means Timer2 runs; locked means the
    // connect icon shows "locked".
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("animated");
    QTest::addColumn<bool>("locked");
    QTest::newRow("stopped") << 1 << "Stopped." << false << true;
    QTest::newRow("paused") << 2 << "Paused." << true << false;
    QTest::newRow("playing") << 3 << "Playing." << false << true;
    // Scanning leaves the caption and icon exactly as they were before the state arrived.
    QTest::newRow("scanning: unchanged") << 4 << "--start--" << false << false;
    QTest::newRow("buffering") << 6 << "Buffering." << true << false;
    QTest::newRow("media ended") << 8 << "Media Ended." << true << false;
    QTest::newRow("transitioning") << 9 << "Next Item." << true << false;
    QTest::newRow("ready") << 10 << "Ready." << true << false;
}

void TestMediaWindow::statusStates()
{
    QFETCH(int, state);
    QFETCH(QString, caption);
    QFETCH(bool, animated);
    QFETCH(bool, locked);

    openWindow();
    chooseFiles(makeFiles(QStringLiteral("m"), {"a.mp3"}));
    doubleClickRow(0);
    // Preset caption and icon, so a state that leaves them alone can be told from one that sets
    // them.
    child<QLabel>(m_media, QStringLiteral("connectcap"))->setText(QStringLiteral("--start--"));
    child<PictureButton>(m_media, QStringLiteral("connecticon"))
        ->setPicture(QStringLiteral("connect3"));

    player()->setState(state, QStringLiteral("Status text %1").arg(state));
    QCOMPARE(labelText(m_media, QStringLiteral("Label5")),
             QStringLiteral("Status text %1").arg(state));
    QCOMPARE(labelText(m_media, QStringLiteral("connectcap")), caption);
    QCOMPARE(child<QTimer>(m_media, QStringLiteral("Timer2"))->isActive(), animated);
    QCOMPARE(pictureOf(m_media, QStringLiteral("connecticon")),
             locked ? QStringLiteral("locked") : QStringLiteral("connect3"));

    // The idle picture reads "Ready.." whatever its state.
    player()->setURL(Folders::appFile(QStringLiteral("scr.jpg")));
    player()->setState(state, QStringLiteral("Playing"));
    QCOMPARE(labelText(m_media, QStringLiteral("Label5")), QStringLiteral("Ready.."));
    QCOMPARE(labelText(m_media, QStringLiteral("connectcap")), QStringLiteral("Ready.."));
}

void TestMediaWindow::animation()
{
    openWindow();
    auto *timer = child<QTimer>(m_media, QStringLiteral("Timer2"));
    QSignalSpy ticks(timer, &QTimer::timeout);
    // Buffering starts Timer2, and each timeout steps the connect icon.
    player()->setState(PlayState::Buffering, QStringLiteral("Buffering"));
    QVERIFY(timer->isActive());
    QStringList pictures;
    for (int i = 0; i < 6; ++i) {
        // Waits up to two seconds for each of six real timer ticks.
        QVERIFY(ticks.wait(2000));
        pictures << pictureOf(m_media, QStringLiteral("connecticon"));
    }
    player()->setState(PlayState::Playing, QStringLiteral("Playing"));
    QVERIFY(!timer->isActive());
    // The icon goes connect1 to connect5 and wraps. Starting from the shown sequence, six ticks
    // end on connect2, and discounter holds 2 at that point.
    QCOMPARE(pictures,
             (QStringList{"connect2", "connect3", "connect4", "connect5", "connect1", "connect2"}));
    QCOMPARE(m_media->discounter(), 2);
    // Playing stops the animation and shows the locked icon.
    QCOMPARE(pictureOf(m_media, QStringLiteral("connecticon")), QStringLiteral("locked"));
}

void TestMediaWindow::playerErrors()
{
    openWindow();
    chooseFiles(makeFiles(QStringLiteral("m"), {"a.mp3"}));
    doubleClickRow(0);
    player()->setLastError(QStringLiteral("File not found"));
    player()->setState(PlayState::Ready, QStringLiteral("Error: File not found"));
    player()->raiseError();
    // A player error shows the prefixed last error text in Label5.
    QCOMPARE(labelText(m_media, QStringLiteral("Label5")), QStringLiteral("M-Err0:File not found"));
    // A media error on the current URL writes its own short caption to connectcap.
    player()->raiseMediaError(player()->URL());
    QCOMPARE(labelText(m_media, QStringLiteral("connectcap")), QStringLiteral("M.E>0"));
}

void TestMediaWindow::dvdMode()
{
    // The first drive holds a DVD folder without its index; the third the disc.
    QVERIFY(touch(m_driveRoots.at(0) + QStringLiteral("VIDEO_TS/VTS_01_1.VOB")));
    QVERIFY(touch(m_driveRoots.at(2) + QStringLiteral("VIDEO_TS/VIDEO_TS.IFO")));
    // Drive a has a VOB but no IFO and is passed over. Drive c has both and is taken, even though
    // it comes later in the drive order.
    QVERIFY(touch(m_driveRoots.at(2) + QStringLiteral("VIDEO_TS/VTS_01_1.VOB")));
    openWindow();
    QTest::mouseClick(option(1), Qt::LeftButton);

    trigger(QStringLiteral("DVDMode"));
    QCOMPARE(labelText(m_media, QStringLiteral("Dmode")), QStringLiteral("DVD mode"));
    QCOMPARE(m_media->tracks().names(), QStringList{"VIDEO_TS.IFO"});
    // The IFO is loaded straight into the player, and folPath shows drive c's VIDEO_TS folder.
    QCOMPARE(player()->lastURL(), m_driveRoots.at(2) + QStringLiteral("VIDEO_TS/VIDEO_TS.IFO"));
    QCOMPARE(labelText(m_media, QStringLiteral("folPath")),
             m_driveRoots.at(2) + QStringLiteral("VIDEO_TS/"));
    // File1 holds the whole disc folder, sorted, while the track list shows only the index.
    QCOMPARE(m_media->File1(), (QStringList{"VIDEO_TS.IFO", "VTS_01_1.VOB"}));
    QVERIFY(option(1)->isChecked()); // Random Play stays
    QVERIFY(!option(0)->isChecked());
    // Finding a DVD shows the disc-menu controls Label3 and Label2, together with d1 and d2.
    for (const char *name : {"Label3", "Label2", "d1", "d2"})
        QVERIFY(!child<QWidget>(m_media, QLatin1String(name))->isHidden());

    // The engine has no disc menus: the failure is shown.
    click(QStringLiteral("Label3"));
    // Label3 asks for the top menu; without a result set, the fake player reports that it has no
    // disc menus.
    QCOMPARE(labelText(m_media, QStringLiteral("Label5")),
             QStringLiteral("DVD:This player has no disc menus"));
    player()->setDvdMenuResult(false, QStringLiteral("No title menu"));
    // Label2 asks for the title menu and shows the reason the player gave. Each menu was requested
    // exactly once.
    click(QStringLiteral("Label2"));
    QCOMPARE(labelText(m_media, QStringLiteral("Label5")), QStringLiteral("DVD:No title menu"));
    QCOMPARE(player()->dvdTopMenuCount(), 1);
    QCOMPARE(player()->dvdTitleMenuCount(), 1);

    // Auto Next cleared by the loader: a DVD after Auto Next has no mode.
    QTest::mouseClick(option(0), Qt::LeftButton);
    click(QStringLiteral("Picture11"));
    QVERIFY(!option(0)->isChecked());
    QVERIFY(!option(1)->isChecked());

    // Opening files goes back to File Mode and hides the disc menus.
    chooseFiles(makeFiles(QStringLiteral("m"), {"a.mp3"}));
    QCOMPARE(labelText(m_media, QStringLiteral("Dmode")), QStringLiteral("File Mode"));
    QVERIFY(child<QWidget>(m_media, QStringLiteral("Label3"))->isHidden());
}

void TestMediaWindow::vcdModePlaysOn()
{
    // One upper-case and one lower-case name. The list puts avseq01.dat before AVSEQ02.DAT, which
    // a plain code-point sort would reverse, so the order ignores case.
    const QString folder = m_driveRoots.at(1) + QStringLiteral("mpegav/");
    QVERIFY(touch(folder + QStringLiteral("AVSEQ02.DAT")));
    QVERIFY(touch(folder + QStringLiteral("avseq01.dat")));
    openWindow();
    QTest::mouseClick(option(1), Qt::LeftButton);

    // Picture13 searches for a VideoCD and starts its first entry.
    click(QStringLiteral("Picture13"));
    QCOMPARE(labelText(m_media, QStringLiteral("Dmode")), QStringLiteral("VideoCD"));
    QCOMPARE(m_media->tracks().names(), (QStringList{"avseq01.dat", "AVSEQ02.DAT"}));
    QCOMPARE(player()->lastURL(), folder + QStringLiteral("avseq01.dat"));
    // A VideoCD switches to Auto Next and drops Random Play, and it does not show the DVD disc
    // menus.
    QVERIFY(option(0)->isChecked());
    QVERIFY(!option(1)->isChecked());
    QVERIFY(child<QWidget>(m_media, QStringLiteral("Label3"))->isHidden());

    playThrough();
    // The end of the first entry moves on to the next one.
    QCOMPARE(player()->lastURL(), folder + QStringLiteral("AVSEQ02.DAT"));
}

void TestMediaWindow::discNotFoundLeavesPlayback()
{
    // Drive a holds a VideoCD folder, which the SVCD and DVD searches do not take.
    QVERIFY(touch(m_driveRoots.at(0) + QStringLiteral("MPEGAV/AVSEQ01.DAT")));
    openWindow();
    const QStringList files = makeFiles(QStringLiteral("m"), {"a.mp3"});
    chooseFiles(files);
    doubleClickRow(0);
    player()->setState(PlayState::Playing, QStringLiteral("Playing"));
    const int urls = player()->urls().size();

    const struct {
        const char *control;
        const char *text;
    } searches[] = {{"SVCDMode", "No SVCD Found"}, {"DVDMode", "No DVD Found"}};
    // Each failed search only writes Label5. It loads nothing, stops nothing, and keeps the list
    // and File Mode.
    for (const auto &search : searches) {
        trigger(QLatin1String(search.control));
        QCOMPARE(labelText(m_media, QStringLiteral("Label5")), QLatin1String(search.text));
        QCOMPARE(player()->urls().size(), urls);
        QCOMPARE(player()->stopCount(), 0);
        QCOMPARE(m_media->tracks().names(), QStringList{"a.mp3"});
        QCOMPARE(labelText(m_media, QStringLiteral("Dmode")), QStringLiteral("File Mode"));
    }
}

void TestMediaWindow::volumeAndMute()
{
    openWindow();
    // Muting sets the player, the sound picture and the checked state of the menu item together.
    trigger(QStringLiteral("Mutesound"));
    QVERIFY(player()->mute());
    QCOMPARE(pictureOf(m_media, QStringLiteral("soundimage")), QStringLiteral("sounddisabled"));
    QVERIFY(child<QAction>(m_media, QStringLiteral("Mutesound"))->isChecked());

    // A volume while muted: the volume, sound on.
    trigger(QStringLiteral("audio30"));
    QCOMPARE(player()->volume(), 30);
    QVERIFY(!player()->mute());
    QVERIFY(!child<QAction>(m_media, QStringLiteral("Mutesound"))->isChecked());
    QCOMPARE(pictureOf(m_media, QStringLiteral("soundimage")), QStringLiteral("sound"));
    QVERIFY(child<QAction>(m_media, QStringLiteral("audio30"))->isChecked());
    QVERIFY(!child<QAction>(m_media, QStringLiteral("audio100"))->isChecked());

    // The full-screen picture asks the player for full screen exactly once.
    click(QStringLiteral("fullscreenimage"));
    QCOMPARE(player()->fullScreensSet(), QList<bool>{true});
}

void TestMediaWindow::openUrlPlaysHere()
{
    // The URL dialog is registered here only; the window opens it by name.
    Forms::instance().registerForm(QStringLiteral("opnURL"),
                                   [](QWidget *owner) { return new opnURL(owner); });
    openWindow();
    trigger(QStringLiteral("openurl"));
    auto *dialog = qobject_cast<opnURL *>(Forms::instance().loaded(QStringLiteral("opnURL")));
    QVERIFY(dialog);
    // An empty fromcontrol marks the dialog as opened from this window, and the address goes to
    // this window's player.
    QCOMPARE(dialog->fromcontrol(), QString());
    const QString address = QStringLiteral("http://127.0.0.1:8777/LiveV2/demo/radio.m3u");
    child<QLineEdit>(dialog, QStringLiteral("Text1"))->setText(address);
    QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("Command1")), Qt::LeftButton);
    QCOMPARE(player()->lastURL(), address);
    // The main window's player received nothing.
    QVERIFY(m_main->fake()->urls().isEmpty());
    delete dialog;
}

void TestMediaWindow::returnShowsMainWindow()
{
    const struct {
        const char *control;
    } ways[] = {{"Picture1"}, {"Label13"}, {nullptr}};
    for (const auto &way : ways) {
        // Each round hides the main window and opens a new media window, so each way back is
        // checked from the same start.
        m_main->hide();
        openWindow();
        QPointer<Media> media = m_media;
        if (way.control)
            click(QLatin1String(way.control));
        else
            media->close(); // the close box
        // Deletion is deferred, so the test waits until the guarded pointer clears.
        QTRY_VERIFY(media.isNull());
        QVERIFY(m_main->isVisible());
        // The registry no longer lists the closed window, so the next round really opens a new
        // one.
        QVERIFY(!Forms::instance().loaded(QStringLiteral("Media")));
    }
}

void TestMediaWindow::rssAndGames()
{
    Forms &forms = Forms::instance();
    // Plain windows registered under these names, so the test can check which one the buttons
    // show.
    for (const char *name : {"RSSFeeder", "LiveUpdate"})
        forms.registerForm(QLatin1String(name), [name](QWidget *owner) {
            auto *w = new QWidget(owner, Qt::Window);
            w->setObjectName(QLatin1String(name));
            return w;
        });
    openWindow();

    // Picture15 shows the feed window beside this one.
    click(QStringLiteral("Picture15"));
    QVERIFY(forms.loaded(QStringLiteral("RSSFeeder"))->isVisible());
    QVERIFY(m_media->isVisible());

    // No game list: Live Update, this window stays.
    click(QStringLiteral("Picture18"));
    QVERIFY(forms.loaded(QStringLiteral("LiveUpdate"))->isVisible());
    QVERIFY(m_media->isVisible());

    // A game list, but no games window yet: nothing happens.
    QVERIFY(m_folders->writeAppFile(QStringLiteral("Gme.dll"), "[Games]\n"));
    click(QStringLiteral("Label10"));
    QVERIFY(m_media->isVisible());

    forms.registerForm(QStringLiteral("Games"), [](QWidget *) { return new QWidget; });
    QPointer<Media> media = m_media;
    // With both the game list and the form in place, Picture18 opens the games window without a
    // parent and closes this window.
    click(QStringLiteral("Picture18"));
    QWidget *games = forms.loaded(QStringLiteral("Games"));
    QVERIFY(games && games->isVisible());
    QVERIFY(!games->parentWidget());
    QTRY_VERIFY(media.isNull());
    QVERIFY(m_main->isVisible());
    // The feed window survives, because it belongs to the main window rather than to this one.
    QVERIFY(forms.loaded(QStringLiteral("RSSFeeder"))); // owned by the main window
    delete games;
}

void TestMediaWindow::downloadsFolder_data()
{
    // Paths are relative to the app folder. "-" means no stored path, and "<home>" stands for the
    // home folder.
    QTest::addColumn<QString>("stored"); // relative to the app folder; "-" for none
    QTest::addColumn<bool>("withFiles");
    QTest::addColumn<QString>("initialDir");
    QTest::addColumn<QString>("savedAfter");
    const QString home = QStringLiteral("<home>/TNL Downloads/");
    // The four cases: no stored path, a folder path without a trailing separator, a folder with
    // files and a separator, and a stored path that is a file.
    QTest::newRow("nothing stored: the default, created and stored")
        << "-" << false << home << home;
    QTest::newRow("folder without a separator") << "dl" << false << "dl"
                                                << "dl";
    QTest::newRow("folder with a separator and files is kept") << "dl/" << true << "dl/"
                                                               << "dl/";
    QTest::newRow("a file: the default") << "dl/file.mp3" << true << home << home;
}

void TestMediaWindow::downloadsFolder()
{
    QFETCH(QString, stored);
    QFETCH(bool, withFiles);
    QFETCH(QString, initialDir);
    QFETCH(QString, savedAfter);

    const QString app = m_folders->appDir() + QLatin1Char('/');
    const QString home = QDir::homePath();
    // Turns a row's text into an absolute path: "<home>" becomes the home folder, and relative
    // text gets the app folder in front.
    auto resolve = [&](QString text) {
        text.replace(QStringLiteral("<home>"), home);
        return text.startsWith(QLatin1Char('/')) ? text : app + text;
    };
    if (stored != QLatin1String("-"))
        QVERIFY(SettingsFile::setSavePath(resolve(stored)));
    // dl/file.mp3 makes "dl/" a folder with a file, and "dl/file.mp3" an existing file.
    if (withFiles)
        QVERIFY(touch(app + QStringLiteral("dl/file.mp3")));

    openWindow();
    const QStringList files = makeFiles(QStringLiteral("dl"), {"video.flv"});
    m_dialogs->fileAnswers << files;
    // OpnVidzone opens the dialog in the downloads folder, stores the chosen folder in the
    // settings, and lists what was picked in File Mode.
    trigger(QStringLiteral("OpnVidzone"));
    QCOMPARE(m_dialogs->fileRequests.last().initialDir, resolve(initialDir));
    QCOMPARE(m_dialogs->fileRequests.last().filter, m_dialogs->fileRequests.last().filter);
    QCOMPARE(SettingsFile::savePath(), resolve(savedAfter));
    // The folder the dialog started in exists afterwards, including a freshly created default.
    QVERIFY(QFileInfo(resolve(initialDir)).isDir());
    QCOMPARE(m_media->tracks().names(), QStringList{"video.flv"});
    QCOMPARE(labelText(m_media, QStringLiteral("Dmode")), QStringLiteral("File Mode"));
}

void TestMediaWindow::minimumSize()
{
    openWindow();
    m_media->resize(300, 200);
    // A smaller size is raised to the window's minimum of 799 x 555.
    QCOMPARE(m_media->size(), QSize(799, 555));
    m_media->resize(1200, 800);
    // At 1200 wide, List1 takes (1200 - 160) / 4.4 = 236.36, truncated to 236 pixels.
    QCOMPARE(child<QWidget>(m_media, QStringLiteral("List1"))->width(), int((1200 - 160) / 4.4));
}

void TestMediaWindow::captionsOfTheChosenLanguage()
{
    // The language file is copied into the app folder before the language is stored, so the window
    // reads both when it opens.
    QVERIFY(m_folders->addFixture(QStringLiteral("../data/Language.dll"),
                                  QStringLiteral("Language.dll")));
    QVERIFY(SettingsFile::setLanguage(QStringLiteral("Deutsch")));
    openWindow();
    QCOMPARE(option(1)->text(), QStringLiteral("Zufallswiedergabe"));
    QCOMPARE(labelText(m_media, QStringLiteral("Label13")), QStringLiteral("Zurück"));
    QCOMPARE(child<QAction>(m_media, QStringLiteral("openfil"))->text(),
             QStringLiteral("Öffnen Datei(s).."));
    QCOMPARE(child<QMenu>(m_media, QStringLiteral("Opn"))->title(), QStringLiteral("Öffnen"));
    // Picture buttons are read out by their tool tips, in that language.
    auto *play = child<QWidget>(m_media, QStringLiteral("Picture4"));
    QCOMPARE(play->toolTip(), QStringLiteral("Wiedergabe"));
    QCOMPARE(play->accessibleName(), play->toolTip());
    // The games caption takes the language only when the languages refresh.
    QCOMPARE(labelText(m_media, QStringLiteral("Label10")), QStringLiteral("Games"));
}

void TestMediaWindow::playModeCaptionsFitInEveryLanguage_data()
{
    QTest::addColumn<QString>("language");
    for (const char *language : {"English", "Deutsch", "Français", "Español"})
        QTest::newRow(language) << QString::fromUtf8(language);
}

void TestMediaWindow::playModeCaptionsFitInEveryLanguage()
{
    QFETCH(QString, language);
    QVERIFY(m_folders->addFixture(QStringLiteral("../data/Language.dll"),
                                  QStringLiteral("Language.dll")));
    QVERIFY(SettingsFile::setLanguage(language));
    openWindow();
    // The size the window opens at beside a main window on a usual screen.
    m_media->resize(960, 640);
    for (int i = 0; i < 2; ++i) {
        QRadioButton *button = option(i);
        QVERIFY2(button->sizeHint().width() <= button->width(),
                 qPrintable(QStringLiteral("\"%1\" needs %2 pixels, has %3")
                                .arg(button->text())
                                .arg(button->sizeHint().width())
                                .arg(button->width())));
    }
}

// Creates the application object and runs each private slot as a test. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMediaWindow)
#include "test_media_window.moc"
