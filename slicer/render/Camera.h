#pragma once
// The camera of the 3D views: a target pose (eye), the pose that is drawn and glides after it
// (eyeAnimated), the point it was aimed at and a light that follows the drawn eye with its own lag.
// A plain value; the setup operations write the shared GL state glst. GUI thread only.
//
// A pose is a frame in world coordinates (+y up): elements 0-2 the right axis, 4-6 the up axis, 8-10 the
// viewing direction (the camera looks along it), 12-14 the eye position. Axes need not be unit length.

#include "common/TarnAABBox.h"
#include "common/TarnVector.h"
#include "slicer/geometry/M44f.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class Camera
{
public:
    M44f eye; // target pose
    M44f eyeAnimated; // drawn pose
    V3f center; // the point aimed at; mouse rotation and zoom turn about it
    float fovy = 45; // vertical field of view, degrees
    V3f lightPos;

    // The default pose: 271.66 from the origin, raised 30 degrees, looking towards -z. With animated the
    // drawn pose and the light jump there too.
    void reset(bool animated);
    void animateNow(); // the drawn pose and the light jump to the target

    // Aims at centre from the side the direction points to, at that distance. The drawn pose glides after.
    // A direction along y gives zero right and up axes: callers tilt it a little.
    void lookFrom(const V3f& centre, const V3f& direction, float distance);
    // Aims at the distance (a multiple of step, at most 5000) at which every box lies inside the view of
    // a width x height viewport, times factor. Leaves glst.v, p, m and lightPos set for the probing pose.
    void lookFrom(const V3f& centre, const V3f& direction, const QVector<TarnAABBox3>& boxes, int width, int height,
        float step, float factor);
    void lookFrom(const V3f& centre, const V3f& direction, const TarnAABBox3& box, int width, int height, float step,
        float factor);

    // View and projection of the target pose for a width x height viewport (height 0 counts as 1 for the
    // aspect). With subRect the projection covers only the pixels (x1, y1) to (x2, y2), y down.
    void setupCameraMatrices(int width, int height, float farPlane, bool subRect, int x1, int y1, int x2, int y2,
        M44f& view, M44f& projection) const;
    // The same into glst.v and glst.p; glst.m becomes identity and glst.lightPos the light.
    void glSetupCamera(
        int width, int height, float farPlane, bool subRect = false, int x1 = 0, int y1 = 0, int x2 = 0, int y2 = 0);
    void glSetupCamera_animated(
        int width, int height, float farPlane, bool subRect = false, int x1 = 0, int y1 = 0, int x2 = 0, int y2 = 0);

    // One step of dt seconds of the drawn pose (40 % of the gap per 1/30 s) and the light (20 %); a step of
    // 0.21 s or more jumps. True while either still moves.
    bool updateAnimation(float dt);

    // Verbose JSON ("eye0".."eye15", "center0".."center2", "fovy"), as kept in the settings. load keeps the
    // default pose unless all 16 eye members are finite numbers; missing or non-finite centre members read
    // as 0; fovy is always 45. The loaded pose shows at once.
    QByteArray save() const;
    void load(const QByteArray& bytes);
    // Compact JSON of the setting previews: "eye" as 16 two-decimal strings, "c0".."c2", "fovy". fromJson
    // starts from the default pose but keeps the drawn pose, so the view glides; an "eye" list with an
    // entry that is not a finite number keeps the default pose.
    QString toJson() const;
    void fromJson(const QString& text);

private:
    static void matricesOf(const M44f& pose, float fovy, int width, int height, float farPlane, bool subRect, int x1,
        int y1, int x2, int y2, M44f& view, M44f& projection);
    void glSetup(const M44f& pose, int width, int height, float farPlane, bool subRect, int x1, int y1, int x2, int y2);
};
