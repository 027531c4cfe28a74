// The live scene tree written in the scene file format: every object and every
// registered field, so a dump can be read back as a scene (--dump-scene,
// tests, tools). Objects that something references get an "id".
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

class Scene;

// {"name": ..., "objects": [...]}: a scene file of one scene. References to
// objects outside it are written as null.
nlohmann::json SceneToJson(const Scene& scene);
// {"scenes": [<scene file>, ...]} for several scenes; ids are shared, so
// references between the scenes keep their targets.
nlohmann::json ScenesToJson(const std::vector<const Scene*>& scenes);

// Every loaded scene (the active one, then the one that survives loads).
void DumpScene(std::ostream& out);
void DumpScene(const Scene& scene, std::ostream& out);
