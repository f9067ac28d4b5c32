/*
 * Tests the about window: it shows the product name and a version built from the three version
 * constants, it shows a logo, and its two gradient bars fill the width at the window's top and
 * bottom edges. Clicking OK destroys it, and opening it by name through the form registry makes it
 * a top-level window owned by the caller. Each test resets the registry afterwards, so
 * registrations from one test never reach the next.
 */
#include "about/eabout.h"
#include "forms/forms.h"
#include "forms/register_forms.h"
#include "version.h"
#include "widgets/picture_box.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

class TestEAbout : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Forms::instance().reset(); }

    void showsNameVersionAndLogo();
    void barsArePaintedDarkToLight();
    void okCloses();
    void opensThroughTheRegistry();
};

void TestEAbout::showsNameVersionAndLogo()
{
    EAbout about;
    about.show();
    const QString version = QStringLiteral("%1.%2.%3")
                                .arg(tuneloom::kVersionMajor)
                                .arg(tuneloom::kVersionMinor)
                                .arg(tuneloom::kVersionRevision);
    QCOMPARE(aboutVersionText(), QStringLiteral("Version:") + version);

    QStringList texts;
    for (const QLabel *label : about.findChildren<QLabel *>())
        texts << label->text();
    QVERIFY2(texts.contains(QStringLiteral("Tuneloom")), qPrintable(texts.join('|')));
    QVERIFY2(texts.contains(QStringLiteral("Version:") + version), qPrintable(texts.join('|')));

    auto *logo = about.findChild<QLabel *>(QStringLiteral("Logo"));
    QVERIFY(logo);
    QVERIFY(!logo->pixmap().isNull());
}

void TestEAbout::barsArePaintedDarkToLight()
{
    EAbout about;
    auto *bottom = about.findChild<PictureBox *>(QStringLiteral("Statpic"));
    auto *top = about.findChild<PictureBox *>(QStringLiteral("statpictop"));
    QVERIFY(bottom && top);
    QCOMPARE(bottom->width(), about.width());
    QCOMPARE(top->width(), about.width());
    QCOMPARE(top->y(), 0);
    // QRect::bottom() is y + height - 1, so in a window 200 pixels high the bar's last row must be
    // row 199, flush with the window's lower edge.
    QCOMPARE(bottom->geometry().bottom(), about.height() - 1);

    // Samples the bar's painted surface at its horizontal centre; qGray gives 0 (black) to 255
    // (white), so the thresholds 60 and 200 tell the dark end from the light end.
    const auto grey = [](PictureBox *box, int y) {
        return qGray(box->surface().pixel(box->width() / 2, y));
    };
    PictureBox *b = bottom;
    PictureBox *t = top;
    // Bottom bar: light at its bottom edge, dark at its top; top bar the other way.
    QVERIFY(grey(b, b->height() - 1) > 200);
    QVERIFY(grey(b, 0) < 60);
    QVERIFY(grey(t, t->height() - 1) < 60);
    QVERIFY(grey(t, 0) > 200);
}

void TestEAbout::okCloses()
{
    // QPointer turns null once the window is deleted, which is how the test sees that OK destroys
    // the window rather than just hiding it.
    QPointer<EAbout> about = new EAbout;
    about->show();
    auto *ok = about->findChild<QPushButton *>(QStringLiteral("Command1"));
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    // QTRY_VERIFY keeps running the event loop, so a deletion queued by the click still gets
    // counted.
    QTRY_VERIFY(about.isNull());
}

void TestEAbout::opensThroughTheRegistry()
{
    // Without this the registry has no "EAbout" entry to create.
    registerAllForms();
    QWidget owner;
    owner.show();
    QWidget *about = Forms::instance().show(QStringLiteral("EAbout"), &owner);
    QVERIFY(qobject_cast<EAbout *>(about));
    QVERIFY(about->isVisible());
    QCOMPARE(about->parentWidget(), &owner);
    QVERIFY(about->isWindow());
    about->close();
    // Closing must also drop the form from the registry.
    QTRY_VERIFY(!Forms::instance().loaded(QStringLiteral("EAbout")));
}

QTEST_MAIN(TestEAbout)
#include "test_eabout.moc"
