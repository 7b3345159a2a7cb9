// The buttons drawn by the real overlay painter on a GL context of the Xvfb server, read back, and the
// same buttons clicked through real mouse events on a widget.

#include "btntest.h"
#include "glharness.h"
#include "overlayhelpers.h"

#include <QTest>
#include <QWidget>

namespace {

constexpr int kWidth = 1000, kHeight = 700;

// A frame like the objects screen's: a mode row with its first button chosen, a file column with one
// button in each state, and a chosen toggle on the right edge.
class ButtonFrame : public BtnTest
{
protected:
    void SetUp() override
    {
        BtnTest::SetUp();
        const unsigned modeColours[] = {0x0046BA, 0x006FBC, 0x008ABD, 0x008EBD, 0x0090B0, 0x0090A0, 0x009080};
        const int modeIcons[] = {0x01, 0x02, 0x03, 0x04, 0x35, 0x42, 0x46};
        BtnGrp& modes = group(
            'T', 1.75f, 0, true, [this] { return mode; }, [this](int v) { mode = v; });
        for (int i = 0; i < 7; ++i)
            button(modes, QString("Mode%1").arg(i), modeColours[i], modeIcons[i]);
        BtnGrp& files = group('L', 0);
        button(files, "New", 0x3C5D9F, 0x14);
        button(files, "Open", 0x61BB00, 0x13);
        button(files, "Save", 0xBC2300, 0x12);
        button(files, "SaveAs", 0xBFAE00, 0x15);
        BtnGrp& dual = group(
            'R', 0, 0, true, [this] { return dualOn; }, [this](int v) { dualOn = v; });
        button(dual, "Dual", 0xA4856F, 0x36);
        button(group('R', 0, 1), "Elsewhere", 0xFF0000, 0x27); // another screen's: not drawn at rest
    }

    Btn& named(const QString& label) { return *sys.btn(label); }

    int mode = 0;
    int dualOn = 1;
};

// Overlay pixels of a 1000 x 700 view drawn into the lower part of a square framebuffer.
class ButtonPixels : public ButtonFrame, public ::testing::WithParamInterface<GLKind>
{
protected:
    void SetUp() override
    {
        ButtonFrame::SetUp();
        resetPainter();
        harness = std::make_unique<GLHarness>(GetParam(), kWidth);
        ASSERT_TRUE(harness->ok()) << "no " << kindName(GetParam()) << " context";
        harness->f()->glViewport(0, 0, kWidth, kHeight);
    }
    void TearDown() override
    {
        harness.reset();
        resetPainter();
        ButtonFrame::TearDown();
    }
    void drawFrame()
    {
        harness->clear(0, 0, 0, 0);
        glst.font.beginDraw(kWidth, kHeight);
        UI_scale = 1; // preparing the font scales the interface to its line height; the probes are at scale 1
        sys.draw();
        glst.font.endDraw();
        saveScreen(harness->image(true).copy(0, kWidth - kHeight, kWidth, kHeight), kindName(GetParam()));
    }
    // The colour at a view pixel (y down) as 0xRRGGBB.
    unsigned at(int x, int y)
    {
        const RGBA p = harness->pixel(x, kHeight - 1 - y);
        return unsigned(p.r << 16 | p.g << 8 | p.b);
    }

    std::unique_ptr<GLHarness> harness;
};

struct Probe
{
    const char* what;
    int x, y;
    unsigned rgb;
    int tolerance; // per channel
};

bool close(unsigned a, unsigned b, int tol)
{
    for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > tol)
            return false;
    return true;
}

// The mode row spans x 390..815; its button k spans x 396 + 59k .. 455 + 59k, y 0..59, the chosen one
// 6 pixels lower. The file column's buttons span x 0..59, y 231 + 59k .. 290 + 59k; the toggle on the
// right x 940..999, y 320..379, drawn 6 pixels to the left.
const Probe kProbes[] = {
    {"frame line shared by modes 1 and 2", 513, 30, 0x515657, 0},
    {"frame line shared by Open and Save", 5, 348, 0x515657, 0},
    {"marker line above the chosen mode", 399, 1, 0xF0FF00, 0},
    {"marker line, second row", 399, 2, 0xF0FF00, 0},
    {"shadow band above the chosen mode", 399, 0, 0x393E40, 0},
    {"shadow band under the marker", 399, 3, 0x393E40, 0},
    {"top frame of the chosen mode, 6 px down", 399, 6, 0x515657, 0},
    {"bottom frame of the chosen mode, 6 px down", 399, 65, 0x515657, 0},
    {"bottom frame of an unchosen mode", 470, 59, 0x515657, 0},
    {"nothing under an unchosen mode", 470, 63, 0x000000, 0},
    {"disabled face at opacity 0.15", 4, 236, 0x090E18, 2},
    {"hover border, grey, 2 wide", 1, 320, 0x808080, 0},
    {"pressed border, light grey, 3 wide", 2, 380, 0xC0C0C0, 0},
    {"marker line of the chosen right-edge toggle", 996, 330, 0xF0FF00, 0},
    {"shadow band of the right-edge toggle", 998, 330, 0x393E40, 0},
    {"right frame of the toggle, 6 px in", 993, 330, 0x515657, 0},
};

TEST_P(ButtonPixels, FramesMarkersAndStatesReadBack)
{
    flagsOf(7).enabled = false; // New
    Btn& open = named("Open");
    open.hovered = true;
    open.hoverFade = 0;
    Btn& save = named("Save");
    save.hovered = save.pressed = true;
    save.hoverFade = 0;
    sys.update(0.01f); // the selection follows the callbacks
    ASSERT_TRUE(named("Mode0").selected);
    drawFrame();
    for (const Probe& p : kProbes)
        EXPECT_TRUE(close(at(p.x, p.y), p.rgb, p.tolerance))
            << p.what << ": " << std::hex << at(p.x, p.y) << " instead of " << p.rgb;
    // The other screen's group and a slid-out group leave no trace.
    EXPECT_EQ(at(999, 200), 0u);
}

TEST_P(ButtonPixels, AHiddenButtonLeavesItsSlotToTheNext)
{
    flagsOf(8).visible = false; // Open
    drawFrame();
    // Save moved up into slot 1: its frame now lies where Open's lower frame line was.
    EXPECT_EQ(at(5, 348), 0x515657u);
    EXPECT_EQ(at(5, 407), 0x515657u);
    EXPECT_EQ(at(5, 466), 0x000000u); // the last slot is empty
}

TEST_P(ButtonPixels, AWholeSystemDisabledShowsOnlyFaintFaces)
{
    sys.enable(false);
    sys.update(0.01f);
    drawFrame();
    EXPECT_NE(at(513, 30), 0x515657u); // no frames
    EXPECT_NE(at(399, 1), 0xF0FF00u); // no marker: a disabled choice is not shown as chosen
}

INSTANTIATE_FOR_BOTH_CONTEXTS(ButtonPixels);

// The same frame on a real widget: clicks through QTest reach each enabled button's action.
class ButtonClicks : public ButtonFrame
{
protected:
    void SetUp() override
    {
        ButtonFrame::SetUp();
        view.resize(kWidth, kHeight);
        tracker = new MouseState(&view); // filters the view's events
        QObject::connect(tracker, &MouseState::mouseChanged, [this](MouseState& m) { sys.processMouse(m); });
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    QWidget view;
    MouseState* tracker = nullptr;
};

TEST_F(ButtonClicks, EachShownEnabledButtonOfTheScreenIsReached)
{
    flagsOf(7).enabled = false; // New
    sys.update(0.01f); // the chosen buttons follow the callbacks
    QStringList expected;
    for (BtnGrp* g : sys.grps) {
        if (g->screen != 0)
            continue;
        for (Btn* b : g->btns) {
            QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, b->rect().center());
            if (b->label != "New")
                expected << "click " + b->label;
        }
    }
    EXPECT_EQ(log, expected);
    EXPECT_EQ(mode, 6); // the last mode clicked
    EXPECT_EQ(dualOn, 0); // the chosen toggle switched off
}

} // namespace
