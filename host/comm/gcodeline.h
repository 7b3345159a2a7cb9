#pragma once

#include <QByteArray>

// The G-code line reader: takes the next command from the zero-terminated text at cursor, moves the
// cursor past it and returns it trimmed and ended by a line feed; empty at the end of the text (and for a
// null cursor). Each source line end passed (CR, LF, CR LF or LF CR) adds one to *lineCounter when given.
// A line with several commands yields one per call ("G1 X10 M106" gives "G1 X10", then "M106"; "T0 T1"
// gives "T0", then "T1"); comments after ";" and in parentheses are dropped; a blank goes before the
// first E word ("G1X10E5" gives "G1X10 E5"). Messages are never cut: double-quoted text and the text after
// M117 up to ";" or the line end stay in their command as written. The cursor never passes the zero byte
// and always advances when it does not stand on it.
QByteArray fetchGCodeLine(const char*& cursor, int* lineCounter);

// The command a line begins with, as "G28" or "M109": its letter G or M in upper case and its number without
// leading zeros (blanks before it are skipped). Empty when the line begins with neither letter followed by a
// number that fits a command (at most six digits).
QByteArray commandWord(const QByteArray& line);
// A line whose command moves the head: G0, G1, G2 or G3.
bool isMoveCommand(const QByteArray& line);
// The axes a line homes, as bits (kHomeX, kHomeY, kHomeZ): those a G28 names ("G28X0Y0" homes X and Y), all three
// when it names none; none for any other line. Text after ";" or "(" names nothing.
constexpr int kHomeX = 1, kHomeY = 2, kHomeZ = 4, kHomeAll = kHomeX | kHomeY | kHomeZ;
int homedAxes(const QByteArray& line);
