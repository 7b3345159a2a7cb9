#pragma once
// The build number YYMMDDhhm (year mod 100, month, day, hour, tens digit of the minute) of the moment this
// program was compiled: the update check compares it with the server's newest build, the program title
// shows it.

#include <QByteArray>

// From the compiler's date ("Jan 22 2019", a day below 10 written after two blanks) and time ("11:32:09");
// 0 when either does not parse.
int extract_BuildNo_From_DateTime(const QByteArray& date, const QByteArray& time);
int buildNo();
