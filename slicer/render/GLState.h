#pragma once
// The GL state that all views of the slicer share: the current context's functions, the matrices with
// their stacks, the drawing parameters that render lists read instead of taking them as arguments, and the
// registry of named textures.
//
// Callers write the fields immediately before the drawing that reads them; drawing functions leave them
// as last set. GUI thread only; no locks.

#include "common/TarnVector.h"
#include "slicer/geometry/M44f.h"
#include "slicer/render/GL.h"
#include "slicer/render/GlFont.h"

#include <QList>
#include <QString>
#include <QVector>

class QOpenGLContext;
class QOpenGLFunctions;

class _GLST
{
public:
    _GLST();
    ~_GLST(); // clears functions first, so the textures released here make no GL call
    _GLST(const _GLST&) = delete;
    _GLST& operator=(const _GLST&) = delete;

    QOpenGLFunctions* functions = nullptr; // of the current context; every GL call goes through it
    QOpenGLContext* mainContext = nullptr; // the main view's context, which off-screen contexts share with
    bool invertY = false; // draw upside down (image read-back); render lists mirror Y
    bool swapRB = false; // exchange red and blue in colours and file textures (image read-back)
    M44f m, v, p, t; // model, view, projection, texture
    V3f lightPos; // world coordinates; shaders get it in eye coordinates
    quint32 color = 0xFFFFFF; // 0xRRGGBB
    float alpha = 1;
    float steepNormalY = 0; // degrees; 0 or less switches the steep-face tint off
    V2f depthFillTexCoord; // texel centre the depth-fill list samples
    int outsideMode = 0; // 0 off, 1 rectangular bed, 2 circular bed
    float outsideMarkWidth = 0;
    V3f invWorkAreaSize; // 1 / extent of the printer's clipping box per axis
    V3f workAreaCenter = V3f(100, 0, 50); // centre of the printer's clipping box
    float remainingAlpha = 0;
    int blendMode = 0; // 0 to 10, see GLList::draw
    bool useEnvMap = false;
    QString envMapName;
    bool offscreenRender = false;
    bool zuzor = false;
    float maxLineWidth = 0;
    int selectedToolHead = -1; // -1 all
    int saturatedSegTypes = -1; // bit n = segment type n
    QVector<M44f> pStack, vStack, mStack, tStack;
    QList<Texture*> textures; // owned, in order of creation
    bool glUsed = false; // raised by every GL error check, never lowered
    GlFont font; // the overlay painter of the main view

    static bool hasShader4; // the context offers GL_EXT_gpu_shader4
    static bool forcedGLES; // "Legacy" rendering (OpenGL ES 2): no texture enabling, ES shader prefix

    // Matrix letters 'm', 'v', 'p', 't'; any other is an internal error ("pushMatrix() invalid mId",
    // "popMatrix() invalid mId"). Popping an empty stack is an internal error and leaves the matrix as is.
    void pushMatrix(char mId);
    void popMatrix(char mId);

    // Matrices, stacks and drawing fields back to their initial values; functions, contexts, the outside
    // marking values other than outsideMode, zuzor, maxLineWidth, the registry and glUsed stay.
    void reset();

    // The entry of name and group (made when missing). A file texture has one entry per swapRB value;
    // a custom entry serves both.
    Texture* findAddTex(const QString& name, const QString& group = QString());
    void bindTex(
        int slot, const QString& name, bool mipmap, bool linear, unsigned wrap, const QString& group = QString());
    void unBindTex(int slot); // "unBindTex() slot out of range" outside 0 to 7
    // Replaces every texture of the name by one made from raw pixels.
    void createCustomTex(int slot, const QString& name, int width, int height, const QByteArray& format, void* pixels);
    void deleteTex(const QString& name); // every entry of exactly that name
    void deleteTexWithPrefix(const QString& text); // every entry whose name contains the text; "" deletes all
    void flipFrontFace();

private:
    M44f* matrix(char mId, QVector<M44f>** stack);
};

extern _GLST glst;

// One GL call through glst.functions followed by its error check: GL_CHECKED(glEnable, GL_BLEND).
#define GL_CHECKED(fn, ...) (glst.functions->fn(__VA_ARGS__), gl.chkError(#fn))
