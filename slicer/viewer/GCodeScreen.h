#pragma once
// What the G-code editor and the pause-marker slider need of the window that shows the G-code: its
// preview, its editor, a reload of an edited file and the refresh of its views. The main window implements
// it; the 3D view adds what it needs of the same window here.

#include <QString>

class GCodeDrawer;
class ZVGCodeEditor;

class GCodeScreen
{
public:
    virtual ~GCodeScreen() = default;

    virtual GCodeDrawer* gcodeDrawer() = 0;
    virtual ZVGCodeEditor* gcodeEditor() = 0;
    // Loads the G-code file into the preview and shows the layer (-1: the window's choice); afterwards the
    // window resynchronises its pause-marker slider. False when the file was not loaded (already reported).
    virtual bool loadGCode(const QString& path, bool addToRecent, int layer) = 0;
    virtual void repaintView() = 0; // the 3D view of the G-code
    virtual void updateGCodeLineSlider() = 0;
};
