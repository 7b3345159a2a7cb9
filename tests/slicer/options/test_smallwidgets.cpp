// The unit dialog, the expanding scroll area, the clickable picture label and the raft-layer delegate.

#include "slicer/options/UnitSelectorDialog.h"
#include "slicer/options/VerticalScrollArea.h"
#include "slicer/options/ZVClickableLabel.h"
#include "slicer/options/cCustomItemDelegate.h"
#include "tests/testutil.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Content whose minimum size hint the case chooses.
class Content : public QWidget
{
public:
    Content(int width, int height)
        : hint(width, height)
    {
    }
    QSize minimumSizeHint() const override { return hint; }
    QSize hint;
};

TEST(UnitSelector, StartsAtMillimetresAndResizeAccepts)
{
    UnitSelectorDialog dialog;
    EXPECT_EQ(dialog.unit(), 1);
    auto* combo = dialog.findChild<QComboBox*>("comboBox");
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 6);
    EXPECT_EQ(combo->itemText(0), "micron");
    EXPECT_EQ(combo->itemText(5), "foot");
    combo->setCurrentIndex(4);
    EXPECT_EQ(dialog.unit(), 4);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.findChild<QPushButton*>("pushButton")->click();
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

struct ExpansionCase
{
    const char* name;
    int contentHeight; // minimum height of the content
    int screenHeight;
    int expected; // minimum height of the area
};

class ScrollAreaExpansion : public ::testing::TestWithParam<ExpansionCase>
{
};

TEST_P(ScrollAreaExpansion, GrowsToTheContentUnlessTooTall)
{
    VerticalScrollArea area;
    area.setWidget(new Content(50, GetParam().contentHeight));
    area.activateExpansion(GetParam().screenHeight);
    EXPECT_EQ(area.minimumHeight(), GetParam().expected);
    area.deactivateExpansion();
    EXPECT_EQ(area.minimumHeight(), 100);
}

const ExpansionCase kExpansionCases[] = {
    // 745 + 5 is exactly three quarters of 1000
    {"FitsExactly", 745, 1000, 750},
    // one pixel more is too tall: back to the collapsed height
    {"OnePixelTooTall", 746, 1000, 100},
    {"Small", 10, 1000, 15},
};

INSTANTIATE_TEST_SUITE_P(Cases, ScrollAreaExpansion, ::testing::ValuesIn(kExpansionCases),
    [](const ::testing::TestParamInfo<ExpansionCase>& info) { return caseName(info.param.name); });

TEST(ScrollArea, NeverScrollsSidewaysAndFollowsTheContentWidth)
{
    VerticalScrollArea area;
    EXPECT_EQ(area.minimumHeight(), 100);
    EXPECT_EQ(area.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(area.widgetResizable());
    auto* content = new Content(333, 20);
    area.setWidget(content);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    content->resize(400, 50);
    // the frame around the view counts too, or the content's right edge is cut by its width
    ASSERT_GT(area.frameWidth(), 0);
    EXPECT_EQ(area.minimumWidth(), 333 + area.verticalScrollBar()->width() + 2 * area.frameWidth());
}

TEST(ClickableLabel, ScalesItsPictureKeepingTheAspect)
{
    ZVClickableLabel label;
    label.resize(40, 30);
    label.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    EXPECT_EQ(label.heightForWidth(10), 30) << "without a picture: the current height";
    EXPECT_EQ(label.heightForWidth(500), 30);
    QPixmap picture(200, 100);
    picture.fill(Qt::red);
    label.setPixmap(picture);
    EXPECT_EQ(label.heightForWidth(41), 20);
    EXPECT_EQ(label.scaledPixmap().size(), QSize(40, 20));
    EXPECT_EQ(label.sizeHint(), QSize(40, 20));
    label.resize(80, 80);
    EXPECT_EQ(label.pixmap()->size(), QSize(80, 40));
    QSignalSpy clicked(&label, &ZVClickableLabel::clicked);
    QTest::mouseClick(&label, Qt::RightButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(RaftLayerDelegate, EditorsByColumnAndTheValueRole)
{
    QStandardItemModel model(1, 5);
    cCustomItemDelegate delegate;
    QWidget parent;
    const QStyleOptionViewItem option;
    std::unique_ptr<QWidget> type(delegate.createEditor(&parent, option, model.index(0, 0)));
    auto* combo = qobject_cast<QComboBox*>(type.get());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->itemText(3), "triangle grid");
    model.setData(model.index(0, 0), 2, Qt::UserRole + 1);
    delegate.setEditorData(combo, model.index(0, 0));
    EXPECT_EQ(combo->currentIndex(), 2);
    combo->setCurrentIndex(1);
    delegate.setModelData(combo, &model, model.index(0, 0));
    EXPECT_EQ(model.index(0, 0).data().toString(), "lines");
    EXPECT_EQ(model.index(0, 0).data(Qt::UserRole + 1).toInt(), 1);

    std::unique_ptr<QWidget> height(delegate.createEditor(&parent, option, model.index(0, 1)));
    auto* spin = qobject_cast<QDoubleSpinBox*>(height.get());
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->suffix(), " mm");
    spin->setValue(0.25);
    delegate.setModelData(spin, &model, model.index(0, 1));
    EXPECT_DOUBLE_EQ(model.index(0, 1).data(Qt::UserRole + 1).toDouble(), 0.25);

    std::unique_ptr<QWidget> density(delegate.createEditor(&parent, option, model.index(0, 2)));
    EXPECT_EQ(qobject_cast<QSpinBox*>(density.get())->singleStep(), 10);
    delegate.setEnabled(false);
    EXPECT_EQ(delegate.createEditor(&parent, option, model.index(0, 0)), nullptr);
}

} // namespace
// The question sizes itself to its text; a window manager frames a window it may resize with a resize
// handle, a light bar under the dark dialog. The size it keeps is the one window managers read (equal
// minimum and maximum); under a window manager the frame's bottom rows are read back and hold no bar.
TEST(UnitSelector, KeepsItsSizeSoNoResizeHandleIsDrawnUnderIt)
{
    UnitSelectorDialog dialog;
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_GE(dialog.height(), dialog.heightForWidth(dialog.width()));
    if (QGuiApplication::platformName() != "xcb")
        return;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // A window manager frames the window a moment after it shows; without one there is no frame to read.
    if (!QTest::qWaitFor([&] { return dialog.frameGeometry() != dialog.geometry(); }, 2000))
        return;
    QTest::qWait(200); // the frame is the window manager's to draw
    const QRect frame = dialog.frameGeometry();
    const QRect client = dialog.geometry();
    const QImage shot = dialog.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    QDir().mkpath(TEST_SCREENS_DIR);
    shot.save(QString(TEST_SCREENS_DIR) + "/unit_question_framed.png");
    int light = 0;
    for (int y = client.bottom() + 1 - frame.y(); y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) > 180)
                ++light;
    EXPECT_EQ(light, 0) << "a light bar under the dialog";
}
