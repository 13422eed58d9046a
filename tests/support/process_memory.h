#pragma once

#include <cstdint>
#include <vector>

namespace analyzer::test {

// Bytes to look for in the process's own memory, kept masked (each byte XOR Mask) so that the
// search itself never holds them in clear.
struct MaskedBytes {
    static constexpr uint8_t Mask = 0xA5;
    std::vector<uint8_t> masked;

    static MaskedBytes Of(const std::vector<uint8_t>& clear);
};

// Where a search of the process's memory found the bytes: the address of each match, none when
// they are nowhere. Searched: the heap and every other private writable mapping that is no
// file's (thread stacks and Qt's and the allocator's own areas among them), as /proc/self/maps
// lists them, read through /proc/self/mem; mappings of a gigabyte and more (a sanitizer's
// shadow memory) are left out.
std::vector<uintptr_t> FindInProcessMemory(const MaskedBytes& bytes);

} // namespace analyzer::test
