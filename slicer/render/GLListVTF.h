#pragma once
// Render lists that read their geometry from textures (vertex texture fetch). Their vertex buffer only
// numbers corners; the owner drives each frame with drawBegin, per chunk draw, and drawEnd. Neither list is
// ever drawn through GLList::draw: drawPass() fails.

#include "slicer/model/Faces.h"
#include "slicer/render/GLList.h"

#include <QByteArray>
#include <QColor>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QVector>

// The matrix times a column vector.
QVector3D operator*(const QGenericMatrix<3, 3, float>& m, const QVector3D& v);

// G-code moves from texture memory: "GCodeVTF" draws each move as a ray-cast capsule, "GCodeVTF/simple"
// as a flat ribbon turned to the camera. The owner fills the vertex buffer with the corner stream (for
// 16 384 moves the values k, k + 0.25, k + 0.5, k + 0.75), mode GL_TRIANGLE_STRIP, and per frame calls
// drawBegin, setClipPlane, then per run bind and draw per chunk of at most 16 384 moves, then drawEnd.
class GLList_GCodeVTF : public GLList
{
public:
    // Per context and program name, the palette functions its program was built with: a new palette
    // rebuilds the program in every context that draws it.
    QMap<QPair<quintptr, QString>, QByteArray> lastPalette;
    // Contexts where the capsule program cannot be built (OpenGL ES 2): they draw ribbons.
    QSet<quintptr> capsuleFailed;

    using GLList::draw;
    void drawPass() override; // "GLList_GCodeVTF is a custom shader. drawPass() is disabled."

    // mix: the colouring weights of segment type, extrusion rate, tool head and feed rate, then the
    // stripe amount. The palette text defines palette_SegType, palette_ExtrusionRate, palette_ToolHead
    // and palette_FeedRate (float -> vec4). A capsule program that fails to build is replaced by the
    // ribbon program of that context, logged once.
    void drawBegin(const QString& name, const QByteArray& palette, int texMemSize, const QVector<float>& mix,
        float frAdd, float frMul, float feedRateShift, bool showTravel, bool allGrey, float fadeToGrey);
    // Model coordinates; the part on the negative side of the normal is cut away.
    void setClipPlane(bool enabled, const V3f& normal, const V3f& point) const;
    // count = 4 x moves; base = unit of the first record in the bound block texture; baseFr = byte offset
    // of its feed entry.
    void draw(int count, int base, int baseFr, const V3f& scale, const V3f& shift) const;
    void drawEnd();
    bool isInCurrentContext() const;

private:
    void bindProgram(const QString& name, const QByteArray& palette, int texMemSize);
};

// Meshes packed into 2048 x 2048 textures, drawn by "ObjectVTF" with "/outside" (glst.outsideMode), else
// "/env" (glst.useEnvMap) and "/zuzor" (glst.zuzor). The vertex buffer holds the corner stream (for face f
// the values f, f + 0.25, f + 0.5), mode GL_TRIANGLES; cScale and cShift are the mesh's decoding. Per mesh:
// drawBegin, per chunk (its packed texture bound to unit 1) draw, then drawEnd.
class GLList_ObjectVTF : public GLList
{
public:
    using GLList::draw;
    void drawPass() override; // "GLList_ObjectVTF is a custom shader. drawPass() is disabled."

    void drawBegin(const QString& name, HLStyle style);
    // count = 3 x faces; vBase and fBase are the texels where the chunk's vertices and faces begin. A style
    // other than 0 marks the object in the stencil buffer; style 1 then draws the band of the outline colour
    // around it (blending stays on); other styles leave the stencil test enabled.
    void draw(int count, float vBase, float fBase, float invTexWidth, float invTexHeight, HLStyle style,
        const QColor& outline) const;
    void drawEnd();
};
