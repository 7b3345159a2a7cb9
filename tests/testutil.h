#pragma once
// Small helpers shared by the test programs.

#include <QString>

#include <cctype>
#include <cstring>
#include <functional>
#include <ostream>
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

// A parameterised case prints as its name (its `name` member, else its `label`), so a CTest line reads
// "Cases/Suite.Test/Ascii  # GetParam() = Ascii" instead of the case's raw bytes. GoogleTest looks the
// printer up by argument-dependent lookup only and its own catch-all PrintTo would make a second template
// PrintTo ambiguous, so this is a stream operator, declared both globally and in this file's anonymous
// namespace, where most test tables live.
namespace caseprint {

inline std::string text(const char* s) { return caseName(s); }
inline std::string text(const std::string& s) { return caseName(s.c_str()); }
inline std::string text(const QString& s) { return caseName(s.toUtf8().constData()); }

// The name wins over the label where a case has both (int is the better match for 0).
template <class T> auto caseText(const T& c, int) -> decltype(text(c.name)) { return text(c.name); }
template <class T> auto caseText(const T& c, long) -> decltype(text(c.label)) { return text(c.label); }

template <class T> auto operator<<(std::ostream& os, const T& c) -> decltype(void(caseText(c, 0)), os)
{
    return os << caseText(c, 0);
}

} // namespace caseprint

using caseprint::operator<<;
namespace {
using caseprint::operator<<;
} // namespace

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
