#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

class ZVPreviewManager;

// The hint editor: the hint rendered while it is typed (heading, paragraphs, field names in bold), with a
// switch to the HTML source of that rendering.
class ZVTextEditorDialog : public QDialog
{
    Q_OBJECT

public:
    ZVTextEditorDialog(QWidget* parent, QSize size);

    void setText(const QString& text, bool showSource);
    QString getSrcText() const; // the rendered hint as a complete HTML document
    QString getPlainText() const; // one line per heading or paragraph: the hint mark-up

    QDialogButtonBox buttonBox;
    QVBoxLayout layout;
    QTextEdit richEditor;
    QPlainTextEdit sourceEditor;
    ZVPreviewManager* manager = nullptr;
    QCheckBox showSourceBox;
    QString text;
    QString word; // the word under the cursor when the source view was last opened

private Q_SLOTS:
    void onCheckboxStateChanged(int state);
    void onTextChanged();

private:
    bool updating = false;
};
