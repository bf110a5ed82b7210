// The worker of the browser build, which has no threads: posted tasks run on the main thread,
// between frames, from browser timers set for their due time. Order and the stop rules are the
// threaded worker's.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cmath>

#include "services/Worker.h"

namespace services {

Worker::Worker(std::shared_ptr<const Clock> clock, AtStop atStop, ErrorHandler onTaskError)
    : clock_(std::move(clock)), atStop_(atStop), onTaskError_(std::move(onTaskError)) {}

void Worker::PostAt(double due, std::function<void()> task) {
    if (stopping_) return;
    tasks_.emplace(Key{due, nextOrder_++}, std::move(task));
    ScheduleWake(due);
}

void Worker::ScheduleWake(double due) {
    // A manual clock gives no real delay: such tasks run from WaitIdle().
    const auto delay = clock_->RealTimeUntil(due);
    if (!delay) return;
    const double ms = std::ceil(static_cast<double>(delay->count()) / 1e6);
    emscripten_async_call(&Worker::Wake, new std::weak_ptr<Worker*>(self_), static_cast<int>(ms));
}

void Worker::Wake(void* token) {
    std::unique_ptr<std::weak_ptr<Worker*>> weak(static_cast<std::weak_ptr<Worker*>*>(token));
    if (const std::shared_ptr<Worker*> self = weak->lock()) (*self)->RunDueTasks();
}

void Worker::RunDueTasks() {
    // A task that waits for its own worker must not run the queue from inside itself.
    if (taskRunning_) return;
    while (HasDueTaskLocked() && !(stopping_ && atStop_ == AtStop::Drop)) {
        auto node = tasks_.extract(tasks_.begin());
        taskRunning_ = true;
        RunTask(node.mapped());
        node = {};
        taskRunning_ = false;
    }
    // A timer may fire a little early by the clock's reckoning: look again at the next due time.
    if (!tasks_.empty() && !stopping_) ScheduleWake(tasks_.begin()->first.first);
}

void Worker::WaitIdle() { RunDueTasks(); }

void Worker::Stop() {
    if (finished_) return;
    stopping_ = true;
    if (atStop_ == AtStop::RunDue) RunDueTasks();
    std::map<Key, std::function<void()>> dropped;
    dropped.swap(tasks_);
    finished_ = true;
    self_.reset();
    dropped.clear();
}

}  // namespace services

#endif  // __EMSCRIPTEN__
