#pragma once

#include "platform/app_error.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <functional>

class QImage;
class QPainter;

// One line of a gradient: a 1-pixel solid line between two integer points.
struct GradientLine {
    QPoint start;
    QPoint end;
    quint32 color = 0; // 0x00BBGGRR
};

// Everything the painter would draw on a surface, without drawing it.
struct GradientPlan {
    QList<GradientLine> lines;
    int pointCount = 0; // points built, including an unpaired last one
    int colorCount = 0; // entries of the colour table the lines take their colours from
};

// Paints a surface with parallel 1-pixel lines blending from Color1 to
// Color2 in the direction of Angle (90: Color1 at the bottom edge, Color2 at
// the top). Colours are 0x00BBGGRR; a value with the top bit set and low bits
// below 25 names a system colour and is replaced by it when assigned.
// User-interface thread only.
class clsGradient {
public:
    // Receives a failure: title is "GradientRect" when the line drawing failed,
    // empty when the surface itself could not be painted (the caller's title).
    using ErrorHandler = std::function<void(const AppError &error, const QString &title)>;

    static constexpr quint32 DefaultColor1 = 0xFFFFD0;
    static constexpr quint32 DefaultColor2 = 0x400000;
    static constexpr float DefaultAngle = 315.0f;

    quint32 Color1() const { return m_color1; }
    void setColor1(quint32 color);
    quint32 Color2() const { return m_color2; }
    void setColor2(quint32 color);

    // Degrees, kept in [0, 360). A value that is not finite is ignored.
    float Angle() const { return m_angle; }
    void setAngle(float degrees);

    // Paints the whole surface with QPainter, each line as 1-pixel runs with
    // integer end points. True when at least one line was drawn; false
    // for a surface less than 2 pixels wide or high and on failure (reported
    // to the error handler and kept in lastError()).
    bool Draw(QImage *target);

    // The lines Draw would paint on a width x height surface: parallel lines
    // pivoting on the middle of the bottom edge, one pixel apart, from just
    // outside the Color1 side to just beyond the far side. False with *error
    // (Overflow) when a coordinate does not fit an integer or the surface is
    // too large to cover.
    bool lines(int width, int height, GradientPlan *plan, AppError *error = nullptr) const;

    // A table of `steps` colours (at least 2) from color1 to color2; the
    // increments divide by steps, so the second-to-last entry stops short.
    static QList<quint32> BlendColors(quint32 color1, quint32 color2, int steps);

    // value - floor(value / 360) * 360, guarded so the result stays in [0, 360).
    static float reduceAngle(float degrees);
    // The current system colour for a system colour index; any other value unchanged.
    static quint32 resolveSystemColor(quint32 color);

    void setErrorHandler(ErrorHandler handler) { m_onError = std::move(handler); }
    // The last failure of Draw (number 0 when it succeeded).
    AppError lastError() const { return m_lastError; }

private:
    // Draws the lines on an open painter; returns the number of lines drawn,
    // 0 when the drawing was abandoned.
    int GradientRect(QPainter &painter, int width, int height);
    void fail(const AppError &error, const QString &title);

    quint32 m_color1 = DefaultColor1;
    quint32 m_color2 = DefaultColor2;
    float m_angle = DefaultAngle;
    ErrorHandler m_onError;
    AppError m_lastError;
};
