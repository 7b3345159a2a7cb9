#pragma once
// Render lists: the one way the slicer's views put geometry on the screen. A list holds vertex, colour,
// normal and texture-coordinate buffers (attributes "a_vertex", "a_color", "a_normal", "a_texture1"), an
// index buffer that is never drawn, the primitive mode and the program of its last pass. draw() sets
// culling, blending and depth from glst.blendMode and calls drawPass(); each subclass stands for one
// shader, binds its program by name and sets its uniforms from glst.
//
// Calling order of an owner: clear(), set mode, setBuffer() per attribute, set the glst fields the shader
// reads and glst.blendMode, draw(); later frames only set glst and draw. Buffers belong to the context that
// was current when they were filled. GUI thread only.

#include "common/TarnVector.h"

#include <QGenericMatrix>
#include <QMatrix4x4>
#include <QOpenGLBuffer>
#include <QString>
#include <QVector3D>

class QOpenGLContext;
class QOpenGLShaderProgram;

// One buffer's content for setBuffer: copied into the GL buffer, not kept.
struct AttrBufferParam
{
    int elementCount = 0; // vertices (or index entries)
    int components = 0; // values per vertex
    unsigned glType = 0; // GL type of each value
    const void* data = nullptr;
};

// Bytes of one value: GL_BYTE, GL_UNSIGNED_BYTE 1; GL_SHORT, GL_UNSIGNED_SHORT 2; GL_FLOAT and
// GL_UNSIGNED_INT_10_10_10_2 4. Any other type (GL_INT included) is the internal error
// "sizeofGLType(): invalid type".
int sizeofGLType(unsigned glType);

class GLList
{
public:
    GLList();
    ~GLList(); // releases the GL buffers when mode is not 0
    GLList(const GLList&) = delete;
    GLList& operator=(const GLList&) = delete;

    int drawCount = -1; // vertices drawPass draws; negative: all elementCount
    V3f cScale; // decoding of quantised positions ("cScale"); set by owners that need it
    V3f cShift; // ("cShift")
    QOpenGLContext* context = nullptr; // where a texture-memory list last began drawing
    QOpenGLShaderProgram* program = nullptr; // of the last pass; owned by the program cache
    int mode = 0; // GL primitive mode; 0 means empty: never drawn, no buffers to release
    int elementCount = 0; // vertices in the attribute buffers, which all agree
    int indexCount = 0; // must stay 0 for drawPass

    void clear(); // releases the GL buffers; the owner sets mode again before refilling

    // Fills the buffer 'v', 'c', 'n', 't' or 'i'. Checked before anything changes, in this order:
    // "GLList::setBuffer() invalid buffer parameter: " + id, sizeofGLType's error, and for attribute
    // buffers "GLList::setBuffer() Inconsistent buffer sizes: " + elementCount + " != " + new count (the
    // old buffer then stays: an owner that changes the vertex count clears the list first).
    void setBuffer(char id, const AttrBufferParam& p);

    // GL state for glst.blendMode, then one drawPass (three for blend mode 7); modes above 10 draw nothing.
    void draw();
    // Binds program, the four attribute buffers and draws them with one glDrawArrays. The program stays
    // bound and the attribute arrays enabled. A filled index buffer is the internal error
    // "Fatal Error: GLList::drawPass() index buffer not yet implemented.", even for an empty list.
    virtual void drawPass();

    void bindPrg(const QString& name); // program = getShaderProgram(name), bound
    // Binds a created buffer to the attribute of that name in program; nothing for a buffer not created.
    void setPrgAttrBuf(const char* attribute, QOpenGLBuffer& buffer, unsigned glType, int components) const;
    static void allocBuffer(QOpenGLBuffer& buffer, const void* data, int byteCount);

    // The Y mirror of image read-back (glst.invertY): identity, or the second row negated.
    static const QMatrix4x4& invy();
    static const QMatrix3x3& invy3();
    static const QVector3D& invyv();

protected:
    enum Buffer { VertexBuffer, ColorBuffer, NormalBuffer, TexCoordBuffer, IndexBuffer, BufferCount };
    QOpenGLBuffer buffers[BufferCount];
    unsigned glTypes[BufferCount] = {0x1406, 0x1406, 0x1406, 0x1406, 0x1404}; // GL_FLOAT x 4, GL_INT
    int components[BufferCount] = {3, 3, 3, 2, 1};
};

// Lit meshes: "Phong" with "/depth" (off-screen depth digits), "/env" (environment reflection, not with
// depth) and "/zuzor"; with glst.outsideMode the outside marking "Outside" or "Outside/circular".
class GLList_Phong : public GLList
{
public:
    virtual ~GLList_Phong() = default;
    void drawPass() override;
};

class GLList_PhongTex : public GLList // lit, textured meshes; the caller binds the texture to unit 0
{
public:
    void drawPass() override;
};

class GLList_Color2D : public GLList // vertex colours at clip-space positions, no matrix
{
public:
    void drawPass() override;
};

class GLList_ColorUVTex : public GLList // texel times glst.color; the caller binds the texture to unit 0
{
public:
    void drawPass() override;
};

class GLList_Ground : public GLList // lit, textured ground fading with distance from the texture origin
{
public:
    void drawPass() override;
};

// Overlay text: "a_vertex" holds position (x, y) and atlas coordinate (z, w); black texels are dropped.
class GLList_Text : public GLList
{
public:
    void drawPass() override;
};

// Depth read-back on OpenGL ES: the texture at glst.depthFillTexCoord as base-256 digits.
class GLList_DepthFill : public GLList
{
public:
    void drawPass() override;
};
