/*
 * Keeps game calls on the main thread in two ways. OnMainThread refuses a call made elsewhere and
 * tells a replaceable handler, while MainThreadRelay carries work from other threads to the
 * main-thread queue. Closing the relay cancels work that has not yet run.
 */
#include "bridge/MainThread.h"

#include <cstdlib>
#include <mutex>
#include <utility>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"

namespace quorvin {

namespace {

void DefaultViolation(std::string_view /*entryPoint*/) {
#ifndef NDEBUG
    // Debug builds stop at the faulty call. With NDEBUG defined nothing happens here, and the
    // caller just gets false.
    std::abort();
#endif
}

struct ViolationState {
    std::mutex mutex;
    ThreadViolationHandler handler;
};

ViolationState& Violations() {
    static ViolationState state;
    return state;
}

}  // namespace

bool OnMainThread(const engine::World& world, std::string_view entryPoint) {
    if (world.IsMainThread()) return true;
    engine::Log::Error(std::string(entryPoint) + " was called off the main thread; the call is dropped");
    ThreadViolationHandler handler;
    {
        // The handler is copied under the lock and called after its release, so it may itself call
        // SetThreadViolationHandler without deadlock.
        std::lock_guard lock(Violations().mutex);
        handler = Violations().handler;
    }
    if (handler) {
        handler(entryPoint);
    } else {
        DefaultViolation(entryPoint);
    }
    return false;
}

// Returns the previous handler so that a caller can put it back; an empty one restores the default
// behaviour.
ThreadViolationHandler SetThreadViolationHandler(ThreadViolationHandler handler) {
    std::lock_guard lock(Violations().mutex);
    return std::exchange(Violations().handler, std::move(handler));
}

// Shared by the relay, its posters and the queued work, so the flag can still be read after the
// relay is destroyed. The queue is not owned.
struct MainThreadRelay::Poster::Shared {
    engine::MainThreadQueue* queue = nullptr;
    bool open = true;  // main thread only: written by Close, read by the posted work
};

MainThreadRelay::MainThreadRelay(engine::MainThreadQueue& queue) : shared_(std::make_shared<Poster::Shared>()) {
    shared_->queue = &queue;
}

MainThreadRelay::~MainThreadRelay() { Close(); }

void MainThreadRelay::Close() {
    if (shared_) shared_->open = false;
}

void MainThreadRelay::Poster::operator()(std::function<void()> work) const {
    if (!shared_) return;
    // The flag is tested when the work runs, not when it is posted, so a Close in between still
    // cancels it.
    shared_->queue->Post([shared = shared_, work = std::move(work)] {
        if (shared->open) work();
    });
}

}  // namespace quorvin
