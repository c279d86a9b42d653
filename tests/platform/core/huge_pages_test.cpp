/*
 * Checks that a heap reserve is made of whole 2 MB pages flagged for huge pages, and that malloc
 * then serves a big block from it. The kernel's view comes from /proc/self/smaps, and the program
 * break from sbrk(0) shows whether the heap grew or shrank.
 */
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/huge_pages.h"

namespace {

// The kernel's flags of the mapping holding `addr` ("hg": asked for 2 MB pages); empty when none holds it.
std::string VmFlagsAt(std::uintptr_t addr) {
    std::FILE* f = std::fopen("/proc/self/smaps", "r");
    if (!f) return {};
    std::string flags;
    bool inside = false;
    char line[1024];
    while (std::fgets(line, sizeof line, f)) {
        unsigned long a = 0, b = 0;
        char c = 0;
        // Only a mapping's header line yields all three fields; "AnonHugePages:" stops after its
        // hex digit A, so the last range stays in force. The end address is exclusive.
        if (std::sscanf(line, "%lx-%lx %c", &a, &b, &c) == 3) {
            inside = addr >= a && addr < b;
            continue;
        }
        if (inside && std::strncmp(line, "VmFlags:", 8) == 0) flags = line + 8;
    }
    std::fclose(f);
    return flags;
}

TEST(HugePagesTest, TheHeapGrowsAtOnceOnTwoMegabytePagesAndKeepsBigBlocks) {
    const auto r = engine::HugePages::ReserveHeap(std::size_t{16} << 20);
    if (!engine::HugePages::kOwnHeap) {
        EXPECT_EQ(r.bytes, 0u) << "a sanitizer's heap is left alone";
        return;
    }
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    ASSERT_GE(r.bytes, std::size_t{12} << 20);
    EXPECT_LE(r.bytes, std::size_t{16} << 20);
    EXPECT_EQ(r.start % kHuge, 0u);
    EXPECT_EQ(r.bytes % kHuge, 0u);
    // The leading space makes "hg" match as a whole flag, even the first one after the colon.
    EXPECT_NE(VmFlagsAt(r.start).find(" hg"), std::string::npos) << VmFlagsAt(r.start);
    EXPECT_NE(VmFlagsAt(r.start + r.bytes - 1).find(" hg"), std::string::npos);

    // a block far above the usual 128 KB mapping size comes from the reserve, and freeing
    // it hands nothing back
    const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
    void* big = std::malloc(std::size_t{4} << 20);
    ASSERT_NE(big, nullptr);
    const auto at = reinterpret_cast<std::uintptr_t>(big);
    // The block may begin in free heap just below the aligned start.
    EXPECT_GE(at, r.start - kHuge);
    EXPECT_LT(at, r.start + r.bytes);
    std::memset(big, 1, std::size_t{4} << 20);
    std::free(big);
    // An unchanged break shows that malloc needed no growth and free trimmed nothing.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(sbrk(0)), top);
}

TEST(HugePagesTest, ASmallRequestChangesNothing) {
    const auto top = sbrk(0);
    const auto r = engine::HugePages::ReserveHeap(std::size_t{1} << 20);
    EXPECT_EQ(r.bytes, 0u);
    EXPECT_EQ(sbrk(0), top);
}

} // namespace
