/*
 * Serves small blocks from per-class free lists backed by growing slabs, and passes larger
 * requests to the general heap. Allocate takes a freed block first and otherwise has Carve cut the
 * next one from the class's current slab. Free derives the class from the size again, so both
 * calls must be given the same size. One mutex guards all classes.
 */
#include "engine/core/SlabPool.h"

#include <algorithm>
#include <new>

namespace engine {

namespace {
// For example, 40 bytes with granule 16 become 55 / 16 * 16 = 48, which is class index 2.
constexpr std::size_t RoundUp(std::size_t size, std::size_t granule) { return (size + granule - 1) / granule * granule; }
}  // namespace

void* SlabPool::Allocate(std::size_t size) {
    if (size > kLargest) return ::operator new(size);
    const std::size_t blockBytes = RoundUp(std::max<std::size_t>(size, 1), kGranule);
    const std::lock_guard lock(mutex_);
    SizeClass& sizeClass = classes_[blockBytes / kGranule - 1];
    if (FreeBlock* reused = sizeClass.freeList) {
        sizeClass.freeList = reused->next;
        return reused;
    }
    return Carve(sizeClass, blockBytes);
}

// The caller must already hold mutex_.
void* SlabPool::Carve(SizeClass& sizeClass, std::size_t blockBytes) {
    if (sizeClass.cursor == nullptr || static_cast<std::size_t>(sizeClass.end - sizeClass.cursor) < blockBytes) {
        // The old slab's tail (less than one block) is left unused.
        const std::size_t slabBytes = std::max(sizeClass.nextSlabBytes, blockBytes);
        // Makes room first, so push_back cannot throw once cursor and end point into the new slab.
        slabs_.reserve(slabs_.size() + 1);
        std::unique_ptr<std::byte[]> slab(new std::byte[slabBytes]);  // left unset: blocks are written when used
        sizeClass.cursor = slab.get();
        sizeClass.end = slab.get() + slabBytes;
        slabs_.push_back(std::move(slab));
        reservedBytes_ += slabBytes;
        sizeClass.nextSlabBytes = std::min(sizeClass.nextSlabBytes * 2, kLargestSlab);
    }
    void* block = sizeClass.cursor;
    sizeClass.cursor += blockBytes;
    return block;
}

void SlabPool::Free(void* block, std::size_t size) noexcept {
    if (block == nullptr) return;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t blockBytes = RoundUp(std::max<std::size_t>(size, 1), kGranule);
    const std::lock_guard lock(mutex_);
    SizeClass& sizeClass = classes_[blockBytes / kGranule - 1];
    // The link lives in the freed block itself, overwriting its first bytes.
    auto* freed = ::new (block) FreeBlock{sizeClass.freeList};
    sizeClass.freeList = freed;
}

std::size_t SlabPool::ReservedBytes() const {
    const std::lock_guard lock(mutex_);
    return reservedBytes_;
}

SlabPool& SlabPool::ForComponents() {
    // Only the pointer is static, so no destructor runs for the pool at exit.
    static SlabPool* const pool = new SlabPool();
    return *pool;
}

}  // namespace engine
