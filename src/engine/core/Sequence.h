#pragma once
// Timed sequences: coroutines owned by a component and resumed by the world's scheduler.
//   engine::Sequence Blink() { Show(); co_await engine::Wait(0.5f); Hide(); }
//   auto handle = StartSequence(Blink());
// A sequence can await another as a child: co_await engine::Run(Slide()); the child's first step runs
// at once and the parent goes on in the same phase as the child ends.
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

class World;
class SequenceScheduler;

// What a suspended sequence waits for; the scheduler reads it when the sequence yields.
struct WaitRequest {
    float seconds = 0.0f;
};

class Sequence {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    // An ending child hands control straight back to the parent that awaits it.
    struct FinalStep {
        [[nodiscard]] bool await_ready() const noexcept { return false; }
#if ENGINE_CORO_SYMMETRIC_TRANSFER
        coro::coroutine_handle<> await_suspend(Handle ending) const noexcept;
#else
        void await_suspend(Handle ending) const noexcept;
#endif
        void await_resume() const noexcept {}
    };

    struct promise_type {
        WaitRequest pending{};  // on the root: what the innermost running child waits for
        bool waiting = false;
        std::exception_ptr error;
        promise_type* root = nullptr;  // null for a sequence that nobody awaits
        Handle innermost{};            // on the root: the child the scheduler resumes, null for the root itself
        Handle continuation{};         // on a child: the parent awaiting it

        [[nodiscard]] promise_type& Root() { return root != nullptr ? *root : *this; }
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalStep final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Sequence() = default;
    explicit Sequence(Handle handle) : handle_(handle) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    [[nodiscard]] Handle Release() { return std::exchange(handle_, {}); }
    [[nodiscard]] bool Valid() const { return static_cast<bool>(handle_); }

private:
    friend class Run;
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

#if ENGINE_CORO_SYMMETRIC_TRANSFER
inline coro::coroutine_handle<> Sequence::FinalStep::await_suspend(Handle ending) const noexcept {
    promise_type& promise = ending.promise();
    if (!promise.continuation) return coro::noop_coroutine();
    promise_type& root = promise.Root();
    const Handle parent = promise.continuation;
    root.innermost = &parent.promise() == &root ? Handle{} : parent;
    return parent;
}
#else
inline void Sequence::FinalStep::await_suspend(Handle ending) const noexcept {
    promise_type& promise = ending.promise();
    if (!promise.continuation) return;
    promise_type& root = promise.Root();
    Handle parent = promise.continuation;
    root.innermost = &parent.promise() == &root ? Handle{} : parent;
    // The parent may destroy this frame: nothing of it is touched after the resume.
    parent.resume();
}
#endif

// co_await Run(child): runs a child sequence inside this one. The child belongs to the same running
// sequence: stopping the parent, or destroying its component, ends the child too (its frame is owned
// here). An error in the child ends the parent as well.
class Run {
public:
    explicit Run(Sequence child) : child_(std::move(child)) {}
    [[nodiscard]] bool await_ready() const noexcept { return !child_.Valid(); }
#if ENGINE_CORO_SYMMETRIC_TRANSFER
    coro::coroutine_handle<> await_suspend(Sequence::Handle parent) noexcept {
        const Sequence::Handle child = Link(parent);
        return child;
    }
#else
    void await_suspend(Sequence::Handle parent) noexcept {
        Sequence::Handle child = Link(parent);
        child.resume();
    }
#endif
    void await_resume() const {
        if (child_.Valid() && child_.handle_.promise().error) std::rethrow_exception(child_.handle_.promise().error);
    }

private:
    // The child's first step runs at once, inside the parent's running sequence.
    Sequence::Handle Link(Sequence::Handle parent) noexcept {
        const Sequence::Handle child = child_.handle_;
        Sequence::promise_type& root = parent.promise().Root();
        child.promise().root = &root;
        child.promise().continuation = parent;
        root.innermost = child;
        return child;
    }

    Sequence child_;
};

// co_await Wait(s): resume at the first sequence phase whose clock >= start + s (1e-6 s tolerance);
// s <= 0 resumes next frame.
struct Wait {
    float seconds = 0.0f;
    explicit Wait(float s) : seconds(s) {}
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const noexcept {
        Sequence::promise_type& root = handle.promise().Root();
        root.pending = WaitRequest{seconds};
        root.waiting = true;
    }
    void await_resume() const noexcept {}
};

// A move-only handle to a running sequence; stopping is explicit, dropping the handle does not stop it.
class SequenceHandle {
public:
    SequenceHandle() = default;
    SequenceHandle(SequenceScheduler* scheduler, std::uint64_t id) : scheduler_(scheduler), id_(id) {}
    SequenceHandle(SequenceHandle&& other) noexcept
        : scheduler_(std::exchange(other.scheduler_, nullptr)), id_(std::exchange(other.id_, 0)) {}
    SequenceHandle& operator=(SequenceHandle&& other) noexcept {
        scheduler_ = std::exchange(other.scheduler_, nullptr);
        id_ = std::exchange(other.id_, 0);
        return *this;
    }
    SequenceHandle(const SequenceHandle&) = delete;
    SequenceHandle& operator=(const SequenceHandle&) = delete;

    void Stop();
    [[nodiscard]] bool IsRunning() const;
    [[nodiscard]] std::uint64_t Id() const { return id_; }

private:
    SequenceScheduler* scheduler_ = nullptr;
    std::uint64_t id_ = 0;
};

}  // namespace engine
