#pragma once
// Shared set-up of the button suites: a button system on a 1000 x 700 view at scale 1 on screen 0 at rest,
// and buttons whose predicates read flags the test changes.

#include "slicer/commands/BtnSys.h"
#include "slicer/render/GL.h"
#include "slicer/viewer/MouseState.h"
#include "slicer/viewer/ViewerWindow.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// The state a button's predicates read; kept apart from the button so a test can flip it.
struct BtnFlags
{
    bool enabled = true;
    bool visible = true;
};

class BtnTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UI_scale = 1;
        screenId = 0;
        screenId_animated = 0;
        sys.width = 1000;
        sys.height = 700;
    }
    void TearDown() override
    {
        screenId = 0;
        screenId_animated = 0;
    }

    // A fully slid-in group.
    BtnGrp& group(
        char edge, float offset, int screen = 0, bool selectable = false,
        std::function<int()> selectedFn = [] { return 0; }, std::function<void(int)> selectFn = [](int) {})
    {
        auto* g = new BtnGrp(sys, screen, edge, offset, selectable, std::move(selectedFn), std::move(selectFn));
        g->fade = 1;
        return *g;
    }

    // A button that logs "click <label>" and reads its predicates from flags (owned by the test).
    Btn& button(BtnGrp& g, const QString& label, unsigned rgb = 0x3C5D9F, int icon = 0x14)
    {
        flags.push_back(std::make_unique<BtnFlags>());
        BtnFlags* f = flags.back().get();
        auto* b = new Btn(
            g, label, label, icon, rgb, [this, label] { log << "click " + label; }, [f] { return f->enabled; },
            [f] { return f->visible; }, label + " <<" + label + ">>");
        b->hoverFade = 1;
        return *b;
    }
    BtnFlags& flagsOf(int i) { return *flags[size_t(i)]; }

    // One mouse update and one pass of the buttons over it; the pass's result.
    bool mouse(Qt::MouseButtons buttons, QPoint at)
    {
        ms.update(buttons, Qt::NoModifier, at.x(), at.y(), 0);
        return sys.processMouse(ms);
    }

    BtnSys sys;
    MouseState ms;
    QStringList log;
    std::vector<std::unique_ptr<BtnFlags>> flags;
};
