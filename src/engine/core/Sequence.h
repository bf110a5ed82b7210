#pragma once
// Timed sequences: coroutines owned by a component and resumed by the world's scheduler.
//   engine::Sequence Blink() { Show(); co_await engine::Wait(0.5f); Hide(); }
//   auto handle = StartSequence(Blink());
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
    struct promise_type {
        WaitRequest pending{};
        bool waiting = false;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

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
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

// co_await Wait(s): resume at the first sequence phase whose clock >= start + s (1e-6 s tolerance);
// s <= 0 resumes next frame.
struct Wait {
    float seconds = 0.0f;
    explicit Wait(float s) : seconds(s) {}
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const noexcept {
        handle.promise().pending = WaitRequest{seconds};
        handle.promise().waiting = true;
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
