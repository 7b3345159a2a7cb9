#pragma once
// The scene of the off-screen renderer's tests and benchmarks: a blue background and a red triangle over
// the lower-left half of the target (corners (-1, -1), (1, -1), (-1, 1) in clip coordinates), written to
// the depth buffer at depth 0.5. In the renderer's one-pixel depth pass (glst.offscreenRender raised) it
// draws, as the scene does, the triangle's depth digits over white instead, with its projection aimed at
// the pixel asked for.

#include "slicer/render/GL.h"
#include "slicer/render/GLList.h"
#include "slicer/render/GLState.h"

#include <vector>

struct TriangleScene
{
    int width = 0, height = 0; // of the render
    int x = 0, y = 0; // the pixel of the depth pass
    int calls = 0; // of the callback
    int depthPasses = 0; // calls with glst.offscreenRender raised

    void operator()()
    {
        ++calls;
        glst.blendMode = 1; // opaque, depth tested and written
        glst.m = identityM44f();
        glst.v = identityM44f();
        if (glst.offscreenRender) {
            ++depthPasses;
            // The triangle at eye distance 2, seen through the part of the view frustum that pixel (x, y)
            // covers: 1 - 1/w is 0.5 there.
            glst.p = identityM44f();
            const auto edge = [](int i, int n) { return -1 + 2.0f * float(i) / float(n); };
            glst.p.frustum(edge(x, width), edge(x + 1, width), edge(y, height), edge(y + 1, height), 1, 10);
            GL_CHECKED(glClearColor, 1, 1, 1, 1);
            GL_CHECKED(glClear, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            GLList_Phong list;
            list.mode = GL_TRIANGLES;
            const std::vector<float> v = {-2, -2, -2, 2, -2, -2, -2, 2, -2};
            const std::vector<float> n = {0, 0, 1, 0, 0, 1, 0, 0, 1};
            list.setBuffer('v', {3, 3, GL_FLOAT, v.data()});
            list.setBuffer('n', {3, 3, GL_FLOAT, n.data()});
            list.draw();
            return;
        }
        GL_CHECKED(glClearColor, 0, 0, 1, 1);
        GL_CHECKED(glClear, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        GLList_Color2D list;
        list.mode = GL_TRIANGLES;
        const std::vector<float> v = {-1, -1, 0, 1, -1, 0, -1, 1, 0};
        const std::vector<float> c = {1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1};
        list.setBuffer('v', {3, 3, GL_FLOAT, v.data()});
        list.setBuffer('c', {3, 4, GL_FLOAT, c.data()});
        list.draw();
    }
};
