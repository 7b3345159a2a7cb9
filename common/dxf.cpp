/*
 * Builds the text of DXF line entities between a header and a footer read from resources, and
 * checks or repairs file names. An entity is a run of group codes and values, each on its own
 * line. The two name functions share the same small pattern checks, so both use one definition of
 * a reserved character or device name.
 */
#include "common/dxf.h"

#include "common/utils.h"

#include <QRegExp>

#include <charconv>

QByteArray dxfHeader() { return fileRead(":/res/dxf_header.txt", true, 0, -1); }

QByteArray dxfFooter() { return fileRead(":/res/dxf_footer.txt", true, 0, -1); }

namespace {

// "%f" without the C library: printf follows LC_NUMERIC and would write decimal commas.
void appendFixed6(QByteArray& out, double v)
{
    // The longest double has 309 digits before the point, so sign, point and six decimals still
    // fit. to_chars writes no NUL; the length comes from r.ptr.
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    out.append(buf, int(r.ptr - buf));
}

} // namespace

QByteArray dxfLine(int handle, double x0, double y0, double z0, double x1, double y1, double z1)
{
    QByteArray s;
    s.reserve(256);
    s += "LINE\r\n5\r\n";
    // Pads to two digits and never cuts: 10 gives "0A", 115 gives "73".
    s += QByteArray::number(uint(handle), 16).toUpper().rightJustified(2, '0');
    s += "\r\n330\r\n1F\r\n100\r\nAcDbEntity\r\n8\r\n0\r\n6\r\nContinuous\r\n62\r\n7\r\n100\r\nAcDbLine\r\n";
    const char* codes[] = {"10", "20", "30", "11", "21", "31"};
    const double values[] = {x0, y0, z0, x1, y1, z1};
    for (int i = 0; i < 6; ++i) {
        s += codes[i];
        s += "\r\n";
        appendFixed6(s, values[i]);
        s += "\r\n";
    }
    s += "0\r\n";
    return s;
}

namespace {

// QRegExp keeps its match state in the object, so each check gets its own.
QRegExp reservedChars() { return QRegExp("[/\\?<>\\\\:\\*\\|\":]"); }

QRegExp controlChars() { return QRegExp("[\\x0000-\\x001f\\x0080-\\x009f]"); }

bool onlyDots(const QString& s) { return QRegExp("^\\.+$").indexIn(s) >= 0; }

bool isDeviceName(const QString& s)
{
    // Upper-casing makes the match ignore case: "nul.txt" matches, "null" does not.
    return QRegExp("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])(\\..*)?$").indexIn(s.toUpper()) >= 0;
}

bool endsWithDot(const QString& s) { return QRegExp("[\\.]+$").indexIn(s) >= 0; }

} // namespace

bool isValidFilename(const QString& text)
{
    if (text.isEmpty() || text != text.trimmed())
        return false;
    if (reservedChars().indexIn(text) >= 0 || controlChars().indexIn(text) >= 0)
        return false;
    return !onlyDots(text) && !isDeviceName(text) && !endsWithDot(text);
}

QString sanitizeFilename(const QString& text)
{
    QString s = text.trimmed();
    // Runs before the replacements: "a?b." first becomes "a?b._" and then "a_b._".
    if (!s.isEmpty() && !onlyDots(s) && (isDeviceName(s) || endsWithDot(s)))
        s += '_';
    s.replace(reservedChars(), "_");
    s.replace(controlChars(), "_");
    return s;
}
