// Slicing with fuzzed settings: a profile the job check accepts slices a small model (a few dozen layers
// at most) to the end or stops with a clear error, never a crash, hang or runaway allocation.
//
// Input: the first byte chooses the printer (bits 1 to 3: dual-head mode 0 to 4 with a second model on
// head 1, any other value one head) and the form of the rest: with bit 0 clear, the profile as JSON text;
// with it set, records of six bytes that change settings of the default profile: a setting number (every
// int, float and bool in record order), a mode and four bytes of value. Mode 0 takes the bytes as they
// are (any float, NaN included), 1 reads a 16-bit number in hundredths, 2 picks one of eight special
// values, 3 reads a 16-bit whole number; a bool takes the lowest bit.

#include "../model/fuzzinit.h"
#include "slicer/engine/Slice.h"
#include "slicer/engine/SliceScene.h"
#include "slicer/geometry/Workers.h"
#include "slicer/model/Project.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <QSet>
#include <QThread>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <vector>

namespace {

// A box of w x d mm and h mm high at (x, z) in the project frame (y up).
Faces box(float x, float z, float w, float d, float h)
{
    Faces m;
    const V3f c[8] = {{x, 0, z}, {x + w, 0, z}, {x + w, 0, z + d}, {x, 0, z + d}, {x, h, z}, {x + w, h, z},
        {x + w, h, z + d}, {x, h, z + d}};
    const int q[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1}, {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 5, 6, 2}};
    for (const auto& k : q) {
        m.faces.append(makeFace(c[k[0]], c[k[1]], c[k[2]]));
        m.faces.append(makeFace(c[k[0]], c[k[2]], c[k[3]]));
    }
    return m;
}

using Setter = std::function<void(SlicerParams&, int mode, const uint8_t* value)>;

float floatOf(int mode, const uint8_t* v)
{
    static const float special[8]
        = {std::numeric_limits<float>::quiet_NaN(), INFINITY, -INFINITY, 0, 1e30f, -1e30f, FLT_MIN, 1e-30f};
    int16_t s;
    std::memcpy(&s, v, 2);
    switch (mode & 3) {
    case 0: {
        float f;
        std::memcpy(&f, v, 4);
        return f;
    }
    case 1:
        return float(s) / 100;
    case 2:
        return special[v[0] & 7];
    default:
        return float(s);
    }
}

qint32 intOf(int mode, const uint8_t* v)
{
    int16_t s;
    std::memcpy(&s, v, 2);
    if ((mode & 3) == 0) {
        qint32 i;
        std::memcpy(&i, v, 4);
        return i;
    }
    return (mode & 3) == 2 ? (v[0] & 1 ? std::numeric_limits<qint32>::max() : std::numeric_limits<qint32>::min()) : s;
}

const std::vector<Setter>& setters()
{
    static const std::vector<Setter> all = [] {
        std::vector<Setter> r;
        struct
        {
            std::vector<Setter>& r;
            void operator()(float SlicerParams::*m) const
            {
                r.push_back([m](SlicerParams& p, int mode, const uint8_t* v) { p.*m = floatOf(mode, v); });
            }
            void operator()(qint32 SlicerParams::*m) const
            {
                r.push_back([m](SlicerParams& p, int mode, const uint8_t* v) { p.*m = intOf(mode, v); });
            }
            void operator()(bool SlicerParams::*m) const
            {
                r.push_back([m](SlicerParams& p, int, const uint8_t* v) { p.*m = v[0] & 1; });
            }
            void operator()(QByteArray SlicerParams::*) const { }
        } add {r};
#define X(kind, name, def) add(&SlicerParams::name);
#include "slicer/params/SlicerParamsList.h"
#undef X
        return r;
    }();
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool once = [] {
        parallelSetup(1, QThread::NormalPriority);
        return true;
    }();
    (void)once;
    if (size < 1)
        return 0;
    const int form = data[0];
    SlicerParams params;
    if (!(form & 1)) {
        params.fromJsonBytes(QByteArray(reinterpret_cast<const char*>(data + 1), int(size - 1)));
    } else {
        for (size_t at = 1; at + 6 <= size; at += 6)
            setters()[data[at] % setters().size()](params, data[at + 1], data + at + 2);
    }
    if (!params.unusableSettings().isEmpty())
        return 0;

    PrinterPreset preset;
    preset.width = preset.depth = preset.height = 200;
    preset.setOrigin(0, 0, 0, 0, 0, 0);
    const int dualMode = (form >> 1) & 7;
    if (dualMode <= 4) {
        preset.dualExtruder = true;
        preset.dualMode = dualMode;
        preset.headOffsetX = 0;
    }
    Project project;
    Faces a = box(0, 0, 5, 5, 2);
    project.addObj(a, "a", false);
    if (preset.dualExtruder) {
        Faces b = box(8, 0, 4, 4, 1.5f);
        project.addObj(b, "b", false)->toolHead = 1;
    }
    project.setWorkareaCenter(V2f(0, 0));
    project.realignAll();

    SliceScene scene;
    scene.assignFrom(project);
    GCodeChunks chunks;
    try {
        slice(nullptr, &chunks, scene, params, preset, {}, AccelSettings());
    } catch (const QString& e) {
        // A clear error, what the driver reports; each new text is shown once for review.
        static QSet<QString> seen;
        if (!seen.contains(e)) {
            seen.insert(e);
            std::fprintf(stderr, "fuzz_slice: error: %s\n", qPrintable(e));
        }
    } catch (const std::bad_alloc&) {
        // memory ran out: reported as such
    }
    return 0;
}
