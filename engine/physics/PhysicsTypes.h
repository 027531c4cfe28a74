// Registration of the physics components, their enums and structs and the
// PhysicsMaterial2D asset with the type registry, so scenes and prefabs can
// create them by name.
#pragma once

class TypeRegistry;

// Registers the "physics" module once (later calls do nothing). Call at
// start-up, before loading scenes.
void RegisterPhysicsComponents();
// The module's body, for a registry of one's own.
void RegisterPhysicsTypes(TypeRegistry& registry);
