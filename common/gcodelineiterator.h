#pragma once
// Two small text cursors of the G-code library.
//
// LineIterator walks the lines of one document chunk by a separator (CR LF for every chunk); the
// G-code editor moves to a line with it, searches commands and rewrites numbers in the chunk's text.
// Positions are byte offsets into the chunk's text; line numbers count the separators passed.
//
// LineSplitter cuts a growing byte buffer into complete LF-ended lines for the streaming simulator.

#include <QByteArray>
#include <QString>

class GCodeChunk;

class LineIterator
{
public:
    explicit LineIterator(const QString& separator);

    // Attaches the chunk's text; the same text again changes nothing, another one draws a new id and
    // goes back to the start (baseLine stays).
    void setChunk(GCodeChunk* chunk);
    void setText(QByteArray* text); // the same, for a text that is not a chunk's
    int start();
    void init(int firstLine);
    int seekToNext(int n); // n <= 0 moves past every remaining separator
    int seekToLine(int n);
    // Separators in [from, first separator at or after to]; the whole text when from < 0 or to < 1.
    int count(int from, int to) const;
    int curLineSize() const;
    QString curText(int n = 0) const;
    int relativeLineIndex() const { return index; }
    int absLineIndex() const { return baseLine + index; }
    // Regular-expression search (multi-line anchors) from the current line; the match's position or -1.
    int findCmd(const QString& pattern, bool advance);
    // The name (upper case, else lower case) on the current line, or anywhere after it when advance is
    // set; value gets the word after its first byte. Returns the name's position or -1.
    int findCmd(const QString& name, QByteArray& value, bool advance);
    int changeParam(const QByteArray& oldText, const QByteArray& newText, int startPos) const;
    static void updateGcode() { }

    int id = 0;
    int baseLine = 0;
    int pos = 0;
    QByteArray separator;
    QByteArray* text = nullptr;
    int prevPos = 0;
    int index = 0;

    // The iteration counter shared by all iterators (each newly attached text draws the next number).
    static int nextId;
};

class LineSplitter
{
public:
    // Takes the next LF-ended line out of the buffer (one trailing CR dropped, backspaces applied);
    // false and an empty line when no LF is buffered.
    bool getLine(QByteArray& line);

    QByteArray buffer;
};
