#include "python/row_memory.h"

#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace ziwei::python {

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;

}  // namespace

void FreeRowMemory::operator()(std::byte* memory) const { std::free(memory); }

RowMemory AllocateRowMemory(std::size_t bytes)
{
    void* memory = nullptr;
    if (bytes >= HugePage) {
        const std::size_t size = (bytes + HugePage - 1) / HugePage * HugePage;
        memory = std::aligned_alloc(HugePage, size);
#ifdef MADV_HUGEPAGE
        // Advice only: where huge pages are not to be had, the memory is mapped as usual.
        if (memory != nullptr) madvise(memory, size, MADV_HUGEPAGE);
#endif
    } else {
        memory = std::malloc(bytes == 0 ? 1 : bytes);
    }
    if (memory == nullptr) throw std::bad_alloc();
    return RowMemory(static_cast<std::byte*>(memory));
}

}  // namespace ziwei::python
