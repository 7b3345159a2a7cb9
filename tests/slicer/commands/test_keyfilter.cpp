// The key filter without the main window: any window and handler will do, here a plain widget whose key
// handler runs the command registry, as the slicer's window does.

#include "common/zvsettings.h"
#include "slicer/commands/CommandRegistry.h"
#include "slicer/commands/KeyFilter.h"
#include "tests/owndisplay.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

struct ReceiverCase
{
    const char* name;
    const char* receiver; // the class of the focused widget
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text; // what the keyboard types with the press
    const char* handed; // the key string the handler receives; "" when none
    bool consumed; // the command ran: the widget does not get the press
};

void PrintTo(const ReceiverCase& c, std::ostream* os) { *os << c.name; }

// Each case makes one window the active window and checks what the filter sees there.
const bool kOwnDisplay = owndisplay::mark({"KeyFilterReceivers", "KeyFilter"});

class KeyFilterReceivers : public ::testing::TestWithParam<ReceiverCase>
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*> {
                 new QLineEdit(&window), new QPushButton("p", &window), new QSlider(&window), new QSpinBox(&window),
                 new QComboBox(&window)})
            layout->addWidget(w);
        commands.addCommand(
            "Mode: Move", "Mode: Move", "M", [this] { ran << "Mode: Move"; }, [] { return true; });
        commands.addCommand(
            "Undo", "Undo", "Ctrl+Z", [this] { ran << "Undo"; }, [] { return true; });
        filter = new KeyFilter(&window, [this](const QString& key) {
            handed << key;
            return commands.run(key);
        });
        qApp->installEventFilter(filter);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // No window manager on the test server: the activation is the application's own.
        QApplication::setActiveWindow(&window);
        ASSERT_EQ(QApplication::activeWindow(), &window);
    }
    void TearDown() override { qApp->removeEventFilter(filter); }

    QWidget* receiver(const char* className)
    {
        for (QWidget* w : window.findChildren<QWidget*>())
            if (qstrcmp(w->metaObject()->className(), className) == 0)
                return w;
        return nullptr;
    }

    QWidget window;
    ZVSettings settings;
    CommandRegistry commands {settings};
    KeyFilter* filter = nullptr; // child of the window
    QStringList handed, ran;
};

TEST_P(KeyFilterReceivers, HandsOnlyWhatTheReceiverLeaves)
{
    const ReceiverCase& c = GetParam();
    QWidget* w = receiver(c.receiver);
    ASSERT_NE(w, nullptr);
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
    EXPECT_EQ(filter->eventFilter(w, &press), c.consumed);
    EXPECT_EQ(handed.join(""), c.handed);
    EXPECT_EQ(ran.size(), c.consumed ? 1 : 0);
}

const ReceiverCase receiverCases[] = {
    {"LineEditTypes", "QLineEdit", Qt::Key_M, Qt::NoModifier, "m", "", false},
    {"ButtonKeepsSpace", "QPushButton", Qt::Key_Space, Qt::NoModifier, " ", "", false},
    {"ButtonPassesLetters", "QPushButton", Qt::Key_M, Qt::NoModifier, "m", "M", true},
    {"SliderPassesLetters", "QSlider", Qt::Key_M, Qt::NoModifier, "m", "M", true},
    {"SliderUnboundKey", "QSlider", Qt::Key_F7, Qt::NoModifier, "", "F7", false},
    {"SpinBoxTypes", "QSpinBox", Qt::Key_M, Qt::NoModifier, "m", "", false},
    {"SpinBoxPassesUndo", "QSpinBox", Qt::Key_Z, Qt::ControlModifier, "\x1a", "Ctrl+Z", true},
    {"ComboBoxKeepsAll", "QComboBox", Qt::Key_M, Qt::NoModifier, "m", "", false},
};

INSTANTIATE_TEST_SUITE_P(Table, KeyFilterReceivers, ::testing::ValuesIn(receiverCases),
    [](const ::testing::TestParamInfo<ReceiverCase>& info) { return std::string(info.param.name); });

TEST(KeyFilter, LooksAtNothingWhileAnotherWindowIsActive)
{
    QWidget window, other;
    QStringList handed;
    KeyFilter filter(&window, [&](const QString& key) {
        handed << key;
        return true;
    });
    auto* slider = new QSlider(&window);
    window.show();
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QApplication::setActiveWindow(&other);
    ASSERT_EQ(QApplication::activeWindow(), &other);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, "m");
    EXPECT_FALSE(filter.eventFilter(slider, &press));
    EXPECT_TRUE(handed.isEmpty());
}

} // namespace
