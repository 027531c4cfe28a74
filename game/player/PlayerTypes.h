// Registers the player area's classes (the sound service, its table rows and
// the settings panel) with the type registry, so scenes can create them and
// set their fields by name.
#pragma once

class TypeRegistry;

void RegisterPlayerTypes(TypeRegistry& registry);
