#include "gradient/cls_gradient.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr quint32 kSystemColorFlag = 0x80000000u;
constexpr quint32 kSystemColorCount = 25;

// Halves go to even under the default rounding mode, which the colour
// table and the point list both rely on.
float roundHalfEven(float value)
{
    return std::nearbyint(value);
}

bool toInt(float value, int *out)
{
    const float rounded = roundHalfEven(value);
    // 2^31 is exactly representable; every float below it fits an int.
    if (!std::isfinite(rounded) || rounded < -2147483648.0f || rounded >= 2147483648.0f)
        return false;
    *out = static_cast<int>(rounded);
    return true;
}

quint32 toBgr(const QColor &color)
{
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

QColor fromBgr(quint32 color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// Floor of a / b for b > 0.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

bool runContinues(const QLine &run, const QPoint &pixel, bool xMajor)
{
    if (xMajor)
        return run.y2() == pixel.y() && std::abs(run.x2() - pixel.x()) == 1;
    return run.x2() == pixel.x() && std::abs(run.y2() - pixel.y()) == 1;
}

// The part inside a width x height surface of the 1-pixel line from a to b,
// end points included, as straight runs: one pixel per step along the longer
// axis, the other coordinate rounded. The pattern depends only on the line's
// direction, so parallel lines one pixel apart leave no gaps between them
// (the painter's own sloped lines round clipped lines differently and can
// leave holes).
void lineRuns(QPoint a, QPoint b, int width, int height, QList<QLine> *out)
{
    out->clear();
    const qint64 dx = qint64(b.x()) - a.x();
    const qint64 dy = qint64(b.y()) - a.y();
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const qint64 major = xMajor ? dx : dy;
    const qint64 minor = xMajor ? dy : dx;
    const qint64 length = std::abs(major);
    const qint64 direction = major >= 0 ? 1 : -1;
    const qint64 majorStart = xMajor ? a.x() : a.y();
    const qint64 minorStart = xMajor ? a.y() : a.x();
    const qint64 majorLimit = xMajor ? width : height;
    const qint64 minorLimit = xMajor ? height : width;

    // Only the steps whose major coordinate lies on the surface.
    qint64 first = 0;
    qint64 last = length;
    if (direction > 0) {
        first = std::max<qint64>(first, -majorStart);
        last = std::min<qint64>(last, majorLimit - 1 - majorStart);
    } else {
        first = std::max<qint64>(first, majorStart - (majorLimit - 1));
        last = std::min<qint64>(last, majorStart);
    }
    for (qint64 i = first; i <= last; ++i) {
        const qint64 offset = length == 0 ? 0 : floorDiv(2 * i * minor + length, 2 * length);
        const qint64 along = majorStart + direction * i;
        const qint64 across = minorStart + offset;
        if (across < 0 || across >= minorLimit)
            continue;
        const QPoint pixel =
            xMajor ? QPoint(int(along), int(across)) : QPoint(int(across), int(along));
        // Extend the current run while the other coordinate stays the same.
        if (!out->isEmpty() && runContinues(out->last(), pixel, xMajor))
            out->last().setP2(pixel);
        else
            out->append(QLine(pixel, pixel));
    }
}

} // namespace

void clsGradient::setColor1(quint32 color)
{
    m_color1 = resolveSystemColor(color);
}

void clsGradient::setColor2(quint32 color)
{
    m_color2 = resolveSystemColor(color);
}

void clsGradient::setAngle(float degrees)
{
    if (std::isfinite(degrees))
        m_angle = reduceAngle(degrees);
}

float clsGradient::reduceAngle(float degrees)
{
    float reduced = degrees - std::floor(degrees / 360.0f) * 360.0f;
    // For very large or tiny negative values the float arithmetic can land
    // outside the range; fall back to the exact remainder then.
    if (!(reduced >= 0.0f && reduced < 360.0f)) {
        reduced = std::fmod(degrees, 360.0f);
        if (reduced < 0.0f)
            reduced += 360.0f;
        if (!(reduced >= 0.0f && reduced < 360.0f))
            reduced = 0.0f;
    }
    return reduced;
}

quint32 clsGradient::resolveSystemColor(quint32 color)
{
    if (!(color & kSystemColorFlag) || (color & ~kSystemColorFlag) >= kSystemColorCount)
        return color;

    const QPalette palette = qGuiApp ? QGuiApplication::palette() : QPalette();
    using P = QPalette;
    struct Entry {
        P::ColorGroup group;
        P::ColorRole role;
    };
    // Index order of the classic system colours: scroll bar, desktop, active
    // caption, inactive caption, menu, window, window frame, menu text, window
    // text, caption text, active border, inactive border, workspace,
    // highlight, highlight text, button face, button shadow, grey text,
    // button text, inactive caption text, button highlight, dark shadow,
    // light, tool-tip text, tool-tip background.
    static constexpr Entry kRoles[kSystemColorCount] = {
        {P::Active, P::Button},
        {P::Active, P::Window},
        {P::Active, P::Highlight},
        {P::Inactive, P::Highlight},
        {P::Active, P::Window},
        {P::Active, P::Base},
        {P::Active, P::Shadow},
        {P::Active, P::WindowText},
        {P::Active, P::Text},
        {P::Active, P::HighlightedText},
        {P::Active, P::Window},
        {P::Inactive, P::Window},
        {P::Active, P::Dark},
        {P::Active, P::Highlight},
        {P::Active, P::HighlightedText},
        {P::Active, P::Button},
        {P::Active, P::Dark},
        {P::Disabled, P::Text},
        {P::Active, P::ButtonText},
        {P::Inactive, P::HighlightedText},
        {P::Active, P::Light},
        {P::Active, P::Shadow},
        {P::Active, P::Midlight},
        {P::Active, P::ToolTipText},
        {P::Active, P::ToolTipBase},
    };
    const Entry &entry = kRoles[color & ~kSystemColorFlag];
    return toBgr(palette.color(entry.group, entry.role));
}

QList<quint32> clsGradient::BlendColors(quint32 color1, quint32 color2, int steps)
{
    if (steps < 2)
        steps = 2;

    const float red1 = float(color1 & 0xFF);
    const float green1 = float((color1 >> 8) & 0xFF);
    const float blue1 = float((color1 >> 16) & 0xFF);
    const float red2 = float(color2 & 0xFF);
    const float green2 = float((color2 >> 8) & 0xFF);
    const float blue2 = float((color2 >> 16) & 0xFF);

    const float divisor = float(steps);
    const float deltaRed = (red2 - red1) / divisor;
    const float deltaGreen = (green2 - green1) / divisor;
    const float deltaBlue = (blue2 - blue1) / divisor;

    QList<quint32> table(steps);
    table[0] = color1;
    table[steps - 1] = color2;
    for (int i = 1; i <= steps - 2; ++i) {
        const float step = float(i);
        const auto red = quint32(roundHalfEven(step * deltaRed + red1));
        const auto green = quint32(roundHalfEven(step * deltaGreen + green1));
        const auto blue = quint32(roundHalfEven(step * deltaBlue + blue1));
        table[i] = green * 256 + red + blue * 65536;
    }
    return table;
}

bool clsGradient::lines(int width, int height, GradientPlan *plan, AppError *error) const
{
    *plan = GradientPlan{};

    // The lines pivot on the middle of the bottom edge.
    const float w = float(width);
    const float h = float(height);
    const float cx = std::floor(w / 2.0f);
    const float cy = h;
    const float l = std::max(w, h);
    float r = (std::sqrt(l * l + l * l) + 2.0f) / 2.0f;

    const float a = reduceAngle(m_angle + 90.0f);
    const float theta = float(double(a) * 0.017453292519943278);
    const float cosT = std::cos(theta);
    const float sinT = std::sin(theta);
    float p0x = 0.0f;
    float p0y = 0.0f;
    float p1x = 0.0f;
    float p1y = 0.0f;
    const auto place = [&] {
        p0x = cx - r;
        p0y = cy;
        p1x = cx + r;
        p1y = cy;
        const auto rotate = [&](float &x, float &y) {
            const float rx = cx + (x - cx) * cosT + (y - cy) * sinT;
            const float ry = cy - (x - cx) * sinT + (y - cy) * cosT;
            x = rx;
            y = ry;
        };
        rotate(p0x, p0y);
        rotate(p1x, p1y);
    };
    place();

    const float dx = std::fabs(p0x - p1x);
    const float dy = std::fabs(p0y - p1y);
    // Steep lines are centred on the bottom edge, so in a box taller than
    // half its width they would stop short of the top and leave it unpainted;
    // lengthen them to reach it. Bars (and every shallow line) are unaffected.
    if (dy >= dx) {
        const float reachTop = std::sqrt(h * h + h * h) + 1.0f;
        if (r < reachTop) {
            r = reachTop;
            place();
        }
    }

    // Start with the first line just outside the near edge and step one
    // pixel at a time towards the far edge.
    const bool sweepFromLeft = m_angle <= 90.0f || m_angle > 270.0f;
    const bool sweepFromBottom = m_angle <= 180.0f;
    float mx = 0.0f;
    float my = 0.0f;
    int sx = 0;
    int sy = 0;
    if (dy >= dx) {
        if (sweepFromLeft) {
            mx = -std::max(p0x, p1x);
            sx = 1;
        } else {
            mx = w - std::min(p0x, p1x);
            sx = -1;
        }
    } else if (sweepFromBottom) {
        my = h - std::min(p0y, p1y);
        sy = -1;
    } else {
        my = -std::max(p0y, p1y);
        sy = 1;
    }

    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    const bool fits = toInt(p0x + mx, &x0) && toInt(p0y + my, &y0) && toInt(p1x + mx, &x1) &&
                      toInt(p1y + my, &y1);
    // Distance from the first line to just beyond the far edge, along the step.
    qint64 distance = 0;
    if (sx > 0)
        distance = qint64(width) - std::min(x0, x1);
    else if (sx < 0)
        distance = qint64(std::max(x0, x1));
    else if (sy > 0)
        distance = qint64(height) - std::min(y0, y1);
    else
        distance = qint64(std::max(y0, y1));
    if (!fits || 2 * (distance + 2) + 1 > std::numeric_limits<int>::max() / 4) {
        if (error)
            *error = AppError::fromNumber(ErrorNumber::Overflow);
        return false;
    }
    const QPoint first(x0, y0);
    const QPoint second(x1, y1);

    const auto beyond = [&](const QPoint &p) {
        if (sx > 0)
            return p.x() > width;
        if (sx < 0)
            return p.x() < 0;
        if (sy > 0)
            return p.y() > height;
        return p.y() < 0;
    };

    std::vector<QPoint> points;
    points.reserve(1000);
    points.push_back(first);
    points.push_back(second);
    const QPoint step(sx, sy);
    for (;;) {
        const QPoint next = points[points.size() - 2] + step;
        points.push_back(next);
        if (beyond(next) && beyond(points[points.size() - 2]))
            break;
    }

    const int count = int(points.size());
    const int colorCount = int(std::nearbyint(double(count) / 2.0));
    const QList<quint32> colors = BlendColors(m_color1, m_color2, colorCount);

    plan->pointCount = count;
    plan->colorCount = int(colors.size());
    plan->lines.reserve(count / 2);
    for (int j = 0; j < count / 2; ++j)
        plan->lines.append(GradientLine{points[2 * j], points[2 * j + 1], colors[j]});
    return true;
}

bool clsGradient::Draw(QImage *target)
{
    m_lastError = AppError{};
    // A surface without a drawable area is simply left alone.
    if (!target || target->isNull() || target->width() <= 1 || target->height() <= 1)
        return false;

    QPainter painter;
    if (!painter.begin(target)) {
        fail(AppError::fromNumber(ErrorNumber::InvalidProcedureCall), QString());
        return false;
    }
    const int drawn = GradientRect(painter, target->width(), target->height());
    painter.end();
    return drawn > 0;
}

int clsGradient::GradientRect(QPainter &painter, int width, int height)
{
    GradientPlan plan;
    AppError error;
    if (!lines(width, height, &plan, &error)) {
        fail(error, QStringLiteral("GradientRect"));
        return 0;
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    QList<QLine> runs;
    for (const GradientLine &line : std::as_const(plan.lines)) {
        QPen pen(fromBgr(line.color), 1, Qt::SolidLine);
        pen.setCosmetic(true);
        painter.setPen(pen);
        lineRuns(line.start, line.end, width, height, &runs);
        if (!runs.isEmpty())
            painter.drawLines(runs.constData(), int(runs.size()));
    }
    painter.restore();
    return int(plan.lines.size());
}

void clsGradient::fail(const AppError &error, const QString &title)
{
    m_lastError = error;
    if (m_onError)
        m_onError(error, title);
}
