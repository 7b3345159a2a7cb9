// The terminal, the tweak and set-Z pop-ups and the about box on their own, driven with QTest; the commands
// they hand to a printer are read back from its command queue.
#include "common/guihelpers.h"
#include "host/app/FrmAbout.h"
#include "host/app/FrmMain.h"
#include "host/app/FrmTerminal.h"
#include "host/app/FrmTweak.h"
#include "tests/host/app/screens.h"
#include "tests/host/comm/testprinter.h"
#include "tests/testutil.h"
#include "ui_FrmAbout.h"
#include "ui_FrmSetZ.h"
#include "ui_FrmTerminal.h"
#include "ui_FrmTweak.h"

#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// ---- Terminal ----

class Terminal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        term.show();
        QApplication::setActiveWindow(&term);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&term));
        term.ui->eCmd->setFocus();
        ASSERT_TRUE(term.ui->eCmd->hasFocus());
    }
    // Whether the terminal consumed the key.
    bool press(int key)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        return term.eventFilter(&term, &e);
    }
    void type(const QString& text) { QTest::keyClicks(term.ui->eCmd, text); }
    QString logText() const { return term.ui->mLog->toPlainText(); }

    RecordPrinter printer;
    FrmTerminal term {&printer, nullptr};
};

struct LogCase
{
    const char* name;
    QList<QByteArray> pieces; // appended in turn
    QString shown;
    int blocks; // paragraphs of the log
};

class TerminalLog : public ::testing::TestWithParam<LogCase>
{
};

TEST_P(TerminalLog, ShowsTextUpToTheFirstZero)
{
    RecordPrinter printer;
    FrmTerminal term(&printer, nullptr);
    for (const QByteArray& piece : GetParam().pieces)
        term.appendLog(piece);
    EXPECT_EQ(term.ui->mLog->toPlainText(), GetParam().shown);
    EXPECT_EQ(term.ui->mLog->document()->blockCount(), GetParam().blocks);
}

const LogCase kLogCases[] = {
    // a zero byte ends the text; what follows it is dropped
    {"ZeroEndsText", {QByteArray("ok\0garbage\n", 11)}, "ok", 1},
    // empty data adds no empty line, before or after text
    {"EmptyAddsNothing", {"", "ok", ""}, "ok", 1},
    // each piece starts a line of its own; line breaks inside one stay
    {"PiecesAreParagraphs", {"M105", "ok T:20\nok"}, "M105\nok T:20\nok", 3},
    // UTF-8 text is decoded as such
    {"Utf8",
        {"echo:\xc2\xb0"
         "C"},
        QString::fromUtf8("echo:\xc2\xb0"
                          "C"),
        1},
};

INSTANTIATE_TEST_SUITE_P(Table, TerminalLog, ::testing::ValuesIn(kLogCases),
    [](const ::testing::TestParamInfo<LogCase>& info) { return caseName(info.param.name); });

TEST_F(Terminal, LogScrollsToTheNewestTextAndStaysMonospace)
{
    for (int i = 0; i < 200; ++i)
        term.appendLog("ok " + QByteArray::number(i));
    QScrollBar* bar = term.ui->mLog->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    // Whether or not "Courier New" is installed, the font that is used has a fixed pitch.
    EXPECT_TRUE(QFontInfo(term.ui->mLog->font()).fixedPitch());
    EXPECT_TRUE(QFontInfo(term.ui->eCmd->font()).fixedPitch());
    saveScreen(term);
}

TEST_F(Terminal, LogKeepsTheLastTenThousandLines)
{
    QByteArray piece;
    for (int i = 0; i < 10500; ++i)
        piece += "ok " + QByteArray::number(i) + "\n";
    piece.chop(1);
    term.appendLog(piece);
    term.appendLog("T:200 B:60");
    QTextDocument* log = term.ui->mLog->document();
    EXPECT_EQ(log->blockCount(), 10000);
    EXPECT_EQ(log->firstBlock().text(), "ok 501");
    EXPECT_EQ(log->lastBlock().text(), "T:200 B:60");
    saveScreen(term);
}

TEST(TerminalFont, FamilyThatResolvesToAProportionalFontGivesWayToTheSystemsFixedFont)
{
    // A machine whose "Courier New" is some proportional family.
    QFont::insertSubstitution("Courier New", "DejaVu Sans");
    QFont asked("Courier New");
    asked.setStyleHint(QFont::TypeWriter);
    asked.setFixedPitch(true);
    const bool proportional = !QFontInfo(asked).fixedPitch();
    RecordPrinter printer;
    FrmTerminal term(&printer, nullptr);
    QFont::removeSubstitutions("Courier New");
    if (!proportional)
        GTEST_SKIP() << "this machine has a fixed-pitch \"Courier New\" or no \"DejaVu Sans\"";
    for (QWidget* w : {static_cast<QWidget*>(term.ui->mLog), static_cast<QWidget*>(term.ui->eCmd)}) {
        const QFontInfo used(w->font());
        EXPECT_TRUE(used.fixedPitch()) << w->objectName().toStdString() << " uses " << used.family().toStdString();
    }
    // Columns line up: a row of narrow letters is as wide as a row of wide ones.
    const QFontMetrics metrics(term.ui->mLog->font());
    EXPECT_EQ(metrics.horizontalAdvance("iiiiiiiiii"), metrics.horizontalAdvance("MMMMMMMMMM"));
    term.appendLog("iiiiiiiiii\nMMMMMMMMMM");
    term.show();
    saveScreen(term);
}

TEST_F(Terminal, ReturnSendsTheLineUnchangedAndClearsIt)
{
    type("  G1 X1 ; move ");
    EXPECT_TRUE(press(Qt::Key_Return));
    EXPECT_EQ(term.ui->eCmd->text(), "");
    // A line of blanks only is sent and stored like any other.
    type("   ");
    QTest::keyClick(term.ui->eCmd, Qt::Key_Return);
    EXPECT_EQ(queuedLines(printer), (QList<QByteArray> {"  G1 X1 ; move ", "   "}));
    EXPECT_EQ(term.mHistory, (QStringList {"   ", "  G1 X1 ; move "}));
    // An empty line sends nothing.
    QTest::keyClick(term.ui->eCmd, Qt::Key_Return);
    EXPECT_TRUE(queuedLines(printer).isEmpty());
    EXPECT_TRUE(term.isVisible());
}

TEST_F(Terminal, HistoryKeepsRepeatsOnlyWhenSomethingCameBetween)
{
    for (const char* line : {"M105", "M105", "G28", "M105"}) {
        type(line);
        QTest::mouseClick(term.ui->bSend, Qt::LeftButton);
        term.ui->eCmd->setFocus();
    }
    EXPECT_EQ(term.mHistory, (QStringList {"M105", "G28", "M105"}));
    EXPECT_EQ(queuedLines(printer), (QList<QByteArray> {"M105", "M105", "G28", "M105"}));
}

TEST_F(Terminal, KeysOnAnEmptyHistoryAreConsumedAndChangeNothing)
{
    type("abc");
    EXPECT_TRUE(press(Qt::Key_Up));
    EXPECT_TRUE(press(Qt::Key_Down));
    EXPECT_EQ(term.ui->eCmd->text(), "abc");
    EXPECT_EQ(term.mHistoryIndex, -1);
    // Escape clears the line and leaves the terminal open.
    QTest::keyClick(term.ui->eCmd, Qt::Key_Escape);
    EXPECT_EQ(term.ui->eCmd->text(), "");
    EXPECT_TRUE(term.isVisible());
    // Other keys are the line's.
    EXPECT_FALSE(press(Qt::Key_A));
    EXPECT_TRUE(queuedLines(printer).isEmpty());
}

TEST_F(Terminal, UpAndDownWalkTheHistoryWithoutLeavingIt)
{
    for (const char* line : {"one", "two", "three"}) {
        type(line);
        press(Qt::Key_Return);
    }
    struct Step
    {
        int key;
        const char* shown;
        int index;
    };
    const Step steps[] = {
        {Qt::Key_Up, "three", 0}, // the newest first
        {Qt::Key_Up, "two", 1},
        {Qt::Key_Up, "one", 2},
        {Qt::Key_Up, "one", 2}, // the oldest stops
        {Qt::Key_Down, "two", 1},
        {Qt::Key_Down, "three", 0},
        {Qt::Key_Down, "three", 0}, // no way back to an empty line but Escape
        {Qt::Key_Escape, "", -1},
    };
    for (const Step& s : steps) {
        QTest::keyClick(term.ui->eCmd, Qt::Key(s.key));
        EXPECT_EQ(term.ui->eCmd->text(), s.shown) << s.key;
        EXPECT_EQ(term.mHistoryIndex, s.index) << s.key;
    }
    // Recalled, overtyped, sent: the typed text goes and the index starts over.
    QTest::keyClick(term.ui->eCmd, Qt::Key_Up);
    QTest::keyClick(term.ui->eCmd, Qt::Key_Up);
    term.ui->eCmd->setText("M114");
    QTest::keyClick(term.ui->eCmd, Qt::Key_Return);
    EXPECT_EQ(queuedLines(printer).last(), "M114");
    EXPECT_EQ(term.mHistoryIndex, -1);
    EXPECT_EQ(term.mHistory.first(), "M114");
}

// ---- Tweak and set-Z ----

class Popups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        anchor.resize(60, 24);
        anchor.show();
    }
    QPushButton anchor {"anchor"};
    RecordPrinter printer;
};

TEST_F(Popups, TweakSetsAndResetsTheFactors)
{
    {
        FrmTweak tweak(&anchor, printer);
        tweak.ui->eSpeedFactor->setValue(150);
        QTest::mouseClick(tweak.ui->bSpeedFactorSet, Qt::LeftButton);
        QTest::mouseClick(tweak.ui->bExtrudeFactorReset, Qt::LeftButton); // sent even when already 100
        EXPECT_EQ(tweak.ui->eExtrudeFactor->value(), 100);
        EXPECT_EQ(tweak.objectName(), "FrmTweak");
        EXPECT_TRUE(tweak.windowFlags().testFlag(Qt::Popup));
    }
    EXPECT_EQ(queuedLines(printer), (QList<QByteArray> {"M220 S150", "M221 S100"}));
    EXPECT_EQ(printer.mSpeedFactor, 150);
    EXPECT_EQ(printer.mFlowFactor, 100);
    // Reopened, the dialog shows what was sent last.
    FrmTweak again(&anchor, printer);
    EXPECT_EQ(again.ui->eSpeedFactor->value(), 150);
    EXPECT_EQ(again.ui->eExtrudeFactor->value(), 100);
}

TEST_F(Popups, TweakBoxesStopAt20And500)
{
    FrmTweak tweak(&anchor, printer);
    for (QSpinBox* box : {tweak.ui->eSpeedFactor, tweak.ui->eExtrudeFactor}) {
        box->setValue(5);
        EXPECT_EQ(box->value(), 20);
        box->setValue(100000);
        EXPECT_EQ(box->value(), 500);
        EXPECT_EQ(box->suffix(), " %");
    }
    QTest::mouseClick(tweak.ui->bSpeedFactorSet, Qt::LeftButton);
    QTest::mouseClick(tweak.ui->bExtrudeFactorSet, Qt::LeftButton);
    EXPECT_EQ(queuedLines(printer), (QList<QByteArray> {"M220 S500", "M221 S500"}));
}

TEST_F(Popups, ReturnInAFactorBoxSetsThatFactorAndKeepsTheDialog)
{
    FrmTweak tweak(&anchor, printer);
    tweak.show();
    tweak.ui->eExtrudeFactor->setValue(90);
    tweak.ui->eExtrudeFactor->setFocus();
    ASSERT_TRUE(tweak.ui->eExtrudeFactor->hasFocus());
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_TRUE(tweak.eventFilter(&tweak, &ret));
    QKeyEvent shiftRet(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier, "\r");
    EXPECT_FALSE(tweak.eventFilter(&tweak, &shiftRet));
    EXPECT_EQ(queuedLines(printer), QList<QByteArray> {"M221 S90"});
    EXPECT_TRUE(tweak.isVisible());
    saveScreen(tweak);
}

TEST_F(Popups, SetZOpensAt11FocusedAndReturnAccepts)
{
    FrmSetZ setZ(&anchor, 11.0f);
    EXPECT_EQ(setZ.objectName(), "FrmSetZ");
    int result = -1;
    QTimer::singleShot(0, &setZ, [&] {
        saveScreen(setZ);
        EXPECT_EQ(setZ.ui->eZ->text(), "11.000 mm");
        EXPECT_TRUE(setZ.ui->eZ->hasFocus());
        setZ.ui->eZ->selectAll();
        QTest::keyClicks(setZ.ui->eZ, "0.2");
        QTest::keyClick(setZ.ui->eZ, Qt::Key_Return);
    });
    result = setZ.exec();
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FLOAT_EQ(setZ.getZ(), 0.2f);
}

// ---- About ----

TEST(About, VersionLineEndsWithTheTitlesBlanksAndNotesAreReadOnlyHtml)
{
    QWidget parent;
    FrmAbout about(sProgramTitle(), &parent);
    EXPECT_EQ(about.ui->lVersion->text(), "Current version: Pellund 1.13 x64 #12888  ");
    EXPECT_TRUE(about.ui->lChangelog->isReadOnly());
    // Formatted, not shown as source: headings and list items, no tags in the visible text.
    EXPECT_TRUE(about.ui->lChangelog->acceptRichText());
    EXPECT_FALSE(about.ui->lChangelog->toPlainText().contains("<h3>"));
    EXPECT_TRUE(about.ui->lChangelog->toPlainText().contains("Pellund 1.13"));
    int headings = 0, listItems = 0;
    for (QTextBlock b = about.ui->lChangelog->document()->firstBlock(); b.isValid(); b = b.next()) {
        headings += b.blockFormat().headingLevel() > 0 ? 1 : 0;
        listItems += b.textList() ? 1 : 0;
    }
    EXPECT_GE(headings, 2);
    EXPECT_GE(listItems, 2);
    about.show();
    saveScreen(about);
    QTest::mouseClick(about.ui->bClose, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
}

// ---- Keep-awake clock ----

struct AwakeCase
{
    const char* name;
    float seconds, dt;
    bool due;
    float after;
};

class AwakeStep : public ::testing::TestWithParam<AwakeCase>
{
};

TEST_P(AwakeStep, FiresOncePerFiveSeconds)
{
    float s = GetParam().seconds;
    EXPECT_EQ(awakeStepDue(s, GetParam().dt), GetParam().due);
    EXPECT_NEAR(s, GetParam().after, 1e-4);
}

const AwakeCase kAwakeCases[] = {
    {"Short", 0, 0.1f, false, 0.1f}, // a tick adds its time
    {"Reaches5", 4.95f, 0.05f, true, 0}, // exactly 5 fires and keeps the rest
    {"KeepsRest", 4.9f, 0.3f, true, 0.2f},
    {"LongStallFiresOnce", 4.0f, 20.0f, true, 0}, // a stalled loop gives one step, not a burst
    {"NegativeStartsOver", 1.0f, -3.0f, false, 0}, // a clock that jumped back
    {"NaNStartsOver", 1.0f, NAN, false, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, AwakeStep, ::testing::ValuesIn(kAwakeCases),
    [](const ::testing::TestParamInfo<AwakeCase>& info) { return caseName(info.param.name); });

TEST(Title, EndsWithTheBuildNumberAndTwoBlanks)
{
    EXPECT_EQ(buildNo(), 12888);
    EXPECT_EQ(sProgramTitle(), "Pellund 1.13 x64 #12888  ");
}

} // namespace
