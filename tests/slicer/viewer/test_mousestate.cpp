// The mouse tracker driven by real Qt events sent to a real widget: edges, main button, modifiers, wheel
// steps, drag measures, double clicks and events of other objects.

#include "slicer/viewer/MouseState.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Rig
{
    QWidget widget;
    QWidget* child = new QWidget(&widget);
    MouseState ms {&widget};
    int emissions = 0;

    Rig()
    {
        widget.resize(100, 100);
        widget.setMouseTracking(true); // as the main window sets it on the 3D view
        child->setGeometry(50, 50, 20, 20);
        child->setMouseTracking(true);
        // A child that handles its own mouse, as a button does: nothing reaches the parent.
        child->setAttribute(Qt::WA_NoMousePropagation);
        QObject::connect(&ms, &MouseState::mouseChanged, [this](MouseState&) { ++emissions; });
    }
    void mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons,
        Qt::KeyboardModifiers mods = Qt::NoModifier, QWidget* to = nullptr)
    {
        QMouseEvent e(type, QPointF(x, y), QPointF(x, y), button, buttons, mods);
        QApplication::sendEvent(to ? to : &widget, &e);
    }
    void press(int x, int y, Qt::MouseButton b, Qt::MouseButtons held)
    {
        mouse(QEvent::MouseButtonPress, x, y, b, held);
    }
    void release(int x, int y, Qt::MouseButton b, Qt::MouseButtons held)
    {
        mouse(QEvent::MouseButtonRelease, x, y, b, held);
    }
    void move(int x, int y, Qt::MouseButtons held = Qt::NoButton)
    {
        mouse(QEvent::MouseMove, x, y, Qt::NoButton, held);
    }
    void key(QEvent::Type type, int k, Qt::KeyboardModifiers mods)
    {
        QKeyEvent e(type, k, mods);
        QApplication::sendEvent(&widget, &e);
    }
    void wheel(int x, int y, int notch)
    {
        QWheelEvent e(QPointF(x, y), QPointF(x, y), QPoint(), QPoint(0, notch), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(&widget, &e);
    }
};

struct TrackCase
{
    const char* label;
    std::function<void(Rig&)> drive;
    std::function<void(const Rig&)> check;
};

void PrintTo(const TrackCase& c, std::ostream* os) { *os << c.label; }

const TrackCase kTrackCases[] = {
    // a left press while the right button is held is no edge; left wins the main button
    {"left press while right held",
        [](Rig& r) {
            r.press(10, 10, Qt::RightButton, Qt::RightButton);
            r.press(12, 10, Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
        },
        [](const Rig& r) {
            EXPECT_FALSE(r.ms.justPressed);
            EXPECT_FALSE(r.ms.justReleased);
            EXPECT_EQ(r.ms.current.button, 1);
            EXPECT_EQ(r.ms.dragStart.x, 10); // still the right button's press
        }},
    // Shift alone: new modifiers, no movement, one update
    {"shift key while resting",
        [](Rig& r) {
            r.move(30, 40);
            // X reports the state before the key; Qt's modifiers() adds the pressed Shift itself.
            r.key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
        },
        [](const Rig& r) {
            EXPECT_EQ(r.emissions, 2);
            EXPECT_EQ(r.ms.current.modifiers, int(Qt::ShiftModifier));
            EXPECT_EQ(r.ms.delta.x, 0);
            EXPECT_EQ(r.ms.delta.y, 0);
            EXPECT_EQ(r.ms.current.x, 30);
        }},
    // a wheel notch is the step of exactly one update; the sum stays
    {"wheel notch then move",
        [](Rig& r) {
            r.wheel(5, 5, 120);
            EXPECT_EQ(r.ms.delta.wheel, 120);
            r.move(6, 5);
        },
        [](const Rig& r) {
            EXPECT_EQ(r.ms.delta.wheel, 0);
            EXPECT_EQ(r.ms.current.wheel, 120);
        }},
    // the second press of a double click is not seen, and its release makes no edge
    {"double click",
        [](Rig& r) {
            r.press(20, 20, Qt::LeftButton, Qt::LeftButton);
            r.release(20, 20, Qt::LeftButton, Qt::NoButton);
            r.mouse(QEvent::MouseButtonDblClick, 20, 20, Qt::LeftButton, Qt::LeftButton);
            r.release(20, 20, Qt::LeftButton, Qt::NoButton);
        },
        [](const Rig& r) {
            EXPECT_EQ(r.emissions, 3);
            EXPECT_FALSE(r.ms.justPressed);
            EXPECT_FALSE(r.ms.justReleased);
            EXPECT_EQ(r.ms.current.buttons, 0);
        }},
    // a child widget's events leave the tracker untouched
    {"child widget events",
        [](Rig& r) {
            r.mouse(QEvent::MouseButtonPress, 5, 5, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, r.child);
            r.mouse(QEvent::MouseMove, 9, 9, Qt::NoButton, Qt::LeftButton, Qt::NoModifier, r.child);
        },
        [](const Rig& r) {
            EXPECT_EQ(r.emissions, 0);
            EXPECT_EQ(r.ms.current.buttons, 0);
            EXPECT_EQ(r.ms.current.x, 0);
        }},
    // a drag to (+7, -12) and back keeps the furthest stray
    {"drag and back",
        [](Rig& r) {
            r.press(40, 40, Qt::LeftButton, Qt::LeftButton);
            r.move(47, 28, Qt::LeftButton);
            EXPECT_EQ(r.ms.dragOffset.x, 7);
            EXPECT_EQ(r.ms.dragOffset.y, -12);
            r.move(40, 40, Qt::LeftButton);
        },
        [](const Rig& r) {
            EXPECT_EQ(r.ms.dragMaxAbs.x, 7);
            EXPECT_EQ(r.ms.dragMaxAbs.y, 12);
            EXPECT_EQ(r.ms.dragDistance, 12);
            EXPECT_EQ(r.ms.dragOffset.x, 0);
        }},
    // a press and release without moving: no drag, one edge each
    {"click in place",
        [](Rig& r) {
            r.press(40, 40, Qt::MiddleButton, Qt::MiddleButton);
            EXPECT_TRUE(r.ms.justPressed);
            EXPECT_EQ(r.ms.current.button, 4);
            r.release(40, 40, Qt::MiddleButton, Qt::NoButton);
        },
        [](const Rig& r) {
            EXPECT_TRUE(r.ms.justReleased);
            EXPECT_EQ(r.ms.dragDistance, 0);
        }},
    // side buttons take part in the flags but never make an edge
    {"side button", [](Rig& r) { r.press(40, 40, Qt::BackButton, Qt::BackButton); },
        [](const Rig& r) {
            EXPECT_FALSE(r.ms.justPressed);
            EXPECT_EQ(r.ms.current.buttons, int(Qt::BackButton));
            EXPECT_EQ(r.ms.current.button, 0);
        }},
};

class Tracking : public ::testing::TestWithParam<TrackCase>
{
};

TEST_P(Tracking, Events)
{
    Rig rig;
    GetParam().drive(rig);
    GetParam().check(rig);
}

INSTANTIATE_TEST_SUITE_P(Cases, Tracking, ::testing::ValuesIn(kTrackCases), [](const auto& i) {
    std::string s = i.param.label;
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return s;
});

TEST(Tracking, FedDirectlyWithoutParent)
{
    MouseState ms;
    int seen = 0;
    QObject::connect(&ms, &MouseState::mouseChanged, [&](MouseState& m) {
        ++seen;
        EXPECT_EQ(&m, &ms);
    });
    ms.update(Qt::LeftButton, Qt::ControlModifier, 3, 4, 0);
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(ms.justPressed);
    EXPECT_EQ(ms.dragStart.modifiers, int(Qt::ControlModifier));
    EXPECT_EQ(ms.previous.x, 0);
}

} // namespace
