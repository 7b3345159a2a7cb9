#include "slicer/options/InputRunners.h"

#include <QColorDialog>
#include <QInputDialog>

namespace {

TextInputRunner& textRunner()
{
    static TextInputRunner runner;
    return runner;
}

ColorDialogRunner& colorRunner()
{
    static ColorDialogRunner runner;
    return runner;
}

} // namespace

void setTextInputRunner(TextInputRunner runner) { textRunner() = std::move(runner); }

QString runTextInput(const TextInputRequest& request, bool* accepted)
{
    bool ok = false;
    QString text;
    if (textRunner())
        text = textRunner()(request, &ok);
    else
        text
            = QInputDialog::getText(request.parent, request.title, request.label, QLineEdit::Normal, request.text, &ok);
    if (accepted)
        *accepted = ok;
    return text;
}

void setColorDialogRunner(ColorDialogRunner runner) { colorRunner() = std::move(runner); }

QColor runColorDialog(const QColor& initial, QWidget* parent, const QString& title)
{
    if (colorRunner())
        return colorRunner()(initial, parent, title);
    return QColorDialog::getColor(initial, parent, title, QColorDialog::ShowAlphaChannel);
}
