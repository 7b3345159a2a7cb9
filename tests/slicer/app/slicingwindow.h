#pragma once
// The main window on the test X server, set up for slicing and the G-code screen: a fresh form state and
// preset store, a small scene, message boxes answered from a script and modal dialogs driven by a timer.

#include "common/guihelpers.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "loopbackserver.h"
#include "scriptedboxes.h"
#include "slicer/app/FrmMain.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/render/GLState.h"
#include "slicer/viewer/GlViewer.h"
#include "slicingscene.h"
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
    void addBox(const QString& name, float width, float height) { addTestBox(window->project, name, width, height); }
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
        for (Btn* b : window->btnSys.sliceButtons)
            r << (b ? b->label : QString("<none>"));
        return r;
    }
    void saveScreen(const QString& name)
    {
        QDir().mkpath(TEST_SCREENS_DIR);
        window->grab().save(QString(TEST_SCREENS_DIR) + "/slicing_" + name + ".png");
    }
    // The whole text of the shown G-code.
    static QByteArray shownText(FrmMain& w)
    {
        QByteArray text;
        for (const auto& chunk : w.gcodeDrawer()->document().chunks)
            text += chunk->text;
        return text;
    }
    QString writeGCode(const QString& name, int layers, const QByteArray& extra = {})
    {
        return writeTestGCode(dir.path() + "/" + name, layers, extra);
    }

    QTemporaryDir dir;
    std::unique_ptr<FrmMain> window;
};
