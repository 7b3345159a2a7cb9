#include "slicer/previews/ZVTextEditorDialog.h"

#include "slicer/previews/ZVPreviewManager.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

ZVTextEditorDialog::ZVTextEditorDialog(QWidget* parent, QSize size)
    : QDialog(parent)
    , buttonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel)
    , showSourceBox("Show Source")
{
    connect(&buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(&buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(&showSourceBox, &QCheckBox::stateChanged, this, &ZVTextEditorDialog::onCheckboxStateChanged);
    connect(&richEditor, &QTextEdit::textChanged, this, &ZVTextEditorDialog::onTextChanged);
    connect(&sourceEditor, &QPlainTextEdit::textChanged, this, &ZVTextEditorDialog::onTextChanged);
    richEditor.setMinimumSize(size);
    sourceEditor.setMinimumSize(size);
    manager = qobject_cast<ZVPreviewManager*>(parent);
    richEditor.setAcceptRichText(true);
    layout.addWidget(&richEditor);
    layout.addWidget(&sourceEditor);
    layout.addWidget(&showSourceBox);
    layout.addWidget(&buttonBox);
    onCheckboxStateChanged(showSourceBox.checkState());
    setLayout(&layout);
}

void ZVTextEditorDialog::setText(const QString& t, bool showSource)
{
    text = t;
    showSourceBox.setChecked(showSource);
    richEditor.setText(text);
    sourceEditor.setPlainText(text);
}

QString ZVTextEditorDialog::getSrcText() const { return richEditor.toHtml(); }

namespace {
// One line per block. The line break that an empty line is rendered with is no text of its own: read as
// text it would add a line at every rendering, and typing would grow the hint by an empty line per key.
QString blockLines(const QTextDocument* doc)
{
    QStringList lines;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        lines << b.text().remove(QChar::LineSeparator);
    return lines.join('\n');
}
} // namespace

QString ZVTextEditorDialog::getPlainText() const { return blockLines(richEditor.document()); }

void ZVTextEditorDialog::onCheckboxStateChanged(int state)
{
    if (state == Qt::Unchecked) {
        richEditor.setText(text);
        sourceEditor.hide();
        richEditor.show();
        return;
    }
    sourceEditor.setPlainText(text);
    QTextCursor cursor = richEditor.textCursor();
    cursor.select(QTextCursor::WordUnderCursor);
    word = cursor.selectedText();
    richEditor.hide();
    sourceEditor.show();
    if (word.isEmpty())
        return;
    // Every place of the word is marked, inside tags and other words too: the source is searched as text.
    QTextCharFormat marked;
    marked.setBackground(Qt::blue);
    const QString source = text;
    for (int at = source.indexOf(word); at >= 0; at = source.indexOf(word, at + 1)) {
        QTextCursor c(sourceEditor.document());
        c.setPosition(at);
        c.setPosition(at + word.size(), QTextCursor::KeepAnchor);
        c.mergeCharFormat(marked);
    }
}

void ZVTextEditorDialog::onTextChanged()
{
    text = showSourceBox.isChecked() ? sourceEditor.toPlainText() : richEditor.toHtml();
    if (updating)
        return;
    updating = true;
    const int position = richEditor.textCursor().position();
    QString rendered = getPlainText();
    if (manager)
        manager->hintStore.highLightFieldNames(rendered);
    richEditor.setHtml(rendered);
    QTextCursor cursor = richEditor.textCursor();
    cursor.setPosition(std::min(position, richEditor.document()->characterCount() - 1));
    richEditor.setTextCursor(cursor);
    updating = false;
}
