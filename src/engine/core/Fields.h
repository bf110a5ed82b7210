/*
 * Describes a component's members as a name, a kind and an untyped pointer, so code that knows no
 * concrete type can read and write them. The component passes each member to FieldList::Add, where
 * overload resolution picks the kind from the member's C++ type. References and assets also carry
 * a shared per-type table of functions that cast the untyped pointer back; enumerations carry
 * their names and values. Entries point into the live component, so a list must not be used after
 * that component is gone.
 */
#pragma once
// Field reflection: each component lists its editor fields once, in declaration order.
// The same list serves content loading, cloning, validation and debug dumps.
//   void Fields(engine::FieldList& f) override { f.Add("offset_right", offset_right); f.Add("sp_list", sp_list); }
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Curve.h"

namespace engine {

class Component;
class Node;

// The kind is the record of what Field::ptr points to, so a reader must cast by it: Int means
// std::int32_t, FloatList a std::vector<float>, Asset an AssetRef.
enum class FieldKind {
    Bool, Int, Float, String, Vector2, Vector3, Colour, KeyCurve, Enum,
    ComponentRef, ComponentRefList, NodeRef, NodeRefList,
    Vector3List, FloatList, IntList, StringList, Asset,
};

struct EnumEntry {
    std::string_view name;
    int value = 0;
};

struct EnumInfo {
    std::string_view typeName;
    std::vector<EnumEntry> entries;
    [[nodiscard]] const EnumEntry* ByName(std::string_view name) const;
    [[nodiscard]] const EnumEntry* ByValue(int value) const;
};

// Type-erased access to a `T*` or `std::vector<T*>` member, T a component type.
struct RefInfo {
    const char* typeName = "";
    Component* (*find)(Node& node) = nullptr;       // the component of type T on that node
    bool (*accepts)(Component& component) = nullptr;  // is it a T
    // single
    Component* (*get)(const void* field) = nullptr;
    // Both the single and the list functions are filled in for every T, so Field::kind must decide
    // which to call: a list function on a ComponentRef would treat a lone pointer as a vector.
    void (*set)(void* field, Component* value) = nullptr;
    // list
    std::size_t (*size)(const void* field) = nullptr;
    void (*resize)(void* field, std::size_t count) = nullptr;
    Component* (*at)(const void* field, std::size_t index) = nullptr;
    void (*setAt)(void* field, std::size_t index, Component* value) = nullptr;
};

// Type-erased access to an asset reference (`AssetRef<T>`), loaded through the resources.
struct AssetInfo {
    const char* kindName = "";
    bool (*load)(void* field, const std::string& path, std::string& error) = nullptr;
    const std::string& (*path)(const void* field) = nullptr;
    void (*copy)(void* destination, const void* source) = nullptr;
};

// A specialisation also needs a kKindName, which AssetInfoFor reads; adding an AssetRef to a
// FieldList without one fails to compile.
template <typename T>
struct AssetLoader;  // specialised by each resource kind: static std::shared_ptr<const T> Load(path, error)

template <typename T>
struct AssetRef {
    std::string path;
    std::shared_ptr<const T> value;
    [[nodiscard]] const T* get() const { return value.get(); }
    // Tests the loaded value, not the path: a reference whose load failed has a path and is still
    // false.
    [[nodiscard]] explicit operator bool() const { return static_cast<bool>(value); }
};

struct Field {
    // A view, not a copy: the text given to Add must outlive the list, as a string literal does.
    std::string_view name;
    FieldKind kind = FieldKind::Bool;
    void* ptr = nullptr;
    // FieldList sets the one pointer that matches the kind and leaves the others null; plain kinds
    // such as Float have all three null.
    const EnumInfo* enumInfo = nullptr;
    const RefInfo* refInfo = nullptr;
    const AssetInfo* assetInfo = nullptr;
};

namespace detail {

template <typename T>
const RefInfo& RefInfoFor() {
    // Built once per T on the first call and shared by every field of that type, so Field can keep
    // its address.
    static const RefInfo info = [] {
        RefInfo r;
        // The text of typeid is chosen by the compiler and may be mangled; it is not the
        // registered kTypeName.
        r.typeName = typeid(T).name();
        r.find = [](Node& node) -> Component* { return node.template GetComponent<T>(); };
        r.accepts = [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; };
        // Reads the pointer as the T* it was stored as, then converts. Reading it as a Component*
        // directly would skip any address adjustment between T and its base.
        r.get = [](const void* f) -> Component* { return *static_cast<T* const*>(f); };
        // A component of another type is stored as null without any report, so a caller that wants
        // an error must ask accepts first.
        r.set = [](void* f, Component* v) { *static_cast<T**>(f) = v != nullptr ? dynamic_cast<T*>(v) : nullptr; };
        r.size = [](const void* f) { return static_cast<const std::vector<T*>*>(f)->size(); };
        // Drops the old contents as well: taking a list of three to two leaves two nulls, not the
        // first two entries. Fill it afterwards through setAt.
        r.resize = [](void* f, std::size_t n) { static_cast<std::vector<T*>*>(f)->assign(n, nullptr); };
        // The index is not checked here or in setAt; it must be below size.
        r.at = [](const void* f, std::size_t i) -> Component* { return (*static_cast<const std::vector<T*>*>(f))[i]; };
        r.setAt = [](void* f, std::size_t i, Component* v) {
            (*static_cast<std::vector<T*>*>(f))[i] = v != nullptr ? dynamic_cast<T*>(v) : nullptr;
        };
        return r;
    }();
    return info;
}

template <typename T>
const AssetInfo& AssetInfoFor() {
    static const AssetInfo info = [] {
        AssetInfo a;
        a.kindName = AssetLoader<T>::kKindName;
        a.load = [](void* f, const std::string& path, std::string& error) {
            auto* ref = static_cast<AssetRef<T>*>(f);
            ref->path = path;
            // An empty path means no asset: it clears the value and counts as success, so the
            // loader is never asked for it.
            if (path.empty()) {
                ref->value.reset();
                return true;
            }
            // On failure the previous asset is replaced by null while the new path stays, which
            // still tells what was asked for.
            ref->value = AssetLoader<T>::Load(path, error);
            return static_cast<bool>(ref->value);
        };
        a.path = [](const void* f) -> const std::string& { return static_cast<const AssetRef<T>*>(f)->path; };
        // Copies the path and the shared pointer, so both references share one loaded asset and
        // nothing is loaded again.
        a.copy = [](void* d, const void* s) { *static_cast<AssetRef<T>*>(d) = *static_cast<const AssetRef<T>*>(s); };
        return a;
    }();
    return info;
}

}  // namespace detail

class FieldList {
public:
    // These overloads take non-const references, which bind without conversion: a double member
    // fails to compile instead of being recorded as a Float.
    void Add(std::string_view name, bool& v) { Push(name, FieldKind::Bool, &v); }
    void Add(std::string_view name, std::int32_t& v) { Push(name, FieldKind::Int, &v); }
    void Add(std::string_view name, float& v) { Push(name, FieldKind::Float, &v); }
    void Add(std::string_view name, std::string& v) { Push(name, FieldKind::String, &v); }
    void Add(std::string_view name, Vec2& v) { Push(name, FieldKind::Vector2, &v); }
    void Add(std::string_view name, Vec3& v) { Push(name, FieldKind::Vector3, &v); }
    void Add(std::string_view name, Color& v) { Push(name, FieldKind::Colour, &v); }
    void Add(std::string_view name, Curve& v) { Push(name, FieldKind::KeyCurve, &v); }
    void Add(std::string_view name, std::vector<Vec3>& v) { Push(name, FieldKind::Vector3List, &v); }
    void Add(std::string_view name, std::vector<float>& v) { Push(name, FieldKind::FloatList, &v); }
    void Add(std::string_view name, std::vector<std::int32_t>& v) { Push(name, FieldKind::IntList, &v); }
    void Add(std::string_view name, std::vector<std::string>& v) { Push(name, FieldKind::StringList, &v); }
    void Add(std::string_view name, Node*& v) { Push(name, FieldKind::NodeRef, &v); }
    void Add(std::string_view name, std::vector<Node*>& v) { Push(name, FieldKind::NodeRefList, &v); }

    // Enumerations are described by a `DescribeEnum(T)` function found by argument-dependent lookup.
    template <typename T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
    void Add(std::string_view name, T& v) {
        // EnumEntry holds values as int, so an enumeration of another size, such as one based on
        // std::uint8_t, is refused: an int-sized write would run past it.
        static_assert(sizeof(T) == sizeof(int), "enumerations in fields are 32-bit");
        Field f{name, FieldKind::Enum, &v};
        // The address is kept, so DescribeEnum must return a reference to something that outlives
        // the list, such as a static. The T{} argument serves to select the overload.
        f.enumInfo = &DescribeEnum(T{});
        fields_.push_back(f);
    }
    // T must be a complete type where Add is called, since a forward declaration does not show
    // that it derives from Component.
    template <typename T, std::enable_if_t<std::is_base_of_v<Component, T>, int> = 0>
    void Add(std::string_view name, T*& v) {
        Field f{name, FieldKind::ComponentRef, &v};
        f.refInfo = &detail::RefInfoFor<T>();
        fields_.push_back(f);
    }
    template <typename T, std::enable_if_t<std::is_base_of_v<Component, T>, int> = 0>
    void Add(std::string_view name, std::vector<T*>& v) {
        Field f{name, FieldKind::ComponentRefList, &v};
        f.refInfo = &detail::RefInfoFor<T>();
        fields_.push_back(f);
    }
    template <typename T>
    void Add(std::string_view name, AssetRef<T>& v) {
        Field f{name, FieldKind::Asset, &v};
        f.assetInfo = &detail::AssetInfoFor<T>();
        fields_.push_back(f);
    }

    [[nodiscard]] const std::vector<Field>& fields() const { return fields_; }
    [[nodiscard]] const Field* Find(std::string_view name) const;

private:
    void Push(std::string_view name, FieldKind kind, void* ptr) { fields_.push_back(Field{name, kind, ptr}); }
    // Adding may reallocate this vector, so pointers to entries must not be kept until the list is
    // complete.
    std::vector<Field> fields_;
};

[[nodiscard]] std::string_view FieldKindName(FieldKind kind);

}  // namespace engine
