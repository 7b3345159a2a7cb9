#pragma once
// Small helpers shared by the test programs.

#include <QString>

#include <cctype>
#include <cstring>
#include <functional>
#include <string>

// Runs f and returns the text of the QString it throws through the internal-error road,
// or "<no error>" when it returns normally.
inline QString thrownText(const std::function<void()>& f)
{
    try {
        f();
    } catch (const QString& s) {
        return s;
    }
    return "<no error>";
}

// Readable, single-line names for parameterised cases: the text with its control bytes replaced.
inline std::string caseName(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p)
        out += (std::isalnum(static_cast<unsigned char>(*p)) || std::strchr(" .:-+'", *p)) ? *p : '_';
    return out;
}

// A motion record (any type with float x, y, z, e and f) at the given position, extruder and feed.
template <class S>
S motionState(float x, float y, float z, float e, float f)
{
    S s;
    s.x = x;
    s.y = y;
    s.z = z;
    s.e = e;
    s.f = f;
    return s;
}
