// The keys of the shipped hints and previews against the settings list: a key names a setting, or is one of
// the few that name a field without a setting or come from earlier versions of the files. A misspelt or
// renamed setting shows up here rather than as a field that silently lost its hint.
#include "common/utils.h"
#include "slicer/params/SlicerParams.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Keys of the shipped files that are no setting. Translations key on them, so they stay as they are.
const std::set<std::string> kOtherKeys = {
    // fields and buttons of the dialog that carry no setting
    "MaxCores", "ThreadPriority", "HShellLock", "HandVShellsLock", "HShellThickness", "VShellThickness",
    "InfillThickness", "BrimSize", "RaftPreset", "ControlgbRaftEnable", "PrintOrder", "BottomBar", "Hint",
    // groups and pages
    "CodeHeader", "CodeFooter", "DualHeadChange", "DualHeadSupport", "GcodePostProcessing", "groupBox",
    // settings of earlier versions
    "SupportAngle", "SupportDensity", "SupportEnable", "OuterHair", "InnerHair", "RepairCorners", "UseVectorOffsetter",
    "dummy",
    // cut-off names an earlier key rule left in the files, and the empty key
    "ayerScript", "oupBox", "ttomBar", "ualHeadSupport", ""};

struct KeyFile
{
    const char* name;
    const char* resource;
};

void PrintTo(const KeyFile& c, std::ostream* os) { *os << c.name; }

class ShippedKeys : public ::testing::TestWithParam<KeyFile>
{
};

TEST_P(ShippedKeys, NameASettingOrAKnownOtherKey)
{
    const QJsonDocument doc = QJsonDocument::fromJson(resRead(GetParam().resource));
    ASSERT_TRUE(doc.isObject());
    int settings = 0;
    for (const QString& key : doc.object().keys()) {
        if (SlicerParams::row(key))
            ++settings;
        else
            EXPECT_EQ(kOtherKeys.count(key.toStdString()), 1u) << "names no setting: " << key.toStdString();
    }
    EXPECT_GT(settings, 140);
}

INSTANTIATE_TEST_SUITE_P(Resources, ShippedKeys,
    ::testing::Values(KeyFile {"Hints", "DefaultHints.json"}, KeyFile {"Previews", "DefaultPreviews.json"}),
    [](const ::testing::TestParamInfo<KeyFile>& i) { return std::string(i.param.name); });

} // namespace
