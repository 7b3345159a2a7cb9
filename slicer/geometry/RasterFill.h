#pragma once
// The lookup tables and helpers of the multisample polygon fill (Plane8::fromSegs3 and fromSegs2).
//
// Counter tables: index (mark byte << 4) | (counter & 15), the counter clamped to -8..7; entry low
// nibble = covered sub-samples of one 4-sample sub-row, high nibble = net counter change (signed).
// XOR table: index (state << 16) | 16-bit pixel word; entry low nibble = new inside state of the four
// sub-rows, high nibble = min(covered sub-samples, 15).
//
// The tables are built once per process, under a once-only guard, on the first fill of their kind.

extern unsigned char ms4x4NonZeroTable[4096];
extern unsigned char ms4x4PositiveTable[4096];
extern bool ms4x4TablesInitialized;
extern unsigned char ms4x4XorTable[16 * 65536];
extern bool ms4x4XorTableInitialized;

void _initMs4x4Table(bool nonZero, unsigned char (&table)[4096]);
void initMs4x4Tables();
void initMs4x4XorTable();

// Sets one crossing mark at sub-sample (x, y) into one 32-bit word per pixel, w pixels per row; sign 0
// is +1 and 1 is -1. A taken position moves the mark one sub-column to the left, and a mark that would
// move left of sub-column 0 of the row is dropped. The caller keeps 0 <= x < 4w and y inside the rows.
void put4x4Pix(unsigned int* marks, int w, int x, int y, int sign);
