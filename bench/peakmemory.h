#pragma once
// The resident set of this process as /proc reports it, for benchmarks that give peak memory beside time.

#include <fstream>
#include <string>

// Kilobytes of a line of /proc/self/status ("VmHWM:", "VmRSS:").
inline long statusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == key) {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return 0;
}

// Starts the high-water mark (VmHWM) over from the resident set now.
inline void resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}
