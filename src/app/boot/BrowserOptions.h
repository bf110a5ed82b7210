#pragma once
// The page's command line: what web/pre.js makes of the address (--data-dir and --assets, then
// each key of the query: ?reset&platform=android becomes --reset --platform android). The
// browser build reads it here instead of through the executable's parser (ParseOptions), whose
// library would add about 200 KB of code to what a phone downloads for these few options.
#include "app/boot/AppOptions.h"

namespace app {

// The options a page can pass: --data-dir DIR, --assets DIR, --reset, --platform P, --level N,
// --log-level L, --debug-version and the simulated ads' --ads-fill, --ads-latency, --ads-fail,
// --ads-early-close and --ads-seed, each as "--name value" or "--name=value", checked as the
// executable checks them. Anything else is a usage error (exit code 2) naming it.
[[nodiscard]] ParsedOptions ParseBrowserOptions(int argc, const char* const* argv);

}  // namespace app
