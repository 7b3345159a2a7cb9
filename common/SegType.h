#pragma once
// The kind of a tool path, shared by the whole system: polylines carry it, the G-code writer
// names it after ";segType:" and the simulator reads it back from comments. Scoped, so that its
// short names (Loop, Support, Travel...) never clash with other enumerations.

#include <cstdint>

enum class SegType : uint8_t {
    Unknown = 0,
    Grayed = 1,
    Perimeter = 2,
    Loop = 3,
    HShell = 4,
    Infill = 5,
    Support = 6,
    SoftSupport = 7,
    SupportTouch = 8,
    Skirt = 9,
    Raft = 10,
    OuterHair = 11,
    InnerHair = 12,
    Pillar = 13,
    Travel = 14,
};
