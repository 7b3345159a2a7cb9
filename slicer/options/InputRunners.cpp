#include "slicer/options/InputRunners.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>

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

void prepareTextInput(QInputDialog& dialog, const TextInputRequest& request)
{
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.label);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(request.text);
    // The toolkit's own "OK" and "Cancel" come from its catalogue, which need not be installed: the program's
    // catalogue gives them in the interface language.
    dialog.setOkButtonText(QObject::tr("OK"));
    dialog.setCancelButtonText(QObject::tr("Cancel"));
    // The dialog is as narrow as its name field: a window manager cut its title short. Room for the title
    // in the title bar's bold font, with the icon before it and three title-bar buttons after it, each about
    // two lines high and wide.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const QFontMetrics fm(titleFont);
    const int wide = fm.horizontalAdvance(request.title) + 8 * fm.height();
    // The dialog's layout holds it to the size of its contents: the name field is what widens it.
    auto* edit = dialog.findChild<QLineEdit*>();
    const QLayout* layout = dialog.layout();
    if (edit && layout)
        edit->setMinimumWidth(wide - layout->contentsMargins().left() - layout->contentsMargins().right());
}

void setTextInputRunner(TextInputRunner runner) { textRunner() = std::move(runner); }

QString runTextInput(const TextInputRequest& request, bool* accepted)
{
    bool ok = false;
    QString text;
    if (textRunner())
        text = textRunner()(request, &ok);
    else {
        QInputDialog dialog(request.parent);
        prepareTextInput(dialog, request);
        ok = dialog.exec() == QDialog::Accepted;
        text = ok ? dialog.textValue() : QString();
    }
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
