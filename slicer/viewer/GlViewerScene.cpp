// One frame of the main 3D view: background, bed and work area, the objects in the style of the edit
// mode, selection box and axes, markers, section-plane handle, support bars, the G-code with the print
// heads and their caption, pause planes, and the overlay; and the lean G-code scene of off-screen images.

#include "common/values.h"
#include "slicer/model/SimpleGeometry.h"
#include "slicer/render/GL.h"
#include "slicer/render/GLList.h"
#include "slicer/render/GLState.h"
#include "slicer/render/Scene.h"
#include "slicer/viewer/GlViewer.h"
#include "slicer/viewer/ZVPausedLayerSlider.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

namespace {

// A mesh made for this frame only; nothing shows at alpha 0.
void drawTemp(Faces mesh)
{
    if (glst.alpha == 0)
        return;
    GLList_Phong list;
    mesh.draw(list, false);
}

float largestExtent(const TarnAABBox3& box)
{
    const V3f s = box.max - box.min;
    return std::max(s.x, std::max(s.y, s.z));
}

QString glString(GLenum name)
{
    // glGetString returns null when it fails, for example without a current context, so the null
    // case is turned into an empty text before Qt sees it.
    const auto* s = reinterpret_cast<const char*>(glst.functions->glGetString(name));
    gl.chkError("glGetString");
    return QString::fromLatin1(s ? s : "");
}

// A vertical mirror reverses the order in which a triangle's corners run on screen. With invertY
// set, clockwise faces therefore count as front faces; otherwise the picture would show the
// insides of the meshes. Both scene functions call this before they draw, so an off-screen image
// leaves no wrong setting for the next frame.
void setFrontFace(bool offscreen)
{
    glst.invertY = offscreen;
    glst.swapRB = offscreen;
    GL_CHECKED(glFrontFace, offscreen ? GL_CW : GL_CCW);
}

} // namespace

// The length of the move decides which lines appear. The feed rate is divided by 60, so 3000 shows
// as 50.0 mm/s. A move of 10 mm that extrudes 0.4 gives 0.040 mm/mm. Extrusion without movement
// has no length to divide by and is shown as an amount in mm, negative values included; a move
// with negative extrusion gets no E line.
QString headCaption(const HeadInfo& info)
{
    const auto fixed = [](double v, int decimals) { return QString::number(v, 'f', decimals); };
    const V3f d(info.move[0], info.move[1], info.move[2]);
    const float len = d.len();
    QStringList lines;
    lines << "#@16X" + fixed(info.position[0], 3) + " #@16Y" + fixed(info.position[1], 3);
    lines << "#@12Z: \t" + fixed(info.position[2], 3) + " mm";
    if (len > 0) {
        lines << "#@36Len#@4: \t" + fixed(len, 3) + " mm";
        lines << "#@15F: \t" + fixed(info.feedRate / 60, 1) + " mm/s";
    }
    if (info.extrusion > 0 && len > 0)
        lines << "#@14E: \t" + fixed(info.extrusion / len, 3) + " mm/mm";
    if (info.extrusion != 0 && len == 0)
        lines << "d#@14E: \t" + fixed(info.extrusion, 2) + " mm";
    return lines.join('\n');
}

// Control leaves early in two cases: without a project or main window the view is only cleared,
// and with offscreenRender set drawSceneDepthPass replaces the whole picture. Otherwise the edit
// mode picks the content, and the camera path, pause planes and overlay follow on top.
void GlViewer::drawScene(bool offscreen, bool overlays)
{
    // The first frame only starts the timer, so its dt is close to zero. Later frames measure the
    // gap since the previous one, and a gap above 2 seconds is reported as idle time.
    if (!sceneTimer.isValid())
        sceneTimer.start();
    const double dt = sceneTimer.nsecsElapsed() * 1e-9;
    sceneTimer.restart();
    if (dt > 2 && mainWindow)
        mainWindow->addIdleTime(dt);
    // The strings can be read only once the GL functions exist, so this waits for the first frame
    // that has them. The flag keeps it from running again on later frames.
    if (!glInfoBuilt && glst.functions) {
        glInfoBuilt = true;
        const QString text = "GL isES: " + QString::number(_GLST::forcedGLES ? 1 : 0) + "\r\n"
            + "GL ver: " + glString(GL_VERSION) + "\r\n" + "GLSL ver: " + glString(GL_SHADING_LANGUAGE_VERSION) + "\r\n"
            + "GL vendor: " + glString(GL_VENDOR) + "\r\n";
        if (mainWindow)
            mainWindow->setGLInformation(text);
    }
    if (!project || !mainWindow) {
        // The widget keeps its pixels between frames: an empty view must not show the last scene.
        if (glst.functions)
            GL_CHECKED(glClear, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        return;
    }
    const ViewerOptions options = mainWindow->viewerOptions();
    const PrinterPreset& preset = printerPresetInForce(*mainWindow);
    project->showBackFaces = options.showBackFaces;
    setFrontFace(offscreen);
    const int w = viewWidth();
    const int h = viewHeight();

    if (glst.offscreenRender) {
        drawSceneDepthPass(w, h);
        return;
    }

    glst.useEnvMap = true;
    glst.envMapName = "skydome.jpg";
    // Both texts belong to one frame. drawOverGCodeMoves fills headInfoText again only while a
    // valid line is shown, so without this a caption would outlive its head.
    headInfoText.clear();
    drawingText.clear();
    // When drawKeptGCodeScene returns true, background and moves are not drawn again; only the
    // heads and the section plane go on top. An off-screen image never takes this path.
    if (editMode == emGCode && !offscreen && drawKeptGCodeScene(preset, options)) {
        drawOverGCodeMoves(preset);
    } else {
        drawGCodeBackground(preset, w, h);
        // The comparison depends on the order of the enum: a mode placed at or before emDual is
        // drawn by drawObjectModes without further changes here.
        if (editMode <= emDual)
            drawObjectModes(preset, options);
        else if (editMode == emSupport)
            drawSupportEditor(options);
        if (editMode == emGCode)
            drawGCodeView(preset, options);
    }
    if (mainWindow->isKeyFramesVisible())
        mainWindow->drawCameraPath();
    if (screenId == 2)
        drawPausePlanes(preset);

    QElapsedTimer overlayTimer;
    overlayTimer.start();
    if (overlays)
        drawOverlay();
    // Nanoseconds divided by 1000 give microseconds: 2500000 ns are stored as 2500.
    overlayTime = int(overlayTimer.nsecsElapsed() / 1000);
    drawResetState();
}

// What is drawn here has to match the visible scene, since it stands for what lies under the
// pointer. A change to the layers, line range or object kinds in drawGCodeMoves or drawObjectModes
// usually needs its counterpart here.
void GlViewer::drawSceneDepthPass(int width, int height)
{
    const PrinterPreset& preset = printerPresetInForce(*mainWindow);
    const int x = mouse.current.x, y = mouse.current.y;
    // The rectangle from x, y to x + 1, y + 1 is the single pixel under the pointer.
    camera.glSetupCamera_animated(width, height, 7500, true, x, y, x + 1, y + 1);
    glst.useEnvMap = false;
    GL_CHECKED(glClearColor, 1, 1, 1, 1);
    GL_CHECKED(glClear, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glst.blendMode = 1;
    glst.color = 0xFFFFFF;
    glst.alpha = 1;
    drawBed(preset, QString());
    if (editMode == emGCode) {
        if (GCodeDrawer* drawer = mainWindow->gcodeDrawer()) {
            // Without a shown line the range stays 0 to -1, the same pair drawGCodeMoves and the
            // off-screen image pass.
            int first = 0, last = -1;
            if (mainWindow->gcodeLineShown())
                mainWindow->gcodeTopLineRange(first, last);
            drawer->draw(mainWindow->gcodeBottomLayer(), mainWindow->gcodeTopLayer(), first, last, preset,
                mainWindow->gcodeViewFlags().showTravel, false);
        }
        return;
    }
    // The flag lives in the project and outlasts this call, so it is set just for the objects and
    // cleared before the support bars are drawn. The condition is the same as in drawObjectModes.
    project->ghostPass = (mouseOp == 2 || mouseOp == 5) && (mouse.current.modifiers & Qt::AltModifier);
    project->draw(mouseOp == 8 ? 'q' : 'o', dsOpaque, 1.0f);
    project->ghostPass = false;
    if (editMode == emSupport)
        project->draw('s', dsOpaque, 1.0f);
}

// A width of zero or less switches the marks off. Colour and alpha stay changed afterwards, so
// whatever is drawn next has to set its own.
void GlViewer::drawOutsideMarks(const PrinterPreset& preset, const ViewerOptions& options)
{
    if (options.outsideMarkWidth <= 0)
        return;
    glst.color = 0xFF1015;
    glst.alpha = 0.7f;
    project->drawOutside(preset, calcOutsideMarkWidth(), options.remainingAlpha);
}

// The shading state is global. useEnvMap is saved and put back and zuzor is switched off at the
// end, so a return added in between would carry the editor's look into later drawing.
void GlViewer::drawObjectModes(const PrinterPreset& preset, const ViewerOptions& options)
{
    const bool savedEnv = glst.useEnvMap;
    glst.useEnvMap = options.editorEnvMap;
    glst.zuzor = options.zuzorShader;
    // In operation 8 the 'q' and 'p' kinds replace the normal objects, and the copies for a second
    // extruder are left out.
    if (mouseOp == 8) {
        project->draw('q', dsOpaque, 1.0f);
        project->draw('p', dsAddConstAlpha, 0.3f);
    } else {
        project->ghostPass = (mouseOp == 2 || mouseOp == 5) && (mouse.current.modifiers & Qt::AltModifier);
        if (options.transparentObjects)
            project->draw('o', dsGhost, 0.5f);
        else
            project->draw('o', dsOpaque, 1.0f);
        // The second head's copy is the same set of objects under another matrix. Parallel mode
        // shifts it along x; mirror mode negates x, so a point at x = 30 appears at x = -30.
        if (preset.dualExtruder) {
            if (preset.dualMode == PrinterPreset::ParallelMode) {
                project->drawTransformed(mTranslation(V3f(preset.parallelCopyShift(), 0, 0)));
            } else if (preset.dualMode == PrinterPreset::MirrorMode) {
                M44f mirror = identityM44f();
                mirror.e[0] = -1;
                project->drawTransformed(mirror);
            }
        }
    }
    // This stands after both branches so that the marks and support bars below are not drawn as
    // part of the ghost pass.
    project->ghostPass = false;
    drawOutsideMarks(preset, options);
    project->draw('s', dsAlpha, 0.2f);
    if (project->hasSelection())
        drawSelection();

    // The face a drop or a cut would use, as an arrow along its normal.
    const int mods = mouse.current.modifiers;
    // Operation 8 shows the arrow even when the pointer is over nothing, and Alt hides it. The
    // bisect arrow is stricter: it needs no modifier at all and a hit in both underMouse and
    // objHit.
    const bool dropArrow = editMode == emDrop && (underMouse.index >= 0 || objHit.index >= 0 || mouseOp == 8)
        && !(mods & Qt::AltModifier);
    const bool bisectArrow
        = editMode == emBisect && mods == Qt::NoModifier && underMouse.index >= 0 && objHit.index >= 0;
    if (dropArrow || bisectArrow) {
        glst.color = 0x0090B0;
        glst.alpha = 1;
        glst.blendMode = 1;
        drawTemp(SimpleGeometry::arrow(underMouse.point, underMouse.point + underMouse.normal * 5, 0.5f));
    }
    drawSectionPlane();
    glst.useEnvMap = savedEnv;
    glst.zuzor = false;
}

// The steepness value applies to the objects and their outside marks only. It is set back to 0
// before the bars, which would otherwise be shaded by slope too.
void GlViewer::drawSupportEditor(const ViewerOptions& options)
{
    const bool savedEnv = glst.useEnvMap;
    glst.zuzor = options.zuzorShader;
    glst.useEnvMap = options.editorEnvMap;
    glst.steepNormalY = mainWindow->steepnessDeg();
    project->draw('o', dsOpaque, 1.0f);
    drawOutsideMarks(printerPresetInForce(*mainWindow), options);
    glst.steepNormalY = 0;
    project->draw('s', dsOpaque, 1.0f);
    // The ghost is the bar that handleMouseSupportEditing last cast. Its colour turns from green
    // to red when ghostRefused says a release would not create it.
    if (ghostValid) {
        glst.color = rgbLerp(ghostRefused ? 0xFF6040 : 0xC0FF30, 0x000000, 128);
        glst.alpha = 0.5f;
        glst.blendMode = 4;
        ghostSupport.draw();
    }
    glst.useEnvMap = savedEnv;
    glst.zuzor = false;
}

void GlViewer::drawSelection()
{
    const bool rotScale = mouseOp == 3 || mouseOp == 4 || mouseOp == 6 || mouseOp == 7;
    // In the operations listed above, the box taken at the start is drawn through mCurrent, so it
    // turns and stretches with the selection. Bounds measured anew would stay parallel to the axes
    // and change size during a turn.
    const TarnAABBox3 box = rotScale ? opStartBounds : project->selectionBounds();
    glst.pushMatrix('m');
    glst.m = glst.m * (rotScale ? mCurrent : identityM44f());
    glst.color = 0xFFFFFF;
    glst.alpha = 0.2f;
    glst.blendMode = 4;
    drawTemp(SimpleGeometry::box(box));
    glst.popMatrix('m');

    M44f A = selectionAxes();
    if (A.isNull())
        return;
    A = A * (rotScale ? mCurrent : identityM44f());
    // Elements 12 to 14 of the matrix hold its translation, which is the common foot of the three
    // arrows; elements 0 to 2, 4 to 6 and 8 to 10 are their directions.
    const V3f o(A.e[12], A.e[13], A.e[14]);
    // The arrows take 0.6 of the largest extent, capped at 20. A selection 10 wide gets arrows of
    // length 6 and radius 0.3; one 100 wide gets 20 and 1.
    const float s = std::min(20.0f, 0.6f * largestExtent(project->selectionBounds()));
    const float radius = s / 20;
    // Operation 7 keeps the length stored before it began, so the arrows do not follow bounds that
    // change during the drag.
    if (mouseOp != 7)
        selAxisSize = s;
    const float length = selAxisSize;
    // An active axis comes first, then the axis of a running operation 2 to 7, and only then the
    // hovered one. Passing over another arrow in mid-drag thus does not move the highlight.
    const int highlighted = activeAxis >= 0 ? activeAxis : (mouseOp >= 2 && mouseOp <= 7 ? opAxis : selAxisHover);
    const quint32 bases[3] = {0xDF0040, 0x40DF00, 0x0040DF};
    for (int i = 0; i < 3; ++i) {
        const V3f axis(A.e[i * 4], A.e[i * 4 + 1], A.e[i * 4 + 2]);
        glst.color = i == highlighted ? rgbLerp(bases[i], 0xFFFFFF, 192) : bases[i];
        glst.alpha = 0.65f;
        glst.blendMode = 7;
        drawTemp(SimpleGeometry::arrow(o, o + axis * length, radius));
    }
}

void GlViewer::drawSectionPlane()
{
    if (mainWindow->sectionPlaneEnabled() && !mainWindow->sectionPlaneHidden())
        mainWindow->sectionPlaneAnimated().draw(clipPlaneSize(), clipHandleHover, mainWindow->sectionGizmoOpacity());
}

void GlViewer::drawGCodeBackground(const PrinterPreset& preset, int width, int height)
{
    // Sky and ground reach out to 15000, beyond the 7500 used for the rest, so they get a wider
    // camera setup of their own. The second setup must come after them, because everything drawn
    // later in the frame relies on it.
    camera.glSetupCamera_animated(width, height, 25000);
    if (noBackground) {
        GL_CHECKED(glClearColor, 0, 0, 0, 1);
        GL_CHECKED(glClear, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else {
        GL_CHECKED(glClear, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        drawSkyDome(15000, QString());
        drawGround(15000, 0xFFFFFF, QString());
    }
    camera.glSetupCamera_animated(width, height, 7500);
    if (!noBackground)
        drawWorkArea(preset, bedColor_animated(), mainWindow->printerIcon(), QString());
}

void GlViewer::drawGCodeView(const PrinterPreset& preset, const ViewerOptions& options)
{
    drawGCodeMoves(preset, options, true);
    drawOverGCodeMoves(preset);
}

// Marker and moves can be asked for separately.
void GlViewer::drawGCodeMoves(const PrinterPreset& preset, const ViewerOptions& options, bool marker, bool moves)
{
    // The G-code origin as a small white corner.
    glst.color = 0xFFFFFF;
    glst.alpha = 1;
    glst.blendMode = 4;
    if (marker) {
        glst.pushMatrix('m');
        glst.m = glst.m * preset.getMatrix(0);
        Faces corner;
        // The triangle has two sides of 10 along x and z, so it lies flat on the bed at the G-code
        // origin, y being the height in this view.
        corner.faces.append(Face {V3f(0, 0, 0), V3f(10, 0, 0), V3f(0, 0, 10), V3f(0, 0, 0)});
        drawTemp(corner);
        glst.popMatrix('m');
    }

    if (!moves)
        return;
    const bool savedEnv = glst.useEnvMap;
    glst.useEnvMap = options.gcodeEnvMap;
    if (GCodeDrawer* drawer = mainWindow->gcodeDrawer()) {
        int first = 0, last = -1;
        if (mainWindow->gcodeLineShown())
            mainWindow->gcodeTopLineRange(first, last);
        // A true result from the drawer asks the widget for another paint.
        if (drawer->draw(mainWindow->gcodeBottomLayer(), mainWindow->gcodeTopLayer(), first, last, preset,
                mainWindow->gcodeViewFlags().showTravel, false))
            paintBox->update();
    }
    glst.useEnvMap = savedEnv;
}

// Both the freshly drawn and the kept G-code scene end here, so anything that changes with the
// shown line belongs in this function.
void GlViewer::drawOverGCodeMoves(const PrinterPreset& preset)
{
    const bool lineShown = mainWindow->gcodeLineShown();
    if (lineShown) {
        const HeadInfo info = mainWindow->headInfo();
        if (info.valid) {
            drawHeads(preset, info, viewWidth(), viewHeight());
            headInfoText = headCaption(info);
        }
    }
    drawSectionPlane();
}

void GlViewer::drawHeads(const PrinterPreset& preset, const HeadInfo& info, int width, int height)
{
    // G-code has its height in Z and the view has it in y, so the last two values change places: a
    // position of 10, 20, 0.3 becomes 10, 0.3, 20.
    const V3f v(info.position[0], info.position[2], info.position[1]);
    const V3f p0 = preset.getMatrix(0).transformNoProj(v);
    if (!preset.canDrawDualHead()) {
        drawHead(p0, 0.5f, 0, QString());
    } else {
        GCodeDrawer* drawer = mainWindow->gcodeDrawer();
        // Without a drawer, head 0 counts as current and head 1 as parked.
        const int current = drawer ? drawer->currentToolHead() : 0;
        const int parking = drawer ? drawer->parkingToolHead() : 1;
        V3f p1 = preset.getMatrix(1).transformNoProj(v);
        if (preset.hasParkinghead())
            p1.x = preset.getParkingX(parking);
        if (!(p0 == p1)) {
            drawHead(p0, 0.5f, current + 1, QString());
            drawHead(p1, 0.5f, parking + 1, QString());
        } else {
            // Both heads would be drawn inside each other here. The parked head keeps the point
            // and the current one moves to the parking x of the other index: with parking at 1,
            // that is getParkingX(0).
            p1.x = preset.getParkingX(1 - parking);
            drawHead(p1, 0.5f, current + 1, QString());
            drawHead(p0, 0.5f, parking + 1, QString());
        }
    }
    // The product uses the matrices in force, so the scene's camera must still be set up.
    // Projected x and y run from -1 to 1: in a view 800 wide, x = 0 gives pixel 400. Window rows
    // count downwards, hence 1 - n.y. A z of 1 or more lies past the far plane or behind the
    // camera.
    const V3f n = (glst.m * glst.v * glst.p).transformProj(p0);
    headOnScreen = n.z < 1;
    headScreenPos[0] = int(std::lround((n.x + 1) * 0.5f * float(width)));
    headScreenPos[1] = int(std::lround((1 - n.y) * 0.5f * float(height)));
}

void GlViewer::drawPausePlanes(const PrinterPreset& preset)
{
    ZVPausedLayerSlider* slider = mainWindow->pauseSlider();
    GCodeDrawer* drawer = mainWindow->gcodeDrawer();
    if (!slider || !drawer)
        return;
    float box[6];
    drawer->bounds(box);
    const M44f m = preset.getMatrix(0);
    // Starting from zero makes the rectangle always include the origin: corners at x = 50 and x =
    // 100 give 0 to 100. Only x and z are used, as the planes are measured across the bed.
    TarnVector2T<float> lo(0, 0), hi(0, 0);
    for (const V3f& corner : {V3f(box[0], box[1], box[2]), V3f(box[3], box[4], box[5])}) {
        // The matrix may mirror an axis and swap which corner is the lower one, so each corner is
        // tested against both limits.
        const V3f p = m.transformProj(corner);
        lo.x = std::min(lo.x, p.x);
        lo.y = std::min(lo.y, p.z);
        hi.x = std::max(hi.x, p.x);
        hi.y = std::max(hi.y, p.z);
    }
    slider->drawPausedPlanes(lo, hi);
}

// ---- Off-screen G-code images ----

void GlViewer::drawSceneGCode(
    bool offscreen, int width, int height, GCodeDrawer& drawer, const IntersectSettings&, int topLayer, V3f headPos)
{
    setFrontFace(offscreen);
    // This image needs the coloured scene, so the flag that sends drawScene into its depth pass is
    // cleared.
    glst.offscreenRender = false;
    // Clearing to alpha 0 leaves the area around the printer transparent in the image.
    GL_CHECKED(glClearColor, 0, 0, 0, 0);
    GL_CHECKED(glClear, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    camera.glSetupCamera_animated(width, height, 2500);
    if (!mainWindow)
        return;
    const PrinterPreset& preset = printerPresetInForce(*mainWindow);
    drawWorkArea(preset, 0x505050, mainWindow->printerIcon(), QString());
    if (mainWindow->sectionPlane().sectionShown)
        mainWindow->sectionPlaneAnimated().draw(clipPlaneSize(), clipHandleHover, mainWindow->sectionGizmoOpacity());
    drawer.draw(0, topLayer, 0, -1, preset, false, true);
    // A head position of zero means that no head is wanted, so a head exactly at the origin cannot
    // be shown.
    if (!(headPos == V3f(0, 0, 0)))
        drawHead(headPos, 1.0f, 0, QString());
    drawResetState();
}

QImage GlViewer::offlineRenderGCode(GCodeDrawer& drawer, int width, int height, const Camera& view,
    const IntersectSettings& sections, int topLayer, int, V3f headPos, PrinterPreset preset)
{
    // The scene reads the member camera and the preset in force, so both are exchanged for the
    // length of the render and put back afterwards. The render callback captures by reference,
    // which works because it is used before this function returns.
    const Camera saved = camera;
    if (mainWindow)
        mainWindow->overridePrinterPreset() = preset;
    camera = view;
    // The drawing goes through the animated camera, so the animation is updated after the view is
    // set, and again after the old camera returns.
    updateAnimation(1);
    const QImage image = renderer.render(
        width, height, [&] { drawSceneGCode(true, width, height, drawer, sections, topLayer, headPos); }, 0, 0);
    camera = saved;
    if (mainWindow)
        mainWindow->overridePrinterPreset() = PrinterPreset();
    updateAnimation(1);
    return image;
}
