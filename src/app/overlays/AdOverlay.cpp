#include "app/overlays/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiBuild.h"

namespace app {

namespace {

using engine::Color;
using engine::Vec2;
using quorvin::ui_build::AddButton;
using quorvin::ui_build::AddImage;
using quorvin::ui_build::AddLabel;
using quorvin::ui_build::CanvasRoot;
using quorvin::ui_build::Element;
using quorvin::ui_build::Layout;
using quorvin::ui_build::Pinned;
using quorvin::ui_build::Stretch;

// The same tolerance as timed sequences: a countdown summed from float frame steps still ends on
// the frame that reaches its length.
constexpr double kTimeEpsilon = 1e-6;
constexpr float kMargin = 60.0f;
constexpr float kCornerButton = 120.0f;
// A banner whose size is unusable still shows as a strip of a common phone banner's height.
constexpr float kFallbackBannerHeight = 130.0f;
// The banner's pixel size follows the output's width; a tiny output (a fast headless run at
// --size 54x96) must not turn it into a wall over the game. No phone banner is taller than this.
constexpr float kMaxBannerHeight = 200.0f;

constexpr Color kShade{0.04f, 0.05f, 0.09f, 0.97f};
constexpr Color kCard{0.16f, 0.19f, 0.27f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kMuted{0.72f, 0.76f, 0.85f, 1.0f};
constexpr Color kBadge{1.0f, 1.0f, 1.0f, 0.18f};
constexpr Color kBannerStrip{0.95f, 0.95f, 0.93f, 1.0f};
constexpr Color kBannerInk{0.2f, 0.22f, 0.28f, 1.0f};
constexpr Color kAdMark{0.98f, 0.75f, 0.18f, 1.0f};

// The parent's full width less `inset`, at height `y` (0 top, 1 bottom) of it.
constexpr Layout Across(float y, float offset, float height, float inset = 0.0f) {
    return {{0.0f, y}, {1.0f, y}, {0.5f, y}, {0.0f, offset}, {-inset, height}};
}

const char* KindTitle(const services::AdPresentation& ad) {
    switch (ad.format) {
        case services::AdFormat::RewardedVideo: return "激励视频";
        case services::AdFormat::Interstitial: return "插屏广告";
        case services::AdFormat::Banner: return "横幅广告";
    }
    return "广告";
}

// The full-screen ad on the overlay's root: counts down from the ad's length, then finishes by
// itself; the close button ends it early, which forfeits a reward.
class AdScreen final : public engine::Component {
public:
    AdScreen(services::AdPresentationReply reply, std::string placementId, double lengthSeconds, bool displayOnly)
        : reply_(std::move(reply)),
          placementId_(std::move(placementId)),
          lengthSeconds_(lengthSeconds),
          displayOnly_(displayOnly) {}

    static constexpr const char* kTypeName = "AdScreen";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }

    void SetCountdown(engine::Text& countdown) {
        countdown_ = &countdown;
        ShowRemaining();
    }
    void Click() {
        if (!finished_ && reply_.clicked) reply_.clicked();
    }
    // A close on the very frame the countdown runs out is still a watched ad.
    void Close() { Finish(Elapsed() + kTimeEpsilon < lengthSeconds_); }
    // A newer ad replaces this one: the player did not get to watch it to the end.
    void Supersede() { Finish(true); }
    [[nodiscard]] bool finished() const { return finished_; }
    [[nodiscard]] const std::string& placementId() const { return placementId_; }
    // The service ended the ad itself: off screen, with no answer of ours.
    void Dismiss() {
        if (finished_) return;
        finished_ = true;
        world().Destroy(node());
    }

protected:
    void Awake() override { shownAt_ = world().time(); }
    void Update(float /*dt*/) override {
        if (finished_) return;
        // Shown only: the service ends it (Dismiss), on its own clock.
        if (!displayOnly_ && Elapsed() + kTimeEpsilon >= lengthSeconds_) {
            Finish(false);
            return;
        }
        ShowRemaining();
    }
    void OnDestroy() override {
        // Taken away unanswered (the world closing): the service must not wait for it forever, and
        // an ad that was not watched to its end earns nothing.
        Answer(true);
    }

private:
    [[nodiscard]] double Elapsed() const { return world().time() - shownAt_; }

    void ShowRemaining() {
        if (countdown_ == nullptr) return;
        const int remaining = static_cast<int>(std::ceil(lengthSeconds_ - Elapsed() - kTimeEpsilon));
        if (remaining == shownSeconds_) return;
        shownSeconds_ = remaining;
        countdown_->SetText(std::to_string(remaining > 0 ? remaining : 0));
    }

    void Finish(bool closedByUser) {
        if (finished_) return;
        Answer(closedByUser);
        world().Destroy(node());
    }
    void Answer(bool closedByUser) {
        if (finished_) return;
        finished_ = true;
        if (reply_.finished) reply_.finished(closedByUser);
    }

    services::AdPresentationReply reply_;
    std::string placementId_;
    double lengthSeconds_ = 0.0;
    bool displayOnly_ = false;
    double shownAt_ = 0.0;
    engine::Text* countdown_ = nullptr;  // a child of this node
    int shownSeconds_ = -1;
    bool finished_ = false;
};

// One banner's layer: its placement, and the taps on the strip and its close button.
class AdBannerLayer final : public engine::Component {
public:
    AdBannerLayer(std::string placementId, services::BannerReply reply)
        : placementId_(std::move(placementId)), reply_(std::move(reply)) {}

    static constexpr const char* kTypeName = "AdBannerLayer";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    [[nodiscard]] const std::string& placementId() const { return placementId_; }

    void Click() const {
        if (reply_.clicked) reply_.clicked();
    }
    // The banner stays: removing it is the game's decision.
    void CloseTapped() const {
        if (reply_.closeTapped) reply_.closeTapped();
    }

private:
    std::string placementId_;
    services::BannerReply reply_;
};

std::vector<engine::Node*> LiveRootsWith(engine::World& world, const char* name) {
    std::vector<engine::Node*> out;
    for (const auto& root : world.roots()) {
        if (root->name() == name && !root->IsPendingDestroy()) out.push_back(root.get());
    }
    return out;
}

void BuildScreen(engine::World& world, const services::AdPresentation& ad, services::AdPresentationReply reply,
                 bool displayOnly) {
    for (engine::Node* old : LiveRootsWith(world, AdOverlay::kScreenName)) {
        if (auto* screen = old->GetComponent<AdScreen>(); screen != nullptr && !screen->finished()) {
            engine::Log::Warning("ad overlay: " + ad.placementId +
                                 " is shown over an ad still on screen; that one counts as closed");
            screen->Supersede();
        }
    }

    // Its own root: a scene change while an ad is up must not take the ad away unanswered.
    engine::Node& root = CanvasRoot(world, AdOverlay::kScreenName, AdOverlay::kSortingOrder);
    auto& screen = root.AddComponent<AdScreen>(std::move(reply), ad.placementId, ad.lengthSeconds, displayOnly);

    // The panel covers the whole view, so no press reaches the game while the ad is up.
    engine::Node& panel = Element(root, AdOverlay::kPanelName, Stretch());
    AddImage(panel, kShade, engine::SpriteShape::Rect, true);
    // Untinted: a full-screen panel that darkened on press would flash the whole screen.
    AddButton(panel, [&screen](int) { screen.Click(); }, false);

    engine::Node& card = Element(panel, "AdCard", Pinned({0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 900.0f}));
    AddImage(card, kCard, engine::SpriteShape::RoundedRect, false).cornerRadius = 40.0f;
    AddLabel(card, "AdKind", Across(0.0f, 260.0f, 120.0f, 80.0f), KindTitle(ad), 84, kWhite);
    AddLabel(card, "AdPlacement", Across(0.0f, 400.0f, 70.0f, 80.0f), ad.placementId, 44, kMuted);
    AddLabel(card, "AdHint", Across(1.0f, -120.0f, 140.0f, 80.0f),
             ad.rewarded ? "看完视频即可领取奖励" : "倒计时结束后自动关闭", 40, kMuted);

    const Vec2 corner{kCornerButton, kCornerButton};
    engine::Node& badge = Element(root, "AdCountdownBadge", Pinned({0.0f, 0.0f}, {kMargin, kMargin}, corner));
    AddImage(badge, kBadge, engine::SpriteShape::Circle, false);
    screen.SetCountdown(AddLabel(badge, AdOverlay::kCountdownName, Stretch(), "", 56, kWhite));

    engine::Node& close = Element(root, AdOverlay::kCloseName, Pinned({1.0f, 0.0f}, {-kMargin, kMargin}, corner));
    AddImage(close, kBadge, engine::SpriteShape::Circle, true);
    AddButton(close, [&screen](int) { screen.Close(); });
    AddLabel(close, "AdCloseMark", Stretch(), "\u00d7", 80, kWhite);
}

float BannerHeight(const services::BannerSize& size) {
    // The strip spans the view's width; the banner's pixel size gives its shape.
    if (size.width <= 0 || size.height <= 0) return kFallbackBannerHeight;
    return engine::kCanvasWidth * static_cast<float>(size.height) / static_cast<float>(size.width);
}

void RemoveBanners(engine::World& world, const std::string& placementId) {
    for (engine::Node* root : LiveRootsWith(world, AdOverlay::kBannerRootName)) {
        const auto* layer = root->GetComponent<AdBannerLayer>();
        if (layer != nullptr && layer->placementId() == placementId) world.Destroy(*root);
    }
}

void BuildBanner(engine::World& world, const services::BannerPresentation& banner, services::BannerReply reply) {
    // A reshow comes with a fresh reply: the newest strip is the one that answers.
    RemoveBanners(world, banner.placementId);

    engine::Node& root = CanvasRoot(world, AdOverlay::kBannerRootName, AdOverlay::kBannerSortingOrder);
    const auto& layer = root.AddComponent<AdBannerLayer>(banner.placementId, std::move(reply));

    const float height = std::min(BannerHeight(banner.size), kMaxBannerHeight);
    const float edge = banner.position == services::BannerPosition::Top ? 0.0f : 1.0f;
    engine::Node& strip = Element(root, AdOverlay::kBannerName, Across(edge, 0.0f, height));
    AddImage(strip, kBannerStrip, engine::SpriteShape::Rect, true);
    AddButton(strip, [&layer](int) { layer.Click(); });

    const float mark = std::min(height * 0.5f, 64.0f);
    const Vec2 markSize{mark * 1.6f, mark};
    engine::Node& badge = Element(strip, "AdBannerMark", Pinned({0.0f, 0.5f}, {24.0f, 0.0f}, markSize));
    AddImage(badge, kAdMark, engine::SpriteShape::RoundedRect, false).cornerRadius = 8.0f;
    AddLabel(badge, "AdBannerLabel", Stretch(), "广告", static_cast<int>(mark * 0.6f), kBannerInk);
    // Centred, with room on each side for the mark (the wider of it and the close button).
    Layout middle = Stretch();
    middle.sizeDelta.x = -2.0f * (markSize.x + 48.0f);
    AddLabel(strip, "AdBannerPlacement", middle, banner.placementId, static_cast<int>(std::min(height * 0.3f, 40.0f)),
             kBannerInk);

    const float closeSize = std::clamp(height - 16.0f, 24.0f, 88.0f);
    engine::Node& close =
        Element(strip, AdOverlay::kBannerCloseName, Pinned({1.0f, 0.5f}, {-16.0f, 0.0f}, {closeSize, closeSize}));
    AddImage(close, Color{0.0f, 0.0f, 0.0f, 0.12f}, engine::SpriteShape::Circle, true);
    AddButton(close, [&layer](int) { layer.CloseTapped(); });
    AddLabel(close, "AdBannerCloseMark", Stretch(), "\u00d7", static_cast<int>(closeSize * 0.7f), kBannerInk);
}

// Lives as long as the world's systems: its end detaches the overlays made for that world.
class AdOverlayLink final : public engine::WorldSystem {
public:
    void Add(std::weak_ptr<AdOverlay> overlay) { overlays_.push_back(std::move(overlay)); }
    ~AdOverlayLink() override {
        for (const auto& weak : overlays_) {
            if (const auto overlay = weak.lock()) overlay->Detach();
        }
    }

private:
    std::vector<std::weak_ptr<AdOverlay>> overlays_;
};

}  // namespace

std::shared_ptr<AdOverlay> AdOverlay::Create(engine::World& world, bool displayOnly) {
    auto overlay = std::make_shared<AdOverlay>(Key{}, world, displayOnly);
    auto* link = world.GetSystem<AdOverlayLink>();
    if (link == nullptr) link = &world.AddSystem(std::make_unique<AdOverlayLink>());
    link->Add(overlay);
    return overlay;
}

void AdOverlay::Detach() {
    std::lock_guard lock(mutex_);
    world_ = nullptr;
}

bool AdOverlay::attached() const {
    std::lock_guard lock(mutex_);
    return world_ != nullptr;
}

void AdOverlay::Post(std::function<void(engine::World&)> build) {
    std::lock_guard lock(mutex_);
    if (world_ == nullptr) return;
    // The queue belongs to the world and only drains inside its frames, so the world outlives the
    // callback; the lock keeps Detach from racing this post.
    world_->mainThread().Post([world = world_, build = std::move(build)] { build(*world); });
}

void AdOverlay::Present(const services::AdPresentation& ad, services::AdPresentationReply reply) {
    Post([ad, reply = std::move(reply), displayOnly = displayOnly_](engine::World& world) mutable {
        BuildScreen(world, ad, std::move(reply), displayOnly);
    });
}

void AdOverlay::ShowBanner(const services::BannerPresentation& banner, services::BannerReply reply) {
    Post([banner, reply = std::move(reply)](engine::World& world) mutable {
        BuildBanner(world, banner, std::move(reply));
    });
}

void AdOverlay::Dismiss(const std::string& placementId) {
    Post([placementId](engine::World& world) {
        for (engine::Node* root : LiveRootsWith(world, kScreenName)) {
            auto* screen = root->GetComponent<AdScreen>();
            if (screen != nullptr && screen->placementId() == placementId) screen->Dismiss();
        }
    });
}

void AdOverlay::HideBanner(const std::string& placementId) {
    Post([placementId](engine::World& world) { RemoveBanners(world, placementId); });
}

}  // namespace app
