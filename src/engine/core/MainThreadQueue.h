#pragma once
// Callbacks posted from any thread, run on the main thread at the second step of the next frame.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    void Post(std::function<void()> callback);
    // Runs what was posted before the call; callbacks posted meanwhile wait for the next drain.
    void Drain();
    [[nodiscard]] std::size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
