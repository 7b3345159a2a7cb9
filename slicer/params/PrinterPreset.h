#pragma once
// The printer a print is prepared for: build volume, where G-code's origin lies and which way its axes
// run, the second head and the active dual-head mode, and the printer's own start and end G-code.
//
// Every answer is in the bed-centred world frame: x right, y up, z towards the front, origin at the
// centre of the bed surface, mm. The bed surface is y = 0, the top of the build volume y = height.
// Boxes asked for with a head other than 0 or 1 are all zero.

#include "common/TarnAABBox.h"
#include "slicer/geometry/M44f.h"

#include <QColor>
#include <QString>

// The G-code colour tables, 0xAARRGGBB, kept up to date by the options dialog and read by the preview,
// the legends, the head drawing and the bed colouring. Until the dialog fills them they hold its built-in
// default colours (the tool heads stay 0 until then).
// Tool-head colours (an alpha byte is ignored by the bed colouring), entry n for head n.
extern quint32 clToolHead[8];
// One colour per SegType value (0 Unknown to 14 Travel; entry 15 stays 0). Entry 1 (Grayed) greys out
// what is not selected.
extern quint32 clSegType[16];
// Colour scales from step 0 (slowest, lowest) to step 10 (fastest, highest); slot 11 stays 0.
extern quint32 clFeedRate[12];
extern quint32 clExtrusionRate[12];

struct PrinterPreset
{
    // Dual-head modes (dualMode).
    enum DualMode { DualExtruderMode = 0, SupportMode = 1, ParallelMode = 2, MirrorMode = 3, BackupMode = 4 };
    // Regions of the bed that GetBedColor colours.
    enum BedColorPart { bcpDefault = 0, bcpBothHeads = 1, bcpHead0 = 2, bcpHead1 = 3, bcpReserved = 4 };

    struct Sphere
    {
        V3f center;
        float radius = 0;
    };

    float width = 0; // mm, along the printer's X axis
    float height = 0; // mm, build height
    float depth = 0; // mm, along the printer's Y axis
    float originX = 0; // mm from the bed's left edge, rightwards, to G-code X = 0
    float originY = 0; // mm from the bed's back edge, frontwards, to G-code Y = 0
    float widthDirection = 0; // +1: G-code X runs left to right, -1: right to left
    float depthDirection = 0; // -1: G-code Y runs front to back, +1: back to front
    float xOfs = 0; // mm, as entered: G-code X of the chosen origin point
    float yOfs = 0; // mm, as entered: G-code Y of the chosen origin point
    bool circularPlatform = false;
    bool dualExtruder = false; // the printer has a second head
    float headOffsetX = 0; // mm between the two nozzles along X
    float headOffsetY = 0; // always 0
    int dualMode = 0; // DualMode, 0 to 4
    float parallelDistance = 0; // mm between the heads in parallel mode; 0 for none
    // Start and end G-code, lines ended by LF. A preset made without its own homes the printer before the
    // print and, after it, retracts, lifts the nozzle off the print and homes horizontally; an empty text
    // set on purpose stays empty.
    QString printerHeader = defaultHeader();
    QString printerFooter = defaultFooter();

    // The start and end G-code of every printer that does not bring its own, one head or two.
    static QString defaultHeader();
    static QString defaultFooter();

    // The origin and directions from the options' choices, width and depth already set:
    // widthOrigin 0 Left, 1 Center, 2 Right; depthOrigin 0 Front, 1 Center, 2 Back;
    // widthDirectionIndex 0 left to right, 1 right to left; depthDirectionIndex 0 front to back,
    // 1 back to front; xOfs and yOfs are the G-code coordinates of the chosen origin point.
    void setOrigin(
        int widthOrigin, int depthOrigin, int widthDirectionIndex, int depthDirectionIndex, double xOfs, double yOfs);

    // Maps a head's printer coordinates (X, height, Y) into the world frame.
    M44f getMatrix(int head) const;
    TarnAABBox3 getUnionBB() const; // the whole build volume
    TarnAABBox3 getSingleBB(int head) const; // what this head can reach
    TarnAABBox3 getIntersectionBB() const; // what both heads can reach
    TarnAABBox3 getSubstractionBB(int head) const; // the strip only this head can reach
    TarnAABBox3 getHalfBB(int head) const; // left (0) or right (1) half
    TarnAABBox3 getParallelBB(int head) const; // head 0's part or head 1's strip in parallel mode
    TarnAABBox3 getGuardedHalfBB(int head) const; // left or right part, the head offset between them
    // Where a head may print under the current dualMode (the whole bed without a second head).
    TarnAABBox3 getClippingBB(int head) const;
    // How far along x head 2 prints head 1's print again in parallel mode: the custom distance, else half the bed.
    float parallelCopyShift() const;
    // In parallel mode, whether the footprint (x and z) of a part printed by head 1, moved by parallelCopyShift,
    // meets or touches the footprint of another (or the same) part: head 2 would print into it. False in the other
    // modes and without a second head.
    bool parallelCopyMeets(const TarnAABBox3& part, const TarnAABBox3& other) const;
    // In parallel mode, whether head 2 would print its copy nearer than it stands from head 1 (parallelCopyShift below
    // headOffsetX): no print can be made so. False in the other modes and without a second head.
    bool parallelCopyTooNear() const;
    // Whether the dual-head mode leaves head 1 no part of the bed to print in: in dual extruder and support mode no
    // reach of its own (getSingleBB), else no part under the mode (getClippingBB), which the head offset or the
    // parallel distance can leave empty. False without a second head.
    bool headOneHasNoPart() const;

    bool hasParkinghead() const; // one head parks while the other prints
    float getParkingX(int head) const; // world x of the parked head
    float getParkingGcodeX(int head) const; // the same in G-code X
    Sphere boundingSphere() const;
    bool canDrawDualHead() const; // the second head works as a head of its own (modes 0, 1)
    // A round bed (circularPlatform): the radius of its edge around the bed's centre; 0 for a square bed. The circle
    // fits the build volume's box, the narrower way where that is not square.
    float roundBedRadius() const;
    // How far a world point (x, z) lies beyond a round bed's edge (positive: beyond it; NaN for a NaN point);
    // -infinity on a square bed.
    float beyondRoundEdge(float x, float z) const;
    // Whether the line at world x (or z) = at crosses a round bed's circle, so that the bed goes on beyond it; an edge
    // of a part of the bed that misses the circle leaves nothing beyond it for the edge to keep out. True on a square
    // bed.
    bool crossesRoundBed(float at) const;
    // World x where models are placed: the bed's centre, or in parallel and mirror mode the centre of head 0's part
    // (the second head prints the copy beside it).
    float workareaCenterX() const;

    static QColor GetBedColor(QColor base, BedColorPart part);
};

// The printer every program prepares G-code for until the user chooses another: the maker's "Orvex", which the
// Options dialog's built-in presets start with. The dialog's declared values, its first built-in printer and
// the command-line slicer's printer are all this one. Its G-code origin lies at the bed's front-left corner with
// both axes running away from it, moved by the offsets.
namespace DefaultPrinter {
constexpr int width = 250; // mm
constexpr int depth = 200;
constexpr int height = 200;
constexpr int xOfs = 5; // G-code X of the bed's left edge
constexpr int yOfs = 0; // G-code Y of the bed's front edge
// mm between the nozzles of the maker's two-head printer, the "Orvex Vanta" of the built-in presets: the
// command-line slicer's printer with a second head has it unless told another.
constexpr int dualHeadOffset = 52;
} // namespace DefaultPrinter

// The default printer, one head. A bed size given (all three above 0) replaces the default's; the origin stays at
// the front-left corner with the default's offsets.
PrinterPreset defaultPrinterPreset(float width = 0, float depth = 0, float height = 0);
