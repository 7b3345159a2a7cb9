#pragma once
// A small real window of the G-code screen for the editor and pause-marker tests: the preview, its editor,
// the layer slider with its four controls, and a reload through GCodeDrawer::load that resynchronises the
// slider as the main window does.

#include "slicer/viewer/GCodeDrawer.h"
#include "slicer/viewer/GCodeScreen.h"
#include "slicer/viewer/ZVGCodeEditor.h"
#include "slicer/viewer/ZVPausedLayerSlider.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

class TestScreen : public QWidget, public GCodeScreen
{
public:
    TestScreen()
        : drawer("test")
        , editor(this)
    {
        auto* layout = new QVBoxLayout(this);
        slider = new ZVPausedLayerSlider(this);
        slider->setOrientation(Qt::Horizontal);
        slider->setScreen(this);
        prev = addButton("btnPrevPause", layout);
        next = addButton("btnNextPause", layout);
        edit = addButton("btnEditPause", layout);
        text = new QLineEdit(this);
        text->setObjectName("editPauseText");
        layout->addWidget(slider);
        layout->addWidget(text);
        editor.setTheGCodeDrawer(&drawer);
        resize(400, 200);
    }

    // Writes the text to a file of the test and loads it.
    bool loadText(const QString& path, const QByteArray& gcode, int layer = -1)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(gcode) != gcode.size())
            return false;
        f.close();
        return loadGCode(path, false, layer);
    }

    GCodeDrawer* gcodeDrawer() override { return &drawer; }
    ZVGCodeEditor* gcodeEditor() override { return &editor; }
    bool loadGCode(const QString& path, bool, int layer) override
    {
        ++loads;
        drawer.load(path, [] {});
        slider->setRange(0, drawer.layerCount() - 1);
        slider->setValue(layer >= 0 ? layer : slider->maximum());
        slider->sync(false);
        return true;
    }
    void repaintView() override { ++repaints; }
    void updateGCodeLineSlider() override { ++lineSliderUpdates; }

    GCodeDrawer drawer;
    ZVGCodeEditor editor;
    ZVPausedLayerSlider* slider = nullptr;
    QPushButton *prev = nullptr, *next = nullptr, *edit = nullptr;
    QLineEdit* text = nullptr;
    int loads = 0;
    int repaints = 0;
    int lineSliderUpdates = 0;

private:
    QPushButton* addButton(const char* name, QVBoxLayout* layout)
    {
        auto* b = new QPushButton(name, this);
        b->setObjectName(name);
        layout->addWidget(b);
        return b;
    }
};
