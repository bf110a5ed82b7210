#pragma once
// The bridge's thread rule: its entry points change engine objects, so they run on the main
// thread only; service notifications reach them through the main-thread queue.
#include <functional>
#include <memory>
#include <string_view>

namespace engine {
class MainThreadQueue;
class World;
}  // namespace engine

namespace quorvin {

// True on the world's main thread. Off it the violation is logged as an error naming the entry
// point and handed to the violation handler, and false tells the caller to drop the call.
[[nodiscard]] bool OnMainThread(const engine::World& world, std::string_view entryPoint);

// Receives every violation. The default aborts in debug builds (a failed assertion) and does
// nothing more in release ones; tests install their own to observe violations.
using ThreadViolationHandler = std::function<void(std::string_view entryPoint)>;
// Returns the previous handler; an empty one restores the default.
ThreadViolationHandler SetThreadViolationHandler(ThreadViolationHandler handler);

// Carries notifications from service threads to the main thread for as long as its owner
// lives: work posted through it is dropped, not run, once the owner has closed it (or gone).
// Post may be called from any thread; Close and the destructor on the main thread.
class MainThreadRelay {
public:
    explicit MainThreadRelay(engine::MainThreadQueue& queue);
    ~MainThreadRelay();
    MainThreadRelay(const MainThreadRelay&) = delete;
    MainThreadRelay& operator=(const MainThreadRelay&) = delete;

    // A copyable poster for listeners on other threads; it keeps the queue's address, so the
    // world must outlive the service that calls it (the services live in a system of the world).
    class Poster {
    public:
        void operator()(std::function<void()> work) const;

    private:
        friend class MainThreadRelay;
        struct Shared;
        explicit Poster(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
        std::shared_ptr<Shared> shared_;
    };

    [[nodiscard]] Poster poster() const { return Poster(shared_); }
    void Close();

private:
    std::shared_ptr<Poster::Shared> shared_;
};

}  // namespace quorvin
