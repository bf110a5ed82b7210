#pragma once
// The background thread of a service: runs posted tasks in due-time order (posting order for
// equal times), as a real SDK runs its network and disk work off the caller's thread.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "services/Clock.h"

namespace services {

class Worker {
public:
    // What Stop() does with tasks still queued: run those already due (queued writes must
    // reach the disk), or drop everything (ad timers and callbacks must not outlive the service).
    enum class AtStop { RunDue, Drop };
    using ErrorHandler = std::function<void(const std::string&)>;

    Worker(std::shared_ptr<const Clock> clock, AtStop atStop, ErrorHandler onTaskError);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Post(std::function<void()> task) { PostAfter(0.0, std::move(task)); }
    // Ignored once Stop() has begun.
    void PostAfter(double seconds, std::function<void()> task);
    // At a time on the worker's clock; a time already past is due at once. Timers that belong
    // to one request use this, so they keep their spacing however late the worker runs.
    void PostAt(double due, std::function<void()> task);

    // Blocks until no task is running and none is due at the clock's present time. Tasks due
    // later (a 15 s ad on a manual clock) do not count: advance the clock, then wait again.
    // Returns at once on the worker thread itself, where waiting would never end.
    void WaitIdle();

    // Idempotent; joins the thread. Must not be called from a task.
    void Stop();

#ifdef __EMSCRIPTEN__
    // The browser build has no threads: tasks run on the main thread from browser timers, and
    // "the worker's own thread" means inside one of its tasks.
    [[nodiscard]] bool IsWorkerThread() const { return taskRunning_; }
#else
    [[nodiscard]] bool IsWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }
#endif
    [[nodiscard]] double Now() const { return clock_->Now(); }

private:
    using Key = std::pair<double, std::uint64_t>;  // due time, posting order

    [[nodiscard]] bool HasDueTaskLocked() const;
    // Runs one task; what it throws goes to the error handler.
    void RunTask(std::function<void()>& task);
#ifndef __EMSCRIPTEN__
    void Run();
#else
    void RunDueTasks();
    void ScheduleWake(double due);
    static void Wake(void* token);
    // Browser timers hold a weak copy: a timer that fires after the worker went does nothing.
    std::shared_ptr<Worker*> self_ = std::make_shared<Worker*>(this);
#endif

    std::shared_ptr<const Clock> clock_;
    AtStop atStop_ = AtStop::Drop;
    ErrorHandler onTaskError_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<Key, std::function<void()>> tasks_;
    std::uint64_t nextOrder_ = 0;
    bool taskRunning_ = false;
    bool stopping_ = false;
    bool finished_ = false;
    std::thread thread_;  // last: it starts once everything above is ready
};

}  // namespace services
