/*
 * Keeps the coroutine frames of running sequences in one list and resumes each when its wait ends.
 * Start takes over a frame and runs its first step at once; ResumeDue runs the later ones through
 * RunStep, which then finishes the entry or records when to wake it. A step may start or stop
 * sequences, itself included, so stopping only marks a running entry dead, and entries are erased
 * only while resumeDepth_ is zero, which keeps the indexes of steps in progress valid.
 */
#include "engine/core/SequenceScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Absorbs rounding in the clock: a wait due at 2.5 already resumes at 2.4999995.
constexpr double kWaitTolerance = 1e-6;
}

SequenceScheduler::~SequenceScheduler() {
    for (Entry& entry : entries_) {
        // Destroying a root frame ends its children too, since the Run object being awaited in it
        // owns the child's frame.
        if (entry.handle) entry.handle.destroy();
    }
}

std::uint64_t SequenceScheduler::Start(Component* owner, Sequence sequence, double now, std::uint64_t frame) {
    // Id 0 means nothing was started; nextId_ begins at 1.
    if (!sequence.Valid()) return 0;
    Entry entry;
    entry.id = nextId_++;
    entry.owner = owner;
    entry.handle = sequence.Release();
    entries_.push_back(entry);
    const std::uint64_t id = entry.id;
    RunStep(entries_.size() - 1, now, frame);
    return id;
}

void SequenceScheduler::RunStep(std::size_t index, double now, std::uint64_t frame) {
    Sequence::Handle handle = entries_[index].handle;
    entries_[index].running = true;
    handle.promise().waiting = false;
    // A sequence inside a child resumes where the innermost child waits.
    Sequence::Handle resumed = handle.promise().innermost ? handle.promise().innermost : handle;
    // Counts nested steps, as a sequence that calls Start runs another RunStep inside this one.
    ++resumeDepth_;
    resumed.resume();
    --resumeDepth_;

    // Entries are only compacted outside steps, so the index still names this sequence;
    // the step may have appended others, so take the reference afresh.
    Entry& entry = entries_[index];
    entry.running = false;
    // An error in a child shows up here as well: Run rethrows it in the parent, and if uncaught it
    // ends in the root's promise.
    if (handle.promise().error) {
        try {
            std::rethrow_exception(handle.promise().error);
        } catch (const std::exception& error) {
            Log::Error(std::string("sequence on ") + (entry.owner ? entry.owner->TypeName() : "?") +
                       " failed: " + error.what());
        } catch (...) {
            Log::Error("sequence failed with an unknown exception");
        }
        entry.dead = true;
    }
    // A Stop made during the step has set dead but left the frame alone; with running now false,
    // Finish can destroy it.
    if (entry.dead || handle.done()) {
        Finish(entry);
        return;
    }
    const float seconds = handle.promise().pending.seconds;
    // At frame 10 a wait of 0 gives wakeFrame 11. At clock 2.0 a wait of 0.5 gives wakeTime 2.5,
    // and wakeFrame 0 tells ResumeDue to compare clocks.
    if (seconds <= 0.0f) {
        entry.wakeFrame = frame + 1;
    } else {
        entry.wakeFrame = 0;
        entry.wakeTime = now + static_cast<double>(seconds);
    }
}

void SequenceScheduler::ResumeDue(double now, std::uint64_t frame) {
    // Sequences started during this phase are not considered until the next frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // This reference must not be used after RunStep, because a step that starts a sequence may
        // reallocate entries_.
        const Entry& entry = entries_[i];
        if (entry.dead || entry.running) continue;
        const bool ready =
            entry.wakeFrame != 0 ? frame >= entry.wakeFrame : now >= entry.wakeTime - kWaitTolerance;
        if (ready) RunStep(i, now, frame);
    }
    if (resumeDepth_ == 0) Compact();
}

void SequenceScheduler::Finish(Entry& entry) {
    entry.dead = true;
    // A frame cannot be destroyed while it executes, so a running entry keeps its handle until its
    // step returns.
    if (entry.handle && !entry.running) {
        entry.handle.destroy();
        entry.handle = {};
    }
}

void SequenceScheduler::Stop(std::uint64_t id) {
    for (Entry& entry : entries_) {
        if (entry.id == id && !entry.dead) Finish(entry);
    }
    if (resumeDepth_ == 0) Compact();
}

void SequenceScheduler::StopAll(const Component* owner) {
    for (Entry& entry : entries_) {
        if (entry.owner == owner && !entry.dead) Finish(entry);
    }
    if (resumeDepth_ == 0) Compact();
}

bool SequenceScheduler::IsRunning(std::uint64_t id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id && !e.dead; });
}

std::size_t SequenceScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void SequenceScheduler::Compact() {
    // A dead entry whose coroutine is still on the stack is destroyed once its step returns.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](Entry& e) {
                                      if (!e.dead || e.running) return false;
                                      if (e.handle) e.handle.destroy();
                                      return true;
                                  }),
                   entries_.end());
}

}  // namespace engine
