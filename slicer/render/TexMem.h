#pragma once
// Texture memory: many small fixed-size records kept on the GPU as the texels of big RGBA textures, so
// that vertex shaders fetch them by index. Memory is a row of blocks; a block is one 4096 x 2048 RGBA8
// texture holding 4 194 304 units of 8 bytes (two texels). Unit u of a block lies in texture row u / 2048
// at texels 2 (u mod 2048) and 2 (u mod 2048) + 1.
//
// Order of a caller: construct; reset(); per record batch alloc() and write the records through the
// returned pointer; before drawing from a run upload() it once and bind() it (the result is the run's unit
// inside the bound texture); finish() after the last batch; reset() before new data.
//
// alloc() makes no GL call and may run on loader threads under the owner's lock; every other operation
// runs on the GUI thread with the drawing context current.

#include <QList>
#include <QMap>
#include <QString>
#include <QVector>
#include <memory>
#include <vector>

// The location of one run: its first unit inside its block, the block and the number of units.
struct TexMemPtr
{
    int offset = 0;
    int block = 0;
    int length = 0;
};

class TexMemManagerBase
{
public:
    virtual void reset() = 0;
    virtual int availableInCurrentBlock() = 0;
    virtual quint16* alloc(int len, TexMemPtr& ptr) = 0;
    virtual int bind(const TexMemPtr& ptr) = 0;
    virtual void finish() = 0;
    virtual int totalAllocatedBytes() const = 0;

protected:
    ~TexMemManagerBase() = default;
};

class ZVTexMemManager : public TexMemManagerBase
{
public:
    static constexpr int kBlockUnits = 0x400000; // 4 194 304
    static constexpr int kBlockShift = 22;
    static constexpr int kRowUnits = 2048;
    static constexpr int kRowShift = 11;
    static constexpr int kMaxBlocks = 64;
    static constexpr int kTexWidth = 4096;
    static constexpr int kTexHeight = 2048;

    // The texture names are name + "$TM" + a process-wide instance number + "$" + the block's index, so
    // two managers never share a texture.
    explicit ZVTexMemManager(const QString& name);

    void reset() override; // forgets all runs and deletes the block textures but the first
    int availableInCurrentBlock() override; // units left in the current block; 0 once finished
    // Reserves len units inside one block (a run that does not fit starts the next block) and returns the
    // run's first 16-bit word in that block's staging area. Internal errors: "alloc(): len overflow" for a
    // negative length or one above a block, "alloc(): already finalized" before reset or after finish,
    // "alloc(): out of texture memory" when a 65th block would be needed.
    quint16* alloc(int len, TexMemPtr& ptr) override;
    // Sends the texture rows that hold the run from the staging area of its own block; a GL error is the
    // internal error "TexMemManager::upload() gl error" + its code.
    void upload(const TexMemPtr& ptr);
    // Sends the part staged since the last such call as one run (full: up to the end of its block).
    void upload(bool full);
    int bind(const TexMemPtr& ptr) override; // binds the run's block texture, returns ptr.offset
    void bind(int block);
    // Uploads what no finish has uploaded yet in every block and stops allocation. Without a current GL
    // context (a loader finishing headless) nothing is sent: the runs go up at their first draw.
    void finish() override;
    // The units allocated in all blocks (8 bytes each), despite the name: at 64 full blocks a byte count
    // would not fit an int.
    int totalAllocatedBytes() const override;
    void createCustomTexIfNeeded(int block);
    int getTextureIndex(int block);
    int getFreeBlock(int block); // internal error "out of memory!!!" when no texture index is left

    QString textureName(int index) const { return namePrefix + QString::number(index); }
    bool finished() const { return finalized; }

    QVector<int> blockUsage; // units allocated per block; a block's runs fill [0, usage) without gaps
    // Per block a CPU copy of its texture (32 MiB, zero pages until written), made when allocation enters
    // the block and kept until reset: a run of an earlier block can still be uploaded after allocation
    // has moved on.
    struct FreeDeleter
    {
        void operator()(quint16* p) const;
    };
    std::vector<std::unique_ptr<quint16, FreeDeleter>> staging;
    const quint16* stagingOf(int block) const
    {
        return block >= 0 && block < int(staging.size()) ? staging[block].get() : nullptr;
    }
    int allocPos = 0; // global unit (block << 22 | unit) of the next free unit
    int uploadedPos = 0; // global unit up to which upload(bool) has sent the staged data
    QVector<int> finishedUnits; // per block, units that a finish has sent
    int textureCount = 0;
    int texUnit = 0;
    QString namePrefix;
    QList<int> freeTextures;
    QVector<char> textureCreated;
    QMap<int, int> blockTexture;
    bool skipBind = false;

private:
    void uploadRows(int block, int firstRow, int lastRow);
    bool finalized = true; // before the first reset and after finish
};
