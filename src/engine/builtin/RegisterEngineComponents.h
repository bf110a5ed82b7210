#pragma once
namespace engine {

// Registers every component type the engine ships with the component registry, so templates can
// name them. Safe to call more than once.
void RegisterEngineComponents();

}  // namespace engine
