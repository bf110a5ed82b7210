/*
 * Keeps recent engine log records in a bounded buffer and shows a window of them on an overlay
 * panel. A log sink feeds the mutex-guarded ring; Redraw copies the records out and writes them
 * into a fixed set of text rows. The ring's version links the two sides: Update redraws an open
 * panel when that number differs from the one last drawn. Awake has to come before any redraw,
 * since Build creates the rows that Redraw indexes. Closing deactivates only the panel, so
 * recording goes on while it is hidden.
 */
#include "app/overlays/LogViewer.h"

#include <algorithm>
#include <functional>

#include "app/overlays/PaintTestScene.h"

#include "app/overlays/OverlayRoot.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "ui/UiBuild.h"

namespace app {

namespace {

namespace ub = quorvin::ui_build;
using engine::Color;

constexpr Color kPanel{0.03f, 0.04f, 0.07f, 0.88f};
constexpr Color kBar{0.12f, 0.15f, 0.22f, 1.0f};
constexpr Color kButton{1.0f, 1.0f, 1.0f, 0.16f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kInfo{0.80f, 0.84f, 0.90f, 1.0f};
constexpr Color kWarning{1.0f, 0.80f, 0.25f, 1.0f};
constexpr Color kError{1.0f, 0.38f, 0.35f, 1.0f};
constexpr float kTop = 150.0f;
constexpr float kRowHeight = 64.0f;
// A row shows this many characters; the log file has the whole line.
constexpr std::size_t kRowCharacters = 56;

Color LevelColor(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Warning: return kWarning;
        case engine::LogLevel::Error: return kError;
        default: return kInfo;
    }
}

// The first `count` characters of UTF-8 text, cut on a character boundary.
std::string Head(const std::string& text, std::size_t count) {
    // `end` counts bytes while `n` counts characters. Text of exactly 56 characters reaches
    // text.size() and comes back whole; from 57 on, the first 56 are followed by the ellipsis.
    std::size_t end = 0;
    for (std::size_t n = 0; end < text.size() && n < count; ++n) end += engine::Utf8Length(text, end);
    return end < text.size() ? text.substr(0, end) + "…" : text;
}

// Drags on the list scroll it: up shows older lines.
class LogScroll final : public engine::Component {
public:
    static constexpr const char* kTypeName = "LogScroll";
    explicit LogScroll(LogViewer& viewer) : viewer_(&viewer) {}
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }

protected:
    void OnPointerDown(const engine::PointerEvent& /*event*/) override { carried_ = 0.0f; }
    void OnPointerDrag(const engine::PointerEvent& event) override {
        carried_ += event.delta.y;
        // The cast cuts towards zero and the rest stays in carried_, so slow drags add up in both
        // directions: 150 units scroll 2 lines and keep 22, -100 scroll -1 and keep -36.
        const int lines = static_cast<int>(carried_ / kRowHeight);
        if (lines == 0) return;
        carried_ -= static_cast<float>(lines) * kRowHeight;
        viewer_->Scroll(lines);
    }

private:
    LogViewer* viewer_;
    float carried_ = 0.0f;
};

}  // namespace

void LogRing::Add(const engine::LogRecord& record) {
    std::lock_guard lock(mutex_);
    records_.push_back(record);
    while (records_.size() > capacity_) records_.pop_front();
    // A full ring drops one record for each it gains, so its size no longer shows a change; the
    // version still does.
    ++version_;
}

void LogRing::Clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
    ++version_;
}

LogRing::View LogRing::Snapshot() const {
    std::lock_guard lock(mutex_);
    // Copied while the lock is held. Redraw then sets its texts without the lock, so logging is
    // not held up meanwhile.
    return {{records_.begin(), records_.end()}, version_};
}

std::uint64_t LogRing::version() const {
    std::lock_guard lock(mutex_);
    return version_;
}

std::size_t LogRing::size() const {
    std::lock_guard lock(mutex_);
    return records_.size();
}

LogViewer& LogViewer::Install(engine::World& world) {
    if (LogViewer* existing = Of(world)) return *existing;
    return ub::CanvasRoot(world, kRootName, kSortingOrder).AddComponent<LogViewer>();
}

LogViewer* LogViewer::Of(engine::World& world) { return OverlayOf<LogViewer>(world, kRootName); }

void LogViewer::Toggle(engine::World& world) {
    if (LogViewer* viewer = Of(world)) viewer->SetOpen(!viewer->isOpen());
}

void LogViewer::Awake() {
    // The sink holds the ring, not the component: a record logged while the world closes is safe.
    sinkId_ = engine::Log::AddSink([ring = ring_](const engine::LogRecord& record) { ring->Add(record); });
    Build();
}

void LogViewer::OnDestroy() {
    if (sinkId_ >= 0) engine::Log::RemoveSink(sinkId_);
    sinkId_ = -1;
}

bool LogViewer::isOpen() const { return panel_ != nullptr && panel_->activeSelf(); }

void LogViewer::SetOpen(bool open) {
    if (panel_ == nullptr) return;
    // Tested before SetActive changes the answer. Only a closed viewer jumps back to the newest
    // line; opening one that is already open keeps its place.
    if (open && !isOpen()) scrollBack_ = 0;
    panel_->SetActive(open);
    if (open) Redraw();
}

void LogViewer::Clear() {
    ring_->Clear();
    scrollBack_ = 0;
    Redraw();
}

void LogViewer::Scroll(int lines) {
    const int total = static_cast<int>(ring_->size());
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow:
    // 10 records give 0, 100 give 74.
    scrollBack_ = std::clamp(scrollBack_ + lines, 0, std::max(0, total - kRows));
    Redraw();
}

void LogViewer::Update(float /*dt*/) {
    // A closed panel fails the first test and skips the ring's lock. However many records arrived
    // since the last frame, they cost one redraw here.
    if (isOpen() && (ring_->version() != shownVersion_ || scrollBack_ != shownScroll_)) Redraw();
}

void LogViewer::Build() {
    panel_ = &ub::Element(node(), "LogViewer_Panel", ub::Stretch());
    ub::AddImage(*panel_, kPanel, engine::SpriteShape::Rect, true);
    ub::AddButton(*panel_, [](int) {}, false);  // takes the presses meant for the game under it

    engine::Node& bar = ub::Element(*panel_, "LogViewer_Bar", {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f},
                                                               {0.0f, 0.0f}, {0.0f, kTop - 20.0f}});
    ub::AddImage(bar, kBar, engine::SpriteShape::Rect, false);
    engine::Text& title = ub::AddLabel(bar, "Title", ub::Pinned({0.0f, 0.5f}, {40.0f, 0.0f}, {400.0f, 100.0f}),
                                       "日志", 56, kWhite);
    title.alignment = engine::TextAnchor::MiddleLeft;
    title.node().GetComponent<engine::RectTransform>()->SetPivot({0.0f, 0.5f});

    const struct {
        const char* name;
        const char* label;
        float x;
        std::function<void()> action;
    } buttons[] = {{kPaintName, "画板", -460.0f, [this] { PaintTestScene::Open(node().world()); }},
                   {kClearName, "清除", -250.0f, [this] { Clear(); }},
                   {kCloseName, "关闭", -40.0f, [this] { SetOpen(false); }}};
    for (const auto& b : buttons) {
        // x is where the right edge sits once the pivot is moved there: the close button spans
        // -230 to -40 and the clear button -440 to -250, 20 apart.
        engine::Node& button = ub::Element(bar, b.name, ub::Pinned({1.0f, 0.5f}, {b.x, 0.0f}, {190.0f, 90.0f}));
        button.GetComponent<engine::RectTransform>()->SetPivot({1.0f, 0.5f});
        ub::AddImage(button, kButton, engine::SpriteShape::RoundedRect, true).cornerRadius = 45.0f;
        // The action is copied into the handler because the table is a local that ends with Build.
        ub::AddButton(button, [action = b.action](int) { action(); });
        ub::AddLabel(button, "Label", ub::Stretch(), b.label, 44, kWhite);
    }

    engine::Node& list = ub::Element(*panel_, kListName, {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f},
                                                          {0.0f, kTop * 0.5f}, {-60.0f, -kTop - 20.0f}});
    ub::AddImage(list, Color{0.0f, 0.0f, 0.0f, 0.0f}, engine::SpriteShape::Rect, true);
    list.AddComponent<LogScroll>(*this);
    for (int i = 0; i < kRows; ++i) {
        engine::Text& row = ub::AddLabel(
            list, "Row", {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, static_cast<float>(i) * kRowHeight},
                          {0.0f, kRowHeight}},
            "", 34, kInfo);
        row.alignment = engine::TextAnchor::MiddleLeft;
        row.wrap = false;
        rows_.push_back(&row);
    }
    panel_->SetActive(false);
}

void LogViewer::Redraw() {
    const auto [records, version] = ring_->Snapshot();
    // Taken from the snapshot, not asked of the ring again: a record added since then still
    // differs and is drawn by the next Update.
    shownVersion_ = version;
    shownScroll_ = scrollBack_;
    // The newest line at the bottom row, or `scrollBack_` lines above it.
    const int end = static_cast<int>(records.size()) - scrollBack_;
    // With 100 records and scrollBack_ 10, end is 90 and first is 64, so the rows show records 64
    // to 89. With 10 records first is 0 and rows 10 to 25 stay blank.
    const int first = std::max(0, end - kRows);
    for (int i = 0; i < kRows; ++i) {
        const int index = first + i;
        engine::Text& row = *rows_[static_cast<std::size_t>(i)];
        if (index >= end) {
            row.SetText("");
            continue;
        }
        const engine::LogRecord& record = records[static_cast<std::size_t>(index)];
        row.SetText(Head(record.message, kRowCharacters));
        row.color = LevelColor(record.level);
    }
}

}  // namespace app
