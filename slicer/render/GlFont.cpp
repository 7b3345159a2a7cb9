/*
 * Paints the overlay: text, icons, lines and rectangles, all turned into quads that sample one
 * atlas texture of glyphs and icons. beginDraw makes the atlas ready, binds it and sets a
 * projection in pixels; the shape and text methods then append corners to vertexBatch and
 * colorBatch, which flush or endDraw hands to GL. Text passes through decodeColors, splitLines and
 * drawFontInternal, which must agree on one colour entry per character, line feeds included. Solid
 * shapes sample a white pixel at the atlas corner.
 */
#include "slicer/render/GlFont.h"

#include "common/cmdline.h"
#include "common/scopetimer.h"
#include "common/utils.h"
#include "slicer/render/GLList.h"
#include "slicer/render/GLState.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

// Red is in the lowest byte, the reverse of the 0xRRGGBB that fillRectRGB takes.
const quint32 clVim[10]
    = {0x141312, 0xDAA669, 0x4ACAB9, 0xB1C070, 0x534ED5, 0xD897C3, 0x47C5E7, 0xFFFFFF, 0x9FA19E, 0x458CE7};

namespace {

constexpr unsigned kGLQuads = 0x0007; // absent from the ES headers that QOpenGLFunctions follows
// Free pixels around the cells keep neighbours out when the atlas is sampled with linear
// filtering, and keep the pixel at (0, 0) clear of glyph cells.
constexpr int kCellGap = 4;

} // namespace

// Joins separate quads into one triangle strip for OpenGL ES, which has no quads. A quad is 16
// floats, four corner records of four; a remainder is dropped. Last and first corners are doubled
// between quads, giving triangles without area there: two quads become 0 1 3 2 2, 4 4 5 7 6, which
// is 6 * 2 - 2 = 10 records.
QVector<float> _shuffleQuads2TriangleStripe(const QVector<float>& data)
{
    const int quads = data.size() / 16;
    QVector<float> out;
    if (quads == 0)
        return out;
    out.reserve((6 * quads - 2) * 4);
    auto put = [&](int quad, int record) {
        const float* r = data.constData() + quad * 16 + record * 4;
        out.append(r[0]);
        out.append(r[1]);
        out.append(r[2]);
        out.append(r[3]);
    };
    for (int k = 0; k < quads; ++k) {
        put(k, 0);
        if (k > 0)
            put(k, 0);
        put(k, 1);
        put(k, 3);
        put(k, 2);
        if (k < quads - 1)
            put(k, 2);
    }
    return out;
}

QVector<float> _scale(const QVector<float>& data, float factor)
{
    QVector<float> out(data.size());
    for (int i = 0; i < data.size(); ++i)
        out[i] = std::min(1.0f, std::max(0.0f, data[i] * factor));
    return out;
}

// ---- Colours ----

GlFont::Rgba GlFont::getColorFromInt(quint32 value, float alpha)
{
    if (glst.swapRB)
        value = swapRB(value);
    return {
        float(value & 0xFF) / 255.0f, float((value >> 8) & 0xFF) / 255.0f, float((value >> 16) & 0xFF) / 255.0f, alpha};
}

GlFont::Rgba GlFont::getColorFromPalette(int index, float alpha)
{
    if (index < 0 || index > 9)
        index = 7;
    return getColorFromInt(clVim[index], alpha);
}

// ---- Atlas ----

bool GlFont::isValidChar(int code)
{
    return code == 0 || code == 9 || code == 10 || code == 13 || (code >= 0x20 && code <= 0x7F)
        || (code >= 0xA0 && code <= 0x24F) || (code >= 0x370 && code <= 0x52F);
}

int GlFont::charCode(QChar c) { return c.unicode() < kGlyphCount ? c.unicode() : 0; }

namespace {

// The characters whose glyphs go into the atlas: 0 for the ones that share the glyph of code 0.
QVector<ushort> atlasCharacters()
{
    QVector<ushort> chars(GlFont::kGlyphCount);
    for (int i = 0; i < chars.size(); ++i)
        chars[i] = GlFont::isValidChar(i) ? ushort(i) : 0;
    chars[0] = 0xFFFF; // the font's "no glyph" sign stands for every code without one
    chars[9] = 0x20; // a TAB measures as a space
    return chars;
}

// Places the glyph cells row by row; returns the first row below them.
int placeGlyphs(const QFontMetrics& fm, const QVector<ushort>& chars, GlyphInfo* glyphs)
{
    int x = kCellGap, y = kCellGap, bottom = 0;
    for (int i = 0; i < chars.size(); ++i) {
        // Codes without a glyph copy entry 0, place and advance included, so entry 0 has to be
        // laid out first.
        if (i > 0 && chars[i] == 0) {
            glyphs[i] = glyphs[0];
            continue;
        }
        const QChar c(chars[i]);
        const QRect bounds = fm.boundingRect(c);
        const int w = bounds.right() - bounds.left() + 1;
        if (x + w >= GlFont::kAtlasWidth - kCellGap) {
            y += fm.height() + kCellGap;
            x = kCellGap;
        }
        glyphs[i].texX = x;
        glyphs[i].texY = y;
        glyphs[i].bounds = bounds;
        glyphs[i].advance = fm.horizontalAdvance(c);
        bottom = std::max(bottom, y + std::max(bounds.height(), fm.height()));
        x += w + kCellGap;
    }
    return bottom;
}

// Reports through the error road (log and error file) without giving up the frame.
void reportOnly(const QString& message)
{
    try {
        raiseError(message);
    } catch (const QString&) {
    }
}

} // namespace

QImage GlFont::buildAtlas(QFont font, bool swapIconRB)
{
    const QVector<ushort> chars = atlasCharacters();
    // Glyphs must stay above the icon rows: a font too large for them is reduced until its cells fit.
    for (;;) {
        QFontMetrics fm(font);
        if (placeGlyphs(fm, chars, glyphs) <= kGlyphRows)
            break;
        // A font has its size in pixels or in points, and pixelSize() is -1 for the latter. Whole
        // pixels shrink by at least one per round, 20, 18, 16, 14, so the loop ends, at size 1 if
        // nothing fits earlier.
        if (font.pixelSize() > 0) {
            if (font.pixelSize() <= 1)
                break;
            font.setPixelSize(std::max(1, font.pixelSize() * 9 / 10));
        } else {
            if (font.pointSizeF() <= 1)
                break;
            font.setPointSizeF(std::max(1.0, font.pointSizeF() * 0.9));
        }
    }
    const QFontMetrics fm(font);
    lineHeight = fm.height();
    ascent = fm.ascent();

    QImage image(kAtlasWidth, kAtlasHeight, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 0, 255));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 255));
    for (int i = 0; i < kGlyphCount; ++i) {
        if (i > 0 && chars[i] == 0)
            continue;
        const GlyphInfo& g = glyphs[i];
        // drawText wants the baseline origin while the bounds are relative to it: a cell at (4, 4)
        // with left -1 and top -10 puts the origin at (5, 14).
        painter.drawText(QPoint(g.texX - g.bounds.left(), g.texY - g.bounds.top()), QString(QChar(chars[i])));
    }

    const QString iconPath = resFileName("icons.png");
    QImage icons;
    if (!fileExists(iconPath))
        reportOnly("Fatal error: file not found: res/icons.png");
    else if (!icons.load(iconPath))
        reportOnly("GlFont: unreadable icon sheet: " + iconPath);
    // A broken sheet leaves the icon area black (transparent on screen); text and shapes still draw.
    if (!icons.isNull())
        painter.drawImage(QPoint(0, kGlyphRows), swapIconRB ? icons.rgbSwapped() : icons);
    painter.end();
    // Set last, so that nothing paints over it. Solid shapes use texture coordinate (0, 0), and
    // with clamping to the edge even linear filtering returns just this white pixel there.
    image.setPixel(0, 0, qRgba(255, 255, 255, 255));
    return image;
}

bool GlFont::atlasPresent() const
{
    for (const Texture* t : glst.textures)
        if (t->name == textureName && t->custom && t->id != 0)
            return true;
    return false;
}

void GlFont::prepareTexture()
{
    if (texturePrepared)
        return;
    ScopeTimer timer("preparing GlFont texture");
    QFont font = QGuiApplication::font();
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * UI_scale_multiplier))));
    else
        font.setPointSizeF(font.pointSizeF() * UI_scale_multiplier);
    // ARGB32 pixels lie in memory as blue, green, red, alpha on little-endian machines, but are
    // handed over as "RGBA". On desktop GL the icons are exchanged beforehand to cancel this;
    // glyphs are white and need nothing.
    QImage image = buildAtlas(font, !_GLST::forcedGLES);
    UI_scale = float(lineHeight) / 13.0f;
    glst.createCustomTex(0, textureName, kAtlasWidth, kAtlasHeight, "RGBA", image.bits());
    // Raised last, so a failure above leads to another attempt in the next frame.
    texturePrepared = true;
}

// ---- Frame ----

void GlFont::beginDraw(int width, int height)
{
    if (drawing)
        raiseError("GlFont::beginDraw() already in draw mode.");
    drawing = true;
    try {
        // The registry may have dropped the atlas (a context change deletes every texture).
        if (texturePrepared && !atlasPresent())
            texturePrepared = false;
        prepareTexture();
        glst.bindTex(0, textureName, false, UI_scale != 1.0f, GL_CLAMP_TO_EDGE);
    } catch (...) {
        // Left in draw mode, every later frame would fail at its first beginDraw.
        drawing = false;
        throw;
    }
    glst.p = identityM44f();
    // One unit is one pixel, with the origin at the top left and Y growing downwards: in an 800 by
    // 600 view, (800, 600) is the lower right corner.
    glst.p.ortho(0, float(width), float(height), 0, -1, 1);
    glst.v = identityM44f();
    glst.m = identityM44f();
    glst.blendMode = 3;
}

void GlFont::endDraw()
{
    if (!drawing)
        raiseError("GlFont::endDraw() not in Draw mode. Nothing to end.");
    drawing = false;
    flush();
    GL_CHECKED(glActiveTexture, GL_TEXTURE0);
    if (!_GLST::forcedGLES)
        GL_CHECKED(glDisable, GL_TEXTURE_2D);
}

void GlFont::flush()
{
    if (vertexBatch.isEmpty())
        return;
    drawListNow(vertexBatch, colorBatch);
    // resize keeps the capacity, so steady frames do not allocate
    vertexBatch.resize(0);
    colorBatch.resize(0);
}

void GlFont::drawListNow(const QVector<float>& vertices, const QVector<float>& colors)
{
    // One list for every batch, kept to the end of the program.
    static GLList_Text* list = new GLList_Text;
    auto fill = [](int mode, const QVector<float>& v, const QVector<float>& c) {
        const int n = v.size() / 4;
        list->clear();
        list->mode = mode;
        list->setBuffer('v', {n, 4, GL_FLOAT, v.constData()});
        list->setBuffer('c', {n, 4, GL_FLOAT, c.constData()});
        list->draw();
    };
    if (_GLST::forcedGLES)
        fill(GL_TRIANGLE_STRIP, _shuffleQuads2TriangleStripe(vertices), _shuffleQuads2TriangleStripe(colors));
    else
        fill(kGLQuads, vertices, colors);
}

// ---- Shapes ----

void GlFont::addVertex(float x, float y, float u, float v, const Rgba& c)
{
    vertexBatch.append(x);
    vertexBatch.append(y);
    vertexBatch.append(u);
    vertexBatch.append(v);
    for (float f : c)
        colorBatch.append(f);
}

// Corners go round the quad from bottom left, bottom right, top right to top left; the strip order
// 0 1 3 2 relies on that. y0 is the upper edge, as Y grows downwards.
void GlFont::addQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const Rgba& bl,
    const Rgba& br, const Rgba& tr, const Rgba& tl)
{
    addVertex(x0, y1, u0, v1, bl);
    addVertex(x1, y1, u1, v1, br);
    addVertex(x1, y0, u1, v0, tr);
    addVertex(x0, y0, u0, v0, tl);
}

void GlFont::fillRect(V2 p1, V2 p2, int index, float alpha)
{
    const int left = int(p1.x), top = int(p1.y);
    const int right = left + int(p2.x - float(left)), bottom = top + int(p2.y - float(top));
    addQuad(left, top, right, bottom, 0, 0, 0, 0, getColorFromPalette(index, alpha));
}

void GlFont::fillRect(const QRect& r, int index, float alpha)
{
    fillRect(V2(r.left(), r.top()), V2(r.right(), r.bottom()), index, alpha);
}

namespace {

GlFont::Rgba rgbColor(int rgb, float alpha)
{
    GlFont::Rgba c
        = {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f, alpha};
    if (glst.swapRB)
        std::swap(c[0], c[2]);
    return c;
}

GlFont::Rgba scaled(const GlFont::Rgba& c, float factor)
{
    GlFont::Rgba out;
    for (int i = 0; i < 4; ++i)
        out[i] = std::min(1.0f, std::max(0.0f, c[i] * factor));
    return out;
}

} // namespace

void GlFont::fillRectRGB(const QRect& r, int rgb, float alpha)
{
    // QRect::right() names the last pixel inside, so + 1 reaches the far edge: a width of 10 from
    // 0 has right() 9 and fills 0 to 10.
    addQuad(r.left(), r.top(), r.right() + 1, r.bottom() + 1, 0, 0, 0, 0, rgbColor(rgb, alpha));
}

void GlFont::fillRectRGB_gradient(const QRect& r, int rgb, float alpha)
{
    const Rgba c = rgbColor(rgb, alpha);
    // Lightest at the top left, darkest at the bottom right. The factors apply to alpha as well:
    // 0.5 becomes 0.575 and 0.435 at those corners.
    addQuad(r.left(), r.top(), r.right() + 1, r.bottom() + 1, 0, 0, 0, 0, c, scaled(c, 0.87f), c, scaled(c, 1.15f));
}

void GlFont::drawIcon(const QRect& r, int index, bool enabled)
{
    // Sixteen icons of 64 pixels per row: index 18 is column 2, row 1, and its texels start at
    // 129, one inside the cell at 128.
    const int column = index & 15, row = index >> 4;
    const float u0 = float(64 * column + 1) / kAtlasWidth, u1 = float(64 * column + 64) / kAtlasWidth;
    const float v0 = float(kGlyphRows + 64 * row + 1) / kAtlasHeight;
    const float v1 = float(kGlyphRows + 64 * row + 64) / kAtlasHeight;
    const float shade = enabled ? 1.0f : 0.5f;
    addQuad(r.left(), r.top(), r.right() + 1, r.bottom() + 1, u0, v0, u1, v1, {shade, shade, shade, shade});
}

void GlFont::line(V2 a, V2 b, float width, int index, float alpha)
{
    // Equal ends have no direction and would divide by zero below; the negated comparisons also
    // turn away NaN.
    if (!(width > 0) || !(alpha > 0) || (a.x == b.x && a.y == b.y))
        return;
    const Rgba c = getColorFromPalette(index < 0 ? defaultColor : index, alpha);
    const V2 d = b - a;
    // h reaches half the width along the line, n as far across it, so the ends overshoot by half
    // the width: (0, 0) to (10, 0) with width 2 covers x from -1 to 11 and y from -1 to 1.
    const V2 h = d * (width / 2 / std::sqrt(d.x * d.x + d.y * d.y));
    const V2 n(h.y, -h.x);
    const V2 corners[4] = {a - h + n, a - h - n, b + h - n, b + h + n};
    for (const V2& p : corners)
        addVertex(p.x, p.y, 0, 0, c);
}

void GlFont::drawRect(V2 p1, V2 p2, float width, int index, float alpha)
{
    // Shifted to pixel centres, so that a side of width 1 at y = 5 covers 5 to 6, exactly one row.
    const V2 a = p1 + V2(0.5f, 0.5f), b = p2 + V2(0.5f, 0.5f);
    line(a, V2(b.x, a.y), width, index, alpha);
    line(a, V2(a.x, b.y), width, index, alpha);
    line(b, V2(b.x, a.y), width, index, alpha);
    line(b, V2(a.x, b.y), width, index, alpha);
}

// ---- Text ----

QVector<int> GlFont::decodeColors(QString& text, int /*marker: only 0, no marker character, is in use*/) const
{
    QVector<int> colors;
    if (text.isEmpty())
        return colors;
    text.replace("\r\n", "\n");
    const int n = text.size();
    // Reading past the end repeats the last character: in "x#@2" the missing colour digit is read
    // as 2. Anything but a digit gives -1.
    auto param = [&](int i) { return text[std::min(i, n - 1)].digitValue(); };
    int current = defaultColor;
    QVector<int> stack;
    bool restorePending = false;
    int restore = 0;
    QString shown;
    shown.reserve(n);
    colors.reserve(n);
    for (int i = 0; i < n;) {
        if (text[i] == '#' && i + 1 < n && text[i + 1] == '@') {
            // Code 1 colours a single character, 2 everything after it, 3 does so too but saves
            // the old colour, 4 takes it back. With default colour 7, "a#@12b" leaves "ab" with
            // colours 7 and 2, and text after it returns to 7.
            switch (param(i + 2)) {
            case 1:
                restore = current;
                restorePending = true;
                current = param(i + 3);
                i += 4;
                break;
            case 2:
                current = param(i + 3);
                i += 4;
                break;
            case 3:
                stack.append(current);
                current = param(i + 3);
                i += 4;
                break;
            case 4:
                if (!stack.isEmpty())
                    current = stack.takeLast();
                i += 3;
                break;
            default:
                i += 1; // only the "#" goes
                break;
            }
            continue;
        }
        shown.append(text[i]);
        colors.append(current);
        if (restorePending) {
            current = restore;
            restorePending = false;
        }
        ++i;
    }
    text = shown;
    return colors;
}

// Empty lines must stay: they take up height, and the colour index counts one line feed per line.
QStringList GlFont::splitLines(const QString& text) { return text.split('\n', Qt::KeepEmptyParts, Qt::CaseSensitive); }

int GlFont::calcWidth(const QString& line) const
{
    int w = 0;
    for (QChar c : line)
        w += glyphs[charCode(c)].advance;
    return w;
}

QRect GlFont::boundingRect_plain(const QStringList& lines) const
{
    int w = 0;
    for (const QString& l : lines)
        w = std::max(w, calcWidth(l));
    return QRect(QPoint(0, 0), QPoint(w - 1, lines.size() * lineHeight - 1));
}

int GlFont::decodeAlignment(const QByteArray& code)
{
    int horizontal = 0, vertical = 0;
    // Only the first two letters count, in either order, and a later one wins on the same axis:
    // "BL" is bottom left, "LR" is right, empty is centred both ways.
    for (int i = 0; i < std::min(2, code.size()); ++i) {
        switch (std::toupper(static_cast<unsigned char>(code[i]))) {
        case 'L':
            horizontal = Qt::AlignLeft;
            break;
        case 'R':
            horizontal = Qt::AlignRight;
            break;
        case 'T':
            vertical = Qt::AlignTop;
            break;
        case 'B':
            vertical = Qt::AlignBottom;
            break;
        default:
            break;
        }
    }
    return (horizontal ? horizontal : int(Qt::AlignHCenter)) | (vertical ? vertical : int(Qt::AlignVCenter));
}

void GlFont::drawFontInternal(
    const QRect& rect, const QStringList& lines, const QVector<int>& colors, float alpha, float scale)
{
    float baseline = float(rect.top()) + float(ascent) * scale;
    int k = 0;
    for (const QString& line : lines) {
        float x = float(rect.left());
        for (int j = 0; j < line.size(); ++j, ++k) {
            const QChar c = line[j];
            const GlyphInfo& g = glyphs[charCode(c)];
            // With rect.right() 99, scale 1 and 30 pixels of text after the TAB, x jumps to 70.
            // The width measured from j includes the TAB itself, whose advance is taken off again.
            if (c == '\t') {
                // The rest of the line ends at the rectangle's right edge: label, TAB, right-aligned value.
                x = float(rect.right() + 1) - float(calcWidth(line.mid(j)) - g.advance) * scale;
                continue;
            }
            if (g.bounds.width() > 0 && g.bounds.height() > 0) {
                const Rgba color = getColorFromPalette(k < colors.size() ? colors[k] : defaultColor, alpha);
                addQuad(x + float(g.bounds.left()) * scale, baseline + float(g.bounds.top()) * scale,
                    x + float(g.bounds.right() + 1) * scale, baseline + float(g.bounds.bottom() + 1) * scale,
                    float(g.texX) / kAtlasWidth, float(g.texY) / kAtlasHeight,
                    float(g.texX + g.bounds.width()) / kAtlasWidth, float(g.texY + g.bounds.height()) / kAtlasHeight,
                    color);
            }
            x += float(g.advance) * scale;
        }
        ++k; // the line feed's entry
        baseline += float(lineHeight) * scale;
    }
}

void GlFont::draw(int x, int y, const QByteArray& code, const QString& text, bool shadow, bool background, int width,
    float alpha, float scale)
{
    if (!drawing)
        raiseError("GlFont::draw() call beginDraw() first!");
    QString decoded = text;
    const QVector<int> colors = decodeColors(decoded, 0);
    const QStringList lines = splitLines(decoded);
    int widest = 0;
    for (const QString& l : lines)
        widest = std::max(widest, calcWidth(l));
    const int w = int(std::ceil(float(widest) * scale));
    const int h = int(std::ceil(float(int(lines.size()) * lineHeight) * scale));
    const int align = decodeAlignment(code);
    // x is the left edge, right end or middle of the text: with x = 100 and w = 31, left starts at
    // 100, right at 69, centred at 85.
    const int left = (align & Qt::AlignLeft) ? x : (align & Qt::AlignRight) ? x - w : x - w / 2;
    const int top = (align & Qt::AlignTop) ? y : (align & Qt::AlignBottom) ? y - h : y - h / 2;
    QRect rect(QPoint(left, top), QPoint(left + w - 1, top + h - 1));
    // A given width moves only the right edge, which bounds the background and places text after a
    // TAB; the left edge still follows from the text's own width.
    if (width >= 0)
        rect.setRight(left + width - 1);
    if (background)
        fillRect(V2(left - 4, top - 4), V2(rect.right() + 4, rect.bottom() + 4), 0, alpha * 0.45f);
    // The same text in palette colour 0, one pixel to the lower right, goes in first so that the
    // coloured text covers it.
    if (shadow)
        drawFontInternal(rect.translated(1, 1), lines, QVector<int>(colors.size(), 0), alpha, scale);
    drawFontInternal(rect, lines, colors, alpha, scale);
}

void GlFont::draw(
    V2 pos, const QByteArray& code, const QString& text, bool shadow, bool background, int width, float alpha)
{
    draw(int(pos.x), int(pos.y), code, text, shadow, background, width, alpha);
}

void GlFont::drawCaptionBubble(int x, int y, const QByteArray& text, int offset)
{
    // The pointer runs diagonally up to the right, and the text's bottom left corner sits at its
    // end: (100, 200) with offset 20 puts it at (120, 180).
    line(V2(x, y), V2(x + offset, y - offset), 1, defaultColor, 1);
    draw(x + offset, y - offset, "BL", QString::fromUtf8(text.constData()), true, true, -1, 1);
}
