#pragma once
// Fixtures of the 3D view's tests: a window per case on each path, PNGs of the states checked, and the
// window pixel of a world point.

#include "viewerwindow.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <tuple>

// Saves an image as <test-screens>/<suite>.<test>[-suffix].png.
inline void saveScreen(const QImage& image, const std::string& suffix = std::string())
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    if (!suffix.empty())
        name += "-" + suffix;
    for (char& c : name)
        if (c == '/')
            c = '_';
    QDir().mkpath(TEST_SCREENS_DIR);
    image.save(QString(TEST_SCREENS_DIR) + "/" + QString::fromStdString(name) + ".png");
}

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

inline int brightness(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); }

inline std::string caseLabel(const char* label)
{
    std::string s = label;
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return s;
}

// A window per case, on each path.
class ViewTest : public ::testing::TestWithParam<ViewPath>
{
protected:
    void SetUp() override
    {
        w = std::make_unique<ViewerTestWindow>(GetParam());
        ASSERT_TRUE(w->showAndWait());
    }
    void TearDown() override { w.reset(); }
    GlViewer& v() { return *w->viewer; }
    QPoint centre() const { return QPoint(w->width() / 2, w->height() / 2); }

    std::unique_ptr<ViewerTestWindow> w;
};

#define INSTANTIATE_FOR_BOTH_PATHS(suite)                                                                              \
    INSTANTIATE_TEST_SUITE_P(Paths, suite, ::testing::Values(ViewPath::Desktop, ViewPath::Legacy),                     \
        [](const ::testing::TestParamInfo<ViewPath>& i) { return pathName(i.param); })

// A table of labelled cases, each on both paths.
template <class Case> class ViewCaseTest : public ::testing::TestWithParam<std::tuple<ViewPath, Case>>
{
protected:
    void SetUp() override
    {
        w = std::make_unique<ViewerTestWindow>(std::get<0>(this->GetParam()));
        ASSERT_TRUE(w->showAndWait());
    }
    void TearDown() override { w.reset(); }
    const Case& param() const { return std::get<1>(this->GetParam()); }
    GlViewer& v() { return *w->viewer; }
    QPoint centre() const { return QPoint(w->width() / 2, w->height() / 2); }

    std::unique_ptr<ViewerTestWindow> w;
};

template <class Case> std::string pathAndLabel(const ::testing::TestParamInfo<std::tuple<ViewPath, Case>>& i)
{
    return pathName(std::get<0>(i.param)) + "_" + caseLabel(std::get<1>(i.param).label);
}

#define INSTANTIATE_CASES_FOR_BOTH_PATHS(suite, Case, cases)                                                           \
    INSTANTIATE_TEST_SUITE_P(Paths, suite,                                                                             \
        ::testing::Combine(::testing::Values(ViewPath::Desktop, ViewPath::Legacy), ::testing::ValuesIn(cases)),        \
        pathAndLabel<Case>)

// A table of labelled cases that need no drawing: desktop only.
template <class Case> class ViewDesktopCaseTest : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        w = std::make_unique<ViewerTestWindow>(ViewPath::Desktop);
        ASSERT_TRUE(w->showAndWait());
    }
    void TearDown() override { w.reset(); }
    const Case& param() const { return this->GetParam(); }
    GlViewer& v() { return *w->viewer; }

    std::unique_ptr<ViewerTestWindow> w;
};

#define INSTANTIATE_CASES(suite, cases)                                                                                \
    INSTANTIATE_TEST_SUITE_P(                                                                                          \
        Cases, suite, ::testing::ValuesIn(cases), [](const auto& i) { return caseLabel(i.param.label); })
