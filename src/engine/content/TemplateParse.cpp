/*
 * Turns template JSON into an immutable Template. Run limits size and nesting, parses the text
 * into a JSON document, then ParseNode walks it recursively, adding nodes in pre-order and passing
 * each component to ParseComponent, which checks the fields against a prototype instance.
 * References are only noted during the walk and resolved by ResolveReferences afterwards, because
 * they may name nodes that come later in the file. The first problem stops everything: it is kept
 * in error_ and returned as a failed Result, and JSON exceptions are converted the same way.
 */
#include <nlohmann/json.hpp>

#include "engine/content/FieldValues.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace engine {

using nlohmann::json;

// Far beyond any scene or level (they nest a dozen levels), far below what the stack takes.
constexpr std::size_t kMaxTemplateDepth = 256;
// 16u << 20 is 16,777,216 bytes; a text of exactly that size is still accepted.
constexpr std::size_t kMaxTemplateBytes = 16u << 20;

// Walks the JSON once, converting every value for its field's kind. A throwaway instance of each
// component type supplies the field list, and is kept until references are checked against it.
class TemplateParser {
public:
    explicit TemplateParser(std::string source) { result_->source_ = std::move(source); }

    // A parser is good for one run: success moves result_ out, and a failure leaves it partly
    // filled.
    Result<TemplatePtr> Run(std::string_view text) {
        if (text.size() > kMaxTemplateBytes) {
            return Fail(result_->source_ + ": " + std::to_string(text.size()) + " bytes, more than the " +
                        std::to_string(kMaxTemplateBytes) + " a template may hold");
        }
        json document;
        // The walk below recurses once per level of "children": the nesting is bounded before it
        // runs, and the last key read names the field a bad number stands in.
        std::size_t depth = 0;
        std::string lastKey;
        const json::parser_callback_t watch = [&](int, json::parse_event_t event, json& parsed) {
            if (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) {
                // Each level of nodes costs two: the node's object and the "children" list around
                // the next one. The root is at depth 1 and its children at depth 3, so at most 128
                // nodes fit inside one another, the last at depth 255. TooDeep is not a JSON
                // exception, so it reaches its own handler.
                if (++depth > kMaxTemplateDepth) throw TooDeep{};
            } else if (event == json::parse_event_t::object_end || event == json::parse_event_t::array_end) {
                --depth;
            } else if (event == json::parse_event_t::key) {
                lastKey = parsed.get<std::string>();
            }
            // Returning true keeps the value; false would make the library drop it from the
            // document.
            return true;
        };
        try {
            document = json::parse(text.begin(), text.end(), watch);
        } catch (const TooDeep&) {
            return Fail(result_->source_ + ": nested deeper than " + std::to_string(kMaxTemplateDepth) +
                        " levels (objects and arrays) under \"" + lastKey + "\"; nothing loaded");
        } catch (const json::parse_error& e) {
            // parse_error derives from json::exception, so its handler has to stand before the
            // general one, which has no byte position to report.
            return Fail(MalformedMessage(text, e));
        } catch (const json::exception& e) {
            // A number beyond a double ("1e400") is reported as out_of_range, not as a parse error.
            return Fail(result_->source_ + ": malformed JSON" + (lastKey.empty() ? "" : " in field \"" + lastKey + "\"") +
                        ": " + WithoutPrefix(e.what()));
        }
        // ParseNode looks up keys straight away, so a list or a bare number at the top has to be
        // refused here.
        if (!document.is_object()) return Fail(result_->source_ + ": the template must be a JSON object (its root node)");
        try {
            if (!ParseNode(document, -1)) return Fail(error_);
        } catch (const json::exception& e) {
            // No content may take the game down: a value the walk did not expect is bad content too.
            return Fail(result_->source_ + ": unreadable value: " + WithoutPrefix(e.what()));
        }
        // This must wait until the walk has finished, when all nodes and their prototypes exist.
        if (!ResolveReferences()) return Fail(error_);
        return Result<TemplatePtr>::Ok(std::move(result_));
    }

private:
    struct TooDeep {};

    // Where a reference value sits, held as indices because the vectors of nodes, components and
    // fields can still grow and move their elements.
    struct PendingRef {
        int node;
        std::size_t component;
        std::size_t field;
    };

    static Result<TemplatePtr> Fail(std::string message) { return Result<TemplatePtr>::Fail(std::move(message)); }

    std::string MalformedMessage(std::string_view text, const json::parse_error& e) const {
        std::size_t line = 1;
        std::size_t column = 1;
        for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return result_->source_ + ": malformed JSON at line " + std::to_string(line) + ", column " +
               std::to_string(column) + ": " + WithoutPrefix(e.what());
    }

    // nlohmann's messages start with "[json.exception.kind.N] ...; parse error ...: ".
    static std::string WithoutPrefix(std::string what) {
        // Parse errors carry their position before the first colon, which is cut here because
        // MalformedMessage states its own. Other messages may have no colon; then only the
        // bracketed tag is removed.
        const std::size_t colon = what.find(": ");
        if (colon != std::string::npos) return what.substr(colon + 2);
        const std::size_t bracket = what.find("] ");
        return bracket != std::string::npos ? what.substr(bracket + 2) : what;
    }

    // Returns false so that a check can record its problem and leave in one statement. Callers
    // pass that false straight up, which is why the first error is the one reported.
    bool Error(const std::string& nodePath, const std::string& where, const std::string& problem) {
        error_ = result_->source_ + ": " + nodePath + ": " + where + ": " + problem;
        return false;
    }

    // Integers are accepted as well as fractions. On failure `out` may already hold the first
    // components, which does no harm because the whole parse is then given up.
    static bool ReadVec3(const json& j, Vec3& out) {
        if (!j.is_array() || j.size() != 3) return false;
        for (std::size_t i = 0; i < 3; ++i) {
            if (!j[i].is_number()) return false;
            out[static_cast<int>(i)] = static_cast<float>(j[i].get<double>());
        }
        return true;
    }

    bool ParseNode(const json& j, int parent) {
        auto& nodes = result_->nodes_;
        // The index is taken before the node is added and before its children are walked, which
        // gives the pre-order numbering: the root is 0 and a parent's index is lower than its
        // children's.
        const int index = static_cast<int>(nodes.size());
        const std::string parentPath = parent < 0 ? std::string() : nodes[static_cast<std::size_t>(parent)].path;
        nodes.emplace_back();
        // prototypes_ grows in step with nodes_, so one index addresses a node and its component
        // instances in both.
        prototypes_.emplace_back();
        {
            TemplateNode& n = nodes.back();
            n.parent = parent;
            auto nameIt = j.find("name");
            // Until the name is known the node is described by its position. It is not yet in its
            // parent's list, so the list's size is its zero-based place: the third child of "Root"
            // is "Root/(child 2)".
            const std::string where = parentPath.empty() ? std::string("(root)") : parentPath + "/(child " +
                                          std::to_string(nodes[static_cast<std::size_t>(parent)].children.size()) + ")";
            if (nameIt == j.end() || !nameIt->is_string() || nameIt->get_ref<const std::string&>().empty())
                return Error(where, "name", "expected a non-empty string");
            n.name = nameIt->get<std::string>();
            // Paths are split at '/', so a node with a slash in its name could not be reached by a
            // reference.
            if (n.name.find('/') != std::string::npos) return Error(where, "name", "a node name cannot hold '/'");
            n.path = parentPath.empty() ? n.name : parentPath + "/" + n.name;
        }
        if (parent >= 0) nodes[static_cast<std::size_t>(parent)].children.push_back(index);

        // A copy, not a reference: parsing the children adds to nodes_ and may move this node's
        // string while the path is still needed for messages.
        const std::string path = nodes[static_cast<std::size_t>(index)].path;
        const json* components = nullptr;
        const json* children = nullptr;
        // Components and children are only remembered here and parsed after the loop, so a node's
        // own components are handled before its subtree whatever order the keys are visited in.
        for (const auto& [key, value] : j.items()) {
            TemplateNode& n = result_->nodes_[static_cast<std::size_t>(index)];
            if (key == "name") continue;
            if (key == "tag") {
                if (!value.is_string()) return Error(path, key, "expected a string");
                n.tag = value.get<std::string>();
            } else if (key == "active") {
                if (!value.is_boolean()) return Error(path, key, "expected a boolean");
                n.active = value.get<bool>();
            } else if (key == "position" || key == "rotation" || key == "scale") {
                Vec3& target = key == "position" ? n.position : key == "rotation" ? n.rotation : n.scale;
                if (!ReadVec3(value, target)) return Error(path, key, "expected [x, y, z]");
            } else if (key == "components") {
                if (!value.is_array()) return Error(path, key, "expected a list of components");
                components = &value;
            } else if (key == "children") {
                if (!value.is_array()) return Error(path, key, "expected a list of nodes");
                children = &value;
            } else {
                // An unknown key is an error rather than being skipped, so a misspelt "positon"
                // cannot silently leave the default in place.
                return Error(path, key, "unknown node key (expected name, tag, active, position, rotation, scale, "
                                        "components, children)");
            }
        }
        if (components != nullptr) {
            for (std::size_t i = 0; i < components->size(); ++i) {
                if (!ParseComponent((*components)[i], index, i)) return false;
            }
        }
        if (children != nullptr) {
            for (const json& child : *children) {
                if (!child.is_object()) {
                    return Error(path, "children", "expected a node object");
                }
                if (!ParseNode(child, index)) return false;
            }
        }
        return true;
    }

    bool ParseComponent(const json& j, int nodeIndex, std::size_t position) {
        const std::string path = result_->nodes_[static_cast<std::size_t>(nodeIndex)].path;
        const std::string slot = "components[" + std::to_string(position) + "]";
        if (!j.is_object()) return Error(path, slot, "expected a component object");
        auto typeIt = j.find("type");
        if (typeIt == j.end() || !typeIt->is_string()) return Error(path, slot, "\"type\": expected a string");
        const std::string type = typeIt->get<std::string>();
        std::unique_ptr<Component> prototype = ComponentRegistry::Instance().Create(type);
        if (!prototype) return Error(path, slot, "unknown component type '" + type + "'");

        TemplateComponent parsed;
        parsed.type = type;
        FieldList fields;
        // The prototype itself declares which fields exist and of what kind; the JSON is checked
        // against that list.
        prototype->Fields(fields);
        // The loop below takes these two keys for the template itself, so a component field of
        // either name could not be set from a file.
        for (const char* reserved : {"type", "enabled"}) {
            if (fields.Find(reserved) != nullptr)
                return Error(path, type + "." + reserved, "the type declares a field that templates reserve");
        }
        for (const auto& [key, value] : j.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (!value.is_boolean()) return Error(path, type + ".enabled", "expected a boolean");
                parsed.enabled = value.get<bool>();
                continue;
            }
            const Field* field = fields.Find(key);
            if (field == nullptr) return Error(path, type + "." + key, "unknown field of " + type);
            TemplateField tf;
            tf.name = key;
            // The field's place in the list, found by pointer distance. ResolveReferences builds
            // the list again and finds the field by this number.
            tf.index = static_cast<std::size_t>(field - fields.fields().data());
            tf.kind = field->kind;
            std::string problem;
            std::string where;
            if (!content_detail::ParseValue(*field, value, tf.value, problem, where))
                return Error(path, type + "." + key + where, problem);
            // Only the form of the path is checked, not whether a file exists there. An empty path
            // is let through.
            if (field->kind == FieldKind::Asset) {
                const std::string& asset = std::get<std::string>(tf.value);
                std::string reason;
                if (!asset.empty() && !Resources::IsSafePath(asset, &reason))
                    return Error(path, type + "." + key, "refused resource path '" + asset + "': it " + reason);
            }
            const bool isRef = field->kind == FieldKind::ComponentRef || field->kind == FieldKind::ComponentRefList ||
                               field->kind == FieldKind::NodeRef || field->kind == FieldKind::NodeRefList;
            // Neither the component nor the field has been stored yet, so the current sizes are
            // the indices they are about to get. For the first field of a node's second component
            // this notes component 1, field 0. It therefore has to run before the push_back calls
            // below.
            if (isRef) pending_.push_back({nodeIndex, result_->nodes_[static_cast<std::size_t>(nodeIndex)].components.size(),
                                           parsed.fields.size()});
            parsed.fields.push_back(std::move(tf));
        }
        result_->nodes_[static_cast<std::size_t>(nodeIndex)].components.push_back(std::move(parsed));
        // Stored at the same position as the parsed component, because ResolveReferences uses one
        // component index for both lists.
        prototypes_[static_cast<std::size_t>(nodeIndex)].push_back(std::move(prototype));
        return true;
    }

    // The template node a path names; -1 with `problem` set when none or several do.
    int FindNode(const std::string& path, std::string& problem) const {
        // Paths start at the template's root, so the root's own name is not part of them; an empty
        // path or "." means the root itself.
        if (path.empty() || path == ".") return 0;
        const auto& nodes = result_->nodes_;
        int current = 0;
        std::size_t start = 0;
        // Each round descends one level. "Bridge/Plank" looks for "Bridge" among the root's
        // children, then "Plank" among that node's children, and ends when start is 13, past the
        // size of 12. Using <= gives "Bridge/" one more round with an empty part, so a trailing
        // slash is reported instead of ignored.
        while (start <= path.size()) {
            std::size_t slash = path.find('/', start);
            if (slash == std::string::npos) slash = path.size();
            const std::string part = path.substr(start, slash - start);
            if (part.empty()) {
                problem = "reference '" + path + "' has an empty path segment";
                return -1;
            }
            int found = -1;
            int matches = 0;
            for (int child : nodes[static_cast<std::size_t>(current)].children) {
                if (nodes[static_cast<std::size_t>(child)].name == part) {
                    if (found < 0) found = child;
                    ++matches;
                }
            }
            if (matches == 0) {
                problem = "reference '" + path + "' does not resolve (no node '" + part + "' under '" +
                          nodes[static_cast<std::size_t>(current)].path + "')";
                return -1;
            }
            // Which of two equal names was meant cannot be known: refuse rather than guess.
            if (matches > 1) {
                problem = "reference '" + path + "' is ambiguous (" + std::to_string(matches) + " nodes named '" +
                          part + "' under '" + nodes[static_cast<std::size_t>(current)].path + "')";
                return -1;
            }
            current = found;
            start = slash + 1;
        }
        return current;
    }

    bool ResolveOne(TemplateRef& ref, const Field& field, std::string& problem) const {
        ref.node = FindNode(ref.path, problem);
        if (ref.node < 0) return false;
        // A component reference needs at least one component on the target node that the field
        // accepts. A node reference is satisfied by the node alone.
        if (field.kind == FieldKind::ComponentRef || field.kind == FieldKind::ComponentRefList) {
            for (const auto& candidate : prototypes_[static_cast<std::size_t>(ref.node)]) {
                if (field.refInfo->accepts(*candidate)) return true;
            }
            problem = "'" + result_->nodes_[static_cast<std::size_t>(ref.node)].path + "' has no " +
                      content_detail::ReadableTypeName(field.refInfo->typeName);
            return false;
        }
        return true;
    }

    bool ResolveReferences() {
        for (const PendingRef& p : pending_) {
            TemplateNode& node = result_->nodes_[static_cast<std::size_t>(p.node)];
            TemplateComponent& component = node.components[p.component];
            TemplateField& tf = component.fields[p.field];
            FieldList fields;
            // The list is built afresh from the same prototype, so tf.index fits only if Fields()
            // declares its fields in the same order on each call.
            prototypes_[static_cast<std::size_t>(p.node)][p.component]->Fields(fields);
            const Field& field = fields.fields()[tf.index];
            const std::string where = component.type + "." + tf.name;
            std::string problem;
            if (auto* single = std::get_if<TemplateRef>(&tf.value)) {
                // A null reference is valid and keeps its node at -1.
                if (single->isNull()) continue;
                if (!ResolveOne(*single, field, problem)) return Error(node.path, where, problem);
            } else {
                auto& list = std::get<std::vector<TemplateRef>>(tf.value);
                // List elements are checked one by one so that the message can name the failing
                // one, such as "[2]" for the third; null elements are allowed.
                for (std::size_t i = 0; i < list.size(); ++i) {
                    if (list[i].isNull()) continue;
                    if (!ResolveOne(list[i], field, problem))
                        return Error(node.path, where + "[" + std::to_string(i) + "]", problem);
                }
            }
        }
        return true;
    }

    // Mutable while the parser fills it; Run hands it out as a pointer to const, so callers cannot
    // change a shared template.
    std::shared_ptr<Template> result_ = std::make_shared<Template>();
    // Owns the throwaway components, which are destroyed with the parser once Run has returned.
    std::vector<std::vector<std::unique_ptr<Component>>> prototypes_;
    std::vector<PendingRef> pending_;
    std::string error_;
};

Result<TemplatePtr> Template::ParseQuiet(std::string_view text, std::string source) {
    return TemplateParser(std::move(source)).Run(text);
}

Result<TemplatePtr> Template::Parse(std::string_view text, std::string source) {
    Result<TemplatePtr> result = ParseQuiet(text, std::move(source));
    // Logging happens only here, so code that reports errors itself calls ParseQuiet and avoids a
    // second message.
    if (!result) Log::Error(result.error());
    return result;
}

}  // namespace engine
