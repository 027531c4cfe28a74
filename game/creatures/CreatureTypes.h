// Registers the creatures of the levels (the chicken jockey and its tap
// target, butterflies, piglins) with the type registry, so scenes can create
// them by name.
#pragma once

class TypeRegistry;

void RegisterCreatureTypes(TypeRegistry& registry);
