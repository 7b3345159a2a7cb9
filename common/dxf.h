#pragma once
// DXF output of plain line segments, and file-name checks.
//
// A DXF file is dxfHeader(), one dxfLine() per segment, then dxfFooter(). The header ends inside the
// ENTITIES section with the group code 0, and every entity ends with the group code 0 of what follows.
// Handles of the header and footer stay below 73 hexadecimal, so entities are numbered from 115 upward.

#include <QByteArray>
#include <QString>

QByteArray dxfHeader(); // ":/res/dxf_header.txt"; "File not found" through raiseError when missing
QByteArray dxfFooter(); // ":/res/dxf_footer.txt"
// One LINE entity on layer "0" owned by model space, handle in upper-case hexadecimal, coordinates with six
// decimals, CR LF line ends. The text never depends on the locale.
QByteArray dxfLine(int handle, double x0, double y0, double z0, double x1, double y1, double z1);

// Not empty, no white space at either end, none of / ? < > \ : * | " and no control character, not only
// dots, no device name (CON, PRN, AUX, NUL, COM0-9, LPT0-9, with or without an extension), no trailing dot.
bool isValidFilename(const QString& text);
// Trims, appends "_" to a device name or a name ending in a dot, and replaces each reserved or control
// character by "_". An empty text or one made only of dots comes back trimmed, still invalid.
QString sanitizeFilename(const QString& text);
