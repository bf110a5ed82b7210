/*
 * Supplies two components whose fields and lifecycle hooks the content tests can watch. Fields
 * ties each member to its name in content, and the hooks report through Note to a journal that a
 * test may attach. RegisterContentTestComponents has to run before content naming these types is
 * built.
 */
#pragma once
// Component types for the content tests: one field of every kind, and a journal of the hooks.
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Node.h"

namespace content_test {

using Journal = std::vector<std::string>;
// Set by a test that wants the hooks in order; null otherwise.
inline Journal* journal = nullptr;

// Writes entries such as "Lid.TestPlank.Awake", and does nothing while no journal is attached.
inline void Note(const engine::Component& c, const char* hook) {
    if (journal != nullptr) journal->push_back(c.node().name() + "." + c.TypeName() + "." + hook);
}

// The jump from 1 to 5 means that a value cannot double as an index into the list of names.
enum class Flavour : std::int32_t { Plain = 0, Striped = 1, Dotted = 5 };
// The unnamed parameter only selects the overload. The table is built once and must be kept in
// step with the enum by hand.
inline const engine::EnumInfo& DescribeEnum(Flavour) {
    static const engine::EnumInfo info{"Flavour", {{"Plain", 0}, {"Striped", 1}, {"Dotted", 5}}};
    return info;
}

class Plank : public engine::Component {
public:
    // This is the string that content gives as "type".
    static constexpr const char* kTypeName = "TestPlank";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    void Fields(engine::FieldList& f) override { f.Add("length", length); }
    float length = 1.0f;

protected:
    void Awake() override { Note(*this, "Awake"); }
    void OnFieldsLoaded() override { Note(*this, "FieldsLoaded"); }
};

class Probe : public engine::Component {
public:
    static constexpr const char* kTypeName = "TestProbe";
    [[nodiscard]] const char* TypeName() const override { return kTypeName; }
    // A member is a content field only if it is added here; speedInAwake and plankInAwake are left
    // out because Awake fills them.
    void Fields(engine::FieldList& f) override {
        f.Add("flag", flag);
        f.Add("count", count);
        f.Add("speed", speed);
        f.Add("label", label);
        f.Add("size", size);
        f.Add("offset", offset);
        f.Add("tint", tint);
        f.Add("curve", curve);
        f.Add("flavour", flavour);
        f.Add("plank", plank);
        f.Add("planks", planks);
        f.Add("owner", owner);
        f.Add("target", target);
        f.Add("targets", targets);
        f.Add("points", points);
        f.Add("weights", weights);
        f.Add("ids", ids);
        f.Add("names", names);
        f.Add("prefab", prefab);
    }

    bool flag = false;
    std::int32_t count = 0;
    float speed = 0.0f;
    std::string label;
    engine::Vec2 size{0.0f};
    engine::Vec3 offset{0.0f};
    engine::Color tint{};
    engine::Curve curve;
    Flavour flavour = Flavour::Plain;
    Plank* plank = nullptr;
    std::vector<Plank*> planks;
    // The same type as the holder, so a Probe can point at itself.
    Probe* owner = nullptr;
    engine::Node* target = nullptr;
    std::vector<engine::Node*> targets;
    std::vector<engine::Vec3> points;
    std::vector<float> weights;
    std::vector<std::int32_t> ids;
    std::vector<std::string> names;
    engine::AssetRef<engine::Template> prefab;

    // What Awake found, to show it ran after the fields were set.
    float speedInAwake = -1.0f;
    Plank* plankInAwake = nullptr;

protected:
    void Awake() override {
        // The member starts at -1, which tells an Awake that never ran from one that saw the
        // default speed of 0.
        speedInAwake = speed;
        plankInAwake = plank;
        Note(*this, "Awake");
    }
    void OnEnable() override { Note(*this, "OnEnable"); }
    void OnDestroy() override { Note(*this, "OnDestroy"); }
    void OnFieldsLoaded() override { Note(*this, "FieldsLoaded"); }
};

// Called before each CloneTest test, so one process may register the same types several times.
inline void RegisterContentTestComponents() {
    auto& registry = engine::ComponentRegistry::Instance();
    registry.Register<Plank>();
    registry.Register<Probe>();
}

}  // namespace content_test
