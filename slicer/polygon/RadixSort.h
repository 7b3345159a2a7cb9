#pragma once
// Stable counting sort of records by an unsigned key, digit after digit (11 bits each, lowest first): for
// the large arrays of one layer that are sorted once and read in order, where a comparison sort spent most
// of its time in mispredicted branches and cache misses. Records with equal keys keep their order, so a
// sort by (key, position) gives what a comparison sort of such pairs gives.
//
// spare and count are working storage the caller keeps between calls; the sorted records end in items.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <typename T, typename Alloc, typename KeyOf>
void radixSortStable(
    std::vector<T, Alloc>& items, std::vector<T, Alloc>& spare, std::vector<size_t>& count, int keyBits, KeyOf keyOf)
{
    const size_t n = items.size();
    if (n < 2)
        return;
    constexpr int digitBits = 11;
    constexpr size_t buckets = size_t(1) << digitBits;
    const int digits = (keyBits + digitBits - 1) / digitBits;
    count.assign(size_t(digits) * buckets, 0);
    for (const T& x : items) {
        const uint64_t k = keyOf(x);
        for (int d = 0; d < digits; ++d)
            ++count[size_t(d) * buckets + ((k >> (d * digitBits)) & (buckets - 1))];
    }
    spare.resize(n);
    T* from = items.data();
    T* to = spare.data();
    for (int d = 0; d < digits; ++d) {
        size_t* c = count.data() + size_t(d) * buckets;
        const int shift = d * digitBits;
        if (c[(keyOf(from[0]) >> shift) & (buckets - 1)] == n)
            continue; // one digit for all: the pass would copy them in order
        size_t at = 0;
        for (size_t b = 0; b < buckets; ++b) {
            const size_t m = c[b];
            c[b] = at;
            at += m;
        }
        for (size_t i = 0; i < n; ++i)
            to[c[(keyOf(from[i]) >> shift) & (buckets - 1)]++] = from[i];
        std::swap(from, to);
    }
    if (from != items.data())
        items.swap(spare);
}
