// The camera recorder on the real main-window form, set up on a plain window without a view: the panel's
// buttons clicked, the duration box kept in step, and the flight's file written, read and refused.

#include "common/utils.h"
#include "slicer/app/KeyFrameRecorder.h"
#include "tests/logcapture.h"
#include "tests/slicer/app/answers.h"
#include "ui_FrmMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <limits>

namespace {

void saveScreen(QWidget& w, const QString& name)
{
    QDir().mkpath(TEST_SCREENS_DIR);
    w.grab().save(QString(TEST_SCREENS_DIR) + "/keyframerecorder_" + name + ".png");
}

// Keys of 1 s each, told apart by their layer (the key's index).
KeyFrames numberedKeys(int count)
{
    KeyFrames keys;
    for (int i = 0; i < count; ++i) {
        KeyFrame k;
        k.duration = 1;
        k.camera = identityM44f();
        k.layer = i;
        keys << k;
    }
    return keys;
}

QList<int> keyNumbers(const KeyFrames& keys)
{
    QList<int> numbers;
    for (const KeyFrame& k : keys)
        numbers << k.layer;
    return numbers;
}

// The main window's form on a plain window, its recorder panel hidden as the window starts it.
struct Form
{
    Form()
    {
        ui.setupUi(&host);
        ui.pKeyFrames->hide();
        // New keys take layer 99 from the G-code layer slider.
        ui.slGCodeLayer->setMaximum(200);
        ui.slGCodeLayer->setValue(99);
    }
    QMainWindow host;
    Ui::FrmMain ui;
};

class Recorder : public ::testing::Test, protected Form
{
protected:
    void SetUp() override { removeFiles(); }
    void TearDown() override { removeFiles(); }
    static void removeFiles()
    {
        QFile::remove(keyFramesFilePath());
        QFile::remove(keyFramesFilePath() + ".bad");
        QDir(keyFramesFilePath()).removeRecursively();
    }
    // The panel shown with these keys.
    KeyFrameRecorder& openWith(const KeyFrames& keys)
    {
        recorder.keyFrames = keys;
        host.show();
        recorder.toggle();
        return recorder;
    }

    KeyFrameRecorder recorder {ui, nullptr};
};

struct ButtonCase
{
    const char* name;
    float time;
    QPushButton* Ui::FrmMain::*button;
    QList<int> keys; // after the click, by the keys' numbers (99 the new key)
    float timeAfter;
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class RecorderButtons : public Recorder, public ::testing::WithParamInterface<ButtonCase>
{
};

TEST_P(RecorderButtons, ActOnTheKeyOfTheTime)
{
    const ButtonCase& c = GetParam();
    KeyFrameRecorder& r = openWith(numberedKeys(5));
    r.kfTime = c.time;
    (ui.*c.button)->click();
    EXPECT_EQ(keyNumbers(r.keyFrames), c.keys);
    EXPECT_FLOAT_EQ(r.kfTime, c.timeAfter);
    EXPECT_EQ(r.kfState, 0);
}

INSTANTIATE_TEST_SUITE_P(Recorder, RecorderButtons,
    ::testing::Values(
        // Between keys 2 and 3, nearer 2: Set and Delete round, Insert truncates, Ins after rounds plus one.
        ButtonCase {"SetAt2_4", 2.4f, &Ui::FrmMain::bkfSet, {0, 1, 99, 3, 4}, 2.4f},
        ButtonCase {"DeleteAt2_4", 2.4f, &Ui::FrmMain::bkfDelete, {0, 1, 3, 4}, 2},
        ButtonCase {"InsertAt2_4", 2.4f, &Ui::FrmMain::bkfInsert, {0, 1, 99, 2, 3, 4}, 2},
        ButtonCase {"InsAfterAt2_4", 2.4f, &Ui::FrmMain::bkfInsertAfter, {0, 1, 2, 99, 3, 4}, 3},
        // At the end Insert goes before the last key and Ins after appends.
        ButtonCase {"InsertAtEnd", 4, &Ui::FrmMain::bkfInsert, {0, 1, 2, 3, 99, 4}, 4},
        ButtonCase {"InsAfterAtEnd", 4, &Ui::FrmMain::bkfInsertAfter, {0, 1, 2, 3, 4, 99}, 5},
        // Prev from inside a segment goes to the key before the segment's start.
        ButtonCase {"PrevFrom2_7", 2.7f, &Ui::FrmMain::bkfPrev, {0, 1, 2, 3, 4}, 1},
        ButtonCase {"NextFrom2_7", 2.7f, &Ui::FrmMain::bkfNext, {0, 1, 2, 3, 4}, 3},
        ButtonCase {"PrevAtStartStays", 0, &Ui::FrmMain::bkfPrev, {0, 1, 2, 3, 4}, 0},
        ButtonCase {"NextAtEndStays", 4, &Ui::FrmMain::bkfNext, {0, 1, 2, 3, 4}, 4},
        ButtonCase {"Home", 2.7f, &Ui::FrmMain::bkfHome, {0, 1, 2, 3, 4}, 0},
        ButtonCase {"End", 0.5f, &Ui::FrmMain::bkfEnd, {0, 1, 2, 3, 4}, 4},
        ButtonCase {"DeleteAll", 2.4f, &Ui::FrmMain::bkfDeleteAll, {}, 2.4f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recorder, AKeyReachedShowsItsLayerAndDurationWithoutWritingIt)
{
    KeyFrames keys = numberedKeys(4);
    keys[1].duration = 2.5f;
    KeyFrameRecorder& r = openWith(keys);
    r.kfTime = 2.7f; // inside key 1's segment
    ui.bkfPrev->click();
    ui.bkfNext->click();
    EXPECT_FLOAT_EQ(r.kfTime, 1);
    EXPECT_EQ(ui.slGCodeLayer->value(), 1);
    r.update(0.015f);
    EXPECT_DOUBLE_EQ(ui.seKeyDuration->value(), 2.5);
    EXPECT_FLOAT_EQ(r.keyFrames[1].duration, 2.5f);
    EXPECT_FLOAT_EQ(r.keyFrames[0].duration, 1);
    EXPECT_FLOAT_EQ(r.kfDuration, 2.5f);
    EXPECT_EQ(ui.lKeyFrame->text(), "Pos: 1 Count:4 stopped");
    saveScreen(*ui.pKeyFrames, "key_reached");
}

TEST_F(Recorder, TheDurationBoxEditsTheKeyItShowsAndNewKeysTakeIt)
{
    KeyFrameRecorder& r = openWith(numberedKeys(5));
    r.kfTime = 2.6f;
    r.update(0.015f);
    ui.seKeyDuration->setValue(3); // the key shown is 2 (truncated), though 2.6 rounds to 3
    EXPECT_FLOAT_EQ(r.keyFrames[2].duration, 3);
    EXPECT_FLOAT_EQ(r.keyFrames[3].duration, 1);
    r.update(0.015f);
    EXPECT_DOUBLE_EQ(ui.seKeyDuration->value(), 3);
    ui.bkfInsertAfter->click(); // key 2 now spans 2 to 5 s: 2.6 s rounds to key 2
    EXPECT_EQ(keyNumbers(r.keyFrames), QList<int>({0, 1, 2, 99, 3, 4}));
    EXPECT_FLOAT_EQ(r.keyFrames[3].duration, 3);
    // Hidden, the panel gives new keys one second.
    r.toggle();
    r.update(0.015f);
    EXPECT_FLOAT_EQ(r.kfDuration, 1);
}

TEST_F(Recorder, EmptyListShowsNoFramesAndSetAndDeleteChangeNothing)
{
    KeyFrameRecorder& r = openWith({});
    r.kfTime = 3;
    ui.bkfSet->click();
    ui.bkfDelete->click();
    EXPECT_TRUE(r.keyFrames.isEmpty());
    r.update(0.015f);
    EXPECT_EQ(r.kfTime, 0.0f);
    EXPECT_EQ(ui.lKeyFrame->text(), "No frames");
    ui.bkfInsert->click();
    EXPECT_EQ(keyNumbers(r.keyFrames), QList<int>({99}));
}

TEST_F(Recorder, PlayWithOneKeyStopsAtTheFirstTick)
{
    KeyFrameRecorder& r = openWith(numberedKeys(1));
    ui.bkfPlay->click();
    EXPECT_EQ(r.kfState, 1);
    r.update(0.015f);
    EXPECT_EQ(r.kfState, 0);
}

TEST_F(Recorder, PlayFollowsTheTicksAndStopsAtTheEnd)
{
    KeyFrameRecorder& r = openWith(numberedKeys(3));
    ui.bkfPlay->click();
    r.update(0.5f);
    EXPECT_FLOAT_EQ(r.kfTime, 0.5f);
    EXPECT_EQ(ui.lKeyFrame->text(), "Pos: 0 Count:3 playing");
    saveScreen(*ui.pKeyFrames, "playing");
    int ticks = 0;
    while (r.kfState != 0 && ticks < 100) {
        r.update(0.5f);
        ++ticks;
    }
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(ui.slGCodeLayer->value(), 2);
}

TEST_F(Recorder, HidingThePanelSavesTheFlightAndTheNextRecorderReadsIt)
{
    KeyFrames keys = numberedKeys(3);
    keys[1].linePos = 1000000;
    openWith(keys);
    EXPECT_FALSE(QFile::exists(keyFramesFilePath()));
    recorder.toggle();
    EXPECT_FALSE(ui.pKeyFrames->isVisible());
    EXPECT_EQ(QFileInfo(keyFramesFilePath()).size(), 3 * 76);
    KeyFrameRecorder again(ui, nullptr);
    again.load();
    EXPECT_EQ(keyNumbers(again.keyFrames), QList<int>({0, 1, 2}));
    EXPECT_EQ(again.keyFrames[1].linePos, 1000000);
    EXPECT_TRUE(again.kfLoadError.isEmpty());
}

TEST_F(Recorder, ACorruptFlightIsKeptAsideWithAClearError)
{
    QByteArray bytes = keyFramesToBytes(numberedKeys(2));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    bytes.replace(76 + 4, 4, QByteArray(reinterpret_cast<const char*>(&nan), 4)); // key 2's first matrix element
    fileWrite(keyFramesFilePath(), bytes);
    recorder.keyFrames = numberedKeys(1);
    LogCapture log;
    recorder.load();
    EXPECT_EQ(keyNumbers(recorder.keyFrames), QList<int>({0})); // untouched
    EXPECT_TRUE(recorder.kfLoadError.contains("Key frame 2 of 2")) << recorder.kfLoadError.toStdString();
    // The log says it too, under the application's category, at the default level.
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_EQ(log.lines()[0], "zv.slicer.app warning: " + recorder.kfLoadError);
    EXPECT_FALSE(QFile::exists(keyFramesFilePath()));
    EXPECT_EQ(fileRead(keyFramesFilePath() + ".bad"), bytes);
}

TEST_F(Recorder, AFlightThatCannotBeWrittenSaysWhy)
{
    ASSERT_TRUE(QDir().mkpath(keyFramesFilePath())); // a folder where the file should go
    MessageBoxAnswers boxes;
    openWith(numberedKeys(2));
    recorder.toggle();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith("Could not save the camera key frames: ")) << boxes.texts[0].toStdString();
    EXPECT_EQ(recorder.keyFrames.size(), 2);
}

} // namespace
