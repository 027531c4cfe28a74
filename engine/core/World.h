// World: the running game. It owns the scenes, the clock, the live behaviours,
// the routine scheduler and the engine systems, and runs one frame at a time in
// the order documented in docs/architecture.md. Creating a World makes it the
// current one (the static API — Time, SceneManager, GameObject::Find — talks to
// it); destroying it restores the previous one, so tests can build fresh worlds.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneSource.h"
#include "platform/runtime/random.h"
#include "platform/runtime/scene.h"

class Behaviour;

class World {
 public:
  struct Settings {
    float fixedDeltaTime = 0.02f;  // seconds per physics step
    float maximumDeltaTime = 1.0f / 3.0f;  // a long stall never runs more steps than this
    // However small the step, a frame runs at most this many; the time left
    // over is dropped (the game slows down rather than stalls).
    int maxFixedStepsPerFrame = 100;
    uint64_t seed = 1;
    // A background load switches scenes at the end of the frame that asked for
    // it, waiting for the worker if need be, so a run with fixed frame times is
    // the same frame for frame however busy the machine is. A windowed game
    // turns this off and switches whenever the worker is done.
    bool deterministicLoads = true;
  };

  World();
  explicit World(const Settings& settings);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current();

  // Runs one frame of `unscaledDeltaTime` seconds.
  void Tick(float unscaledDeltaTime);

  // ---- clock
  float deltaTime() const { return _deltaTime; }
  float unscaledDeltaTime() const { return _unscaledDeltaTime; }
  float fixedDeltaTime() const { return _settings.fixedDeltaTime; }
  void SetFixedDeltaTime(float dt) { _settings.fixedDeltaTime = dt; }
  double time() const { return _time; }
  double unscaledTime() const { return _unscaledTime; }
  float timeScale() const { return _timeScale; }
  void SetTimeScale(float s) { _timeScale = s < 0 ? 0 : s; }
  int64_t frameCount() const { return _frameCount; }
  bool inFixedStep() const { return _inFixedStep; }

  RandomSource& random() { return _random; }
  RoutineScheduler& routines() { return _routines; }

  // ---- systems (physics, tweens, rendering...), not owned
  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  // ---- scenes
  Scene* activeScene() { return _active.get(); }
  Scene* persistentScene() { return _persistent.get(); }
  std::vector<Scene*> loadedScenes();
  // Replaces the active scene with an empty one (tests, tools).
  Scene* ResetActiveScene(const std::string& name);
  void SetSceneSource(SceneSource* source) { _sceneSource = source; }
  SceneSource* sceneSource() const { return _sceneSource; }
  bool LoadScene(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  // Switches scenes now if a load is due (the frame does this at its end).
  void ApplyPendingLoad();
  void MoveToPersistent(GameObject* obj);
  // Keeps scene membership and activity right after Transform::SetParent.
  void OnReparented(GameObject* obj);

  // While building (a scene, a prefab instance), Awake and OnEnable wait
  // until the whole tree and its references exist.
  void BeginBuild();
  void EndBuild();
  bool building() const { return _buildDepth > 0; }

  // ---- objects (used by GameObject and Component)
  GameObject* CreateObject(std::string name, Transform* parent, Scene* scene = nullptr);
  void QueueActivation(Component* c);
  void QueueDestroy(Object* obj);
  void QueueStart(Behaviour* b);
  void AddLive(Behaviour* b);
  void RemoveLive(Behaviour* b);
  // Destroys everything queued for destruction now.
  void FlushDestroys();

  void SendApplicationPause(bool paused);
  void RequestQuit() { _quitRequested = true; }
  bool quitRequested() const { return _quitRequested; }

  const std::vector<Behaviour*>& liveBehaviours() const { return _live; }

 private:
  void RunStarts();
  void CompactLive();
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void UnloadScene(std::unique_ptr<Scene>& scene);
  void BuildInto(const ParsedScene& parsed);
  void MoveSubtree(GameObject* root, Scene* to);

  Settings _settings;
  World* _previous = nullptr;

  float _deltaTime = 0, _unscaledDeltaTime = 0, _timeScale = 1;
  double _time = 0, _unscaledTime = 0, _fixedAccumulator = 0;
  int64_t _frameCount = 0;
  bool _inFixedStep = false;
  bool _quitRequested = false;

  RandomSource _random;
  RoutineScheduler _routines;
  std::vector<EngineSystem*> _systems;

  std::unique_ptr<Scene> _active;
  std::unique_ptr<Scene> _persistent;
  SceneSource* _sceneSource = nullptr;

  struct PendingLoad {
    std::string name;
    std::unique_ptr<ParsedScene> parsed;                 // immediate loads
    std::future<std::unique_ptr<ParsedScene>> future;    // background loads
    std::shared_ptr<AsyncOperation> op;
  };
  std::vector<PendingLoad> _loads;

  int _buildDepth = 0;
  std::vector<Ref<Component>> _pendingActivation;

  std::vector<Behaviour*> _live;
  bool _liveHoles = false;
  std::vector<Ref<Behaviour>> _startQueue;
  std::vector<Ref<Object>> _destroyQueue;
};
