/*
 * Tests the task queue on its own: the order in which tasks run, what WaitIdle covers, what
 * happens at stop, and how a throwing task is handled. Most tests use a ManualClock, so a delayed
 * task becomes due only when the test advances time; one runs on the real clock to check that the
 * worker wakes by itself. Results written by tasks are guarded by a mutex, an atomic or a
 * preceding WaitIdle.
 */
#include "services/Worker.h"

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace services {
namespace {

// Tasks add steps on the worker thread while the test reads them, so both sides lock, and Steps
// hands out a copy.
struct Trace {
    std::mutex mutex;
    std::vector<std::string> steps;
    void Add(std::string step) {
        std::lock_guard lock(mutex);
        steps.push_back(std::move(step));
    }
    std::vector<std::string> Steps() {
        std::lock_guard lock(mutex);
        return steps;
    }
};

TEST(ServiceWorker, RunsTasksByDueTimeThenPostingOrderAndOnlyWhenDue) {
    auto clock = std::make_shared<ManualClock>();
    Worker worker(clock, Worker::AtStop::Drop, {});
    Trace trace;
    // Posted with the latest due time first, so the expected order cannot come from posting order
    // alone. Only the two tasks due at 1.0 fall back on it.
    worker.PostAfter(2.0, [&] { trace.Add("late"); });
    worker.PostAfter(1.0, [&] { trace.Add("soon-a"); });
    worker.PostAfter(1.0, [&] { trace.Add("soon-b"); });
    worker.Post([&] { trace.Add("now"); });
    worker.WaitIdle();
    EXPECT_EQ(trace.Steps(), (std::vector<std::string>{"now"}));

    clock->Advance(1.0);
    worker.WaitIdle();
    EXPECT_EQ(trace.Steps(), (std::vector<std::string>{"now", "soon-a", "soon-b"}));

    clock->Advance(1.0);
    worker.WaitIdle();
    EXPECT_EQ(trace.Steps(), (std::vector<std::string>{"now", "soon-a", "soon-b", "late"}));
}

TEST(ServiceWorker, WaitIdleCoversTasksThatPostMoreDueWork) {
    auto clock = std::make_shared<ManualClock>();
    Worker worker(clock, Worker::AtStop::Drop, {});
    std::atomic<int> depth = 0;
    // Named as a std::function so that the task can post itself again. depth counts 1 to 5 and the
    // first four runs each post another, so a WaitIdle covering only the first task could return
    // too early.
    std::function<void()> step = [&] {
        if (++depth < 5) worker.Post(step);
    };
    worker.Post(step);
    worker.WaitIdle();
    EXPECT_EQ(depth.load(), 5);
}

TEST(ServiceWorker, StopRunsDueTasksOrDropsThemAsConfigured) {
    auto clock = std::make_shared<ManualClock>();
    std::atomic<int> ran = 0;
    {
        Worker draining(clock, Worker::AtStop::RunDue, {});
        for (int i = 0; i < 100; ++i) draining.Post([&] { ++ran; });
        // Adds 1000 so that a wrong run is unmistakable: 1100 instead of 100.
        draining.PostAfter(10.0, [&] { ran += 1000; });  // never due: dropped even when draining
    }
    EXPECT_EQ(ran.load(), 100);

    ran = 0;
    {
        Worker dropping(clock, Worker::AtStop::Drop, {});
        dropping.PostAfter(10.0, [&] { ++ran; });
        // Stopped explicitly and then destroyed, so a second stop has to be harmless.
        dropping.Stop();
        dropping.Post([&] { ++ran; });  // after Stop: ignored
    }
    EXPECT_EQ(ran.load(), 0);
}

TEST(ServiceWorker, AThrowingTaskIsReportedAndTheWorkerGoesOn) {
    auto clock = std::make_shared<ManualClock>();
    std::vector<std::string> errors;
    std::mutex errorsMutex;
    // The handler is called when a task throws, so the error list needs its own lock.
    Worker worker(clock, Worker::AtStop::Drop, [&](const std::string& message) {
        std::lock_guard lock(errorsMutex);
        errors.push_back(message);
    });
    bool after = false;
    worker.Post([] { throw std::runtime_error("listener bug"); });
    // Runs only if the worker thread survived the exception before it.
    worker.Post([&] { after = true; });
    worker.WaitIdle();
    EXPECT_TRUE(after);
    std::lock_guard lock(errorsMutex);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("listener bug"), std::string::npos);
}

TEST(ServiceWorker, RealClockTaskRunsAfterItsDelay) {
    Worker worker(std::make_shared<SteadyClock>(), Worker::AtStop::Drop, {});
    std::mutex mutex;
    std::condition_variable done;
    bool ran = false;
    worker.PostAfter(0.005, [&] {
        std::lock_guard lock(mutex);
        ran = true;
        done.notify_all();
    });
    std::unique_lock lock(mutex);
    // The predicate covers a task that finished before the wait began. The five seconds only limit
    // how long a failure takes; a normal run ends after a few milliseconds.
    EXPECT_TRUE(done.wait_for(lock, std::chrono::seconds(5), [&] { return ran; }));
}

}  // namespace
}  // namespace services
