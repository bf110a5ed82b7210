#pragma once
// Demo behaviours for the media side of the engine: a character that walks to and fro (mirroring
// itself at each turn), a button that plays a sound and makes it cheer, and a scrolling line.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace engine {
class AudioSource;
class LineRenderer;
class SkeletonAnimation;
}  // namespace engine

namespace app {

// Walks its node between minX and maxX, facing the way it goes; Cheer plays "success" once.
class DemoWalker : public engine::Component {
public:
    static constexpr const char* kTypeName = "DemoWalker";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    float minX = -2.0f;
    float maxX = 2.0f;
    float speed = 1.0f;

    void Cheer();

protected:
    void Start() override;
    void Update(float dt) override;

private:
    engine::SkeletonAnimation* skeleton_ = nullptr;
    float direction_ = 1.0f;
    float cheering_ = 0.0f;  // seconds of cheer left; the walk pauses meanwhile
};

// A button receiver: plays `source` and lets `walker` cheer.
class DemoTapSound : public engine::Component, public engine::ButtonClickReceiver {
public:
    static constexpr const char* kTypeName = "DemoTapSound";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;
    void OnButtonClick(int index, engine::Button& button) override;

    engine::AudioSource* source = nullptr;
    DemoWalker* walker = nullptr;
};

// Scrolls the main texture of the line renderer on its node.
class DemoLineScroll : public engine::Component {
public:
    static constexpr const char* kTypeName = "DemoLineScroll";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& fields) override;

    float speed = -0.5f;  // texture widths per second

protected:
    void Update(float dt) override;
};

void RegisterDemoMediaComponents();

}  // namespace app
