// The look a start gives the program: the dark theme's font family and weight with the point size the
// options keep under "FrmOptions.cbFontSize".

#include "slicer/app/Startup.h"

#include "common/guihelpers.h"
#include "common/zvsettings.h"

#include <QApplication>
#include <QFont>

#include <gtest/gtest.h>

namespace {

struct FontCase
{
    const char* name;
    const char* stored; // the option's text; null: never chosen
    bool fontScaling; // false: started with "disablefontscaling"
    int pointSize;
};

void PrintTo(const FontCase& c, std::ostream* os) { *os << c.name; }

class StartLook : public ::testing::TestWithParam<FontCase>
{
protected:
    void SetUp() override
    {
        savedFont = QApplication::font();
        savedStyleSheet = qApp->styleSheet();
    }
    void TearDown() override
    {
        iniWrite("FrmOptions.cbFontSize", QString());
        QApplication::setFont(savedFont);
        qApp->setStyleSheet(savedStyleSheet);
    }
    QFont savedFont;
    QString savedStyleSheet;
};

TEST_P(StartLook, FontSizeOptionHoldsOverTheTheme)
{
    const FontCase& c = GetParam();
    if (c.stored)
        iniWrite("FrmOptions.cbFontSize", QString(c.stored));
    else
        iniWrite("FrmOptions.cbFontSize", QString());
    applyLook(*qApp, c.fontScaling);
    const QFont font = QApplication::font();
    EXPECT_EQ(font.pointSize(), c.pointSize);
    EXPECT_EQ(font.family(), "Arial");
    EXPECT_EQ(font.weight(), 12);
    EXPECT_EQ(qApp->styleSheet(), kToolTipStyleSheet);
}

INSTANTIATE_TEST_SUITE_P(Choices, StartLook,
    ::testing::Values(FontCase {"ExtraSmall", "Extra Small", true, 8}, FontCase {"Small", "Small", true, 10},
        FontCase {"Medium", "Medium", true, 12}, FontCase {"Large", "Large", true, 14},
        FontCase {"ExtraLarge", "Extra Large", true, 18},
        // Never chosen: the option's first entry.
        FontCase {"NotStored", nullptr, true, 8},
        // The switch leaves the theme's own size.
        FontCase {"SwitchKeepsTheThemeSize", "Extra Large", false, 12}),
    [](const ::testing::TestParamInfo<FontCase>& info) { return std::string(info.param.name); });

} // namespace
