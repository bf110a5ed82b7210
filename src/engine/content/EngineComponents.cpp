/*
 * Hands the process-wide ComponentRegistry each engine component type under an explicit string
 * name, and calls the Register...Kind functions of the texture, font, skeleton, animator and audio
 * code in between. It is one function that runs straight through and keeps no state of its own. A
 * new component needs both its header among the includes and its line in the function.
 */
#include "engine/content/EngineComponents.h"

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
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<Camera>("Camera");
    registry.Register<Canvas>("Canvas");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<Button>("Button");
    RegisterTextureKind();
    RegisterFontKind();
    registry.Register<SkeletonAnimation>("SkeletonAnimation");
    registry.Register<Animator>("Animator");
    // The literal repeats AudioSource::kTypeName, which TypeName() returns, so a rename has to
    // change both.
    registry.Register<AudioSource>("AudioSource");
    registry.Register<LineRenderer>("LineRenderer");
    registry.Register<Collider2D>("Collider2D");
    RegisterSkeletonDataKind();
    RegisterAnimatorControllerKind();
    RegisterAudioClipKind();
}

}  // namespace engine
