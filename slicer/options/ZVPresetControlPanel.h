#pragma once
// The preset list and the buttons Load, Store, Delete, Import and Export in one row; the owner connects them.

#include <QComboBox>
#include <QPushButton>
#include <QWidget>

class ZVPresetControlPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ZVPresetControlPanel(QWidget* parent = nullptr);

    // Names the preset list "cbControl" + name; the buttons stay unnamed.
    void setNamesFor(const QString& name);

    QComboBox cbPresets;
    QPushButton bStore;
    QPushButton bLoad;
    QPushButton bDelete;
    QPushButton bImport;
    QPushButton bExport;
};
