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

QByteArray emitHeadTemp(const SlicerParams& profile, bool wait, int head);
QByteArray emitBedTemp(const SlicerParams& profile, bool wait);
QByteArray emitDualMode(const PrinterPreset& printer);
QByteArray headChangeSettings(const SlicerParams& profile);
QByteArray gcodeHeader(const SlicerParams& profile, const PrinterPreset& printer, bool head0Used, bool head1Used);
QByteArray gcodeFooter(const SlicerParams& profile, const PrinterPreset& printer, bool head0Used, bool head1Used);
