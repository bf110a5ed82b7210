#pragma once
// What the page's tests may ask the running game in the browser build (the web test drives it
// with real touches and asks only where to touch and what was saved):
//   quorvin_probe("scene")         the active scene's build index, -1 before one is loaded
//   quorvin_probe("node:NAME")     "x y": an active UI element's centre in canvas pixels, "" if none
//   quorvin_probe("pixel:X Y")     "x y": a point given in canvas units, in canvas pixels
//   quorvin_probe("pref:KEY")      the saved string, read through the game's preferences store
//   quorvin_probe("time")          the game clock in seconds
// Anything else answers "?".
#include <string>

namespace app {

class App;

// The app the probe answers for; null detaches it.
void AttachBrowserProbe(App* app);
[[nodiscard]] std::string AnswerProbe(App& app, const std::string& query);

}  // namespace app

extern "C" const char* quorvin_probe(const char* query);
