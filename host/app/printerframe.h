#pragma once
// What both printer kinds' frames share: the frame widget that parents the printer's message boxes, the
// printer's terminal window, the LED, the firmware menus' actions and the load and play pictograms. The
// printer itself knows no widget; it asks for its messages through cAbstractPrinter::userMessage, and the
// frame bound by bindFrame shows them.

#include "host/comm/cabstractprinter.h"

#include <QIcon>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QDialog;
class QFont;
class QFontMetrics;
class QLabel;
class QToolButton;
class QWidget;

class PrinterFrame
{
public:
    PrinterFrame() = default;
    virtual ~PrinterFrame(); // the terminal window goes with the frame
    PrinterFrame(const PrinterFrame&) = delete;
    PrinterFrame& operator=(const PrinterFrame&) = delete;

    // `frame` becomes the parent of the printer's message boxes, which it shows from now on; a frame bound
    // before stops showing them.
    void bindFrame(cAbstractPrinter& printer, QWidget* frame);

    QWidget* mFrame = nullptr; // not owned
    QPointer<QDialog> mTerminal;
    QString mLedColor = "gray"; // the colour the LED shows
    QString mLedAsked = "gray"; // the colour the printer's state asks for
    bool mErrorShown = false; // the state label shows an error notice
    QAction* mActUpdateFW = nullptr;
    QAction* mActLoadFW = nullptr;
    QAction* mActUpdateESP = nullptr;
    QIcon mIconLoad, mIconLoadHi, mIconPlay, mIconPlayHi;
    QString mClearedMsg = "<font color=#EF0>The program in this Orvex has been cleared.";

private:
    QMetaObject::Connection mMessages;
};

// The frame of a printer: the printer itself while it is its own frame, else the frame among its children;
// null when it has none.
PrinterFrame* printerFrameOf(cAbstractPrinter* printer);

// A box with an OK button and the kind's icon, opened through the message-box hook without waiting for it.
void showPrinterMessage(QWidget* parent, PrinterMessageKind kind, const QString& title, const QString& text);

// The LED: a colour other than the held one (letter case ignored) shows ":/led_<colour>_on.png", an empty one
// the held colour's "_off" image (gray when none); the colour is then held. While the state label shows an error
// notice, any colour shows as red (blinking as it would). The terminal: a window of its own titled "Terminal: "
// and the frame's title without markup; hiding it deletes it.
void setFrameLed(PrinterFrame& frame, QLabel* led, const QString& colour);
void showPrinterTerminal(PrinterFrame& frame, cAbstractPrinter& printer, const QString& frameTitleText);
void hidePrinterTerminal(PrinterFrame& frame);
bool printerTerminalVisible(const PrinterFrame& frame);

// A model name as the title label shows it, in bold before the plain text `after`: elided ("…") to the room
// the label has, escaped for rich text. The name comes from the printer: however long, it must not widen
// the window, so the label takes the width the frame gives it and the name fits into that.
QString shownModelName(const QLabel* label, const QString& name, const QString& after);
// How the state label's height follows its text.
enum class StateRoom {
    Grows, // as tall as its text's lines
    Fixed, // always as tall as its most lines, so that nothing below it moves when a text wraps
};
// The state label keeps the width its short texts need ("Online, busy", "Disconnected", and `moreShortTexts`);
// a longer text, an error message, takes more lines rather than widening the frame; where even three lines are
// too short it shows its brief, the same news in fewer words, when it has one, else it is elided ("…"); it is
// read whole in its tool tip. The label fits its text again whenever its width changes.
void fitStateLabel(QLabel* label, StateRoom room = StateRoom::Grows, const QStringList& moreShortTexts = {});
// A state text shown in the label as above, its tool tip the whole text; an error notice turns the LED red.
void showFrameState(PrinterFrame& frame, QLabel* state, QLabel* led, const QString& text, const QString& brief = {});
// Whether a state text is an error notice: both printer kinds begin those with a red "Error".
bool isErrorNotice(const QString& stateText);
// A label that shows a text from outside on one line (a file's name, how its upload went): it takes the width the
// frame gives it, however long the text, and never widens the window; a text too long for it is shortened as
// elideOneLine does and read whole in its tool tip. `shortText` always has room. The label fits its text (at first
// the form's) again whenever its width changes. Its texts are plain.
void fitOneLineLabel(QLabel* label, const QString& shortText);
void showOneLine(QLabel* label, const QString& text);
// A plain text in `width` pixels of a font: unchanged when it fits, else its longest word (a file's name) elided in
// its middle ("…"), so that the words around it (what became of the file) and the word's start and end stay; where
// even two letters of each end do not leave room, the whole text elided in its middle.
QString elideOneLine(const QString& text, const QFontMetrics& metrics, int width);
// A text (rich or plain) as a label that wraps at word boundaries shows it in `width` pixels of `font` on at most
// `maxLines` lines: unchanged when it fits so, else broken into lines of its own (anywhere inside a word too wide
// for a line) and elided with "…" at the end of its last line. No line is wider than `width`.
QString fitRichText(const QString& text, const QFont& font, int width, int maxLines);
// The tool button's room for texts up to `widest`, its icon beside them, from the style and the button's font.
void fitToolButtonText(QToolButton* button, const QString& widest);
// The fan button's text of a fan value 0..255: "OFF", "1%".."99%", "MAX".
QString fanText(int value);
