/*
 * Uploads vertex data and draws it with the state and shader chosen through glst. An owner fills a
 * list with setBuffer(); draw() turns glst.blendMode into cull, blend and depth state and calls
 * the virtual drawPass(). The subclass versions bind a program by name, set its uniforms and end
 * in GLList::drawPass(), which attaches the buffers and issues the draw call. GL state set on the
 * way stays in force afterwards, so each list depends on its own blend mode or, in mode 0, on what
 * was set before it.
 */
#include "slicer/render/GLList.h"

#include "common/guihelpers.h"
#include "common/utils.h"
#include "slicer/render/GLState.h"
#include "slicer/render/ShaderCache.h"

#include <QColor>
#include <QOpenGLShaderProgram>

#ifndef GL_UNSIGNED_INT_10_10_10_2
#define GL_UNSIGNED_INT_10_10_10_2 0x8036
#endif
#ifndef GL_POLYGON_SMOOTH
#define GL_POLYGON_SMOOTH 0x0B41
#endif

int sizeofGLType(unsigned glType)
{
    switch (glType) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
        return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
        return 2;
    case GL_FLOAT:
    case GL_UNSIGNED_INT_10_10_10_2:
        return 4;
    default:
        raiseError("sizeofGLType(): invalid type");
    }
}

// A QOpenGLBuffer gets its target at construction and is a vertex buffer by default, so the index
// slot is replaced here.
GLList::GLList() { buffers[IndexBuffer] = QOpenGLBuffer(QOpenGLBuffer::IndexBuffer); }

GLList::~GLList() { clear(); }

void GLList::clear()
{
    // With mode 0 nothing is released or reset, elementCount included. An owner therefore sets
    // mode before filling, and a list that holds a count without a mode needs that count zeroed by
    // hand.
    if (mode == 0)
        return;
    for (QOpenGLBuffer& b : buffers)
        b.destroy();
    indexCount = 0;
    mode = 0;
    elementCount = 0;
    program = nullptr;
}

void GLList::setBuffer(char id, const AttrBufferParam& p)
{
    // The order must match enum Buffer, because the position found here is used as the index into
    // buffers, glTypes and components.
    static const char kIds[BufferCount] = {'v', 'c', 'n', 't', 'i'};
    const int index = int(std::find(kIds, kIds + BufferCount, id) - kIds);
    if (index == BufferCount)
        raiseError("GLList::setBuffer() invalid buffer parameter: " + QString(QChar::fromLatin1(id)));
    const int byteCount = p.elementCount * p.components * sizeofGLType(p.glType);
    // Checked before the buffer is touched: replaced first, a later draw would read past its end.
    if (index != IndexBuffer && elementCount != 0 && elementCount != p.elementCount)
        raiseError("GLList::setBuffer() Inconsistent buffer sizes: " + QString::number(elementCount)
            + " != " + QString::number(p.elementCount));

    glTypes[index] = p.glType;
    components[index] = p.components;
    allocBuffer(buffers[index], p.data, byteCount);
    // The first attribute buffer after clear() fixes elementCount and later ones must match it:
    // 300 positions refuse 299 normals. Index entries are counted apart, as their number is
    // independent of the vertices.
    if (index == IndexBuffer)
        indexCount = p.elementCount;
    else
        elementCount = p.elementCount;
}

void GLList::allocBuffer(QOpenGLBuffer& buffer, const void* data, int byteCount)
{
    if (buffer.isCreated())
        buffer.destroy();
    // Set before allocate(), which hands the pattern to GL together with the data.
    buffer.setUsagePattern(QOpenGLBuffer::StaticDraw);
    buffer.create();
    buffer.bind();
    buffer.allocate(data, byteCount);
}

namespace {

void setCapability(GLenum capability, bool on)
{
    if (on)
        GL_CHECKED(glEnable, capability);
    else
        GL_CHECKED(glDisable, capability);
}

// One row of the blend-mode table. Blending with a constant factor also sets the blend colour.
struct BlendState
{
    bool cull;
    bool blend;
    // Read only when blend is true; rows without blending hold 0.
    GLenum source, destination;
    // Needed by rows whose factors use the constant alpha; it loads glst.alpha into the blend
    // colour.
    bool constantAlpha;
    bool depthTest;
    bool depthWrite;
};

void applyBlendState(const BlendState& s, bool polygonSmooth)
{
    setCapability(GL_CULL_FACE, s.cull);
    setCapability(GL_BLEND, s.blend);
    // Polygon smoothing does not exist on OpenGL ES: the call would only log GL_INVALID_ENUM.
    if (polygonSmooth && !_GLST::forcedGLES)
        GL_CHECKED(glEnable, GL_POLYGON_SMOOTH);
    if (s.blend)
        GL_CHECKED(glBlendFunc, s.source, s.destination);
    if (s.constantAlpha)
        GL_CHECKED(glBlendColor, 0, 0, 0, glst.alpha);
    setCapability(GL_DEPTH_TEST, s.depthTest);
    // The mask outlasts this list and also governs depth clears, so depth must be made writable
    // again before the next clear.
    GL_CHECKED(glDepthMask, GLboolean(s.depthWrite ? GL_TRUE : GL_FALSE));
}

} // namespace

void GLList::draw()
{
    // Indexed by glst.blendMode, with the values in the field order of BlendState. Row 1 is the
    // opaque case. Rows 2 and 3 differ only in the depth test, and rows 9 and 10 are equal because
    // mode 10 differs by polygon smoothing, which is passed separately.
    static const BlendState kModes[11] = {
        {}, // 0: state unchanged
        {true, false, 0, 0, false, true, true},
        {true, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false, true, false},
        {true, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false, false, false},
        {false, true, GL_CONSTANT_ALPHA, GL_ONE, true, false, false},
        {false, true, GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA, true, false, false},
        {false, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false, false, false},
        {}, // 7: three passes below
        {true, false, 0, 0, false, false, false},
        {true, true, GL_SRC_ALPHA, GL_ONE, false, false, false},
        {true, true, GL_SRC_ALPHA, GL_ONE, false, false, false},
    };
    const int blendMode = glst.blendMode;
    // Keeps the index inside the eleven rows; a negative mode draws nothing either.
    if (blendMode < 0 || blendMode > 10)
        return;
    if (blendMode == 7) {
        // A see-through look: darken what lies under the geometry to alpha x its colour, add alpha x the
        // geometry's colour, then draw the visible parts opaque over the result.
        applyBlendState({true, true, GL_ZERO, GL_CONSTANT_ALPHA, true, false, false}, false);
        drawPass();
        // With alpha 0.25, a background of 0.8 and geometry of 0.4, the first pass leaves 0.8 x
        // 0.25 = 0.2 and this one makes it 0.2 + 0.25 x 0.4 = 0.3, for a single layer.
        applyBlendState({true, true, GL_CONSTANT_ALPHA, GL_ONE, true, false, false}, false);
        drawPass();
        // The two passes before wrote no depth, so this one is tested against the scene drawn
        // earlier, not against the list's own faces.
        applyBlendState(kModes[1], false);
        drawPass();
        return;
    }
    if (blendMode != 0)
        applyBlendState(kModes[blendMode], blendMode == 10);
    drawPass();
}

void GLList::drawPass()
{
    if (indexCount != 0)
        raiseError("Fatal Error: GLList::drawPass() index buffer not yet implemented.");
    if (mode == 0 || !program)
        return;
    // A drawCount of 0 draws nothing, and 30 draws the first ten triangles of a GL_TRIANGLES list.
    // The value is used as given, so the owner keeps it within elementCount.
    const int n = drawCount >= 0 ? drawCount : elementCount;
    if (n == 0)
        return;
    program->bind();
    // Same order as the first four values of enum Buffer.
    static const char* const kAttributes[4] = {"a_vertex", "a_color", "a_normal", "a_texture1"};
    for (int i = 0; i < 4; ++i)
        setPrgAttrBuf(kAttributes[i], buffers[i], glTypes[i], components[i]);
    GL_CHECKED(glDrawArrays, GLenum(mode), 0, n);
    for (int i = 0; i < 4; ++i)
        if (buffers[i].isCreated())
            buffers[i].release();
}

void GLList::bindPrg(const QString& name)
{
    program = getShaderProgram(name);
    // Bound at once because setUniformValue() writes to the program in use; the subclasses set
    // their uniforms right after this call.
    program->bind();
}

void GLList::setPrgAttrBuf(const char* attribute, QOpenGLBuffer& buffer, unsigned glType, int components) const
{
    if (!buffer.isCreated())
        return;
    // Must come before setAttributeBuffer(), which records the buffer bound at that moment as the
    // attribute's source.
    buffer.bind();
    const int location = program->attributeLocation(attribute);
    // Offset and stride 0 mean tightly packed values. If the shader has no such attribute the
    // location is -1, and Qt skips both calls.
    program->setAttributeBuffer(location, GLenum(glType), 0, components, 0);
    program->enableAttributeArray(location);
}

const QMatrix4x4& GLList::invy()
{
    static const QMatrix4x4 identity;
    static const QMatrix4x4 mirrored(1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return glst.invertY ? mirrored : identity;
}

const QMatrix3x3& GLList::invy3()
{
    static const QMatrix3x3 identity;
    static const float kMirrored[9] = {1, 0, 0, 0, -1, 0, 0, 0, 1};
    static const QMatrix3x3 mirrored(kMirrored);
    return glst.invertY ? mirrored : identity;
}

// Meant for component-wise multiplication: (1, 2, 3) becomes (1, -2, 3).
const QVector3D& GLList::invyv()
{
    static const QVector3D identity(1, 1, 1);
    static const QVector3D mirrored(1, -1, 1);
    return glst.invertY ? mirrored : identity;
}

// ---- Uniforms that the list shaders share, computed from glst ----
namespace {

QVector3D qv(const V3f& v) { return QVector3D(v.x, v.y, v.z); }

void setColor(QOpenGLShaderProgram* prg)
{
    const quint32 rgb = glst.swapRB ? swapRB(glst.color) : glst.color;
    QColor c = QColor::fromRgb(QRgb(rgb & 0xFFFFFF));
    // Opacity comes from glst.alpha alone, as the mask above drops the top byte of the colour. The
    // bounds keep the value in the range QColor accepts.
    c.setAlphaF(qBound(0.0, double(glst.alpha), 1.0));
    prg->setUniformValue("u_color", c);
}

void setMvMvp(QOpenGLShaderProgram* prg)
{
    const M44f mv = glst.m * glst.v;
    // The mirror stands on the left and so acts last, after the model and view transforms; below
    // it acts after the projection.
    prg->setUniformValue("mv_matrix", GLList::invy() * mv.toQMatrix4x4());
    prg->setUniformValue("mvp_matrix", GLList::invy() * (mv * glst.p).toQMatrix4x4());
}

void setMvp(QOpenGLShaderProgram* prg)
{
    prg->setUniformValue("mvp_matrix", GLList::invy() * (glst.m * glst.v * glst.p).toQMatrix4x4());
}

void setLightPos(QOpenGLShaderProgram* prg)
{
    // The light is moved by the view matrix only, so glst.lightPos is a world position. It gets
    // the same mirror as the vertices, or a mirrored image would be lit from the wrong side.
    prg->setUniformValue("ec_light_pos", qv(glst.v.transformProj(glst.lightPos)) * GLList::invyv());
}

// The uniforms of "Ground" and "PhongTex".
void setLitTexturedUniforms(QOpenGLShaderProgram* prg)
{
    setMvMvp(prg);
    prg->setUniformValue("normal_matrix", GLList::invy3() * (glst.m * glst.v).toQMatrix3x3());
    setLightPos(prg);
    setColor(prg);
    prg->setUniformValue("tex_matrix", glst.t.toQMatrix4x4());
    // A sampler uniform takes the number of the texture unit, not the texture's id.
    prg->setUniformValue("texture", 0);
}

} // namespace

void GLList_Color2D::drawPass()
{
    bindPrg("Color2D");
    GLList::drawPass();
}

void GLList_ColorUVTex::drawPass()
{
    bindPrg("ColorUVTex");
    setMvMvp(program);
    setColor(program);
    program->setUniformValue("texture", 0);
    GLList::drawPass();
}

void GLList_Ground::drawPass()
{
    bindPrg("Ground");
    setLitTexturedUniforms(program);
    GLList::drawPass();
}

void GLList_PhongTex::drawPass()
{
    bindPrg("PhongTex");
    setLitTexturedUniforms(program);
    GLList::drawPass();
}

void GLList_Text::drawPass()
{
    // The "vtf" flag selects nothing in the shader; it keeps a desktop program of its own in the cache.
    bindPrg(_GLST::forcedGLES ? "Text" : "Text/vtf");
    setMvp(program);
    program->setUniformValue("texture", 0);
    GLList::drawPass();
}

void GLList_DepthFill::drawPass()
{
    bindPrg("DepthFill");
    program->setUniformValue("texCoord", glst.depthFillTexCoord.x, glst.depthFillTexCoord.y);
    program->setUniformValue("texture", 0);
    GLList::drawPass();
}

void GLList_Phong::drawPass()
{
    // Quantised positions (a vertex buffer of another type than GL_FLOAT) are decoded in the shader.
    const bool compressed = glTypes[VertexBuffer] != GL_FLOAT;
    const QString compr = compressed ? "/compr" : "";
    // Writes to program, so it may be called only after bindPrg() has chosen the new one.
    const auto setDecoding = [&] {
        if (compressed) {
            program->setUniformValue("cShift", qv(cShift));
            program->setUniformValue("cScale", qv(cScale));
        }
    };
    // The outside marking replaces normal shading and returns early, so light, reflection and
    // steepness are not set for it. Values other than 0 and 1 select the circular form.
    if (glst.outsideMode != 0) {
        bindPrg((glst.outsideMode == 1 ? "Outside" : "Outside/circular") + compr);
        program->setUniformValue("invWorkAreaSize", qv(glst.invWorkAreaSize));
        program->setUniformValue("workAreaCenter", qv(glst.workAreaCenter));
        program->setUniformValue("outsideMarkWidth", glst.outsideMarkWidth);
        program->setUniformValue("remainingAlpha", glst.remainingAlpha);
        setDecoding();
        program->setUniformValue("m_matrix", glst.m.toQMatrix4x4());
        setMvp(program);
        setColor(program);
        GLList::drawPass();
        return;
    }

    const bool env = glst.useEnvMap && !glst.offscreenRender;
    // The suffixes are added in a fixed order, so one combination always gives one name: quantised
    // positions with reflection and zuzor give "Phong/compr/env/zuzor".
    QString name = "Phong" + compr;
    if (glst.offscreenRender)
        name += "/depth";
    if (env)
        name += "/env";
    if (glst.zuzor)
        name += "/zuzor";
    if (env)
        glst.bindTex(0, glst.envMapName, true, true, GL_REPEAT);
    bindPrg(name);
    setDecoding();
    program->setUniformValue("m_matrix", glst.m.toQMatrix4x4());
    setMvMvp(program);
    program->setUniformValue("normal_model_matrix", glst.m.toQMatrix3x3());
    // Only the view part of the normal transform carries the mirror; the model part above stays
    // unmirrored.
    program->setUniformValue("normal_view_matrix", invy3() * glst.v.toQMatrix3x3());
    setLightPos(program);
    setColor(program);
    // The fallback of -100 lies far below -1, the lowest Y a unit normal can have.
    program->setUniformValue("steepNormalY", glst.steepNormalY > 0 ? calcSteepnessNormalY(glst.steepNormalY) : -100.0f);
    // The eye sits at the origin of view space, so the inverted view matrix takes that point to
    // the camera's world position: a view that only shifts by (0, 0, -10) gives (0, 0, 10).
    program->setUniformValue("wc_cam_pos", qv(glst.v.inverted().transformProj(V3f(0, 0, 0))) * invyv());
    program->setUniformValue("texture", 0);
    GLList::drawPass();
    if (env)
        glst.unBindTex(0);
}
