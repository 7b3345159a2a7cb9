#pragma once
// The catalogue of end-to-end meshes: closed triangle meshes in a z-up file frame (mm), written as
// binary STL or OBJ, with their enclosed volume.

#include <QByteArray>
#include <QVector>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

struct TestMesh
{
    using P = std::array<float, 3>;
    QVector<std::array<P, 3>> tris; // counter-clockwise seen from outside

    void tri(const P& a, const P& b, const P& c) { tris.append({a, b, c}); }
    void quad(const P& a, const P& b, const P& c, const P& d)
    {
        tri(a, b, c);
        tri(a, c, d);
    }
    void add(const TestMesh& o) { tris += o.tris; }

    double volume() const
    {
        double v = 0;
        for (const auto& t : tris) {
            const P &a = t[0], &b = t[1], &c = t[2];
            v += (double(a[0]) * (double(b[1]) * c[2] - double(b[2]) * c[1])
                     - double(a[1]) * (double(b[0]) * c[2] - double(b[2]) * c[0])
                     + double(a[2]) * (double(b[0]) * c[1] - double(b[1]) * c[0]))
                / 6;
        }
        return v;
    }

    // Binary STL; the header must not start with "solid ".
    QByteArray stl() const
    {
        QByteArray r(80, ' ');
        std::memcpy(r.data(), "zv test mesh", 12);
        const quint32 n = quint32(tris.count());
        r.append(reinterpret_cast<const char*>(&n), 4);
        for (const auto& t : tris) {
            float rec[12] = {0, 0, 0};
            for (int v = 0; v < 3; ++v)
                for (int k = 0; k < 3; ++k)
                    rec[3 + 3 * v + k] = t[v][k];
            r.append(reinterpret_cast<const char*>(rec), 48);
            r.append(2, '\0');
        }
        return r;
    }

    // OBJ is read in the model frame (y up): file (x, y, z) = (x, z, -y) of our z-up frame.
    QByteArray obj() const
    {
        QByteArray r;
        for (const auto& t : tris)
            for (const P& p : t)
                r += "v " + QByteArray::number(p[0]) + " " + QByteArray::number(p[2]) + " " + QByteArray::number(-p[1])
                    + "\n";
        for (int i = 0; i < tris.count(); ++i)
            r += "f " + QByteArray::number(3 * i + 1) + " " + QByteArray::number(3 * i + 2) + " "
                + QByteArray::number(3 * i + 3) + "\n";
        return r;
    }
};

inline TestMesh boxZUp(float x0, float y0, float z0, float x1, float y1, float z1)
{
    TestMesh m;
    m.quad({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}); // bottom, facing -z
    m.quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}); // top
    m.quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}); // front (-y)
    m.quad({x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}); // back
    m.quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}); // right
    m.quad({x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}); // left
    return m;
}

// A square block of side 2s with a round vertical hole of radius r (n sides), height h; r = 0 gives a
// cylinder of radius s when round is set.
inline TestMesh ringBlock(float s, float r, float h, int n, bool roundOutside)
{
    TestMesh m;
    const double pi = 3.14159265358979;
    auto outer = [&](int i) -> std::array<float, 2> {
        const double a = 2 * pi * i / n, c = std::cos(a), d = std::sin(a);
        const double t = roundOutside ? s : s / std::max(std::fabs(c), std::fabs(d));
        return {float(t * c), float(t * d)};
    };
    auto inner = [&](int i) -> std::array<float, 2> {
        const double a = 2 * pi * i / n;
        return {float(r * std::cos(a)), float(r * std::sin(a))};
    };
    for (int i = 0; i < n; ++i) {
        const auto s0 = outer(i), s1 = outer(i + 1), c0 = inner(i), c1 = inner(i + 1);
        m.quad({s0[0], s0[1], 0}, {s1[0], s1[1], 0}, {s1[0], s1[1], h}, {s0[0], s0[1], h}); // outside wall
        if (r > 0) {
            m.quad({c0[0], c0[1], h}, {s0[0], s0[1], h}, {s1[0], s1[1], h}, {c1[0], c1[1], h}); // top ring
            m.quad({c0[0], c0[1], 0}, {c1[0], c1[1], 0}, {s1[0], s1[1], 0}, {s0[0], s0[1], 0}); // bottom ring
            m.quad({c0[0], c0[1], 0}, {c0[0], c0[1], h}, {c1[0], c1[1], h}, {c1[0], c1[1], 0}); // hole wall
        } else {
            m.tri({0, 0, h}, {s0[0], s0[1], h}, {s1[0], s1[1], h});
            m.tri({0, 0, 0}, {s1[0], s1[1], 0}, {s0[0], s0[1], 0});
        }
    }
    return m;
}

// A block w x d x h standing on z = 0 with a cols x rows grid of round vertical through-holes of radius r
// (n sides, a multiple of 8 so that every cell corner is a vertex). Each hole sits in its own square cell
// whose top and bottom are fanned from the cell outline to the hole; only cells on the border carry walls.
inline TestMesh holeGridBlock(float w, float d, float h, int cols, int rows, float r, int n)
{
    TestMesh m;
    const double pi = 3.14159265358979;
    const float cw = w / float(cols), cd = d / float(rows);
    for (int cx = 0; cx < cols; ++cx)
        for (int cy = 0; cy < rows; ++cy) {
            const float mx = (float(cx) + 0.5f) * cw, my = (float(cy) + 0.5f) * cd;
            auto outer = [&](int i) -> std::array<float, 2> {
                const double a = 2 * pi * i / n, c = std::cos(a), s = std::sin(a);
                const double t = 1 / std::max(std::fabs(c), std::fabs(s));
                return {float(mx + t * c * cw / 2), float(my + t * s * cd / 2)};
            };
            auto inner = [&](int i) -> std::array<float, 2> {
                const double a = 2 * pi * i / n;
                return {float(mx + r * std::cos(a)), float(my + r * std::sin(a))};
            };
            for (int i = 0; i < n; ++i) {
                const auto s0 = outer(i), s1 = outer(i + 1), c0 = inner(i), c1 = inner(i + 1);
                m.quad({c0[0], c0[1], h}, {s0[0], s0[1], h}, {s1[0], s1[1], h}, {c1[0], c1[1], h}); // top
                m.quad({c0[0], c0[1], 0}, {c1[0], c1[1], 0}, {s1[0], s1[1], 0}, {s0[0], s0[1], 0}); // bottom
                m.quad({c0[0], c0[1], 0}, {c0[0], c0[1], h}, {c1[0], c1[1], h}, {c1[0], c1[1], 0}); // hole wall
                // The block's outside wall where this side of the cell lies on the border.
                const int side = (i * 4 + n / 2) / n % 4; // 0: +x, 1: +y, 2: -x, 3: -y
                const bool border = (side == 0 && cx == cols - 1) || (side == 1 && cy == rows - 1)
                    || (side == 2 && cx == 0) || (side == 3 && cy == 0);
                if (border)
                    m.quad({s0[0], s0[1], 0}, {s1[0], s1[1], 0}, {s1[0], s1[1], h}, {s0[0], s0[1], h});
            }
        }
    return m;
}

// A spur gear of `teeth` trapezoid teeth between radii root and tip (perTooth outline points each), extruded
// to height h in `slices` steps while it turns by twist degrees: 2 * teeth * perTooth * (slices + 1) triangles.
inline TestMesh twistedGear(int teeth, float root, float tip, int perTooth, float h, int slices, float twist)
{
    TestMesh m;
    const double pi = 3.14159265358979;
    const int n = teeth * perTooth;
    auto radius = [&](int i) {
        // Per tooth: a quarter rising, a quarter on the tip, a quarter falling, a quarter on the root.
        const double u = double(i % perTooth) / perTooth;
        const double k = u < 0.25 ? u * 4 : u < 0.5 ? 1 : u < 0.75 ? (0.75 - u) * 4 : 0;
        return root + (tip - root) * k;
    };
    auto at = [&](int i, int s) -> TestMesh::P {
        const double a = 2 * pi * (i % n) / n + twist * pi / 180 * s / slices;
        const double rr = radius(i % n);
        return {float(rr * std::cos(a)), float(rr * std::sin(a)), h * float(s) / float(slices)};
    };
    for (int s = 0; s < slices; ++s)
        for (int i = 0; i < n; ++i)
            m.quad(at(i, s), at(i + 1, s), at(i + 1, s + 1), at(i, s + 1));
    const TestMesh::P bottom {0, 0, 0}, top {0, 0, h};
    for (int i = 0; i < n; ++i) {
        m.tri(bottom, at(i + 1, 0), at(i, 0));
        m.tri(top, at(i, slices), at(i + 1, slices));
    }
    return m;
}

// The faces of a closed body over the points at(i, j) of `rings` meridians i and `segments` steps j from
// the bottom pole (j = 0) to the top one: 2 * rings * (segments - 1) triangles.
template <class At> TestMesh uvFaces(int rings, int segments, At at)
{
    TestMesh m;
    for (int j = 0; j < segments; ++j)
        for (int i = 0; i < rings; ++i) {
            if (j > 0)
                m.tri(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            if (j < segments - 1)
                m.tri(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    return m;
}

// A UV sphere of radius r centred at (0, 0, r): 2 * rings * (segments - 1) triangles.
inline TestMesh uvSphere(float r, int rings, int segments)
{
    const double pi = 3.14159265358979;
    auto at = [&](int i, int j) -> TestMesh::P {
        const double th = pi * j / segments, ph = 2 * pi * i / rings;
        return {float(r * std::sin(th) * std::cos(ph)), float(r * std::sin(th) * std::sin(ph)),
            float(r - r * std::cos(th))};
    };
    return uvFaces(rings, segments, at);
}

// A torus lying flat, tube radius r around a circle of radius R, standing on z = 0: 2 * nu * nv triangles.
inline TestMesh torus(float R, float r, int nu, int nv)
{
    TestMesh m;
    const double pi = 3.14159265358979;
    auto at = [&](int i, int j) -> TestMesh::P {
        const double u = 2 * pi * (i % nu) / nu, v = 2 * pi * (j % nv) / nv;
        const double rr = R + r * std::cos(v);
        return {float(rr * std::cos(u)), float(rr * std::sin(u)), float(r + r * std::sin(v))};
    };
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j)
            m.quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    return m;
}

// An organic, lumpy body about 2r across: a UV sphere whose radius swells and dips with a few low waves
// over its surface, with a bulge on one side for a head, standing on z = 0. 2 * rings * (segments - 1)
// triangles.
inline TestMesh lumpyBlob(float r, int rings, int segments)
{
    const double pi = 3.14159265358979;
    auto radius = [&](double th, double ph) {
        const double waves = 0.12 * std::sin(3 * ph) * std::sin(2 * th) + 0.08 * std::cos(5 * ph + 1) * std::sin(3 * th)
            + 0.06 * std::cos(2 * th);
        const double head = 0.35 * std::exp(-(std::pow(th - 0.9, 2) + std::pow(ph - 1.2, 2)) * 4);
        return r * (1 + waves + head);
    };
    auto raw = [&](int i, int j) -> std::array<double, 3> {
        const double th = pi * j / segments, ph = 2 * pi * (i % rings) / rings;
        const double rr = radius(th, ph);
        return {rr * std::sin(th) * std::cos(ph), rr * std::sin(th) * std::sin(ph), -rr * std::cos(th)};
    };
    double lowest = 0;
    for (int j = 0; j <= segments; ++j)
        for (int i = 0; i < rings; ++i)
            lowest = std::min(lowest, raw(i, j)[2]);
    auto at = [&](int i, int j) -> TestMesh::P {
        const auto q = raw(i, j);
        return {float(q[0]), float(q[1]), float(q[2] - lowest)};
    };
    return uvFaces(rings, segments, at);
}
