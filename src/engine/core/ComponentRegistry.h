#pragma once
// Component types by name, for content: each module registers its types once at start-up.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static ComponentRegistry& Instance();

    template <typename T>
    void Register(std::string name) {
        Add(std::move(name), [] { return std::make_unique<T>(); });
    }
    void Add(std::string name, Factory factory);
    [[nodiscard]] std::unique_ptr<Component> Create(std::string_view name) const;
    [[nodiscard]] bool Has(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> Names() const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
