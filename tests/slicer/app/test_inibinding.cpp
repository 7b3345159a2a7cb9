/*
 * Checks how bound variables and widgets travel between memory and the settings store. A test
 * builds a list of bindings, then calls syncIniBindings with true to write the targets out or with
 * false to read them back. In the round trips the targets are changed between the two calls, so
 * the expected values can only have come from the store. All tests work on the global ini, whose
 * content the fixture swaps out meanwhile.
 */
#include "slicer/app/IniBinding.h"

#include "common/zvsettings.h"

#include <QCheckBox>
#include <QJsonObject>
#include <QSpinBox>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class Bindings : public ::testing::Test
{
protected:
    // saved starts empty, so the swap hands the test an empty store and sets the existing entries
    // aside; the same swap in TearDown puts them back.
    void SetUp() override { ini.access()->swap(saved); }
    void TearDown() override { ini.access()->swap(saved); }
    QJsonObject saved;
};

TEST_F(Bindings, FlagStoredAsTwoReadsTrueAndIsWrittenAsOne)
{
    bool flag = false;
    QList<IniBinding> list;
    addIniBinding(list, "showLegend", flag);
    iniWrite("showLegend", 2);
    syncIniBindings(list, false);
    EXPECT_TRUE(flag);
    syncIniBindings(list, true);
    EXPECT_EQ(ini.access()->value("showLegend").toVariant().toInt(), 1);

    flag = false;
    syncIniBindings(list, true);
    // The fallback 7 would reveal a missing key, so 0 proves that false is stored and not dropped.
    EXPECT_EQ(iniRead("showLegend", 7), 0);
}

TEST_F(Bindings, MissingKeysKeepTheirValues)
{
    bool flag = true;
    QString text = "kept";
    double d = 2.5;
    qint32 i = 7;
    QList<IniBinding> list;
    addIniBinding(list, "absentFlag", flag);
    IniBinding t;
    t.key = "absentText";
    t.textValue = &text;
    IniBinding n;
    n.key = "absentDouble";
    n.doubleValue = &d;
    IniBinding k;
    k.key = "absentInt";
    k.intValue = &i;
    list << t << n << k;
    syncIniBindings(list, false);
    EXPECT_TRUE(flag);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(i, 7);
    // and every kind comes back after a round trip through the store
    text = "written";
    d = -1.25;
    i = -3;
    syncIniBindings(list, true);
    text.clear();
    d = 0;
    i = 0;
    syncIniBindings(list, false);
    EXPECT_EQ(text, "written");
    EXPECT_EQ(d, -1.25);
    EXPECT_EQ(i, -3);
}

TEST_F(Bindings, WidgetsAreKeyedByTheirObjectPathInListOrder)
{
    QWidget window;
    window.setObjectName("FrmBindingTest");
    auto* spin = new QSpinBox(&window);
    spin->setObjectName("seSteps");
    spin->setRange(0, 100);
    auto* check = new QCheckBox(&window);
    check->setObjectName("chSnap");
    bool flag = true;
    QList<IniBinding> list;
    addIniBindings(list, {spin, check});
    addIniBinding(list, "flagAfterWidgets", flag);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].widget, spin);
    EXPECT_EQ(list[1].widget, check);
    // A widget's entry has no key of its own; its value is stored under fullObjName, as the last
    // check shows.
    EXPECT_TRUE(list[0].key.isEmpty());

    spin->setValue(42);
    check->setChecked(true);
    syncIniBindings(list, true);
    spin->setValue(1);
    check->setChecked(false);
    syncIniBindings(list, false);
    EXPECT_EQ(spin->value(), 42);
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(ini.access()->contains(fullObjName(spin)));
}

TEST_F(Bindings, UnboundEntryDoesNothing)
{
    IniBinding empty;
    empty.key = "nothingBound";
    // The key is set but no target is, so the write must not leave an entry behind.
    empty.sync(true);
    empty.sync(false);
    EXPECT_FALSE(ini.access()->contains("nothingBound"));
}

} // namespace
