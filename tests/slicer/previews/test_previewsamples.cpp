// The sample projects the previews slice: made by their tool, with the parts each sample is there to show.

#include "common/utils.h"
#include "slicer/model/Project.h"
#include "tests/testutil.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct SampleCase
{
    const char* name;
    int objects;
    int secondHeadObjects;
    bool supportBars;
    bool sameBytes; // support casting does not give the same bars to the last bit on every run
};

class PreviewSample : public ::testing::TestWithParam<SampleCase>
{
public:
    static QString madeDir;
    static void SetUpTestSuite()
    {
        static QTemporaryDir dir;
        QProcess tool;
        tool.start(ZVSAMPLES_EXE, {dir.path()});
        ASSERT_TRUE(tool.waitForFinished(60000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        madeDir = dir.path();
    }
};

QString PreviewSample::madeDir;

TEST_P(PreviewSample, TheToolMakesTheResourceWithItsParts)
{
    const SampleCase& c = GetParam();
    const QString resource = ":/res/" + QString(c.name) + ".zvprj";
    const QByteArray made = fileRead(madeDir + "/" + c.name + ".zvprj");
    if (c.sameBytes)
        EXPECT_EQ(made, fileRead(resource));

    for (const QByteArray& image : {made, fileRead(resource)}) {
        Project project;
        project.loadFromStr(image, false);
        EXPECT_EQ(project.objects.count(), c.objects);
        int second = 0;
        for (const Obj& o : project.objects)
            second += o.toolHead == 1;
        EXPECT_EQ(second, c.secondHeadObjects);
        EXPECT_EQ(!project.supportBars.isEmpty(), c.supportBars);
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, PreviewSample,
    ::testing::Values(
        // a square block with a round tower
        SampleCase {"testobj", 2, 0, false, true},
        // a cone on its tip with bars under its overhang
        SampleCase {"testobj_support", 1, 0, true, false},
        // a pyramid
        SampleCase {"testobj_pyramid", 1, 0, false, true},
        // a flat disc
        SampleCase {"circle", 1, 0, false, true},
        // a ring on head 0 around a shaft on head 1
        SampleCase {"bearing_dual", 2, 1, false, true}),
    [](const auto& info) { return caseName(info.param.name); });

TEST(PreviewSampleTool, AFolderThatCannotBeWrittenFailsClearly)
{
    QProcess tool;
    tool.start(ZVSAMPLES_EXE, {"/proc/no/such/folder"});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_TRUE(tool.readAllStandardError().startsWith("zvsamples: "));
}

} // namespace
