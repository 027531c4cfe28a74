// The live scene tree written in the scene file format: every object and every
// registered field, so a dump can be read back as a scene (--dump-scene,
// tests, tools). Objects that something references get an "id".
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

class Component;
class Scene;

// What a component of a registered class shows in a dump beside its fields,
// under "state": live state no field holds (a figure's worn skin and the
// animation on each track). The scene reader skips "state". One writer per
// class name; a later call replaces it.
using DumpStateWriter = std::function<nlohmann::json(const Component&)>;
void SetDumpStateWriter(const std::string& className, DumpStateWriter writer);

// {"name": ..., "objects": [...]}: a scene file of one scene. References to
// objects outside it are written as null.
nlohmann::json SceneToJson(const Scene& scene);
// {"scenes": [<scene file>, ...]} for several scenes; ids are shared, so
// references between the scenes keep their targets.
nlohmann::json ScenesToJson(const std::vector<const Scene*>& scenes);

// Every loaded scene (the active one, then the one that survives loads), with
// the frame count and the time scale of the current world:
// {"frame": N, "timeScale": 1, "scenes": [...]}.
void DumpScene(std::ostream& out);
void DumpScene(const Scene& scene, std::ostream& out);
