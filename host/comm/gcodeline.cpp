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

// Runs of blanks outside quotes become one blank each. Most commands have none: they are only read.
void collapseBlanks(QByteArray& seg)
{
    bool quoted = false, found = false;
    for (int i = 0; i + 1 < seg.size() && !found; ++i) {
        if (seg[i] == '"')
            quoted = !quoted;
        found = !quoted && isBlank(seg[i]) && isBlank(seg[i + 1]);
    }
    if (!found)
        return;
    QByteArray out;
    out.reserve(seg.size());
    quoted = false;
    for (int i = 0; i < seg.size(); ++i) {
        const char c = seg[i];
        if (c == '"')
            quoted = !quoted;
        if (quoted || !isBlank(c) || i + 1 == seg.size() || !isBlank(seg[i + 1])) {
            out += c;
            continue;
        }
        while (i + 1 < seg.size() && isBlank(seg[i + 1]))
            ++i;
        out += ' ';
    }
    seg = out;
}

// Well-formed UTF-8: no stray continuation byte, no overlong form, no surrogate, nothing above U+10FFFF.
bool isUtf8(const QByteArray& text)
{
    const auto* d = reinterpret_cast<const uchar*>(text.constData());
    const int n = text.size();
    for (int i = 0; i < n;) {
        const uchar c = d[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        uint code = 0, least = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1, code = c & 0x1F, least = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2, code = c & 0x0F, least = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3, code = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        for (int k = 1; k <= more; ++k) {
            if (i + k >= n || (d[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (d[i + k] & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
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
            if (!isMessageCommand(seg.constData()))
                collapseBlanks(seg);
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

bool isHeatWait(const QByteArray& line)
{
    const QByteArray word = commandWord(line);
    return word == "M109" || word == "M190";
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

namespace {

// The commands of one source line as the reader gives them: the reader never carries anything over a line end, so a
// line read alone gives what it gives within the whole text.
ProgramFault checkLine(const char* begin, int length, int line, int lineMax)
{
    const QByteArray text(begin, length);
    const char* cursor = text.constData();
    for (QByteArray cmd = fetchGCodeLine(cursor, nullptr); !cmd.isEmpty(); cmd = fetchGCodeLine(cursor, nullptr)) {
        if (isMessageCommand(cmd.constData()))
            continue;
        if (!isUtf8(cmd))
            return {ProgramFault::Kind::Binary, line, 0};
        if (cmd.size() - 1 > lineMax)
            return {ProgramFault::Kind::TooLong, line, cmd.size() - 1};
    }
    return {};
}

} // namespace

ProgramFault checkProgramText(const QByteArray& text, int lineMax)
{
    const char* d = text.constData();
    const int n = text.size();
    int line = 1, lineStart = 0;
    bool wide = false; // a byte above ASCII on this line
    // A command is never longer than its line and the one blank the reader may put before an E: only a line that
    // could hold one too long, or bytes above ASCII, is read command by command.
    auto lineFault = [&](int end) {
        return end - lineStart + 1 > lineMax || wide ? checkLine(d + lineStart, end - lineStart, line, lineMax)
                                                     : ProgramFault();
    };
    for (int i = 0; i < n; ++i) {
        const uchar c = uchar(d[i]);
        if (c >= 0x20 && c != 0x7F) {
            wide = wide || c >= 0x80;
            continue;
        }
        if (c == '\t' || c == '\f')
            continue;
        if (c != '\n' && c != '\r')
            return {ProgramFault::Kind::Binary, line, 0};
        const ProgramFault fault = lineFault(i);
        if (fault.kind != ProgramFault::Kind::None)
            return fault;
        // One line end as the reader counts it: CR LF and LF CR are one.
        if (i + 1 < n && (d[i + 1] == '\n' || d[i + 1] == '\r') && d[i + 1] != char(c))
            ++i;
        ++line;
        lineStart = i + 1;
        wide = false;
    }
    return lineFault(n);
}

QByteArray withoutByteOrderMark(const QByteArray& text) { return text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text; }

QByteArray fitToLineBuffer(const QByteArray& command, int lineMax)
{
    if (command.size() - 1 <= lineMax || !isMessageCommand(command.constData()))
        return command;
    int cut = lineMax;
    // The first byte cut off must begin a character, or the display would show half of one.
    while (cut > 0 && (uchar(command[cut]) & 0xC0) == 0x80)
        --cut;
    return command.left(cut) + '\n';
}
