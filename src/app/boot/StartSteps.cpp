#include "app/boot/StartSteps.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {

namespace {

#ifdef __EMSCRIPTEN__
// Each step as a measure of its own in the page's performance timeline, for profiles and
// web/test's figures.
EM_JS(void, MarkStepStart, (), { performance.mark('quorvin-start-step'); });
EM_JS(void, MarkStepEnd, (const char* name), {
    performance.measure('quorvin-start ' + UTF8ToString(name), 'quorvin-start-step');
    performance.clearMarks('quorvin-start-step');
});
#else
void MarkStepStart() {}
void MarkStepEnd(const char* /*name*/) {}
#endif

}  // namespace

bool StartSteps::RunNext(App& app, std::string& error) {
    if (done()) return true;
    const StartStep& step = steps_[next_];
    MarkStepStart();
    const bool ok = step.run(app, error);
    MarkStepEnd(step.name.c_str());
    next_ = ok ? next_ + 1 : steps_.size();
    return ok;
}

bool StartSteps::RunAll(App& app, std::string& error) {
    while (!done()) {
        if (!RunNext(app, error)) return false;
    }
    return true;
}

}  // namespace app
