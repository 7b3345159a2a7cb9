// Profile text: any bytes read as a profile give a record whose job check names a setting in every message,
// and a record the check accepts writes a profile that reads back as the same record and is accepted again.

#include "../model/fuzzinit.h"
#include "slicer/params/SlicerParams.h"

#include <QSet>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QStringList names = SlicerParams::paramNames();
    static const QSet<QString> known(names.begin(), names.end());

    const SlicerParams p(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    const QStringList problems = p.unusableSettings();
    for (const QString& m : problems)
        if (!known.contains(m.section(' ', 0, 0)))
            abort(); // a message that does not start with the setting's name
    if (!problems.isEmpty())
        return 0;
    const SlicerParams again(p.toJsonBytes());
    if (!SlicerParams::equals(p, again) || !again.unusableSettings().isEmpty())
        abort(); // a usable profile does not survive its own file
    return 0;
}
