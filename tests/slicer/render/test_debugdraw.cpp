/*
 * Checks the debug drawing helpers in two ways. The counting and grid tests paint onto a recording
 * device and compare the line segments its engine received, so no pixels are involved. The last
 * test paints a grid, a closed polyline and a single line onto a real image and reads pixels back,
 * which also covers colour and drawing order.
 */
#include "glharness.h"

#include "slicer/geometry/PolyLine.h"
#include "slicer/geometry/PolyLines.h"
#include "slicer/render/DebugDraw.h"

#include <QPaintEngine>
#include <QPainter>

namespace {

// A paint device that keeps the lines a painter draws on it.
class LineRecorder : public QPaintDevice
{
public:
    struct Engine : QPaintEngine
    {
        QVector<QLineF> lines;
        // QPainter stays inactive if its engine's begin() returns false, and nothing would be
        // recorded.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        // Pen and colour changes are dropped, so recorder tests can check geometry only.
        void updateState(const QPaintEngineState&) override { }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
        void drawLines(const QLineF* l, int count) override
        {
            for (int i = 0; i < count; ++i)
                lines.append(l[i]);
        }
        // Integer lines are converted and join the same list, so the order of drawing is kept
        // across both overloads.
        void drawLines(const QLine* l, int count) override
        {
            for (int i = 0; i < count; ++i)
                lines.append(QLineF(l[i]));
        }
        Type type() const override { return User; }
    };
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric m) const override
    {
        return m == PdmWidth || m == PdmHeight ? 100 : m == PdmDepth ? 32 : m == PdmDevicePixelRatio ? 1 : 72;
    }
    // Mutable because the const paintEngine() must hand out a non-const pointer. The device owns
    // the engine, so it has to outlive the painter.
    mutable Engine engine;
};

PolyLine polyLine(std::initializer_list<V2f> points, bool closed)
{
    PolyLine line;
    for (const V2f& p : points)
        line.p.append(p);
    line.closed = closed;
    return line;
}

struct PolyCase
{
    const char* label;
    std::vector<V2f> points;
    bool closed;
    // Expected segments: n points give n - 1, and closing adds one from three points on, so three
    // closed points give 2 + 1 = 3.
    int lines;
};

const PolyCase kPolyCases[] = {
    {"closedTwoPoints", {{0, 0}, {10, 0}}, true, 1}, // no closing line over the same segment
    {"closedThreePoints", {{0, 0}, {10, 0}, {10, 10}}, true, 3},
    {"openThreePoints", {{0, 0}, {10, 0}, {10, 10}}, false, 2},
    {"onePoint", {{5, 5}}, true, 0},
};

class DebugPolyLine : public ::testing::TestWithParam<PolyCase>
{
};

TEST_P(DebugPolyLine, LineCount)
{
    PolyLine line;
    for (const V2f& p : GetParam().points)
        line.p.append(p);
    line.closed = GetParam().closed;
    LineRecorder device;
    QPainter painter(&device);
    drawPolyLine(painter, line, 0x00FF00);
    painter.end();
    EXPECT_EQ(device.engine.lines.size(), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Polylines, DebugPolyLine, ::testing::ValuesIn(kPolyCases),
    [](const ::testing::TestParamInfo<PolyCase>& i) { return paramName(i.param.label); });

TEST(DebugDraw, GridLinesAtMultiplesOfTheStep)
{
    LineRecorder device;
    QPainter painter(&device);
    drawGrid(painter, 10, 5, 4);
    painter.end();
    // Multiples of 4 below 10 give x = 0, 4, 8, and those below 5 give y = 0, 4. The comparison is
    // ordered: verticals come first.
    const QVector<QLineF> expected = {QLineF(0, 0, 0, 9999), QLineF(4, 0, 4, 9999), QLineF(8, 0, 8, 9999),
        QLineF(0, 0, 9999, 0), QLineF(0, 4, 9999, 4)};
    EXPECT_EQ(device.engine.lines, expected);
}

TEST(DebugDraw, OnAnImage)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    drawGrid(painter, 40, 40, 10);
    PolyLines lines;
    lines.append(polyLine({{5, 5}, {35, 5}, {35, 35}}, true));
    drawPolyLines(painter, lines, 0x00FF00);
    drawLine(painter, TarnVector2T<float, false>(5, 20), TarnVector2T<float, false>(30, 20), 0xFF0000);
    painter.end();
    // QImage::save() does not create missing folders.
    QDir().mkpath(TEST_SCREENS_DIR);
    image.save(QString(TEST_SCREENS_DIR) + "/DebugDraw.OnAnImage.png");
    EXPECT_EQ(image.pixel(20, 5) & 0xFFFFFF, 0x00FF00u);
    // On the right edge at x = 35, beyond the red line's end at x = 30.
    EXPECT_EQ(image.pixel(35, 20) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(image.pixel(20, 20) & 0xFFFFFF, 0xFF0000u); // drawn last, over the diagonal
    EXPECT_EQ(image.pixel(25, 25) & 0xFFFFFF, 0x00FF00u); // the closing diagonal
}

} // namespace
