/*
 * Assembles the text of single G-code lines from settings and numbers, keeping no state between
 * calls. fanLine only chooses which head to ask about. fanSpeedLine then decides from that head's
 * settings whether a line is due and hands the value to fanText, which fanOffLine uses as well.
 */
#include "slicer/gcodegen/GCodeLines.h"

#include "common/strnum.h"
#include "slicer/params/SlicerParams.h"

#include <algorithm>

namespace {

const QByteArray crlf("\r\n");

struct FanSettings
{
    bool enabled;
    float fraction;
    int holdOffLayers;
};

// Heads -1 and 0 share the first fan's settings. Any other number but 1 would get them too, so
// callers check the range -1..1 first.
FanSettings fanOf(const SlicerParams& p, int head)
{
    if (head == 1)
        return {p.Fan2Enable, p.Fan2SpeedPercent, p.Fan2DisableOnFirstNLayer};
    return {p.FanEnable, p.FanSpeedPercent, p.FanDisableOnFirstNLayer};
}

QByteArray fanText(int value, int head)
{
    QByteArray line("M106 S");
    appendInt(line, value);
    if (head < 0)
        return line + (value ? " ;set fan speed\r\n" : " ;turn off fan\r\n");
    line += " T";
    appendInt(line, head);
    line += value ? " ;set fan " : " ;turn off fan ";
    appendInt(line, head + 1);
    return line + (value ? " speed\r\n" : "\r\n");
}

} // namespace

int fanSpeedValue(float fraction)
{
    float v = fraction * 255;
    // The negated test also catches NaN, whose conversion to int would be undefined. A fraction of
    // 0.5 gives 127.5 and is written as 127.
    if (!(v > 0))
        return 0;
    return int(std::min(v, 255.0f));
}

QByteArray fanSpeedLine(const SlicerParams& profile, int layer, int head, bool force)
{
    if (head < -1 || head > 1)
        return {};
    FanSettings fan = fanOf(profile, head);
    if (!fan.enabled)
        return {};
    // With a hold-off of 3, layer 0 writes S0, layers 1 and 2 nothing and layer 3 the set speed. A
    // forced line on layer 2 still writes S0.
    if (layer != 0 && layer != fan.holdOffLayers && !force)
        return {};
    int value = layer < fan.holdOffLayers ? 0 : fanSpeedValue(fan.fraction);
    return fanText(value, head);
}

QByteArray fanOffLine(const SlicerParams& profile, int head)
{
    if (head < -1 || head > 1 || !fanOf(profile, head).enabled)
        return {};
    return fanText(0, head);
}

QByteArray changeToolLine(int head)
{
    QByteArray line("T");
    appendInt(line, head);
    line += " ;select head ";
    appendInt(line, head + 1);
    return line + crlf;
}

QByteArray layerHeader(int layer, int raftLayer, bool raft)
{
    static const QByteArray hyphens("; ------------------------------------");
    QByteArray text = hyphens + crlf;
    if (raft) {
        text += "; Raft Layer #";
        appendInt(text, raftLayer);
    } else {
        text += "; Layer #";
        appendInt(text, layer);
    }
    text += crlf;
    text += hyphens;
    text += crlf;
    return text;
}

QByteArray fanLine(const SlicerParams& profile, int layer, bool dual, int head)
{
    if (!dual)
        return fanSpeedLine(profile, layer, -1, false);
    if (head < 0)
        return {};
    return fanSpeedLine(profile, layer, head, false);
}

QByteArray headPrepExtrusionLine(float amount)
{
    QByteArray line("M423 E");
    appendFloat3(line, amount);
    return line + " F200; Start Head Preparation\r\n";
}
