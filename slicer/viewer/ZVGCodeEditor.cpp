/*
 * Finds and changes lines in a G-code document held as chunks of bytes with a line count each.
 * locate uses the counts to pick the chunk and then scans its bytes; the searches and the edits
 * start from the position it gives. After lines are added or removed, rebuildGCode must bring the
 * counts back in step, since the next locate relies on them. An insertion goes on to write and
 * load the working file unless keepLine is set, while a removal leaves that to its caller. The
 * methods are const, yet they change the document through the pointers they hold.
 */
#include "slicer/viewer/ZVGCodeEditor.h"

#include "common/gcode.h"
#include "common/guihelpers.h"
#include "common/utils.h"
#include "slicer/viewer/GCodeDrawer.h"
#include "slicer/viewer/GCodeScreen.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <climits>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("ZVGCodeEditor", text); }

// A chunk's text may carry a terminating zero: nothing after it is G-code.
int textEnd(const QByteArray& t)
{
    const int zero = t.indexOf('\0');
    return zero >= 0 ? zero : t.size();
}

bool isEol(char c) { return c == '\n' || c == '\r'; }

// The line starting at pos: where its line end starts and where the next line starts. A line end is CR or
// LF, with the other one right after it taken along, as the simulator counts lines.
void scanLine(const QByteArray& t, int pos, int stop, int& end, int& next)
{
    const char* d = t.constData();
    int i = pos;
    while (i < stop && !isEol(d[i]))
        ++i;
    end = i;
    if (i < stop) {
        // Only a differing second character belongs to the same line end: "G1\r\nG2" gives end 2
        // and next 4, while in "\n\n" the second LF ends an empty line of its own.
        const char first = d[i++];
        if (i < stop && isEol(d[i]) && d[i] != first)
            ++i;
    }
    next = i;
}

// A move to a height: G0 or G1 (the writer travels with G1 when asked to) or a tool select, with a Z value
// before any comment. Group 2 is the value.
const QRegularExpression& zMovePattern()
{
    // The lookahead keeps G10 or G1.5 from passing as G1, and the class before Z stops at a
    // comment sign. In "G1 X5 Z0.3 ; Z9" group 2 is 0.3.
    static const QRegularExpression re(QStringLiteral("^\\s*(G0?[01]|T\\d+)(?![0-9.])[^;(]*?Z\\s*(-?[0-9.]+)"));
    return re;
}

} // namespace

ZVGCodeEditor::ZVGCodeEditor(GCodeScreen* main_)
    : main(main_)
{
}

void ZVGCodeEditor::setTheGCodeDrawer(GCodeDrawer* drawer_)
{
    drawer = drawer_;
    doc = drawer ? &drawer->document() : nullptr;
}

QString ZVGCodeEditor::workingFilePath() { return appDataPath() + "tmpgcode.gco"; }

bool ZVGCodeEditor::editable() const { return drawer && doc && drawer->loaderState() != 1; }

bool ZVGCodeEditor::locate(int line, Position& at) const
{
    if (!doc || line < 0)
        return false;
    int first = 0;
    for (const auto& c : doc->chunks) {
        if (line < first + c->lineCount) {
            const int stop = textEnd(c->text);
            int pos = 0, end = 0, next = 0;
            for (int k = line - first; k > 0; --k) {
                scanLine(c->text, pos, stop, end, next);
                pos = next;
            }
            scanLine(c->text, pos, stop, end, next);
            at = {c.get(), first, pos, end, next};
            return true;
        }
        first += c->lineCount;
    }
    return false;
}

int ZVGCodeEditor::scanLines(int from, int to, const std::function<bool(const QByteArray&)>& hit) const
{
    Position at;
    if (from > to || !locate(std::max(from, 0), at))
        return -1;
    int line = std::max(from, 0);
    int pos = at.begin;
    // The first chunk is entered at the located byte, later ones at byte 0, while the line number
    // runs on across chunks. at.firstLine is reused as the running first line of the chunk in
    // hand.
    for (size_t ci = size_t(doc->getChunkIndex(at.chunk)); ci < doc->chunks.size(); ++ci, pos = 0) {
        const GCodeChunk& c = *doc->chunks[ci];
        const int stop = textEnd(c.text);
        const int chunkEnd = at.firstLine + c.lineCount;
        for (; line < chunkEnd && line <= to; ++line) {
            int end = 0, next = 0;
            scanLine(c.text, pos, stop, end, next);
            // hit gets a view into the chunk's bytes, not a copy. It must copy what it wants to
            // keep and must not edit the document.
            if (hit(QByteArray::fromRawData(c.text.constData() + pos, end - pos)))
                return line;
            pos = next;
        }
        if (line > to)
            return -1;
        at.firstLine = chunkEnd;
    }
    return -1;
}

QByteArray ZVGCodeEditor::lineText(int line) const
{
    Position at;
    if (!locate(line, at))
        return QByteArray();
    return at.chunk->text.mid(at.begin, at.end - at.begin);
}

QByteArray ZVGCodeEditor::lineEnd() const
{
    if (doc && !doc->chunks.empty()) {
        const QByteArray& t = doc->chunks.front()->text;
        int end = 0, next = 0;
        scanLine(t, 0, textEnd(t), end, next);
        if (next > end)
            return t.mid(end, next - end);
    }
    return "\r\n";
}

int ZVGCodeEditor::findCommand(int line, const QByteArray& command, QString* rest) const
{
    if (command.isEmpty())
        return -1;
    QByteArray found;
    const int hit = scanLines(line, INT_MAX, [&](const QByteArray& text) {
        if (!text.contains(command))
            return false;
        found = text;
        // Without its own copy of the bytes, found would still point into the chunk's text after
        // the scan.
        found.detach();
        return true;
    });
    // Quotes round a text stay in rest: the line G197 "Cool" searched for G197 gives "Cool" with
    // both quotes.
    if (hit >= 0 && rest)
        *rest = QString::fromUtf8(found.replace(command, QByteArray())).trimmed();
    return hit;
}

int ZVGCodeEditor::findLineOfLayerZ(int line) const
{
    if (line < 0 || !drawer)
        return -1;
    int first = 0, last = 0;
    if (!drawer->layerLineRange(drawer->layerAtLine(line), first, last))
        return -1;
    return scanLines(line + 1, last,
        [](const QByteArray& text) { return zMovePattern().match(QString::fromLatin1(text)).hasMatch(); });
}

int ZVGCodeEditor::offsetZafter(int layer, float dz) const
{
    if (!drawer)
        return 0;
    const int count = drawer->layerCount();
    if (count < layer || !editable())
        return count;
    // Only the first Z move found in each layer changes. Replacing a value adds no line, so the
    // line ranges of the later layers still fit and no rebuildGCode is needed.
    for (int k = std::max(layer, 0); k < count; ++k) {
        LayerInfo info;
        Position at;
        if (!drawer->layerInfo(k, info) || !locate(findLineOfLayerZ(info.firstLine), at))
            continue;
        // Latin-1 keeps one character per byte, so match positions are byte positions.
        const QRegularExpressionMatch m
            = zMovePattern().match(QString::fromLatin1(at.chunk->text.mid(at.begin, at.end - at.begin)));
        bool ok = false;
        // The C locale reads a decimal point whatever the system's language; a value such as
        // "1.2.3" fails here and is left alone.
        const float v = QLocale::c().toFloat(m.captured(2), &ok);
        if (!ok)
            continue;
        // The match position counts from the start of the line, hence at.begin. With dz 0.3, "G1
        // Z0.2 F900" becomes "G1 Z0.500 F900".
        at.chunk->text.replace(at.begin + m.capturedStart(2), m.capturedLength(2), QByteArray::number(v + dz, 'f', 3));
    }
    return count;
}

int ZVGCodeEditor::insertGcodeLinesAt(int line, const QString& lines, QString separator, bool keepLine, float dz) const
{
    if (line < 0 || !editable() || doc->chunks.empty())
        return 0;
    const int layer = drawer->layerAtLine(line);
    // Done before the insertion, while the layers' line ranges still fit the text. The layer of
    // the line itself is not raised, and a dz of 0 or less raises nothing.
    if (dz > 0)
        offsetZafter(layer + 1, dz);
    // An empty separator means that the text is taken as one line. n goes into the line counts, so
    // it has to agree with the line ends the text brings.
    const int n = separator.isEmpty() ? 1 : GCode::countLines(lines, separator);
    const QByteArray eol = lineEnd();
    QByteArray text = lines.toUtf8();
    if (!separator.isEmpty())
        text.replace(separator.toUtf8(), eol);
    text += eol;

    Position at;
    GCodeChunk* chunk = nullptr;
    int pos = 0;
    if (locate(line, at)) {
        chunk = at.chunk;
        pos = at.begin;
    } else {
        // Beyond the document: after its last line, which gets a line end first when it has none.
        chunk = doc->chunks.back().get();
        pos = textEnd(chunk->text);
        if (pos > 0 && !isEol(chunk->text[pos - 1]))
            text.prepend(eol);
    }
    // Kept for the way back when the working file cannot be written. Inserting gives the chunk
    // bytes of its own, so this copy does not change with it.
    const QByteArray before = chunk->text;
    chunk->text.insert(pos, text);
    rebuildGCode(line, n, layer);
    // With keepLine the edit stays in memory with its counts adjusted; writing and loading are
    // then up to the caller, through rebuildGCode with a negative line.
    if (keepLine)
        return n;
    const int shown = n == 1 ? layer : -1;
    QString error;
    if (!writeWorkingFile(&error)) {
        // Text and counts go back together; restoring only one would make locate land on wrong
        // lines.
        chunk->text = before;
        rebuildGCode(line, -n, layer);
        showErrorMessage(error);
        return 0;
    }
    reload(shown);
    return n;
}

bool ZVGCodeEditor::removeGcodeLine(int line) const
{
    Position at;
    if (!editable() || !locate(line, at))
        return false;
    // Asked before the removal, while the drawer's ranges still match the text.
    const int layer = drawer->layerAtLine(line);
    at.chunk->text.remove(at.begin, at.next - at.begin);
    rebuildGCode(line, -1, layer);
    return true;
}

bool ZVGCodeEditor::removeFromGCodeLayer(int layer, const QString& command)
{
    LayerInfo info;
    if (!drawer || !drawer->layerInfo(layer, info))
        return false;
    QString rest;
    const int line = findCommand(info.firstLine, command.toUtf8(), &rest);
    if (line >= 0)
        removeGcodeLine(line);
    return true;
}

bool ZVGCodeEditor::rebuildGCode(int line, int delta, int layer) const
{
    if (!editable())
        return false;
    // Here the text already stands as edited, so delta is not used. This is the step that makes an
    // earlier removal reach the working file and the view.
    if (line < 0) {
        QString error;
        if (!writeWorkingFile(&error)) {
            showErrorMessage(error);
            return false;
        }
        return reload(layer);
    }
    if (doc->chunks.empty())
        return false;
    // Stays the choice for a line beyond the document, as an insertion there goes into the last
    // chunk. Otherwise the walk below picks the chunk by its line count, as locate does.
    GCodeChunk* chunk = doc->chunks.back().get();
    int first = 0;
    for (const auto& c : doc->chunks) {
        if (line < first + c->lineCount) {
            chunk = c.get();
            break;
        }
        first += c->lineCount;
    }
    chunk->lineCount += delta;
    chunk->stateCount += delta;
    int firstLine = 0, lastLine = 0;
    if (drawer->layerLineRange(layer, firstLine, lastLine))
        drawer->setLayerLineRange(layer, 0, lastLine + delta);
    drawer->addEditedLines(delta);
    return true;
}

bool ZVGCodeEditor::writeWorkingFile(QString* error) const
{
    // error is written without a null check, so callers must pass a string.
    const QString path = workingFilePath();
    QString reason;
    if (doc->save(path, &reason))
        return true;
    *error = tr("Cannot write file \"%1\": %2").arg(path, reason);
    return false;
}

bool ZVGCodeEditor::reload(int layer) const
{
    // The pause command is not one the simulator knows.
    doc->sim.ignoreOnce = true;
    // The flag above has to be set before the load starts. Without a screen nothing is loaded and
    // the result is false.
    return main && main->loadGCode(workingFilePath(), false, layer);
}
