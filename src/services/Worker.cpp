#include "services/Worker.h"

#include <exception>

namespace services {

// What both builds share; the rest is the threaded worker below, or Worker_web.cpp in the browser.
Worker::~Worker() { Stop(); }

void Worker::PostAfter(double seconds, std::function<void()> task) {
    PostAt(clock_->Now() + (seconds > 0.0 ? seconds : 0.0), std::move(task));
}

bool Worker::HasDueTaskLocked() const {
    return !tasks_.empty() && tasks_.begin()->first.first <= clock_->Now();
}

void Worker::RunTask(std::function<void()>& task) {
    try {
        task();
    } catch (const std::exception& error) {
        // A throwing listener must not take the whole game down with the worker.
        if (onTaskError_) onTaskError_(std::string("a service callback threw: ") + error.what());
    } catch (...) {
        if (onTaskError_) onTaskError_("a service callback threw a non-standard exception");
    }
}

}  // namespace services

#ifndef __EMSCRIPTEN__

#include <cassert>

namespace services {

Worker::Worker(std::shared_ptr<const Clock> clock, AtStop atStop, ErrorHandler onTaskError)
    : clock_(std::move(clock)), atStop_(atStop), onTaskError_(std::move(onTaskError)), thread_([this] { Run(); }) {}

void Worker::PostAt(double due, std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        tasks_.emplace(Key{due, nextOrder_++}, std::move(task));
    }
    wake_.notify_all();
}

void Worker::WaitIdle() {
    if (IsWorkerThread()) return;
    std::unique_lock lock(mutex_);
    // Nothing running and nothing due: the worker is asleep or about to be, and has nothing to do.
    if (finished_ || (!taskRunning_ && !HasDueTaskLocked())) return;
    // A manual clock may have moved since the worker went to sleep.
    wake_.notify_all();
    idle_.wait(lock, [this] { return finished_ || (!taskRunning_ && !HasDueTaskLocked()); });
}

void Worker::Stop() {
    assert(!IsWorkerThread() && "a service must not be stopped or destroyed from its own callback");
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void Worker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        const bool due = HasDueTaskLocked();
        if (stopping_ && (atStop_ == AtStop::Drop || !due)) break;
        if (due) {
            auto node = tasks_.extract(tasks_.begin());
            taskRunning_ = true;
            lock.unlock();
            RunTask(node.mapped());
            // Captures are released before the lock is taken again: their destructors may post.
            node = {};
            lock.lock();
            taskRunning_ = false;
            idle_.notify_all();
            continue;
        }
        idle_.notify_all();
        if (tasks_.empty()) {
            wake_.wait(lock);
            continue;
        }
        if (const auto sleep = clock_->RealTimeUntil(tasks_.begin()->first.first)) {
            wake_.wait_for(lock, *sleep);
        } else {
            wake_.wait(lock);
        }
    }
    std::map<Key, std::function<void()>> dropped;
    dropped.swap(tasks_);
    finished_ = true;
    idle_.notify_all();
    lock.unlock();
    dropped.clear();
}

}  // namespace services

#endif  // __EMSCRIPTEN__
