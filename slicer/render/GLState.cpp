/*
 * Keeps the GL state that views and render lists share, and owns the registry of named textures.
 * Matrices are addressed by a letter that matrix() turns into the matrix and its stack, so push
 * and pop work through one lookup. Textures enter the registry through findAddTex or
 * createCustomTex and leave it by name or with this object.
 */
#include "slicer/render/GLState.h"

#include "common/utils.h"

#include <QOpenGLFunctions>

_GLST glst;

bool _GLST::hasShader4 = false;
bool _GLST::forcedGLES = false;

_GLST::_GLST() { reset(); }

_GLST::~_GLST()
{
    functions = nullptr;
    qDeleteAll(textures);
    textures.clear();
}

void _GLST::reset()
{
    m = v = p = t = identityM44f();
    mStack.clear();
    vStack.clear();
    pStack.clear();
    tStack.clear();
    invertY = false;
    swapRB = false;
    lightPos = V3f(0, 0, 0);
    color = 0xFFFFFF;
    alpha = 1;
    steepNormalY = 0;
    depthFillTexCoord = V2f(0, 0);
    outsideMode = 0;
    blendMode = 0;
    useEnvMap = false;
    envMapName.clear();
    offscreenRender = false;
    selectedToolHead = -1;
    saturatedSegTypes = -1;
}

// An unknown letter yields null and leaves *stack unset; both callers check the result before they
// touch the stack.
M44f* _GLST::matrix(char mId, QVector<M44f>** stack)
{
    switch (mId) {
    case 'm':
        *stack = &mStack;
        return &m;
    case 'v':
        *stack = &vStack;
        return &v;
    case 'p':
        *stack = &pStack;
        return &p;
    case 't':
        *stack = &tStack;
        return &t;
    default:
        return nullptr;
    }
}

void _GLST::pushMatrix(char mId)
{
    QVector<M44f>* stack = nullptr;
    const M44f* current = matrix(mId, &stack);
    if (!current)
        raiseError("pushMatrix() invalid mId");
    stack->append(*current);
}

void _GLST::popMatrix(char mId)
{
    QVector<M44f>* stack = nullptr;
    M44f* current = matrix(mId, &stack);
    if (!current)
        raiseError("popMatrix() invalid mId");
    // Unpaired pops are caller faults; failing keeps the matrix the drawing expects instead of reading
    // past the stack.
    if (stack->isEmpty())
        raiseError("popMatrix() matrix stack is empty");
    *current = stack->last();
    stack->removeLast();
}

Texture* _GLST::findAddTex(const QString& name, const QString& group)
{
    // A file texture made with the other swapRB value is passed over, so switching swapRB leads to
    // a second entry beside the first rather than a texture with exchanged colours.
    for (Texture* tex : qAsConst(textures))
        if (tex->name == name && tex->group == group && (tex->custom || tex->swapRB == swapRB))
            return tex;
    auto* tex = new Texture;
    tex->name = name;
    tex->swapRB = swapRB;
    textures.append(tex);
    return tex;
}

void _GLST::bindTex(int slot, const QString& name, bool mipmap, bool linear, unsigned wrap, const QString& group)
{
    findAddTex(name, group)->bind(slot, mipmap, linear, wrap);
}

void _GLST::unBindTex(int slot)
{
    if (slot < 0 || slot > 7)
        raiseError("unBindTex() slot out of range");
    GL_CHECKED(glActiveTexture, GLenum(GL_TEXTURE0 + slot));
    if (!forcedGLES)
        GL_CHECKED(glDisable, GL_TEXTURE_2D);
}

void _GLST::createCustomTex(
    int slot, const QString& name, int width, int height, const QByteArray& format, void* pixels)
{
    // Older entries go first: findAddTex returns the first match, so a leftover would hide the new
    // texture.
    deleteTex(name);
    auto* tex = new Texture;
    tex->name = name;
    // Registered before creation, so that the list owns it even if createCustom fails.
    textures.append(tex);
    tex->createCustom(slot, width, height, format, pixels);
}

namespace {

// From the last entry to the first, so that removing keeps the remaining indices valid.
template <class Pred> void deleteTexturesIf(QList<Texture*>& textures, Pred pred)
{
    for (int i = textures.size() - 1; i >= 0; --i)
        if (pred(textures[i]->name))
            delete textures.takeAt(i);
}

} // namespace

void _GLST::deleteTex(const QString& name)
{
    deleteTexturesIf(textures, [&](const QString& n) { return n == name; });
}

void _GLST::deleteTexWithPrefix(const QString& text)
{
    // Matches anywhere in the name, not just at its start: "font" also removes "my_font".
    deleteTexturesIf(textures, [&](const QString& n) { return n.contains(text); });
}

void _GLST::flipFrontFace()
{
    // Asks GL for the current winding instead of keeping a copy, so two calls in a row restore
    // what was there.
    GLint face = GL_CCW;
    GL_CHECKED(glGetIntegerv, GL_FRONT_FACE, &face);
    GL_CHECKED(glFrontFace, face == GL_CW ? GL_CCW : GL_CW);
}
