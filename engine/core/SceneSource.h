// Where scenes come from: the scene area reads JSON files; tests may build
// scenes in code. Parsing may run off the main thread; building never does.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class Scene;

struct ParsedScene {
  virtual ~ParsedScene() = default;
  std::string name;
};

class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual bool Has(std::string_view name) const = 0;
  virtual int BuildIndex(std::string_view name) const = 0;
  virtual int Count() const = 0;
  // Reads and parses; safe to call from a worker thread. Returns null after
  // logging what is wrong and where.
  virtual std::unique_ptr<ParsedScene> Parse(const std::string& name) = 0;
  // Creates the objects of a parsed scene inside `into`, on the main thread.
  // The world defers Awake/OnEnable until the whole tree exists.
  virtual void Build(const ParsedScene& parsed, Scene& into) = 0;
};
