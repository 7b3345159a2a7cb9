/*
 * Lays out each legend as a column of coloured bars with text on top, queued through legendRow and
 * legendText on the overlay painter. The segment and tool head legends take a row's colour from a
 * table by its index, while the value scale also computes the row's number and may load its heat
 * palette on first use. Segment names pass through segTypeTitle both for measuring and for
 * drawing, so bar width and text agree. The colour generator at the end stands apart and keeps its
 * state in rndclseed.
 */
#include "slicer/render/Legends.h"

#include "common/utils.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/render/GLState.h"

#include <QCoreApplication>
#include <QImage>
#include <QObject>
#include <QRect>

#include <algorithm>
#include <cmath>

HeatPalette dl_heatPal;
HeatPalette zv_heatPal;
quint32 rndclseed = 0;

namespace {

// The names are also the keys of the colour table and the G-code's type comments; what the user reads is
// their translation, told apart from same-named button captions by the disambiguation.
struct SegTypeName
{
    const char* source;
    const char* comment;
};
// Indexed by segment type, in step with clSegType. The macros only mark the texts for extraction;
// segTypeTitle translates them at each call.
const SegTypeName kSegTypeNames[15] = {QT_TRANSLATE_NOOP3("QObject", "Unknown", "segment type"),
    QT_TRANSLATE_NOOP3("QObject", "Grayed", "segment type"), QT_TRANSLATE_NOOP3("QObject", "Perimeter", "segment type"),
    QT_TRANSLATE_NOOP3("QObject", "Loop", "segment type"), QT_TRANSLATE_NOOP3("QObject", "HShell", "segment type"),
    QT_TRANSLATE_NOOP3("QObject", "Infill", "segment type"), QT_TRANSLATE_NOOP3("QObject", "Support", "segment type"),
    QT_TRANSLATE_NOOP3("QObject", "SoftSupport", "segment type"),
    QT_TRANSLATE_NOOP3("QObject", "SupportTouch", "segment type"),
    QT_TRANSLATE_NOOP3("QObject", "Skirt", "segment type"), QT_TRANSLATE_NOOP3("QObject", "Raft", "segment type"),
    QT_TRANSLATE_NOOP3("QObject", "OuterHair", "segment type"),
    QT_TRANSLATE_NOOP3("QObject", "InnerHair", "segment type"), QT_TRANSLATE_NOOP3("QObject", "Pillar", "segment type"),
    QT_TRANSLATE_NOOP3("QObject", "Travel", "segment type")};

// The value scales' titles, which their callers pass as plain bytes.
[[maybe_unused]] const char* const kScaleTitles[]
    = {QT_TRANSLATE_NOOP("QObject", "Extrusion"), QT_TRANSLATE_NOOP("QObject", "FeedRate")};

// One legend row at top t: a filled bar with a 1-pixel gap below it.
void legendRow(int x, int t, int w, int h, quint32 color)
{
    // Both QRect corners are inclusive: t = 20 and h = 16 fill pixel rows 20 to 34 and leave 35 as
    // the gap. The mask drops the alpha byte that heat palette colours carry.
    glst.font.fillRectRGB(QRect(QPoint(x, t), QPoint(x + w - 1, t + h - 2)), int(color & 0xFFFFFF), 1);
}

void legendText(int x, int y, const QByteArray& code, const QString& text)
{
    glst.font.draw(x, y, code, text, true, false, -1, 1);
}

} // namespace

void HeatPalette::load()
{
    loaded = true;
    const QImage image(resFileName("heatPalette.png"));
    // An unreadable file gives a null image of 0 x 0 pixels and so ends here too.
    if (image.width() != 64 || image.height() != 9)
        raiseError("HeatPal: incompatible image");
    for (int r = 0; r < 9; ++r)
        for (int j = 0; j < 64; ++j)
            colors[r][j] = image.pixel(j, r);
}

QString segTypeTitle(int type)
{
    if (type < 0 || type >= 15)
        return QString();
    return QCoreApplication::translate("QObject", kSegTypeNames[type].source, kSegTypeNames[type].comment);
}

int segTypeLegendWidth(int least)
{
    int w = least;
    for (int i = 0; i < 15; ++i)
        w = std::max(w, glst.font.calcWidth(segTypeTitle(i)) + 4);
    return w;
}

void drawLegendSegType(int x, int y, int w, int h)
{
    for (int i = 0; i < 15; ++i) {
        const int t = y + i * h;
        legendRow(x, t, w, h, clSegType[i]);
        legendText(x + 2, t + 1, "TL", segTypeTitle(i));
    }
    legendText(x + w / 2, y - 4, "BC", QObject::tr("Legend"));
}

void drawLegendToolHead(int x, int y, int w, int h)
{
    for (int i = 0; i < 8; ++i) {
        const int t = y + i * h;
        legendRow(x, t, w, h, clToolHead[i]);
        legendText(x + 2, t + 1, "TL", "T" + QString::number(i));
    }
    legendText(x + w / 2, y - 4, "BC", QObject::tr("Tool Head"));
}

void drawLegendHeatPal(int type, int x, int y, int w, int h, float min, float max, int n, int decimals,
    const QByteArray& title, const QByteArray& unit, bool logarithmic)
{
    for (int i = 0; i < n; ++i) {
        const int t = y + (n - 1 - i) * h;
        // A single row has no step: it shows the minimum in the first colour.
        const float f = n > 1 ? float(i) / float(n - 1) : 0.0f;
        // The logarithmic form needs min and max above zero. From 1 to 16 in 5 rows it gives 1, 2,
        // 4, 8, 16; the linear one 1, 4.75, 8.5, 12.25, 16.
        const float v
            = logarithmic ? std::exp2(std::log2(min) + f * (std::log2(max) - std::log2(min))) : min + f * (max - min);
        quint32 color;
        if (type == 3)
            color = clFeedRate[std::min(i, 11)];
        else if (type == 5)
            color = clExtrusionRate[std::min(i, 11)];
        else {
            if (!dl_heatPal.loaded)
                dl_heatPal.load();
            dl_heatPal.selected = std::min(8, std::max(0, type));
            // The cap keeps the top row inside the 64 entries: f = 1 gives int(63.936) = 63, made
            // even as 62, where an uncapped 1 would index 64.
            const float p = std::min(0.999f, std::max(0.0f, f));
            color = dl_heatPal.colors[dl_heatPal.selected][int(p * 64) & ~1];
        }
        legendRow(x, t, w, h, color);
        legendText(x + w - 2, t + 1, "TR", QString::fromLatin1(QByteArray::number(v, 'f', decimals)));
    }
    legendText(x + w / 2, y - 4, "BC", QCoreApplication::translate("QObject", title.constData()));
    legendText(x + w / 2, y + n * h + 4, "TC", QString::fromLatin1(unit.constData()));
}

int rndcl()
{
    // Unsigned arithmetic wraps at 32 bits, so a given seed always replays the same colours: seed
    // 0 becomes 1 and yields 0x404041.
    rndclseed = rndclseed * 134763569u + 1u;
    return int((rndclseed & 0xBFBFBF) | 0x404040);
}
