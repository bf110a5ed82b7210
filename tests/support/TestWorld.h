#pragma once
// A world for tests: build nodes from JSON, step frames, look things up, read the log.
//
//   testing_support::TestWorld tw;                    // engine components registered, log captured,
//                                                     // resource root = a fresh temp directory
//   tw.WriteFile("Prefab/Box.json", R"({"name": "Box"})");
//   engine::Node* level = tw.Build(R"({"name": "Level", "children": [{"name": "Plank"}]})");
//   tw.Step(3);                                       // three frames of 1/60 s
//   auto* sprite = tw.Get<engine::SpriteRenderer>("Level/Plank");
//   EXPECT_TRUE(tw.logs().Contains(engine::LogLevel::Error, "Plank"));
//
// Register your own component types with engine::ComponentRegistry::Instance().Register<T>()
// before building JSON that uses them. The previous resource root is restored on destruction.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace testing_support {

// A unique directory under the system temp dir, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // Writes `contents` to path()/relative, creating folders; returns the full path.
    std::filesystem::path Write(std::string_view relative, std::string_view contents) const;

private:
    std::filesystem::path path_;
};

// Points engine::Resources at `root` and clears its caches; restores the previous root on destruction.
class ScopedResourceRoot {
public:
    explicit ScopedResourceRoot(const std::filesystem::path& root);
    ~ScopedResourceRoot();
    ScopedResourceRoot(const ScopedResourceRoot&) = delete;
    ScopedResourceRoot& operator=(const ScopedResourceRoot&) = delete;

private:
    std::filesystem::path previous_;
};

class TestWorld {
public:
    static constexpr float kDefaultDt = 1.0f / 60.0f;

    TestWorld();
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    [[nodiscard]] engine::World& world() { return world_; }
    [[nodiscard]] const engine::World& world() const { return world_; }

    // Instantiates a template given as JSON under `parent` (nullptr: a new root). On error the test
    // fails with the loader's message and nullptr is returned.
    engine::Node* Build(std::string_view json, engine::Node* parent = nullptr);

    void Step(int frames = 1, float dt = kDefaultDt);

    // "Root/Child/Grandchild": the first segment names a world root.
    [[nodiscard]] engine::Node* Find(std::string_view path) const;
    template <typename T>
    [[nodiscard]] T* Get(std::string_view path) const {
        engine::Node* node = Find(path);
        return node != nullptr ? node->GetComponent<T>() : nullptr;
    }

    // Every record logged since construction (stderr is muted meanwhile).
    [[nodiscard]] engine::ScopedLogCapture& logs() { return logs_; }

    // The resource root of this test.
    [[nodiscard]] const std::filesystem::path& assets() const { return assets_.path(); }
    std::filesystem::path WriteFile(std::string_view relative, std::string_view contents) const {
        return assets_.Write(relative, contents);
    }

private:
    engine::ScopedLogCapture logs_;  // first in, last out: teardown messages are captured too
    TempDir assets_;
    ScopedResourceRoot root_{assets_.path()};
    engine::World world_;
};

}  // namespace testing_support
