#pragma once
// What every test of the running game needs around its world: an in-memory preferences store,
// fresh static state of the game's holders, every component type registered, and the common
// sounds and the test character in the world's resource root. The guard undoes it at the end.
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "flow/GameComponents.h"
#include "flow/ProcessState.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TestWorld.h"
#include "tests/support/Wav.h"

namespace testing_support {

inline void PrepareGameWorld(TestWorld& tw) {
    quorvin::ResetProcessState();
    engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
    quorvin::RegisterGameComponents();
    for (const char* name : {"Click", "PopSelect", "Plush", "SelectRight", "SelectWrong", "PopHand"}) {
        tw.WriteFile(std::string("Audio/") + name + ".wav", TinyWav());
    }
    tw.WriteFile("Skeletons/Hero.json", ReadFixture("level/hero_skeleton.json"));
}

// Tears the world down first, so that components leave before the store and the holders reset.
inline void TearDownGameWorld(TestWorld& tw, float dt) {
    tw.world().DestroyAll();
    tw.Step(1, dt);
    quorvin::ResetProcessState();
}

}  // namespace testing_support
