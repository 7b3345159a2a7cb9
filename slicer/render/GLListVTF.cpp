/*
 * Draws G-code moves and packed meshes with shaders that look up their vertices in textures, so a
 * draw call needs little more than a stream of corner numbers and some uniforms. A drawBegin binds
 * a program, copies the shared state of glst into its uniforms, attaches the corner stream and
 * sets culling, blending and depth. The later draw calls, and setClipPlane, write to that same
 * program and depend on drawBegin having run. drawEnd lets go of the vertex buffer but leaves
 * culling, blending and depth as set.
 */
#include "slicer/render/GLListVTF.h"

#include "common/guihelpers.h"
#include "common/utils.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/render/GLState.h"
#include "slicer/render/ShaderCache.h"
#include "slicer/render/ShaderPrecompile.h"

#include <QOpenGLContext>
#include <QOpenGLShaderProgram>

// Qt's generic matrix has no product with a QVector3D, so it is written out here. Indices are
// (row, column), and each component is one row's dot product with v: 2 on the diagonal and v = (1,
// 2, 3) give (2, 4, 6).
QVector3D operator*(const QGenericMatrix<3, 3, float>& m, const QVector3D& v)
{
    return QVector3D(m(0, 0) * v.x() + m(0, 1) * v.y() + m(0, 2) * v.z(),
        m(1, 0) * v.x() + m(1, 1) * v.y() + m(1, 2) * v.z(), m(2, 0) * v.x() + m(2, 1) * v.y() + m(2, 2) * v.z());
}

namespace {

QVector3D qv(const V3f& v) { return QVector3D(v.x, v.y, v.z); }

// In an M44f product the left matrix acts first, so model comes before view; in the Qt product the
// right one does, so the mirror comes last. Swapping either order would apply a step in the wrong
// space.
QMatrix4x4 mvMatrix() { return GLList::invy() * (glst.m * glst.v).toQMatrix4x4(); }

QMatrix3x3 normalViewMatrix() { return GLList::invy3() * glst.v.toQMatrix3x3(); }

// The camera in model coordinates.
QVector3D modelCamPos() { return qv(glst.m.inverted().transformProj(glst.v.inverted().transformProj(V3f(0, 0, 0)))); }

QVector4D rgbVector(quint32 rgb)
{
    return QVector4D(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1);
}

// The one direct call of the platform's glPointSize, which QOpenGLFunctions does not offer (OpenGL ES sets
// the size in the shader; there the call is not made).
void setPointSize(float size)
{
    if (_GLST::forcedGLES)
        return;
    using PointSizeFn = void (*)(GLfloat);
    static PointSizeFn fn = nullptr;
    if (!fn)
        fn = reinterpret_cast<PointSizeFn>(QOpenGLContext::currentContext()->getProcAddress("glPointSize"));
    if (fn)
        fn(size);
}

// mid(1) drops the base name, so only the parts after a slash count: "GCodeVTF/simple" has the
// flag simple, a program named just "simple" has not.
bool hasFlag(const QString& name, const QString& flag) { return name.split('/').mid(1).contains(flag); }

} // namespace

void GLList_GCodeVTF::drawPass() { raiseError("GLList_GCodeVTF is a custom shader. drawPass() is disabled."); }

void GLList_GCodeVTF::bindProgram(const QString& name, const QByteArray& palette, int texMemSize)
{
    const QPair<quintptr, QString> key(quintptr(QOpenGLContext::currentContext()), sortShaderName(name));
    // The palette is built into the program, so a change has to unload it first. An unknown key
    // yields an empty array, so a first non-empty palette counts as a change as well. The new
    // value is stored before the build; if that fails, the next call with the same palette goes
    // straight to bindPrg again.
    if (lastPalette.value(key) != palette) {
        lastPalette[key] = palette;
        unloadShaderProgram(name);
    }
    // Set on every call: another list or context may have built with other values since.
    shaderPreprocessorCodes["GCode_palette_functions"] = palette;
    // The suffix makes a float literal, 2048 becoming 2048.0, because GLSL ES does not convert an
    // int to float by itself.
    shaderPreprocessorCodes["texMemSize"] = QByteArray::number(texMemSize) + ".0";
    bindPrg(name);
}

void GLList_GCodeVTF::drawBegin(const QString& name, const QByteArray& palette, int texMemSize,
    const QVector<float>& mix, float frAdd, float frMul, float feedRateShift, bool showTravel, bool allGrey,
    float fadeToGrey)
{
    QOpenGLContext* current = QOpenGLContext::currentContext();
    if (context != current && !name.isEmpty()) {
        context = current;
        QOpenGLBuffer::release(QOpenGLBuffer::VertexBuffer);
    }
    const quintptr ctx = quintptr(current);
    const bool ribbon = hasFlag(name, "simple");
    if (ribbon || capsuleFailed.contains(ctx)) {
        bindProgram(ribbon ? name : name + "/simple", palette, texMemSize);
    } else {
        try {
            bindProgram(name, palette, texMemSize);
        } catch (const QString&) {
            // The high-quality setting must not end the program where capsules cannot be drawn.
            capsuleFailed.insert(ctx);
            // The context is already in the set here, so the message comes once per context. A
            // failure of the ribbon program is not caught and reaches the caller.
            qdMultiline("GLList_GCodeVTF: no capsule program in this context, drawing ribbons");
            bindProgram(name + "/simple", palette, texMemSize);
        }
    }

    QOpenGLShaderProgram* prg = program;
    // value() returns 0 past the end, so a short list switches the missing weights off: {1} gives
    // colorMix (1, 0, 0, 0) and a stripe amount of 0.
    const float m4[5] = {mix.value(0), mix.value(1), mix.value(2), mix.value(3), mix.value(4)};
    prg->setUniformValue("m_matrix", glst.m.toQMatrix4x4());
    prg->setUniformValue("mv_matrix", mvMatrix());
    prg->setUniformValue("p_matrix", glst.p.toQMatrix4x4());
    prg->setUniformValue("normal_view_matrix", normalViewMatrix());
    prg->setUniformValue("ec_light_pos", qv(glst.v.transformProj(glst.lightPos)) * invyv());
    prg->setUniformValue("colorMix", QVector4D(m4[0], m4[1], m4[2], m4[3]));
    prg->setUniformValue("feedRateStripeAmount", m4[4]);
    prg->setUniformValue("frAdd", frAdd);
    prg->setUniformValue("frMul", frMul);
    prg->setUniformValue("feedRateShift", feedRateShift);
    prg->setUniformValue("showTravel", GLint(showTravel));
    prg->setUniformValue("grey_color", rgbVector(clSegType[1]));
    prg->setUniformValue("allGrey", GLint(allGrey));
    prg->setUniformValue("fadeToGrey", fadeToGrey);
    prg->setUniformValue("selectedToolHead", float(glst.selectedToolHead));
    // The bit mask travels as a float, which is exact for whole numbers up to 2^24: types 0 to 3
    // give 15.0, the initial -1 stays -1.0.
    prg->setUniformValue("saturtedSegType", float(glst.saturatedSegTypes));
    prg->setUniformValue("segTypeTravel", 14.0f);
    prg->setUniformValue("segTypeHide", 15.0f);
    prg->setUniformValue("mvp_matrix", invy() * (glst.m * glst.v * glst.p).toQMatrix4x4());
    prg->setUniformValue("mc_cam_pos", modelCamPos());
    prg->setUniformValue("normal_model_matrix", glst.m.toQMatrix3x3());
    prg->setUniformValue("texData", 0);
    setPrgAttrBuf("a_vertex", buffers[VertexBuffer], glTypes[VertexBuffer], components[VertexBuffer]);

    // The ribbons are wound the other way round than the capsules' quads; OpenGL ES always draws ribbons.
    const bool ribbons = ribbon || capsuleFailed.contains(ctx);
    GL_CHECKED(glFrontFace, GLenum(ribbons ? GL_CW : GL_CCW));
    GL_CHECKED(glEnable, GL_CULL_FACE);
    GL_CHECKED(glDisable, GL_BLEND);
    GL_CHECKED(glEnable, GL_DEPTH_TEST);
    GL_CHECKED(glDepthMask, GLboolean(GL_TRUE));
}

void GLList_GCodeVTF::setClipPlane(bool enabled, const V3f& normal, const V3f& point) const
{
    program->setUniformValue("clipEnabled", GLint(enabled));
    program->setUniformValue("clipN", normalViewMatrix() * qv(normal));
    program->setUniformValue("clipP", mvMatrix().map(qv(point)));
}

void GLList_GCodeVTF::draw(int count, int base, int baseFr, const V3f& scale, const V3f& shift) const
{
    // The corner stream starts at 0 for every chunk; these two offsets tell the shader where the
    // chunk's records lie. That lets one buffer serve all chunks: 100 moves draw corners 0 to 399,
    // whatever the base.
    program->setUniformValue("baseOfs", float(base));
    program->setUniformValue("baseOfsFr", float(baseFr));
    program->setUniformValue("cScale", qv(scale));
    program->setUniformValue("cShift", qv(shift));
    GL_CHECKED(glDrawArrays, GLenum(mode), 0, count);
}

void GLList_GCodeVTF::drawEnd()
{
    if (buffers[VertexBuffer].isCreated())
        buffers[VertexBuffer].release();
}

bool GLList_GCodeVTF::isInCurrentContext() const { return context == QOpenGLContext::currentContext(); }

// ---- Packed meshes ----

void GLList_ObjectVTF::drawPass() { raiseError("GLList_ObjectVTF is a custom shader. drawPass() is disabled."); }

void GLList_ObjectVTF::drawBegin(const QString& name, HLStyle style)
{
    QOpenGLContext* current = QOpenGLContext::currentContext();
    if (context != current && !name.isEmpty()) {
        context = current;
        for (QOpenGLBuffer& b : buffers)
            if (b.isCreated())
                b.release();
    }
    // The outside marking excludes the other two variants. With useEnvMap and zuzor both set,
    // "ObjectVTF" becomes "ObjectVTF/outside" for outsideMode 1 and "ObjectVTF/env/zuzor" for
    // outsideMode 0.
    const bool outside = glst.outsideMode != 0;
    const bool env = !outside && glst.useEnvMap;
    const bool zuzor = !outside && glst.zuzor;
    bindPrg(name + (outside ? "/outside" : "") + (env ? "/env" : "") + (zuzor ? "/zuzor" : ""));

    QOpenGLShaderProgram* prg = program;
    prg->setUniformValue("outsideMode", float(glst.outsideMode));
    if (outside) {
        prg->setUniformValue("invWorkAreaSize", qv(glst.invWorkAreaSize));
        prg->setUniformValue("workAreaCenter", qv(glst.workAreaCenter));
        prg->setUniformValue("outsideMarkWidth", glst.outsideMarkWidth);
        prg->setUniformValue("remainingAlpha", glst.remainingAlpha);
    }
    prg->setUniformValue("m_matrix", glst.m.toQMatrix4x4());
    prg->setUniformValue("mv_matrix", mvMatrix());
    prg->setUniformValue("mvp_matrix", invy() * (glst.m * glst.v * glst.p).toQMatrix4x4());
    prg->setUniformValue("p_matrix", glst.p.toQMatrix4x4());
    prg->setUniformValue("normal_model_matrix", glst.m.toQMatrix3x3());
    prg->setUniformValue("normal_view_matrix", normalViewMatrix());
    prg->setUniformValue("ec_light_pos", qv(glst.v.transformProj(glst.lightPos)) * invyv());
    prg->setUniformValue("mc_cam_pos", modelCamPos());
    // The components of a unit normal lie between -1 and 1, so -100 is a limit far outside them,
    // which switches the tint off.
    prg->setUniformValue("steepNormalY", glst.steepNormalY > 0 ? calcSteepnessNormalY(glst.steepNormalY) : -100.0f);
    const quint32 rgb = glst.swapRB ? swapRB(glst.color) : glst.color;
    prg->setUniformValue("u_color", rgbVector(rgb));
    prg->setUniformValue("u_highlighted", float(style));
    prg->setUniformValue("texData", 1);
    if (env) {
        glst.bindTex(0, glst.envMapName, true, true, GL_REPEAT);
        prg->setUniformValue("envMap", 0);
        prg->setUniformValue("wc_cam_pos", qv(glst.v.inverted().transformProj(V3f(0, 0, 0))) * invyv());
    }
    setPrgAttrBuf("a_vertex", buffers[VertexBuffer], glTypes[VertexBuffer], components[VertexBuffer]);

    if (outside) {
        GL_CHECKED(glDisable, GL_CULL_FACE);
        GL_CHECKED(glEnable, GL_BLEND);
        GL_CHECKED(glBlendFunc, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        GL_CHECKED(glDisable, GL_DEPTH_TEST);
        GL_CHECKED(glDepthMask, GLboolean(GL_FALSE));
    } else if (glst.blendMode == 7) {
        // A faint additive silhouette.
        GL_CHECKED(glDisable, GL_CULL_FACE);
        GL_CHECKED(glEnable, GL_BLEND);
        // Adds the colour times the constant alpha and keeps the target in full: with glst.alpha
        // 1, a channel of 0.5 over 0.2 gives 0.3 * 0.5 + 0.2 = 0.35.
        GL_CHECKED(glBlendFunc, GL_CONSTANT_ALPHA, GL_ONE);
        GL_CHECKED(glBlendColor, 1, 1, 1, 0.3f * glst.alpha);
        GL_CHECKED(glDisable, GL_DEPTH_TEST);
        GL_CHECKED(glDepthMask, GLboolean(GL_FALSE));
    } else {
        GL_CHECKED(glEnable, GL_CULL_FACE);
        GL_CHECKED(glDisable, GL_BLEND);
        GL_CHECKED(glEnable, GL_DEPTH_TEST);
        GL_CHECKED(glDepthMask, GLboolean(GL_TRUE));
    }
}

void GLList_ObjectVTF::draw(int count, float vBase, float fBase, float invTexWidth, float invTexHeight, HLStyle style,
    const QColor& outline) const
{
    program->setUniformValue("vBase", vBase);
    program->setUniformValue("fBase", fBase);
    program->setUniformValue("invTexWidth", invTexWidth);
    program->setUniformValue("invTexHeight", invTexHeight);
    program->setUniformValue("cScale", qv(cScale));
    program->setUniformValue("cShift", qv(cShift));
    if (style == hlsNone) {
        GL_CHECKED(glDrawArrays, GLenum(mode), 0, count);
        return;
    }
    // Marking pass: the object as usual, its pixels get stencil value 1.
    program->setUniformValue("u_highlighted", 0.0f);
    program->setUniformValue("outLineColor", outline);
    // glClear obeys the stencil mask, so the mask has to be opened before the clear or old marks
    // could survive.
    GL_CHECKED(glStencilMask, 0xFF);
    GL_CHECKED(glClearStencil, 0);
    GL_CHECKED(glClear, GL_STENCIL_BUFFER_BIT);
    GL_CHECKED(glEnable, GL_STENCIL_TEST);
    GL_CHECKED(glStencilFunc, GL_ALWAYS, 1, 0xFF);
    // The mark is written even where the depth test fails, so parts hidden behind something else
    // count as the object too and get no outline drawn across them.
    GL_CHECKED(glStencilOp, GL_REPLACE, GL_REPLACE, GL_REPLACE);
    GL_CHECKED(glDrawArrays, GLenum(mode), 0, count);
    if (style != hlsOutline)
        return;
    // Outline pass: thick triangle edges and corner points, kept only outside the object's own pixels.
    program->setUniformValue("u_highlighted", 1.0f);
    GL_CHECKED(glStencilFunc, GL_NOTEQUAL, 1, 0xFF);
    // A pixel the outline touches gets the mark itself and is rejected from then on. Overlapping
    // edges and points therefore blend into it only once.
    GL_CHECKED(glStencilOp, GL_REPLACE, GL_REPLACE, GL_REPLACE);
    GL_CHECKED(glEnable, GL_BLEND);
    GL_CHECKED(glBlendFunc, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // A width of 0 (no maximum known yet) would be an invalid call.
    const float w = std::max(1.0f, std::min(glst.maxLineWidth, 16.0f));
    GL_CHECKED(glLineWidth, w);
    // One call per triangle, since a single loop over all corners would join neighbouring
    // triangles; count 6 gives loops at 0 and 3.
    for (int i = 0; i < count; i += 3)
        GL_CHECKED(glDrawArrays, GL_LINE_LOOP, i, 3);
    // Points as wide as the lines fill the notches that wide lines leave at the corners.
    setPointSize(w);
    GL_CHECKED(glDrawArrays, GL_POINTS, 0, count);
    GL_CHECKED(glDisable, GL_STENCIL_TEST);
}

void GLList_ObjectVTF::drawEnd()
{
    if (buffers[VertexBuffer].isCreated())
        buffers[VertexBuffer].release();
    GL_CHECKED(glActiveTexture, GL_TEXTURE0);
    if (!_GLST::forcedGLES)
        GL_CHECKED(glDisable, GL_TEXTURE_2D);
}
