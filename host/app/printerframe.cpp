#include "host/app/printerframe.h"

#include "common/guihelpers.h"
#include "host/app/FrmTerminal.h"

#include <QAbstractTextDocumentLayout>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QRegularExpression>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <memory>

PrinterFrame::~PrinterFrame()
{
    QObject::disconnect(mMessages);
    if (mTerminal) {
        mTerminal->reject();
        mTerminal->deleteLater();
    }
}

PrinterFrame* printerFrameOf(cAbstractPrinter* printer)
{
    if (!printer)
        return nullptr;
    if (auto* frame = dynamic_cast<PrinterFrame*>(printer))
        return frame;
    for (QObject* child : printer->children())
        if (auto* frame = dynamic_cast<PrinterFrame*>(child))
            return frame;
    return nullptr;
}

void PrinterFrame::bindFrame(cAbstractPrinter& printer, QWidget* frame)
{
    QObject::disconnect(mMessages);
    mFrame = frame;
    if (!frame)
        return;
    // The frame is the context: a message asked for after it went is not shown over nothing.
    mMessages = QObject::connect(&printer, &cAbstractPrinter::userMessage, frame,
        [frame](PrinterMessageKind kind, const QString& title, const QString& text) {
            showPrinterMessage(frame, kind, title, text);
        });
}

void showPrinterMessage(QWidget* parent, PrinterMessageKind kind, const QString& title, const QString& text)
{
    const QMessageBox::Icon icon = kind == PrinterMessageKind::Critical ? QMessageBox::Critical
        : kind == PrinterMessageKind::Warning                           ? QMessageBox::Warning
                                                                        : QMessageBox::Information;
    // Printers ask for their messages from within their status step: the box is left open and the step goes on.
    openMessageBox(new QMessageBox(icon, title, text, QMessageBox::Ok, parent));
}

void setFrameLed(PrinterFrame& frame, QLabel* led, const QString& colour)
{
    frame.mLedAsked = colour;
    // Beside an error notice the LED is red, blinking as it would.
    const QString shown = frame.mErrorShown && !colour.isEmpty() ? QString("red") : colour;
    if (shown.compare(frame.mLedColor, Qt::CaseInsensitive) == 0)
        return;
    const QString name
        = !shown.isEmpty() ? shown + "_on" : (frame.mLedColor.isEmpty() ? QString("gray") : frame.mLedColor) + "_off";
    if (led)
        led->setPixmap(QPixmap(":/led_" + name + ".png"));
    frame.mLedColor = shown;
}

void showPrinterTerminal(PrinterFrame& frame, cAbstractPrinter& printer, const QString& frameTitleText)
{
    if (!frame.mTerminal) {
        auto* terminal = new FrmTerminal(&printer, nullptr);
        frame.mTerminal = terminal;
        terminal->setWindowTitle("Terminal: " + QString(frameTitleText).remove(QRegularExpression("<[^>]*>")));
    }
    frame.mTerminal->show();
    frame.mTerminal->activateWindow();
}

void hidePrinterTerminal(PrinterFrame& frame)
{
    if (frame.mTerminal) {
        frame.mTerminal->deleteLater();
        frame.mTerminal = nullptr;
    }
}

bool printerTerminalVisible(const PrinterFrame& frame) { return frame.mTerminal && frame.mTerminal->isVisible(); }

namespace {

// The state label's lines: the short texts need one, an error notice in a narrow frame more.
constexpr int kStateLines = 3;
// The label's whole text, its brief and the text it shows of them, kept on the label for a refit at a new width.
const char kFullText[] = "zvFullText";
const char kBriefText[] = "zvBriefText";
const char kFittedText[] = "zvFittedText";
// Set on a label whose height is that of its most lines whatever it shows (StateRoom::Fixed).
const char kFixedRoom[] = "zvFixedRoom";
// The text a label of one line always has room for.
const char kShortText[] = "zvShortText";

// The text laid out in the font at the width, as a label that wraps it does.
std::unique_ptr<QTextDocument> layOut(const QString& text, const QFont& font, int width, QTextOption::WrapMode wrap)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(font);
    doc->setDocumentMargin(0);
    QTextOption option = doc->defaultTextOption();
    option.setWrapMode(wrap);
    doc->setDefaultTextOption(option);
    if (Qt::mightBeRichText(text))
        doc->setHtml(text);
    else
        doc->setPlainText(text);
    doc->setTextWidth(width);
    doc->size(); // laid out now: the lines are counted from the layout
    return doc;
}

// Where each line of the laid-out document starts.
QVector<int> lineStarts(QTextDocument& doc)
{
    QVector<int> starts;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i)
            starts << block.position() + layout->lineAt(i).textStart();
    }
    return starts;
}

// The room for text inside the label's frame, margins and indent, as the label lays its text out: a label with a
// frame and no indent of its own indents its text by half an "x" on the side it is aligned to.
int textRoom(const QLabel* label)
{
    const int margin = std::max(label->margin(), 0);
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin;
    const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    const int indented = ((align & Qt::AlignLeft) ? 1 : 0) + ((align & Qt::AlignRight) ? 1 : 0);
    return label->contentsRect().width() - 2 * margin - std::max(indent, 0) * indented;
}

// The label's height for a laid-out text: the text, the frame line and the margins.
int labelHeight(const QLabel* label, QTextDocument& doc)
{
    return int(std::ceil(doc.size().height())) + 2 * label->frameWidth() + 2 * std::max(label->margin(), 0);
}

// Fits the label's whole text to its width, unless another text was set meanwhile (shown as it came).
void refitStateLabel(QLabel* label)
{
    const QString full = label->property(kFullText).toString();
    const QString fitted = label->property(kFittedText).toString();
    if (full.isEmpty() || label->text() != fitted)
        return;
    const int room = textRoom(label);
    QString shown = fitRichText(full, label->font(), room, kStateLines);
    const QString brief = label->property(kBriefText).toString();
    if (shown != full && !brief.isEmpty())
        shown = fitRichText(brief, label->font(), room, kStateLines);
    label->setProperty(kFittedText, shown);
    if (shown != fitted)
        label->setText(shown);
    if (label->property(kFixedRoom).toBool())
        return;
    // A label that wraps asks its layout for one line only: the lines it takes are its minimum.
    const std::unique_ptr<QTextDocument> doc = layOut(shown, label->font(), room, QTextOption::WordWrap);
    const bool lines = lineStarts(*doc).size() > 1;
    label->setMinimumHeight(lines ? labelHeight(label, *doc) : 0);
}

// A label of fixed room is as tall as its most lines of its font, whatever it shows.
void reserveStateRoom(QLabel* label)
{
    if (!label->property(kFixedRoom).toBool())
        return;
    const std::unique_ptr<QTextDocument> doc
        = layOut(QString(kStateLines - 1, '\n'), label->font(), std::max(textRoom(label), 1), QTextOption::WordWrap);
    label->setFixedHeight(labelHeight(label, *doc));
}

// Fits a label's text again when the frame gives it another width or the label another font.
class LabelFitter : public QObject
{
public:
    using Refit = void (*)(QLabel* label, bool fontChanged);
    LabelFitter(QLabel* label, Refit refit)
        : QObject(label)
        , mRefit(refit)
    {
        label->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
            mRefit(static_cast<QLabel*>(watched), event->type() == QEvent::FontChange);
        return false;
    }

private:
    Refit mRefit;
};

void watchLabel(QLabel* label, LabelFitter::Refit refit)
{
    if (!label->findChild<LabelFitter*>(QString(), Qt::FindDirectChildrenOnly))
        new LabelFitter(label, refit);
}

// The room a text of this width needs in the label: the text, the frame line and the margins, and a character's
// width to spare.
int roomFor(const QLabel* label, int textWidth)
{
    const int margin = std::max(label->margin(), 0) + std::max(label->indent(), 0);
    return textWidth + 2 * label->frameWidth() + 2 * margin + label->fontMetrics().averageCharWidth();
}

// The label's whole text shortened to the room it has. Its least width follows its font.
void refitOneLine(QLabel* label, bool fontChanged)
{
    if (fontChanged)
        label->setMinimumWidth(
            roomFor(label, label->fontMetrics().horizontalAdvance(label->property(kShortText).toString())));
    const QString shown = elideOneLine(label->property(kFullText).toString(), label->fontMetrics(), textRoom(label));
    if (label->text() != shown)
        label->setText(shown);
}

} // namespace

QString elideOneLine(const QString& text, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // The longest word.
    int start = 0, length = 0;
    for (int i = 0; i < text.size();) {
        int end = i;
        while (end < text.size() && !text[end].isSpace())
            ++end;
        if (end - i > length) {
            start = i;
            length = end - i;
        }
        i = end + 1;
    }
    const QString word = text.mid(start, length);
    const QString before = text.left(start), after = text.mid(start + length);
    // Glyphs side by side need not measure the sum of their widths: the word's room shrinks until the whole fits.
    const int least = metrics.horizontalAdvance(word.left(2) + QChar(0x2026) + word.right(2));
    const int step = std::max(metrics.averageCharWidth() / 2, 1);
    for (int room = width - metrics.horizontalAdvance(before + after); room >= least; room -= step) {
        const QString shown = before + metrics.elidedText(word, Qt::ElideMiddle, room) + after;
        if (metrics.horizontalAdvance(shown) <= width)
            return shown;
    }
    return metrics.elidedText(text, Qt::ElideMiddle, width);
}

void fitOneLineLabel(QLabel* label, const QString& shortText)
{
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setProperty(kShortText, shortText);
    // What the form shows until the first text comes.
    if (!label->property(kFullText).isValid())
        label->setProperty(kFullText, label->text());
    watchLabel(label, refitOneLine);
    refitOneLine(label, true);
}

void showOneLine(QLabel* label, const QString& text)
{
    if (label->property(kFullText).toString() == text && label->toolTip() == text)
        return;
    label->setToolTip(text);
    label->setProperty(kFullText, text);
    refitOneLine(label, false);
}

bool isErrorNotice(const QString& stateText)
{
    return stateText.startsWith("<font color=red>", Qt::CaseInsensitive);
}

void showFrameState(PrinterFrame& frame, QLabel* state, QLabel* led, const QString& text, const QString& brief)
{
    // Every tick shows the state again: only a new text is fitted (a new width refits by itself).
    const bool shown = state->property(kFullText).toString() == text && state->property(kBriefText).toString() == brief
        && state->text() == state->property(kFittedText).toString() && state->toolTip() == text;
    if (!shown) {
        state->setToolTip(text);
        state->setProperty(kFullText, text);
        state->setProperty(kBriefText, brief);
        state->setProperty(kFittedText, state->text());
        refitStateLabel(state);
    }
    frame.mErrorShown = isErrorNotice(text);
    setFrameLed(frame, led, frame.mLedAsked);
}

QString fitRichText(const QString& text, const QFont& font, int width, int maxLines)
{
    width = std::max(width, 1);
    maxLines = std::max(maxLines, 1);
    std::unique_ptr<QTextDocument> doc = layOut(text, font, width, QTextOption::WordWrap);
    if (lineStarts(*doc).size() <= maxLines && doc->idealWidth() <= width)
        return text;
    // Too long, or a word too wide for a line: broken anywhere as well, and elided.
    doc = layOut(text, font, width, QTextOption::WrapAtWordBoundaryOrAnywhere);
    QVector<int> starts = lineStarts(*doc);
    if (starts.size() > maxLines) {
        // The last line that stays keeps as much as fits beside the ellipsis.
        const int lastLine = starts[maxLines - 1];
        for (int end = starts[maxLines]; end > lastLine; --end) {
            std::unique_ptr<QTextDocument> cut(doc->clone());
            cut->setTextWidth(width);
            QTextCursor cursor(cut.get());
            cursor.setPosition(end);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            while (cursor.position() > lastLine && cut->characterAt(cursor.position() - 1).isSpace())
                cursor.deletePreviousChar();
            cursor.insertText(QString(QChar(0x2026)));
            cut->size();
            if (lineStarts(*cut).size() <= maxLines || end == lastLine + 1) {
                doc = std::move(cut);
                break;
            }
        }
        doc->size();
        starts = lineStarts(*doc);
    }
    // The breaks chosen here become the text's own: a label that wraps at word boundaries only keeps them.
    for (int i = starts.size() - 1; i > 0; --i) {
        if (doc->findBlock(starts[i]).position() == starts[i])
            continue; // a paragraph of its own already
        QTextCursor cursor(doc.get());
        cursor.setPosition(starts[i]);
        while (cursor.position() > starts[i - 1] + 1 && doc->characterAt(cursor.position() - 1).isSpace())
            cursor.deletePreviousChar();
        cursor.insertText(QString(QChar::LineSeparator));
    }
    return doc->toHtml();
}

void fitToolButtonText(QToolButton* button, const QString& widest)
{
    const QString shown = button->text();
    button->setText(widest);
    const int width = button->sizeHint().width();
    button->setText(shown);
    button->setMinimumWidth(width);
}

QString shownModelName(const QLabel* label, const QString& name, const QString& after)
{
    QFont bold = label->font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const QFontMetrics metrics(label->font());
    const int room = label->contentsRect().width() - 2 * std::max(label->margin(), 0) - metrics.horizontalAdvance(after)
        - metrics.averageCharWidth();
    // At least one letter stays: an empty name would read as the default name.
    const int least = boldMetrics.horizontalAdvance(name.left(1) + QChar(0x2026));
    return boldMetrics.elidedText(name, Qt::ElideRight, std::max(room, least)).toHtmlEscaped();
}

void fitStateLabel(QLabel* label, StateRoom room, const QStringList& moreShortTexts)
{
    const QFontMetrics fm(label->font());
    int width = 0;
    for (const QString& text : QStringList {"Online, busy", "Disconnected", "Offline"} + moreShortTexts)
        width = std::max(width, fm.horizontalAdvance(text));
    label->setMinimumWidth(roomFor(label, width));
    label->setWordWrap(true);
    label->setProperty(kFixedRoom, room == StateRoom::Fixed);
    reserveStateRoom(label);
    watchLabel(label, [](QLabel* watched, bool fontChanged) {
        if (fontChanged)
            reserveStateRoom(watched);
        refitStateLabel(watched);
    });
}

QString fanText(int value)
{
    if (value >= 255)
        return "MAX";
    if (value <= 0)
        return "OFF";
    return QString::number(qBound(1, qRound(value * 100 / 255.0), 99)) + "%";
}
