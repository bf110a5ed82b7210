#pragma once
// A multicast event for plain callbacks. Handlers run synchronously in subscription order;
// subscribing hands back a move-only Subscription that ends itself when dropped, and that stays
// safe to drop after the event is gone.
//   Subscription s = gameData.GameDataChangeEvent.Subscribe([](GameDataType t) { ... });
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quorvin {

namespace detail {

// The part of an event a subscription may outlive.
class EventCore {
public:
    virtual ~EventCore() = default;
    virtual void Remove(std::uint64_t id) = 0;
};

}  // namespace detail

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCore> core, std::uint64_t id) : core_(std::move(core)), id_(id) {}
    Subscription(Subscription&& other) noexcept : core_(std::move(other.core_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Unsubscribe();
            core_ = std::move(other.core_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Unsubscribe(); }

    // Ends the subscription; nothing happens when it has ended or the event is gone.
    void Unsubscribe() {
        if (id_ == 0) return;
        if (auto core = core_.lock()) core->Remove(id_);
        core_.reset();
        id_ = 0;
    }
    [[nodiscard]] bool IsActive() const { return id_ != 0 && !core_.expired(); }

private:
    std::weak_ptr<detail::EventCore> core_;
    std::uint64_t id_ = 0;
};

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const std::uint64_t id = core_->nextId++;
        core_->entries.push_back(Entry{id, std::make_shared<Handler>(std::move(handler))});
        return Subscription(core_, id);
    }

    [[nodiscard]] bool HasHandlers() const {
        for (const Entry& e : core_->entries) {
            if (e.handler) return true;
        }
        return false;
    }

    // Handlers added while raising wait for the next raise; handlers removed while raising are not called.
    void Raise(Args... args) {
        const std::shared_ptr<Core> core = core_;  // a handler may destroy the event's owner
        const std::size_t count = core->entries.size();
        ++core->raising;
        for (std::size_t i = 0; i < count; ++i) {
            // Held by value: a handler subscribing may move the list.
            const std::shared_ptr<Handler> handler = core->entries[i].handler;
            if (handler) (*handler)(args...);
        }
        if (--core->raising == 0) core->Compact();
    }

private:
    struct Entry {
        std::uint64_t id = 0;
        std::shared_ptr<Handler> handler;  // null once removed
    };
    struct Core final : detail::EventCore {
        std::vector<Entry> entries;
        std::uint64_t nextId = 1;
        int raising = 0;

        void Remove(std::uint64_t id) override {
            for (Entry& e : entries) {
                if (e.id == id) e.handler.reset();
            }
            if (raising == 0) Compact();
        }
        void Compact() {
            std::erase_if(entries, [](const Entry& e) { return !e.handler; });
        }
    };

    std::shared_ptr<Core> core_ = std::make_shared<Core>();
};

}  // namespace quorvin
