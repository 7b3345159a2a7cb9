// Arbitrary text through the readers of stored and imported option texts: the table's ";" text and JSON
// forms, the legacy colour JSON and the preset-file import. The first byte picks the reader; no crash, no
// hang, no write outside the bound array, and a failed import stores nothing.

#include "common/guihelpers.h"
#include "slicer/options/ZVItemDelegate.h"
#include "slicer/options/ZVPresetTable.h"
#include "slicer/options/ZVPresetWidget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

ZVPresetTable* raftTable()
{
    static ZVPresetTable* t = [] {
        auto* table = new ZVPresetTable;
        using D = ZVItemDelegate;
        table->AddField(new D(table, true, D::dtCombo, "Type", 0, "0=nothing|1=lines|2=square grid|3=triangle grid"));
        table->AddField(new D(table, true, D::dtFloat, "LayerHeight", 0.3, "", " mm", 0.01, 0.0, 20.0, 3));
        table->AddField(new D(table, true, D::dtPercent, "FillDensity", 100, "", "%", 10, 0, 100));
        table->AddField(new D(table, true, D::dtInt, "Angle", 0, "", " deg", 15, 0, 360));
        table->AddField(new D(table, true, D::dtColor, "Color", "#ffff00ff"));
        table->AddField(new D(table, true, D::dtCheck, "On|Enabled", true));
        table->FinalizeHeader(20, false);
        return table;
    }();
    return t;
}

// Guards around the bound array show a write beyond it.
unsigned int guarded[14];

ZVPresetWidget* colourWidget()
{
    static ZVPresetWidget* w = [] {
        auto* widget = new ZVPresetWidget;
        widget->settingsKey = "FuzzColor";
        auto* table = new ZVPresetTable(widget);
        table->AddField(new ZVItemDelegate(table, false, ZVItemDelegate::dtText, "Name", "x"));
        table->AddField(new ZVItemDelegate(table, true, ZVItemDelegate::dtColor, "Color", "#ff000000"));
        table->FinalizeHeader(20, false);
        table->fromCSV("Name;Color\n" + QString("a;#1\n").repeated(11));
        widget->presetTable = table;
        return widget;
    }();
    return w;
}

ZVPresetWidget* printerWidget()
{
    static ZVPresetWidget* w = [] {
        auto* widget = new ZVPresetWidget;
        auto* layout = new QVBoxLayout(widget);
        auto* width = new QSpinBox(widget);
        width->setObjectName("seWidth");
        layout->addWidget(width);
        widget->addVariable(ZVPresetWidget::dtInt, "Width", 250, nullptr, "", " mm", 1, 0, 10000);
        return widget;
    }();
    return w;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int n = *argc;
    // Never destroyed: tearing the GUI application down at exit crashes in the platform's GL cleanup.
    static QApplication* app = new QApplication(n, *argv);
    Q_UNUSED(app);
    // Reports of bad input are answered at once.
    setMessageBoxRunner([](QMessageBox&) { return nullptr; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), int(size - 1));
    switch (data[0] & 3) {
    case 0: {
        raftTable()->fromCSV(text);
        // Once every cell went through the table (defaults are written unformatted the first time), what
        // the table writes it reads back to the same text.
        raftTable()->fromCSV(raftTable()->toCSV());
        const QString twice = raftTable()->toCSV();
        raftTable()->fromCSV(twice);
        if (raftTable()->toCSV() != twice)
            __builtin_trap();
        break;
    }
    case 1:
        raftTable()->fromJSON(text);
        raftTable()->fromJSON(raftTable()->toJSON());
        break;
    case 2: {
        const int count = (data[0] >> 2) % 2 ? -12 : 12;
        std::memset(guarded, 0xab, sizeof guarded);
        colourWidget()->presetTable->bindUintArray(guarded + 1, count, "Color");
        colourWidget()->fromLegacyJSON(text);
        colourWidget()->toLegacyJSON(data[0] & 4, "\n");
        if (guarded[0] != 0xababababu || guarded[13] != 0xababababu)
            __builtin_trap();
        break;
    }
    default: {
        const QString path = QDir::tempPath() + "/fuzz_presets_import.zvpp";
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
        file.close();
        const int before = printerWidget()->presetNames().size();
        QVariantMap values;
        const bool read = ZVPresetWidget::readPresetFile(path, values, nullptr);
        if (!printerWidget()->importPresetFile(path) && printerWidget()->presetNames().size() != before)
            __builtin_trap();
        if (!read && !values.isEmpty())
            __builtin_trap();
        break;
    }
    }
    return 0;
}
