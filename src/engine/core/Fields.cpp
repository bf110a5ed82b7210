/*
 * Looks up enum entries and declared fields by linear search, and names field kinds in words. The
 * searches return null when nothing matches, and otherwise a pointer into the list itself, so it
 * lasts only as long as that list stays unchanged.
 */
#include "engine/core/Fields.h"

namespace engine {

const EnumEntry* EnumInfo::ByName(std::string_view name) const {
    for (const EnumEntry& e : entries) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

// When several names share a value, the first one listed is returned.
const EnumEntry* EnumInfo::ByValue(int value) const {
    for (const EnumEntry& e : entries) {
        if (e.value == value) return &e;
    }
    return nullptr;
}

// Callers may take the result's distance from the start of the list as the field's index, as
// ParseComponent does.
const Field* FieldList::Find(std::string_view name) const {
    for (const Field& f : fields_) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

std::string_view FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "boolean";
        case FieldKind::Int: return "integer";
        case FieldKind::Float: return "number";
        case FieldKind::String: return "string";
        case FieldKind::Vector2: return "[x, y]";
        case FieldKind::Vector3: return "[x, y, z]";
        case FieldKind::Colour: return "[r, g, b, a]";
        case FieldKind::KeyCurve: return "curve";
        case FieldKind::Enum: return "enumeration";
        case FieldKind::ComponentRef: return "component reference";
        case FieldKind::ComponentRefList: return "list of component references";
        case FieldKind::NodeRef: return "node reference";
        case FieldKind::NodeRefList: return "list of node references";
        case FieldKind::Vector3List: return "list of [x, y, z]";
        case FieldKind::FloatList: return "list of numbers";
        case FieldKind::IntList: return "list of integers";
        case FieldKind::StringList: return "list of strings";
        case FieldKind::Asset: return "asset path";
    }
    // Reached only by a kind that has no case above, so a new kind should get its own.
    return "value";
}

}  // namespace engine
