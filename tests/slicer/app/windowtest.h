#pragma once
// What every test of the real main window does around it: the program-wide state it starts from, and
// closing it without the save question so the next window starts from a clean GL state.

#include "slicer/app/FrmMain.h"
#include "slicer/render/GLState.h"

#include <QCursor>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The pointer moved to a point of the window, as the display moves it: the display's own pointer goes there too.
// A window of another program opening or closing above this one gives it an enter event at the display's
// pointer, which the view takes as the mouse's place: it must be where the test put the mouse.
inline void movePointerTo(QWidget& window, QPoint at)
{
    QCursor::setPos(window.mapToGlobal(at));
    QTest::mouseMove(window.windowHandle(), at);
}

// A fresh program: no pending start-up steps, the objects screen at rest.
inline void resetWindowTestState()
{
    startupNeeded = false;
    screenId = 0;
    screenId_animated = 0;
}

inline FrmMain& openTestWindow(std::unique_ptr<FrmMain>& window)
{
    window = std::make_unique<FrmMain>();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return *window;
}

// The GL state and screens a closed window leaves behind.
inline void forgetWindowGlobals()
{
    glst.reset();
    glst.functions = nullptr;
    glst.mainContext = nullptr;
    screenId = 0;
    screenId_animated = 0;
}

// Closes the window without the save question.
inline void closeTestWindow(std::unique_ptr<FrmMain>& window)
{
    if (window) {
        window->fileOps.changeCount = 0;
        window.reset();
    }
    forgetWindowGlobals();
}
