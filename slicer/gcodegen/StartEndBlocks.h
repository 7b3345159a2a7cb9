#pragma once
// The start and end blocks of a G-code job. The start block names the generator, marks embedded
// acceleration, carries the printer's and the profile's header texts, selects the dual-head mode, sets
// the head-change parameters, heats bed and heads in the chosen order and primes the nozzles. The end
// block carries the footer texts, switches heaters and fans off and ends with the line
// ";Zyvane_Settings=" + Base64 of the qCompress'ed JSON profile, from which a loaded file restores it.
//
// Each fixed line starts with CR LF and carries no line end of its own; the caller puts CR LF after
// the start block and around the end block. The head-use flags tell which heads print in the job; they
// matter only on a two-head printer. Head -1 means a one-head printer.

#include <QByteArray>

class SlicerParams;
struct PrinterPreset;

// The heaters that lines of a job's file set above 0, gathered from its text in file order: "M104" and
// "M109" (with a T word, or for the head the last tool selection chose) and a tool selection with an S
// word set a head, "M140" and "M190" the bed, "M141" and "M191" the chamber. The end block switches each
// of them off, whichever line set it: the start block, the user's texts, a layer script, a standby
// temperature.
struct HeatersSet
{
    quint16 heads = 0; // bit n: head n (heads 0 to 15)
    bool anyHead = false; // a head line before the first tool selection: which head it set is not known
    bool bed = false;
    bool chamber = false;
    int tool = -1; // the head the last tool selection chose, -1 before the first

    // Notes the lines of text, which continues the text scanned before (the selected head carries over).
    void scan(const QByteArray& text);
};

// parked: the head waits at its standby temperature (when that is on) until a head change of the layers
// raises it; a head that prints without one is heated to its working temperature.
QByteArray emitHeadTemp(const SlicerParams& profile, bool wait, int head, bool parked = true);
QByteArray emitBedTemp(const SlicerParams& profile, bool wait);
QByteArray emitDualMode(const PrinterPreset& printer);
QByteArray headChangeSettings(const SlicerParams& profile);
QByteArray gcodeHeader(const SlicerParams& profile, const PrinterPreset& printer, bool head0Used, bool head1Used);
// Unless LeaveTheHeatOn is set, the end block switches off every head that printed and every heater that
// heated (the job's lines before it) or its own footer texts set above 0, whatever the temperature flags say.
QByteArray gcodeFooter(
    const SlicerParams& profile, const PrinterPreset& printer, bool head0Used, bool head1Used, HeatersSet heated = {});
