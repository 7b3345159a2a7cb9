#include "slicer/options/UnitSelectorDialog.h"

#include "ui_UnitSelectorDialog.h"

#include <QLayout>

#include <algorithm>

UnitSelectorDialog::UnitSelectorDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint)
    , ui(new Ui::UnitSelectorDialog)
{
    ui->setupUi(this);
    // The wrapped explanation takes as many lines as the width (set by the unit row) needs; the form's fixed
    // height would cut it after the first lines.
    layout()->activate();
    const int w = std::max(width(), minimumSizeHint().width());
    // Kept at that size: a window manager draws a resize handle, a light bar under the dark dialog, under a
    // window it may resize, and the question has nothing to gain from another size.
    setFixedSize(w, std::max(height(), heightForWidth(w)));
}

UnitSelectorDialog::~UnitSelectorDialog() = default;

int UnitSelectorDialog::unit() const { return ui->comboBox->currentIndex(); }
