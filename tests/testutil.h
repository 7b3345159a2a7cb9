#pragma once
// Small helpers shared by the test programs.

#include <QString>

#include <functional>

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
