#pragma once
// Templates: JSON node trees (prefabs, level templates, scenes), parsed once, instantiated many times.
// The format is described in docs/content-format.md.
//
//   auto parsed = engine::Template::Parse(text, "Prefab/Level/Level_3.json");
//   if (parsed) auto node = engine::Instantiate(*parsed.value(), world, levelParent);
//
// Parsing validates everything that does not need a live world: component types, field names,
// value kinds, and that every reference names a node carrying the referenced component (it constructs
// a throwaway, never attached instance of each component type for its field list). Instantiate
// builds the whole subtree inactive, sets every field, resolves references and calls OnFieldsLoaded
// before any Awake or OnEnable runs. Nothing is thrown; on error nothing is left in the world.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/content/Result.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Curve.h"

namespace engine {

class Node;
class World;

// A reference from a field: the template node it names (index into Template::nodes()), or none.
struct TemplateRef {
    bool null = true;  // JSON null: no reference ("" names the root)
    int node = -1;
    std::string path;  // as written
    [[nodiscard]] bool isNull() const { return null; }
};

// A field value converted for its field's kind. Enum values are stored as their number; strings
// and asset paths as std::string; references as TemplateRef.
using TemplateValue = std::variant<bool, std::int32_t, float, std::string, Vec2, Vec3, Color, Curve, std::vector<Vec3>,
                                   std::vector<float>, std::vector<std::int32_t>, std::vector<std::string>, TemplateRef,
                                   std::vector<TemplateRef>>;

struct TemplateField {
    std::string name;
    std::size_t index = 0;  // position in the component's field list
    FieldKind kind = FieldKind::Bool;
    TemplateValue value;
};

struct TemplateComponent {
    std::string type;
    bool enabled = true;
    std::vector<TemplateField> fields;  // only the fields the file sets, in file order
};

struct TemplateNode {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};  // Euler degrees
    Vec3 scale{1.0f};
    std::vector<TemplateComponent> components;
    int parent = -1;
    std::vector<int> children;
    std::string path;  // "Root/Bridge/Plank", for messages
};

class Template;
using TemplatePtr = std::shared_ptr<const Template>;

class Template {
public:
    // `source` names the file in messages ("Prefab/Level/Level_3.json"). Errors are logged and returned
    // as "<source>: <node path>: <Component>.<field>: <problem>".
    [[nodiscard]] static Result<TemplatePtr> Parse(std::string_view json, std::string source);
    // The same without logging.
    [[nodiscard]] static Result<TemplatePtr> ParseQuiet(std::string_view json, std::string source);

    [[nodiscard]] const std::string& source() const { return source_; }
    // Pre-order: nodes()[0] is the root; a parent always comes before its children.
    [[nodiscard]] const std::vector<TemplateNode>& nodes() const { return nodes_; }
    [[nodiscard]] const TemplateNode& root() const { return nodes_.front(); }

private:
    friend class TemplateParser;
    std::string source_;
    std::vector<TemplateNode> nodes_;
};

// Creates the template's tree under `parent` (nullptr: a new world root), keeping its local placement.
// Awake/OnEnable run, in tree order, once everything is set, for nodes active in the hierarchy.
[[nodiscard]] Result<Node*> Instantiate(const Template& content, World& world, Node* parent = nullptr);
// Loads the template at a resource path ("Prefab/Level/Level_12") and instantiates it.
[[nodiscard]] Result<Node*> Instantiate(std::string_view resourcePath, World& world, Node* parent = nullptr);
// For scenes: the root's children become world roots, in order; the root itself is not created
// and may carry no components.
[[nodiscard]] Result<std::vector<Node*>> InstantiateRoots(const Template& content, World& world);

// Copies a live subtree: names, tags, active flags, transforms, every component (by its registered
// TypeName()) with all its fields. References into the copied subtree point at the copies; references
// outside it are kept. The copy's root keeps the source's local placement under `parent`, or its world
// placement when `keepWorld`. Awake/OnEnable run on the copy once it is complete.
[[nodiscard]] Result<Node*> Clone(const Node& source, World& world, Node* parent = nullptr, bool keepWorld = false);

// A node tree with every component's fields, in the template format. References inside the tree are
// written as template paths; references outside it as "/<path from its world root>". Debugging and
// validation only: the output parses back as a template when nothing points outside.
[[nodiscard]] std::string DumpJson(const Node& root, int indent = 2);

// The asset kind for `AssetRef<Template>` fields (prefab references), cached by path.
template <>
struct AssetLoader<Template> {
    static constexpr const char* kKindName = "template";
    static std::shared_ptr<const Template> Load(const std::string& path, std::string& error);
};

}  // namespace engine
