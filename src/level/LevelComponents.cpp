/*
 * The strings given here are the names level content must use, so changing one breaks content that
 * refers to it. The audio clip kind is registered alongside, as a resource rather than a
 * component.
 */
#include "level/LevelComponents.h"

#include "animation/SpineController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "level/DragCheck.h"
#include "level/LevelMake.h"
#include "level/ShadowControl.h"

namespace quorvin {

void RegisterLevelComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
    registry.Register<LevelMake>("LevelMake");
    registry.Register<ShadowControl>("ShadowControl");
    registry.Register<DragCheck>("DragCheck");
    registry.Register<SpineController>("SpineController");
    // Characters name their phase sounds by path.
    engine::RegisterAudioClipKind();
}

}  // namespace quorvin
