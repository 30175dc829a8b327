// Copying the short pieces that texts and documents are built from: star and
// palace names, marks, keys. A call to memcpy for each piece of a few bytes
// costs more than the copy, so pieces of up to 64 bytes are moved as a few
// overlapping words; longer ones go to memcpy.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace ziwei {

// Copies `s` to `to`, which has room for it; returns the end of the copy.
inline char* CopyShort(char* to, std::string_view s)
{
    const char* from = s.data();
    const std::size_t n = s.size();
    if (n >= 8 && n <= 16) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n < 4) {
        for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    } else if (n <= 32) {
        std::memcpy(to, from, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n <= 64) {
        std::memcpy(to, from, 16);
        std::memcpy(to + 16, from + 16, 16);
        std::memcpy(to + n - 32, from + n - 32, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else {
        std::memcpy(to, from, n);
    }
    return to + n;
}

}  // namespace ziwei
