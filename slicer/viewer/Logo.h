#pragma once
// The emblem mesh of the setting-preview pane: two open ring arcs, one inside the other, each a flat band
// 0.1 thick (z from -0.05 to +0.05) with front, back, inner and outer faces and open ends. The shape comes
// from constants only; the whole mesh fits within radius 0.35 of the z axis.
//
// Vertex format: 6 floats, position x, y, z then the unit normal; every three vertices are one triangle.
// A vertex buffer matching it has attribute 0 at byte 0 and attribute 1 at byte 12, stride 24 bytes.

#include <QVector>

class QVector3D;

class Logo
{
public:
    // 30000 floats of room; the fixed shape writes 21600 of them (3600 vertices, 1200 triangles). The
    // writers below do not check the capacity: the room is sized for the shape the constructor builds.
    QVector<float> data;
    int count = 0; // floats written so far

    Logo(); // builds the whole mesh

    // Front (z = -0.05) and back (z = +0.05) faces of the quadrilateral P1 P2 P3 P4 in the plane z = 0.
    void quad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
    // The side wall over the edge P1 -> P2; its normal is (dy, -dx, 0) normalised.
    void extrude(float x1, float y1, float x2, float y2);
    void add(const QVector3D& position, const QVector3D& normal); // one vertex at count
};
