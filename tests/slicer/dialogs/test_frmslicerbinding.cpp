#include "dialoghost.h"
#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/params/SlicerParams.h"
#include "ui_FrmSlicer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// The settings no widget shows, and what getParams gives them: the values of the profile last shown.
const QStringList kUnshown = {"LayerRange_Bottom", "LayerRange_Top", "WeightCloseToSource", "IslandRetractPerimeter",
    "IslandRetractHShell", "VLHEnabled", "VLHMinLayerHeight", "VLHResolution", "AvoidIslands", "AvoidHoles",
    "EarlyExtrusionEnable", "EarlyExtrusionDelay", "OffsetterV4", "MinHairWidth"};

QWidget* boundWidget(FrmSlicer& dlg, const QString& key)
{
    for (const char* prefix : {"se", "ch", "gb", "cb", "m"})
        if (QWidget* w = dlg.findChild<QWidget*>(prefix + key))
            return w;
    return nullptr;
}

TEST(Binding, TableRaftTableAndUnshownKeysMakeUpTheProfileInOrder)
{
    const QStringList all = SlicerParams::paramNames();
    QStringList rest;
    for (const QString& k : all)
        if (!kUnshown.contains(k) && k != "RaftConfig")
            rest << k;
    EXPECT_EQ(FrmSlicer::boundKeys(), rest);
    EXPECT_EQ(FrmSlicer::boundKeys().size(), 148);
    EXPECT_EQ(rest.size() + kUnshown.size() + 1, all.size());
    FrmSlicer dlg;
    for (const QString& k : FrmSlicer::boundKeys())
        EXPECT_NE(boundWidget(dlg, k), nullptr) << k.toStdString();
}

// One profile change, shown, then checked in the widgets and in what getParams gives back.
struct ShowCase
{
    const char* name;
    std::function<void(SlicerParams&)> change;
    std::function<void(FrmSlicer&, const SlicerParams& back)> check;
};

void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

const ShowCase kShowCases[] = {
    // percent: shown times 100, read back through the single-precision 0.01
    {"PercentShowsHundredfold", [](SlicerParams& p) { p.FanSpeedPercent = 0.5f; },
        [](FrmSlicer& d, const SlicerParams& back) {
            EXPECT_EQ(d.ui->seFanSpeedPercent->value(), 50.0);
            EXPECT_EQ(back.FanSpeedPercent, float(50.0 * double(0.01f)));
        }},
    // whole seconds: truncated toward zero, back as a whole float
    {"SecondsTruncate", [](SlicerParams& p) { p.MinLayerTime = 7.9f; },
        [](FrmSlicer& d, const SlicerParams& back) {
            EXPECT_EQ(d.ui->seMinLayerTime->value(), 7);
            EXPECT_EQ(back.MinLayerTime, 7.0f);
        }},
    // text: only the part before a NUL byte
    {"TextStopsAtNul", [](SlicerParams& p) { p.GCodeHeader = QByteArray("G28\nM10", 7) + '\0' + "hidden"; },
        [](FrmSlicer& d, const SlicerParams& back) {
            EXPECT_EQ(d.ui->mGCodeHeader->toPlainText(), "G28\nM10");
            EXPECT_EQ(back.GCodeHeader, "G28\nM10");
        }},
    // UTF-8 text stays itself
    {"TextKeepsUtf8", [](SlicerParams& p) { p.GCodeFooter = QString::fromUtf8("; Düse aus ✓").toUtf8(); },
        [](FrmSlicer&, const SlicerParams& back) { EXPECT_EQ(QString::fromUtf8(back.GCodeFooter), "; Düse aus ✓"); }},
    // different top and bottom counts unlock the pair
    {"CountsThreeFourUnlock",
        [](SlicerParams& p) {
            p.HShellCnt = 3;
            p.HShellCntBottom = 4;
        },
        [](FrmSlicer& d, const SlicerParams&) { EXPECT_FALSE(d.hShellLocked); }},
    {"CountsFourFourLock",
        [](SlicerParams& p) {
            p.HShellCnt = 4;
            p.HShellCntBottom = 4;
        },
        [](FrmSlicer& d, const SlicerParams&) { EXPECT_TRUE(d.hShellLocked); }},
    // showing runs no rule: vase mode shown on forces nothing
    {"VaseModeRunsNoRule", [](SlicerParams& p) { p.VaseMode = true; },
        [](FrmSlicer& d, const SlicerParams& back) {
            EXPECT_TRUE(d.ui->gbVaseMode->isChecked());
            EXPECT_EQ(back.HShellCnt, 3);
            EXPECT_TRUE(back.InfillEnabled);
            EXPECT_FALSE(d.ui->gbVaseMode->property("restore").toBool());
        }},
    // settings without a widget come back as shown
    {"UnshownKeepTheirValues",
        [](SlicerParams& p) {
            p.VLHEnabled = true;
            p.AvoidHoles = false;
            p.LayerRange_Top = 50.0f;
            p.MinHairWidth = 0.2f;
        },
        [](FrmSlicer&, const SlicerParams& back) {
            EXPECT_TRUE(back.VLHEnabled);
            EXPECT_FALSE(back.AvoidHoles);
            EXPECT_EQ(back.LayerRange_Top, 50.0f);
            EXPECT_EQ(back.MinHairWidth, 0.2f);
        }},
    // a combo left without an item gives back the shown value
    {"OrderIdBeyondTheListComesBack", [](SlicerParams& p) { p.OrderId = 9; },
        [](FrmSlicer& d, const SlicerParams& back) {
            EXPECT_EQ(d.ui->cbOrderId->currentIndex(), -1);
            EXPECT_EQ(back.OrderId, 9);
        }},
    // a value beyond a widget's range comes back as its limit; a non-finite one leaves the field as it was
    {"OutOfRangeAndNonFinite",
        [](SlicerParams& p) {
            p.ExtrusionWidth = 1e9f;
            p.MinIslandTime = 1e30f;
            p.LayerHeight = std::nanf("");
        },
        [](FrmSlicer& d, const SlicerParams& back) {
            EXPECT_EQ(back.ExtrusionWidth, float(d.ui->seExtrusionWidth->maximum()));
            EXPECT_EQ(back.MinIslandTime, float(d.ui->seMinIslandTime->maximum()));
            EXPECT_TRUE(std::isfinite(back.LayerHeight));
        }},
};

class BindingShows : public ::testing::TestWithParam<ShowCase>
{
};

TEST_P(BindingShows, WidgetsAndReadBack)
{
    SlicerParams p;
    GetParam().change(p);
    FrmSlicer dlg;
    dlg.setParams(p);
    GetParam().check(dlg, dlg.getParams());
}

INSTANTIATE_TEST_SUITE_P(Binding, BindingShows, ::testing::ValuesIn(kShowCases),
    [](const ::testing::TestParamInfo<ShowCase>& i) { return std::string(i.param.name); });

// Every widget moved off its default within its range and decimals; showing what that gives in a second
// dialog and reading it back gives every setting again.
TEST(Binding, InRangeProfileRoundTripsEverySetting)
{
    FrmSlicer source;
    for (const QString& key : FrmSlicer::boundKeys()) {
        QWidget* w = boundWidget(source, key);
        if (auto* d = qobject_cast<QDoubleSpinBox*>(w))
            d->setValue(d->minimum() + std::round((d->maximum() - d->minimum()) * 0.37 * 100) / 100);
        else if (auto* s = qobject_cast<QSpinBox*>(w))
            s->setValue(s->minimum() + (s->maximum() - s->minimum()) / 3);
        else if (auto* c = qobject_cast<QCheckBox*>(w))
            c->setChecked(!c->isChecked());
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            g->setChecked(!g->isChecked());
        else if (auto* cb = qobject_cast<QComboBox*>(w))
            cb->setCurrentIndex(cb->count() - 1);
        else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
            t->setPlainText(key + "\nG1 X1 ; ü");
    }
    const SlicerParams shown = source.getParams();
    FrmSlicer target;
    target.setParams(shown);
    const SlicerParams back = target.getParams();
    const QVariantMap a = shown.toVariantMap();
    const QVariantMap b = back.toVariantMap();
    int differingFromDefaults = 0;
    const QVariantMap defaults = SlicerParams().toVariantMap();
    for (const QString& key : FrmSlicer::boundKeys()) {
        EXPECT_EQ(a.value(key), b.value(key)) << key.toStdString();
        differingFromDefaults += a.value(key) != defaults.value(key);
    }
    // the rules between settings pull a few back (vase mode, first layer), the rest moved
    EXPECT_GT(differingFromDefaults, 110) << "the round trip must move nearly every setting";
    EXPECT_EQ(back.RaftConfig, shown.RaftConfig);
}

} // namespace
