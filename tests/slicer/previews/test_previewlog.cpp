// The preview slicer's log: a sample that cannot be loaded is a failure, a warning of the category
// "zv.slicer.previews" that shows at the default level.
#include "common/utils.h"
#include "slicer/previews/PreviewSlicer.h"
#include "slicer/previews/ZVPreviewGLWidget.h"
#include "slicer/viewer/GCodeDrawer.h"
#include "tests/logcapture.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(PreviewLog, UnloadableSampleIsAWarningAtTheDefaultLevel)
{
    // A file beside the program overrides the resource of that name.
    const QString path = QCoreApplication::applicationDirPath() + "/unloadable_sample.zvprj";
    fileWrite(path, "not a project");
    GCodeDrawer drawer {"pvlog_"};
    LogCapture log;
    {
        ZVPreviewSlicer slicer;
        slicer.slice("unloadable_sample", drawer, ZVPreviewGLWidget::previewPrinter());
    }
    QFile::remove(path);
    const QStringList lines = log.lines();
    EXPECT_EQ(lines.filter("zv.slicer.previews warning: Preview sample unloadable_sample not loaded:").size(), 1)
        << lines.join('\n').toStdString();
}

} // namespace
