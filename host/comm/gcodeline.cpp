#include "host/comm/gcodeline.h"

namespace {

bool isLineEnd(char c) { return c == '\0' || c == '\n' || c == '\r'; }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// "M117" (either case) not followed by a digit: a display message, which runs to ";" or the line end.
bool isMessageCommand(const char* p)
{
    return upper(p[0]) == 'M' && p[1] == '1' && p[2] == '1' && p[3] == '7' && !(p[4] >= '0' && p[4] <= '9');
}

// The end of the segment that starts at p (not a stop byte).
const char* segmentEnd(const char* p)
{
    if (isMessageCommand(p)) {
        while (!isLineEnd(*p) && *p != ';')
            ++p;
        return p;
    }
    bool seenT = upper(*p) == 'T';
    bool quoted = *p == '"';
    for (++p; !isLineEnd(*p); ++p) {
        const char c = *p;
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        const char u = upper(c);
        if (c == '(' || c == ';' || u == 'G' || u == 'M' || (u == 'T' && seenT))
            break;
        if (u == 'T')
            seenT = true;
    }
    return p;
}

// Where the blank before the E word goes: the first upper-case E outside quotes, else the first lower-case
// one; -1 when none needs one.
int blankBeforeE(const QByteArray& seg)
{
    if (isMessageCommand(seg.constData()))
        return -1;
    int found = -1;
    for (const char want : {'E', 'e'}) {
        bool quoted = false;
        for (int i = 0; i < seg.size() && found < 0; ++i) {
            if (seg[i] == '"')
                quoted = !quoted;
            else if (!quoted && seg[i] == want)
                found = i;
        }
        if (found >= 0)
            break;
    }
    return found > 0 && !isBlank(seg[found - 1]) ? found : -1;
}

} // namespace

QByteArray fetchGCodeLine(const char*& cursor, int* lineCounter)
{
    if (!cursor)
        return QByteArray();
    const char*& p = cursor;
    for (;;) {
        while (isBlank(*p))
            ++p;
        QByteArray seg;
        if (!isLineEnd(*p) && *p != '(' && *p != ';') {
            const char* end = segmentEnd(p);
            seg = QByteArray(p, int(end - p)).trimmed();
            p = end;
            const int at = blankBeforeE(seg);
            if (at > 0)
                seg.insert(at, ' ');
        }
        if (*p == ';') {
            while (!isLineEnd(*p))
                ++p;
        } else if (*p == '(') {
            // A note ends at ")" or, when unclosed, at the line end: it never swallows the lines after it.
            while (!isLineEnd(*p) && *p != ')')
                ++p;
            if (*p == ')')
                ++p;
            while (isBlank(*p))
                ++p;
        }
        if (*p == '\r' || *p == '\n') {
            const char first = *p++;
            if ((*p == '\r' || *p == '\n') && *p != first)
                ++p;
            if (lineCounter)
                ++*lineCounter;
        }
        if (!seg.isEmpty())
            return seg + '\n';
        if (*p == '\0')
            return QByteArray();
    }
}

QByteArray commandWord(const QByteArray& line)
{
    const QByteArray text = line.trimmed();
    if (text.size() < 2)
        return QByteArray();
    const char letter = upper(text[0]);
    int digits = 1;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if ((letter != 'G' && letter != 'M') || digits == 1 || digits > 7)
        return QByteArray();
    return letter + QByteArray::number(text.mid(1, digits - 1).toInt());
}

bool isMoveCommand(const QByteArray& line)
{
    const QByteArray word = commandWord(line);
    return word == "G0" || word == "G1" || word == "G2" || word == "G3";
}

int homedAxes(const QByteArray& line)
{
    if (commandWord(line) != "G28")
        return 0;
    int axes = 0;
    // The command word's own letter is a G, so the scan may start at the line's start.
    for (const char c : line) {
        if (c == ';' || c == '(')
            break;
        const char u = upper(c);
        axes |= u == 'X' ? kHomeX : u == 'Y' ? kHomeY : u == 'Z' ? kHomeZ : 0;
    }
    return axes == 0 ? kHomeAll : axes;
}
