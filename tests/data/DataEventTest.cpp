// The store's events: order, unsubscribing at any moment, and subscriptions outliving the event.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "data/DataEvent.h"

namespace {

using quorvin::Event;
using quorvin::Subscription;

TEST(DataEvent, HandlersRunInSubscriptionOrderUntilTheyUnsubscribe) {
    Event<int> event;
    std::vector<int> calls;
    Subscription a = event.Subscribe([&](int n) { calls.push_back(10 + n); });
    Subscription b = event.Subscribe([&](int n) { calls.push_back(20 + n); });
    EXPECT_TRUE(event.HasHandlers());

    event.Raise(1);
    a.Unsubscribe();
    event.Raise(2);
    {
        Subscription dropped = std::move(b);
    }
    event.Raise(3);

    EXPECT_EQ(calls, (std::vector<int>{11, 21, 22}));
    EXPECT_FALSE(event.HasHandlers());
}

TEST(DataEvent, ChangesDuringARaiseAreSafe) {
    Event<int> event;
    std::vector<int> calls;
    std::optional<Subscription> second;
    std::vector<Subscription> added;
    Subscription first = event.Subscribe([&](int n) {
        calls.push_back(1);
        second.reset();  // removed before its turn: not called
        // Added while raising: called from the next raise on. Many, so the list has to grow.
        for (int i = 0; i < 8 && n == 0; ++i) added.push_back(event.Subscribe([&](int) { calls.push_back(3); }));
    });
    second = event.Subscribe([&](int) { calls.push_back(2); });

    event.Raise(0);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    calls.clear();
    event.Raise(1);
    EXPECT_EQ(calls.size(), 9u);
}

TEST(DataEvent, ASubscriptionMayOutliveItsEvent) {
    Subscription kept;
    {
        auto event = std::make_unique<Event<int>>();
        kept = event->Subscribe([](int) {});
        EXPECT_TRUE(kept.IsActive());
    }
    EXPECT_FALSE(kept.IsActive());
    kept.Unsubscribe();
}

}  // namespace
