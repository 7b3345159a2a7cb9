#pragma once
// Small value helpers: alignment, text comparison, packed colours, bit counts, the duration text of the
// G-code preview, plain records as byte arrays, and the program's own pseudo-random generator.
//
// Packed colours use the QRgb layout: blue in bits 0-7, green 8-15, red 16-23, alpha 24-31.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdint>

class QTime;

// The smallest multiple of step (positive) that is at least value, for value >= 0; a negative value moves
// toward zero (alignUp(-9, 8) is 0).
int alignUp(int value, int step);

// The pointer rounded up to the next multiple of 16 bytes; unchanged when already aligned.
template <class T> T* alignUp16(T* p)
{
    return reinterpret_cast<T*>((reinterpret_cast<std::uintptr_t>(p) + 15) & ~std::uintptr_t(15));
}

int modulo3_8bit(int value); // value mod 3 for value in 0..255, without a division

// i mod n in 0..n-1 for any i (n > 0): an index into a closed loop of n items.
inline int wrapIndex(int i, int n) { return ((i % n) + n) % n; }

int cmp(const QString& a, const QString& b); // three-way comparison ignoring case
bool sameText(const QString& a, const QString& b); // equal when case is ignored

// Channel-wise blend (a * (256 - t) + b * t) >> 8 with t in 0..256. rgbLerp leaves alpha 0.
quint32 rgbLerp(quint32 a, quint32 b, unsigned t);
quint32 rgbaLerp(quint32 a, quint32 b, unsigned t);
int rgbSAD(int a, int b); // sum of absolute red, green and blue differences, 0..765

int countBits(int value); // set bits of the 32-bit pattern: -1 gives 32

// "H:mm:ss", preceded by "<days> days, " from one day on. Negative durations wrap back from midnight.
QString secondsToStr(float seconds);
// A time of day as the interface language writes it: for English (or no language) on the 12-hour clock,
// "3:07 pm", the hour 1 to 12 without a leading zero and the minutes always two digits; for any other
// language id ("de", "ru", ...) in that language's own short clock format ("15:07"). An invalid time gives an
// empty string.
QString clockTimeToStr(const QTime& time, const QString& languageId = QString());

// A byte array over [begin, end) that does not copy: the memory must outlive the array unchanged.
QByteArray toByteArray(const void* begin, const void* end);
// Copies bytes into [begin, end); raises "strToData() size mismatch error." when the sizes differ.
void strToData(const QByteArray& bytes, void* begin, void* end);

// ---- Pseudo-random numbers ----
// The sequence is the same in every run: nothing reseeds it unless randomize() is called.
extern quint32 randSeed; // 0 at program start
extern quint32 dayRandomBase; // 0; nothing sets it, so dayRandom() always gives 0

quint32 nextRandom(quint32 state); // state * 134775813 + 1
quint32 random(quint32 n); // advances randSeed; a value in 0..n-1 (0 when n is 0)
quint32 randomize(); // seeds randSeed from the clock and returns it
quint32 randomize(quint32& state); // the same clock value into state; randSeed untouched
quint32 dayRandom(quint32 n); // dayRandomBase mod n, n >= 1
