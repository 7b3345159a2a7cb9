/*
 * Writes the G-code before and after a print's layers and works out which heaters to switch off.
 * gcodeHeader strings together the header texts, the heating commands and the start-up extrusion;
 * gcodeFooter adds the footer texts, has HeatersSet::scan read them and turns off what printed or
 * was set. scan adds to what the set already holds, so the caller can pass in heaters found in
 * earlier text. The emit functions begin a line with CR LF instead of ending it, so their results
 * can be chained.
 */
#include "slicer/gcodegen/StartEndBlocks.h"

#include "common/utils.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

QByteArray num(int v) { return QByteArray::number(v); }
// Six significant digits hide the float's binary tail: 0.3 prints as 0.3, not 0.300000012.
QByteArray amount(float v) { return QByteArray::number(double(v), 'g', 6); }
// Feed rates are written per minute: 25 mm/s becomes 1500.
QByteArray feed(float mmPerSec) { return num(int(std::lround(mmPerSec * 60))); }

// The cast matters because toupper is undefined for negative values, which a char can have for
// bytes above 127.
char upper(char c) { return char(std::toupper(static_cast<unsigned char>(c))); }

// The number at p ("+" allowed in front); found is false when there is none.
double numberAt(const char* p, const char* end, bool* found)
{
    // from_chars accepts a minus but no plus, so the plus is stepped over.
    if (p < end && *p == '+')
        ++p;
    double v = 0;
    const bool ok = std::from_chars(p, end, v).ec == std::errc();
    *found = ok;
    return ok ? v : 0;
}

// The value of the word letter among a command's words (from p to end); found is false without one.
double wordValue(const char* p, const char* end, char letter, bool* found)
{
    // The first occurrence of the letter decides, even if no number follows it; found is then
    // false and the value 0.
    for (; p < end; ++p)
        if (upper(*p) == letter)
            return numberAt(p + 1, end, found);
    *found = false;
    return 0;
}

// A command's words set a temperature above 0: S, or R (heat or cool to it).
bool setsAboveZero(const char* p, const char* end)
{
    bool found = false;
    return wordValue(p, end, 'S', &found) > 0 || wordValue(p, end, 'R', &found) > 0;
}

bool isHeadIndex(double v) { return v >= 0 && v < 16 && v == std::floor(v); }

} // namespace

// Marks the heaters that the text sets above 0. Marks are added, not removed: a later M104 S0
// leaves the head marked. The selected tool carries over from line to line and from call to call,
// because an M104 without T is counted for that tool.
void HeatersSet::scan(const QByteArray& text)
{
    const char* p = text.constData();
    const char* const textEnd = p + text.size();
    while (p < textEnd) {
        // A last line without LF runs to the end of the text.
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', size_t(textEnd - p)));
        const char* end = eol ? eol : textEnd;
        const char* const next = eol ? eol + 1 : textEnd;
        while (p < end && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        // For N12 M104 S200, reading goes on at the M.
        if (p < end && upper(*p) == 'N') { // a line number
            ++p;
            while (p < end && (std::isdigit(static_cast<unsigned char>(*p)) || *p == ' ' || *p == '\t'))
                ++p;
        }
        const char letter = p < end ? upper(*p) : 0;
        if (letter == 'M' || letter == 'T') {
            // The comment and the checksum are no part of the command.
            for (const char* c = p; c < end; ++c)
                if (*c == ';' || *c == '*') {
                    end = c;
                    break;
                }
            int code = -1;
            const auto r = std::from_chars(p + 1, end, code);
            // Points just behind the code's digits: the word search starts there, and a point
            // found there tells M104.1 from M104.
            const char* const words = r.ptr;
            bool found = false;
            if (r.ec != std::errc() || (words < end && *words == '.')) {
                // not a command this looks at (no number, or a sub-code)
            } else if (letter == 'T') {
                // Kept even without a temperature: after T1, a plain M104 S210 marks head 1.
                tool = code;
                if (code >= 0 && code < 16 && wordValue(words, end, 'S', &found) > 0)
                    heads |= quint16(1u << code);
            } else if ((code == 104 || code == 109) && setsAboveZero(words, end)) {
                const double t = wordValue(words, end, 'T', &found);
                // A T that is no whole number in 0..15 gives -2, which matches neither test below,
                // so the line marks nothing. A selected tool of -1 sets anyHead instead.
                const int head = found ? (isHeadIndex(t) ? int(t) : -2) : tool;
                if (head >= 0 && head < 16)
                    heads |= quint16(1u << head);
                else if (head == -1)
                    anyHead = true;
            } else if ((code == 140 || code == 190) && setsAboveZero(words, end)) {
                bed = true;
            } else if ((code == 141 || code == 191) && setsAboveZero(words, end)) {
                chamber = true;
            }
        }
        p = next;
    }
}

QByteArray emitHeadTemp(const SlicerParams& p, bool wait, int head, bool parked)
{
    // Head 0 at 200 without waiting gives M104 T0 S200 ;set head temp 1 (no wait). With a negative
    // head both the T word and the number in the comment are left out.
    QByteArray line = "\r\nM" + num(wait ? 109 : 104);
    if (head >= 0)
        line += " T" + num(head);
    // Any head but 1, so also -1, takes the first head's settings. Standby needs both parked and
    // that head's own switch.
    int temp = head == 1 ? (parked && p.Head2StandbyEnabled ? p.Head2Standby : p.Head2Temp)
                         : (parked && p.HeadStandbyEnabled ? p.HeadStandby : p.HeadTemp);
    line += " S" + num(temp) + " ;set head temp";
    if (head >= 0)
        line += " " + num(head + 1);
    line += wait ? " (wait)" : " (no wait)";
    return line;
}

QByteArray emitBedTemp(const SlicerParams& p, bool wait)
{
    return "\r\nM" + num(wait ? 190 : 140) + " S" + num(p.BedTemp) + " ;set bed temp (" + (wait ? "wait" : "no wait")
        + ")";
}

QByteArray emitDualMode(const PrinterPreset& printer)
{
    if (!printer.dualExtruder)
        return {};
    QByteArray line("\r\nM9006 S");
    switch (printer.dualMode) {
    // Modes 0 and 1 send the same S0 and differ in the comment alone; a mode outside 0..4 adds no
    // line.
    case 0:
        return line + "0; Selected Normal Dual Extruder Mode";
    case 1:
        return line + "0; Selected Normal Dual Extruder Mode (for supports)";
    case 2:
        if (printer.parallelDistance == 0)
            return line + "2; Selected Parallel Dual Extruder Mode";
        return line + "2 X" + amount(printer.parallelDistance) + "; Selected Overlapping Parallel Dual Extruder Mode";
    case 3:
        return line + "1; Selected Mirror Dual Extruder Mode";
    case 4:
        return line + "5; Selected Backup Dual Extruder Mode";
    default:
        return {};
    }
}

QByteArray headChangeSettings(const SlicerParams& p)
{
    return "\r\nM430 Z" + amount(p.HeadChangeHeight) + " F" + feed(p.VerticalSpeed) + "; Head change ZHop settings"
        + "\r\nM431 E" + amount(p.HeadChangeRetract) + " F" + feed(p.RetractSpeed)
        + "; Head change Exit Retract settings" + "\r\nM432 E" + amount(p.HeadChangeEnterRetract) + " F"
        + feed(p.RetractSpeed) + "; Head change Enter Retract settings" + "\r\nM433 E" + amount(p.HeadChangeEnterPrime)
        + " F" + feed(p.RetractSpeed) + "; Head change Enter Prime settings";
}

QByteArray gcodeHeader(const SlicerParams& p, const PrinterPreset& printer, bool head0Used, bool head1Used)
{
    const bool dual = printer.dualExtruder;
    QByteArray out("; GCode generated by Zyvane\r\n");
    if (p.AccelEnable) {
        out += "\r\n;_Acceleration_embedded_in_gcode_";
        if (p.DisableOrvexAccel)
            out += "\r\nM1203 A0 D0; disable Orvex's accel";
    }
    out += "\r\n" + adjustNewLine(printer.printerHeader.toUtf8(), true);
    if (dual) {
        if (p.WiperPresent)
            out += "\r\nM425 S1; Wiper Strip enabled";
        if (head0Used && head1Used && (printer.dualMode == 0 || printer.dualMode == 1))
            out += headChangeSettings(p);
    }
    out += "\r\n" + adjustNewLine(p.GCodeHeader, false);
    out += emitDualMode(printer);

    // Only the layers' head changes raise a head from standby, and the start-up extrusion draws before any:
    // a head that prints without one starts at its working temperature.
    const bool headChanges = dual && (printer.dualMode == 0 || printer.dualMode == 1);
    const bool parked = headChanges && p.StartupExtrude <= 0;
    // A head is heated only when it prints and its own temperature is on; early, without waiting.
    auto heads = [&](bool early) {
        // early overrides the profile's wait settings, so that heating can begin before the
        // commands that wait.
        if (dual) {
            if (head0Used && p.HeadTempEnabled)
                out += emitHeadTemp(p, !early && p.HeadTempWait, 0, parked);
            if (head1Used && p.Head2TempEnabled)
                out += emitHeadTemp(p, !early && p.Head2TempWait, 1, parked);
        } else if (p.HeadTempEnabled) {
            out += emitHeadTemp(p, !early && p.HeadTempWait, -1, parked);
        }
    };
    auto bed = [&] {
        if (p.BedTempEnabled)
            out += emitBedTemp(p, p.BedTempWait);
    };
    // With HeatingOrder 0 and waiting switched on, the heads get M104, the bed M190 and the heads
    // then M109, so the heads warm up while the bed is waited for. Order 1 starts the bed first in
    // the same way. BedTempEnabled is tested here, so emitBedTemp can be called directly.
    if ((p.HeadTempEnabled || p.Head2TempEnabled) && p.BedTempEnabled && p.HeatUpSimultaneously) {
        if (p.HeatingOrder == 0)
            heads(true);
        else
            out += emitBedTemp(p, false);
    }
    // Order 0 writes the bed here and the heads in the next step; order 1 does the reverse.
    if (p.HeatingOrder == 0)
        bed();
    else
        heads(false);
    if (p.HeatingOrder == 1)
        bed();
    else
        heads(false);

    if (p.StartupExtrude > 0) {
        // G92 E0 resets the extruder position after the push, so the primed length does not count
        // into what follows.
        const QByteArray prime = "G1 E" + QString::number(p.StartupExtrude).toUtf8() + " F100\r\nG92 E0\r\n";
        out += "\r\n;Startup extrude\r\nG21\r\nG90\r\n";
        if (dual) {
            if (head0Used) {
                if (head1Used)
                    out += "T0\r\nG92 E0\r\n";
                out += prime;
            }
            // Head 1 is primed last and stays selected unless the copy-mode line below goes back
            // to T0.
            if (head1Used)
                out += "T1\r\nG92 E0\r\n" + prime;
            // The layers of the copy modes select no head: their lines that name none must reach head 0.
            if (head0Used && head1Used && !headChanges)
                out += "T0\r\n";
        } else {
            out += "G92 E0\r\n" + prime;
        }
    }
    return out;
}

// heated comes by value, so scanning the footer texts into it leaves the caller's set unchanged.
QByteArray gcodeFooter(
    const SlicerParams& p, const PrinterPreset& printer, bool head0Used, bool head1Used, HeatersSet heated)
{
    const bool dual = printer.dualExtruder;
    QByteArray out = adjustNewLine(p.GCodeFooter, false);
    out += "\r\n" + adjustNewLine(printer.printerFooter.toUtf8(), true);
    if (!p.LeaveTheHeatOn) {
        // A heater left on stays hot after the print with nobody told, so every one that printed or that a
        // line set above 0 goes off, whatever the temperature flags say.
        heated.scan(out);
        quint32 heads = heated.heads;
        // A temperature set without a known head may have reached either one, so a dual printer
        // gets both bits, 1 and 2, together 3.
        if (heated.anyHead)
            heads |= dual ? 3 : 1;
        // A single-head printer has head 0 turned off even if no line heated it.
        if (!dual || head0Used)
            heads |= 1;
        if (dual && head1Used)
            heads |= 2;
        for (int h = 0; h < 16; ++h) {
            if (!(heads & (1u << h)))
                continue;
            // Head 0 of a single-head printer is addressed without a T word; a higher head marked
            // by a line in the texts still needs its own.
            if (dual || h > 0)
                out += "\r\nM104 T" + num(h) + " S0 ;turn off head " + num(h + 1) + " heater";
            else
                out += "\r\nM104 S0 ;turn off head heater";
        }
        // The profile's switch alone is not enough: a line in the texts can heat the bed while the
        // switch is off.
        if (p.BedTempEnabled || heated.bed)
            out += "\r\nM140 S0 ;turn off bed heater";
        if (heated.chamber)
            out += "\r\nM141 S0 ;turn off chamber heater";
    }
    // Outside the heater block, so the fans go off even with LeaveTheHeatOn.
    if (dual) {
        if (p.FanEnable && head0Used)
            out += "\r\nM106 T0 S0 ;turn off fan 1";
        if (p.Fan2Enable && head1Used)
            out += "\r\nM106 T1 S0 ;turn off fan 2";
    } else if (p.FanEnable) {
        out += "\r\nM106 S0 ;turn off fan";
    }
    // toBase64 adds no line breaks, so the whole settings block stays within one comment line.
    // qCompress puts the uncompressed size in front of the data, as qUncompress expects.
    out += "\r\n;Zyvane_Settings=" + qCompress(p.toJsonBytes(), 9).toBase64();
    return out;
}
