// The main window's own texts in the run's language: the window title's words, the G-code legend drawn on the
// view (told from the English one by the pixels of its ink) and the on-screen buttons' captions, each on one
// line under its icon where the caption is more than one word; and the counts of the expert slicing dialog, whose
// units take the form their number asks for.

#include "slicer/app/Translator.h"
#include "slicer/commands/BtnSys.h"
#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/render/Legends.h"
#include "slicer/viewer/GCodeDrawer.h"
#include "slicingwindow.h"

#include <QOpenGLWidget>
#include <QSpinBox>

#include <ostream>
#include <string>

namespace {

class WindowTexts : public SlicingWindow
{
protected:
    void TearDown() override
    {
        useEnglish();
        SlicingWindow::TearDown();
    }
    static void useEnglish()
    {
        QCoreApplication::removeTranslator(&translator);
        translator.load(QString());
        translator.langId.clear();
    }
    // Runs the animation (which also sets the title) until slides, fades and hover easing have come to rest.
    void settle()
    {
        for (int i = 0; i < 600 && (window->slideInProgress || screenId_animated != float(screenId) || i < 60); ++i)
            window->animate1(0, 0.01);
    }
    QImage frame()
    {
        window->viewer->paintBox->repaint();
        return qobject_cast<QOpenGLWidget*>(window->viewer->paintBox)
            ->grabFramebuffer()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The legend's ink: where the frame with the legend differs from the one without.
    QImage legendFrame(bool shown)
    {
        window->showLegend = shown;
        settle();
        return frame();
    }
    void saveImage(const QImage& image, const QString& name)
    {
        QDir().mkpath(TEST_SCREENS_DIR);
        image.save(QString(TEST_SCREENS_DIR) + "/texts_" + name + ".png");
    }
};

// ---- The title and the legend ----

struct LanguageRow
{
    const char* id;
    const char* project; // the title's word for the scene's document
    const char* gcode; // and for the G-code's
    const char* support; // the legend's row of segment type 6
};

void PrintTo(const LanguageRow& row, std::ostream* os) { *os << row.id; }

class TitleAndLegend : public WindowTexts, public ::testing::WithParamInterface<LanguageRow>
{
};

TEST_P(TitleAndLegend, ShowInTheRunsLanguage)
{
    const LanguageRow& row = GetParam();
    ASSERT_TRUE(translator.loadForLangid(row.id));
    FrmMain& win = open();
    settle();
    EXPECT_EQ(win.windowTitle().toStdString(),
        (sProgramTitle() + " " + QString::fromUtf8(row.project) + "[" + win.fileOps.fileName + "]"
            + (win.fileOps.changeCount != 0 ? "*" : ""))
            .toStdString());

    ASSERT_TRUE(win.loadGCode(writeGCode("texts.gcode", 5), true, -1));
    win.setEditMode(emGCode, false);
    win.showGCode = false; // the listing beside the legend would differ with the line's text only
    settle();
    EXPECT_EQ(win.windowTitle().toStdString(),
        (sProgramTitle() + " " + QString::fromUtf8(row.gcode) + "[" + label() + "]").toStdString());
    EXPECT_EQ(segTypeTitle(6).toStdString(), row.support);
    win.grab().save(QString(TEST_SCREENS_DIR) + "/texts_" + row.id + "_gcode_screen.png");

    for (const PathColoringEnum coloring : {pcType, pcFeedRate}) {
        win.setPathColoring(coloring);
        const QImage translated = legendFrame(true);
        const QImage translatedBare = legendFrame(false);
        QCoreApplication::removeTranslator(&translator);
        const QImage english = legendFrame(true);
        const QImage englishBare = legendFrame(false);
        QCoreApplication::installTranslator(&translator);
        saveImage(translated, QString("%1_legend_%2").arg(row.id).arg(int(coloring)));
        saveImage(english, QString("en_legend_%1").arg(int(coloring)));
        // Only the legend's pixels count: the buttons' captions were translated when the window was built.
        int ink = 0, changed = 0;
        for (int y = 0; y < english.height(); ++y)
            for (int x = 0; x < english.width(); ++x)
                if (translated.pixel(x, y) != translatedBare.pixel(x, y)
                    || english.pixel(x, y) != englishBare.pixel(x, y)) {
                    ++ink;
                    changed += translated.pixel(x, y) != english.pixel(x, y);
                }
        ASSERT_GT(ink, 500) << "no legend drawn for colouring " << int(coloring);
        // Rows and titles in other words: their letters move (an English legend changes none).
        EXPECT_GT(changed, 300) << "colouring " << int(coloring) << ": " << changed << " of " << ink;
    }
}

const LanguageRow kLanguages[] = {
    {"de", "Projekt:", "G-Code:", "Stützen"},
    {"ru", "Проект:", "G-код:", "Поддержки"},
    {"hu", "Projekt:", "G-kód:", "Támasz"},
};

INSTANTIATE_TEST_SUITE_P(Languages, TitleAndLegend, ::testing::ValuesIn(kLanguages),
    [](const ::testing::TestParamInfo<LanguageRow>& i) { return std::string(i.param.id); });

// ---- The buttons' captions ----

// A caption is drawn up from the button's bottom edge, under the icon: a second line lies over the icon. A
// caption of several words is a translation's choice and fits on one line; a single word wider than the button
// is broken by the button's own layout.
class Captions : public WindowTexts, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(Captions, OfSeveralWordsFitOnOneLineUnderTheIcon)
{
    if (*GetParam()) {
        ASSERT_TRUE(translator.loadForLangid(GetParam()));
    }
    FrmMain& win = open();
    for (const EditMode mode : {emSelect, emSupport, emGCode}) {
        win.setEditMode(mode, false);
        settle();
        saveImage(frame(), QString("captions_%1_screen%2").arg(*GetParam() ? GetParam() : "en").arg(screenId));
    }
    QStringList wrapped;
    for (BtnGrp* g : win.btnSys.grps)
        for (Btn* b : g->btns) {
            const QString shown = b->shownLabel();
            if (b->label.trimmed().contains(' ') && shown.contains('\n'))
                wrapped << b->name + ": \"" + b->label + "\" as \"" + QString(shown).replace('\n', '|') + "\"";
        }
    EXPECT_TRUE(wrapped.isEmpty()) << wrapped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, Captions, ::testing::Values("", "de", "hu", "ru"),
    [](const ::testing::TestParamInfo<const char*>& i) { return *i.param ? std::string(i.param) : std::string("en"); });

// ---- Counts in the expert dialog ----

struct CountRow
{
    const char* name;
    const char* language;
    const char* spinBox;
    int value;
    const char* unit;
};

void PrintTo(const CountRow& row, std::ostream* os) { *os << row.name; }

class Counts : public WindowTexts, public ::testing::WithParamInterface<CountRow>
{
};

TEST_P(Counts, TakeTheFormOfTheirNumber)
{
    const CountRow& row = GetParam();
    ASSERT_TRUE(translator.loadForLangid(row.language));
    FrmSlicer dlg;
    auto* spin = dlg.findChild<QSpinBox*>(row.spinBox);
    ASSERT_NE(spin, nullptr);
    spin->setValue(row.value);
    EXPECT_EQ(spin->suffix().toStdString(), row.unit);
}

const CountRow kCounts[] = {
    {"RussianTwoBrimLoops", "ru", "seBrimCount", 2, " петли"}, // not "2 петель"
    {"RussianFiveBrimLoops", "ru", "seBrimCount", 5, " петель"},
    {"RussianTwentyOneSkirtLoops", "ru", "seSkirtMinCount", 21, " петля"},
    {"RussianTwoPerimeters", "ru", "seVShellCnt", 2, " периметра"},
    {"RussianFirstThreeLayers", "ru", "seFanDisableOnFirstNLayer", 3, " слоя"},
    {"GermanOneBrimLoop", "de", "seBrimCount", 1, " Schleife"},
    {"GermanThreePerimeters", "de", "seVShellCnt", 3, " Perimeter"},
    {"GermanFirstLayer", "de", "seFan2DisableOnFirstNLayer", 1, " Schicht"},
    {"HungarianTwoLoops", "hu", "seSkirtMinCount", 2, " hurok"},
};

INSTANTIATE_TEST_SUITE_P(Languages, Counts, ::testing::ValuesIn(kCounts),
    [](const ::testing::TestParamInfo<CountRow>& i) { return std::string(i.param.name); });

} // namespace
