/*
 * Tests clsGradient, which turns an angle and two colours into parallel one-pixel lines and paints
 * them onto a QImage. Angles are reduced into [0, 360), and values that are not numbers or are
 * infinite are refused. BlendColors builds the colour table, lines fills a GradientPlan with each
 * line's end points and colour, and Draw paints that plan. Failures go to lastError and to the
 * error handler, or end in Overflow for sizes that cannot be held. Colours are packed with red in
 * the low byte and blue in bits 16 to 23, and greyEntry works out the expected table entries
 * independently.
 */
#include "gradient/cls_gradient.h"

#include <QImage>
#include <QtTest>
#include <cmath>

namespace {

// White and black are the same in either byte order, so these constants need no conversion.
constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kBlack = 0x000000;

// Unpacks a value with red in the low byte; for example 0x0000FF gives qRgb(255, 0, 0).
QRgb rgbOf(quint32 bgr)
{
    return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QImage blankSurface(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A transparent start means any pixel left with alpha 0 was never painted, which the coverage
    // and too-small tests rely on.
    image.fill(Qt::transparent);
    return image;
}

clsGradient makeGradient(float angle, quint32 color1, quint32 color2)
{
    clsGradient gradient;
    gradient.setAngle(angle);
    gradient.setColor1(color1);
    gradient.setColor2(color2);
    return gradient;
}

// Grey level of entry i of a white-to-black table of n entries, worked out
// independently: 255 - i * 255 / n in single precision, halves to even.
quint32 greyEntry(int i, int n)
{
    // Both ends are exact colours; only the inner entries go through the float arithmetic below.
    if (i == 0)
        return kWhite;
    if (i == n - 1)
        return kBlack;
    const float delta = (0.0f - 255.0f) / float(n);
    // In the default rounding mode nearbyint sends halves to even. For n = 27 the step is -9.444,
    // so i = 1 gives 245.56, rounded to 246 (0xF6), and i = 25 gives 18.89, rounded to 19 (0x13).
    const auto level = quint32(std::nearbyint(float(i) * delta + 255.0f));
    // The same level is copied into all three channels to make a grey.
    return level | (level << 8) | (level << 16);
}

} // namespace

class TestGradient : public QObject {
    Q_OBJECT

private slots:
    void defaults()
    {
        const clsGradient gradient;
        QCOMPARE(gradient.Color1(), 0xFFFFD0u);
        QCOMPARE(gradient.Color2(), 0x400000u);
        // A fresh gradient reads back these defaults, with the angle at 315.
        QCOMPARE(gradient.Angle(), 315.0f);
    }

    void angleIsReduced_data()
    {
        // Each row sets an angle and expects it reduced modulo 360 into [0, 360); for example -90
        // becomes 270 and 720.5 becomes 0.5.
        QTest::addColumn<float>("set");
        QTest::addColumn<float>("read");
        QTest::newRow("-90") << -90.0f << 270.0f;
        QTest::newRow("450") << 450.0f << 90.0f;
        QTest::newRow("360") << 360.0f << 0.0f;
        QTest::newRow("0") << 0.0f << 0.0f;
        QTest::newRow("315") << 315.0f << 315.0f;
        QTest::newRow("720.5") << 720.5f << 0.5f;
        QTest::newRow("-720") << -720.0f << 0.0f;
        QTest::newRow("359.5") << 359.5f << 359.5f;
        // Float arithmetic alone would give 360 here.
        QTest::newRow("tiny negative") << -1e-6f << 0.0f;
    }

    void angleIsReduced()
    {
        QFETCH(float, set);
        QFETCH(float, read);
        clsGradient gradient;
        gradient.setAngle(set);
        QCOMPARE(gradient.Angle(), read);
    }

    void extremeAnglesStayInRange()
    {
        clsGradient gradient;
        // Very large magnitudes must still come back inside [0, 360); the angle is printed if one
        // does not.
        for (const float angle : {1e30f, -1e30f, 3.4e38f, -123456789.0f}) {
            gradient.setAngle(angle);
            QVERIFY2(gradient.Angle() >= 0.0f && gradient.Angle() < 360.0f,
                     qPrintable(QString::number(angle)));
        }
        // Not a number or infinite: the angle is kept, so drawing still ends.
        gradient.setAngle(45.0f);
        // Both calls are refused, so the 45 set just before stays.
        gradient.setAngle(std::nanf(""));
        gradient.setAngle(INFINITY);
        QCOMPARE(gradient.Angle(), 45.0f);
    }

    void blendColors_data()
    {
        QTest::addColumn<quint32>("color1");
        QTest::addColumn<quint32>("color2");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QList<quint32>>("table");
        // Fewer than two steps are raised to two, so the table always holds at least both end
        // colours.
        QTest::newRow("2 steps: the two ends")
            << kWhite << kBlack << 2 << QList<quint32>{kWhite, kBlack};
        QTest::newRow("1 step counts as 2")
            << kWhite << kBlack << 1 << QList<quint32>{kWhite, kBlack};
        QTest::newRow("0 steps counts as 2")
            << kBlack << kWhite << 0 << QList<quint32>{kBlack, kWhite};
        // Increments divide by steps: 63.75 per entry, entry 2 is 127.5 -> 128.
        QTest::newRow("4 steps black to white")
            << kBlack << kWhite << 4 << QList<quint32>{0x000000, 0x404040, 0x808080, 0xFFFFFF};
        // Red 0 -> 10 and green 1 -> 11 by 2.5: 2.5 -> 2 and 3.5 -> 4 (halves to even).
        QTest::newRow("halves to even") << quint32(0x000100) << quint32(0x000B0A) << 4
                                        << QList<quint32>{0x000100, 0x000402, 0x000605, 0x000B0A};
        // Channels blend independently: red 255 -> 0, blue 0 -> 255 in thirds.
        QTest::newRow("channels") << quint32(0x0000FF) << quint32(0xFF0000) << 3
                                  << QList<quint32>{0x0000FF, 0x5500AA, 0xFF0000};
    }

    void blendColors()
    {
        QFETCH(quint32, color1);
        QFETCH(quint32, color2);
        QFETCH(int, steps);
        QFETCH(QList<quint32>, table);
        // BlendColors is static and gives one colour per step, starting at color1 and ending at
        // color2.
        QCOMPARE(clsGradient::BlendColors(color1, color2, steps), table);
    }

    // A bottom bar 600 x 25: 27 horizontal lines across the whole width,
    // from y = 25 down to y = -1, white to black.
    void workedExampleLines()
    {
        // Lines at 90 degrees are horizontal and pivot on x = 300. Their half-length of 425 puts
        // starts at 725 and ends at -125, and rows run from y = 25 down to -1, one past each edge.
        const clsGradient gradient = makeGradient(90.0f, kWhite, kBlack);
        GradientPlan plan;
        AppError error;
        // lines only plans and paints nothing; the error argument is filled on failure.
        QVERIFY(gradient.lines(600, 25, &plan, &error));
        QCOMPARE(plan.lines.size(), 27);
        QCOMPARE(plan.colorCount, 27);
        for (int j = 0; j < 27; ++j) {
            const GradientLine &line = plan.lines.at(j);
            QCOMPARE(line.start, QPoint(725, 25 - j));
            QCOMPARE(line.end, QPoint(-125, 25 - j));
            QCOMPARE(line.color, greyEntry(j, 27));
        }
        QCOMPARE(plan.lines.at(0).color, 0xFFFFFFu);
        QCOMPARE(plan.lines.at(1).color, 0xF6F6F6u);
        QCOMPARE(plan.lines.at(2).color, 0xECECECu);
        QCOMPARE(plan.lines.at(25).color, 0x131313u);
        QCOMPARE(plan.lines.at(26).color, 0x000000u);
    }

    void workedExamplePainted()
    {
        clsGradient gradient = makeGradient(90.0f, kWhite, kBlack);
        QImage surface = blankSurface(600, 25);
        QVERIFY(gradient.Draw(&surface));
        for (int y = 0; y < 25; ++y) {
            for (const int x : {0, 1, 300, 598, 599})
                QCOMPARE(surface.pixel(x, y), rgbOf(greyEntry(25 - y, 27)));
        }
        QCOMPARE(surface.pixel(10, 24), qRgb(0xF6, 0xF6, 0xF6)); // light at the bottom
        QCOMPARE(surface.pixel(10, 0), qRgb(0x13, 0x13, 0x13));  // dark at the top
        // A successful Draw leaves the error number at 0.
        QCOMPARE(gradient.lastError().number, 0);
    }

    // Every angle fills the whole surface, Color1 on the side the angle
    // points away from (0: left, 90: bottom, 180: right, 270: top).
    void coversWholeSurface_data()
    {
        QTest::addColumn<float>("angle");
        // Each fraction maps to a pixel by qRound(f * (size - 1)), so 0 and 1 are the first and
        // last column or row.
        QTest::addColumn<QPointF>("light"); // fractions of the surface
        QTest::addColumn<QPointF>("dark");
        QTest::newRow("0") << 0.0f << QPointF(0, 0.5) << QPointF(1, 0.5);
        QTest::newRow("45") << 45.0f << QPointF(0, 1) << QPointF(1, 0);
        QTest::newRow("90") << 90.0f << QPointF(0.5, 1) << QPointF(0.5, 0);
        QTest::newRow("135") << 135.0f << QPointF(1, 1) << QPointF(0, 0);
        QTest::newRow("180") << 180.0f << QPointF(1, 0.5) << QPointF(0, 0.5);
        QTest::newRow("225") << 225.0f << QPointF(1, 0) << QPointF(0, 1);
        QTest::newRow("270") << 270.0f << QPointF(0.5, 0) << QPointF(0.5, 1);
        QTest::newRow("315") << 315.0f << QPointF(0, 0) << QPointF(1, 1);
        QTest::newRow("30") << 30.0f << QPointF(0, 1) << QPointF(1, 0);
        QTest::newRow("300") << 300.0f << QPointF(0, 0) << QPointF(1, 1);
    }

    void coversWholeSurface()
    {
        QFETCH(float, angle);
        QFETCH(QPointF, light);
        QFETCH(QPointF, dark);
        // The sizes cover wide, tall, odd and tiny surfaces, so gaps caused by rounding have
        // several chances to show.
        for (const QSize size : {QSize(60, 40), QSize(40, 60), QSize(7, 3), QSize(2, 2)}) {
            clsGradient gradient = makeGradient(angle, kWhite, kBlack);
            QImage surface = blankSurface(size.width(), size.height());
            QVERIFY(gradient.Draw(&surface));
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x)
                    QVERIFY2(qAlpha(surface.pixel(x, y)) == 255,
                             qPrintable(QStringLiteral("gap at %1,%2 of %3x%4")
                                            .arg(x)
                                            .arg(y)
                                            .arg(size.width())
                                            .arg(size.height())));
            }
            const auto at = [&](const QPointF &f) {
                return qGray(surface.pixel(qRound(f.x() * (size.width() - 1)),
                                           qRound(f.y() * (size.height() - 1))));
            };
            // Light and dark are compared only on surfaces wider than 2 pixels; the 2 x 2 case is
            // checked for full coverage alone.
            if (size.width() > 2)
                QVERIFY(at(light) > at(dark));
        }
    }

    // Lines pivot on the middle of the bottom edge. On a bar their half-length
    // ((sqrt(2) * 600 + 2) / 2 = 425.26 here) reaches far past the box; steep
    // lines in a box taller than half its width are lengthened to reach the
    // top (sqrt(2) * 60 + 1 = 85.85 instead of 43.43).
    void lineLength_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<float>("angle");
        QTest::addColumn<QLine>("firstLine");
        QTest::addColumn<int>("lineCount");
        // The pivot is at y = 25 and the half-length is 425, so the line spans 25 + 425 = 450 to
        // 25 - 425 = -400; the bar gives 602 lines.
        QTest::newRow("bar, vertical lines")
            << QSize(600, 25) << 0.0f << QLine(0, 450, 0, -400) << 602;
        // 60 is more than half of 40, so the half-length becomes about 86 and the span is 60 + 86
        // = 146 to 60 - 86 = -26.
        QTest::newRow("tall box, left to right")
            << QSize(40, 60) << 0.0f << QLine(0, 146, 0, -26) << 42;
        // At 180 degrees the sweep starts from the right edge and each line runs upward, the
        // reverse of the 0 degree case.
        QTest::newRow("tall box, right to left")
            << QSize(40, 60) << 180.0f << QLine(40, -26, 40, 146) << 42;
    }

    void lineLength()
    {
        QFETCH(QSize, size);
        QFETCH(float, angle);
        QFETCH(QLine, firstLine);
        QFETCH(int, lineCount);
        const clsGradient gradient = makeGradient(angle, kWhite, kBlack);
        GradientPlan plan;
        QVERIFY(gradient.lines(size.width(), size.height(), &plan));
        QCOMPARE(plan.lines.size(), lineCount);
        QCOMPARE(QLine(plan.lines[0].start, plan.lines[0].end), firstLine);
    }

    // Lines are consecutive one-pixel steps; with N points there are N / 2
    // lines coloured from a table of round(N / 2) entries, so with an odd N
    // the unpaired point is dropped and the table may have one spare entry.
    void lineListRules()
    {
        // Makes sure at least one size and angle gives an odd point count, so the spare-entry rule
        // is really exercised.
        bool sawOddPointCount = false;
        for (const QSize size : {QSize(600, 25), QSize(31, 17), QSize(10, 40), QSize(3, 5)}) {
            for (int angle = 0; angle < 360; angle += 5) {
                const clsGradient gradient = makeGradient(float(angle), 0x102030, 0xF0E0D0);
                GradientPlan plan;
                QVERIFY(gradient.lines(size.width(), size.height(), &plan));
                const QString where =
                    QStringLiteral("%1x%2 at %3").arg(size.width()).arg(size.height()).arg(angle);
                QVERIFY2(plan.lines.size() == plan.pointCount / 2, qPrintable(where));
                // nearbyint rounds halves to even: 5 points give 2.5, so 2 colours for 2 lines,
                // while 7 points give 3.5, so 4 colours for 3 lines with one to spare.
                QVERIFY2(plan.colorCount == int(std::nearbyint(plan.pointCount / 2.0)),
                         qPrintable(where));
                sawOddPointCount = sawOddPointCount || plan.pointCount % 2 == 1;
                const QList<quint32> colors =
                    clsGradient::BlendColors(0x102030, 0xF0E0D0, plan.colorCount);
                for (int j = 0; j < plan.lines.size(); ++j) {
                    QVERIFY2(plan.lines[j].color == colors[j], qPrintable(where));
                    if (j == 0)
                        continue;
                    // Start and end move by the same single-pixel step, so neighbouring lines stay
                    // parallel and leave no gap.
                    const QPoint step = plan.lines[j].start - plan.lines[j - 1].start;
                    QVERIFY2(plan.lines[j].end - plan.lines[j - 1].end == step, qPrintable(where));
                    QVERIFY2(step.manhattanLength() == 1, qPrintable(where));
                }
            }
        }
        QVERIFY(sawOddPointCount);
    }

    void tooSmallSurfacePaintsNothing_data()
    {
        QTest::addColumn<QSize>("size");
        // These surfaces are too thin for a gradient: Draw returns false, paints nothing and makes
        // no report.
        QTest::newRow("1 pixel high") << QSize(600, 1);
        QTest::newRow("1 pixel wide") << QSize(1, 25);
        QTest::newRow("empty") << QSize(0, 0);
    }

    void tooSmallSurfacePaintsNothing()
    {
        QFETCH(QSize, size);
        clsGradient gradient = makeGradient(90.0f, kWhite, kBlack);
        int reports = 0;
        // The handler only counts calls; the count must stay 0 for a too-small or null surface.
        gradient.setErrorHandler([&](const AppError &, const QString &) { ++reports; });
        QImage surface = size.isEmpty() ? QImage() : blankSurface(size.width(), size.height());
        QVERIFY(!gradient.Draw(&surface));
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x)
                QCOMPARE(qAlpha(surface.pixel(x, y)), 0);
        }
        QVERIFY(!gradient.Draw(nullptr));
        QCOMPARE(reports, 0);
    }

    void unpaintableSurfaceIsReported()
    {
        clsGradient gradient;
        QList<QPair<int, QString>> reports;
        gradient.setErrorHandler([&](const AppError &error, const QString &title) {
            reports.append({error.number, title});
        });
        // QPainter cannot open an indexed image and logs a begin warning, which is declared as
        // expected. Draw then reports InvalidProcedureCall exactly once.
        QImage indexed(10, 10, QImage::Format_Indexed8);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QPainter::begin.*"));
        QVERIFY(!gradient.Draw(&indexed));
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].first, ErrorNumber::InvalidProcedureCall);
        QCOMPARE(reports[0].second, QString()); // the caller's own title
        QCOMPARE(gradient.lastError().description,
                 QStringLiteral("Invalid procedure call or argument"));
    }

    // Coordinates beyond the integer range, or more lines than any surface
    // could hold, end in Overflow instead of wrapping or exhausting memory.
    void hugeSizesOverflow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<float>("angle");
        // The middle of a 2,000,000,000 wide bar is 1e9, and a half-length of about 1.41e9 takes
        // the start past the int range.
        QTest::newRow("wide, end points out of range") << QSize(2000000000, 2) << 90.0f;
        // A height of 1e9 would need about that many lines, so planning stops instead of
        // allocating them.
        QTest::newRow("tall, too many lines") << QSize(2, 1000000000) << 90.0f;
    }

    void hugeSizesOverflow()
    {
        QFETCH(QSize, size);
        QFETCH(float, angle);
        const clsGradient gradient = makeGradient(angle, kWhite, kBlack);
        GradientPlan plan;
        AppError error;
        QVERIFY(!gradient.lines(size.width(), size.height(), &plan, &error));
        QCOMPARE(error.number, ErrorNumber::Overflow);
        // A failed plan is left with no lines at all.
        QVERIFY(plan.lines.isEmpty());
    }

    void systemColours_data()
    {
        QTest::addColumn<quint32>("value");
        // A group of -1 means the value is expected back unchanged.
        QTest::addColumn<int>("group"); // -1: not a system colour
        QTest::addColumn<int>("role");
        QTest::newRow("window") << 0x80000005u << int(QPalette::Active) << int(QPalette::Base);
        QTest::newRow("button face")
            << 0x8000000Fu << int(QPalette::Active) << int(QPalette::Button);
        QTest::newRow("button text")
            << 0x80000012u << int(QPalette::Active) << int(QPalette::ButtonText);
        QTest::newRow("highlight")
            << 0x8000000Du << int(QPalette::Active) << int(QPalette::Highlight);
        QTest::newRow("tool-tip back")
            << 0x80000018u << int(QPalette::Active) << int(QPalette::ToolTipBase);
        QTest::newRow("index 25 is no system colour") << 0x80000019u << -1 << 0;
        QTest::newRow("plain colour") << 0x00123456u << -1 << 0;
    }

    void systemColours()
    {
        QFETCH(quint32, value);
        QFETCH(int, group);
        QFETCH(int, role);
        // Distinct colours, so a wrong role shows.
        QPalette palette;
        palette.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
        palette.setColor(QPalette::Active, QPalette::Button, QColor(4, 5, 6));
        palette.setColor(QPalette::Active, QPalette::ButtonText, QColor(7, 8, 9));
        palette.setColor(QPalette::Active, QPalette::Highlight, QColor(10, 11, 12));
        palette.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(13, 14, 15));
        const QPalette previous = QGuiApplication::palette();
        // The distinct palette is in place only while the colours are set. Restoring it before any
        // check shows the system colour was resolved when set, not when read.
        QGuiApplication::setPalette(palette);

        clsGradient gradient;
        gradient.setColor1(value);
        gradient.setColor2(value);
        QGuiApplication::setPalette(previous);

        quint32 expected = value;
        if (group >= 0) {
            const QColor c = palette.color(QPalette::ColorGroup(group), QPalette::ColorRole(role));
            // The expected value packs red into the low byte, matching how clsGradient stores
            // colours.
            expected = quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
        }
        QCOMPARE(gradient.Color1(), expected);
        QCOMPARE(gradient.Color2(), expected);
    }
};

QTEST_MAIN(TestGradient)
#include "test_gradient.moc"
