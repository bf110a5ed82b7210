/*
 * Fills the component registry with the engine's own component types and registers the resource
 * kinds for textures, fonts, skeleton data, animator controllers and audio clips. A single
 * function does both, in one straight run with no result to check.
 */
#include "engine/builtin/RegisterEngineComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureResource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterEngineComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    // One line per engine component type; owners add theirs here.
    registry.Register<SpriteRenderer>();
    registry.Register<Camera>();
    registry.Register<Canvas>();
    registry.Register<RectTransform>();
    registry.Register<Image>();
    registry.Register<Text>();
    registry.Register<Button>();
    RegisterTextureKind();
    RegisterFontKind();
    registry.Register<SkeletonAnimation>();
    registry.Register<Animator>();
    registry.Register<AudioSource>();
    registry.Register<LineRenderer>();
    registry.Register<Collider2D>();
    RegisterSkeletonDataKind();
    RegisterAnimatorControllerKind();
    // The kind may exist already, since AssetLoader<AudioClip> registers it on first load.
    // RegisterAudioClipKind then returns at once, so either order works.
    RegisterAudioClipKind();
}

}  // namespace engine
