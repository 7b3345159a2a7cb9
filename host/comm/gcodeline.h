#pragma once

#include <QByteArray>

// The G-code line reader: takes the next command from the zero-terminated text at cursor, moves the
// cursor past it and returns it trimmed and ended by a line feed; empty at the end of the text (and for a
// null cursor). Each source line end passed (CR, LF, CR LF or LF CR) adds one to *lineCounter when given.
// A line with several commands yields one per call ("G1 X10 M106" gives "G1 X10", then "M106"; "T0 T1"
// gives "T0", then "T1"); comments after ";" and in parentheses are dropped; a blank goes before the
// first E word ("G1X10E5" gives "G1X10 E5"), and a run of blanks inside a command goes as one ("G1 X1   Y2"
// gives "G1 X1 Y2"), so that a command takes no more of a printer's line buffer than its words need. Messages
// are never changed: double-quoted text and the text after M117 up to ";" or the line end stay in their
// command as written. The cursor never passes the zero byte and always advances when it does not stand on it.
QByteArray fetchGCodeLine(const char*& cursor, int* lineCounter);

// The longest command a printer's line buffer takes, its line feed not counted.
constexpr int kPrinterLineMax = 96;

// What makes a program text unfit to be sent, and the source line (from 1) where it starts.
struct ProgramFault
{
    enum class Kind {
        None,
        // A zero byte, a control byte other than TAB, LF, CR and FF, or bytes that are not UTF-8 in a command
        // (comments and M117 messages may hold any other text).
        Binary,
        // A command that fetchGCodeLine would give longer than the line buffer; an M117 message is cut to fit
        // instead (fitToLineBuffer).
        TooLong,
    };
    Kind kind = Kind::None;
    int line = 0;
    int length = 0; // of the command too long, line feed not counted
};
// One pass over the raw bytes; only a line that could hold a command too long, or bytes above ASCII, is read
// command by command as fetchGCodeLine reads it. Time linear in the text, memory of one line.
ProgramFault checkProgramText(const QByteArray& text, int lineMax = kPrinterLineMax);
// The text without a leading UTF-8 byte-order mark, which no printer reads as G-code.
QByteArray withoutByteOrderMark(const QByteArray& text);
// A command of fetchGCodeLine (line feed ended) that fits lineMax: an M117 message longer than that is cut
// (never inside a UTF-8 character); anything else is returned as it is.
QByteArray fitToLineBuffer(const QByteArray& command, int lineMax = kPrinterLineMax);

// The command a line begins with, as "G28" or "M109": its letter G or M in upper case and its number without
// leading zeros (blanks before it are skipped). Empty when the line begins with neither letter followed by a
// number that fits a command (at most six digits).
QByteArray commandWord(const QByteArray& line);
// A line whose command moves the head: G0, G1, G2 or G3.
bool isMoveCommand(const QByteArray& line);
// A line that holds the printer until a heater reaches its target: M109 or M190, which M108 ends at once.
bool isHeatWait(const QByteArray& line);
// The axes a line homes, as bits (kHomeX, kHomeY, kHomeZ): those a G28 names ("G28X0Y0" homes X and Y), all three
// when it names none; none for any other line. Text after ";" or "(" names nothing.
constexpr int kHomeX = 1, kHomeY = 2, kHomeZ = 4, kHomeAll = kHomeX | kHomeY | kHomeZ;
int homedAxes(const QByteArray& line);
