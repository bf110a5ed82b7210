#pragma once
// Runs the timed sequences of one world: first step at start, later steps at sequence phase of the frame.
#include <cstdint>
#include <vector>

#include "engine/core/Sequence.h"

namespace engine {

class Component;

class SequenceScheduler {
public:
    SequenceScheduler() = default;
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;
    ~SequenceScheduler();

    // Runs the first step now; the clock and frame are those of the moment of the call.
    std::uint64_t Start(Component* owner, Sequence sequence, double now, std::uint64_t frame);
    // Resumes every sequence whose wait is over at this clock and frame.
    void ResumeDue(double now, std::uint64_t frame);

    void Stop(std::uint64_t id);
    void StopAll(const Component* owner);
    [[nodiscard]] bool IsRunning(std::uint64_t id) const;
    [[nodiscard]] std::size_t RunningCount() const;

private:
    struct Entry {
        std::uint64_t id = 0;
        Component* owner = nullptr;
        Sequence::Handle handle{};
        double wakeTime = 0.0;
        std::uint64_t wakeFrame = 0;  // non-zero: resume at this frame (waits of zero or less)
        bool running = false;
        bool dead = false;
    };

    void RunStep(std::size_t index, double now, std::uint64_t frame);
    void Finish(Entry& entry);
    void Compact();

    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    int resumeDepth_ = 0;
};

}  // namespace engine
