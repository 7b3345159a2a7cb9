#pragma once
// The colour legends of the G-code view, queued on the overlay painter glst.font (so between its
// beginDraw and endDraw): a value scale, the segment types and the tool heads. Rows are h - 1 pixels high
// with a 1-pixel gap; titles sit centred 4 pixels above the legend.
//
// GUI thread only.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Nine colour scales of 64 entries (0xAARRGGBB) from "heatPalette.png" (64 x 9 pixels), one row selected.
struct HeatPalette
{
    quint32 colors[9][64] = {};
    int selected = 0;
    bool loaded = false;

    // Marks the palette loaded first, so a bad image is reported once and never read again: anything but
    // 64 x 9 pixels raises "HeatPal: incompatible image" and leaves the colours unfilled.
    void load();
};

extern HeatPalette dl_heatPal; // the legends'
extern HeatPalette zv_heatPal; // the options dialog's

// n rows from min (bottom) to max (top), each labelled with its value; type 3 takes the colours of
// clFeedRate, type 5 those of clExtrusionRate, any other type the heat-palette row of that number
// (clamped to 0..8). A single row shows min in the scale's first colour; n < 1 draws title and unit only.
// The title is shown translated (context "QObject"), the unit as it stands.
void drawLegendHeatPal(int type, int x, int y, int w, int h, float min, float max, int n, int decimals,
    const QByteArray& title, const QByteArray& unit, bool logarithmic);
void drawLegendSegType(int x, int y, int w, int h); // "Legend": the 15 segment types, "Unknown" on top
// The width of the segment-type legend's bars: at least `least`, wider where a name in the run's language (with
// its 2-pixel inset on both sides) needs more.
int segTypeLegendWidth(int least);
void drawLegendToolHead(int x, int y, int w, int h); // "Tool Head": "T0" to "T7"

// The translated name of segment type 0..14 as the legend and the colour table show it; empty for any other.
QString segTypeTitle(int type);

extern quint32 rndclseed;
int rndcl(); // a random light colour 0xRRGGBB: every channel has bit 6 set
