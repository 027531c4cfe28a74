// Registers the shared vocabulary (enums, catalogue rows and assets) and the
// flow behaviours (the game controller, the screen buttons) with the
// type registry, so scenes and catalogues can name them.
#pragma once

class TypeRegistry;

void RegisterFlowTypes(TypeRegistry& registry);
