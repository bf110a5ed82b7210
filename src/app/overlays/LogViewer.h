#pragma once
// The in-game log viewer of a debug version: an overlay with the engine log's latest lines,
// coloured by level, scrolled by dragging, with a clear and a close button, and one that opens the
// texture-painting test scene. F1 or a three-finger
// tap opens and closes it. It only shows what the log says; the game plays on under it.
//
//   if (store->isDebugVersion) app::LogViewer::Install(world);   // once, after the boot
//   app::LogViewer::Toggle(world);                              // F1
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {
class Node;
class Text;
class World;
}  // namespace engine

namespace app {

// The log's latest records, kept from any thread.
class LogRing {
public:
    explicit LogRing(std::size_t capacity) : capacity_(capacity) {}
    // The records with the version they make up, read together so that a record added from
    // another thread is either in both or in neither.
    struct View {
        std::vector<engine::LogRecord> records;
        std::uint64_t version = 0;
    };

    void Add(const engine::LogRecord& record);
    void Clear();
    [[nodiscard]] View Snapshot() const;
    // Grows with every record added and every clear: the view redraws only when it changed.
    [[nodiscard]] std::uint64_t version() const;
    [[nodiscard]] std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::deque<engine::LogRecord> records_;
    std::size_t capacity_;
    std::uint64_t version_ = 0;
};

class LogViewer final : public engine::Component {
public:
    static constexpr const char* kTypeName = "LogViewer";
    static constexpr const char* kRootName = "LogViewer";
    static constexpr const char* kClearName = "LogViewer_Clear";
    static constexpr const char* kCloseName = "LogViewer_Close";
    static constexpr const char* kPaintName = "LogViewer_Paint";  // opens the texture-painting test scene
    static constexpr const char* kListName = "LogViewer_List";
    static constexpr std::size_t kCapacity = 500;
    static constexpr int kRows = 26;
    // Above the game and its ads.
    static constexpr std::int32_t kSortingOrder = 31000;

    // Builds the (closed) viewer once per world; later calls return the same one.
    static LogViewer& Install(engine::World& world);
    // The world's viewer, or null when none was installed (not a debug version).
    [[nodiscard]] static LogViewer* Of(engine::World& world);
    // Opens or closes the world's viewer, if it has one.
    static void Toggle(engine::World& world);

    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void SetOpen(bool open);
    [[nodiscard]] bool isOpen() const;
    void Clear();
    // Lines scrolled back from the newest (0: the newest line is at the bottom).
    [[nodiscard]] int scrollBack() const { return scrollBack_; }
    void Scroll(int lines);
    [[nodiscard]] const LogRing& ring() const { return *ring_; }

protected:
    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    void Build();
    void Redraw();

    std::shared_ptr<LogRing> ring_ = std::make_shared<LogRing>(kCapacity);
    int sinkId_ = -1;
    engine::Node* panel_ = nullptr;
    std::vector<engine::Text*> rows_;
    int scrollBack_ = 0;
    std::uint64_t shownVersion_ = ~std::uint64_t{0};
    int shownScroll_ = -1;
};

}  // namespace app
