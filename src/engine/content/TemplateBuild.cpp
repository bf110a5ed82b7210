/*
 * Turns parsed templates, or live node trees, into new nodes in a world without running Awake or
 * OnEnable on a half-built tree. Each public function builds under an inactive staging root, sets
 * plain values and references, sends the fields-loaded notice, and then attaches or frees the
 * result, which is when hooks may run. Instantiate and InstantiateRoots share TemplateBuilder,
 * while Clone walks the source with CopyTree and then copies the fields. An early return on error
 * leaves the staging root to its destructor, which takes the partial tree out of the world.
 */
#include <unordered_map>

#include "engine/content/FieldValues.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// A subtree under construction: an inactive world root, so no hook runs before it is complete.
// Unless released, it leaves the world again when the builder returns.
class Staging {
public:
    // The node is made without a parent and switched off before anything is added, so components
    // added below it stay asleep.
    Staging(World& world, std::string name) : world_(world), root_(&world.CreateNode(std::move(name))) {
        root_->SetActive(false);
    }
    ~Staging() {
        if (root_ != nullptr) world_.DestroyImmediate(*root_);
    }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    [[nodiscard]] Node& root() const { return *root_; }
    // Hands the tree to the caller and disarms the destructor. root() must not be called
    // afterwards, since it would dereference null.
    Node* Release() { return std::exchange(root_, nullptr); }

private:
    World& world_;
    Node* root_;
};

// Logs the message once and wraps it as a failed result. A failure passed on from another public
// function here is returned as it is, so it is not logged twice.
template <typename T>
Result<T> Failed(std::string message) {
    Log::Error(message);
    return Result<T>::Fail(std::move(message));
}

// A null parent is accepted and means a new world root.
bool CheckParent(const World& world, const Node* parent, std::string& error) {
    if (parent != nullptr && &parent->world() != &world) {
        error = "the parent '" + parent->name() + "' belongs to another world";
        return false;
    }
    return true;
}

// Builds a template's tree under the staging root in four phases: the nodes, their components with
// plain fields and assets, the references (once every node exists), then OnFieldsLoaded. No Awake or
// OnEnable has run when it returns. The first fault stops it, with `error` naming file, node and field.
class TemplateBuilder {
public:
    TemplateBuilder(const Template& t, World& world, Staging& staging, std::string& error)
        : t_(t), world_(world), staging_(staging), error_(error) {}

    bool Build() {
        CreateNodes();
        if (!CreateComponents() || !ResolveReferences()) return false;
        NotifyLoaded();
        return true;
    }

private:
    // A reference put off until all nodes and components exist. The field is copied because the
    // list it came from is local to CreateComponent; value and nodePath point into the template,
    // which must outlive the builder.
    struct RefTask {
        Field field;
        const TemplateValue* value;
        std::string where;
        const std::string* nodePath;
    };

    // Returns false so that a caller can report and stop in one statement. The message reads like
    // "Level_3.json: Root/Bridge: Door.target: <problem>".
    bool Fail(const std::string& nodePath, const std::string& where, const std::string& problem) {
        error_ = t_.source() + ": " + nodePath + ": " + where + ": " + problem;
        return false;
    }

    void CreateNodes() {
        const auto& nodes = t_.nodes();
        created_.reserve(nodes.size());
        // created_ runs parallel to nodes(): created_[i] is the live node for nodes()[i].
        // References rely on this, as they hold template indices.
        created_.push_back(&staging_.root());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const TemplateNode& n = nodes[i];
            // Parents come before children, so the parent's entry is already there. For Root,
            // Root/A and Root/A/B the parent indices are -1, 0 and 1; at i = 2 created_ holds two
            // nodes and index 1 is A.
            if (i > 0) created_.push_back(&world_.CreateNode(n.name, created_[static_cast<std::size_t>(n.parent)]));
            Node& node = *created_[i];
            node.SetTag(n.tag);
            // The root's own flag is skipped, because an active staging root would wake the tree
            // early. Instantiate applies it at the end.
            if (i > 0) node.SetActive(n.active);
            node.SetLocalPosition(n.position);
            node.SetLocalEulerAngles(n.rotation);
            node.SetLocalScale(n.scale);
        }
    }

    // Plain values and assets are set here; references wait until every node exists.
    bool CreateComponents() {
        const auto& nodes = t_.nodes();
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const TemplateNode& n = nodes[i];
            for (std::size_t k = 0; k < n.components.size(); ++k) {
                if (!CreateComponent(n, n.components[k], k, *created_[i])) return false;
            }
        }
        return true;
    }

    bool CreateComponent(const TemplateNode& n, const TemplateComponent& tc, std::size_t k, Node& node) {
        std::unique_ptr<Component> made = ComponentRegistry::Instance().Create(tc.type);
        if (!made) {
            return Fail(n.path, "components[" + std::to_string(k) + "]", "unknown component type '" + tc.type + "'");
        }
        Component& live = node.AddComponent(std::move(made));
        if (!tc.enabled) live.SetEnabled(false);
        components_.push_back(&live);
        FieldList fields;
        live.Fields(fields);
        for (const TemplateField& tf : tc.fields) {
            const std::string where = tc.type + "." + tf.name;
            // The index was taken from another instance at parse time. Name and kind are compared
            // again because the value is about to be written through this field's pointer, and a
            // different kind would not match the type held in the variant.
            if (tf.index >= fields.fields().size() || fields.fields()[tf.index].name != tf.name ||
                fields.fields()[tf.index].kind != tf.kind) {
                return Fail(n.path, where, "the field list of " + tc.type + " differs from the parsed one");
            }
            const Field& field = fields.fields()[tf.index];
            switch (field.kind) {
                case FieldKind::ComponentRef:
                case FieldKind::ComponentRefList:
                case FieldKind::NodeRef:
                case FieldKind::NodeRefList: refs_.push_back({field, &tf.value, where, &n.path}); break;
                case FieldKind::Asset: {
                    std::string problem;
                    if (!field.assetInfo->load(field.ptr, std::get<std::string>(tf.value), problem)) {
                        return Fail(n.path, where, problem);
                    }
                    break;
                }
                default: content_detail::ApplyValue(field, tf.value); break;
            }
        }
        return true;
    }

    // One reference to the node it names and, for component fields, that node's component.
    bool Resolve(const TemplateRef& ref, const RefTask& task, const std::string& where, Component*& component,
                 Node*& node) {
        // Both outputs are cleared first, so a null reference succeeds and the caller stores null
        // in the field.
        component = nullptr;
        node = nullptr;
        if (ref.isNull()) return true;
        if (ref.node < 0 || static_cast<std::size_t>(ref.node) >= created_.size()) {
            return Fail(*task.nodePath, where, "reference '" + ref.path + "' does not resolve");
        }
        node = created_[static_cast<std::size_t>(ref.node)];
        // For node fields component stays null; only component fields go on to search the node.
        if (task.field.kind == FieldKind::NodeRef || task.field.kind == FieldKind::NodeRefList) return true;
        component = task.field.refInfo->find(*node);
        if (component == nullptr) {
            return Fail(*task.nodePath, where,
                        "'" + t_.nodes()[static_cast<std::size_t>(ref.node)].path + "' has no " +
                            content_detail::ReadableTypeName(task.field.refInfo->typeName));
        }
        return true;
    }

    bool ResolveReferences() {
        for (const RefTask& task : refs_) {
            if (!ResolveReference(task)) return false;
        }
        return true;
    }

    // Writes one queued reference through its field pointer. Node fields are written directly,
    // while component fields go through refInfo, which knows the concrete pointer type that
    // Component* has to be converted to.
    bool ResolveReference(const RefTask& task) {
        Component* component = nullptr;
        Node* node = nullptr;
        switch (task.field.kind) {
            case FieldKind::NodeRef:
                if (!Resolve(std::get<TemplateRef>(*task.value), task, task.where, component, node)) return false;
                *static_cast<Node**>(task.field.ptr) = node;
                return true;
            case FieldKind::ComponentRef:
                if (!Resolve(std::get<TemplateRef>(*task.value), task, task.where, component, node)) return false;
                task.field.refInfo->set(task.field.ptr, component);
                return true;
            case FieldKind::NodeRefList: {
                const auto& list = std::get<std::vector<TemplateRef>>(*task.value);
                auto& target = *static_cast<std::vector<Node*>*>(task.field.ptr);
                // The list gets its full length up front, so null entries keep their place:
                // references to A, none and C give {A, nullptr, C}. Element faults are reported
                // with their index, as in "Door.targets[2]".
                target.assign(list.size(), nullptr);
                for (std::size_t e = 0; e < list.size(); ++e) {
                    if (!Resolve(list[e], task, task.where + "[" + std::to_string(e) + "]", component, node)) {
                        return false;
                    }
                    target[e] = node;
                }
                return true;
            }
            case FieldKind::ComponentRefList: {
                const auto& list = std::get<std::vector<TemplateRef>>(*task.value);
                task.field.refInfo->resize(task.field.ptr, list.size());
                for (std::size_t e = 0; e < list.size(); ++e) {
                    if (!Resolve(list[e], task, task.where + "[" + std::to_string(e) + "]", component, node)) {
                        return false;
                    }
                    task.field.refInfo->setAt(task.field.ptr, e, component);
                }
                return true;
            }
            default: return true;
        }
    }

    // A separate last pass, so that a component can look at the others from its hook and find
    // their fields and references set. The order is that of creation: node by node in pre-order,
    // then by position in the node.
    void NotifyLoaded() {
        for (Component* c : components_) ComponentHooks::FieldsLoaded(*c);
    }

    const Template& t_;
    World& world_;
    Staging& staging_;
    std::string& error_;
    std::vector<Node*> created_;
    std::vector<RefTask> refs_;
    std::vector<Component*> components_;
};

// The builder's lists live for this call only; the finished tree stays under the staging root.
bool BuildStaged(const Template& t, World& world, Staging& staging, std::string& error) {
    return TemplateBuilder(t, world, staging, error).Build();
}

// Walks up to the world root, putting each ancestor in front: Plank gives "Plank", "Bridge/Plank",
// then "Root/Bridge/Plank".
std::string FullPath(const Node& node) {
    std::string path = node.name();
    for (const Node* n = node.parent(); n != nullptr; n = n->parent()) path = n->name() + "/" + path;
    return path;
}

// Copies nodes and creates blank components, recording each source and copy pair for Clone, which
// fills in the fields later. `error` must be empty on entry, since a non-empty one is the sign
// that stops the recursion. The active flag of the top node is left to the caller.
void CopyTree(const Node& from, Node& to, World& world, std::unordered_map<const Node*, Node*>& nodes,
              std::vector<std::pair<Component*, Component*>>& components, std::string& error) {
    nodes[&from] = &to;
    to.SetTag(from.tag());
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
    for (const auto& c : from.components()) {
        if (c->IsDestroyed()) continue;
        std::unique_ptr<Component> made = ComponentRegistry::Instance().Create(c->TypeName());
        if (!made) {
            error = FullPath(from) + ": component type '" + std::string(c->TypeName()) +
                    "' is not registered, so it cannot be copied";
            return;
        }
        Component& live = to.AddComponent(std::move(made));
        if (!c->enabled()) live.SetEnabled(false);
        components.emplace_back(c.get(), &live);
    }
    for (const auto& child : from.children()) {
        Node& copy = world.CreateNode(child->name(), &to);
        // Set before descending; the child still cannot wake, because the staging root above it is
        // inactive.
        copy.SetActive(child->activeSelf());
        CopyTree(*child, copy, world, nodes, components, error);
        if (!error.empty()) return;
    }
}

}  // namespace

Result<Node*> Instantiate(const Template& content, World& world, Node* parent) {
    std::string error;
    if (content.nodes().empty()) return Failed<Node*>(content.source() + ": the template is empty");
    if (!CheckParent(world, parent, error)) return Failed<Node*>(content.source() + ": " + error);
    Staging staging(world, content.root().name);
    if (!BuildStaged(content, world, staging, error)) return Failed<Node*>(error);
    Node* root = staging.Release();
    // Attaching comes before activating, so Awake sees the final parent, and nothing wakes under
    // an inactive one. Passing false keeps the local placement from the template.
    if (parent != nullptr) root->SetParent(parent, false);
    root->SetActive(content.root().active);
    return Result<Node*>::Ok(root);
}

Result<Node*> Instantiate(std::string_view resourcePath, World& world, Node* parent) {
    std::string error;
    std::shared_ptr<const Template> content = Resources::Load<Template>(resourcePath, error);
    // The loader has not logged this error, so it is logged here.
    if (!content) return Failed<Node*>(error);
    return Instantiate(*content, world, parent);
}

Result<std::vector<Node*>> InstantiateRoots(const Template& content, World& world) {
    using R = Result<std::vector<Node*>>;
    if (content.nodes().empty()) return Failed<std::vector<Node*>>(content.source() + ": the template is empty");
    if (!content.root().components.empty())
        return Failed<std::vector<Node*>>(content.source() + ": " + content.root().path +
                                          ": a scene's root only groups its roots and carries no components");
    std::string error;
    Staging staging(world, content.root().name);
    if (!BuildStaged(content, world, staging, error)) return Failed<std::vector<Node*>>(error);
    std::vector<Node*> roots;
    // The children are listed first because moving one out changes the container's child list.
    for (const auto& child : staging.root().children()) roots.push_back(child.get());
    // Each root wakes as it leaves the inactive container; the container itself goes with `staging`.
    for (Node* root : roots) root->SetParent(nullptr, true);
    return R::Ok(std::move(roots));
}

// Copies in two passes, nodes and components first and fields second, because a field may refer to
// a component that comes later in the tree. The copy grows under its own staging root, so the walk
// does not meet it even when `parent` lies inside `source`.
Result<Node*> Clone(const Node& source, World& world, Node* parent, bool keepWorld) {
    std::string error;
    const std::string what = "copy of '" + FullPath(source) + "'";
    if (!CheckParent(world, parent, error)) return Failed<Node*>(what + ": " + error);
    Staging staging(world, source.name());
    std::unordered_map<const Node*, Node*> nodes;
    std::vector<std::pair<Component*, Component*>> components;
    CopyTree(source, staging.root(), world, nodes, components, error);
    if (!error.empty()) return Failed<Node*>(what + ": " + error);

    std::unordered_map<const Component*, Component*> componentMap;
    for (const auto& [from, to] : components) componentMap[from] = to;
    // Inside the copied subtree a reference follows the copy; outside it stays where it was.
    auto remapComponent = [&componentMap](Component* c) -> Component* {
        auto it = componentMap.find(c);
        return it != componentMap.end() ? it->second : c;
    };
    auto remapNode = [&nodes](Node* n) -> Node* {
        auto it = nodes.find(n);
        return it != nodes.end() ? it->second : n;
    };
    for (const auto& [from, to] : components) {
        FieldList a;
        FieldList b;
        from->Fields(a);
        to->Fields(b);
        // Fields are paired by position, so the counts must agree before b is indexed; name and
        // kind are then checked pair by pair.
        if (a.fields().size() != b.fields().size())
            return Failed<Node*>(what + ": " + from->TypeName() + " lists a different number of fields on a new instance");
        for (std::size_t i = 0; i < a.fields().size(); ++i) {
            const Field& fa = a.fields()[i];
            const Field& fb = b.fields()[i];
            if (fa.name != fb.name || fa.kind != fb.kind)
                return Failed<Node*>(what + ": " + from->TypeName() + "." + std::string(fa.name) +
                                     ": the field lists of the source and the copy differ");
            content_detail::CopyValue(fa, fb, remapComponent, remapNode);
        }
    }
    // Runs after the last field of the last component is copied, as in the template builder.
    for (const auto& pair : components) ComponentHooks::FieldsLoaded(*pair.second);

    Node* root = staging.Release();
    // The staging root has no parent, so world values can be set as local ones. For a source at
    // local (1,0,0) under a parent at (5,0,0), both unrotated and unscaled, this gives (6,0,0);
    // without keepWorld the copy keeps (1,0,0).
    if (keepWorld) {
        root->SetLocalPosition(source.position());
        root->SetLocalRotation(source.rotation());
        root->SetLocalScale(source.lossyScale());
    }
    if (parent != nullptr) root->SetParent(parent, keepWorld);
    // Last, so hooks run with placement and parent settled; a copy of an inactive node stays
    // asleep.
    root->SetActive(source.activeSelf());
    return Result<Node*>::Ok(root);
}

}  // namespace engine
