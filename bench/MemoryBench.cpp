// Memory over a long run with every frame drawn: the bot plays sixty levels (the shipped catalogue
// wraps after its last) through the real executable's start-up, headless at 540 x 960, and the
// software renderer draws every frame as a window would. Run it alone, so that the process's
// peak is this run's:
//   quorvin_bench --benchmark_filter=SixtyLevelsDrawnEveryFrame
// `peak_MB` is the process's peak resident set, `boot_MB` the resident set once the game booted.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/boot/App.h"
#include "app/boot/AppOptions.h"
#include "app/boot/GameBoot.h"
#include "engine/frame/Renderer.h"

namespace {

double ResidentMegabytes() {
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1.0e6;
}

double PeakMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0 / 1.0e6;  // kilobytes on Linux
}

void BM_SixtyLevelsDrawnEveryFrame(benchmark::State& state) {
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("quorvin-bench-memory-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    double bootMegabytes = 0.0;
    int exitCode = 0;
    for (auto _ : state) {
        const std::string data = dataDir.string();
        std::vector<std::string> words = {"quorvin", "--headless", "--size", "540x960", "--autoplay", "60",
                                          "--assets", QUORVIN_SOURCE_ASSETS, "--data-dir", data, "--log-level", "error"};
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        app::ParsedOptions parsed = app::ParseOptions(static_cast<int>(argv.size()), argv.data());
        if (!parsed.options) {
            state.SkipWithError(parsed.message.c_str());
            return;
        }
        app::App game(*parsed.options);
        game.SetBoot([&bootMegabytes](app::App& a, std::string& error) {
            if (!app::BootQuorvin(a, error)) return false;
            a.renderer().SetDrawing(true);
            bootMegabytes = ResidentMegabytes();
            return true;
        });
        exitCode = game.Run();
    }
    std::filesystem::remove_all(dataDir);
    if (exitCode != 0) state.SkipWithError("the run failed");
    state.counters["boot_MB"] = bootMegabytes;
    state.counters["end_MB"] = ResidentMegabytes();
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_SixtyLevelsDrawnEveryFrame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
