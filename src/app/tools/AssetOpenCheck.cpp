#include "app/tools/AssetOpenCheck.h"

#include <SDL.h>

#include <cstdio>

#include "data/LevelDataManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextRasterizer.h"
#include "ui/EarlyCloseNotice.h"
#include "ui/GlyphCollection.h"
#include "ui/SaveNotice.h"

namespace app {
namespace {

// Decoding needs the mixer open, not a sound card: the silent driver does when there is none. A
// mixer opened here is closed again, so the check leaves the process as it found it.
class ScopedMixer {
public:
    explicit ScopedMixer(std::string& error) {
        engine::AudioDevice& device = engine::AudioDevice::Instance();
        if (device.IsOpen()) {
            open_ = true;
            return;
        }
        if (SDL_getenv("SDL_AUDIODRIVER") == nullptr) SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        open_ = owned_ = device.Open(error);
    }
    ~ScopedMixer() {
        if (owned_) engine::AudioDevice::Instance().Close();
    }
    ScopedMixer(const ScopedMixer&) = delete;
    ScopedMixer& operator=(const ScopedMixer&) = delete;
    [[nodiscard]] bool open() const { return open_; }

private:
    bool open_ = false;
    bool owned_ = false;
};

[[nodiscard]] std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

}  // namespace

void CheckSoundDecodes(const engine::AudioClip& clip, const FaultList& faults) {
    std::string error;
    const ScopedMixer mixer(error);
    if (!mixer.open()) {
        faults.Add("", "cannot be decoded here: " + error);
        return;
    }
    const double decoded = engine::AudioDevice::Instance().Decode(clip, error);
    if (decoded < 0.0) {
        faults.AddMessage(error);
        return;
    }
    // Ogg lengths come from the last page: a file cut in its middle decodes to less than it says.
    const double declared = clip.length();
    if (decoded + 0.05 < declared * 0.95) {
        faults.Add("", "decodes to " + Seconds(decoded) + " of the " + Seconds(declared) +
                           " its header gives: the file is cut short");
    }
}

void CheckFontDraws(const std::shared_ptr<const engine::Font>& font, const FaultList& faults) {
    // Every character of the catalogue's titles and the fixed texts, as the game draws them.
    quorvin::LevelDataManager catalogue;  // read from the root under check, not the game's own copy
    std::string text = quorvin::CollectGlyphsOfWholeCatalogue(catalogue).characters;
    text += quorvin::SaveNotice::kText;
    text += quorvin::EarlyCloseNotice::kText;
    engine::TextStyle style;
    engine::RasterizedText drawn;
    std::string error;
    if (!engine::RasterizeText(font, text, style, drawn, error)) {
        faults.Add("", "cannot draw the game's texts: " + error);
    } else if (drawn.texture == nullptr) {
        faults.Add("", "draws nothing for the game's texts");
    } else if (const std::string missing = engine::MissingGlyphs(font, text); !missing.empty()) {
        faults.Add("", "has no glyph for " + missing + ", which the game's texts use");
    }
}

}  // namespace app
