// Registers the runner's classes (the controller, its sensors, the input
// relay) and the level kit's behaviours (pads, checkpoints, melons, pikes,
// arrow traps, block layout, parallax) with the type registry, so scenes and
// prefabs can name them.
#pragma once

class TypeRegistry;

void RegisterRunnerTypes(TypeRegistry& registry);
