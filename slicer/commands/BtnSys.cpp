#include "slicer/commands/BtnSys.h"

#include "common/guihelpers.h"

Btn* sliceButtons[3] = {nullptr, nullptr, nullptr};

BtnSys::BtnSys()
{
    for (Btn*& slice : sliceButtons) {
        slice = new Btn {"Slice now!", QStringLiteral("Slice..."), true};
        buttons << slice;
    }
}

BtnSys::~BtnSys()
{
    for (Btn* b : buttons)
        for (Btn*& slice : sliceButtons)
            if (slice == b)
                slice = nullptr;
    qDeleteAll(buttons);
}

void BtnSys::enable(bool on)
{
    for (Btn* b : buttons)
        b->enabled = on;
}

void BtnSys::setFadeTargets(float target) { fadeTarget = target; }

bool BtnSys::update(float dt) { return follow(fade, fadeTarget, animationT(dt, 0.7f, 0.25f), 0.001f); }
