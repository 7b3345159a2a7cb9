// Jobs near the edges of the default printer's bed through the command-line slicer: the prime pillar goes where it
// fits, a skirt, brim or raft that cannot fit is refused by name, and nothing is written for a refused job.

#include "common/gcode.h"
#include "driver.h"
#include "meshes.h"
#include "slicer/params/PrinterPreset.h"
#include "tests/bedjobs.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

namespace {

class BedRule : public ::testing::TestWithParam<BedJob>
{
};

TEST_P(BedRule, WritesWhatFitsOnTheBedAndRefusesTheRestByName)
{
    const BedJob& job = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SlicerParams params;
    if (job.profile)
        job.profile(params);
    const QString profile = dir.filePath("p.zvsp");
    writeFile(profile, params.toJson().toJson());
    QStringList args = {"-q", "-j", "2", "-p", profile};
    // Heads that may stand side by side: every head reaches the whole bed, as the window's table has it.
    if (job.dualMode >= 0)
        args << "--dual-mode" << QString::number(job.dualMode) << "--head-offset" << "0";
    for (size_t i = 0; i < job.models.size(); ++i) {
        const BedModel& m = job.models[i];
        const QString path = dir.filePath(QString("m%1.stl").arg(i));
        writeFile(path, boxZUp(-m.width / 2, -m.depth / 2, 0, m.width / 2, m.depth / 2, m.height).stl());
        args << "--head" << QString::number(m.head) << path;
    }
    const QString out = dir.filePath("out.gcode");
    args << "-o" << out;
    const DriverRun run = runDriver(args);
    if (!job.refusal.isEmpty()) {
        expectOneErrorLine(run);
        EXPECT_TRUE(QString::fromUtf8(run.err).contains(job.refusal)) << run.err.constData();
        EXPECT_FALSE(QFileInfo::exists(out));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).count(), int(job.models.size()) + 1)
            << "a temporary file was left behind";
        std::cout << job.name << ": refused: " << run.err.constData();
        return;
    }
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    GCode gcode;
    gcode.load(out, 1 << 20, true);
    const PrintedExtents extents = printedExtents(gcode);
    EXPECT_EQ(offTheBedReason(extents, defaultPrinterPreset(), params), QString());
    if (job.mustPrint != SegType::Unknown) {
        EXPECT_TRUE(extents.has[int(job.mustPrint)]) << "no moves of type " << int(job.mustPrint);
    }
    std::cout << job.name << ": pillar at " << pillarPlace(extents).toStdString() << "\n";
}

INSTANTIATE_TEST_SUITE_P(Jobs, BedRule, ::testing::ValuesIn(bedJobs()),
    [](const ::testing::TestParamInfo<BedJob>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Height, BedRule, ::testing::ValuesIn(heightJobs()),
    [](const ::testing::TestParamInfo<BedJob>& info) { return std::string(info.param.name); });

} // namespace
