// The rows of the settings list against the form: every row's widget is there, of the class its kind asks for
// and with its unit as suffix, so a row and its widget cannot drift apart.
#include "formhost.h"
#include "slicer/options/ZVPresetTable.h"
#include "slicer/params/SlicerParams.h"
#include "slicer/previews/ZVPreviewManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <cmath>
#include <ostream>
#include <string>

// A row prints as its setting's name in the test's name and messages.
static void PrintTo(const ParamRow& row, std::ostream* os) { *os << row.name; }

namespace {

class RowWidget : public SlicerForm, public ::testing::WithParamInterface<ParamRow>
{
};

TEST_P(RowWidget, ExistsWithTheRowsKindAndUnit)
{
    const ParamRow& row = GetParam();
    EXPECT_LE(row.min, row.max);
    if (row.kind == ParamKind::Unshown)
        return;
    QWidget* w = child<QWidget>(row.widget);
    ASSERT_NE(w, nullptr) << row.widget;
    QString suffix;
    switch (row.kind) {
    case ParamKind::Number:
    case ParamKind::Percent:
        ASSERT_TRUE(qobject_cast<QDoubleSpinBox*>(w)) << w->metaObject()->className();
        suffix = static_cast<QDoubleSpinBox*>(w)->suffix();
        // The preview pane tells a percent field by its suffix.
        EXPECT_EQ(suffix.contains('%'), row.kind == ParamKind::Percent);
        break;
    case ParamKind::Count:
    case ParamKind::Seconds:
        ASSERT_TRUE(qobject_cast<QSpinBox*>(w)) << w->metaObject()->className();
        suffix = static_cast<QSpinBox*>(w)->suffix();
        break;
    case ParamKind::Check:
        EXPECT_TRUE(qobject_cast<QCheckBox*>(w)) << w->metaObject()->className();
        break;
    case ParamKind::Group:
        ASSERT_TRUE(qobject_cast<QGroupBox*>(w)) << w->metaObject()->className();
        EXPECT_TRUE(static_cast<QGroupBox*>(w)->isCheckable());
        break;
    case ParamKind::Choice:
        EXPECT_TRUE(qobject_cast<QComboBox*>(w)) << w->metaObject()->className();
        break;
    case ParamKind::Text:
        EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(w)) << w->metaObject()->className();
        break;
    case ParamKind::Table:
        EXPECT_TRUE(qobject_cast<ZVPresetTable*>(w)) << w->metaObject()->className();
        break;
    case ParamKind::Unshown:
        break;
    }
    EXPECT_EQ(suffix, QString::fromUtf8(row.unit));
    // The preview pane and the hints know a field by the key its widget's name gives.
    if (row.kind != ParamKind::Table) {
        EXPECT_EQ(ZVPreviewManager::fieldNameToFieldKey(row.widget), row.name);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, RowWidget, ::testing::ValuesIn(SlicerParams::rows()),
    [](const ::testing::TestParamInfo<ParamRow>& i) { return std::string(i.param.name); });

TEST(SettingRowsData, NamesAndLookUp)
{
    const QStringList names = SlicerParams::paramNames();
    ASSERT_EQ(int(SlicerParams::rows().size()), names.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(SlicerParams::rows()[size_t(i)].name, names[i]);
        EXPECT_EQ(SlicerParams::row(names[i]), &SlicerParams::rows()[size_t(i)]);
    }
    EXPECT_EQ(SlicerParams::row("HShellThickness"), nullptr);
    EXPECT_EQ(SlicerParams::row("layerheight"), nullptr); // names are exact
    EXPECT_STREQ(ZV_PARAM_KEY(SkirtMinLength), "SkirtMinLength");
}

// Texts and switches have no range; every number a job reads has a finite one, but VLHResolution, which is
// checked as a count of steps.
TEST(SettingRowsData, RangesByType)
{
    const QVariantMap values = SlicerParams().toVariantMap();
    for (const ParamRow& row : SlicerParams::rows()) {
        const int type = values.value(row.name).userType();
        const bool number = type == QMetaType::Float || type == QMetaType::Int;
        const bool bounded = std::isfinite(row.min) && std::isfinite(row.max);
        EXPECT_EQ(bounded, number && QLatin1String(row.name) != QLatin1String("VLHResolution")) << row.name;
        EXPECT_FALSE(std::isinf(row.min) != std::isinf(row.max)) << row.name;
    }
}

} // namespace
