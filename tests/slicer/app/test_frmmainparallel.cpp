// The main window's object screen in Parallel Mode on the two-head Vanta: a model whose copy, which head 2 prints the
// parallel distance to the right, would meet a part of head 1's print is marked red as a model beyond its region is,
// before any job.

#include "slicer/model/SimpleGeometry.h"
#include "slicingwindow.h"
#include "tests/bedjobs.h"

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

} // namespace
