#pragma once
// The name input and the colour dialog of the preset widgets and tables run through replaceable runners,
// as message boxes and file dialogs do, so that tests answer them without blocking. An empty runner
// restores the toolkit's own modal dialog.

#include <QColor>
#include <QString>

#include <functional>

class QInputDialog;
class QWidget;

struct TextInputRequest
{
    QWidget* parent = nullptr;
    QString title;
    QString label;
    QString text; // the suggestion
};
// The entered text, and whether the dialog was accepted.
using TextInputRunner = std::function<QString(const TextInputRequest&, bool* accepted)>;
void setTextInputRunner(TextInputRunner runner);
// The name input as the toolkit's dialog shows it: the request's texts, the buttons in the interface language,
// wide enough for its title.
void prepareTextInput(QInputDialog& dialog, const TextInputRequest& request);
QString runTextInput(const TextInputRequest& request, bool* accepted);

// The chosen colour; an invalid colour when the dialog was cancelled.
using ColorDialogRunner = std::function<QColor(const QColor& initial, QWidget* parent, const QString& title)>;
void setColorDialogRunner(ColorDialogRunner runner);
QColor runColorDialog(const QColor& initial, QWidget* parent, const QString& title);
