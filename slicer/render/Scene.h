#pragma once
// The fixed parts of a 3D scene around the objects: sky dome, ground grid, a placeholder image on the
// ground, the bed, the printer's work area (frame, floor coloured by dual-head mode, logo decals, translucent
// walls), the print head and a debug cube. They draw with the current context through glst, and leave its
// colour, alpha, blend mode and texture matrix as last set; matrices they push are popped and texture slots
// they bind are unbound. Every texture name is put behind the caller's prefix ("pvdc_" for the setting
// previews, empty for the main views). GUI thread only.

#include "common/TarnAABBox.h"
#include "common/TarnVector.h"
#include "slicer/model/Faces.h"

#include <QString>

#include <vector>

struct PrinterPreset;

// The print-head model, read from the resource "head.stl" by the first drawHead.
extern Faces headFaces;

// Culling, blending and the depth test off, depth writes on.
void drawResetState();

// One vertex of the sky dome: column 0..64 around +y, ring 0 (top) .. 32 (bottom) on the unit sphere; the
// image covers the upper part and its last row stretches below.
void skyPoint(int column, int ring, V3f& position, V2f& texCoord);
// The dome's triangle strip, bands joined by repeated vertices: 132 vertices per band, 4224 in all.
void skyDomeStrip(float radius, std::vector<float>& positions, std::vector<float>& texCoords);
// The textured dome around the eye, drawn behind everything: depth test, culling and depth writes off while
// it draws; depth writes are on again afterwards. The texture is glst.envMapName.
void drawSkyDome(int radius, const QString& prefix);

// The millimetre-grid square of half size s just below the bed (y = -0.1), fading out as the eye comes
// near its height and as the view looks up.
void drawGround(float halfSize, quint32 colour, const QString& prefix);
// The image of that name on such a square.
void drawBackgroundImage(const QString& name, const QString& prefix, int halfSize);

// The bed at the box's floor, facing up: a rectangle, or the inscribed ellipse of 64 wedges.
Faces bedPlaneFaces(const TarnAABBox3& box, bool circular);
void drawBed(const PrinterPreset& preset, const QString& name); // in glst's colour, alpha and blend mode
// Frame, floor coloured by the dual-head mode, floor logo (logoName, or "logo.png" when empty) and the
// four translucent walls, two of them with the logo decal "logoRep.png".
void drawWorkArea(const PrinterPreset& preset, quint32 colour, const QString& logoName, const QString& prefix);
void drawDebugCube(const V3f& centre, quint32 colour, float edge);
// A 16-sided bar of the radius from a to b, blended at the opacity.
void drawTube(const V3f& a, const V3f& b, float radius, quint32 colour, float alpha);
// Head index 1 or more takes its tool-head colour, 0 a default head colour. Opaque at alpha 1, blended
// below, nothing at 0.
void drawHead(const V3f& position, float alpha, int index, const QString& name);

// Not used by the views: a full-viewport gradient whose lower colour changes with the day, and the bed
// plane just below the work area's floor.
void drawBackground();
void drawWorkAreaOuterSides(const PrinterPreset& preset, quint32 colour);
