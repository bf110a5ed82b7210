#pragma once
namespace quorvin {

// Registers the platform bridge's component types with the component registry, so scenes can
// name them. Safe to call more than once.
void RegisterBridgeComponents();

}  // namespace quorvin
