#pragma once
// The main window on the test X server, set up for slicing and the G-code screen: a fresh form state and
// preset store, a small scene, message boxes answered from a script and modal dialogs driven by a timer.

#include "common/guihelpers.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "loopbackserver.h"
#include "slicer/app/FrmMain.h"
#include "slicer/model/SimpleGeometry.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/render/GLState.h"
#include "slicer/viewer/GlViewer.h"
#include "ui_FrmMain.h"
#include "windowtest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Answers message boxes: each box takes the next scripted button text (none left: the escape button or
// OK), optionally ticking its check box first. Every text is recorded.
struct ScriptedBoxes
{
    QStringList texts;
    QStringList answers; // button texts, in the order the boxes come
    bool tickCheckBox = false;

    explicit ScriptedBoxes(const QStringList& scripted = {})
        : answers(scripted)
    {
        setMessageBoxRunner([this](QMessageBox& box) -> QAbstractButton* {
            texts << box.text();
            if (tickCheckBox && box.checkBox())
                box.checkBox()->setChecked(true);
            if (!answers.isEmpty()) {
                const QString wanted = answers.takeFirst();
                for (QAbstractButton* b : box.buttons())
                    if (b->text().remove('&') == wanted)
                        return b;
                ADD_FAILURE() << "no button " << wanted.toStdString() << " in " << box.text().toStdString();
                return nullptr;
            }
            return box.escapeButton() ? box.escapeButton() : box.button(QMessageBox::Ok);
        });
    }
    ~ScriptedBoxes() { setMessageBoxRunner({}); }
};

// Drives the modal dialogs that open: each one gets the next step, the object name of the button to click
// ("" rejects the dialog). The class of each dialog seen is recorded.
struct DialogDriver
{
    QStringList steps;
    QStringList seen;
    QTimer timer;

    DialogDriver()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || dialog->property("driven").toBool())
                return;
            dialog->setProperty("driven", true);
            seen << dialog->metaObject()->className();
            const QString step = steps.isEmpty() ? QString() : steps.takeFirst();
            if (step.isEmpty()) {
                dialog->reject();
                return;
            }
            auto* button = dialog->findChild<QAbstractButton*>(step);
            if (!button) {
                ADD_FAILURE() << "no button " << step.toStdString() << " in " << dialog->metaObject()->className();
                dialog->reject();
                return;
            }
            button->click();
        });
        timer.start();
    }
};

class SlicingWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetWindowTestState();
        *ini.access() = QJsonObject();
        iniWrite("askForCheckUpdates", 0);
        SlicerPresetsManager& store = SlicerPresetsManager::instance();
        store.mPresets.clear();
        store.insertDefaultPreset();
        store.selectPreset(SlicerPresetsManager::defaultPresetName());
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        if (window)
            closeTestWindow(window);
    }

    FrmMain& open() { return openTestWindow(window); }
    // A box of the given size standing on the bed at the origin.
    void addBox(const QString& name, float width, float height)
    {
        Faces mesh
            = SimpleGeometry::box(TarnAABBox3 {V3f(-width / 2, 0, -width / 2), V3f(width / 2, height, width / 2)});
        mesh.crc = mesh.calcCrc();
        window->project.addObj(mesh, name, false);
    }
    SlicerParams& currentParams() { return SlicerPresetsManager::instance().mCurrent.params; }
    QString label() const { return window->ui->lGCodeFileName->text(); }
    // A slicing-profile file in the test's folder.
    QString writeProfile(const QString& fileName, const SlicerParams& profile)
    {
        const QString path = dir.path() + "/" + fileName;
        fileWrite(path, profile.toJsonBytes());
        return path;
    }
    QStringList sliceLabels() const
    {
        QStringList r;
        for (Btn* b : sliceButtons)
            r << (b ? b->label : QString("<none>"));
        return r;
    }
    void saveScreen(const QString& name)
    {
        QDir().mkpath(TEST_SCREENS_DIR);
        window->grab().save(QString(TEST_SCREENS_DIR) + "/slicing_" + name + ".png");
    }
    // The G-code file of a few layers at the given heights, one square of moves per layer.
    QString writeGCode(const QString& name, int layers, const QByteArray& extra = {})
    {
        QByteArray text = "G90\nM82\nG1 F1200\n" + extra;
        float e = 0;
        for (int i = 0; i < layers; ++i) {
            text += "G1 Z" + QByteArray::number(0.2 * (i + 1), 'f', 2) + "\n";
            for (const char* xy : {"X20 Y20", "X40 Y20", "X40 Y40", "X20 Y40"})
                text += "G1 " + QByteArray(xy) + " E" + QByteArray::number(e += 1, 'f', 1) + "\n";
        }
        const QString path = dir.path() + "/" + name;
        fileWrite(path, text);
        return path;
    }

    QTemporaryDir dir;
    std::unique_ptr<FrmMain> window;
};
