#pragma once
// The catalogue of end-to-end meshes: closed triangle meshes in a z-up file frame (mm), written as
// binary STL or OBJ, with their enclosed volume.

#include <QByteArray>
#include <QVector>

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
