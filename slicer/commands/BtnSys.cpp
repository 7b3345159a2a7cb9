#include "slicer/commands/BtnSys.h"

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
