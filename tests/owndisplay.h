#pragma once
// Cases that need the keyboard focus or an active window run on an X server of their own.
// The GL suites share one display (scripts/test.sh): a window that another suite shows, activates or grabs the
// keyboard for meanwhile takes the focus from this program's window, which is then no longer active
// (QTest::qWaitForWindowActive fails, QApplication::focusWidget() is null, the key filter and the window's
// shortcuts read no key). On a loaded machine that happens in every run.
//   owndisplay::mark({"Suite", "Suite.Case"})  in a test file: the cases of those suites (a parameterised suite
//                                               by its name without the instantiation's prefix), or those cases,
//                                               need a display of their own; mark(names, "1366x768x24") also
//                                               gives that server a screen of the size a case is about;
//   owndisplay::restartIfNeeded(args)          in the test main: a run on the X server that selects a marked
//                                               case starts again on a server of its own (scripts/xvfb.sh).
// Whoever adds a case that waits for an activation, asks for the focus widget or sends keys that only an active
// window takes, marks it (or its suite) here.

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace owndisplay {

// Set in the run on the server of its own, so that it does not start again.
inline const char* const kOwnDisplayVariable = "ZV_OWN_DISPLAY";

inline std::set<std::string>& marked()
{
    static std::set<std::string> names;
    return names;
}

// The screen ("WxHxD", as scripts/xvfb.sh takes it) that marked cases asked for; none: the script's default.
inline std::map<std::string, std::string>& screens()
{
    static std::map<std::string, std::string> sizes;
    return sizes;
}

// For a namespace-scope constant of a test file: its value means nothing. A screen size makes the server of
// a run that selects these cases have a screen of that size.
inline bool mark(std::initializer_list<const char*> names, const char* screen = nullptr)
{
    for (const char* n : names) {
        marked().insert(n);
        if (screen)
            screens()[n] = screen;
    }
    return true;
}

// "Inst/Suite" -> "Suite", "Case/3" -> "Case".
inline std::string suiteName(const std::string& full) { return full.substr(full.rfind('/') + 1); }
inline std::string caseName(const std::string& full) { return full.substr(0, full.find('/')); }

// Whether GoogleTest's filter (positive patterns, then after '-' the negative ones, each list split by ':')
// selects the case.
inline bool selected(const std::string& filter, const std::string& fullName, bool disabled)
{
    if (disabled && !::testing::GTEST_FLAG(also_run_disabled_tests))
        return false;
    const auto matchesAny = [&](const std::string& patterns) {
        size_t from = 0;
        while (from <= patterns.size()) {
            const size_t to = std::min(patterns.find(':', from), patterns.size());
            if (fnmatch(patterns.substr(from, to - from).c_str(), fullName.c_str(), 0) == 0)
                return true;
            from = to + 1;
        }
        return false;
    };
    const size_t dash = filter.find('-');
    const std::string positive = dash == std::string::npos ? filter : filter.substr(0, dash);
    return matchesAny(positive.empty() ? "*" : positive)
        && (dash == std::string::npos || !matchesAny(filter.substr(dash + 1)));
}

// Whether the run selects a marked case. A mark that names no case of the program is a stale name: the run
// stops with that message, before a renamed case loses its display unnoticed.
inline bool wanted(std::string* error, std::string* screen = nullptr)
{
    const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
    const std::string filter = ::testing::GTEST_FLAG(filter);
    std::set<std::string> unused = marked();
    bool any = false;
    for (int i = 0; i < tests.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *tests.GetTestSuite(i);
        const std::string s = suiteName(suite.name());
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const ::testing::TestInfo& c = *suite.GetTestInfo(j);
            const std::string name = s + "." + caseName(c.name());
            const bool isMarked = marked().count(s) || marked().count(name);
            unused.erase(s);
            unused.erase(name);
            const bool disabled = s.rfind("DISABLED_", 0) == 0 || std::string(c.name()).rfind("DISABLED_", 0) == 0;
            const bool chosen = isMarked && selected(filter, std::string(suite.name()) + "." + c.name(), disabled);
            any = any || chosen;
            for (const std::string& key : {s, name})
                if (chosen && screen && screens().count(key))
                    *screen = screens()[key];
        }
    }
    for (const std::string& n : unused)
        *error += "owndisplay::mark names no case of this program: " + n + "\n";
    return any;
}

// In the test main, after InitGoogleTest, with the program's arguments as they were before it: on the shared X
// server, a run that selects a marked case is replaced by the same run on a server of its own. Returns only
// when the run goes on here: -1, else the exit code of a failure to start again.
inline int restartIfNeeded(const std::vector<std::string>& args)
{
    std::string error;
    std::string screen;
    const bool onSharedDisplay = qgetenv("QT_QPA_PLATFORM") == "xcb" && !qEnvironmentVariableIsSet(kOwnDisplayVariable);
    const bool restart = wanted(&error, &screen) && onSharedDisplay && !::testing::GTEST_FLAG(list_tests);
    if (!error.empty()) {
        std::fputs(error.c_str(), stderr);
        return 1;
    }
    if (!restart)
        return -1;
    setenv(kOwnDisplayVariable, "1", 1);
    if (!screen.empty())
        setenv("ZV_XVFB_SCREEN", screen.c_str(), 1);
    std::vector<std::string> command {"bash", ZV_XVFB_SCRIPT};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : command)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    execvp("bash", argv.data());
    std::perror("owndisplay: cannot start scripts/xvfb.sh");
    return 2;
}

} // namespace owndisplay
