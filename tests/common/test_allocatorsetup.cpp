#include "common/allocatorsetup.h"
#include "tests/testchild.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__)
// The allocator's arenas: malloc_info writes one heap element per arena.
int arenaCount()
{
    char* text = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&text, &size);
    malloc_info(0, f);
    std::fclose(f);
    int n = 0;
    for (const char* p = text; (p = std::strstr(p, "<heap nr=")); ++p)
        ++n;
    std::free(text);
    return n;
}
#endif

// "changed=<0|1> arenas=<n>" from the child's output; false when it printed none.
bool readReport(const QString& output, int& changed, int& arenas)
{
    const int at = output.indexOf("changed=");
    return at >= 0 && std::sscanf(output.mid(at).toUtf8().constData(), "changed=%d arenas=%d", &changed, &arenas) == 2;
}

} // namespace

// Runs in a fresh process: sets the allocator up, then eight threads allocate while all are alive, each
// from the arena its first allocation picked.
TEST(ChildRole, DISABLED_AllocatorArenas)
{
    const bool changed = setUpAllocator();
    std::atomic<int> holding {0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&holding] {
            std::vector<char> block(100000, 1);
            ++holding;
            while (holding < 8)
                std::this_thread::yield();
        });
    for (std::thread& t : threads)
        t.join();
    int arenas = 0;
#if defined(__GLIBC__)
    arenas = arenaCount();
#endif
    std::printf("changed=%d arenas=%d\n", changed ? 1 : 0, arenas);
}

#if defined(__GLIBC__)
TEST(AllocatorSetup, EightThreadsKeepArenasOfTheirOwn)
{
    QString out;
    // Empty settings count as none.
    ASSERT_TRUE(testchild::run("AllocatorArenas", {"GLIBC_TUNABLES=", "MALLOC_ARENA_MAX="}, &out));
    int changed = -1, arenas = -1;
    ASSERT_TRUE(readReport(out, changed, arenas)) << out.toStdString();
    if (!changed)
        GTEST_SKIP() << "the allocator refuses settings (a sanitizer build)";
    // Threads that share an arena wait for each other's calls: the eight get at least eight (glibc allows
    // eight per core, the main arena counted).
    EXPECT_GE(arenas, 8);
}

TEST(AllocatorSetup, AnEnvironmentSettingWins)
{
    QString out;
    ASSERT_TRUE(testchild::run("AllocatorArenas", {"MALLOC_ARENA_MAX=6"}, &out));
    int changed = -1, arenas = -1;
    ASSERT_TRUE(readReport(out, changed, arenas)) << out.toStdString();
    EXPECT_EQ(changed, 0);
    EXPECT_LE(arenas, 6);
}
#endif
