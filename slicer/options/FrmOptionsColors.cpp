// The "Colors" tab: the four G-code colour tables, their presets and the clipboard.

#include "slicer/options/FrmOptions.h"

#include "slicer/options/ZVItemDelegate.h"
#include "slicer/options/ZVPresetTable.h"
#include "slicer/options/ZVPresetWidget.h"
#include "slicer/render/Legends.h"
#include "ui_FrmOptions.h"

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>

#include <algorithm>
#include <cmath>

// Ties four colour arrays to line edits, preset widgets and a JSON text form. setUpColorPresets
// binds one preset widget to each array, and initSegTypeColorControls pairs the line edits with
// single array entries before it loads the text below. The defaults button and the clipboard
// import both end in importColorsFromJSON, which hands one text to the widgets and then asks for a
// repaint. updateColorBuffers and updateSegTypeColorsFromControls tell the widgets to refresh
// their bound arrays. setColorTableHooks has to follow setUpColorPresets, since it reaches only
// tables that already exist.
const char* const FrmOptions::defaultColors = "{\n"
                                              "    \"eExtrusionRateColor_0\": \"ff000003\",\n"
                                              "    \"eExtrusionRateColor_1\": \"ff000081\",\n"
                                              "    \"eExtrusionRateColor_2\": \"ff0000ff\",\n"
                                              "    \"eExtrusionRateColor_3\": \"ff0074fc\",\n"
                                              "    \"eExtrusionRateColor_4\": \"ff00eafd\",\n"
                                              "    \"eExtrusionRateColor_5\": \"ff00fe76\",\n"
                                              "    \"eExtrusionRateColor_6\": \"ff01fe00\",\n"
                                              "    \"eExtrusionRateColor_7\": \"ff77fd00\",\n"
                                              "    \"eExtrusionRateColor_8\": \"fff0fd00\",\n"
                                              "    \"eExtrusionRateColor_9\": \"fffe9e00\",\n"
                                              "    \"eExtrusionRateColor_10\": \"fffe2401\",\n"
                                              "    \"eFeedRateColor_0\": \"ff0031db\",\n"
                                              "    \"eFeedRateColor_1\": \"ff0f74ff\",\n"
                                              "    \"eFeedRateColor_2\": \"ff27c3e0\",\n"
                                              "    \"eFeedRateColor_3\": \"ff41e3c0\",\n"
                                              "    \"eFeedRateColor_4\": \"ff68f695\",\n"
                                              "    \"eFeedRateColor_5\": \"ffb1ee4d\",\n"
                                              "    \"eFeedRateColor_6\": \"ffddcb27\",\n"
                                              "    \"eFeedRateColor_7\": \"fff59818\",\n"
                                              "    \"eFeedRateColor_8\": \"fff95507\",\n"
                                              "    \"eFeedRateColor_9\": \"ffcd2c01\",\n"
                                              "    \"eFeedRateColor_10\": \"ff8c1400\",\n"
                                              "    \"eSegTypeColor_Grayed\": \"505050\",\n"
                                              "    \"eSegTypeColor_HShell\": \"ff1495be\",\n"
                                              "    \"eSegTypeColor_Infill\": \"ff79b500\",\n"
                                              "    \"eSegTypeColor_InnerHair\": \"ff106699\",\n"
                                              "    \"eSegTypeColor_Loop\": \"ffef3f50\",\n"
                                              "    \"eSegTypeColor_OuterHair\": \"ff3ea7ab\",\n"
                                              "    \"eSegTypeColor_Perimeter\": \"ffffffff\",\n"
                                              "    \"eSegTypeColor_Raft\": \"aa8837\",\n"
                                              "    \"eSegTypeColor_Skirt\": \"ff5500\",\n"
                                              "    \"eSegTypeColor_SoftSupport\": \"d82fab\",\n"
                                              "    \"eSegTypeColor_Support\": \"bd9f53\",\n"
                                              "    \"eSegTypeColor_Travel\": \"ffff00\",\n"
                                              "    \"eSegTypeColor_Unknown\": \"ff999999\",\n"
                                              "    \"eSegTypeColor_Pillar\": \"55557f\",\n"
                                              "    \"eSegTypeColor_SupportTouch\": \"ff007f\",\n"
                                              "    \"eToolHeadColor_0\": \"ff00aa00\",\n"
                                              "    \"eToolHeadColor_1\": \"ffaa007f\",\n"
                                              "    \"eToolHeadColor_2\": \"ffcc5fde\",\n"
                                              "    \"eToolHeadColor_3\": \"ff2ea03c\",\n"
                                              "    \"eToolHeadColor_4\": \"ff3030db\",\n"
                                              "    \"eToolHeadColor_5\": \"ffcacd2d\",\n"
                                              "    \"eToolHeadColor_6\": \"ffcc7122\",\n"
                                              "    \"eToolHeadColor_7\": \"ff7b7b7a\"\n"
                                              "}\n";

namespace {

// Row i of the segment-type table is SegType i.
const char* const kSegTypeNames[] = {"Unknown", "Grayed", "Perimeter", "Loop", "HShell", "Infill", "Support",
    "SoftSupport", "SupportTouch", "Skirt", "Raft", "OuterHair", "InnerHair", "Pillar", "Travel"};
// Must equal the number of names in kSegTypeNames: it bounds the loop over them and is passed
// along with them on import.
constexpr int kSegTypes = 15;
// Eleven steps span ten equal intervals, so the indexes run from 0 to 10 as in the default text. A
// change here also touches the -12 bounds in setUpColorPresets.
constexpr int kRateSteps = 11;
constexpr int kToolHeads = 8;

// Pads to six digits but never cuts, so 0xff gives "0000ff" and 0xff1495be keeps its alpha as
// "ff1495be". A value whose alpha byte is zero shows only its six colour digits.
QString hexColor(quint32 value) { return QString("%1").arg(value, 6, 16, QChar('0')); }

} // namespace

// Interpolates between min and max, either evenly or evenly in log2. From 0 to 0.1 in 11 steps,
// index 5 gives "0.05" with two decimals; on the logarithmic scale from 10/3 to 150 it gives the
// geometric middle, about 22.4, shown as "22". The count must be at least 2 because of the
// division by count - 1, and the logarithmic form needs min and max above zero.
QString rateLabel(int index, bool logarithmic, float min, float max, int count, int decimals)
{
    const float n = float(count - 1);
    const float value = logarithmic ? std::exp2(std::log2(min) + float(index) * (std::log2(max) - std::log2(min)) / n)
                                    : min + float(index) * (max - min) / n;
    return QString::number(double(value), 'f', decimals);
}

void FrmOptions::initSegTypeColorControls()
{
    // Starting from an empty list keeps a repeated call from pairing each edit twice.
    colorEdits.clear();
    for (int i = 0; i < kSegTypes; ++i) {
        const QString name = kSegTypeNames[i];
        // Widgets are found by object name, so the form has to hold an edit and a label for each
        // name in kSegTypeNames; renaming one there still compiles but breaks the lookup. The pair
        // stores the address of the array entry, so a later fill reads the current colour.
        colorEdits.append({findChild<QLineEdit*>("eSegTypeColor_" + name), &clSegType[i]});
        findChild<QLabel*>("lSegTypeColor_" + name)->setText(segTypeTitle(i));
    }
    for (int i = 0; i < kRateSteps; ++i)
        colorEdits.append({findChild<QLineEdit*>(QString("eFeedRateColor_%1").arg(i)), &clFeedRate[i]});
    for (int i = 0; i < kRateSteps; ++i)
        colorEdits.append({findChild<QLineEdit*>(QString("eExtrusionRateColor_%1").arg(i)), &clExtrusionRate[i]});
    for (int i = 0; i < kToolHeads; ++i)
        colorEdits.append({findChild<QLineEdit*>(QString("eToolHeadColor_%1").arg(i)), &clToolHead[i]});
    // The two scales differ: extrusion labels run evenly from 0.00 to 0.10, while feed labels
    // start 3, 5 and grow by a constant factor up to 150.
    for (int i = 0; i < kRateSteps; ++i) {
        findChild<QLabel*>(QString("lExtrusionRateColor_%1").arg(i))
            ->setText(rateLabel(i, false, 0, 0.1f, kRateSteps, 2));
        findChild<QLabel*>(QString("lFeedRateColor_%1").arg(i))
            ->setText(rateLabel(i, true, 10.0f / 3.0f, 150, kRateSteps, 0));
    }
    // Goes through the same import as the button. The repaint hook may still be unset at this
    // point, which importColorsFromJSON allows for.
    on_bSegTypeColorsDefaults_clicked();
}

void FrmOptions::setUpColorPresets()
{
    struct Setup
    {
        ZVPresetWidget* group;
        const char* key;
        const char* extension;
        const char* prefix;
        quint32* table;
        int boundCount; // negative: row i feeds entry |count| - 2 - i, the highest step on top
    };
    // With -12, row 0 feeds entry 10 and row 10 feeds entry 0, so eleven rows cover all the rate
    // steps in reverse. The positive counts keep row and entry in the same order.
    const Setup setups[] = {
        {ui->grSegTypeColors, "SegTypeColor", "zvstc", "", clSegType, 16},
        {ui->grExtrusionRateColors, "ExtrusionRateColor", "zverc", "ER", clExtrusionRate, -12},
        {ui->grFeedRateColors, "FeedRateColor", "zvfrc", "FR", clFeedRate, -12},
        {ui->grToolHead, "ToolHeadColor", "zvfrc2", "T", clToolHead, 8},
    };
    for (const Setup& s : setups) {
        // The group becomes the Qt parent and so deletes the table; colorTables and presetTable
        // only refer to it.
        auto* table = new ZVPresetTable(s.group);
        table->AddField(
            new ZVItemDelegate(table, false, ZVItemDelegate::dtText, QT_TRANSLATE_NOOP("QObject", "Name"), ""));
        table->AddField(new ZVItemDelegate(
            table, true, ZVItemDelegate::dtColor, QT_TRANSLATE_NOOP("QObject", "Color"), "#ff000000"));
        table->FinalizeHeader(20, true);
        table->hide();
        colorTables.append(table);
        s.group->presetTable = table;
        s.group->boundArray = s.table;
        s.group->boundCount = s.boundCount;
        // Has to match the name given to the colour field above, not its translation.
        s.group->boundColumn = "Color";
        s.group->settingsKey = s.key;
        ZVPresetWidget::presetWidgets[s.key] = s.group;
        // Comes last because the table, array, column and key are not passed as arguments: init
        // can find them only in the members set above. Each group gets the whole default text,
        // with its own prefix.
        s.group->init(s.extension, "Default", defaultColors, s.prefix);
    }
}

void FrmOptions::setColorTableHooks(const std::function<QString()>& language, const std::function<void()>& repaint)
{
    for (ZVPresetTable* table : qAsConst(colorTables)) {
        table->languageHook = language;
        table->repaintHook = repaint;
    }
    // The dialog keeps its own copy so that an import can repaint once after all the tables, apart
    // from the hooks the tables hold.
    repaintHook = repaint;
}

// The table is attached in setUpColorPresets, so call this only afterwards.
ZVPresetTable* FrmOptions::toolHeadColorEditTable() { return ui->grToolHead->presetTable; }

// Compares by pointer; an edit that was never paired keeps its text.
void FrmOptions::fillSegTypeColorEdit(QLineEdit* edit)
{
    for (const ColorEdit& c : colorEdits)
        if (c.edit == edit)
            edit->setText(hexColor(*c.entry));
}

void FrmOptions::fillSegTypeColorEdits()
{
    for (const ColorEdit& c : colorEdits)
        c.edit->setText(hexColor(*c.entry));
}

// Samples one heat palette row at evenly spaced points into values, which must have room for count
// entries. Rows other than 3 and 5 leave values untouched.
void FrmOptions::fillPaletteBuffer(int row, quint32* values, int count, bool) const
{
    if (row != 3 && row != 5)
        return;
    if (!zv_heatPal.loaded)
        zv_heatPal.load();
    // Changes the shared palette object even though this method is const; after updateColorBuffers
    // the selected row is 5.
    zv_heatPal.selected = row;
    for (int i = 0; i < count; ++i) {
        float t = count > 1 ? float(i) / float(count - 1) : 0.0f;
        // Staying below 1 keeps the column inside 0 to 63: the last step gives int(63.936) = 63
        // rather than 64.
        t = std::min(std::max(t, 0.0f), 0.999f);
        // Clearing the low bit picks even columns only. With 11 steps, step 3 gives 19.2, then 19,
        // then 18; step 5 gives 32 and the last step 62.
        const int column = int(t * 64) & ~1;
        values[i] = zv_heatPal.colors[row][column];
    }
}

void FrmOptions::updateColorBuffers()
{
    // The palette goes in before the widgets update the same arrays, so whatever they write
    // stands. In the opposite order the palette would overwrite the preset colours.
    fillPaletteBuffer(3, clFeedRate, kRateSteps, false);
    fillPaletteBuffer(5, clExtrusionRate, kRateSteps, false);
    ui->grExtrusionRateColors->updateBindedBuffer();
    ui->grFeedRateColors->updateBindedBuffer();
    ui->grToolHead->updateBindedBuffer();
    // Setting the titles on each call lets them follow a change of the interface language.
    ui->grSegTypeColors->setTitle(tr("Segment Type Colors"));
    ui->grExtrusionRateColors->setTitle(tr("Extrusion Rate Colors"));
    ui->grFeedRateColors->setTitle(tr("Feed Rate Colors"));
    ui->grToolHead->setTitle(tr("Tool Head Colors"));
}

void FrmOptions::updateSegTypeColorsFromControls() { ui->grSegTypeColors->updateBindedBuffer(); }

QString FrmOptions::exportColorsText()
{
    // Each part but the last is given a comma as its ending, so the joined parts form one JSON
    // object without a trailing comma.
    return "{\n" + ui->grSegTypeColors->toLegacyJSON(false, ",") + ui->grExtrusionRateColors->toLegacyJSON(true, ",")
        + ui->grFeedRateColors->toLegacyJSON(true, ",") + ui->grToolHead->toLegacyJSON(true, "") + "}";
}

void FrmOptions::on_bSegTypeColorsExport_clicked() { QApplication::clipboard()->setText(exportColorsText()); }

void FrmOptions::on_bSegTypeColorsImport_clicked()
{
    importColorsFromJSON(QApplication::clipboard()->text().toUtf8(), false);
}

void FrmOptions::on_bSegTypeColorsDefaults_clicked() { importColorsFromJSON(defaultColors, false); }

void FrmOptions::importColorsFromJSON(const QByteArray& text, bool segTypesOnly)
{
    // Cuts at the first zero byte, so a zero-padded buffer yields only the text before the
    // padding; without a zero byte the whole text is used.
    const int end = text.indexOf('\0');
    const QString json = QString::fromUtf8(end < 0 ? text : text.left(end));
    ui->grSegTypeColors->fromLegacyJSON(json, kSegTypeNames, kSegTypes);
    // With segTypesOnly set, the rate and tool head widgets are not given the text.
    if (!segTypesOnly) {
        ui->grExtrusionRateColors->fromLegacyJSON(json);
        ui->grFeedRateColors->fromLegacyJSON(json);
        ui->grToolHead->fromLegacyJSON(json);
    }
    // Calling an empty std::function throws, and imports can run before setColorTableHooks has
    // supplied one.
    if (repaintHook)
        repaintHook();
}
