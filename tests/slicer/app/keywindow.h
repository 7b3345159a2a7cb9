#pragma once
// The real main window, active on the test X server, for the keyboard command tests: keys are sent to
// its widgets with QTest and run through the application's key filter.

#include "common/guihelpers.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/app/FrmMain.h"
#include "slicer/model/SimpleGeometry.h"
#include "slicer/render/GLState.h"
#include "slicer/viewer/GlViewer.h"
#include "ui_FrmMain.h"
#include "windowtest.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// Records the key presses that reach the widget it watches (after the application's filters).
class KeyRecorder : public QObject
{
public:
    explicit KeyRecorder(QObject* watched) { watched->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys << QKeySequence(
                static_cast<QKeyEvent*>(event)->key() | int(static_cast<QKeyEvent*>(event)->modifiers()))
                        .toString(QKeySequence::PortableText);
        return false;
    }
    QStringList keys;
};

class KeyWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetWindowTestState();
        *ini.access() = QJsonObject();
        iniWrite("askForCheckUpdates", 0);
        theSettings.setValue("keyboardPresets", QString());
        w = std::make_unique<FrmMain>();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        QApplication::setActiveWindow(w.get());
        // No window manager on the test server: the activation is the application's own.
        ASSERT_EQ(QApplication::activeWindow(), w.get());
        w->setEditMode(emSelect, false);
    }
    void TearDown() override { closeTestWindow(w); }
    QWidget* view() const { return w->viewer->paintBox; }
    // One object of two disjoint boxes, selected.
    void addTwoBoxes()
    {
        Faces two = SimpleGeometry::box(TarnAABBox3 {V3f(-30, 0, -10), V3f(-10, 20, 10)});
        two.append(SimpleGeometry::box(TarnAABBox3 {V3f(10, 0, -10), V3f(30, 20, 10)}));
        two.crc = two.calcCrc();
        w->project.addObj(two, "two", true);
        w->project.objects.last().selected = true;
    }
    void saveScreen(const QString& name) const
    {
        QDir().mkpath(TEST_SCREENS_DIR);
        w->grab().save(QString(TEST_SCREENS_DIR) + "/keys_" + name + ".png");
    }

    std::unique_ptr<FrmMain> w;
};
