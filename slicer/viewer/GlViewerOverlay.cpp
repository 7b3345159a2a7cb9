// The 2D layer over the main 3D view: legends, head caption, G-code listing, statistics and the word on a
// picture still being drawn in the G-code view; rubber band, on-screen buttons with their tooltip, frame
// statistics and the performance table in every view.

#include "common/perftable.h"
#include "slicer/render/GL.h"
#include "slicer/render/GLState.h"
#include "slicer/render/Legends.h"
#include "slicer/viewer/GlViewer.h"

#include <QRect>

#include <algorithm>
#include <cmath>

using V2 = TarnVector2T<float, false>;

// Wraps a tooltip at blanks and adds font markup around brackets. The wrapping comes first because
// the markup's characters would otherwise count towards the line length. A word is not split, so a
// line can run past the limit; "Load (L)" becomes "Load #@36(L)#@4".
QString tooltipOverlayText(const QString& text)
{
    QString out = text;
    int counter = 25;
    for (QChar& c : out) {
        if (c == ' ' && counter <= 0) {
            c = '\n';
            counter = 25;
        }
        --counter; // the line feed counts: later lines break at the first blank at position 24 or later
    }
    out.replace("(", "#@36(");
    out.replace(")", ")#@4");
    out.replace("[", "#@39[");
    out.replace("]", "]#@4");
    return out;
}

// Half the lines that fit after a margin of UIS(240). If that margin is 240 pixels, a view of 1000
// with lines of 20 leaves 760, or 38 lines, so 19 on each side. Low views and a line height of 0
// still give a valid count of at least 1.
int listingLinesEachSide(int viewHeight, int lineHeight)
{
    return std::max(1, ((viewHeight - UIS(240)) / std::max(1, lineHeight)) / 2);
}

void GlViewer::drawOverlay()
{
    GlFont& font = glst.font;
    const int width = viewWidth();
    const int height = viewHeight();
    font.beginDraw(width, height);
    font.defaultColor = 7;

    if (editMode == emGCode && mainWindow) {
        GCodeDrawer* drawer = mainWindow->gcodeDrawer();
        const GCodeViewFlags flags = mainWindow->gcodeViewFlags();
        // The legend and its title stand below the top row of buttons and right of the left column; the
        // listing keeps right of the legend.
        const QPoint clear = mainWindow->clearOfButtons(QSize(width, height));
        const int x = clear.x() + UIS(10);
        const int y = std::max(40, clear.y() + font.lineHeight + UIS(8));
        // Stays 0 when no legend is drawn, also for a coloring without one; the listing then
        // starts at UIS(100).
        int legendRight = 0;
        if (drawer && flags.showLegend) {
            switch (drawer->coloring) {
            case pcType: {
                const int w = segTypeLegendWidth(UIS(40) * 7 / 4);
                drawLegendSegType(x, y, w, UIS(16));
                legendRight = x + w;
                break;
            }
            case pcToolHead:
                drawLegendToolHead(x, y, UIS(40), UIS(16));
                legendRight = x + UIS(40);
                break;
            case pcExtrusionRate:
                drawLegendHeatPal(5, x, y, UIS(40), UIS(16), 0, 0.1f, 11, 3, "Extrusion", "mm/mm", false);
                legendRight = x + UIS(40);
                break;
            case pcFeedRate:
                drawLegendHeatPal(3, x, y, UIS(40), UIS(16), 3.3333333f, 150, 11, 0, "FeedRate", "mm/s", true);
                legendRight = x + UIS(40);
                break;
            default:
                break;
            }
        }
        if (mainWindow->gcodeLineShown() && !headInfoText.isEmpty() && headOnScreen)
            font.drawCaptionBubble(headScreenPos[0], headScreenPos[1], headInfoText.toUtf8(), UIS(26));
        if (drawer && flags.showGCode && drawer->stateCount() > 0) {
            // Asking for n lines before and after puts the current line at mid-height, where the
            // arrow is drawn. Arrow and listing share one x, the first ending there and the second
            // beginning there.
            const int n = listingLinesEachSide(height, font.lineHeight);
            QByteArray text = drawer->textAtLine(mainWindow->gcodeLine(), n, n);
            applyGCodeSyntaxHighlight(text);
            // The listing keeps clear of the legend's bars and their shadowed names.
            const int listing = std::max(UIS(100), legendRight > 0 ? legendRight + UIS(30) + font.calcWidth("-> ") : 0);
            font.draw(listing, height / 2, "CR", "-> ", false, true, -1, 1);
            font.draw(listing, height / 2, "CL", QString::fromUtf8(text), true, true, -1, 1);
        }
        // Below the top row of buttons, clear of the legend on the left and the statistics on the right.
        if (!drawingText.isEmpty())
            font.draw(width / 2, clear.y() + UIS(8), "TC", drawingText, true, true, -1, 1);
        if (drawer && flags.showStats) {
            const ViewerOptions o = mainWindow->viewerOptions();
            font.draw(width - UIS(100), UIS(100), "TR", drawer->statistics(false, o.filamentPrices, o.languageId), true,
                true, -1, 1);
        }
    }

    // The same two corners from which handleDragSelectRect selects; the band disappears once that
    // method sets mouseOp back to 0.
    if (mouseOp == 1)
        font.drawRect(V2(float(mouse.current.x), float(mouse.current.y)),
            V2(float(mouse.dragStart.x), float(mouse.dragStart.y)), 1, -1, 1);

    if (mainWindow) {
        mainWindow->drawButtons(QSize(width, height));
        const QString tip = mainWindow->tooltipText();
        if (!tip.isEmpty()) {
            const float opacity = mainWindow->tooltipOpacity();
            glst.alpha = opacity;
            font.draw(width - UIS(100), height - UIS(160), "BR", tooltipOverlayText(tip), true, true, -1, opacity);
        }
    }
    if (showFPS)
        font.draw(4, 4, "TL", "#@27" + statusText, true, true, -1, 1);
    if (showPerfTable)
        drawPerfTable(perfTable);
    font.endDraw();
}

// ---- Performance table ----

namespace {

QString fixed(double v, int decimals) { return QString::number(v, 'f', decimals); }

} // namespace

// Draws the rows, then the total and idle rows below them. The cell under the pointer is found
// while cells are drawn: drawRow stores it in the perfHover members, which keep their values
// between frames, so the row highlight shows the cell found in the previous frame and the info box
// at the end the one found in this frame.
void GlViewer::drawPerfTable(PerfTable& table)
{
    const int rows = table.numRows();
    if (rows < 1)
        return;
    GlFont& font = glst.font;
    const int cores = table.numCores();
    const int columns = cores == 1 ? 4 : cores + 3;
    const int W = 80 * columns;
    const int H = 20 * rows;
    const QSize client = mainWindow ? mainWindow->clientSize() : QSize(viewWidth(), viewHeight());
    const int x0 = (client.width() - 170 - W) / 2;
    const int y0 = (client.height() - 60 - H) / 2;
    // Sorted before a row index is used, since the rows are addressed by index from here on, the
    // remembered perfHoverRow included.
    table.sortByName();
    const int mx = mouse.current.x, my = mouse.current.y;
    // Limits hover effects to the core cells, as the stored hover cell is not reset when the
    // pointer leaves the table. The 60 pixels beyond H cover the offset of the first row and the
    // idle and total rows: with 10 rows the total row ends at y0 + 259.
    const bool inside = y0 <= my && my <= y0 + H + 60 && x0 + 180 <= mx && mx <= x0 + 180 + 80 * cores;
    // drawRow moves this to 72 pixels into its last core column, and the column for the sum of the
    // cores is placed from there. With 4 cores it becomes x0 + 482, so the bars run from x0 + 502
    // to x0 + 662. The value set here holds only if a row has no cells.
    int coreEnd = x0 + 80 * cores;
    bool hoverIsTotal = false;
    // The time of all cores together, so that a row's sum over the cores can be set against it: 16
    // ms on 4 cores make 64 ms, of which a row of 8 ms takes 12.5 %. The reference is scaled by
    // its own core count, which need not be the present one.
    const float allTime = table.totalTime() * float(cores);
    const float allRefTime = table.totalRefTime() * float(table.refNumCores());
    const bool hasRef = table.hasReference();
    // Colour 1 also tells drawPercentBar that there is no reference, so the bar's surplus is grey
    // instead of red.
    const int barColour = hasRef ? 7 : 1;

    if (!hasRef) {
        const int ax = x0 + W + 130;
        font.fillRect(V2(float(ax - 480), float(y0 - 40)), V2(float(ax), float(y0 - 20)), 0, 1);
        font.draw(ax - 240, y0 - 40, "TC",
            "#@27Stored Reference values are missing. Press "
                + (mainWindow ? mainWindow->shortcut("Store Performance") : QString()) + " to store one.",
            false, true, -1, 1);
    }
    font.fillRect(QRect(QPoint(x0 - 20, y0 - 20), QPoint(x0 + W + 129, y0 + H + 79)), 0, 0.66f);
    drawTableHeader(table, x0, y0 + 10, 170, 80, 20);
    for (int h = 0; h < rows; ++h) {
        const int rowY = y0 + 20 * (h + 1);
        // Filled before the row is drawn, so that its bars and text lie over the highlight.
        if (inside && h == perfHoverRow)
            font.fillRect(QRect(QPoint(x0, rowY), QPoint(x0 + W + 109, rowY + 19)), 0, 1);
        drawRow(table, nullptr, h, x0 + 170, y0 + 20, 80, 20, perfHoverRow, perfHoverCore, perfHoverPos, hoverIsTotal,
            coreEnd, true);
        const float rowTime = table.totalTimeOfRow(h);
        // With a single core this sum would repeat the one cell beside it.
        if (cores >= 2)
            font.draw(coreEnd + 180, rowY + 1, "TR", fixed(rowTime, 1) + "ms ", false, true, -1, 1);
        // The reference is looked up by name, not by index, so it does not depend on the present
        // sorting.
        drawPercentBar(V2(float(coreEnd + 20), float(rowY + 1)), V2(float(coreEnd + 180), float(rowY + 17)),
            table.totalRefTimeOfRow(QString::fromUtf8(table.name(h))) / allRefTime, rowTime / allTime, barColour);
        font.draw(coreEnd + 100, rowY + 1, "TR", fixed(rowTime / allTime * 100, 1) + " %", false, true, -1, 1);
        font.draw(x0, rowY, "TL", QString::fromUtf8(table.name(h).constData()), false, true, -1, 1);
    }
    // The total row takes index rows + 1 and the idle row index rows, but the total is drawn
    // first: its bars reach up through the idle row, whose text must come out on top. That is also
    // why the idle row is drawn without bars of its own.
    drawRow(table, &table.totalRow(), rows + 1, x0 + 170, y0 + 20, 80, 20, perfHoverRow, perfHoverCore, perfHoverPos,
        hoverIsTotal, coreEnd, true);
    font.draw(x0, y0 + 20 * (rows + 2), "TL", QString::fromUtf8(table.totalRow().name.constData()), false, true, -1, 1);
    drawRow(table, &table.idleRow(), rows, x0 + 170, y0 + 20, 80, 20, perfHoverRow, perfHoverCore, perfHoverPos,
        hoverIsTotal, coreEnd, false);
    font.draw(x0, y0 + 20 * (rows + 1), "TL", QString::fromUtf8(table.idleRow().name.constData()), false, true, -1, 1);

    const int tY = y0 + 20 * (rows + 2);
    drawPercentBar(V2(float(coreEnd + 20), float(tY - 2)), V2(float(coreEnd + 180), float(tY + 18)),
        table.totalRefRowTotalTime() / allRefTime, table.totalRowTotalTime() / allTime, barColour);
    font.draw(coreEnd + 100, tY, "TR", fixed(table.totalRowTotalTime() / allTime * 100, 1) + "%", false, true, -1, 1);
    font.draw(coreEnd + 180, tY, "TR", fixed(table.totalRowTotalTime(), 1) + "ms ", false, true, -1, 1);

    const int iY = y0 + 20 * (rows + 1);
    drawPercentBar(V2(float(coreEnd + 20), float(iY)), V2(float(coreEnd + 180), float(iY + 20)),
        table.idleRefRowTotalTime() / allRefTime, table.idleRowTotalTime() / allTime, barColour);
    font.draw(coreEnd + 100, iY, "TR", fixed(table.idleRowTotalTime() / allTime * 100, 1) + "% ", false, true, -1, 1);
    font.draw(coreEnd + 180, iY, "TR", fixed(table.idleRowTotalTime(), 1) + "ms ", false, true, -1, 1);

    // Drawn last, so that the box covers the table. It needs a reference for the hovered cell,
    // since it compares the two.
    if (perfHoverHasRef && inside)
        drawPerfInfo(table, perfHoverName, perfHoverRow, perfHoverCore, perfHoverPos, perfHoverGain, hoverIsTotal);
}

void GlViewer::drawTableHeader(PerfTable& table, int x, int y, int titleWidth, int columnWidth, int rowHeight) const
{
    GlFont& font = glst.font;
    const int top = y - rowHeight;
    font.fillRect(V2(float(x), float(top)), V2(float(x + titleWidth), float(y)), 0, 0.9f);
    font.draw(x + titleWidth / 2, top, "TC", "Title", false, true, titleWidth, 1);
    const int cores = table.numCores();
    for (int i = 0; i < cores; ++i) {
        const int left = x + titleWidth + columnWidth * i;
        font.fillRect(V2(float(left), float(top)), V2(float(left + columnWidth), float(y)), 0, i % 2 ? 0.9f : 0.7f);
        font.draw(left + columnWidth / 2, top + 1, "TC", "Core" + QString::number(i), false, true, columnWidth, 1);
    }
    const int left = x + titleWidth + columnWidth * cores;
    const int shareWidth = int(columnWidth * 2.2f);
    font.fillRect(V2(float(left), float(top)), V2(float(left + shareWidth), float(y)), 0, cores % 2 ? 0.9f : 0.7f);
    if (cores >= 2)
        font.draw(left + shareWidth / 2, top, "TC", "All Cores.", false, true, columnWidth, 1);
}

// Draws the cells of one row, one for each core. With a null row the times come from the table at
// rowIndex; otherwise they come from the given row, and rowIndex just sets its place. The hover
// arguments are written when the pointer lies in a cell and are otherwise left alone.
void GlViewer::drawRow(PerfTable& table, const PerfTableRow* row, int rowIndex, int x, int y, int columnWidth,
    int rowHeight, int& hoverRow, int& hoverCore, TarnVector2T<float, false>& hoverPos, bool& hoverIsTotal,
    int& coreEnd, bool drawBars)
{
    GlFont& font = glst.font;
    const int n = row ? row->times.size() : table.numCores();
    if (n <= 0)
        return;
    const int top = y + rowIndex * rowHeight - 1;
    const int bottom = top + rowHeight;
    // Recognised by address, so the caller has to pass the table's own total row, not a copy.
    const bool isTotal = row == &table.totalRow();
    const QString name = QString::fromUtf8(row ? row->name.constData() : table.name(rowIndex).constData());
    for (int j = 0; j < n; ++j) {
        const int left = x + columnWidth * j;
        const int right = left + columnWidth;
        const float t = row ? row->times[j] : table.time(rowIndex, j);
        float refT = 0;
        const bool hasRef = table.hasReference(name, j, refT);
        // A cell of the total row is measured against the time of the whole table, other cells
        // against their core's time.
        const float den = isTotal ? table.totalTime() : table.totalTimeOfCore(j);
        const float refDen = isTotal ? table.totalRefTime() : table.totalRefTimeOfCore(j);
        // Without a reference the share is 0 and the division is skipped.
        const float refShare = hasRef ? refT / refDen : 0;
        const float share = t / den;
        // Bars of the total row start one row higher and so span two rows: with a row height of 20
        // they are 36 pixels high instead of 16.
        if (drawBars)
            drawPercentBar(V2(float(left + 2), float(top + 2 - (isTotal ? rowHeight : 0))),
                V2(float(right - 2), float(bottom - 2)), refShare, share, hasRef ? 7 : 1);
        // A cell with neither time nor reference is dimmed, so that the cells in use stand out.
        font.draw(V2(float(right - 4), float(bottom - 2)), "BR", "#@27" + fixed(t, 1) + "ms", false, true, -1,
            t == 0 && !hasRef ? 0.3f : 1);
        coreEnd = left + 72;
        const int mx = mouse.current.x, my = mouse.current.y;
        // The border pixels are left out, so neighbouring cells cannot both claim the pointer.
        if (top + 1 <= my && my <= bottom - 1 && left + 1 <= mx && mx <= right - 1) {
            perfHoverHasRef = hasRef;
            hoverRow = rowIndex;
            hoverCore = j;
            hoverPos = V2(float(left), float(top));
            hoverIsTotal = isTotal;
            perfHoverName = name;
            // The difference of the shares shifted by 1, not a quotient: 0.30 now against 0.25 in
            // the reference gives 1.05, which drawPerfInfo prints as 105.0%. A value of 1 means an
            // unchanged share.
            perfHoverGain = share - refShare + 1;
            if (hasRef)
                font.drawRect(V2(float(left), float(top)), V2(float(right), float(bottom)), 1, 7, 1);
        }
    }
}

// Fills the bar up to the reference share and marks the difference to the present share in colour.
// Between L = 101 and R = 201, a share of 0.5 against 0.25 fills to 126 and adds 25 pixels of red;
// 0.25 against 0.5 fills to 151 and lays green over 126 to 151. A share above 1 runs past the
// frame.
void GlViewer::drawPercentBar(V2 p1, V2 p2, float refShare, float share, int colour) const
{
    GlFont& font = glst.font;
    font.drawRect(p1, p2, 1, colour, 0.3f);
    p1 = p1 + V2(1, 1);
    const float L = p1.x, R = p2.x;
    // A share that is not a number (nothing over nothing) places its bar as 0.
    const auto place = [&](float s) {
        s = std::isnan(s) ? 0.0f : std::max(s, 0.0f);
        const float v = (1 - s) * L + s * R;
        // A time divided by zero gives an infinite share, which has no pixel position; it too
        // falls back to the left edge.
        return std::isfinite(v) ? int(std::lround(v)) : int(L);
    };
    const int xs = place(share);
    const int xr = place(refShare);
    const int e = std::max(int(L), xr);
    font.fillRect(p1, V2(float(e), p2.y), 7, 0.5f);
    const int d = xs - xr;
    const int y = int(p1.y), hgt = int(p2.y - p1.y);
    if (d < 0)
        font.fillRectRGB(QRect(e + d, y, -d, hgt), 0x00FF00, 1);
    else if (d >= 2)
        font.fillRectRGB(QRect(e, y, d, hgt), colour == 1 ? 0x7F7F7F : 0xFF0000, 1);
}

void GlViewer::drawPerfInfo(PerfTable& table, const QString& name, int row, int core, V2 pos, float gain, bool isTotal)
{
    GlFont& font = glst.font;
    // The two summary rows have no index of their own in the table, so they are recognised by name
    // and read from their row objects.
    const PerfTableRow* line = name == "TOTAL:" ? &table.totalRow() : name == "IDLE:" ? &table.idleRow() : nullptr;
    // The side changes just near the ends: with 10 rows, rows 0 to 3 put the box below the cell,
    // rows from 9 on above it. Rows 4 to 8 keep the last side, so the box does not jump while the
    // pointer moves through the middle.
    if (row < 4 || row > table.numRows() - 2)
        perfInfoBelow = row < 4;
    const float boxY = perfInfoBelow ? pos.y + 26 : pos.y - 70;
    float t = 0;
    if (line)
        t = core >= 0 && core < line->times.size() ? line->times[core] : 0;
    else
        t = table.time(row, core);
    // The same denominators as in drawRow, so that the times shown match the shares behind the
    // gain.
    const float den = isTotal ? table.totalTime() : table.totalTimeOfCore(core);
    const float refDen = isTotal ? table.totalRefTime() : table.totalRefTimeOfCore(core);
    float refT = t;
    table.hasReference(name, core, refT);
    const int x1 = int(pos.x - 10), y1 = int(boxY - 10);
    font.fillRect(QRect(QPoint(x1, y1), QPoint(x1 + 179, y1 + 69)), 0, 0.9f);
    font.drawRect(V2(float(x1 + 1), float(y1)), V2(float(x1 + 178), float(y1 + 68)), 1, 7, 0.4f);
    // Within one percent of 1 the gain counts as unchanged and gets the neutral 7: 1.05 takes 4,
    // 0.95 takes 3 and 1.005 takes 7. The digit is put into the markup of both the label and the
    // value, so they match.
    const int g = double(gain) > 1.01 ? 4 : double(gain) < 0.99 ? 3 : 7;
    const QString digit = QString::number(g);
    const QString labels[3] = {"Ref:", "Act:", "Gain: #@2" + digit};
    const QString values[3] = {"#@27" + fixed(refT, 3) + " / " + fixed(refDen, 3) + "ms",
        "#@27" + fixed(t, 3) + " / " + fixed(den, 3) + "ms", "#@2" + digit + fixed(gain * 100, 1) + "%"};
    for (int i = 0; i < 3; ++i) {
        const float y = boxY + 16 * i;
        font.draw(V2(pos.x, y), "TL", labels[i], false, true, -1, 1);
        font.draw(V2(pos.x + 160, y), "TR", values[i], false, true, -1, 1);
    }
}
