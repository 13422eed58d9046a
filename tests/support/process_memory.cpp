#include "support/process_memory.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace analyzer::test {

namespace {

struct Range {
    uintptr_t start = 0;
    uintptr_t end = 0;
};

std::vector<Range> WritableAnonymousRanges() {
    std::vector<Range> ranges;
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr) {
        return ranges;
    }
    char line[4096];
    while (std::fgets(line, sizeof line, maps) != nullptr) {
        unsigned long start = 0;
        unsigned long end = 0;
        char perms[8] = {};
        unsigned long offset = 0;
        char device[16] = {};
        unsigned long inode = 1;
        int consumed = 0;
        if (std::sscanf(line, "%lx-%lx %7s %lx %15s %lu %n", &start, &end, perms, &offset, device,
                        &inode, &consumed) < 6) {
            continue;
        }
        std::string name = line + consumed;
        while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) {
            name.pop_back();
        }
        const bool writable = perms[0] == 'r' && perms[1] == 'w' && perms[3] == 'p';
        const bool fileBacked = inode != 0 || (!name.empty() && name[0] == '/');
        const bool special = name == "[vvar]" || name == "[vsyscall]" || name == "[vdso]";
        constexpr unsigned long Huge = 1ul << 30;
        if (writable && !fileBacked && !special && end - start < Huge) {
            ranges.push_back({start, end});
        }
    }
    std::fclose(maps);
    return ranges;
}

} // namespace

MaskedBytes MaskedBytes::Of(const std::vector<uint8_t>& clear) {
    MaskedBytes bytes;
    for (const uint8_t b : clear) {
        bytes.masked.push_back(static_cast<uint8_t>(b ^ Mask));
    }
    return bytes;
}

std::vector<uintptr_t> FindInProcessMemory(const MaskedBytes& bytes) {
    std::vector<uintptr_t> found;
    const std::vector<uint8_t>& needle = bytes.masked;
    if (needle.empty()) {
        return found;
    }
    const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (mem < 0) {
        return found;
    }
    constexpr size_t Chunk = 1 << 20;
    std::vector<uint8_t> buffer(Chunk + needle.size());
    for (const Range& range : WritableAnonymousRanges()) {
        for (uintptr_t at = range.start; at < range.end; at += Chunk) {
            const size_t want = std::min<uintptr_t>(Chunk + needle.size() - 1, range.end - at);
            const ssize_t got = ::pread(mem, buffer.data(), want, static_cast<off_t>(at));
            if (got <= 0) {
                continue;
            }
            const auto size = static_cast<size_t>(got);
            for (size_t i = 0; i + needle.size() <= size && i < Chunk; ++i) {
                size_t k = 0;
                while (k < needle.size() &&
                       static_cast<uint8_t>(buffer[i + k] ^ MaskedBytes::Mask) == needle[k]) {
                    ++k;
                }
                if (k == needle.size()) {
                    found.push_back(at + i);
                }
            }
        }
    }
    // The buffer saw what it read: nothing of it stays behind either.
    std::memset(buffer.data(), 0, buffer.size());
    ::close(mem);
    return found;
}

} // namespace analyzer::test
