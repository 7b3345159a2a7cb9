#pragma once
// The overlay painter: everything flat on top of the main 3D view (button labels, captions, performance
// tables, legends) is queued here as textured quads on one atlas and sent to the GPU in one draw call per
// frame. The atlas "$fontTexture$" (512 x 2048 RGBA) holds the application font's glyphs in rows 0 to
// 1535, white on black, and the icon sheet "icons.png" (8 x 8 cells of 64 pixels) in rows 1536 to 2047;
// texel (0, 0) is opaque white and serves every untextured shape.
//
// Texts may carry colour codes: "#@1" + digit colours the next shown character, "#@2" + digit sets the
// colour until the next code, "#@3" + digit pushes the current colour and sets a new one, "#@4" pops it.
// The digit is an index of clVim; anything outside 0 to 9 draws White.
//
// The one instance is glst.font. GUI thread only, with the drawing view's GL context current.

#include "common/TarnVector.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

class QFont;

// 0xBBGGRR (red in the low byte): Black, Blue, Green, Teal, Red, Purple, Yellow, White, Gray, Orange.
extern const quint32 clVim[10];

struct GlyphInfo
{
    int texX = 0, texY = 0; // atlas texel of the ink box's top-left corner
    QRect bounds; // ink box relative to the pen on the baseline (QFontMetrics::boundingRect)
    int advance = 0; // pen advance, pixels
};

// Quads of 4 records of 4 floats (a trailing rest is ignored) as one triangle strip: each quad becomes
// r0, r1, r3, r2, consecutive quads joined by repeating the last record of one and the first of the next.
QVector<float> _shuffleQuads2TriangleStripe(const QVector<float>& data);
// Every value times factor, clamped to 0..1.
QVector<float> _scale(const QVector<float>& data, float factor);

class GlFont
{
public:
    using Rgba = std::array<float, 4>;
    using V2 = TarnVector2T<float, false>;
    static constexpr int kAtlasWidth = 512;
    static constexpr int kAtlasHeight = 2048;
    static constexpr int kGlyphRows = 1536; // glyphs stay above this row, the icons lie below
    static constexpr int kGlyphCount = 1536;

    const char* textureName = "$fontTexture$";
    GlyphInfo glyphs[kGlyphCount];
    int lineHeight = 0; // pixels; callers space their own rows with it
    int ascent = 0;
    // Cleared by the main window when its font or screen changes: the next beginDraw builds the atlas.
    bool texturePrepared = false;
    bool drawing = false;
    QVector<float> vertexBatch; // x, y (pixels, y down), u, v per vertex
    QVector<float> colorBatch; // r, g, b, a per vertex
    int defaultColor = 7;

    // Frame. beginDraw sets glst.p to a pixel projection (origin top-left), glst.v and glst.m to identity
    // and glst.blendMode to 3; they stay so after endDraw.
    void beginDraw(int width, int height);
    void endDraw();
    void flush(); // draws and empties the batch, staying in draw mode
    void prepareTexture(); // builds and uploads the atlas unless texturePrepared

    // The atlas image for a font (point size already scaled), with the glyph table, line height and ascent
    // filled in. A font whose glyphs would reach the icon rows is reduced until they fit. A missing or
    // unreadable icon sheet is reported once through the error road and leaves the icon area black.
    QImage buildAtlas(QFont font, bool swapIconRB);

    // Shapes (queued; drawn by the next endDraw or flush). A text's scale shrinks or grows its glyphs, advances
    // and lines alike (the block's size is the scaled one, rounded up).
    void draw(int x, int y, const QByteArray& code, const QString& text, bool shadow = false, bool background = false,
        int width = -1, float alpha = 1, float scale = 1);
    void draw(V2 pos, const QByteArray& code, const QString& text, bool shadow = false, bool background = false,
        int width = -1, float alpha = 1);
    void drawCaptionBubble(int x, int y, const QByteArray& text, int offset);
    void fillRect(V2 p1, V2 p2, int index, float alpha = 1);
    void fillRect(const QRect& r, int index, float alpha = 1); // one pixel narrower and lower than r
    void fillRectRGB(const QRect& r, int rgb, float alpha = 1); // covers r; rgb 0xRRGGBB
    void fillRectRGB_gradient(const QRect& r, int rgb, float alpha = 1); // brightest at the top-left
    void drawIcon(const QRect& r, int index, bool enabled); // index 16 x row + column
    void line(V2 a, V2 b, float width, int index = -1, float alpha = 1); // negative index: defaultColor
    void drawRect(V2 p1, V2 p2, float width, int index, float alpha = 1);

    // Text.
    QVector<int> decodeColors(QString& text, int marker) const; // palette index per remaining character
    static QStringList splitLines(const QString& text);
    int calcWidth(const QString& line) const;
    QRect boundingRect_plain(const QStringList& lines) const;
    void drawFontInternal(
        const QRect& rect, const QStringList& lines, const QVector<int>& colors, float alpha, float scale = 1);
    static int decodeAlignment(const QByteArray& code); // Qt::Alignment flags
    static bool isValidChar(int code);
    static int charCode(QChar c);
    // Vertex colours (r, g, b, a in 0..1): an index outside 0 to 9 means White; red and blue are exchanged
    // while glst.swapRB is set. getColorFromInt takes a raw value in the palette's byte order (red low).
    static Rgba getColorFromPalette(int index, float alpha);
    static Rgba getColorFromInt(quint32 value, float alpha);

    // Draws a batch at once: GL_QUADS on desktop GL, one triangle strip on OpenGL ES.
    static void drawListNow(const QVector<float>& vertices, const QVector<float>& colors);

private:
    bool atlasPresent() const;
    // Corners bottom-left, bottom-right, top-right, top-left (counter-clockwise on screen, which the
    // back-face culling of the overlay needs); (x0, y0) is the top-left corner.
    void addQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const Rgba& bl,
        const Rgba& br, const Rgba& tr, const Rgba& tl);
    void addQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const Rgba& c)
    {
        addQuad(x0, y0, x1, y1, u0, v0, u1, v1, c, c, c, c);
    }
    void addVertex(float x, float y, float u, float v, const Rgba& c);
};
