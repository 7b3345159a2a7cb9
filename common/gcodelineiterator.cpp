/*
 * Moves a cursor over the lines of a borrowed text, and cuts a byte buffer into lines. The cursor
 * rests on pos, the byte offset where the current line starts: seekToNext advances it together
 * with index, and the searches and line reads begin there. The iterator holds a plain pointer, so
 * the text must outlive it or be detached with setText(nullptr). An advancing findCmd turns the
 * match position into a number of separators with count and hands that to seekToNext.
 */
#include "common/gcodelineiterator.h"

#include "common/gcode.h"

#include <QRegularExpression>

int LineIterator::nextId = 0;

LineIterator::LineIterator(const QString& sep)
    : separator(sep.toUtf8())
{
}

void LineIterator::setChunk(GCodeChunk* chunk) { setText(chunk ? &chunk->text : nullptr); }

void LineIterator::setText(QByteArray* t)
{
    // The pointers are compared, not the contents, so a text edited in place keeps the cursor and
    // the id.
    if (t == text)
        return;
    text = t;
    id = nextId++;
    pos = prevPos = index = 0;
}

int LineIterator::start()
{
    pos = prevPos = index = 0;
    return 0;
}

void LineIterator::init(int firstLine)
{
    baseLine = firstLine;
    pos = prevPos = index = 0;
}

int LineIterator::seekToNext(int n)
{
    prevPos = pos;
    if (!text || separator.isEmpty())
        return pos;
    int passed = 0;
    for (;;) {
        int hit = text->indexOf(separator, pos);
        if (hit < 0)
            return pos;
        pos = hit + separator.size();
        ++index;
        // With "G1\r\nG2\r\nG3" and a CR LF separator, n = 2 from pos 0 stops at 8 with index 2.
        if (++passed == n)
            return pos;
    }
}

int LineIterator::seekToLine(int n)
{
    pos = prevPos = index = 0;
    return seekToNext(n);
}

int LineIterator::count(int from, int to) const
{
    if (!text || separator.isEmpty())
        return 0;
    if (from < 0 || to < 1)
        return text->count(separator);
    int n = 0;
    int p = from;
    for (;;) {
        int hit = text->indexOf(separator, p);
        if (hit < 0)
            return n;
        ++n;
        if (hit >= to)
            return n;
        p = hit + 1;
    }
}

int LineIterator::curLineSize() const
{
    if (!text)
        return 0;
    int hit = separator.isEmpty() ? -1 : text->indexOf(separator, pos + 1);
    int lineEnd = hit >= 0 ? hit : text->size() - 1;
    return lineEnd - pos;
}

QString LineIterator::curText(int n) const
{
    if (!text)
        return QString();
    if (n == 0)
        n = curLineSize();
    // At the text's end curLineSize gives -1, and mid reads a negative length as "up to the end",
    // hence the clamp.
    QByteArray part = text->mid(pos, qMax(0, n));
    int zero = part.indexOf('\0');
    if (zero >= 0)
        part.truncate(zero);
    return QString::fromUtf8(part);
}

int LineIterator::findCmd(const QString& pattern, bool advance)
{
    if (!text)
        return -1;
    int zero = text->indexOf('\0');
    QString s = QString::fromUtf8(zero >= 0 ? text->left(zero) : *text);
    QRegularExpression re(pattern, QRegularExpression::MultilineOption);
    QRegularExpressionMatch m = re.match(s, pos);
    int result = m.hasMatch() ? m.capturedStart(0) : -1;
    if (advance)
        seekToNext(count(pos, result));
    return result;
}

int LineIterator::findCmd(const QString& name, QByteArray& value, bool advance)
{
    if (!text)
        return -1;
    int lineEnd = separator.isEmpty() ? -1 : text->indexOf(separator, pos + 1);
    if (lineEnd < 0)
        lineEnd = text->size() - 1;
    auto taken = [&](int hit) { return hit >= 0 && (advance || hit <= lineEnd); };
    int hit = text->indexOf(name.toUpper().toUtf8(), pos);
    if (!taken(hit)) {
        hit = text->indexOf(name.toLower().toUtf8(), pos);
        if (!taken(hit))
            return -1;
    }
    // For "G1 X12.5 Y3" and the name "x", hit is 3 and the word runs from 4 up to 8, giving
    // "12.5".
    int b = hit + 1;
    int e = b;
    while (e < text->size()) {
        char c = text->at(e);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            break;
        ++e;
    }
    value = text->mid(b, e - b);
    if (advance)
        seekToNext(count(pos, hit));
    return hit;
}

int LineIterator::changeParam(const QByteArray& oldText, const QByteArray& newText, int startPos) const
{
    if (!text)
        return startPos;
    // One occurrence is replaced in the attached text itself; a newText of another length shifts
    // the offsets behind it.
    int hit = text->indexOf(oldText, startPos);
    if (hit >= 0)
        text->replace(hit, oldText.size(), newText);
    return startPos;
}

bool LineSplitter::getLine(QByteArray& line)
{
    int lf = buffer.indexOf('\n');
    if (lf < 0) {
        line.clear();
        return false;
    }
    line = buffer.left(lf);
    if (line.endsWith('\r'))
        line.chop(1);
    // The line has been copied out, so the bytes after its LF can move up and wait for the next
    // call.
    buffer.remove(0, lf + 1);
    if (line.contains('\b')) {
        QByteArray built;
        built.reserve(line.size());
        for (char c : qAsConst(line)) {
            if (c == '\b') {
                if (!built.isEmpty())
                    built.chop(1);
            } else {
                built.append(c);
            }
        }
        line = built;
    }
    return true;
}
