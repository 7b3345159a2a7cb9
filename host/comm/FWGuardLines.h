#pragma once
// The service lines with which the host asks the printer's main firmware for the steps of a firmware update.
// Each is "M", four digits, "S", two digits and a line feed: the two digits are the parameter the firmware
// checks before it acts, so that no stray line can clear a printer. The values belong to the printers'
// firmware; they are kept here and nowhere else.

namespace fwguard {

// Makes the running main firmware clear its program, so that the chip starts in its boot loader.
constexpr char kErase[] = "M1996S73\n";
// The same request as the printer frame queues it (the line protocol adds the line end).
constexpr char kClearCommand[] = "M1996 S73";
// Precedes the date stamp and the pass-through to the display controller.
constexpr char kDisplayUpdate[] = "M1997S73\n";
// Closes the write that leaves the pass-through.
constexpr char kClosing[] = "M1998S73\n";

static_assert(sizeof(kErase) == 10 && sizeof(kDisplayUpdate) == 10 && sizeof(kClosing) == 10, "9-byte lines");

} // namespace fwguard
