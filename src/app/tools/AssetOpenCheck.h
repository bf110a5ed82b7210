#pragma once
// What `--validate` does beyond loading an asset: it opens it as the game will. A sound is decoded
// in full through the mixer (the header alone says nothing of a file cut short), and a font draws
// every character the game's texts need.
#include <memory>

#include "app/tools/LevelCheck.h"

namespace engine {
class AudioClip;
class Font;
}  // namespace engine

namespace app {

void CheckSoundDecodes(const engine::AudioClip& clip, const FaultList& faults);
void CheckFontDraws(const std::shared_ptr<const engine::Font>& font, const FaultList& faults);

}  // namespace app
