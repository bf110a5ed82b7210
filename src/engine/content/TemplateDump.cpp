/*
 * Turns a live node tree into JSON text. DumpNode writes a node's own values, then its components,
 * then recurses into its children, with the root passed down unchanged so that references can be
 * written relative to it. Keys keep the order in which they are set, because ordered_json does not
 * sort them.
 */
#include <nlohmann/json.hpp>

#include "engine/content/FieldValues.h"
#include "engine/content/Template.h"
#include "engine/core/Node.h"

namespace engine {
namespace {

using nlohmann::ordered_json;

ordered_json Vec3Json(const Vec3& v) {
    using content_detail::FloatJson;
    return ordered_json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)});
}

ordered_json DumpNode(const Node& node, const Node& root) {
    // Gives "" for the root, a relative path for a node below it, and a path from the topmost
    // ancestor with a leading "/" for a node outside the dumped tree.
    auto nodeRef = [&root](const Node* target) -> ordered_json {
        if (target == &root) return "";
        if (target->IsDescendantOf(root)) return target->PathFrom(root);
        std::string path = target->name();
        for (const Node* n = target->parent(); n != nullptr; n = n->parent()) path = n->name() + "/" + path;
        return "/" + path;
    };
    ordered_json j;
    j["name"] = node.name();
    j["tag"] = node.tag();
    j["active"] = node.activeSelf();
    j["position"] = Vec3Json(node.localPosition());
    j["rotation"] = Vec3Json(node.localEulerAngles());
    j["scale"] = Vec3Json(node.localScale());
    ordered_json components = ordered_json::array();
    for (const auto& c : node.components()) {
        if (c->IsDestroyed()) continue;
        ordered_json entry;
        entry["type"] = c->TypeName();
        if (!c->enabled()) entry["enabled"] = false;
        FieldList fields;
        c->Fields(fields);
        for (const Field& f : fields.fields()) entry[std::string(f.name)] = content_detail::DumpValue(f, nodeRef);
        components.push_back(std::move(entry));
    }
    // Tested on the built array, not on the node, so a node whose components are all destroyed
    // gets no "components" key.
    if (!components.empty()) j["components"] = std::move(components);
    if (node.childCount() > 0) {
        ordered_json children = ordered_json::array();
        for (const auto& child : node.children()) children.push_back(DumpNode(*child, root));
        j["children"] = std::move(children);
    }
    return j;
}

}  // namespace

std::string DumpJson(const Node& root, int indent) { return DumpNode(root, root).dump(indent); }

}  // namespace engine
