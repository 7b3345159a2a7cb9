// The main window's object screen in Parallel Mode on the two-head Vanta: a model whose copy, which head 2 prints the
// parallel distance to the right, would meet a part of head 1's print is marked red as a model beyond its region is,
// before any job. The Dual Mode panel shows the mode and distance the next slice uses, whichever way the user came
// there: printers chosen in Options, the panel's own widgets, a window opened again, a project loaded.

#include "slicer/gcodegen/StartEndBlocks.h"
#include "slicer/model/SimpleGeometry.h"
#include "slicer/options/ZVPresetControlPanel.h"
#include "slicer/options/ZVPresetWidget.h"
#include "slicingwindow.h"
#include "tests/bedjobs.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QOpenGLWidget>
#include <QSlider>

namespace {

struct CopyCase
{
    const char* name;
    float distance; // "Custom Parallel Distance"; 0: not set, half the bed
    float width, depth; // mm, of a 10 mm tall block centred in head 1's part of the bed
    bool marked;
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class ParallelCopies : public SlicingWindow, public ::testing::WithParamInterface<CopyCase>
{
protected:
    static QImage frame(FrmMain& w)
    {
        w.viewer->paintBox->repaint();
        return static_cast<QOpenGLWidget*>(w.viewer->paintBox)->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    }
};

// The block lies inside the region the window draws for head 1 in every row: only its copy can make it red. The
// marking is read back as the pixels it turns red, against the same frame drawn with the marking switched off.
TEST_P(ParallelCopies, AModelWhoseCopyMeetsAPartIsMarkedRed)
{
    const CopyCase& c = GetParam();
    FrmMain& w = open();
    w.options.setPrinterPreset(vantaPrinter());
    w.options.execHook = [](FrmOptions& o) { o.accept(); };
    w.showOptions();
    w.ui->cbDualMode->setCurrentIndex(PrinterPreset::ParallelMode);
    w.ui->chParallel->setChecked(c.distance > 0);
    if (c.distance > 0)
        w.ui->seParallelDistance->setValue(c.distance);
    const PrinterPreset& preset = w.currentPrinterPreset();
    ASSERT_EQ(preset.dualMode, PrinterPreset::ParallelMode);
    ASSERT_EQ(preset.parallelDistance, c.distance);

    // The block alone on the bed, whatever an earlier window left in the project.
    w.project.objects.clear();
    Faces mesh
        = SimpleGeometry::box(TarnAABBox3 {V3f(-c.width / 2, 0, -c.depth / 2), V3f(c.width / 2, 10, c.depth / 2)});
    mesh.crc = mesh.calcCrc();
    Obj& block = *w.project.addObj(mesh, "block", false);
    block.matrix = mTranslation(V3f(preset.workareaCenterX(), 0, 0));
    block.startMatrix = block.animMatrix = block.matrix;
    const TarnAABBox3 box = block.worldBB(), region = preset.getClippingBB(0);
    ASSERT_TRUE(box.min.x >= region.min.x && box.max.x <= region.max.x && box.min.z >= region.min.z
        && box.max.z <= region.max.z)
        << "inside head 1's region " << region.min.x << ".." << region.max.x;

    EXPECT_EQ(w.project.copyMeetsAPart(0, preset), c.marked);
    QSlider* markWidth = w.options.findChild<QSlider*>("slOutsideMarkWidth");
    ASSERT_NE(markWidth, nullptr);
    ASSERT_GT(markWidth->value(), 0);
    frame(w); // settles what the first frame after the changes draws
    const QImage marked = frame(w);
    QDir().mkpath(TEST_SCREENS_DIR);
    marked.save(QString(TEST_SCREENS_DIR) + "/slicing_parallel_copy_" + c.name + ".png");
    const int width = markWidth->value();
    markWidth->setValue(0);
    const QImage plain = frame(w);
    markWidth->setValue(width);
    ASSERT_EQ(marked.size(), plain.size());
    int reddened = 0;
    for (int y = 0; y < marked.height(); ++y)
        for (int x = 0; x < marked.width(); ++x) {
            const QRgb a = marked.pixel(x, y), b = plain.pixel(x, y);
            reddened += qGreen(b) - qGreen(a) > 40 && qRed(a) > qGreen(a) + 60;
        }
    if (c.marked) {
        EXPECT_GT(reddened, 300);
    } else {
        EXPECT_EQ(reddened, 0);
    }
}

const CopyCase kCopyCases[] = {
    // name, distance, width, depth, marked
    // Head 1 prints a 300 mm bar; head 2's copy, 60 mm to the right, would run 240 mm inside it.
    {"BarWiderThanTheDistance", 60, 300, 20, true},
    {"BlockAsWideAsTheDistance", 100, 100, 40, true},
    {"BlockNarrowerThanTheDistance", 200, 150, 40, false},
    {"CubeAtHalfTheBed", 0, 40, 40, false},
};
INSTANTIATE_TEST_SUITE_P(Table, ParallelCopies, ::testing::ValuesIn(kCopyCases),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The Dual Mode panel ----

// One thing a user does on the way to the state a row checks.
struct PanelStep
{
    enum Kind { Printer, OwnPrinter, Mode, Box, Distance, Reopen, ProjectReloaded } kind;
    const char* printer = ""; // Printer: the name chosen in the Options dialog's list
    float width = 0, offset = 0; // OwnPrinter: a two-head printer typed into Options, bed width and head offset
    float value = 0; // Mode: the combo's index; Box: 1 ticks, 0 unticks; Distance: typed into the field
    // Reopen: the window closed and opened again, the stored mode, box and distance changed in between (as a
    // settings file edited by hand) unless storedMode is below 0.
    int storedMode = -1;
    bool storedCustom = false;
    float storedDistance = 0;
};

PanelStep choose(const char* printer) { return {PanelStep::Printer, printer}; }
PanelStep own(float width, float offset) { return {PanelStep::OwnPrinter, "", width, offset}; }
PanelStep mode(int index) { return {PanelStep::Mode, "", 0, 0, float(index)}; }
PanelStep tick(bool on) { return {PanelStep::Box, "", 0, 0, on ? 1.0f : 0.0f}; }
PanelStep type(float distance) { return {PanelStep::Distance, "", 0, 0, distance}; }
PanelStep reopen() { return {PanelStep::Reopen}; }
PanelStep reopenStored(int mode, bool custom, float distance)
{
    return {PanelStep::Reopen, "", 0, 0, 0, mode, custom, distance};
}
PanelStep reloadProject() { return {PanelStep::ProjectReloaded}; }

struct PanelCase
{
    const char* name;
    std::vector<PanelStep> steps;
    int shownMode; // the combo's index
    bool shownCustom; // "Custom Parallel Distance" ticked
    const char* shownDistance; // the field's text
    const char* dualModeLine; // what the next slice writes; "" for none (a printer with one head)
    bool slice; // sliced for real as well: the written G-code holds the line
};

void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class DualModePanel : public SlicingWindow, public ::testing::WithParamInterface<PanelCase>
{
protected:
    // The Options dialog opened as the button opens it, the printer chosen or typed in, OK clicked.
    static void options(FrmMain& w, const PanelStep& s)
    {
        w.options.execHook = [s](FrmOptions& o) {
            if (s.kind == PanelStep::Printer) {
                QComboBox& list = o.printerPresets()->panel()->cbPresets;
                const int index = list.findText(s.printer);
                EXPECT_GE(index, 0) << s.printer;
                list.setCurrentIndex(index);
            } else {
                PrinterPreset p = defaultPrinterPreset(s.width, 250, 200);
                p.dualExtruder = true;
                p.headOffsetX = s.offset;
                o.setPrinterPreset(p);
            }
            o.findChild<QPushButton*>("bOk")->click();
        };
        w.showOptions();
        w.options.execHook = nullptr;
    }
    void run(const PanelStep& s)
    {
        FrmMain& w = *window;
        Ui::FrmMain& ui = *w.ui;
        // The panel's widgets are reached on the Dual Mode screen.
        if ((s.kind == PanelStep::Mode || s.kind == PanelStep::Box || s.kind == PanelStep::Distance)
            && w.viewer->editMode != emDual) {
            w.showDualMode();
            QApplication::processEvents();
        }
        switch (s.kind) {
        case PanelStep::Printer:
        case PanelStep::OwnPrinter:
            options(w, s);
            break;
        case PanelStep::Mode:
            ui.cbDualMode->setFocus();
            QTest::keyClick(ui.cbDualMode, Qt::Key_Home);
            for (int i = 0; i < int(s.value); ++i)
                QTest::keyClick(ui.cbDualMode, Qt::Key_Down);
            break;
        case PanelStep::Box:
            if (ui.chParallel->isChecked() != (s.value != 0))
                QTest::keyClick(ui.chParallel, Qt::Key_Space);
            break;
        case PanelStep::Distance:
            ui.seParallelDistance->findChild<QLineEdit*>()->selectAll();
            QTest::keyClicks(ui.seParallelDistance, QString::number(s.value));
            QTest::keyClick(ui.seParallelDistance, Qt::Key_Return);
            break;
        case PanelStep::Reopen:
            closeTestWindow(window);
            if (s.storedMode >= 0) {
                theSettings.setValue("dualExtruderMode", s.storedMode);
                theSettings.setValue("dualCustomParallel", s.storedCustom);
                theSettings.setValue("dualParallelDistance", double(s.storedDistance));
            }
            resetWindowTestState();
            open();
            break;
        case PanelStep::ProjectReloaded: {
            addBox("cube", 10, 2);
            const QString path = dir.path() + "/panel.zvprj";
            ASSERT_TRUE(w.project.saveToFile(path));
            w.project.objects.clear();
            ASSERT_TRUE(w.openOneFile(path));
            break;
        }
        }
    }
    // The M9006 line of the slice's header, without its comment.
    static QString dualModeLine(const QByteArray& header)
    {
        const int at = header.indexOf("M9006");
        if (at < 0)
            return QString();
        return QString::fromLatin1(header.mid(at, header.indexOf(';', at) - at)).trimmed();
    }
};

TEST_P(DualModePanel, ShowsWhatTheNextSliceUses)
{
    const PanelCase& c = GetParam();
    // Whatever an earlier window stored: Dual Extruder Mode, no custom distance.
    theSettings.setValue("dualExtruderMode", 0);
    theSettings.setValue("dualCustomParallel", false);
    open();
    for (const PanelStep& step : c.steps) {
        run(step);
        if (HasFatalFailure())
            return;
    }
    FrmMain& w = *window;
    Ui::FrmMain& ui = *w.ui;
    const PrinterPreset& sliced = w.currentPrinterPreset(); // the preset the slicing screen hands the next job
    EXPECT_EQ(ui.cbDualMode->currentIndex(), c.shownMode);
    EXPECT_EQ(ui.chParallel->isChecked(), c.shownCustom);
    EXPECT_EQ(ui.seParallelDistance->text().toStdString(), c.shownDistance);
    const QString line = dualModeLine(emitDualMode(sliced));
    EXPECT_EQ(line.toStdString(), c.dualModeLine);
    // Models are placed around the centre of head 1's part of the bed that the slice prints for.
    EXPECT_FLOAT_EQ(w.project.workareaCenter.x, sliced.workareaCenterX());

    // What the panel shows read as the line the slice writes: the mode's code, in Parallel Mode the distance
    // (half the bed where the line names none).
    if (sliced.dualExtruder) {
        static const char* const codes[] = {"S0", "S0", "S2", "S1", "S5"};
        const int shown = ui.cbDualMode->currentIndex();
        ASSERT_TRUE(shown >= 0 && shown < 5) << shown;
        EXPECT_TRUE(line.startsWith(QString("M9006 ") + codes[shown])) << line.toStdString();
        if (shown == PrinterPreset::ParallelMode) {
            const int x = line.indexOf(" X");
            const double distance = x < 0 ? sliced.width / 2 : line.mid(x + 2).toDouble();
            EXPECT_NEAR(ui.seParallelDistance->value(), distance, 0.005);
            EXPECT_EQ(ui.chParallel->isChecked(), x >= 0);
        }
        if (w.viewer->editMode != emDual) {
            w.showDualMode();
            QApplication::processEvents();
        }
    }
    QDir().mkpath(TEST_SCREENS_DIR);
    ui.pDualMode->grab().save(QString(TEST_SCREENS_DIR) + "/dual_mode_panel_" + c.name + ".png");

    if (c.slice) {
        w.project.objects.clear();
        addBox("cube", 10, 1);
        w.project.objects.first().matrix.e[12] = sliced.workareaCenterX();
        ScriptedBoxes boxes;
        w.sliceBackground();
        ASSERT_TRUE(w.sliceScreen.hasWholeGCode()) << boxes.texts.join(" | ").toStdString();
        EXPECT_EQ(dualModeLine(shownText(w)).toStdString(), c.dualModeLine);
    }
}

const PanelCase kPanelCases[] = {
    // name, steps, shown mode, custom, distance, the slice's line, sliced
    // The issue: custom 82.2 on the Vanta, Options, the one-head Orvex, OK; Options, the Vanta again, OK.
    {"VantaOrvexVanta",
        {choose("Orvex Vanta"), mode(2), tick(true), type(82.2f), choose("Orvex"), choose("Orvex Vanta")}, 2, true,
        "82.20 mm", "M9006 S2 X82.2", true},
    // On the printer with one head the distance waits, unused, for the next printer with two.
    {"OneHeadPrinterPrintsNoCopy", {choose("Orvex Vanta"), mode(2), tick(true), type(82.2f), choose("Orvex")}, 2, true,
        "82.20 mm", "", true},
    // Another printer with two heads that can print the copy 82.2 mm apart.
    {"CustomFitsTheNextPrinter", {choose("Orvex Vanta"), mode(2), tick(true), type(82.2f), own(250, 52)}, 2, true,
        "82.20 mm", "M9006 S2 X82.2", false},
    // Heads 100 mm apart cannot print 82.2 mm apart: half the bed, as without a custom distance.
    {"CustomBelowTheNextOffsetIsDropped", {choose("Orvex Vanta"), mode(2), tick(true), type(82.2f), own(250, 100)}, 2,
        false, "125.00 mm", "M9006 S2", false},
    // 300 mm beyond a 250 mm bed.
    {"CustomBeyondTheNextBedIsDropped", {choose("Orvex Vanta"), mode(2), tick(true), type(300), own(250, 52)}, 2, false,
        "125.00 mm", "M9006 S2", false},
    // Without a custom distance the panel shows the new bed's half, as the slice takes it.
    {"HalfTheBedFollowsThePrinter", {choose("Orvex Vanta"), mode(2), own(250, 52)}, 2, false, "125.00 mm", "M9006 S2",
        false},
    // Heads 150 mm apart on a 200 mm bed: half the bed is shown as the slice takes it, below the field's range;
    {"HalfTheBedBelowTheOffset", {own(200, 150), mode(2)}, 2, false, "100.00 mm", "M9006 S2", false},
    // ticking the box takes the nearest distance the heads can print.
    {"HalfTheBedBelowTheOffsetTicked", {own(200, 150), mode(2), tick(true)}, 2, true, "150.00 mm", "M9006 S2 X150",
        false},
    // Another mode keeps the distance, unused, for Parallel Mode.
    {"MirrorModeAfterParallel", {choose("Orvex Vanta"), mode(2), tick(true), type(82.2f), mode(3)}, 3, true, "82.20 mm",
        "M9006 S1", false},
    // The window opened again: the stored mode and distance.
    {"WindowOpenedAgain", {choose("Orvex Vanta"), mode(2), tick(true), type(82.2f), reopen()}, 2, true, "82.20 mm",
        "M9006 S2 X82.2", false},
    // A stored distance beyond the printer's bed counts as none, as after a printer change.
    {"StoredDistanceBeyondTheBed", {choose("Orvex Vanta"), reopenStored(2, true, 600)}, 2, false, "187.00 mm",
        "M9006 S2", false},
    // A stored mode the combo does not list is Dual Extruder Mode.
    {"StoredModeNotListed", {choose("Orvex Vanta"), reopenStored(7, false, 0)}, 0, false, "187.00 mm", "M9006 S0",
        false},
    // A project holds no printer: loading one leaves mode and distance.
    {"ProjectLoaded", {choose("Orvex Vanta"), mode(2), tick(true), type(82.2f), reloadProject()}, 2, true, "82.20 mm",
        "M9006 S2 X82.2", false},
};
INSTANTIATE_TEST_SUITE_P(Paths, DualModePanel, ::testing::ValuesIn(kPanelCases),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
