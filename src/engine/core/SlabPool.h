#pragma once
// Small objects of one size class carved in order out of shared slabs. A big scene's components then
// sit side by side in creation order (which is tree order for built content), so the frame's walk
// over them streams through a few pages instead of missing the TLB on every heap object.
#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class SlabPool {
public:
    static constexpr std::size_t kGranule = 16;       // every size class is a multiple of this
    static constexpr std::size_t kLargest = 512;      // bigger objects go to the general heap
    static constexpr std::size_t kFirstSlab = 4096;   // a class's first slab; each next one doubles
    static constexpr std::size_t kLargestSlab = 256 * 1024;

    SlabPool() = default;
    SlabPool(const SlabPool&) = delete;
    SlabPool& operator=(const SlabPool&) = delete;
    ~SlabPool() = default;

    // Aligned to kGranule. Throws std::bad_alloc like operator new.
    [[nodiscard]] void* Allocate(std::size_t size);
    // `size` is the one given to Allocate. A freed block is reused first by the next of its class.
    void Free(void* block, std::size_t size) noexcept;

    // Bytes taken from the heap for slabs so far (they are kept for reuse, never given back).
    [[nodiscard]] std::size_t ReservedBytes() const;

    // The pool components are made in, for the whole process. Built on first use and never torn
    // down, so components owned by objects that outlive main's statics can still be freed.
    static SlabPool& ForComponents();

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct SizeClass {
        FreeBlock* freeList = nullptr;
        std::byte* cursor = nullptr;  // the unused tail of the newest slab
        std::byte* end = nullptr;
        std::size_t nextSlabBytes = kFirstSlab;
    };
    static constexpr std::size_t kClassCount = kLargest / kGranule;

    void* Carve(SizeClass& sizeClass, std::size_t blockBytes);

    mutable std::mutex mutex_;  // components may be made on a loading thread
    std::array<SizeClass, kClassCount> classes_{};
    std::vector<std::unique_ptr<std::byte[]>> slabs_;
    std::size_t reservedBytes_ = 0;
};

}  // namespace engine
