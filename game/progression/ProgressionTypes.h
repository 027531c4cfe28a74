// Registers the progression area's classes (pets, hero views, the band, the
// roulette, bonuses) with the type registry, so scenes can create them by name.
#pragma once

class TypeRegistry;

void RegisterProgressionTypes(TypeRegistry& registry);
