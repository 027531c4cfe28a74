// Registers the level area's classes (level objects and the menu's
// characters) with the type registry, so scenes can create them by name.
#pragma once

class TypeRegistry;

void RegisterLevelTypes(TypeRegistry& registry);
