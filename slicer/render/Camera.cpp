/*
 * Holds a target pose (eye) and a second one (eyeAnimated) that follows it, and turns either into
 * the view and projection matrices of the shared state glst. lookFrom, reset and the two loaders
 * set the target; updateAnimation moves the animated pose and then the light towards it, while
 * animateNow jumps there. save and load share one JSON format, toJson and fromJson another, and
 * both loaders start from reset so that bad input ends in a usable pose.
 */
#include "slicer/render/Camera.h"

#include "common/guihelpers.h"
#include "slicer/geometry/Frustum.h"
#include "slicer/render/GLState.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kNear = 0.8f;
constexpr float kFitFar = 10000;
constexpr float kMaxDistance = 5000;
// A fit with a tiny step would otherwise probe for as long as the float sum keeps growing.
constexpr int kMaxFitProbes = 1 << 20;

// Matrices are stored column by column. In a pose, column 3 (elements 12 to 14) is the position,
// column 2 the viewing direction and column 1 the up vector.
V3f column(const M44f& m, int c) { return V3f(m.e[4 * c], m.e[4 * c + 1], m.e[4 * c + 2]); }

void setColumn(M44f& m, int c, const V3f& v)
{
    m.e[4 * c] = v.x;
    m.e[4 * c + 1] = v.y;
    m.e[4 * c + 2] = v.z;
}

// A number member of the JSON object; false when it is missing, not a number or not finite.
bool finiteMember(const QJsonObject& o, const QString& key, float& out)
{
    const QJsonValue v = o.value(key);
    if (!v.isDouble())
        return false;
    const float f = float(v.toDouble());
    if (!std::isfinite(f))
        return false;
    // Reached on success alone: a refused member leaves out as it was, which load relies on for
    // the centre.
    out = f;
    return true;
}

// The text as a float, or 0 when it is no finite number.
float finiteOrZero(const QVariant& v, bool* valid = nullptr)
{
    bool ok = false;
    // Going through the string form accepts both JSON strings, which toJson writes, and plain
    // numbers.
    const float f = v.toString().toFloat(&ok);
    const bool good = ok && std::isfinite(f);
    if (valid)
        *valid = good;
    return good ? f : 0;
}

} // namespace

void Camera::reset(bool animated)
{
    // Half a turn about Y, the offsets, then a tilt of 30 degrees (0.5235988) about X. The order
    // counts, since matrix products do not commute.
    eye = mRotationY(3.1415927f);
    eye.e[13] += 30;
    eye.e[14] += 270;
    eye = eye * mRotationX(-0.5235988f);
    center = V3f(0, 0, 0);
    fovy = 45;
    if (animated)
        animateNow();
}

void Camera::animateNow()
{
    eyeAnimated = eye;
    lightPos = column(eyeAnimated, 3);
}

// direction points from the centre to the camera: for (0, 0, 2) and distance 100 the camera stands
// at centre + (0, 0, 100) and looks along (0, 0, -1). It must be neither zero nor exactly
// vertical, as a vertical one makes columns 0 and 1 zero and leaves no up vector.
void Camera::lookFrom(const V3f& centre, const V3f& direction, float distance)
{
    const V3f d = direction / direction.len();
    const V3f right(-d.z, 0, d.x);
    const V3f up(-d.x * d.y, d.x * d.x + d.z * d.z, -d.y * d.z);
    eye = M44f();
    setColumn(eye, 0, right);
    setColumn(eye, 1, up);
    setColumn(eye, 2, -d);
    setColumn(eye, 3, centre + d * distance);
    eye.e[15] = 1;
    center = centre;
}

// Fits the boxes by stepping back until the frustum test accepts them. It overwrites glst, so a
// caller that is drawing must set its matrices again afterwards.
void Camera::lookFrom(const V3f& centre, const V3f& direction, const QVector<TarnAABBox3>& boxes, int width, int height,
    float step, float factor)
{
    lookFrom(centre, direction, step);
    glSetup(eye, width, height, kFitFar, false, 0, 0, 0, 0);
    const Frustum frustum(glst.v * glst.p);
    // Moving a box away from a camera at distance step equals moving the camera back by the same amount.
    float dist = step;
    const V3f dn = direction / direction.len();
    int probes = 0;
    bool done = !(step > 0);
    // dist carries over from box to box, so it can only grow. With no boxes the camera ends at
    // step * factor, within the limit.
    for (const TarnAABBox3& box : boxes) {
        while (!done) {
            const V3f shift = dn * dist;
            if (!frustum.isAABB_outside(TarnAABBox3 {box.min - shift, box.max - shift}))
                break;
            dist += step;
            done = dist >= kMaxDistance || ++probes >= kMaxFitProbes;
        }
        if (done)
            break;
    }
    lookFrom(centre, direction, std::min(dist * factor, kMaxDistance));
}

void Camera::lookFrom(
    const V3f& centre, const V3f& direction, const TarnAABBox3& box, int width, int height, float step, float factor)
{
    lookFrom(centre, direction, QVector<TarnAABBox3> {box}, width, height, step, factor);
}

void Camera::matricesOf(const M44f& pose, float fovy, int width, int height, float farPlane, bool subRect, int x1,
    int y1, int x2, int y2, M44f& view, M44f& projection)
{
    // Tangent of half the angle, fovy being in degrees: 45 gives 0.414, and a 1600 by 800 window
    // then has x = 0.828.
    const float t = std::tan(fovy * 3.14159265f / 360);
    const float x = t * float(width) / float(std::max(height, 1));
    float left = -x, right = x, bottom = -t, top = t;
    // Narrows the frustum to a pixel rectangle, y counted from the top: in a width of 800, x1 =
    // 200 and x2 = 400 give left = -0.5 x and right = 0.
    if (subRect) {
        left = right = -x;
        if (width != 0) {
            left = float(x1) / float(width) * 2 * x - x;
            right = float(x2) / float(width) * 2 * x - x;
        }
        top = bottom = t;
        if (height != 0) {
            top = t - 2 * t * float(y1) / float(height);
            bottom = t - 2 * t * float(y2) / float(height);
        }
    }
    projection = identityM44f();
    projection.frustum(left, right, bottom, top, kNear, farPlane);
    const V3f position = column(pose, 3);
    view = identityM44f();
    view.lookAt(position, position + column(pose, 2), column(pose, 1));
}

void Camera::setupCameraMatrices(int width, int height, float farPlane, bool subRect, int x1, int y1, int x2, int y2,
    M44f& view, M44f& projection) const
{
    matricesOf(eye, fovy, width, height, farPlane, subRect, x1, y1, x2, y2, view, projection);
}

void Camera::glSetup(
    const M44f& pose, int width, int height, float farPlane, bool subRect, int x1, int y1, int x2, int y2)
{
    matricesOf(pose, fovy, width, height, farPlane, subRect, x1, y1, x2, y2, glst.v, glst.p);
    glst.m = identityM44f();
    glst.lightPos = lightPos;
}

void Camera::glSetupCamera(int width, int height, float farPlane, bool subRect, int x1, int y1, int x2, int y2)
{
    glSetup(eye, width, height, farPlane, subRect, x1, y1, x2, y2);
}

void Camera::glSetupCamera_animated(int width, int height, float farPlane, bool subRect, int x1, int y1, int x2, int y2)
{
    glSetup(eyeAnimated, width, height, farPlane, subRect, x1, y1, x2, y2);
}

bool Camera::updateAnimation(float dt)
{
    // The pose moves first, since the light follows its new position. Both results are stored
    // before the ||, which would otherwise skip the light while the pose moves.
    const bool poseMoving = follow(eyeAnimated, eye, animationT(dt, 0.6f, 0.21f), 0.001f, false);
    const bool lightMoving = follow(lightPos, column(eyeAnimated, 3), animationT(dt, 0.8f, 0.21f), 1.0f);
    return poseMoving || lightMoving;
}

QByteArray Camera::save() const
{
    QJsonObject o;
    for (int i = 0; i < 16; ++i)
        o.insert("eye" + QString::number(i), double(eye.e[i]));
    for (int i = 0; i < 3; ++i)
        o.insert("center" + QString::number(i), double(center[i]));
    o.insert("fovy", double(fovy));
    return QJsonDocument(o).toJson();
}

void Camera::load(const QByteArray& bytes)
{
    reset(true);
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject())
        return;
    const QJsonObject o = doc.object();
    // A pose with missing members would be degenerate and show an empty view until the user resets it.
    M44f pose;
    bool complete = true;
    for (int i = 0; i < 16 && complete; ++i)
        complete = finiteMember(o, "eye" + QString::number(i), pose.e[i]);
    if (complete)
        eye = pose;
    for (int i = 0; i < 3; ++i) {
        float c = 0;
        finiteMember(o, "center" + QString::number(i), c);
        center[i] = c;
    }
    fovy = 45;
    // Jumps to the loaded pose, whereas fromJson leaves the animated pose to follow.
    animateNow();
}

// Two decimals as text: 0.8660254 is kept as 0.87. Given this text, load would stay at the reset
// pose, as the member names differ.
QString Camera::toJson() const
{
    QVariantList eyeList;
    for (float v : eye.e)
        eyeList.append(QString::number(v, 'f', 2));
    QVariantMap map;
    map.insert("eye", eyeList);
    for (int i = 0; i < 3; ++i)
        map.insert("c" + QString::number(i), QString::number(center[i], 'f', 2));
    map.insert("fovy", double(fovy));
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson());
}

void Camera::fromJson(const QString& text)
{
    reset(false);
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    const QVariantMap map = doc.isObject() ? doc.object().toVariantMap() : QVariantMap();
    if (map.contains("eye")) {
        const QVariantList list = map.value("eye").toList();
        // Starts from the reset pose, so a list shorter than 16 keeps the rest from it; a bad
        // entry drops the whole list.
        M44f pose = eye;
        bool valid = true;
        for (int i = 0; i < std::min(16, list.size()) && valid; ++i)
            pose.e[i] = finiteOrZero(list[i], &valid);
        if (valid)
            eye = pose;
    }
    fovy = 45;
    for (int i = 0; i < 3; ++i)
        center[i] = finiteOrZero(map.value("c" + QString::number(i)));
}
