#pragma once
// The background preview slicer, for now only its switch: the main window reads it from the form state
// at start and stores it back when it goes. The slicing itself comes with the setting previews.

struct PreviewSlicer
{
    bool enabled = true;
};

extern PreviewSlicer previewSlicer;
