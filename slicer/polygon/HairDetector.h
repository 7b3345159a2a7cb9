#pragma once
// Raster hair detector (walls too thin for two passes) and the width tools around it: runs of
// thin-wall pixels become centre lines with widths; filterWidth keeps the parts of polylines whose
// widths lie in a window; compensateDiagonalSegs corrects widths measured along raster rows.
//
// The developer override of hdpPerim is the file "c:/hdConsts.dat" (below the app data folder,
// see devPath): six little-endian floats. A file that holds them is applied and then deleted; a
// file that is too short or holds values that do not fit is left in place, changes nothing and is
// reported through raiseError.

#include "common/SegType.h"
#include "common/TarnVector.h"
#include "slicer/geometry/PointGrid.h"

#include <QVector>

#include <cstdint>

class PolyLine;
class PolyLines;

struct HairDetectorParams
{
    uint8_t v0 = 0, v1 = 0, v2 = 0, v3 = 0; // carried, not read by any operation
    float minWidth = 0; // width window of pass1
    float maxWidth = 0;
};

extern HairDetectorParams hdpPerim;
extern HairDetectorParams hdpLoop;
extern HairDetectorParams hdpNone;

class HairDetector
{
public:
    struct Rec
    {
        int16_t x = 0; // column
        int8_t w = 0; // run width in pixels
        int8_t dy = 0; // row inside the band of 16 rows
    };
    using Bands = QVector<QVector<Rec>>; // band r covers rows 16 r .. 16 r + 15

    const HairDetectorParams* params = nullptr; // not owned
    TarnVector2T<int, false> size;
    PointGrid grid; // cells of 32 pixels

    HairDetector(const HairDetectorParams& params, const TarnVector2T<int, false>& size);

    void pass0(const Bands& bands);
    void appendHairData(const Bands& bands, bool horizontal);
    // Enters the runs (coordinates exchanged) and returns the centre lines whose widths lie in the
    // parameters' window. Sizes the grid first when pass0 has not.
    PolyLines pass1(const Bands& bands, SegType st);

private:
    void setupGrid();
};

void compensateDiagonalSegs(PolyLine& line);
// Every polyline but the last; a list of one polyline or none is unchanged.
void compensateDiagonalSegs(PolyLines& lines);
PolyLines filterWidth(const PolyLines& lines, float lo, float hi);

bool checkReadHDConsts();
bool tryReadHDConsts();
