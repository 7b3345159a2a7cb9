#pragma once
// A small packer of G-code moves into texture memory, in the record layout of the preview (8-byte records,
// then 2-byte feed entries), and the corner stream of the G-code list: for the drawing tests and benchmarks.

#include "slicer/render/GLList.h"
#include "slicer/render/TexMem.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <vector>

constexpr float kFrAdd = -7.619804f;
constexpr float kFrMul = 0.1806315f;

// One move end point: view-space position (x, up, depth), head, segment type, line radius, feed (mm/min).
struct MoveState
{
    float x, y, z;
    int head;
    int type;
    float radius; // 0: width code 0
    float feed;
};

struct PackedRun
{
    TexMemPtr ptr;
    int moves = 0;
    V3f scale = V3f(4, 4, 4);
    V3f shift = V3f(-2, -2, -2);
};

// The records of a block: n 8-byte records, then n 2-byte feed entries padded to whole units.
inline PackedRun packMoves(ZVTexMemManager& tm, const std::vector<MoveState>& states)
{
    PackedRun run;
    const int n = int(states.size());
    run.moves = n - 1;
    auto* bytes = reinterpret_cast<unsigned char*>(tm.alloc(n + (2 * n + 7) / 8, run.ptr));
    auto word = [&](float c, float shift, float scale) { return int(std::lround((c - shift) / scale * 65535.0)); };
    for (int i = 0; i < n; ++i) {
        const MoveState& s = states[i];
        const int w[3] = {word(s.x, run.shift.x, run.scale.x), word(s.y, run.shift.y, run.scale.y),
            word(s.z, run.shift.z, run.scale.z)};
        for (int k = 0; k < 3; ++k) {
            bytes[8 * i + 2 * k] = w[k] & 0xFF;
            bytes[8 * i + 2 * k + 1] = (w[k] >> 8) & 0xFF;
        }
        const long code = s.radius > 0 ? std::lround(16 * std::log2(256 * s.radius)) : 0;
        bytes[8 * i + 6] = static_cast<unsigned char>(std::max(0L, std::min(255L, code)));
        bytes[8 * i + 7] = static_cast<unsigned char>(s.head * 16 + s.type);
        const long f = std::lround((std::log2(s.feed) + kFrAdd) * kFrMul * 256);
        bytes[8 * n + 2 * i] = static_cast<unsigned char>(std::max(0L, std::min(255L, f)));
        bytes[8 * n + 2 * i + 1] = 0;
    }
    return run;
}

// 0xAARRGGBB as the float that the shader's decodeRGBA7773 reads.
inline QByteArray encodePaletteColor(quint32 argb)
{
    const int a = (argb >> 29) & 7, r = (argb >> 17) & 127, g = (argb >> 9) & 127, b = (argb >> 1) & 127;
    return QByteArray::number(a * 128 + r + (g * 128 + b) / 16384.0, 'f', 8);
}

// The corner stream of the preview: 16 384 moves of four corners.
inline void fillCornerStream(GLList& list)
{
    std::vector<float> v;
    v.reserve(65536);
    for (int k = 0; k < 16384; ++k)
        for (float c : {0.0f, 0.25f, 0.5f, 0.75f})
            v.push_back(k + c);
    list.clear();
    list.mode = GL_TRIANGLE_STRIP;
    list.setBuffer('v', {int(v.size()), 1, GL_FLOAT, v.data()});
}
