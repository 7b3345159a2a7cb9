// Previews and hints texts: any bytes read as either never crash; every recipe read
// survives its own written form, and a hints table written and read again writes the same text.

#include "../model/fuzzinit.h"
#include "slicer/previews/HintStore.h"
#include "slicer/previews/PreviewStore.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, int(size) - 1);
    if (data[0] == 'P') {
        PreviewStore store;
        store.fromJson(text);
        QVariantMap written;
        for (auto it = store.previews.cbegin(); it != store.previews.cend(); ++it)
            written[it.key()] = toVariantMap(it.value().preview);
        PreviewStore back;
        back.fromJson(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(written)).toJson()));
        for (auto it = store.previews.cbegin(); it != store.previews.cend(); ++it) {
            Preview expected = it.value().preview;
            for (QByteArray* bytes : {&expected.objName, &expected.cam, &expected.is})
                if (bytes->contains('\0'))
                    bytes->truncate(bytes->indexOf('\0'));
            if (expected.gcodeStyle == 0 || (expected.gcodeStyle == 1 && !segTypeNames.contains(expected.segTypes)))
                expected.segTypes = 0;
            const Preview got = back.getPreview(it.key());
            if (!(got == expected) || got.showTravels != expected.showTravels || got.dualHead != expected.dualHead)
                abort(); // a recipe does not survive its own variant form
        }
        return 0;
    }
    HintStore hints;
    hints.hintsFromJson(text);
    QString source;
    const QString written = hints.hintsToJson(source);
    HintStore again;
    again.hintsFromJson(written);
    QString sourceAgain;
    // The source lines follow the table's hash order, which two tables of the same entries need not share.
    auto sortedLines = [](const QString& text) {
        QStringList lines = text.split('\r');
        lines.sort();
        return lines;
    };
    if (again.hintsToJson(sourceAgain) != written || sortedLines(sourceAgain) != sortedLines(source))
        abort(); // a written hints table does not survive being read back
    return 0;
}
