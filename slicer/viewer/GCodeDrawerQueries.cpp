// What the G-code screen asks of the preview: layers, lines, head states, times, text and statistics.
// Every query may run inside the redraw callback while a load appends: lists and counts come from the
// values published per chunk, and the document is read under its own lock.

#include "common/cmdline.h"
#include "common/values.h"
#include "slicer/viewer/GCodeDrawer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("GCodeDrawer", text); }

inline bool isEol(int c) { return c == '\n' || c == '\r'; }

} // namespace

// The records before the first start form layer 0, so the count is at least 1, even without
// G-code.
int GCodeDrawer::layerCount() const
{
    std::lock_guard<std::mutex> lock(publishMutex);
    return pub.starts.size() + 1;
}

bool GCodeDrawer::layerLineRange(int layer, int& first, int& last) const
{
    LayerInfo info;
    if (!layerInfo(layer, info)) {
        first = last = 0;
        return false;
    }
    first = info.firstLine;
    last = info.lastLine;
    return true;
}

bool GCodeDrawer::layerInfo(int layer, LayerInfo& info) const
{
    std::lock_guard<std::mutex> lock(publishMutex);
    const int starts = pub.starts.size();
    if (layer < 0 || layer > starts)
        return false;
    info.firstState = layer == 0 ? 0 : pub.starts[layer - 1];
    // Inclusive, and -1 when nothing is loaded, as pub.states is then 0.
    info.lastState = (layer < starts ? pub.starts[layer] : pub.states) - 1;
    // A layer whose height is not published yet reports 0.
    info.z = layer < pub.heights.size() ? pub.heights[layer] : 0.0f;
    info.firstLine = stateToLineIndexLocked(info.firstState);
    // Taken from the record after the layer, less one line, since several records can share a
    // line.
    info.lastLine = stateToLineIndexLocked(info.lastState + 1) - 1;
    return true;
}

// Searches from the top layer down for the first one starting at or before the line. A line past
// the end thus belongs to the top layer, and one before the first layer's start gives -1.
int GCodeDrawer::layerAtLine(int line) const
{
    std::lock_guard<std::mutex> lock(publishMutex);
    for (int i = pub.starts.size(); i >= 0; --i) {
        const int first = stateToLineIndexLocked(i == 0 ? 0 : pub.starts[i - 1]);
        if (line >= first)
            return i;
    }
    return -1;
}

// Takes doc.mutex itself, which is why textAtLine calls it before locking.
GCodeState GCodeDrawer::dstreamLocked(int line)
{
    QMutexLocker lock(&doc.mutex);
    return doc.dstream(line);
}

// On a miss s is left untouched. Callers may pass curCache itself as s, as textAtLine does.
bool GCodeDrawer::lookupCached(int line, GCodeState& s) const
{
    if (curCache.line == line) {
        s = curCache;
        return true;
    }
    if (prevCache.line == line) {
        s = prevCache;
        return true;
    }
    return false;
}

GCodeState GCodeDrawer::stateAtLine(int line)
{
    GCodeState s;
    if (!lookupCached(line, s))
        s = dstreamLocked(line);
    return s;
}

// Gives the head's position after the line and its move from the line before, using the two cached
// states.
HeadInfo GCodeDrawer::headInfoAtLine(int line)
{
    HeadInfo h;
    // Bounded by lines, not records: every tool change adds two records but no line.
    if (line < 0 || line >= lineCount())
        return h;
    const int p = std::max(line - 1, 0);
    if (prevCache.line != p)
        prevCache = curCache.line == p ? curCache : dstreamLocked(p);
    if (curCache.line != line)
        curCache = prevCache.line == line ? prevCache : dstreamLocked(line);
    h.valid = true;
    const float cur[3] = {curCache.x, curCache.y, curCache.z};
    const float prev[3] = {prevCache.x, prevCache.y, prevCache.z};
    for (int a = 0; a < 3; ++a) {
        h.position[a] = cur[a];
        h.move[a] = cur[a] - prev[a];
    }
    h.feedRate = curCache.f;
    h.extrusion = curCache.e - prevCache.e;
    return h;
}

// The time at which the line starts, that is the time of the state after the line before it. Lines
// below 1 give 0, lines beyond the count the end time.
float GCodeDrawer::timeAtLine(int line)
{
    if (line < 1)
        return 0;
    if (line > lineCount())
        return endTime();
    GCodeState s;
    if (!lookupCached(line - 1, s))
        s = dstreamLocked(line - 1);
    return s.time;
}

// Returns the text before pos back to the previous line break and leaves pos in front of that
// break. In "G1\r\nG28" with pos 7 it returns G28 and sets pos to 2; the next call returns G1 and
// sets 0. At 0 it returns an empty line.
QByteArray _getLineBackwards(GCode& doc, int64_t& pos)
{
    int64_t end = pos;
    while (pos >= 1 && !isEol(doc[pos - 1]))
        --pos;
    QByteArray line;
    // The cap limits only the reservation; a longer line still grows as it is appended.
    line.reserve(int(std::min<int64_t>(end - pos, 4096)));
    for (int64_t i = pos; i < end; ++i)
        line.append(char(doc[i]));
    if (pos > 0) {
        const int c = doc[pos - 1];
        --pos;
        // Only two different characters form one break, in either order. Two equal ones enclose an
        // empty line.
        const int other = c == '\n' ? '\r' : '\n';
        if (pos > 0 && doc[pos - 1] == other)
            --pos;
    }
    return line;
}

// Here pos is the last byte already read, not an end as in _getLineBackwards. A break directly
// after it is passed over first, then the line is read up to, but not including, its own break. At
// the document's end it returns an empty line and pos stays.
QByteArray _getLineForwards(GCode& doc, int64_t& pos)
{
    const int64_t last = doc.totalBytes - 1;
    QByteArray line;
    if (pos < last) {
        const int c = doc[pos + 1];
        if (isEol(c)) {
            ++pos;
            const int other = c == '\n' ? '\r' : '\n';
            if (pos < last && doc[pos + 1] == other)
                ++pos;
        }
    }
    while (pos < last && !isEol(doc[pos + 1])) {
        ++pos;
        line.append(char(doc[pos]));
    }
    return line;
}

QByteArray GCodeDrawer::textAtLine(int line, int before, int after)
{
    if (stateCount() < 1)
        return {};
    if (!lookupCached(line, curCache))
        curCache = dstreamLocked(line);
    QMutexLocker lock(&doc.mutex);
    // Clamped because both helpers index the document from here without checking the start.
    const int64_t start = std::max<int64_t>(0, std::min(curCache.textPos, doc.totalBytes));
    int64_t pos = start;
    QByteArray text = _getLineBackwards(doc, pos) + "\r\n";
    // Beyond either end of the document the helpers give empty lines, so the text keeps its before
    // + 1 + after lines and the current line its place among them.
    for (int i = 0; i < before; ++i)
        text = _getLineBackwards(doc, pos) + "\r\n" + text;
    pos = start;
    for (int i = 0; i < after; ++i)
        text += _getLineForwards(doc, pos) + "\r\n";
    removeLastNewLine(text);
    return text;
}

QString GCodeDrawer::statistics(bool oneLine, const QString& prices, const QString& languageId) const
{
    float t, totalE, printing, travelling;
    bool any;
    {
        // Copied under one lock, so that all figures come from the same published chunk.
        std::lock_guard<std::mutex> lock(publishMutex);
        any = pub.states > 0;
        t = pub.endTime;
        totalE = pub.totalE;
        printing = pub.extrudeLength;
        travelling = pub.travelLength;
    }
    const QDateTime finish = QDateTime::currentDateTime().addSecs(std::isfinite(t) ? qint64(t) : 0);
    const float length = totalE / 1000;
    // The floor of 1 avoids dividing by zero when nothing moves. 300 of printing and 100 of travel
    // give 25.0.
    const float travel = travelling / std::max(1.0f, printing + travelling) * 100;
    const QString len = QString::number(double(length), 'f', 1);
    const QString tra = QString::number(double(travel), 'f', 1);
    // Without G-code there is nothing to finish: the clock's time now would read as a print's end.
    if (oneLine)
        return tr("Time") + ": " + secondsToStr(t) + "  "
            + (any ? tr("Finish:") + " " + clockTimeToStr(finish.time(), languageId) + "  " : QString()) + tr("Length")
            + ": " + len + " m  " + tr("Travel") + ": " + tra + "%";
    QString s = "       #@36" + tr("Statistics") + "#@4       \r\n";
    s += tr("Time") + " \t" + secondsToStr(t) + "\r\n";
    if (any)
        s += tr("Finish") + " \t" + clockTimeToStr(finish.time(), languageId) + "\r\n";
    s += tr("Length") + " \t" + len + " m\r\n";
    s += tr("Travel") + " \t" + tra + "%";
    // Each item is name=price per metre: "A=0.05" with 12 m adds 0.6. Items without a name or a
    // readable number are passed over.
    for (const QString& item : prices.split(';', Qt::SkipEmptyParts)) {
        const QStringList parts = item.trimmed().split('=', Qt::SkipEmptyParts);
        if (parts.size() < 2 || parts[0].trimmed().isEmpty())
            continue;
        bool ok = false;
        const float v = parts[1].trimmed().toFloat(&ok);
        if (!ok)
            continue;
        s += "\r\n * " + parts[0].trimmed() + " \t" + QString::number(double(v * length), 'g', 3);
    }
    return s;
}

// Puts a colour marker before each command or axis letter and around comments, and cuts long
// lines. Letters inside comments get no marker of their own.
void applyGCodeSyntaxHighlight(QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size() + 1);
    char comment = 0;
    int column = 0;
    // Counts text characters only, not markers. The first 64 of a line are written, the 65th
    // becomes "..." and the rest are dropped.
    auto emit = [&](char c) {
        if (c == '\r') {
            out.append(c);
            column = 0;
        } else if (column == 64) {
            out.append("...");
            column = 65;
        } else {
            if (column < 64 && c != 0)
                out.append(c);
            ++column;
        }
    };
    for (const char c : text) {
        if (c == '\n') {
            // A comment ends with its line at the latest, so its marker is closed before the line
            // break.
            if (comment)
                out.append("#@4");
            comment = 0;
            out.append('\n');
            column = 0;
            continue;
        }
        // The opening character is remembered, since only a comment begun with ( ends at ); one
        // begun with ; runs on to the line's end.
        if ((c == ';' || c == '(') && !comment) {
            out.append("#@38");
            comment = c;
            emit(c);
            continue;
        }
        if (c == ')' && comment == '(') {
            out.append(")#@4");
            comment = 0;
            continue;
        }
        if (!comment) {
            // Folded to upper case for the comparison only; the text keeps its own case.
            switch (c >= 'a' && c <= 'z' ? char(c - 32) : c) {
            case 'E':
                out.append("#@14");
                break;
            case 'F':
                out.append("#@15");
                break;
            case 'G':
                out.append("#@11");
                break;
            case 'M':
            case 'T':
                out.append("#@19");
                break;
            case 'X':
            case 'Y':
                out.append("#@16");
                break;
            case 'Z':
                out.append("#@12");
                break;
            default:
                break;
            }
        }
        emit(c);
    }
    text = out;
}
