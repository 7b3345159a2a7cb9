#pragma once
// A large print on the G-code screen of the real main window, as a user of a small laptop sees it: the window
// as large as a maximised one on a 1366 x 768 screen, a sphere of a million triangles, 150 mm across, sliced at
// the easy dialog's "Ultra" (0.1 mm layers: about 1,500 layers and 2.4 million G-code lines) on three cores;
// and the user's steps on that screen. The window tests and the benchmark that measure how long the window
// does not answer share it.

#include "slicer/app/FrmMain.h"
#include "slicer/app/Startup.h"
#include "slicer/dialogs/FrmSlicerSimple.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/viewer/GlViewer.h"
#include "slicer/viewer/ZVPausedLayerSlider.h"
#include "tests/slicer/model/topofixtures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QSurfaceFormat>
#include <QTest>

#include <functional>

namespace largeprint {

inline const QRect kLaptopScreen(0, 0, 1366, 768);

// Makes the window with open(), its views on the surface the program asks for (four samples a pixel), not on
// the default one the other tests' windows use.
template <class Open> void openOnTheProgramsSurface(const Open& open)
{
    const QSurfaceFormat before = QSurfaceFormat::defaultFormat();
    useProgramSurfaceFormat();
    open();
    QSurfaceFormat::setDefaultFormat(before);
}

// Without a window manager a maximised window covers the screen: on a larger test screen it is given that size.
inline void showAsMaximisedOnALaptop(FrmMain& w)
{
    w.show();
    w.setGeometry(kLaptopScreen);
    QApplication::setActiveWindow(&w);
}

// The easy dialog's "Ultra" profile, as the dialog makes it.
inline SlicerParams ultraProfile()
{
    FrmSlicerSimple dialog(false, nullptr);
    if (auto* ultra = dialog.findChild<QRadioButton*>("rbUltra"))
        ultra->setChecked(true);
    return dialog.makeSlicerParams();
}

// The sphere alone in the scene, the "Ultra" profile current and three cores for the job.
inline void prepareUltraSphere(FrmMain& w)
{
    w.project.objects.clear();
    w.project.supportBars.clear();
    Faces sphere = sphereMesh(V3f(0, 75, 0), 75, 501, 1000);
    sphere.crc = sphere.calcCrc();
    w.project.addObj(sphere, "sphere", false);
    SlicerPresetsManager::instance().mCurrent.params = ultraProfile();
    w.options.setMaxCores(3);
}

// Runs the events until the view has drawn no frame for quietMs (its picture is finished and nothing moves);
// false when that did not come within limitMs.
inline bool waitUntilTheViewRests(FrmMain& w, int quietMs = 600, int limitMs = 180000)
{
    QElapsedTimer total, quiet;
    total.start();
    quiet.start();
    int frames = w.viewer->framesDrawn;
    while (total.elapsed() < limitMs) {
        QTest::qWait(20);
        if (w.viewer->framesDrawn != frames) {
            frames = w.viewer->framesDrawn;
            quiet.restart();
        } else if (quiet.elapsed() >= quietMs) {
            return true;
        }
    }
    return false;
}

// ---- The user's steps on the G-code screen ----

inline QWindow* windowOf(FrmMain& w) { return w.windowHandle(); }
inline QPoint inWindow(FrmMain& w, QWidget* widget, QPoint p) { return widget->mapTo(&w, p); }

// The layer slider's handle pressed and dragged down by a third of the slider, in steps as a hand moves it.
inline void dragLayerSlider(FrmMain& w)
{
    auto* slider = w.findChild<ZVPausedLayerSlider*>("slGCodeLayer");
    const QPoint from = inWindow(w, slider, slider->calcMarkerPos(slider->value()).center());
    const bool vertical = slider->orientation() == Qt::Vertical;
    const int span = (vertical ? slider->height() : slider->width()) / 3;
    QTest::mousePress(windowOf(w), Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 12; ++i) {
        const int d = span * i / 12;
        QTest::mouseMove(windowOf(w), from + (vertical ? QPoint(0, d) : QPoint(-d, 0)));
        QTest::qWait(30);
    }
    QTest::mouseRelease(windowOf(w), Qt::LeftButton, Qt::NoModifier, from + (vertical ? QPoint(0, span) : QPoint(-span, 0)));
}

// The view turned with the right button, dragged across a fifth of its width.
inline void turnTheView(FrmMain& w)
{
    QWidget* view = w.viewer->paintBox;
    const QPoint from = inWindow(w, view, view->rect().center());
    QTest::mouseMove(windowOf(w), from);
    QTest::mousePress(windowOf(w), Qt::RightButton, Qt::NoModifier, from);
    for (int i = 1; i <= 12; ++i) {
        QTest::mouseMove(windowOf(w), from + QPoint(view->width() / 5 * i / 12, 0));
        QTest::qWait(30);
    }
    QTest::mouseRelease(windowOf(w), Qt::RightButton, Qt::NoModifier, from + QPoint(view->width() / 5, 0));
}

// The pointer from the middle of the view onto the G-code screen's slice button, and resting there.
inline void hoverAButton(FrmMain& w)
{
    QWidget* view = w.viewer->paintBox;
    const QPoint from = inWindow(w, view, view->rect().center());
    const QPoint to = inWindow(w, view, w.btnSys.sliceButtons[2]->rect().center());
    for (int i = 0; i <= 8; ++i) {
        QTest::mouseMove(windowOf(w), from + (to - from) * i / 8);
        QTest::qWait(30);
    }
}

inline void pressKeyInTheView(FrmMain& w, Qt::Key key)
{
    QApplication::setActiveWindow(&w);
    QTest::keyClick(w.viewer->paintBox, key);
}

} // namespace largeprint
