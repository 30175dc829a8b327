// Memory for the rows of a frame: its columns and its requests' cells. A
// frame writes tens of megabytes at once, and mapping them 4 KB at a time
// can take longer than charting them (on virtual machines a page fault is
// dear); so memory of 2 MB or more is asked of the system in huge pages,
// where it gives them.
#pragma once

#include <cstddef>
#include <memory>

namespace ziwei::python {

struct FreeRowMemory {
    void operator()(std::byte* memory) const;
};
using RowMemory = std::unique_ptr<std::byte[], FreeRowMemory>;

// At least `bytes` bytes, aligned for any value, not yet written.
RowMemory AllocateRowMemory(std::size_t bytes);

// An allocator of row memory, for vectors of many rows.
template <class T>
struct RowAllocator {
    using value_type = T;

    RowAllocator() = default;
    template <class U>
    RowAllocator(const RowAllocator<U>&)  // NOLINT(google-explicit-constructor): allocators convert implicitly
    {}

    T* allocate(std::size_t n) { return reinterpret_cast<T*>(AllocateRowMemory(n * sizeof(T)).release()); }
    void deallocate(T* values, std::size_t) { FreeRowMemory{}(reinterpret_cast<std::byte*>(values)); }
    friend bool operator==(const RowAllocator&, const RowAllocator&) = default;
};

}  // namespace ziwei::python
