#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

// Reading a preset of megabytes fills buffers of tens of megabytes that the
// program has not touched before. The system gives memory one page of 4 KiB
// at a time, each on first touch, which costs more than the reading itself
// (much more in a virtual machine). Linux gives pages of 2 MiB where it is
// asked to, 512 times fewer.

inline constexpr std::size_t LargePageSize = std::size_t(2) << 20;

// An address or a size rounded up to a whole number of large pages.
constexpr std::uintptr_t RoundUpToLargePage(std::uintptr_t value)
{
    return (value + LargePageSize - 1) & ~(LargePageSize - 1);
}

// Asks for large pages in the whole pages of 2 MiB within a block that is
// allocated but not yet touched. Nothing where the system has no such pages.
inline void AdviseLargePages([[maybe_unused]] void* data, [[maybe_unused]] std::size_t size)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const std::uintptr_t begin = RoundUpToLargePage(reinterpret_cast<std::uintptr_t>(data));
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(LargePageSize - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

// An allocator for containers that grow large: blocks of 2 MiB and more are
// mapped apart, on a 2 MiB boundary, with large pages, and go back to the
// system when freed; smaller ones come from the ordinary heap.
template <typename T>
class LargePageAllocator
{
public:
    using value_type = T;

    LargePageAllocator() = default;
    template <typename U>
    LargePageAllocator(const LargePageAllocator<U>&) noexcept
    {}

    T* allocate(std::size_t n)
    {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= LargePageSize) {
            // Mapped one large page more than needed, so that the block can
            // start on a boundary; what lies before and after goes back.
            const std::size_t size = RoundUpToLargePage(bytes);
            void* mapped = mmap(nullptr, size + LargePageSize, PROT_READ | PROT_WRITE,
                                MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (mapped == MAP_FAILED)
                throw std::bad_alloc();
            const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(mapped);
            const std::uintptr_t aligned = RoundUpToLargePage(start);
            if (aligned > start)
                munmap(mapped, aligned - start);
            if (const std::size_t after = start + size + LargePageSize - (aligned + size))
                munmap(reinterpret_cast<void*>(aligned + size), after);
            madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
            return reinterpret_cast<T*>(aligned);
        }
#endif
        return std::allocator<T>().allocate(n);
    }

    void deallocate(T* block, std::size_t n) noexcept
    {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= LargePageSize) {
            munmap(block, RoundUpToLargePage(bytes));
            return;
        }
#endif
        std::allocator<T>().deallocate(block, n);
    }

    friend bool operator==(const LargePageAllocator&, const LargePageAllocator&) { return true; }
};
