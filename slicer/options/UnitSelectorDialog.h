#pragma once
// Asks for the length unit an imported model was designed in, when its size suggests it was not
// millimetres. Accepted only by its Resize button; closing it leaves the model as it is.

#include <QDialog>
#include <QScopedPointer>

namespace Ui {
class UnitSelectorDialog;
}

class UnitSelectorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit UnitSelectorDialog(QWidget* parent = nullptr);
    ~UnitSelectorDialog() override;

    // 0 micron, 1 mm, 2 cm, 3 m, 4 inch, 5 foot.
    int unit() const;

private:
    QScopedPointer<Ui::UnitSelectorDialog> ui;
};
