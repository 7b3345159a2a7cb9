#pragma once
// Helpers of the overlay suites: the painter back to its first state with DejaVu Sans as the application
// font (glyph metrics depend on the font), and the vertices it queued.

#include "slicer/render/GLState.h"
#include "slicer/render/GlFont.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>

inline QFont testFont(qreal points = 9)
{
    QFont font("DejaVu Sans");
    font.setPointSizeF(points);
    return font;
}

// The painter idle, empty, without atlas; the application font DejaVu Sans.
inline void resetPainter(qreal points = 9)
{
    QGuiApplication::setFont(testFont(points));
    GlFont& f = glst.font;
    f.texturePrepared = false;
    f.drawing = false;
    f.vertexBatch.clear();
    f.colorBatch.clear();
    f.defaultColor = 7;
}

// Glyph tables without GL: the atlas image is built, not uploaded; draw mode on.
inline void prepareGlyphsOnly(qreal points = 9)
{
    resetPainter(points);
    glst.font.buildAtlas(testFont(points), false);
    glst.font.drawing = true;
}

inline int textWidth(const QString& line, qreal points = 9)
{
    QFontMetrics fm(testFont(points));
    int w = 0;
    for (QChar c : line)
        w += fm.horizontalAdvance(c);
    return w;
}

struct QuadBox
{
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
};

// The extent of quad q of the batch (4 vertices of 4 floats).
inline QuadBox quadBox(const QVector<float>& batch, int q)
{
    QuadBox b;
    for (int v = 0; v < 4; ++v) {
        const float x = batch[q * 16 + v * 4], y = batch[q * 16 + v * 4 + 1];
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
    }
    return b;
}
