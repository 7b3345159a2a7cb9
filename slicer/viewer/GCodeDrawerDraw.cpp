// Drawing the preview: which records a layer or line range covers, the colour palettes the G-code shader
// inserts, the upload of each packed block on its first draw, and the colouring animation.

#include "common/guihelpers.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/render/GL.h"
#include "slicer/render/GLState.h"
#include "slicer/viewer/GCodeDrawer.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QOpenGLContext>

#include <climits>
#include <cmath>
#include <vector>

namespace {

constexpr int kQuads = 16384; // moves per draw call: corner values stay exact in float
constexpr int kTexMemSize = 2048;

// The stripe phase runs once every 2 s, shared by every drawer so that all previews move in step.
float stripePhase = 0;

// The first call only starts the watch. Each later one adds half a cycle per second since the
// previous call and keeps the fraction: phase 0.9 after 0.4 s becomes 1.1, stored as 0.1. A long
// pause between frames therefore just wraps.
float advanceStripePhase()
{
    static QElapsedTimer watch;
    if (!watch.isValid()) {
        watch.start();
        return stripePhase;
    }
    const double seconds = watch.nsecsElapsed() * 1e-9;
    watch.restart();
    double p = stripePhase + 0.5 * seconds;
    stripePhase = float(p - std::floor(p));
    return stripePhase;
}

} // namespace

// Draws either whole layers in colour, or, when firstLine <= lastLine, the layers below n in grey
// and then the lines themselves in colour. The call counters are reset here once and run on across
// both passes, so a call number means the same slice in every part of a frame drawn in parts.
// Returns true when a block in range was not packed yet.
bool GCodeDrawer::draw(
    int firstLayer, int lastLayer, int firstLine, int lastLine, const PrinterPreset& preset, bool showTravel, bool)
{
    primitives = 0;
    callCount = 0;
    partMoves = 0;
    nextCall = -1;
    rangeMoves = 0;
    enterDrawState();

    glst.pushMatrix('m');
    const bool xNegative = preset.widthDirection < 0;
    const bool yNegative = preset.depthDirection <= 0;
    const bool flipped = xNegative != yNegative;
    // Mirroring one axis reverses the winding and mirroring both restores it, hence the
    // inequality. A depth direction of 0 counts as negative, a width direction of 0 does not.
    if (flipped)
        glst.flipFrontFace();
    glst.m = preset.getMatrix(0) * glst.m;

    int starts = 0;
    {
        // Held only for the copy: drawLayerRange locks the same non-recursive mutex again.
        std::lock_guard<std::mutex> lock(publishMutex);
        starts = pub.starts.size();
    }
    const int n = std::min(lastLayer, starts);
    bool skipped = false;
    if (firstLine <= lastLine) {
        skipped = drawLayerRange(firstLayer, n - 1, false, 0, showTravel);
        // The drawing call stands left of the ||, so it runs even when the layers below already
        // reported a skipped block.
        skipped = draw_internal(firstLine, lastLine + 1, showTravel, false) || skipped;
    } else {
        skipped = drawLayerRange(firstLayer, n, false, -1, showTravel);
    }

    if (flipped)
        glst.flipFrontFace();
    glst.popMatrix('m');
    stripesRunning = stripeAmount > 0 && !holdStripes && primitives > 0;
    return skipped;
}

void GCodeDrawer::enterDrawState()
{
    GL_CHECKED(glEnable, GL_CULL_FACE);
    GL_CHECKED(glDisable, GL_BLEND);
    glst.blendMode = 0;
    glst.alpha = 1;
    GL_CHECKED(glEnable, GL_DEPTH_TEST);
    GL_CHECKED(glDepthMask, GLboolean(GL_TRUE));
}

// Turns an inclusive layer range into a half-open line range. A mode of 0 or more draws it grey,
// -1 in the palette colours.
bool GCodeDrawer::drawLayerRange(int firstLayer, int lastLayer, bool, int mode, bool showTravel)
{
    int first = 0;
    int end = 1;
    {
        std::lock_guard<std::mutex> lock(publishMutex);
        const int starts = pub.starts.size();
        // Layer 0 has no entry in starts, so layer k begins at starts[k - 1] and ends before
        // starts[k], the top one before pub.states. With starts {100, 250} and 400 records, layer
        // 1 is records 100..249 and layer 2 is 250..399.
        if (firstLayer >= 0 && firstLayer <= starts)
            first = stateToLineIndexLocked(firstLayer == 0 ? 0 : pub.starts[firstLayer - 1]);
        if (lastLayer >= 0 && lastLayer <= starts)
            end = stateToLineIndexLocked((lastLayer < starts ? pub.starts[lastLayer] : pub.states) - 1) + 1;
    }
    // A print still arriving shows everything: its layers are not all known yet.
    if (loaderState() == 1) {
        first = 0;
        end = INT_MAX;
    }
    return draw_internal(first, end, showTravel, mode >= 0);
}

// Unlike draw, this resets no counters and sets no GL state: call numbers continue from whatever
// was drawn before.
bool GCodeDrawer::drawLineRange(int, int firstLine, int lastLine, bool showTravel)
{
    return draw_internal(firstLine, lastLine + 1, showTravel, false);
}

// Walks the blocks in order, keeping the running index of each one's first move, cuts the range to
// each block and issues calls of up to kQuads moves. Only calls from part.firstCall on are drawn,
// until part.moveBudget is spent; nextCall then names the call to resume with.
bool GCodeDrawer::draw_internal(int firstLine, int endLine, bool showTravel, bool allGrey)
{
    const int first = lineToStateIndex(firstLine);
    const int end = lineToStateIndex(endLine);

    // Lock order: blockMutex, then allocMutex, then briefly doc.mutex. Code that takes more than
    // one of them has to keep it.
    std::lock_guard<std::mutex> blockLock(blockMutex);
    std::lock_guard<std::recursive_mutex> allocLock(allocMutex);

    GLint frontFace = GL_CCW;
    GL_CHECKED(glGetIntegerv, GL_FRONT_FACE, &frontFace);
    GL_CHECKED(glFrontFace, GL_CCW);
    lQuadsPrepare();
    const float phase = holdStripes ? stripePhase : advanceStripePhase();

    QString shader = "GCodeVTF";
    if (!highQuality)
        shader += "/simple";
    if (!_GLST::hasShader4)
        shader += "/notShader4";
    // The weight of a mode lies at its number minus 1, the slot updateAnimation eases. The stripe
    // amount comes last.
    const QVector<float> mix = {colorWeights[pcType - 1], colorWeights[pcExtrusionRate - 1],
        colorWeights[pcToolHead - 1], colorWeights[pcFeedRate - 1], stripeAmount};
    gcodeList.drawBegin(shader, makeGCodePaletteFunctions(), kTexMemSize, mix, kFeedAdd, kFeedMul, 1 - phase,
        showTravel, allGrey, fadeToGrey);
    gcodeList.setClipPlane(clipPlane.sectionShown, clipPlane.normal, clipPlane.point);

    // Block i holds chunk i's moves. A block being packed belongs to its packing thread, so the move count
    // of one not packed yet comes from its chunk.
    std::vector<int> chunkMoves;
    {
        // The counts are copied so that the loader is not kept waiting for doc.mutex during the GL
        // calls below.
        QMutexLocker lock(&doc.mutex);
        chunkMoves.reserve(doc.chunks.size());
        for (const auto& c : doc.chunks)
            chunkMoves.push_back(c->stateCount);
    }

    // A print still arriving: its oldest blocks beyond the frame's budget are left out; the newest is shown
    // whatever its size.
    size_t firstShown = 0;
    if (loaderState() == 1) {
        // The software renderer's lower limit is applied on the first arriving frame only, so a
        // budget changed afterwards is not cut again.
        if (!arrivingStartChecked && currentRendererIsSoftware())
            arrivingMoveBudget = std::min(arrivingMoveBudget, kArrivingMovesStartSoftware);
        arrivingStartChecked = true;
        int64_t moves = 0;
        const size_t known = std::min(blocks.size(), chunkMoves.size());
        // Adds up moves from the newest block down. With three blocks of 500 and a budget of 1200
        // the sum passes it at i = 1, so blocks 1 and 2 are shown. If the newest alone exceeds the
        // budget, the min keeps it.
        for (size_t i = known; i > 0; --i) {
            moves += chunkMoves[i - 1];
            if (moves > arrivingMoveBudget) {
                firstShown = std::min(i, known - 1);
                break;
            }
        }
    }

    // The moves of block i lie at its base onwards, in the order of the blocks.
    const auto blockMoves = [&](size_t i) {
        // The acquire pairs with the release store at the end of makeVT: once packed reads true,
        // the block's moveCount, run, origin and extent are complete.
        return blocks[i]->packed.load(std::memory_order_acquire) ? blocks[i]->moveCount
                                                                  : (i < chunkMoves.size() ? chunkMoves[i] : 0);
    };
    // A stand-in counts its blocks back from the range's last one, so that the top of the range is shown.
    size_t lastInRange = 0;
    if (part.stride > 1) {
        int64_t at = 0;
        for (size_t i = 0; i < blocks.size(); ++i) {
            const int64_t moves = blockMoves(i);
            if (std::max<int64_t>(first, at) < std::min<int64_t>(end, at + moves))
                lastInRange = i;
            at += moves;
        }
    }

    bool skipped = false;
    int64_t base = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        VTSegBlock& b = *blocks[i];
        const int64_t blockBase = base;
        if (i < firstShown) {
            // The base advances for left-out blocks too, otherwise all later blocks would be
            // matched against the wrong state indices.
            base += blockMoves(i);
            continue;
        }
        if (!b.packed.load(std::memory_order_acquire)) {
            const int moves = i < chunkMoves.size() ? chunkMoves[i] : 0;
            base += moves;
            if (std::max<int64_t>(first, blockBase) < std::min<int64_t>(end, blockBase + moves))
                skipped = true;
            continue;
        }
        base += b.moveCount;
        const int64_t lo = std::max<int64_t>(first, blockBase);
        const int64_t hi = std::min<int64_t>(end, blockBase + b.moveCount);
        if (lo >= hi)
            continue;
        // Counted before the stride and the part limits, so rangeMoves gives the packed moves of
        // the shown blocks in range, not the moves drawn.
        rangeMoves += hi - lo;
        // With a stride of 3 and lastInRange 10, blocks 10, 7, 4 and 1 are drawn.
        if (part.stride > 1 && (lastInRange - i) % size_t(part.stride) != 0)
            continue;
        // Calls before the part's first, or after its budget is spent, are only counted.
        const int calls = int((hi - lo + kQuads - 1) / kQuads);
        // The block is passed over whole, without upload or bind, when its calls all precede
        // firstCall or the budget was spent before it. In the second case nextCall gets the first
        // call of this block that is still owed.
        if (nextCall < 0 && partMoves >= part.moveBudget && callCount + calls > part.firstCall)
            nextCall = std::max(callCount, part.firstCall);
        if (callCount + calls <= part.firstCall || nextCall >= 0) {
            callCount += calls;
            continue;
        }
        // Upload needs the GL context, so it waits for the first draw. The packed copy replaces
        // the records, whose memory is released here.
        if (!b.uploaded) {
            tm.upload(b.run);
            b.uploaded = true;
            b.records = QVector<VTState>();
        }
        const int offset = tm.bind(b.run);
        int local = int(lo - blockBase);
        int remaining = int(hi - lo);
        const V3f extent(b.extent[0], b.extent[1], b.extent[2]);
        const V3f origin(b.origin[0], b.origin[1], b.origin[2]);
        while (remaining > 0) {
            const int k = std::min(remaining, kQuads);
            if (callCount >= part.firstCall && nextCall < 0) {
                // Tested before a call, not within it, so a part may overshoot: a budget of 20000
                // draws two full calls, 32768 moves, and the third becomes nextCall.
                if (partMoves >= part.moveBudget) {
                    nextCall = callCount;
                } else {
                    // Move words are addressed in 8-byte units, feed/time words in bytes, behind
                    // the block's moveCount + 1 move words. With offset 100, moveCount 999 and
                    // local 10 these are word 110 and byte 1100 * 8 + 20 = 8820.
                    gcodeList.draw(4 * k, offset + local, (offset + b.moveCount + 1) * 8 + 2 * local, extent, origin);
                    primitives += k;
                    partMoves += k;
                }
            }
            // Undrawn calls count as well, which keeps the numbering equal from part to part.
            ++callCount;
            local += k;
            remaining -= k;
        }
    }

    gcodeList.drawEnd();
    glst.unBindTex(0);
    GL_CHECKED(glFrontFace, GLenum(frontFace));
    return skipped;
}

void GCodeDrawer::lQuadsPrepare()
{
    // The corner buffer is built once and reused in every context that shares with the one it was
    // made in.
    QOpenGLContext* current = QOpenGLContext::currentContext();
    const auto* previous = static_cast<const QOpenGLContext*>(quadsContext);
    if (previous == current || (previous && QOpenGLContext::areSharing(current, const_cast<QOpenGLContext*>(previous))))
        return;
    std::vector<float> corners;
    corners.reserve(4 * kQuads);
    // Each vertex is one float: the whole part is the move within the call, the quarters its
    // corner, so 7.5 is corner 2 of move 7.
    for (int i = 0; i < kQuads; ++i)
        for (float c : {0.0f, 0.25f, 0.5f, 0.75f})
            corners.push_back(float(i) + c);
    gcodeList.clear();
    gcodeList.mode = GL_TRIANGLE_STRIP;
    gcodeList.setBuffer('v', {int(corners.size()), 1, GL_FLOAT, corners.data()});
    quadsContext = current;
}

// ---- Palettes ----

float GCodeDrawer::encodePaletteColor(unsigned colour)
{
    const unsigned a = colour >> 24, r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
    // Packs 3 bits of alpha and 7 of each colour into 24 bits, just what a float's significand
    // holds. 0xFF804020 gives whole 7 * 128 + 64 = 960 and fraction 32 * 128 + 16 = 4112, together
    // 960.2509765625.
    const unsigned whole = (a >> 5) * 128 + (r >> 1);
    const unsigned fraction = (g >> 1) * 128 + (b >> 1);
    return float(whole) + float(fraction) / 16384.0f;
}

// Writes an if/else chain with limits halfway between indices, so index 2 is caught by i<2.5. The
// last colour has no condition and takes everything above.
QByteArray GCodeDrawer::makeSamplerPaletteFunction(const QByteArray& name, const unsigned* colours, int n) const
{
    QByteArray out = "vec4 palette_" + name + "(float i){\r\n";
    for (int i = 0; i < n; ++i) {
        const bool last = i == n - 1;
        if (!last)
            out += "if(i<" + QString::number(i + 0.5, 'g', 6).toLatin1() + ")";
        out += "\r\n  return decodeRGBA7773(" + QByteArray::number(encodePaletteColor(colours[i]), 'f', 7) + ");";
        out += last ? "\r\n" : "\r\nelse";
        out += " ";
    }
    out += "}\r\n";
    return out;
}

QByteArray GCodeDrawer::makeInterpolationPaletteFunction(const QByteArray& name, const unsigned* colours, int n) const
{
    auto colour
        = [&](int i) { return "decodeRGBA7773(" + QByteArray::number(encodePaletteColor(colours[i]), 'f', 7) + ")"; };
    QByteArray out = "vec4 palette_" + name + "(float i){ \r\n";
    for (int i = 0; i < n; ++i) {
        // Colour j is reached in full at i = j + 1: 3.25 mixes a quarter of colour 3 into colour
        // 2. Below 1 it is colour 0, from n on the last colour.
        const QByteArray value = i == 0 ? colour(0) : "mix(" + colour(i - 1) + "," + colour(i) + ",fract(i))";
        out += "if (i<" + QByteArray::number(i + 1.0, 'f', 1) + ")\r\n  return " + value + ";\r\nelse ";
    }
    out += "\r\n  return " + colour(n - 1) + ";\r\n}\r\n";
    return out;
}

QByteArray GCodeDrawer::makeGCodePaletteFunctions() const
{
    return makeSamplerPaletteFunction("SegType", clSegType, 16)
        + makeInterpolationPaletteFunction("ExtrusionRate", clExtrusionRate, 11)
        + makeSamplerPaletteFunction("ToolHead", clToolHead, 8)
        + makeInterpolationPaletteFunction("FeedRate", clFeedRate, 11);
}

// ---- Animation ----

bool GCodeDrawer::updateAnimation(float dt)
{
    const float k = animationT(dt, 0.7f, 0.25f);
    bool moved = follow(stripeAmount, animate ? 1.0f : 0.0f, k, 0.05f);
    // follow stands left of the || so that every weight advances in each step, even after one has
    // reported movement.
    for (int mode = pcType; mode <= pcFeedRate; ++mode)
        moved = follow(colorWeights[mode - 1], coloring == mode ? 1.0f : 0.0f, k, 0.05f) || moved;
    return moved;
}

// ---- The editor's bookkeeping ----

void GCodeDrawer::setLayerLineRange(int layer, int, int line)
{
    ++changes;
    std::lock_guard<std::mutex> lock(publishMutex);
    // A layer's end is stored as the start of the next one, so only that entry changes. The top
    // layer has none, as it ends with the last record.
    if (layer >= 0 && layer < pub.starts.size())
        pub.starts[layer] = lineToStateIndexLocked(line + 1);
}

void GCodeDrawer::addEditedLines(int delta)
{
    ++changes;
    {
        // The document's counts and the published ones change by the same delta, which may be
        // negative. This lock is released before publishMutex is taken, so the two are not nested.
        QMutexLocker lock(&doc.mutex);
        doc.totalStates += delta;
        doc.totalLines += delta;
    }
    std::lock_guard<std::mutex> lock(publishMutex);
    pub.states += delta;
    pub.lines += delta;
}
