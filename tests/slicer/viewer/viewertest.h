#pragma once
// Fixtures of the 3D view's tests: a window per case on each path, PNGs of the states checked, and the
// window pixel of a world point.

#include "tests/slicer/render/glharness.h"
#include "viewerwindow.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <tuple>

// The window pixel (x right, y down) of a world point as the camera's drawn pose sees it.
inline QPoint pixelOf(const Camera& camera, const V3f& p, int width, int height)
{
    M44f view, projection;
    Camera pose = camera;
    pose.eye = camera.eyeAnimated;
    pose.setupCameraMatrices(width, height, 7500, false, 0, 0, 0, 0, view, projection);
    const V3f n = (view * projection).transformProj(p);
    return QPoint(int(std::lround((n.x + 1) * 0.5f * width)), int(std::lround((1 - n.y) * 0.5f * height)));
}

// Hovers the pixel and presses the left button there when it lies on the given axis of the selection gizmo.
inline bool pressOnGizmoAxis(ViewerTestWindow& w, QPoint at, int axis)
{
    w.move(at);
    if (w.viewer->selAxisHover != axis)
        return false;
    w.press(at);
    return true;
}

inline int brightness(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); }

// A window per case: on the path of the parameter (a ViewPath, or a tuple of one and a case), or on
// desktop GL for a plain case.
template <class Param> class ViewFixture : public ::testing::TestWithParam<Param>
{
protected:
    static ViewPath pathOf(const ViewPath& p) { return p; }
    template <class Case> static ViewPath pathOf(const std::tuple<ViewPath, Case>& p) { return std::get<0>(p); }
    template <class Case> static ViewPath pathOf(const Case&) { return ViewPath::Desktop; }
    void SetUp() override
    {
        w = std::make_unique<ViewerTestWindow>(pathOf(this->GetParam()));
        ASSERT_TRUE(w->showAndWait());
    }
    void TearDown() override { w.reset(); }
    GlViewer& v() { return *w->viewer; }
    QPoint centre() const { return QPoint(w->width() / 2, w->height() / 2); }

    std::unique_ptr<ViewerTestWindow> w;
};

using ViewTest = ViewFixture<ViewPath>;

#define INSTANTIATE_FOR_BOTH_PATHS(suite)                                                                              \
    INSTANTIATE_TEST_SUITE_P(Paths, suite, ::testing::Values(ViewPath::Desktop, ViewPath::Legacy),                     \
        [](const ::testing::TestParamInfo<ViewPath>& i) { return kindName(i.param); })

// A table of labelled cases, each on both paths.
template <class Case> class ViewCaseTest : public ViewFixture<std::tuple<ViewPath, Case>>
{
protected:
    const Case& param() const { return std::get<1>(this->GetParam()); }
};

#define INSTANTIATE_CASES_FOR_BOTH_PATHS(suite, Case, cases)                                                           \
    INSTANTIATE_CASES_FOR_KINDS(Paths, suite, ViewPath, ViewPath::Desktop, ViewPath::Legacy, Case, cases)

// A table of labelled cases that need no drawing: desktop only.
template <class Case> class ViewDesktopCaseTest : public ViewFixture<Case>
{
protected:
    const Case& param() const { return this->GetParam(); }
};

#define INSTANTIATE_CASES(suite, cases)                                                                                \
    INSTANTIATE_TEST_SUITE_P(                                                                                          \
        Cases, suite, ::testing::ValuesIn(cases), [](const auto& i) { return paramName(i.param.label); })
