#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/Log.h"

// A sink that is not itself thread-safe still sees whole records when several threads log.
TEST(Log, SinksAreCalledOneRecordAtATime) {
    engine::ScopedLogCapture capture;
    int inside = 0;
    int overlaps = 0;
    int seen = 0;
    const int id = engine::Log::AddSink([&](const engine::LogRecord&) {
        if (++inside > 1) ++overlaps;
        ++seen;
        --inside;
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 500; ++i) engine::Log::Info("busy");
        });
    }
    for (auto& thread : threads) thread.join();
    engine::Log::RemoveSink(id);
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(seen, 2000);
}
