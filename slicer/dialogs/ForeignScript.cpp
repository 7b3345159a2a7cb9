/*
 * Compares a profile's layer script with those of the stored presets and, if none is identical,
 * asks the user, clearing it in place unless the answer is Yes.
 */
#include "slicer/dialogs/ForeignScript.h"

#include "common/guihelpers.h"
#include "slicer/params/SlicerPresets.h"

#include <QAbstractButton>
#include <QMessageBox>

void confirmForeignScript(SlicerParams& profile, const QString& presetName, QWidget* parent)
{
    if (profile.LayerScript.isEmpty())
        return;
    for (const SlicerPreset& p : SlicerPresetsManager::instance().mPresets)
        if (p.params.LayerScript == profile.LayerScript)
            return;
    QMessageBox box(QMessageBox::Question, "Zyvane",
        QObject::tr("The preset \"%1\" holds a layer script, which runs as a program while slicing.\nDo you "
                    "want to keep the script?")
            .arg(presetName),
        QMessageBox::Yes | QMessageBox::No, parent);
    // Enter picks No, so keeping the script takes a deliberate Yes.
    box.setDefaultButton(QMessageBox::No);
    if (runMessageBox(box) != box.button(QMessageBox::Yes))
        profile.LayerScript.clear();
}
