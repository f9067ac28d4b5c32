/*
 * Checks PictureBox's surface, an image that matches the widget's size. paintBottomBar and
 * paintTopBar fill it with a bar whose colour changes from row to row. Resizing keeps the pixels
 * that still fit and leaves the rest transparent. A grab of the widget shows a set picture under
 * the surface and child widgets over it. RecordingDialogs collects any reports raised, and each
 * test that creates one expects it to stay empty. A paint call returns false when there is nothing
 * to paint, and the surface then stays transparent.
 */
#include "support/recording_dialogs.h"
#include "widgets/picture_box.h"

#include <QtTest>

namespace {
// Transparent black, the value of any surface pixel not yet painted; areas added by a resize or
// emptied by clearSurface compare equal to it.
constexpr QRgb kTransparent = 0;
}

class TestPictureBox : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the bar kind and the expected colours of row 24, the bottom, and row 0, the
    // top, on a 25-row surface: the bottom bar goes from dark at the top to light at the bottom,
    // and the top bar the other way round.
    void barsAreLightAtTheirColor1Edge_data()
    {
        QTest::addColumn<bool>("bottomBar");
        QTest::addColumn<QRgb>("row24");
        QTest::addColumn<QRgb>("row0");
        // 27 lines over 25 rows: rows 24..0 take entries 1..25 of the table.
        QTest::newRow("bottom bar") << true << qRgb(0xF6, 0xF6, 0xF6) << qRgb(0x13, 0x13, 0x13);
        QTest::newRow("top bar") << false << qRgb(0x09, 0x09, 0x09) << qRgb(0xEC, 0xEC, 0xEC);
    }

    void barsAreLightAtTheirColor1Edge()
    {
        QFETCH(bool, bottomBar);
        QFETCH(QRgb, row24);
        QFETCH(QRgb, row0);
        RecordingDialogs dialogs;
        PictureBox box;
        box.resize(600, 25); // hidden: the surface follows the size all the same
        QVERIFY(bottomBar ? paintBottomBar(&box) : paintTopBar(&box));
        QCOMPARE(box.surface().size(), QSize(600, 25));
        // The two rows are read at opposite ends of the width, x 0 and 599, and the grab below
        // reads the middle column, so each row's colour has to hold across the bar.
        QCOMPARE(box.surface().pixel(0, 24), row24);
        QCOMPARE(box.surface().pixel(599, 0), row0);
        // What is shown is the surface.
        const QImage shown = box.grab().toImage();
        QCOMPARE(shown.pixel(300, 24), row24);
        QCOMPARE(shown.pixel(300, 0), row0);
        QVERIFY(dialogs.reports.isEmpty());
    }

    void resizeKeepsWhatFits()
    {
        PictureBox box;
        box.resize(200, 20);
        QVERIFY(paintBottomBar(&box));
        // A pixel inside the painted 200x20 bar, kept to prove that later resizes leave the region
        // they share with this size untouched.
        const QRgb kept = box.surface().pixel(50, 10);
        QVERIFY(kept != kTransparent);

        // Going to 100x30 cuts columns 100..199 and adds rows 20..29; the new rows start
        // transparent.
        box.resize(100, 30);
        QCOMPARE(box.surface().size(), QSize(100, 30));
        QCOMPARE(box.surface().pixel(50, 10), kept);
        QCOMPARE(box.surface().pixel(50, 25), kTransparent);

        // Widening back to 200 does not restore the columns lost at width 100, so x 150 is
        // transparent again.
        box.resize(200, 30);
        QCOMPARE(box.surface().pixel(50, 10), kept);
        QCOMPARE(box.surface().pixel(150, 10), kTransparent); // cut off before

        // clearSurface empties the painted pixels as well, not only the areas a resize added.
        box.clearSurface();
        QCOMPARE(box.surface().pixel(50, 10), kTransparent);
    }

    void pictureUnderDrawingChildrenOver()
    {
        PictureBox box;
        box.resize(100, 20);
        QPixmap red(10, 10);
        red.fill(Qt::red);
        // The 10x10 pixmap is drawn at its own size at first, so (5,5) is red and (90,15) shows
        // the palette's window colour; once scaled, it covers the whole 100x20 box.
        box.setPicture(red);
        const QRgb window = box.palette().window().color().rgb();

        QCOMPARE(box.grab().toImage().pixel(5, 5), qRgb(255, 0, 0));
        QCOMPARE(box.grab().toImage().pixel(90, 15), window);
        box.setPictureScaled(true);
        QCOMPARE(box.grab().toImage().pixel(90, 15), qRgb(255, 0, 0));

        // A status text laid over the bar paints over it.
        auto *child = new QWidget(&box);
        child->setGeometry(10, 5, 20, 10);
        child->setAutoFillBackground(true);
        QPalette blue = child->palette();
        blue.setColor(QPalette::Window, Qt::blue);
        child->setPalette(blue);
        // The bar is painted after the child exists. The child still shows blue over it, and
        // outside the child the grab equals the surface, which now hides the scaled picture.
        QVERIFY(paintBottomBar(&box));
        const QImage shown = box.grab().toImage();
        QCOMPARE(shown.pixel(15, 8), qRgb(0, 0, 255));
        QCOMPARE(shown.pixel(90, 15), box.surface().pixel(90, 15));
        QVERIFY(shown.pixel(90, 15) != qRgb(255, 0, 0));
    }

    // A one-pixel-high box and an empty one both leave paintBottomBar nothing to draw.
    void nothingToPaint_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1 pixel high") << QSize(600, 1);
        QTest::newRow("empty") << QSize(0, 0);
    }

    void nothingToPaint()
    {
        QFETCH(QSize, size);
        RecordingDialogs dialogs;
        PictureBox box;
        box.resize(size);
        QVERIFY(!paintBottomBar(&box));
        // For the 600x1 box every pixel of its single row stays transparent; for the empty size
        // the loop runs zero times.
        for (int x = 0; x < box.surface().width(); ++x)
            QCOMPARE(box.surface().pixel(x, 0), kTransparent);
        // A null box is refused the same way, without raising a report.
        QVERIFY(!paintBottomBar(nullptr));
        QVERIFY(dialogs.reports.isEmpty());
    }
};

QTEST_MAIN(TestPictureBox)
#include "test_picture_box.moc"
