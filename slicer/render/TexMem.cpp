#include "slicer/render/TexMem.h"

#include "common/hugepages.h"
#include "common/utils.h"
#include "slicer/render/GLState.h"

#include <QOpenGLContext>

#include <atomic>
#include <cstddef>

#ifndef GL_CLAMP_TO_BORDER
#define GL_CLAMP_TO_BORDER 0x812D
#endif

namespace {

std::atomic<int> instanceCounter {0};

constexpr int kWordsPerUnit = 4;

constexpr size_t kStagingBytes = size_t(ZVTexMemManager::kBlockUnits) * 8;

// Pages are left to the system until they are written: a block costs what its runs fill. Runs fill a block
// from its start, so huge pages cost at most one partly used 2 MiB page while saving the page faults of a
// 4 KiB page per 4 KiB written.
quint16* newStaging()
{
    void* p = allocateHugePageable(kStagingBytes);
    if (!p)
        raiseError("alloc(): out of memory");
    return static_cast<quint16*>(p);
}

} // namespace

void ZVTexMemManager::FreeDeleter::operator()(quint16* p) const { releaseHugePageable(p, kStagingBytes); }

ZVTexMemManager::ZVTexMemManager(const QString& name)
    : namePrefix(name + "$TM" + QString::number(instanceCounter++) + "$")
{
}

void ZVTexMemManager::reset()
{
    // The texture of index 0 stays registered: the next block 0 replaces it.
    for (int i = textureCount - 1; i >= 1; --i)
        glst.deleteTex(textureName(i));
    staging.clear();
    staging.resize(kMaxBlocks);
    staging[0].reset(newStaging());
    textureCreated = QVector<char>(kMaxBlocks, 0);
    freeTextures.clear();
    for (int i = 0; i < kMaxBlocks; ++i)
        freeTextures.append(i);
    textureCount = 0;
    allocPos = 0;
    uploadedPos = 0;
    blockTexture.clear();
    blockUsage = QVector<int>(kMaxBlocks, 0);
    finishedUnits = QVector<int>(kMaxBlocks, 0);
    finalized = false;
}

int ZVTexMemManager::availableInCurrentBlock()
{
    if (finalized)
        return 0;
    return kBlockUnits - (allocPos & (kBlockUnits - 1));
}

quint16* ZVTexMemManager::alloc(int len, TexMemPtr& ptr)
{
    if (unsigned(len) > unsigned(kBlockUnits))
        raiseError("alloc(): len overflow");
    if (finalized)
        raiseError("alloc(): already finalized");
    int pos = allocPos;
    int off = pos & (kBlockUnits - 1);
    if (len > kBlockUnits - off) {
        pos += kBlockUnits - off;
        off = 0;
    }
    const int block = pos >> kBlockShift;
    // A run that ends exactly at the end of the last block leaves pos at block 64: that is fine, but no
    // run may start there.
    if (block >= kMaxBlocks)
        raiseError("alloc(): out of texture memory");
    if (pos != allocPos)
        uploadedPos = pos;
    if (!staging[block])
        staging[block].reset(newStaging());
    ptr.offset = off;
    ptr.block = block;
    ptr.length = len;
    blockUsage[block] += len;
    allocPos = pos + len;
    return staging[block].get() + off * kWordsPerUnit;
}

void ZVTexMemManager::uploadRows(int block, int firstRow, int lastRow)
{
    const quint16* data = stagingOf(block);
    if (!data)
        return; // a block without staged data has nothing to send
    glst.functions->glGetError(); // a stale error would be taken for the upload's
    gl.firstError = 0;
    bind(block);
    glst.functions->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, kTexWidth, lastRow - firstRow + 1, GL_RGBA,
        GL_UNSIGNED_BYTE, data + firstRow * kRowUnits * kWordsPerUnit);
    gl.chkError("glTexSubImage2D");
    if (gl.firstError != 0)
        raiseError("TexMemManager::upload() gl error" + QString::number(gl.firstError));
}

void ZVTexMemManager::upload(const TexMemPtr& ptr)
{
    skipBind = false;
    createCustomTexIfNeeded(ptr.block);
    const int lastUnit = std::max(0, ptr.offset + ptr.length - 1);
    uploadRows(ptr.block, ptr.offset >> kRowShift, lastUnit >> kRowShift);
}

void ZVTexMemManager::upload(bool full)
{
    if (uploadedPos == allocPos)
        return;
    const int startOff = uploadedPos & (kBlockUnits - 1);
    const int endOff = full || (allocPos & (kBlockUnits - 1)) == 0 ? kBlockUnits : allocPos & (kBlockUnits - 1);
    upload(TexMemPtr {startOff, uploadedPos >> kBlockShift, endOff - startOff});
    uploadedPos = allocPos;
}

int ZVTexMemManager::bind(const TexMemPtr& ptr)
{
    skipBind = false;
    bind(ptr.block);
    return ptr.offset;
}

void ZVTexMemManager::bind(int block)
{
    createCustomTexIfNeeded(block);
    if (skipBind)
        return;
    glst.bindTex(texUnit, textureName(blockTexture.value(block)), false, false,
        _GLST::forcedGLES ? GL_CLAMP_TO_EDGE : GL_CLAMP_TO_BORDER);
    skipBind = true;
}

void ZVTexMemManager::finish()
{
    if (finalized)
        return;
    // Loader threads finish without a context; each run then goes up at its first draw.
    if (QOpenGLContext::currentContext() && glst.functions) {
        for (int b = 0; b < kMaxBlocks; ++b) {
            if (blockUsage[b] > finishedUnits[b])
                upload(TexMemPtr {finishedUnits[b], b, blockUsage[b] - finishedUnits[b]});
            finishedUnits[b] = blockUsage[b];
        }
    }
    uploadedPos = allocPos;
    finalized = true;
}

int ZVTexMemManager::totalAllocatedBytes() const
{
    int units = 0;
    for (int u : blockUsage)
        units += u;
    return units;
}

void ZVTexMemManager::createCustomTexIfNeeded(int block)
{
    if (!blockTexture.contains(block))
        blockTexture.insert(block, block);
    const int i = blockTexture.value(block);
    if (textureCreated.value(i, 1))
        return;
    glst.createCustomTex(texUnit, textureName(i), kTexWidth, kTexHeight, "RGBA", nullptr);
    ++textureCount;
    textureCreated[i] = 1;
    skipBind = true;
}

int ZVTexMemManager::getTextureIndex(int block)
{
    createCustomTexIfNeeded(block);
    return blockTexture.value(block);
}

int ZVTexMemManager::getFreeBlock(int block)
{
    if (blockTexture.contains(block))
        return blockTexture.value(block);
    if (freeTextures.isEmpty())
        raiseError("out of memory!!!");
    const int i = freeTextures.takeFirst();
    blockTexture.insert(block, i);
    return i;
}
