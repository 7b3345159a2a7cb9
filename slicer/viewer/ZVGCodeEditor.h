#pragma once
// Edits the G-code text of the window's preview in place: inserts lines before a line, removes one line,
// raises the Z moves of the layers from one on, and finds the Z move that starts a layer. An edit that
// changes the lines writes the document to the working file "tmpgcode.gco" in appDataPath() and has the
// window load it again, so that records, layers, textures and caches are rebuilt from the edited text.
//
// Texts stay bytes (a UTF-8 comment survives an edit). Lines are counted from 0 over the whole document by
// the line ends the simulator counts (CR LF, LF or CR); inserted lines end like the document's first line.
// Edits run on the GUI thread while no load runs; during a load they change nothing.

#include <QByteArray>
#include <QString>

#include <functional>

class GCode;
class GCodeChunk;
class GCodeDrawer;
class GCodeScreen;

class ZVGCodeEditor
{
public:
    explicit ZVGCodeEditor(GCodeScreen* main);
    void setTheGCodeDrawer(GCodeDrawer* drawer);

    // The first line after the given one that moves to a height (a G0, G1 or tool-select line with a Z
    // value), up to the last line of the given line's layer; -1 when there is none or the line is negative.
    int findLineOfLayerZ(int line) const;
    // Adds dz to the Z value of the Z move of every layer from layer on (3 decimals); a value that does not
    // read as a number stays. Returns the layer count.
    int offsetZafter(int layer, float dz) const;
    // Inserts the text, cut into lines at separator, before the line (after the last line when beyond
    // the document). Returns the number of lines inserted: 0 for a negative line, during a load, or when
    // the working file cannot be written (the document is then left as it was).
    int insertGcodeLinesAt(int line, const QString& lines, QString separator, bool keepLine, float dz) const;
    // Removes the line and its line end; false when there is no such line.
    bool removeGcodeLine(int line) const;
    // Removes the first line holding command from the layer's first line on. False when the layer does
    // not exist; true otherwise, also when no line holds the command.
    bool removeFromGCodeLayer(int layer, const QString& command);
    // line >= 0: the counts follow an edit of delta lines at line in place (chunk, document, the start of
    // the layer after layer). line < 0: writes the working file and reloads it showing layer; false, with
    // the reason reported and nothing reloaded, when it cannot be written.
    bool rebuildGCode(int line, int delta, int layer) const;

    // The first line from line on holding command, and in rest that line without it, trimmed; -1 if none.
    int findCommand(int line, const QByteArray& command, QString* rest) const;
    // The text of one line without its line end; empty beyond the document.
    QByteArray lineText(int line) const;
    static QString workingFilePath(); // appDataPath() + "tmpgcode.gco"

private:
    struct Position
    {
        GCodeChunk* chunk = nullptr;
        int firstLine = 0; // document line of the chunk's first line
        int begin = 0; // byte where the line starts
        int end = 0; // byte where its line end starts
        int next = 0; // byte where the next line starts
    };
    bool editable() const;
    // Where the line lies, by the chunks' line counts; false beyond the document.
    bool locate(int line, Position& at) const;
    QByteArray lineEnd() const; // the document's first line end, CR LF when it has none
    // The first line of from..to whose text (without its line end) hit accepts, or -1.
    int scanLines(int from, int to, const std::function<bool(const QByteArray&)>& hit) const;
    bool writeWorkingFile(QString* error) const;
    bool reload(int layer) const;

    GCodeScreen* main = nullptr;
    GCodeDrawer* drawer = nullptr;
    GCode* doc = nullptr;
};
