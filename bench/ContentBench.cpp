// Instantiating a 50-node template with references: the cost of sliding a level in.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/content/Template.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"

namespace {

// Carries one field of each kind the template fills: a number, a vector, a single reference and a
// list of references.
class BenchPart : public engine::Component {
public:
    static constexpr const char* kTypeName = "BenchPart";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    // These names are the JSON keys that FiftyNodeTemplate writes, so renaming one means changing
    // both places.
    void Fields(engine::FieldList& f) override {
        f.Add("length", length);
        f.Add("offset", offset);
        f.Add("next", next);
        f.Add("group", group);
    }
    float length = 1.0f;
    engine::Vec3 offset{0.0f};
    BenchPart* next = nullptr;
    std::vector<BenchPart*> group;
};

// A root with 7 rows of 6 parts (50 nodes); every part points at the next in its row and the root lists each row's head.
std::string FiftyNodeTemplate() {
    std::string rows;
    std::string heads;
    for (int r = 0; r < 7; ++r) {
        std::string parts;
        // Parts 0 to 4 each name their successor, so Part4 points at Part5. Part5 is added after
        // the loop without a "next" and ends the chain. Each part written here can therefore end
        // in a comma.
        for (int p = 0; p < 5; ++p) {
            const std::string next = "Row" + std::to_string(r) + "/Part" + std::to_string(p + 1);
            parts += R"({"name": "Part)" + std::to_string(p) + R"(", "position": [1, 0, 0], "components": [{"type": "BenchPart", "length": 2, "offset": [1, 2, 3], "next": ")" + next + R"("}]},)";
        }
        parts += R"({"name": "Part5", "components": [{"type": "BenchPart"}]})";
        // The comma goes before every row but the first, which leaves none trailing in the array.
        rows += std::string(r > 0 ? "," : "") + R"({"name": "Row)" + std::to_string(r) + R"(", "children": [)" + parts + "]}";
        heads += std::string(r > 0 ? "," : "") + R"("Row)" + std::to_string(r) + R"(/Part0")";
    }
    // The reference paths, such as "Row0/Part1", start below the root and leave out its name,
    // "Level".
    return R"({"name": "Level", "components": [{"type": "BenchPart", "group": [)" + heads + R"(]}], "children": [)" + rows +
           "]}";
}

void BM_InstantiateFiftyNodes(benchmark::State& state) {
    // Both benchmarks register the type themselves, so either can run alone under a filter.
    engine::ComponentRegistry::Instance().Register<BenchPart>();
    auto parsed = engine::Template::Parse(FiftyNodeTemplate(), "bench");
    // 1 root + 7 rows + 7 * 6 parts = 50. A different count would make timings incomparable, so
    // the run is skipped with an error.
    if (!parsed || parsed.value()->nodes().size() != 50) {
        state.SkipWithError(parsed ? "unexpected node count" : parsed.error().c_str());
        return;
    }
    engine::World world;
    engine::Node& holder = world.CreateNode("Holder");
    for (auto _ : state) {
        auto made = engine::Instantiate(*parsed.value(), world, &holder);
        benchmark::DoNotOptimize(made);
        // Teardown and its frame step are not timed. Without them, copies would pile up under
        // Holder and later iterations would run in an ever larger world.
        state.PauseTiming();
        world.Destroy(*made.value());
        world.Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(parsed.value()->nodes().size());
}
BENCHMARK(BM_InstantiateFiftyNodes)->Unit(benchmark::kMicrosecond);

void BM_ParseFiftyNodes(benchmark::State& state) {
    engine::ComponentRegistry::Instance().Register<BenchPart>();
    // Built once outside the loop, so string concatenation is not timed as parsing.
    const std::string text = FiftyNodeTemplate();
    for (auto _ : state) {
        auto parsed = engine::Template::ParseQuiet(text, "bench");
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_ParseFiftyNodes)->Unit(benchmark::kMicrosecond);

}  // namespace
