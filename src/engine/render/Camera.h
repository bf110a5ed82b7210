#pragma once
// An orthographic camera on a node: it looks along the node's +z, with world y up. Its orthographic
// size is half the visible height in world units; the visible width follows the output's aspect.
// Screen points are output pixels with y down, z the distance in front of the camera.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tweenable.h"

namespace engine {

class World;

// A rectangle of output pixels.
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1080.0f;
    float height = 1920.0f;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Camera : public Component, public TweenableFloat {
public:
    static constexpr const char* kTypeName = "Camera";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(FieldList& fields) override;

    float orthographicSize = 5.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The output rectangle this camera draws into; the renderer sets it each frame (the letterboxed
    // game view). Until then it is the canvas reference size.
    [[nodiscard]] const PixelRect& pixelRect() const { return pixelRect_; }
    void SetPixelRect(const PixelRect& rect) { pixelRect_ = rect; }
    [[nodiscard]] float aspect() const;
    [[nodiscard]] Vec2 VisibleSize() const;  // world units

    // World to output pixels, through the node's position and rotation (its scale is ignored).
    [[nodiscard]] Mat4 WorldToScreenMatrix() const;
    [[nodiscard]] Vec3 WorldToScreenPoint(const Vec3& world) const;
    // `screen.z` is the distance in front of the camera of the world point wanted.
    [[nodiscard]] Vec3 ScreenToWorldPoint(const Vec3& screen) const;

    // The camera tagged "MainCamera" that is active and enabled, else the first active camera, else null.
    [[nodiscard]] static Camera* Main(World& world);

    [[nodiscard]] float GetTweenFloat() const override { return orthographicSize; }
    void SetTweenFloat(float value) override { orthographicSize = value; }

private:
    PixelRect pixelRect_{};
};

}  // namespace engine
