#pragma once
// A list whose elements keep their addresses: each element is allocated on its own and the list
// holds the pointers. Stripes, joints and polygons live in such lists because grids, references and
// polygons point at them while the lists grow, shrink and are sorted.

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

template <typename T> class StableList
{
public:
    StableList() = default;
    ~StableList() { clear(); }
    StableList(const StableList&) = delete;
    StableList& operator=(const StableList&) = delete;
    StableList(StableList&& o) noexcept
        : items_(std::move(o.items_))
    {
        o.items_.clear();
    }
    StableList& operator=(StableList&& o) noexcept
    {
        if (this != &o) {
            clear();
            items_ = std::move(o.items_);
            o.items_.clear();
        }
        return *this;
    }

    int count() const { return int(items_.size()); }
    int size() const { return int(items_.size()); }
    bool isEmpty() const { return items_.empty(); }
    void reserve(int n) { items_.reserve(size_t(n)); }
    size_t capacity() const { return items_.capacity(); }

    T& operator[](int i) { return *items_[size_t(i)]; }
    const T& operator[](int i) const { return *items_[size_t(i)]; }
    T* ptr(int i) const { return items_[size_t(i)]; }
    T& first() { return *items_.front(); }
    T& last() { return *items_.back(); }
    const T& last() const { return *items_.back(); }

    // The element array itself: sorting it reorders the list without moving any element.
    T** data() { return items_.data(); }

    T& append(const T& v) { return adopt(std::make_unique<T>(v)); }
    T& append(T&& v) { return adopt(std::make_unique<T>(std::move(v))); }
    T& appendNew() { return adopt(std::make_unique<T>()); }

    void removeAt(int i)
    {
        T* p = items_[size_t(i)];
        items_.erase(items_.begin() + i);
        delete p;
    }
    void removeLast() { removeAt(count() - 1); }
    // Puts the last element into slot i and destroys the element that was there (O(1), reorders).
    void replaceByLast(int i)
    {
        T* p = items_[size_t(i)];
        items_[size_t(i)] = items_.back();
        items_.pop_back();
        delete p;
    }
    void swapItemsAt(int i, int j) { std::swap(items_[size_t(i)], items_[size_t(j)]); }
    int indexOf(const T* p) const
    {
        auto it = std::find(items_.begin(), items_.end(), p);
        return it == items_.end() ? -1 : int(it - items_.begin());
    }
    void clear()
    {
        for (T* p : items_)
            delete p;
        items_.clear();
    }

    class iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = T*;
        using reference = T&;
        explicit iterator(typename std::vector<T*>::const_iterator it)
            : it_(it)
        {
        }
        T& operator*() const { return **it_; }
        T* operator->() const { return *it_; }
        iterator& operator++()
        {
            ++it_;
            return *this;
        }
        bool operator!=(const iterator& o) const { return it_ != o.it_; }
        bool operator==(const iterator& o) const { return it_ == o.it_; }

    private:
        typename std::vector<T*>::const_iterator it_;
    };
    iterator begin() const { return iterator(items_.begin()); }
    iterator end() const { return iterator(items_.end()); }

private:
    T& adopt(std::unique_ptr<T> p)
    {
        items_.push_back(p.get());
        return *p.release();
    }

    std::vector<T*> items_;
};

// In-place quicksort of a[lo..hi] (both included) with the middle element as pivot. less is a strict
// comparison; the scans stop on the element the other scan left behind, so no index leaves the
// range even when less is not an order (floats that are NaN), and the recursion goes into the
// smaller part only, so its depth stays logarithmic.
template <typename T, typename Less> void quickSortRange(T* a, int lo, int hi, Less less)
{
    while (lo < hi) {
        int i = lo, j = hi;
        const T pivot = a[lo + (hi - lo) / 2];
        while (i <= j) {
            while (less(a[i], pivot))
                ++i;
            while (less(pivot, a[j]))
                --j;
            if (i <= j) {
                std::swap(a[i], a[j]);
                ++i;
                --j;
            }
        }
        if (j - lo < hi - i) {
            if (lo < j)
                quickSortRange(a, lo, j, less);
            lo = i;
        } else {
            if (i < hi)
                quickSortRange(a, i, hi, less);
            hi = j;
        }
    }
}
