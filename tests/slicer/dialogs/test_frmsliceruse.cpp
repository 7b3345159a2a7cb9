#include "formhost.h"
#include "slicer/dialogs/FrmSlicer.h"

#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>

namespace {

// A user's way through the dialog: open a page by its tab, scroll to its last widget, type a value into one
// field and push another against both ends of its range.
struct PageCase
{
    const char* name;
    int index;
    const char* lastWidget; // the lowest widget of the page's longer column
    const char* typedField;
    const char* typed;
    double typedValue;
    const char* pushedField;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

const PageCase kPageCases[] = {
    // Basic: a width typed with three decimals; the shell offset pushed against -1 and 0
    {"Basic", 0, "chFixWindingErrors", "seExtrusionWidth", "0.45", 0.45, "seVShellOffset"},
    // Advanced: a travel speed; the evasion threshold from 100 to 10000 in steps of 100
    {"Advanced", 1, "seSupportSpeedMult", "seTravelSpeed", "150", 150, "seAvoidThreshold"},
    // Foundation: a negative Z adjustment; the first layer's temperature held to 80..150 %
    {"Foundation", 2, "tbRaftPreset", "seZAdjust", "-0.15", -0.15, "seFirstLayerTemperature"},
    // Temperature: a head temperature; the bed held to 0..300 °C
    {"Temperature", 3, "chLeaveTheHeatOn", "seHeadTemp", "215", 215, "seBedTemp"},
    // GCode: the start-up extrusion, typed and then held to 0..100 (the acceleration fields are disabled)
    {"GCode", 4, "seStartupExtrude", "seStartupExtrude", "30", 30, "seStartupExtrude"},
    // Dual Extruder: a pillar size; the pillar's solid layers held to 0..10
    {"DualExtruder", 5, "sePillarDrawMult", "sePillarSize", "25", 25, "sePillarSolidLayers"},
};

double valueOf(QAbstractSpinBox* box)
{
    if (auto* d = qobject_cast<QDoubleSpinBox*>(box))
        return d->value();
    return qobject_cast<QSpinBox*>(box)->value();
}

std::pair<double, double> rangeOf(QAbstractSpinBox* box)
{
    if (auto* d = qobject_cast<QDoubleSpinBox*>(box))
        return {d->minimum(), d->maximum()};
    auto* s = qobject_cast<QSpinBox*>(box);
    return {double(s->minimum()), double(s->maximum())};
}

class DialogPages : public ::testing::TestWithParam<PageCase>
{
};

TEST_P(DialogPages, OpenScrollTypeAndHitTheLimits)
{
    const PageCase& c = GetParam();
    FrmSlicer dlg;
    dlg.show();
    // Short enough that every page has to scroll.
    dlg.resize(1024, 420);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));

    QTabBar* bar = dlg.ui->tabWidget->findChild<QTabBar*>();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(c.index).center());
    ASSERT_EQ(dlg.ui->tabWidget->currentIndex(), c.index);

    QWidget* page = dlg.ui->tabWidget->currentWidget();
    auto* area = page->findChild<QScrollArea*>(page->objectName() + "ScrollArea");
    ASSERT_NE(area, nullptr);
    QWidget* last = dlg.findChild<QWidget*>(c.lastWidget);
    ASSERT_NE(last, nullptr);
    area->ensureWidgetVisible(last);
    QTest::qWait(0);
    EXPECT_GT(area->verticalScrollBar()->value(), 0) << "the page scrolled";
    const QRect shown(last->mapTo(area->viewport(), QPoint()), last->size());
    EXPECT_TRUE(area->viewport()->rect().intersects(shown)) << "its last widget is in view";
    const QImage shot = dumpScreen(&dlg, QString("frmslicer-page-%1").arg(c.index));
    EXPECT_GT(colourCount(shot.copy(page->geometry())), 8) << "the page shows its widgets";

    auto* typed = dlg.findChild<QAbstractSpinBox*>(c.typedField);
    ASSERT_NE(typed, nullptr);
    area->ensureWidgetVisible(typed);
    QTest::mouseClick(typed, Qt::LeftButton);
    typed->selectAll();
    QTest::keyClicks(typed, c.typed);
    QTest::keyClick(typed, Qt::Key_Enter);
    EXPECT_NEAR(valueOf(typed), c.typedValue, 1e-9);

    // Stepping past either end leaves the field at that end.
    auto* pushed = dlg.findChild<QAbstractSpinBox*>(c.pushedField);
    ASSERT_NE(pushed, nullptr);
    const auto [lo, hi] = rangeOf(pushed);
    pushed->setFocus();
    for (int i = 0; i < 120; ++i)
        QTest::keyClick(pushed, Qt::Key_PageUp);
    QTest::keyClick(pushed, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(valueOf(pushed), hi);
    for (int i = 0; i < 120; ++i)
        QTest::keyClick(pushed, Qt::Key_PageDown);
    QTest::keyClick(pushed, Qt::Key_Down);
    EXPECT_DOUBLE_EQ(valueOf(pushed), lo);
    // A typed number too large for the field is cut short by the field, never taken past its end.
    pushed->selectAll();
    QTest::keyClicks(pushed, "99999");
    QTest::keyClick(pushed, Qt::Key_Enter);
    EXPECT_LE(valueOf(pushed), hi);

    QTest::mouseClick(dlg.ui->bSlice, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

INSTANTIATE_TEST_SUITE_P(User, DialogPages, ::testing::ValuesIn(kPageCases), paramName<PageCase>);

TEST(DialogPages, GCodeEditorsTakeLongLinesWithoutWrapping)
{
    FrmSlicer dlg;
    dlg.show();
    dlg.ui->tabWidget->setCurrentIndex(4);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QPlainTextEdit* header = dlg.ui->mGCodeHeader;
    header->setFocus();
    const QString line = "G1 X10 Y10 ; " + QString(300, 'x');
    QTest::keyClicks(header, line);
    EXPECT_EQ(header->toPlainText(), line);
    EXPECT_GT(header->horizontalScrollBar()->maximum(), 0) << "the long line scrolls sideways";
    EXPECT_EQ(header->document()->lineCount(), 1);
}

} // namespace
