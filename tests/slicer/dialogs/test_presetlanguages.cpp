// The reserved slicing presets across starts in different languages: the user slices from the easy dialog,
// switches to the expert dialog and reads its preset list, start after start, one language each.

#include "formhost.h"
#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/dialogs/FrmSlicerSimple.h"
#include "slicer/params/SlicerPresets.h"
#include "ui_FrmSlicer.h"
#include "ui_FrmSlicerSimple.h"

#include <QComboBox>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

class PresetLanguageStarts : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        SlicerPresetsManager& store = SlicerPresetsManager::instance();
        store.mPresets.clear();
        store.insertDefaultPreset();
        store.selectPreset(SlicerPresetsManager::defaultPresetName());
        store.save();
    }
};

TEST_F(PresetLanguageStarts, EachStartListsItsOwnReservedPresetsAndTheUsers)
{
    for (const QString lang : {"de", "hu", "en"}) {
        SCOPED_TRACE(lang.toStdString());
        const RunLanguage run(lang);
        const QString defaultName = QCoreApplication::translate("QObject", "Default Preset");
        const QString easyName = QCoreApplication::translate("QObject", "Current Easy Preset");
        if (lang != "en")
            ASSERT_NE(defaultName, "Default Preset"); // the start really is in another language

        {
            FrmSlicerSimple easy(false, nullptr);
            easy.show();
            easy.ui->rbMedium->click();
            easy.ui->bSwitchToExpert->click();
        }
        if (lang == "de") {
            // The user keeps a preset of their own in the first start.
            SlicerPresetsManager& store = SlicerPresetsManager::instance();
            ASSERT_TRUE(store.storeAs("Mine"));
            store.save();
        }
        FrmSlicer expert;
        expert.show();
        QStringList listed;
        for (int i = 0; i < expert.ui->cbPreset->count(); ++i)
            listed << expert.ui->cbPreset->itemText(i);
        EXPECT_EQ(sorted(listed), sorted({defaultName, easyName, "Mine"}));
        EXPECT_EQ(expert.ui->cbPreset->currentText(), easyName);
        dumpScreen(&expert, "presets_language_" + lang);

        // Choosing the translated default preset from the list selects it.
        expert.ui->cbPreset->setCurrentText(defaultName);
        EXPECT_EQ(SlicerPresetsManager::instance().mCurrent.name, SlicerPresetsManager::defaultPresetName());
        EXPECT_EQ(expert.ui->cbPreset->currentText(), defaultName);
    }
}

} // namespace
