// Registration of the rendering components, their enums and structs with the
// type registry, so scenes and prefabs can create them by name.
#pragma once

class TypeRegistry;

// Registers the "render" module once (later calls do nothing). Call at
// start-up, before loading scenes.
void RegisterRenderComponents();
// The module's body, for a registry of one's own.
void RegisterRenderTypes(TypeRegistry& registry);
