// The main window's channel browser: loading lists, the rows, connecting.
#include "form1_fixture.h"

#include "main/form1_widgets.h"
#include "platform/folders.h"

#include <QComboBox>
#include <QScrollBar>
#include <QtTest>

namespace {

// The message shown when a list file, a section or a channel's entries cannot be found; tests
// compare reports against it exactly, number included.
const QString kMissing = QStringLiteral("Error ! Possible Channel List / Media List Missing : 9");
// The message shown when a list loads but the expected section or entry has no usable value, as in
// "no UK" and "UK without names" below.
const QString kBadValue = QStringLiteral("Error ! Invalid property value : 380");

// Reads the combo's entries in their index order, so comparisons also check that sections keep the
// order they have in the file rather than being sorted.
QStringList comboItems(QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

// Each slot builds its own Form1Fixture, so every case starts from fresh list files, dialogs and
// player; nothing is shared between slots.
class TestForm1Browser : public QObject {
    Q_OBJECT

private slots:
    void startLoadsTvAndSelectsUk();
    void loadFailures_data();
    void loadFailures();
    void webRadioListsItsOwnCountries();
    void additionalList();
    void additionalListWithoutCountries();
    void additionalListWithUpperCaseEnding();
    void countrySelectionStartsAtTheTop();
    void scrollingMovesTheRows();
    void resizeShowsMoreRowsAndKeepsTheFirstChannel();
    void resizeWithFewChannels();
    void rowsByWindowHeight_data();
    void rowsByWindowHeight();
    void windowKeepsItsMinimumSize();
    void clickAndDoubleClickConnect();
    void connectFailures();
    void connectRemembersTheNameAcrossCountries();
    void hostileListsKeepTheWindowAlive_data();
    void hostileListsKeepTheWindowAlive();
    void rowToolTipsShowTheFullName();
};

// The default load: the TV list is read, the UK section is picked, and its rows are sorted without
// regard to case while the combo keeps file order.
void TestForm1Browser::startLoadsTvAndSelectsUk()
{
    Form1Fixture f;
    // VersionInfo is written first to show that it is left out of the combo; the UK names are
    // written out of order to show the sort.
    f.writeTv(chnSection("VersionInfo", {}) + chnSection("France", {"TF1"}) +
              chnSection("UK", {"ITV", "bbc two", "BBC One", "Channel 4"}));
    Form1 &form = f.make();
    auto *combo = f.child<QComboBox>(QStringLiteral("Combo1"));
    QCOMPARE(comboItems(combo), (QStringList{"France", "UK"}));
    QCOMPARE(combo->currentText(), QStringLiteral("UK"));
    QCOMPARE(form.searchCountry(), QStringLiteral("UK"));
    QCOMPARE(form.channelPath(), f.folders.appFile(QStringLiteral("TV.chn")));
    QCOMPARE(form.listName(), QStringLiteral("Web TV"));
    // A case-blind sort puts "BBC One" before "bbc two", and both before "Channel 4" and "ITV".
    QCOMPARE(f.shownRows(), (QStringList{"BBC One", "bbc two", "Channel 4", "ITV"}));
    QCOMPARE(form.List1().items(), (QStringList{"BBC One", "bbc two", "Channel 4", "ITV"}));
    QCOMPARE(f.child<PictureButton>(QStringLiteral("Picture12"))->picture(),
             QStringLiteral("webtv"));
    QVERIFY(f.dialogs.reports.isEmpty());
    // Loading selects no row, so nothing is queued to connect.
    QCOMPARE(form.connectchannel(), QString());
    QCOMPARE(Forms::instance().mainWindow(), static_cast<MainWindowAccess *>(&form));
}

// Each row gives whether TV.chn exists, its bytes, the combo entries expected and the single
// report expected; an empty report means no dialog.
void TestForm1Browser::loadFailures_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("countries");
    QTest::addColumn<QString>("report");
    QTest::newRow("TV.chn missing") << false << QByteArray() << QStringList() << kMissing;
    QTest::newRow("no sections") << true << QByteArray("just text\r\n") << QStringList()
                                 << kMissing;
    QTest::newRow("no UK") << true << chnSection("France", {"TF1"}) + chnSection("Spain", {"TVE"})
                           << QStringList{"France", "Spain"} << kBadValue;
    // The UK section is matched without regard to case, so "[uk]" loads with no report.
    QTest::newRow("lower-case uk is found")
        << true << chnSection("uk", {"TF1"}) << QStringList{"uk"} << QString();
    QTest::newRow("UK without names") << true << QByteArray("[UK]\r\nURL1=http://x\r\nWEB1=-\r\n")
                                      << QStringList{"UK"} << kBadValue;
    // An empty UK section loads its country into the combo but reports the missing-list message,
    // unlike "UK without names", which reports the bad-value one.
    QTest::newRow("UK empty") << true << QByteArray("[France]\r\nSIT1=a\r\n[UK]\r\n")
                              << QStringList{"France", "UK"} << kMissing;
    // On the TV list "TV CHANNELS" and VersionInfo are hidden while "RADIO CHANNELS" stays;
    // webRadioListsItsOwnCountries shows the reverse for the radio list.
    QTest::newRow("reserved sections")
        << true
        << chnSection("TV CHANNELS", {"x"}) + chnSection("VersionInfo", {}) +
               chnSection("RADIO CHANNELS", {"y"}) + chnSection("UK", {"BBC"})
        << QStringList{"RADIO CHANNELS", "UK"} << QString();
}

void TestForm1Browser::loadFailures()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, countries);
    QFETCH(QString, report);
    Form1Fixture f;
    if (exists)
        f.writeTv(content);
    f.make();
    // At most one report is raised per load, and only when the row expects one.
    QCOMPARE(f.dialogs.reports, report.isEmpty() ? QStringList() : QStringList{report});
    if (!report.isEmpty())
        QCOMPARE(f.dialogs.titles, QStringList{"Tuneloom"});
    QCOMPARE(comboItems(f.child<QComboBox>(QStringLiteral("Combo1"))), countries);
    if (!report.isEmpty())
        QCOMPARE(f.shownRows(), QStringList());
    // When no UK section exists at all, the combo is left with nothing selected instead of falling
    // back to its first entry.
    if (report == kBadValue && !countries.contains(QStringLiteral("UK")))
        QCOMPARE(f.child<QComboBox>(QStringLiteral("Combo1"))->currentIndex(), -1);
}

// Picture2 switches to Rad.chn, which hides its own "RADIO CHANNELS" section but keeps "TV
// CHANNELS", and Picture12 changes to the radio picture.
void TestForm1Browser::webRadioListsItsOwnCountries()
{
    Form1Fixture f;
    f.writeTv(chnSection("UK", {"BBC One"}));
    f.folders.writeAppFile(QStringLiteral("Rad.chn"), chnSection("TV CHANNELS", {"t"}) +
                                                          chnSection("RADIO CHANNELS", {"r"}) +
                                                          chnSection("UK", {"Radio 2", "Radio 1"}));
    Form1 &form = f.make();
    QTest::mouseClick(f.child(QStringLiteral("Picture2")), Qt::LeftButton);
    QCOMPARE(comboItems(f.child<QComboBox>(QStringLiteral("Combo1"))),
             (QStringList{"TV CHANNELS", "UK"}));
    QCOMPARE(form.listName(), QStringLiteral("Web Radio"));
    QCOMPARE(form.channelPath(), f.folders.appFile(QStringLiteral("Rad.chn")));
    QCOMPARE(f.shownRows(), (QStringList{"Radio 1", "Radio 2"}));
    QCOMPARE(f.child<PictureButton>(QStringLiteral("Picture12"))->picture(),
             QStringLiteral("webradio"));

    // The caption under the button does the same.
    f.folders.writeAppFile(QStringLiteral("TV.chn"), chnSection("UK", {"ITV"}));
    QTest::mouseClick(f.child(QStringLiteral("Label1")), Qt::LeftButton);
    QCOMPARE(form.listName(), QStringLiteral("Web TV"));
    QCOMPARE(f.shownRows(), QStringList{"ITV"});
    QVERIFY(f.dialogs.reports.isEmpty());
}

// An extra list is read from "<name>.chn"; VersionInfo and MOVIES are hidden, and the first
// remaining section, Football, is selected because there is no UK section.
void TestForm1Browser::additionalList()
{
    Form1Fixture f;
    f.writeTv(chnSection("UK", {"BBC One"}));
    f.folders.writeAppFile(QStringLiteral("Sport.chn"),
                           chnSection("VersionInfo", {}) + chnSection("MOVIES", {"m"}) +
                               chnSection("Football", {"Goal TV"}) + chnSection("Tennis", {"Ace"}));
    Form1 &form = f.make();
    form.loadAdditionalList(QStringLiteral("Sport"));
    QCOMPARE(comboItems(f.child<QComboBox>(QStringLiteral("Combo1"))),
             (QStringList{"Football", "Tennis"}));
    QCOMPARE(form.searchCountry(), QStringLiteral("Football"));
    QCOMPARE(form.listName(), QStringLiteral("Sport"));
    QCOMPARE(f.shownRows(), QStringList{"Goal TV"});
    QVERIFY(f.dialogs.reports.isEmpty());
}

// A list with only hidden sections and a list whose file does not exist each raise the
// missing-list message once, leaving the combo and rows empty.
void TestForm1Browser::additionalListWithoutCountries()
{
    Form1Fixture f;
    f.writeTv(chnSection("UK", {"BBC One"}));
    f.folders.writeAppFile(QStringLiteral("Empty.chn"),
                           chnSection("VersionInfo", {}) + chnSection("VIDEOS", {"v"}));
    Form1 &form = f.make();
    form.loadAdditionalList(QStringLiteral("Empty"));
    form.loadAdditionalList(QStringLiteral("NoSuchList"));
    QCOMPARE(f.dialogs.reports, (QStringList{kMissing, kMissing}));
    QCOMPARE(f.child<QComboBox>(QStringLiteral("Combo1"))->count(), 0);
    QCOMPARE(f.shownRows(), QStringList());
}

void TestForm1Browser::additionalListWithUpperCaseEnding()
{
    // A list made on a system that ignores letter case is offered by its
    // own rating and read from its own file name.
    Form1Fixture f;
    // CONTENTRATING=18 in the settings, matched against RATING=18 in the list's VersionInfo, is
    // what lets "Adult" appear in Combo2 in this setup.
    f.folders.writeAppFile(QStringLiteral("Settings.ini"),
                           "[GENERAL]\r\nAUTOUPDATE=0\r\nCONTENTRATING=18\r\n");
    f.writeTv(chnSection("UK", {"BBC One"}));
    f.folders.writeAppFile(QStringLiteral("Adult.CHN"),
                           "[VersionInfo]\r\nRATING=18\r\n" + chnSection("Late", {"Night TV"}));
    Form1 &form = f.make();
    auto *combo2 = f.child<QComboBox>(QStringLiteral("Combo2"));
    const int entry = combo2->findText(QStringLiteral("Adult"));
    QVERIFY(entry >= 0);
    // Emitting activated mimics a user pick; setting the index alone would not load the list.
    emit combo2->activated(entry);
    // The path keeps the ".CHN" ending as found on disk, so the list is opened by its real file
    // name.
    QCOMPARE(form.channelPath(), f.folders.appFile(QStringLiteral("Adult.CHN")));
    QCOMPARE(form.listName(), QStringLiteral("Adult"));
    QCOMPARE(f.shownRows(), QStringList{"Night TV"});
    QTest::mouseDClick(f.row(0), Qt::LeftButton);
    // The fake player's last URL is the stream for entry 0 of the "Late" section, so the
    // double-click both selects and connects.
    QCOMPARE(f.player()->urls().last(), QStringLiteral("http://stream.test/Late/0"));
    QVERIFY(f.dialogs.reports.isEmpty());
}

// With 30 UK channels and rows 0 to 7 visible (8 rows), the scroll range is 30 − 8 = 22; picking
// another country puts the bar back at 0.
void TestForm1Browser::countrySelectionStartsAtTheTop()
{
    Form1Fixture f;
    f.writeTv(chnSection("UK", channelNames(30)) + chnSection("France", {"TF1", "Arte"}) +
              chnSection("Nowhere", {}));
    Form1 &form = f.make();
    auto *scroll = f.child<QScrollBar>(QStringLiteral("VScroll1"));
    auto *combo = f.child<QComboBox>(QStringLiteral("Combo1"));
    QCOMPARE(form.lastVisibleRow(), 7);
    QCOMPARE(scroll->maximum(), 22);
    // At value 12 the first row shows "Channel 12", so the bar's value is the index of the first
    // channel shown.
    scroll->setValue(12);
    QCOMPARE(f.row(0)->text(), QStringLiteral("Channel 12"));

    combo->setCurrentIndex(1);
    emit combo->activated(1);
    QCOMPARE(form.searchCountry(), QStringLiteral("France"));
    QCOMPARE(scroll->value(), 0);
    // France has 2 channels, fewer than the 8 rows, so the range shrinks to 0.
    QCOMPARE(scroll->maximum(), 0);
    QCOMPARE(f.shownRows(), (QStringList{"Arte", "TF1"}));

    // A section without lines: the missing-list message, rows empty, range kept.
    scroll->setRange(0, 5);
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    QCOMPARE(f.dialogs.reports, QStringList{kMissing});
    QCOMPARE(f.shownRows(), QStringList());
    QCOMPARE(scroll->maximum(), 5);
    scroll->setValue(3); // scrolling an empty list shows nothing
    QCOMPARE(f.shownRows(), QStringList());
}

// 20 channels in 8 visible rows give a maximum of 20 − 8 = 12; each value shows the 8 names
// starting at that index.
void TestForm1Browser::scrollingMovesTheRows()
{
    Form1Fixture f;
    const QStringList names = channelNames(20);
    f.writeTv(chnSection("UK", names));
    Form1 &form = f.make(QSize(800, 590));
    auto *scroll = f.child<QScrollBar>(QStringLiteral("VScroll1"));
    QCOMPARE(form.lastVisibleRow(), 7);
    QCOMPARE(f.shownRows(), names.mid(0, 8));
    QCOMPARE(scroll->minimum(), 0);
    QCOMPARE(scroll->maximum(), 12);
    scroll->setValue(12);
    QCOMPARE(f.shownRows(), names.mid(12, 8));
    scroll->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(f.shownRows(), names.mid(11, 8));
    // The page step moves one row too, from 11 to 10, not a whole page.
    scroll->triggerAction(QAbstractSlider::SliderPageStepSub);
    QCOMPARE(f.shownRows(), names.mid(10, 8));
}

// Growing from 555 to 590 px tall adds one row (7 to 8 visible) while the bar's value 10 and the
// first channel stay; the maximum becomes 30 − 8 = 22.
void TestForm1Browser::resizeShowsMoreRowsAndKeepsTheFirstChannel()
{
    Form1Fixture f;
    const QStringList names = channelNames(30);
    f.writeTv(chnSection("UK", names));
    Form1 &form = f.make(QSize(800, 555));
    auto *scroll = f.child<QScrollBar>(QStringLiteral("VScroll1"));
    QCOMPARE(form.lastVisibleRow(), 6);
    scroll->setValue(10);
    QCOMPARE(f.shownRows(), names.mid(10, 7));

    form.resize(800, 590);
    QCOMPARE(form.btncount(), 7);
    QCOMPARE(form.lastVisibleRow(), 7);
    QCOMPARE(f.shownRows(), names.mid(10, 8));
    QCOMPARE(scroll->maximum(), 22);
    QCOMPARE(scroll->value(), 10);

    // Many resize events in a row (a drag) keep the same first channel.
    for (int height = 591; height < 700; height += 7)
        form.resize(800, height);
    QCOMPARE(f.row(0)->text(), names.at(10));

    // At the end of the list, growing pulls the first channel back.
    scroll->setValue(scroll->maximum());
    form.resize(800, 990);
    QCOMPARE(f.shownRows(), names.mid(12, 18));
    QCOMPARE(scroll->maximum(), 12);
    QCOMPARE(scroll->value(), 12);
}

// Three channels fit every height, so the range stays 0 and the sorted rows ("One", "Three",
// "Two") never move.
void TestForm1Browser::resizeWithFewChannels()
{
    Form1Fixture f;
    f.writeTv(chnSection("UK", {"One", "Two", "Three"}));
    Form1 &form = f.make(QSize(800, 555));
    auto *scroll = f.child<QScrollBar>(QStringLiteral("VScroll1"));
    QCOMPARE(f.shownRows(), (QStringList{"One", "Three", "Two"}));
    for (int height : {590, 990, 600, 555}) {
        form.resize(800, height);
        QCOMPARE(f.shownRows(), (QStringList{"One", "Three", "Two"}));
        QCOMPARE(scroll->maximum(), 0);
    }
}

// The last visible row index for each window height; 990 and 1200 both give 17, so at most 18 rows
// are shown.
void TestForm1Browser::rowsByWindowHeight_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("lastRow");
    QTest::newRow("555") << 555 << 6;
    QTest::newRow("590") << 590 << 7;
    QTest::newRow("630") << 630 << 8;
    QTest::newRow("990") << 990 << 17;
    QTest::newRow("1200") << 1200 << 17;
}

void TestForm1Browser::rowsByWindowHeight()
{
    QFETCH(int, height);
    QFETCH(int, lastRow);
    Form1Fixture f;
    f.writeTv(chnSection("UK", channelNames(40)));
    Form1 &form = f.make(QSize(820, height));
    QCOMPARE(form.lastVisibleRow(), lastRow);
    // Rows 6 to 17 each come with ExtraButton(row − 6), whose visibility follows its row.
    for (int row = 0; row < 18; ++row) {
        QCOMPARE(f.row(row)->isVisible(), row <= lastRow);
        if (row >= 6)
            QCOMPARE(f.child(QStringLiteral("ExtraButton(%1)").arg(row - 6))->isVisible(),
                     row <= lastRow);
    }
    QCOMPARE(f.shownRows(), channelNames(40).mid(0, lastRow + 1));
    // The player sits in the panel, right of the scroll bar.
    QWidget *video = f.player()->widget();
    QCOMPARE(video->parentWidget(), f.child(QStringLiteral("Mback")));
    // The video box is x 280, y 32, width 820 − 160 − 285 = 375 and height height − 228; at 590 px
    // tall that is 362.
    QCOMPARE(video->geometry(), QRect(280, 32, 820 - 160 - 285, height - 48 - 180));
}

// Asking for 300×200 is clamped so that the outer frame is 798×555; the minimum size plus the
// frame margins gives the same size.
void TestForm1Browser::windowKeepsItsMinimumSize()
{
    Form1Fixture f;
    Form1 &form = f.make();
    form.resize(300, 200);
    // The minimum is the outer size, frame included.
    QCOMPARE(form.frameGeometry().size(), QSize(798, 555));
    QCOMPARE(form.minimumSize() + (form.frameGeometry().size() - form.size()), QSize(798, 555));
}

// A single click only selects a row; Picture11 then connects, and a double-click selects and
// connects in one step.
void TestForm1Browser::clickAndDoubleClickConnect()
{
    Form1Fixture f;
    f.writeTv(chnSection("UK", {"Alpha", "Beta"}));
    Form1 &form = f.make();
    FakeMediaPlayer *player = f.player();
    player->clearCalls();

    QTest::mouseClick(f.row(1), Qt::LeftButton);
    QCOMPARE(form.connectchannel(), QStringLiteral("Beta"));
    QVERIFY(player->urls().isEmpty());
    QTest::mouseClick(f.child(QStringLiteral("Picture11")), Qt::LeftButton);
    // The second sorted row, Beta, plays UK entry 1, and its web site is put in connectwebsite.
    QCOMPARE(player->urls(), QStringList{"http://stream.test/UK/1"});
    QCOMPARE(f.child<QLabel>(QStringLiteral("connectwebsite"))->text(),
             QStringLiteral("http://site1.example"));

    QTest::mouseDClick(f.row(0), Qt::LeftButton);
    QCOMPARE(form.connectchannel(), QStringLiteral("Alpha"));
    QCOMPARE(player->lastURL(), QStringLiteral("http://stream.test/UK/0"));

    // An empty row selects nothing; Connect then does nothing at all.
    const int before = player->urls().size();
    QTest::mouseClick(f.row(4), Qt::LeftButton);
    QCOMPARE(form.connectchannel(), QString());
    QTest::mouseClick(f.child(QStringLiteral("contxt")), Qt::LeftButton);
    QCOMPARE(player->urls().size(), before);
    QVERIFY(f.dialogs.reports.isEmpty());
}

// Fine has all three keys; Short and Last have a SIT name and nothing else, so connecting them
// reports the missing-list message and plays nothing.
void TestForm1Browser::connectFailures()
{
    Form1Fixture f;
    f.writeTv("[UK]\r\nSIT1=Fine\r\nURL1=http://ok\r\nWEB1=-\r\nSIT2=Short\r\n"
              "SIT3=Last\r\n");
    Form1 &form = f.make();
    f.player()->clearCalls();
    for (const char *name : {"Last", "Short"}) {
        // The rows are sorted as Fine, Last, Short, so each name's index in that list is its row.
        QTest::mouseClick(f.row(QStringList{"Fine", "Last", "Short"}.indexOf(QLatin1String(name))),
                          Qt::LeftButton);
        QCOMPARE(form.connectchannel(), QLatin1String(name));
        form.connectSelected();
    }
    QCOMPARE(f.dialogs.reports, (QStringList{kMissing, kMissing}));
    QVERIFY(f.player()->urls().isEmpty());

    // The list vanished after loading: the same message, nothing played.
    QFile::remove(f.folders.appFile(QStringLiteral("TV.chn")));
    QTest::mouseClick(f.row(0), Qt::LeftButton);
    form.connectSelected();
    QCOMPARE(f.dialogs.reports.size(), 3);
    QCOMPARE(f.dialogs.reports.last(), kMissing);
    QVERIFY(f.player()->urls().isEmpty());
}

// The selection is kept as a name, not a row: after switching to France, "Shared" is looked up
// there and plays France entry 0.
void TestForm1Browser::connectRemembersTheNameAcrossCountries()
{
    Form1Fixture f;
    f.writeTv(chnSection("UK", {"Shared", "Only UK"}) + chnSection("France", {"Shared"}));
    Form1 &form = f.make();
    QTest::mouseClick(f.row(1), Qt::LeftButton);
    QCOMPARE(form.connectchannel(), QStringLiteral("Shared"));
    auto *combo = f.child<QComboBox>(QStringLiteral("Combo1"));
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    f.player()->clearCalls();
    form.connectSelected();
    QCOMPARE(f.player()->urls(), QStringList{"http://stream.test/France/0"});

    combo->setCurrentIndex(0);
    emit combo->activated(0);
    // Row 0 is "Only UK" because the sort puts it before "Shared".
    QTest::mouseClick(f.row(0), Qt::LeftButton); // "Only UK"
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    f.player()->clearCalls();
    form.connectSelected();
    // A remembered name missing from the current country plays nothing and raises no dialog.
    QVERIFY(f.player()->urls().isEmpty());
    QVERIFY(f.dialogs.reports.isEmpty());
}

// Each row gives a list file's bytes and the reports expected while loading; the sentinel "any"
// accepts one report of either numbered message.
void TestForm1Browser::hostileListsKeepTheWindowAlive_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("reports");
    // A fixed seed and linear congruential constants fill 32 KiB with the same bytes on every run,
    // so any failure can be reproduced.
    QByteArray garbage(32 * 1024, '\0');
    quint32 seed = 7;
    for (char &c : garbage) {
        seed = seed * 1664525u + 1013904223u;
        // Only the high byte of each state is kept, since a generator of this kind has low bits
        // with short cycles.
        c = char(seed >> 24);
    }
    QTest::newRow("binary garbage") << garbage << QStringList{QStringLiteral("any")};
    QTest::newRow("garbage inside UK")
        << QByteArray("[UK]\r\nSIT1=Alpha\r\n") + garbage << QStringList();
    // Lines of 100000 and 50000 characters test that long names and URLs do not break the rows or
    // the player.
    QTest::newRow("over-long lines")
        << QByteArray("[UK]\r\nSIT1=") + QByteArray(100000, 'N') +
               "\r\nURL1=" + QByteArray(100000, 'u') + "\r\nWEB1=" + QByteArray(50000, 'w') + "\r\n"
        << QStringList();
    QTest::newRow("duplicate names") << chnSection("UK", {"Same", "Same", "same"}) << QStringList();
    // "Alone" has a name but its section ends before its URL, and France uses keys without
    // numbers.
    QTest::newRow("section ends after a name")
        << QByteArray("[UK]\r\nSIT1=Alone\r\n[France]\r\nSIT1=x\r\nURL=y\r\nWEB=z\r\n")
        << QStringList();
}

void TestForm1Browser::hostileListsKeepTheWindowAlive()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, reports);
    Form1Fixture f;
    f.writeTv(content);
    Form1 &form = f.make();
    // For raw garbage the decoded sections are unpredictable, so only one report of a known kind
    // is required.
    if (reports == QStringList{QStringLiteral("any")}) {
        // Whatever the bytes decode to, one numbered message.
        QCOMPARE(f.dialogs.reports.size(), 1);
        QVERIFY(f.dialogs.reports.first() == kMissing || f.dialogs.reports.first() == kBadValue);
    } else {
        QCOMPARE(f.dialogs.reports, reports);
    }
    // Connect every row shown; each either plays or reports with a number.
    for (int row = 0; row < 6; ++row) {
        QTest::mouseDClick(f.row(row), Qt::LeftButton);
        for (const QString &report : f.dialogs.reports)
            QVERIFY2(report == kMissing || report == kBadValue, qPrintable(report));
    }
    for (const QString &url : f.player()->urls())
        QVERIFY(url.size() <= 254 || url == Folders::appFile(QStringLiteral("scr.jpg")));
    // Resizing after hostile input runs the row layout again with whatever was loaded.
    form.resize(900, 990);
    form.resize(800, 560);
}

// Moving the mouse over one row sets tooltips on all rows; each shows the full channel name, even
// one too long for its row.
void TestForm1Browser::rowToolTipsShowTheFullName()
{
    Form1Fixture f;
    const QString longName =
        QStringLiteral("A channel name far too long to fit into its row at all");
    f.writeTv(chnSection("UK", {longName, "Short"}));
    f.make().show();
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), f.row(1)->mapToGlobal(QPointF(5, 5)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.row(1), &move);
    QCOMPARE(f.row(0)->toolTip(), longName);
    QCOMPARE(f.row(1)->toolTip(), QStringLiteral("Short"));
}

QTEST_MAIN(TestForm1Browser)
#include "test_form1_browser.moc"
