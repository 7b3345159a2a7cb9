// Texture memory: allocation bookkeeping without GL, and the rows that uploads send, read back from the
// block textures on both context kinds.

#include "glharness.h"
#include "slicer/render/TexMem.h"
#include "tests/testutil.h"

#include <QOpenGLContext>

namespace {

constexpr int kBlock = ZVTexMemManager::kBlockUnits;

// Writes the 8 bytes of unit i of a run: byte k = (seed + 8 i + k) mod 251, never 0 for seed 1..
void fillRun(quint16* words, int units, int seed)
{
    auto* bytes = reinterpret_cast<unsigned char*>(words);
    for (int i = 0; i < units * 8; ++i)
        bytes[i] = static_cast<unsigned char>(1 + (seed + i) % 250);
}

struct AllocErrorCase
{
    const char* label;
    bool doReset;
    bool doFinish;
    int len;
    const char* error;
};

class TexMemAllocErrors : public ::testing::TestWithParam<AllocErrorCase>
{
};

TEST_P(TexMemAllocErrors, RaiseTheirText)
{
    const AllocErrorCase& c = GetParam();
    ZVTexMemManager tm("t");
    if (c.doReset)
        tm.reset();
    if (c.doFinish)
        tm.finish(); // no context is current: nothing is sent, allocation stops all the same
    TexMemPtr ptr;
    EXPECT_EQ(thrownText([&] { tm.alloc(c.len, ptr); }), c.error);
}

const AllocErrorCase kAllocErrors[] = {
    {"before reset", false, false, 1, "alloc(): already finalized"},
    {"after finish", true, true, 1, "alloc(): already finalized"},
    // one unit more than a block
    {"len 4194305", true, false, kBlock + 1, "alloc(): len overflow"},
    // negative lengths are huge when taken unsigned
    {"len -1", true, false, -1, "alloc(): len overflow"},
    // the length is checked first, even before reset
    {"len -1 before reset", false, false, -1, "alloc(): len overflow"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TexMemAllocErrors, ::testing::ValuesIn(kAllocErrors),
    [](const ::testing::TestParamInfo<AllocErrorCase>& i) { return paramName(i.param.label); });

TEST(TexMemAlloc, RunsNeverSpanBlocks)
{
    ZVTexMemManager tm("t");
    tm.reset();
    EXPECT_EQ(tm.availableInCurrentBlock(), kBlock);
    TexMemPtr a, b;
    tm.alloc(kBlock, a);
    tm.alloc(1, b);
    EXPECT_EQ(a.block, 0);
    EXPECT_EQ(a.offset, 0);
    EXPECT_EQ(b.block, 1);
    EXPECT_EQ(b.offset, 0);
    EXPECT_EQ(tm.uploadedPos, 0) << "a run ending at a block end does not move the upload mark";
    EXPECT_EQ(tm.totalAllocatedBytes(), kBlock + 1) << "counted in 8-byte units";

    tm.reset();
    tm.alloc(10, a);
    tm.alloc(kBlock - 4, b);
    EXPECT_EQ(b.block, 1);
    EXPECT_EQ(b.offset, 0);
    EXPECT_EQ(tm.uploadedPos, kBlock);
    EXPECT_EQ(tm.blockUsage[0], 10);
    EXPECT_EQ(tm.blockUsage[1], kBlock - 4);
}

TEST(TexMemAlloc, EachBlockHasItsOwnStaging)
{
    ZVTexMemManager tm("t");
    tm.reset();
    TexMemPtr a, b;
    quint16* pa = tm.alloc(3, a);
    fillRun(pa, 3, 7);
    quint16* pb = tm.alloc(kBlock, b); // moves to block 1
    fillRun(pb, 3, 99);
    EXPECT_NE(pa, pb);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(pa)[0], 8) << "block 0's records survive block 1's writes";
}

TEST(TexMemAlloc, A65thBlockFails)
{
    ZVTexMemManager tm("t");
    tm.reset();
    TexMemPtr p;
    for (int b = 0; b < ZVTexMemManager::kMaxBlocks; ++b) {
        // Whole-block runs: the staging areas are made, but only touched pages cost memory.
        tm.alloc(kBlock, p);
        ASSERT_EQ(p.block, b);
    }
    EXPECT_EQ(thrownText([&] { tm.alloc(1, p); }), "alloc(): out of texture memory");
    EXPECT_EQ(tm.allocPos, ZVTexMemManager::kMaxBlocks * kBlock) << "the failed call changed nothing";
    EXPECT_EQ(tm.totalAllocatedBytes(), ZVTexMemManager::kMaxBlocks * kBlock) << "all 64 blocks, in units";
}

TEST(TexMemAlloc, ManagersOfOneNameGetOwnPrefixes)
{
    ZVTexMemManager a("view"), b("view");
    EXPECT_TRUE(a.namePrefix.startsWith("view$TM"));
    EXPECT_TRUE(a.namePrefix.endsWith("$"));
    EXPECT_NE(a.namePrefix, b.namePrefix);
    EXPECT_EQ(a.textureName(3), a.namePrefix + "3");
}

// ---- Uploads read back ----

class TexMemGL : public GLTest
{
protected:
    // The bytes of texture rows [first, first + count) of a block texture, read through a framebuffer.
    QByteArray readRows(const ZVTexMemManager& tm, int index, int first, int count)
    {
        Texture* tex = nullptr;
        for (Texture* t : qAsConst(glst.textures))
            if (t->name == tm.textureName(index))
                tex = t;
        if (!tex)
            return QByteArray();
        QOpenGLFunctions* f = harness->f();
        GLuint fb = 0;
        f->glGenFramebuffers(1, &fb);
        f->glBindFramebuffer(GL_FRAMEBUFFER, fb);
        f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex->id, 0);
        QByteArray out(count * ZVTexMemManager::kTexWidth * 4, 0);
        f->glReadPixels(0, first, ZVTexMemManager::kTexWidth, count, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        f->glBindFramebuffer(GL_FRAMEBUFFER, harness->fbo->handle());
        f->glDeleteFramebuffers(1, &fb);
        return out;
    }
    static QByteArray staged(const ZVTexMemManager& tm, int block, int firstRow, int count)
    {
        const auto* bytes = reinterpret_cast<const char*>(tm.stagingOf(block));
        return QByteArray(bytes + firstRow * 16384, count * 16384);
    }
};

TEST_P(TexMemGL, UploadSendsWholeRowsOfTheRun)
{
    ZVTexMemManager tm("t");
    tm.reset();
    TexMemPtr all, a, b;
    quint16* p = tm.alloc(3 * 2048, all);
    fillRun(p, 3 * 2048, 1);
    tm.upload(all);
    const QByteArray before = staged(tm, 0, 0, 3);
    ASSERT_EQ(readRows(tm, 0, 0, 3), before);

    fillRun(p, 3 * 2048, 2); // new values everywhere; only the run's rows go up
    a = {2047, 0, 1};
    tm.upload(a);
    EXPECT_EQ(readRows(tm, 0, 0, 1), staged(tm, 0, 0, 1));
    EXPECT_EQ(readRows(tm, 0, 1, 2), before.mid(16384)) << "a unit at offset 2047 lies in row 0 only";
    b = {2047, 0, 2};
    tm.upload(b);
    EXPECT_EQ(readRows(tm, 0, 0, 2), staged(tm, 0, 0, 2));
    EXPECT_EQ(readRows(tm, 0, 2, 1), before.mid(2 * 16384)) << "row 2 is not sent";
    EXPECT_EQ(gl.firstError, 0u);
}

TEST_P(TexMemGL, EarlierBlockRunUploadsItsOwnRecords)
{
    ZVTexMemManager tm("t");
    tm.reset();
    TexMemPtr a, b;
    fillRun(tm.alloc(100, a), 100, 3);
    fillRun(tm.alloc(kBlock - 50, b), 100, 77); // block 1, its first rows written
    ASSERT_EQ(b.block, 1);
    tm.upload(b);
    tm.upload(a); // block 0's first draw after allocation moved on
    const QByteArray row0 = readRows(tm, 0, 0, 1);
    EXPECT_EQ(row0.left(800), staged(tm, 0, 0, 1).left(800));
    EXPECT_EQ(static_cast<unsigned char>(row0[0]), 4);
    EXPECT_EQ(readRows(tm, 1, 0, 1).left(800), staged(tm, 1, 0, 1).left(800));
}

TEST_P(TexMemGL, FinishUploadsEveryPendingBlock)
{
    ZVTexMemManager tm("t");
    tm.reset();
    TexMemPtr a, b, c;
    quint16* p = tm.alloc(kBlock, a); // ends exactly at the end of block 0
    fillRun(p, 2048, 5);
    fillRun(p + (kBlock - 2048) * 4, 2048, 6); // the last row
    fillRun(tm.alloc(100, b), 100, 9);
    fillRun(tm.alloc(30, c), 30, 11);
    tm.finish();
    EXPECT_EQ(tm.availableInCurrentBlock(), 0);
    EXPECT_EQ(readRows(tm, 0, 0, 1), staged(tm, 0, 0, 1));
    EXPECT_EQ(readRows(tm, 0, 2047, 1), staged(tm, 0, 2047, 1));
    EXPECT_EQ(readRows(tm, 1, 0, 1).left(130 * 8), staged(tm, 1, 0, 1).left(130 * 8));
    harness->clear(0.2f, 0.4f, 0.6f, 1);
    harness->save("after-finish");
}

TEST_P(TexMemGL, SecondFinishSendsNothing)
{
    ZVTexMemManager tm("t");
    tm.reset();
    TexMemPtr a;
    quint16* p = tm.alloc(100, a);
    fillRun(p, 100, 1);
    tm.finish();
    const QByteArray sent = readRows(tm, 0, 0, 1);
    EXPECT_EQ(sent.left(800), staged(tm, 0, 0, 1).left(800));
    fillRun(p, 100, 50); // staged values change, but nothing is pending any more
    tm.finish();
    EXPECT_EQ(readRows(tm, 0, 0, 1).left(800), sent.left(800));
    // A run can still go up after finish, from the kept staging area.
    tm.upload(a);
    EXPECT_EQ(readRows(tm, 0, 0, 1).left(800), staged(tm, 0, 0, 1).left(800));
}

TEST_P(TexMemGL, BindCreatesOnceAndResetKeepsTextureZero)
{
    ZVTexMemManager tm("t");
    tm.reset();
    TexMemPtr p;
    tm.alloc(kBlock, p);
    tm.alloc(kBlock, p);
    tm.alloc(10, p);
    ASSERT_EQ(p.block, 2);
    EXPECT_EQ(tm.bind(p), 0);
    EXPECT_TRUE(tm.skipBind);
    Texture* tex = glst.findAddTex(tm.textureName(2));
    EXPECT_NE(tex->id, 0u);
    EXPECT_TRUE(tex->custom);
    GLint bound = 0;
    harness->f()->glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), tex->id);
    TexMemPtr zero {0, 0, 1}, one {0, 1, 1};
    tm.bind(zero);
    tm.bind(one);
    EXPECT_EQ(tm.textureCount, 3);
    const int before = glst.textures.size();
    tm.reset();
    EXPECT_EQ(glst.textures.size(), before - 2);
    bool zeroKept = false;
    for (Texture* t : qAsConst(glst.textures))
        zeroKept |= t->name == tm.textureName(0);
    EXPECT_TRUE(zeroKept);
}

INSTANTIATE_FOR_BOTH_CONTEXTS(TexMemGL);

} // namespace
