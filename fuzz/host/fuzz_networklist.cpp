// The WiFi chooser's list on any text: every row has a quality of 0 to 3, a lock value and a name without a
// double quote, the rows are strongest first, and there are never more rows than names in quotes.
#include "host/app/FrmSelectNetwork.h"
#include "host/comm/usbreplies.h"

#include <QApplication>
#include <QStandardItemModel>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static int n = *argc;
    static QApplication app(n, *argv); // the test runs it on the offscreen platform
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString list = QString::fromLatin1(reinterpret_cast<const char*>(data), int(size));
    FrmSelectNetwork chooser(nullptr, nullptr);
    chooser.createList(list);
    const QVector<NetworkEntry> entries = parseNetworkList(list);
    if (chooser.mModel->rowCount() != entries.size() || entries.size() > list.count('"') / 2)
        std::abort();
    for (int row = 0; row < entries.size(); ++row) {
        const int quality = chooser.mModel->index(row, 0).data().toString().toInt();
        if (quality < 0 || quality > 3 || quality != dBMtoQuality(entries[row].level))
            std::abort();
        if (chooser.mModel->index(row, 2).data().toString().contains('"'))
            std::abort();
        if (row > 0 && entries[row - 1].level < entries[row].level)
            std::abort();
    }
    return 0;
}
