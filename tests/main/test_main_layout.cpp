// Layout arithmetic of the main window, without a window.
#include "main/main_layout.h"

#include <QtTest>

class TestMainLayout : public QObject {
    Q_OBJECT

private slots:
    void minimumSize();
    void rowsByClientHeight_data();
    void rowsByClientHeight();
    void panelFollowsTheWindow_data();
    void panelFollowsTheWindow();
    void badgeOnlyWhenItFits();
    void statusBarThirds();
    void controlsStayClearOfEachOther();
};

void TestMainLayout::minimumSize()
{
    // 798 by 555 is the smallest outer size the main window allows.
    QCOMPARE(MainLayout::minimumOuterSize(), QSize(798, 555));
}

// From 550 on, each further 40 pixels shows one more row, up to row 17. For example, 989 gives 6 +
// (989 - 550) / 40 = 6 + 10 = 16, and 990 reaches 17. Below 550 the last row is 5, however small
// the height.
void TestMainLayout::rowsByClientHeight_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("lastRow");
    QTest::newRow("549") << 549 << 5;
    QTest::newRow("550") << 550 << 6;
    QTest::newRow("589") << 589 << 6;
    QTest::newRow("590") << 590 << 7;
    QTest::newRow("989") << 989 << 16;
    QTest::newRow("990") << 990 << 17;
    QTest::newRow("2000") << 2000 << 17;
    QTest::newRow("tiny") << 100 << 5;
}

void TestMainLayout::rowsByClientHeight()
{
    QFETCH(int, height);
    QFETCH(int, lastRow);
    QCOMPARE(MainLayout::lastVisibleRowFor(height), lastRow);
    const MainLayout::Geometry g = MainLayout::compute(QSize(800, height));
    // extraRows counts the rows beyond row 5.
    QCOMPARE(g.extraRows, lastRow - 5);
    // Every shown row background clears the control buttons by 2 pixels.
    const QRect lastBack = MainLayout::rowBackRect(lastRow);
    // The clearance is checked only when an extra row shows.
    if (lastRow > 5)
        QVERIFY(lastBack.y() + lastBack.height() + 2 <= g.buttons[0].y());
    // The scroll bar runs down to the last extra row, or 15 above the buttons.
    const int scrollBottom = g.vscroll.y() + g.vscroll.height();
    // With extra rows the scroll bar ends at the bottom of the last row's background. Otherwise it
    // ends 15 pixels above the buttons, but never above kRowsTop.
    QCOMPARE(scrollBottom, lastRow > 5 ? lastBack.y() + lastBack.height()
                                       : std::max(MainLayout::kRowsTop, g.buttons[0].y() - 15));
}

void TestMainLayout::panelFollowsTheWindow_data()
{
    QTest::addColumn<QSize>("client");
    QTest::newRow("minimum") << QSize(798, 555);
    QTest::newRow("wide") << QSize(1400, 700);
    QTest::newRow("tall") << QSize(900, 1100);
}

void TestMainLayout::panelFollowsTheWindow()
{
    QFETCH(QSize, client);
    const MainLayout::Geometry g = MainLayout::compute(client);
    // The panel fills the client area right of the 160-pixel column and below the 48-pixel header.
    // At the minimum that is 638 by 507.
    QCOMPARE(g.mback, QRect(160, 48, client.width() - 160, client.height() - 48));
    QCOMPARE(g.line1.y() + g.line1.height(), client.height());
    const int mw = g.mback.width();
    const int mh = g.mback.height();
    QCOMPARE(g.statpictop, QRect(0, 0, mw, 25));
    QCOMPARE(g.statpic, QRect(0, mh - 25, mw, 25));
    // The player starts at x 280 and is mw - 285 wide and mh - 180 high. At the minimum that is
    // 353 by 327.
    QCOMPARE(g.player, QRect(256 + 17 + 7, 32, mw - 256 - 17 - 12, mh - 180));
    // Captions 47 pixels above the bottom of the panel, buttons 3 above them.
    for (size_t i = 0; i < 4; ++i) {
        // At the minimum the captions start at y 460, and the 65-pixel buttons run from y 392 to
        // 457.
        QCOMPARE(g.captions[i].y(), mh - 47);
        QCOMPARE(g.buttons[i].y() + g.buttons[i].height(), mh - 47 - 3);
        QCOMPARE(g.buttons[i].height(), 65);
    }
    // Stream information 8 below the player; the second line 7 below the first.
    QCOMPARE(g.label11.topLeft(), QPoint(g.player.x(), g.player.y() + g.player.height() + 8));
    QCOMPARE(g.label12.y(), g.label11.y() + g.label11.height() + 7);
    QCOMPARE(g.image7.x(), g.label11.x() + g.label11.width());
    QCOMPARE(g.image10.y(), g.label12.y() - 2);
    // The connect icon's right edge sits 3 pixels inside the player's right edge.
    QCOMPARE(g.connecticon.x() + g.connecticon.width(), g.player.x() + g.player.width() - 3);
    QCOMPARE(g.soundimage.y(), g.connecticon.y() + g.connecticon.height() + 6);
    QCOMPARE(g.infoimage.x(), g.soundimage.x() + g.soundimage.width() + 7);
    // Bottom group of the left column, from the bottom edge up.
    QCOMPARE(g.abcap.y() + g.abcap.height(), client.height() - 1);
    QCOMPARE(g.picture16.y() + g.picture16.height(), g.abcap.y());
    QCOMPARE(g.combo2.y() + g.combo2.height(), g.picture16.y() - 2);
    QCOMPARE(g.label17.y() + g.label17.height(), g.combo2.y());
    // Name and version right-aligned above the panel.
    QCOMPARE(g.tnlmver.x() + g.tnlmver.width(), client.width() - 10);
    QCOMPARE(g.tnlmver.y() + g.tnlmver.height(), 48 - 1);
    QCOMPARE(g.tnlmtxt.y() + g.tnlmtxt.height(), 48 - 8);
    QCOMPARE(g.newsImage.x() + g.newsImage.width(), g.tnlmtxt.x());
}

void TestMainLayout::badgeOnlyWhenItFits()
{
    // Only label9Top is set; the other metrics keep their defaults.
    MainLayout::Metrics m;
    m.label9Top = 282;
    // Label17 top = height - 100 with these metrics; the badge ends at 282 + 40 + 177.
    QVERIFY(!MainLayout::compute(QSize(800, 598), m).badgeVisible);
    QVERIFY(MainLayout::compute(QSize(800, 599), m).badgeVisible);
    const QRect badge = MainLayout::compute(QSize(800, 700), m).badge;
    QCOMPARE(badge, QRect(4, 322, 140, 177));
}

void TestMainLayout::statusBarThirds()
{
    // A 760-wide client leaves a 600-wide panel, so a third is 200. extrainfo covers x 2 to 202,
    // statusinfo starts at 202 and is 198 wide, and status starts at 400. The divider lines sit at
    // 202 and 400.
    const MainLayout::Geometry g = MainLayout::compute(QSize(760, 600));
    const int third = 600 / 3;
    QCOMPARE(g.extrainfo, QRect(2, 0, third, 25));
    QCOMPARE(g.statusinfo, QRect(2 + third, 0, third - 2, 25));
    QCOMPARE(g.status, QRect(2 + 2 * third - 2, 0, third, 25));
    QCOMPARE(g.line4.x(), 2 + third);
    QCOMPARE(g.line2.x(), 2 + 2 * third - 2);
}

void TestMainLayout::controlsStayClearOfEachOther()
{
    // At the minimum width and three heights, controls must not overlap each other or leave the
    // panel.
    for (int height : {555, 600, 800}) {
        const MainLayout::Geometry g = MainLayout::compute(QSize(798, height));
        // The value boxes end before the connect indicator; nothing leaves the panel.
        QVERIFY(g.image7.x() + g.image7.width() < g.connecticon.x());
        QVERIFY(g.infoimage.x() + g.infoimage.width() <= g.mback.width());
        QVERIFY(g.connectcap.y() + g.connectcap.height() <= g.statpic.y());
        QVERIFY(g.buttons[3].x() + g.buttons[3].width() <= g.player.x());
        QVERIFY(!g.image8.intersects(g.soundimage));
    }
}

QTEST_GUILESS_MAIN(TestMainLayout)
#include "test_main_layout.moc"
