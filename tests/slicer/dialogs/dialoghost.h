#pragma once
// Shared pieces of the tests that drive the working slicing dialog: typing into its real widgets and
// clicking the check boxes of its group boxes.

#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/previews/ZVPreviewManager.h"

#include <QAbstractSpinBox>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>

// Replaces the field's text by the typed one, as a user selecting all and typing does.
inline void typeInto(QAbstractSpinBox* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Clicks the check box in the title of a checkable group box.
inline void clickGroupCheck(QGroupBox* box)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel;
    option.text = box->title();
    option.lineWidth = 1;
    const QRect r = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, r.center());
}

// The dialog shown as the current one, with the default preset selected, and its preview pane.
struct ShownSlicerDialog
{
    ShownSlicerDialog()
    {
        SlicerPresetsManager::instance().selectPreset(SlicerPresetsManager::defaultPresetName());
        FrmSlicer::instance = &dlg;
        dlg.show();
        pane = dlg.findChild<ZVPreviewManager*>();
    }
    ~ShownSlicerDialog() { FrmSlicer::instance = nullptr; }
    FrmSlicer dlg;
    ZVPreviewManager* pane = nullptr;
};
