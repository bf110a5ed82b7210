/*
 * Implements what components share: their memory, switching them on and off, and running
 * sequences. The work is handed to the pool, the world and the world's scheduler, reached through
 * the owning node.
 */
#include "engine/core/Component.h"

#include "engine/core/Fields.h"
#include "engine/core/Node.h"
#include "engine/core/SlabPool.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Under AddressSanitizer every component gets its own heap block, so a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif
}  // namespace

void* Component::operator new(std::size_t size) {
    if constexpr (kPooled) return SlabPool::ForComponents().Allocate(size);
    return ::operator new(size);
}

// The destructor is virtual, so deleting through a base pointer passes the size of the real type,
// the same size that Allocate was given.
void Component::operator delete(void* block, std::size_t size) noexcept {
    if constexpr (kPooled) {
        SlabPool::ForComponents().Free(block, size);
    } else {
        ::operator delete(block);
    }
}

World& Component::world() const { return node_->world(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Comes before the flag changes, so the world is told while the component still has its old
    // state.
    node_->world().NoteCallableChange(*this);
    enabled_ = enabled;
    // The flag is kept in either case, but hooks wait while the node is inactive.
    if (destroyed_ || !node_->activeInHierarchy()) return;
    World& w = node_->world();
    if (enabled) {
        w.AwakeAndEnable(*this);
    } else {
        w.Disable(*this);
    }
}

void Component::Fields(FieldList& /*fields*/) {}

SequenceHandle Component::StartSequence(Sequence sequence) {
    World& w = world();
    const std::uint64_t id = w.sequences().Start(this, std::move(sequence), w.time(), w.frameCount());
    return SequenceHandle(&w.sequences(), id);
}

void Component::StopAllSequences() { world().sequences().StopAll(this); }

// Clearing the id makes a second call do nothing.
void SequenceHandle::Stop() {
    if (scheduler_ != nullptr && id_ != 0) scheduler_->Stop(id_);
    id_ = 0;
}

bool SequenceHandle::IsRunning() const { return scheduler_ != nullptr && id_ != 0 && scheduler_->IsRunning(id_); }

}  // namespace engine
