#pragma once
// A print that stays in progress: the emulator leaves one move unanswered.

#include "host/comm/cusbprinter.h"
#include "tests/host/comm/ptyprinter.h"
#include "tests/host/comm/testprinter.h"

// 50 moves; the emulator leaves the second one unanswered, so a started print stays in progress.
inline QByteArray stallingProgram()
{
    QByteArray text;
    for (int i = 1; i <= 50; ++i)
        text += "G1 X" + QByteArray::number(i) + "\n";
    return text;
}

// Loads the stalling program into an online printer and plays it until the unanswered move has gone out.
inline bool startStalledPrint(cUSBPrinter* p, PtyPrinter& emu)
{
    emu.setResponder([](const QByteArray& line) { return line == "G1 X2" ? QByteArray() : QByteArray("ok\n"); });
    p->loadGCode(stallingProgram(), "");
    p->prgPlayPause();
    return waitFor([&] { return p->programInProgress() && p->mPlayState == tPlayState::Playing && emu.lineTexts().contains("G1 X2"); });
}
