// The "Printer" tab: the built-in printers, the record the main window takes over, the origin buttons
// and the origin label.

#include "optionstest.h"
#include "tests/testutil.h"

#include "common/filedialogs.h"
#include "common/utils.h"
#include "slicer/options/FrmOptions.h"
#include "slicer/options/ZVPresetWidget.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char kHeader[] = "G28 X Y ; home horizontally\nG28 Z ; home vertically";
const char kFooter[] = "G91\nG0 E-1 F2400 ; retract 1mm\nG0 Z1 F2400 ; lift Z 1mm\nG90\nG28 X Y ; home horizontally";

class PrinterTab : public ::testing::Test
{
protected:
    void SetUp() override { clearOptionStores(); }
    void TearDown() override { clearOptionStores(); }

    static void choose(FrmOptions& o, const char* preset)
    {
        QComboBox& list = o.printerPresets()->panel()->cbPresets;
        const int index = list.findText(preset);
        ASSERT_GE(index, 0) << preset;
        list.setCurrentIndex(index);
    }
    static void set(FrmOptions& o, const char* combo, int index)
    {
        o.findChild<QComboBox*>(combo)->setCurrentIndex(index);
    }
};

struct BuiltInCase
{
    const char* preset;
    float width, height, depth;
    float originX, originY;
    bool dual;
    float headOffset;
    const char* icon; // printerIcon()
};
void PrintTo(const BuiltInCase& c, std::ostream* os) { *os << c.preset; }

class BuiltInPrinter : public PrinterTab, public ::testing::WithParamInterface<BuiltInCase>
{
};

TEST_P(BuiltInPrinter, GivesItsRecord)
{
    const BuiltInCase& c = GetParam();
    FrmOptions o;
    choose(o, c.preset);
    const PrinterPreset p = o.printerPreset();
    EXPECT_EQ(std::vector<float>({p.width, p.height, p.depth}), std::vector<float>({c.width, c.height, c.depth}));
    EXPECT_FLOAT_EQ(p.originX, c.originX);
    EXPECT_FLOAT_EQ(p.originY, c.originY);
    EXPECT_EQ(p.widthDirection, 1.0f);
    EXPECT_EQ(p.depthDirection, -1.0f);
    EXPECT_EQ(p.dualExtruder, c.dual);
    EXPECT_EQ(p.headOffsetX, c.headOffset);
    EXPECT_EQ(p.headOffsetY, 0.0f);
    EXPECT_EQ(p.parallelDistance, 0.0f);
    EXPECT_FALSE(p.circularPlatform);
    EXPECT_EQ(p.printerHeader, kHeader);
    EXPECT_EQ(p.printerFooter, kFooter);
    EXPECT_EQ(o.printerPresetValue("DualExtruder").toBool(), c.dual);
    EXPECT_EQ(o.printerIcon(), c.icon);
}

const BuiltInCase kBuiltIns[] = {
    // front-left origin, X offset 5: G-code X 0 lies 5 mm left of the bed
    {"Orvex", 250, 200, 200, -5, 200, false, 0, "ox_logo.png"},
    {"Orvex Mira", 250, 200, 200, -5, 200, false, 0, "oxm_logo.png"},
    {"Orvex Grand", 300, 440, 200, -12.5f, 200, false, 0, "oxg_logo.png"},
    {"Orvex Vanta", 374, 250, 250, -8, 250, true, 52, "oxv_logo.png"},
};
INSTANTIATE_TEST_SUITE_P(Table, BuiltInPrinter, ::testing::ValuesIn(kBuiltIns),
    [](const auto& i) { return QString(i.param.preset).remove(' ').toStdString(); });

// The window's printer and the command-line driver's (a printer preset made in code, as the driver makes one)
// must write the same start and end G-code: a printer that is not homed takes wherever its head stands for
// the origin, and without the lift the hot nozzle stays on the print.
struct SameBlocksCase
{
    const char* name;
    const char* store; // the stored printer presets; null: none yet
    const char* preset; // chosen in the dialog; null: the one it starts with
    bool dual;
};

class SameBlocks : public PrinterTab, public ::testing::WithParamInterface<SameBlocksCase>
{
};

TEST_P(SameBlocks, AsTheCommandLinesPrinter)
{
    const SameBlocksCase& c = GetParam();
    if (c.store)
        theSettings.setValue("PrinterPresets", QByteArray(c.store));
    FrmOptions o;
    if (c.preset)
        choose(o, c.preset);
    const PrinterPreset window = o.printerPreset();
    EXPECT_EQ(window.dualExtruder, c.dual);
    PrinterPreset commandLine = defaultPrinterPreset();
    commandLine.dualExtruder = c.dual;
    EXPECT_EQ(window.printerHeader.toStdString(), commandLine.printerHeader.toStdString());
    EXPECT_EQ(window.printerFooter.toStdString(), commandLine.printerFooter.toStdString());
    EXPECT_TRUE(window.printerHeader.contains("G28 Z")) << window.printerHeader.toStdString();
}

// The window's first printer is the one the command-line slicer prints for, bed and origin alike: the same
// project's G-code lands in the same place. So is the printer the dialog falls back on.
TEST_P(SameBlocks, OnTheCommandLinesBed)
{
    const SameBlocksCase& c = GetParam();
    if (c.dual)
        return; // another printer than the default
    if (c.store)
        theSettings.setValue("PrinterPresets", QByteArray(c.store));
    FrmOptions o;
    const PrinterPreset window = o.printerPreset();
    const PrinterPreset commandLine = defaultPrinterPreset();
    auto bed = [](const PrinterPreset& p) {
        return std::vector<float>(
            {p.width, p.depth, p.height, p.originX, p.originY, p.widthDirection, p.depthDirection, p.xOfs, p.yOfs});
    };
    EXPECT_EQ(bed(window), bed(commandLine));
    // The "Orvex": 250 x 200 x 200 mm, the bed's front-left corner at G-code X 5.
    EXPECT_EQ(std::vector<float>({commandLine.width, commandLine.depth, commandLine.height, commandLine.originX}),
        std::vector<float>({250, 200, 200, -5}));
}

const SameBlocksCase kSameBlocks[] = {
    // the first start: the first built-in printer
    {"OneHead", nullptr, nullptr, false},
    {"TwoHeads", nullptr, "Orvex Vanta", true},
    // a store that cannot be read leaves the dialog's own default printer
    {"UnreadableStore", "{\"Mine\": {\"Width\": 12", nullptr, false},
};
INSTANTIATE_TEST_SUITE_P(
    Table, SameBlocks, ::testing::ValuesIn(kSameBlocks), [](const auto& i) { return caseName(i.param.name); });

// A stored printer keeps the start and end G-code it was stored with, an empty start block too (its homing may
// be in the slicing profile's own header); one stored without them gets the printers' default ones.
struct BlocksCase
{
    const char* name;
    const char* printer; // the printer's JSON members, stored or in the imported file
    const char* header; // what the dialog's record then holds
    const char* footer;
};

class StoredBlocks : public PrinterTab, public ::testing::WithParamInterface<BlocksCase>
{
};

TEST_P(StoredBlocks, AreTheRecords)
{
    const BlocksCase& c = GetParam();
    theSettings.setValue("PrinterPresets",
        QByteArray("{\"Mine\": {\"Width\": 220, ") + c.printer + "}, \"currentPreset\": \"Mine\"}");
    FrmOptions o;
    const PrinterPreset p = o.printerPreset();
    ASSERT_EQ(p.width, 220);
    EXPECT_EQ(p.printerHeader.toStdString(), c.header);
    EXPECT_EQ(p.printerFooter.toStdString(), c.footer);
}

const BlocksCase kStoredBlocks[] = {
    {"OwnBlocks", "\"PrinterHeader\": \"G28\\r\\nG29\", \"PrinterFooter\": \"M84\"", "G28\nG29", "M84"},
    {"EmptyBlocks", "\"PrinterHeader\": \"\", \"PrinterFooter\": \"\"", "", ""},
    {"WithoutBlocks", "\"Depth\": 220", kHeader, kFooter},
};
INSTANTIATE_TEST_SUITE_P(
    Table, StoredBlocks, ::testing::ValuesIn(kStoredBlocks), [](const auto& i) { return caseName(i.param.name); });

// An imported printer file without start and end G-code homes and lifts as a printer stored without them does,
// whatever blocks the dialog shows when it is imported; blocks the file gives, empty ones too, are its own.
class ImportedBlocks : public PrinterTab, public ::testing::WithParamInterface<BlocksCase>
{
};

TEST_P(ImportedBlocks, AreTheFilesOrTheDefaults)
{
    const BlocksCase& c = GetParam();
    // Shown on import: a printer stored with empty blocks (its homing in the slicing profile's own header).
    theSettings.setValue("PrinterPresets",
        QByteArray(R"({"Bare": {"Width": 220, "PrinterHeader": "", "PrinterFooter": ""}, "currentPreset": "Bare"})"));
    QTemporaryDir dir;
    const QString file = dir.filePath("Imported.zvpp");
    fileWrite(file, QByteArray("{\"Width\": 230") + (*c.printer ? ", " : "") + c.printer + "}");
    {
        FrmOptions o;
        ASSERT_EQ(o.printerPreset().printerHeader, "");
        setFileDialogRunner([&](const FileDialogRequest&) { return QStringList {file}; });
        QTest::mouseClick(&o.printerPresets()->panel()->bImport, Qt::LeftButton);
        setFileDialogRunner({});
        EXPECT_EQ(o.printerPresets()->currentPresetName, "Imported");
        const PrinterPreset p = o.printerPreset();
        ASSERT_EQ(p.width, 230);
        EXPECT_EQ(p.printerHeader.toStdString(), c.header);
        EXPECT_EQ(p.printerFooter.toStdString(), c.footer);
        // Kept so: chosen again after another printer,
        choose(o, "Bare");
        choose(o, "Imported");
        EXPECT_EQ(o.printerPreset().printerHeader.toStdString(), c.header);
    }
    // and in the dialog made anew.
    FrmOptions again;
    EXPECT_EQ(again.printerPreset().width, 230);
    EXPECT_EQ(again.printerPreset().printerHeader.toStdString(), c.header);
    EXPECT_EQ(again.printerPreset().printerFooter.toStdString(), c.footer);
}

const BlocksCase kImportedBlocks[] = {
    {"WithoutBlocks", "", kHeader, kFooter},
    {"WithoutFooter", R"("PrinterHeader": "G28")", "G28", kFooter},
    {"NullBlocks", R"("PrinterHeader": null, "PrinterFooter": null)", kHeader, kFooter},
    {"OwnBlocks", R"("PrinterHeader": "G28\r\nG29", "PrinterFooter": "M84")", "G28\nG29", "M84"},
    {"EmptyBlocks", R"("PrinterHeader": "", "PrinterFooter": "")", "", ""},
};
INSTANTIATE_TEST_SUITE_P(
    Table, ImportedBlocks, ::testing::ValuesIn(kImportedBlocks), [](const auto& i) { return caseName(i.param.name); });

TEST_F(PrinterTab, EveryLogoIsAmongTheResources)
{
    FrmOptions o;
    EXPECT_FALSE(QPixmap(":/res/zv_logo.png").isNull());
    EXPECT_FALSE(QPixmap(":/res/zv_logo_small.png").isNull());
    for (const char* preset : {"Orvex", "Orvex Mira", "Orvex Tessa", "Orvex Grand", "Orvex Vanta"}) {
        choose(o, preset);
        const QString small = o.printerPresetValue("Icon").toString();
        EXPECT_FALSE(QPixmap(":/res/" + small).isNull()) << preset;
        EXPECT_FALSE(QPixmap(":/res/" + o.printerIcon()).isNull()) << preset;
    }
}

struct OriginCase
{
    const char* name;
    int width, widthOrigin, widthDirection, depthOrigin, depthDirection;
    double xOfs, yOfs;
    float originX, originY, dirX, dirY;
    const char* label; // after "0,0 position on bed is at "
};

class Origin : public PrinterTab, public ::testing::WithParamInterface<OriginCase>
{
};

TEST_P(Origin, GivesTheRecordAndTheLabel)
{
    const OriginCase& c = GetParam();
    FrmOptions o;
    o.findChild<QSpinBox*>("seWidth")->setValue(c.width);
    set(o, "cbWidthOrigin", c.widthOrigin);
    set(o, "cbWidthDirection", c.widthDirection);
    set(o, "cbDepthOrigin", c.depthOrigin);
    set(o, "cbDepthDirection", c.depthDirection);
    o.findChild<QDoubleSpinBox*>("seXOfs")->setValue(c.xOfs);
    o.findChild<QDoubleSpinBox*>("seYOfs")->setValue(c.yOfs);
    const PrinterPreset p = o.printerPreset();
    EXPECT_FLOAT_EQ(p.originX, c.originX);
    EXPECT_FLOAT_EQ(p.originY, c.originY);
    EXPECT_EQ(p.widthDirection, c.dirX);
    EXPECT_EQ(p.depthDirection, c.dirY);
    o.on_timer();
    EXPECT_EQ(o.findChild<QLabel*>("lbOrigoOnBed")->text(), QString("0,0 position on bed is at ") + c.label);
}

const OriginCase kOrigins[] = {
    // the form defaults: front left, X offset 5
    {"Defaults", 250, 0, 0, 0, 0, 5, 0, -5, 200, 1, -1, "[X5 Y0]"},
    {"CentreReversed", 250, 1, 1, 1, 1, 0, 0, 125, 100, -1, 1, "[X125 Y100]"},
    // the label halves in whole numbers, the record does not
    {"OddWidthCentre", 251, 1, 0, 0, 0, 0, 0, 125.5f, 200, 1, -1, "[X125 Y0]"},
    {"RightReversedOffset", 250, 2, 1, 0, 0, 10, 0, 260, 200, -1, -1, "[X260 Y0]"},
};
INSTANTIATE_TEST_SUITE_P(
    Table, Origin, ::testing::ValuesIn(kOrigins), [](const auto& i) { return caseName(i.param.name); });

TEST_F(PrinterTab, OriginButtonsSetTheCodeAndShowIt)
{
    FrmOptions o;
    auto* centre = o.findChild<QPushButton*>("bOriginCenter");
    auto* frontLeft = o.findChild<QPushButton*>("bOriginFrontLeft");
    set(o, "cbWidthDirection", 1);
    QTest::mouseClick(centre, Qt::LeftButton);
    EXPECT_EQ(o.getOrigin(), 257);
    o.on_timer();
    EXPECT_TRUE(centre->isChecked());
    EXPECT_FALSE(frontLeft->isChecked());
    set(o, "cbDepthOrigin", 2);
    o.on_timer();
    EXPECT_FALSE(centre->isChecked());
    EXPECT_FALSE(frontLeft->isChecked());
    QTest::mouseClick(frontLeft, Qt::LeftButton);
    EXPECT_EQ(o.getOrigin(), 0);
    o.on_timer();
    EXPECT_TRUE(frontLeft->isChecked());
    EXPECT_FALSE(centre->isChecked());
    // four 4-bit fields: width direction, width origin, depth direction, depth origin
    o.setOrigin(0x1012);
    EXPECT_EQ(o.findChild<QComboBox*>("cbWidthDirection")->currentIndex(), 1);
    EXPECT_EQ(o.findChild<QComboBox*>("cbWidthOrigin")->currentIndex(), 0);
    EXPECT_EQ(o.findChild<QComboBox*>("cbDepthDirection")->currentIndex(), 1);
    EXPECT_EQ(o.findChild<QComboBox*>("cbDepthOrigin")->currentIndex(), 2);
    EXPECT_EQ(o.getOrigin(), 0x1012);
}

TEST_F(PrinterTab, AnEditReachesTheRecordButNotTheAppliedValues)
{
    FrmOptions o;
    choose(o, "Orvex Vanta");
    o.findChild<QGroupBox*>("chDualExtruder")->setChecked(false);
    EXPECT_FALSE(o.printerPreset().dualExtruder);
    EXPECT_TRUE(o.printerPresetValue("DualExtruder").toBool());
    EXPECT_EQ(o.printerPresetValue("NoSuchVariable"), QVariant());
    // the ranges the declarations give
    EXPECT_EQ(o.findChild<QSpinBox*>("seWidth")->minimum(), 0);
    EXPECT_EQ(o.findChild<QDoubleSpinBox*>("seXOfs")->maximum(), 100.0);
}

} // namespace
