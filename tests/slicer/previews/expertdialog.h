#pragma once
// The expert slicing dialog as the preview tests open it: the default preset selected, the background preview
// slicer reading the dialog's settings, the dialog shown and active, its preview pane and view found.

#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/previews/PreviewSlicer.h"
#include "slicer/previews/ZVPreviewGLWidget.h"
#include "slicer/previews/ZVPreviewManager.h"

#include <QTest>

#include <gtest/gtest.h>

struct ExpertDialog
{
    ExpertDialog()
    {
        SlicerPresetsManager::instance().selectPreset(SlicerPresetsManager::defaultPresetName());
        FrmSlicer::instance = &dlg;
        previewSlicer.currentProfile = [this] { return dlg.getParams(); };
    }
    ~ExpertDialog()
    {
        previewSlicer.currentProfile = nullptr;
        FrmSlicer::instance = nullptr;
    }
    // Call with ASSERT_NO_FATAL_FAILURE.
    void open()
    {
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        pane = dlg.findChild<ZVPreviewManager*>();
        ASSERT_NE(pane, nullptr);
        view = pane->glView;
        ASSERT_NE(view, nullptr);
    }

    FrmSlicer dlg;
    ZVPreviewManager* pane = nullptr;
    ZVPreviewGLWidget* view = nullptr;
};
