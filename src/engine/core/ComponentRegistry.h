#pragma once
// Component types by name, for content: each system registers its own types once at start-up.
// A type's name is written once, as its kTypeName, which both TypeName() and the registry read.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static ComponentRegistry& Instance();

    template <typename T>
    void Register() {
        static_assert(std::is_base_of_v<Component, T>, "only components are registered");
        Add(T::kTypeName, [] { return std::make_unique<T>(); });
    }
    void Add(std::string name, Factory factory);
    [[nodiscard]] std::unique_ptr<Component> Create(std::string_view name) const;
    [[nodiscard]] bool Has(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> Names() const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
