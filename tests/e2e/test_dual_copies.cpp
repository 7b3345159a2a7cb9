// The command-line slicer's two heads in the modes where head 2 copies head 1's print: they stand the head offset
// apart (the Orvex Vanta's unless --head-offset names another), so a mirrored print that would bring them closer
// moves left or is refused, a parallel copy that would meet the print or stand nearer than the heads is refused, as is
// a mode that leaves head 1 no part of the bed, and prints that fit come out as they always did.

#include "common/gcode.h"
#include "driver.h"
#include "meshes.h"
#include "slicer/engine/BedCheck.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct CopyJob
{
    const char* name;
    int dualMode;
    float width, depth; // mm, one box 3 mm high
    QStringList options; // more options
    QString refusal; // words of the refusal; empty: the job is written
    // SHA-1 of the G-code the slicer wrote for the job before its two heads stood apart, where it must stay so.
    QByteArray sameAsBefore = {};
};

void PrintTo(const CopyJob& j, std::ostream* os) { *os << j.name; }

class DualCopies : public ::testing::TestWithParam<CopyJob>
{
};

TEST_P(DualCopies, KeepHeadOnesCopyTheHeadOffsetAwayOrRefuseTheJob)
{
    const CopyJob& job = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString model = dir.filePath("box.stl");
    writeFile(model, boxZUp(-job.width / 2, -job.depth / 2, 0, job.width / 2, job.depth / 2, 3).stl());
    const QString out = dir.filePath("out.gcode");
    const DriverRun run = runDriver(QStringList {"-q", "-j", "2", "--dual-mode", QString::number(job.dualMode)}
        + job.options + QStringList {model, "-o", out});
    if (!job.refusal.isEmpty()) {
        expectOneErrorLine(run);
        EXPECT_TRUE(QString::fromUtf8(run.err).contains(job.refusal)) << run.err.constData();
        EXPECT_FALSE(QFileInfo::exists(out));
        return;
    }
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QByteArray written = readFile(out);
    GCode gcode;
    gcode.load(out, 1 << 20, true);
    PrinterPreset preset = defaultPrinterPreset();
    preset.dualExtruder = true;
    preset.dualMode = job.dualMode;
    preset.headOffsetX = DefaultPrinter::dualHeadOffset;
    if (const int at = job.options.indexOf("--head-offset"); at >= 0)
        preset.headOffsetX = job.options.value(at + 1).toFloat();
    const PrintedExtents extents = printedExtents(gcode);
    EXPECT_EQ(offTheBedReason(extents, preset, SlicerParams()), QString());
    if (job.dualMode == PrinterPreset::MirrorMode) {
        // Head 2 mirrors head 1 about the bed's centre line: head 1 stays half the offset short of it.
        float right = -INFINITY;
        for (int t = 0; t < PrintedExtents::typeCount; ++t)
            if (extents.has[t])
                right = std::max(right, preset.getMatrix(0).transformProj(V3f(extents.box[t][3], 0, 0)).x);
        EXPECT_LE(right, -preset.headOffsetX / 2);
    }
    if (!job.sameAsBefore.isEmpty()) {
        EXPECT_EQ(QCryptographicHash::hash(written, QCryptographicHash::Sha1).toHex(), job.sameAsBefore);
    }
}

const CopyJob kCopyJobs[] = {
    // Prints far from the centre line, as they always were.
    {"MirrorSmallBoxAsBefore", PrinterPreset::MirrorMode, 20, 20, {}, QString(),
        "9481365cbfa680ea05755519b90750e4c40930d6"},
    {"ParallelSmallBoxAsBefore", PrinterPreset::ParallelMode, 20, 20, {}, QString(),
        "6b602db9388ae7aff0d6dfd85ae7333ba14f24ec"},
    {"DualExtruderSmallBoxAsBefore", PrinterPreset::DualExtruderMode, 20, 20, {}, QString(),
        "3821529e38241cc88243de0cc4279517eec80cb6"},
    {"BackupSmallBoxAsBefore", PrinterPreset::BackupMode, 20, 20, {}, QString(),
        "fc9b0717c57342403062b5d25aeac3957e763fdc"},
    // An 80 mm box at the centre of the left half brought head 1 within 35 mm of head 2: it moves left.
    {"MirrorBoxNearTheCentreMovesLeft", PrinterPreset::MirrorMode, 80, 30, {}, QString()},
    // With heads that may stand side by side it stays where it always stood.
    {"MirrorBoxWithNoHeadOffsetAsBefore", PrinterPreset::MirrorMode, 80, 30, {"--head-offset", "0"}, QString(),
        "22d2d8fdaca27c8767cad8658a64d22513c997ac"},
    // Head 1 may print up to 26 mm left of the centre line: a 114 mm box has no room there.
    {"MirrorBoxAcrossTheGuardIsRefused", PrinterPreset::MirrorMode, 114, 30, {},
        "the models lie outside the part of the bed head 1 prints in"},
    {"MirrorBoxBeyondALargerOffsetIsRefused", PrinterPreset::MirrorMode, 80, 30, {"--head-offset", "100"},
        "lies outside the part of the bed head 1 prints in"},
    // Head 2's copy stands half the bed to the right: a box as wide as half the bed meets it with its skirt.
    {"ParallelBoxUpToTheCentreIsRefused", PrinterPreset::ParallelMode, 124, 30, {},
        "the skirt lies outside the part of the bed head 1 prints in"},
    // Heads 150 mm apart cannot print copies half the bed (125 mm) apart; heads as far apart as that can.
    {"ParallelHeadsFartherApartThanTheCopyAreRefused", PrinterPreset::ParallelMode, 20, 20, {"--head-offset", "150"},
        "head 2 cannot print its copy 125 mm to the right: the heads stand 150 mm apart (set a Custom Parallel "
        "Distance of at least 150.0 mm); on the 250 x 200 mm bed"},
    {"ParallelHeadsAsFarApartAsTheCopyAsBefore", PrinterPreset::ParallelMode, 20, 20, {"--head-offset", "125"},
        QString(), "6b602db9388ae7aff0d6dfd85ae7333ba14f24ec"},
    // Backup Mode: head 1 prints where head 2 reaches as well. Heads 150 mm apart leave no such part of the bed;
    // 100 mm apart they leave G-code X 105 to 155, where the box fits.
    {"BackupHeadsLeavingHeadOneNoPartAreRefused", PrinterPreset::BackupMode, 20, 20, {"--head-offset", "150"},
        "Backup Mode leaves head 1 no part of the bed to print in: the heads stand 150 mm apart (choose another "
        "dual-head mode); on the 250 x 200 mm bed"},
    {"BackupHeadsFarApartAsBefore", PrinterPreset::BackupMode, 20, 20, {"--head-offset", "100"}, QString(),
        "fc9b0717c57342403062b5d25aeac3957e763fdc"},
};
INSTANTIATE_TEST_SUITE_P(
    Jobs, DualCopies, ::testing::ValuesIn(kCopyJobs), [](const auto& info) { return std::string(info.param.name); });

struct BadOffsetCase
{
    const char* name;
    QStringList args;
    const char* says;
};

void PrintTo(const BadOffsetCase& c, std::ostream* os) { *os << c.name; }

class BadHeadOffset : public ::testing::TestWithParam<BadOffsetCase>
{
};

TEST_P(BadHeadOffset, IsOneErrorLine)
{
    const BadOffsetCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString model = dir.filePath("box.stl");
    writeFile(model, boxZUp(-10, -10, 0, 10, 10, 3).stl());
    const DriverRun run = runDriver(c.args + QStringList {model, "-o", dir.filePath("out.gcode")});
    expectOneErrorLine(run);
    EXPECT_TRUE(run.err.contains(c.says)) << run.err.constData();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("out.gcode")));
}

const BadOffsetCase kBadOffsets[] = {
    {"Negative", {"--dual-mode", "3", "--head-offset", "-1"}, "--head-offset wants mm from 0 up to 250; got \"-1\""},
    {"AsWideAsTheBed", {"--dual-mode", "3", "--head-offset", "250"}, "--head-offset wants mm from 0 up to 250"},
    {"NotANumber", {"--dual-mode", "3", "--head-offset", "nan"}, "--head-offset wants mm"},
    {"OneHead", {"--head-offset", "40"}, "--head-offset needs a printer with two heads (--dual-mode)"},
};
INSTANTIATE_TEST_SUITE_P(Table, BadHeadOffset, ::testing::ValuesIn(kBadOffsets),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
