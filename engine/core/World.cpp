/*
 * Runs the game frame by frame and decides when objects wake, start, update and die. Tick drives
 * the engine systems, the live behaviours and the routine scheduler in a fixed order, and leaves
 * destruction and scene switches to the end, when no loop over live behaviours is running. Work
 * asked for in mid-frame goes into queues (starts, activations, destroys, loads) that are drained
 * at set points. Most queues hold Ref handles that are checked for null when used, so an entry may
 * outlive its object. Scenes own their objects, and moving between scenes hands over that
 * ownership without changing an object's address.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <unordered_set>

#include "platform/runtime/behaviour.h"
#include "platform/runtime/log.h"

namespace {
World* g_current = nullptr;  // the static API's world; tests swap it by constructing their own
}

World::World() : World(Settings{}) {}

World::World(const Settings& settings) : _settings(settings), _random(settings.seed) {
  // Worlds nest like a stack: each remembers the one it displaced and the destructor puts it back,
  // so they are meant to be destroyed in reverse order of creation.
  _previous = g_current;
  g_current = this;
  _active = std::make_unique<Scene>();
  _active->_name = "Untitled";
  _persistent = std::make_unique<Scene>();
  _persistent->_name = "DontDestroyOnLoad";
  _persistent->_persistent = true;
}

World::~World() {
  // Workers call the scene source through a raw pointer, so they finish before teardown goes on.
  // This world stays current until the last line, so the static API still reaches it from
  // OnDestroy callbacks.
  for (auto& load : _loads)
    if (load.future.valid()) load.future.wait();
  _loads.clear();
  UnloadScene(_active);
  UnloadScene(_persistent);
  FlushDestroys();
  _routines.StopAll();
  if (g_current == this) g_current = _previous;
}

World* World::Current() { return g_current; }

void World::AddSystem(EngineSystem* system) {
  _systems.push_back(system);
  // Lower priority runs first. The sort is stable, so systems of equal priority keep the order in
  // which they were added.
  std::stable_sort(_systems.begin(), _systems.end(),
                   [](EngineSystem* a, EngineSystem* b) { return a->Priority() < b->Priority(); });
}

void World::RemoveSystem(EngineSystem* system) { std::erase(_systems, system); }

std::vector<Scene*> World::loadedScenes() {
  std::vector<Scene*> out;
  if (_active) out.push_back(_active.get());
  if (_persistent) out.push_back(_persistent.get());
  return out;
}

// ---------------------------------------------------------------- the frame

void World::Tick(float unscaledDeltaTime) {
  if (unscaledDeltaTime < 0) unscaledDeltaTime = 0;
  _unscaledDeltaTime = unscaledDeltaTime;
  // The clamp comes before the scale and touches game time only. With the default maximum, a 0.5 s
  // stall at scale 1 moves _time by 0.333 and _unscaledTime by the full 0.5.
  _deltaTime = std::min(unscaledDeltaTime, _settings.maximumDeltaTime) * _timeScale;
  _unscaledTime += unscaledDeltaTime;
  _time += _deltaTime;
  ++_frameCount;

  // 1. input, then Start of behaviours that have not started
  for (EngineSystem* s : _systems) s->OnFrameStart();
  RunStarts();

  // 2. physics steps
  const float step = _settings.fixedDeltaTime;
  // Time left over carries to the next frame: with a 0.02 step, a 0.05 s frame runs two steps and
  // keeps 0.01. The scaled delta is what accumulates, so a time scale of 0 stops physics too.
  _fixedAccumulator += _deltaTime;
  int steps = 0;
  while (step > 0 && _fixedAccumulator + 1e-7 >= step) {
    // With a step of 0.001, a 0.2 s frame asks for 200 steps: 100 run and the remaining 0.1 s is
    // dropped.
    if (++steps > _settings.maxFixedStepsPerFrame) {
      _fixedAccumulator = 0;
      break;
    }
    _fixedAccumulator -= step;
    _inFixedStep = true;
    // The count is fixed before the loop, so behaviours that go live during it wait for the next
    // pass. Callbacks may grow the vector, hence the index, and removal only nulls a slot, hence
    // the null check.
    const size_t n = _live.size();
    for (size_t i = 0; i < n; ++i)
      if (Behaviour* b = _live[i]; b && b->_started && b->isActiveAndEnabled()) b->FixedUpdate();
    for (EngineSystem* s : _systems) s->OnFixedStep(step);
    _routines.OnFixedStep();
    _routines.ResumeAfterFixedStep(_routines.fixedSteps());
    _inFixedStep = false;
    // Behaviours that became ready during this step get Start before the next step could call
    // their FixedUpdate.
    RunStarts();
  }

  // 3. Update
  RunStarts();
  {
    const size_t n = _live.size();
    for (size_t i = 0; i < n; ++i)
      if (Behaviour* b = _live[i]; b && b->_started && b->isActiveAndEnabled()) b->Update();
  }

  // 4. routines, tweens, animation
  _routines.ResumeFrame(_frameCount, _time, _unscaledTime);
  for (EngineSystem* s : _systems) s->OnAnimate(_deltaTime, unscaledDeltaTime);

  // 5. LateUpdate
  {
    const size_t n = _live.size();
    for (size_t i = 0; i < n; ++i)
      if (Behaviour* b = _live[i]; b && b->_started && b->isActiveAndEnabled()) b->LateUpdate();
  }

  // 6. draw, then the end-of-frame routines
  for (EngineSystem* s : _systems) s->OnRender();
  _routines.ResumeEndOfFrame(_frameCount);

  // 7. destroys and scene switches
  FlushDestroys();
  ApplyPendingLoad();
  // Runs after the destroys and the scene switch because both leave null slots in _live.
  CompactLive();
  for (EngineSystem* s : _systems) s->OnFrameEnd();
}

void World::RunStarts() {
  while (!_startQueue.empty()) {
    std::vector<Ref<Behaviour>> batch;
    // Start may queue further behaviours. They land in the emptied queue and the outer loop takes
    // them up in the same call.
    batch.swap(_startQueue);
    for (auto& ref : batch) {
      Behaviour* b = ref.get();
      if (!b) continue;
      // Cleared even when the behaviour is inactive and gets skipped, so it can be queued again
      // later.
      b->_startQueued = false;
      if (b->_started || !b->isActiveAndEnabled()) continue;
      // Set before the call, so an entry queued again from within Start is skipped by the check
      // above.
      b->_started = true;
      b->Start();
    }
  }
}

void World::QueueStart(Behaviour* b) { _startQueue.emplace_back(b); }

void World::AddLive(Behaviour* b) {
  if (b->_liveIndex >= 0) return;
  b->_liveIndex = static_cast<int>(_live.size());
  _live.push_back(b);
}

void World::RemoveLive(Behaviour* b) {
  if (b->_liveIndex < 0) return;
  // Leaves a hole instead of erasing, since a loop in Tick may be walking this vector by index and
  // a shift would make it skip a behaviour.
  _live[b->_liveIndex] = nullptr;
  b->_liveIndex = -1;
  _liveHoles = true;
}

void World::CompactLive() {
  if (!_liveHoles) return;
  std::erase(_live, nullptr);
  // Erasing shifts the later entries, so indices are rewritten: [A, null, C] becomes [A, C] and C
  // goes from 2 to 1. RemoveLive relies on these being exact.
  for (size_t i = 0; i < _live.size(); ++i) _live[i]->_liveIndex = static_cast<int>(i);
  _liveHoles = false;
}

void World::SendApplicationPause(bool paused) {
  // Targets are gathered before any callback runs, as a handler may create or destroy objects and
  // so change the lists being walked.
  std::vector<Ref<Behaviour>> targets;
  for (Scene* scene : loadedScenes())
    for (auto& go : scene->objects())
      if (go->activeInHierarchy())
        for (Behaviour* b : go->GetComponents<Behaviour>())
          if (b->awoken()) targets.emplace_back(b);
  for (auto& ref : targets)
    if (Behaviour* b = ref.get()) b->OnApplicationPause(paused);
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, Transform* parent, Scene* scene) {
  // An explicit scene wins, then the parent's scene, then the active one.
  if (!scene) scene = parent ? parent->gameObject()->scene() : _active.get();
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  go->_scene = scene;
  scene->_objects.push_back(std::move(owned));
  go->_transform = go->AddComponent<Transform>();
  if (parent) {
    // Links the new object directly instead of through SetParent, so the dirty mark and the
    // inherited activity are set here by hand.
    go->_transform->_parent = parent;
    parent->_children.push_back(go->_transform);
    go->_transform->MarkDirty();
    go->_activeInHierarchy = parent->gameObject()->activeInHierarchy();
  }
  return go;
}

void World::QueueActivation(Component* c) { _pendingActivation.emplace_back(c); }

void World::BeginBuild() { ++_buildDepth; }

void World::EndBuild() {
  if (_buildDepth == 0) return;
  // Only the outermost build releases the queue: a prefab built inside a scene build takes the
  // depth from 2 to 1 and returns, and the scene's own call reaches 0.
  if (--_buildDepth > 0) return;
  std::vector<Ref<Component>> pending;
  // Swapped out first, so activations queued by the callbacks below do not disturb this loop.
  pending.swap(_pendingActivation);
  for (auto& ref : pending)
    if (Component* c = ref.get()) c->RefreshLiveState();
}

void World::QueueDestroy(Object* obj) { _destroyQueue.emplace_back(obj); }

void World::FlushDestroys() {
  // A destroy may queue more (OnDestroy destroying others): loop until calm.
  for (size_t i = 0; i < _destroyQueue.size(); ++i) {
    // Read by index because callbacks can append to the queue. An object queued twice is null the
    // second time.
    Object* obj = _destroyQueue[i].get();
    if (!obj) continue;
    if (auto* go = dynamic_cast<GameObject*>(obj)) DestroyNow(go);
    else if (auto* c = dynamic_cast<Component*>(obj)) DestroyComponentNow(c);
  }
  _destroyQueue.clear();
}

namespace {
void CollectSubtree(GameObject* root, std::vector<GameObject*>& out) {
  out.push_back(root);
  for (Transform* child : root->transform()->children()) CollectSubtree(child->gameObject(), out);
}
}  // namespace

void World::DestroyNow(GameObject* root) {
  std::vector<GameObject*> tree;
  CollectSubtree(root, tree);
  // Callbacks below may free members of this tree, so each is looked up again through its Ref.
  std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());

  // Switch everything off first (OnDisable, contact exits), then OnDestroy.
  for (auto& r : refs) {
    GameObject* go = r.get();
    if (!go) continue;
    go->_destroyPending = true;
    bool wasActive = go->_activeInHierarchy;
    go->_activeInHierarchy = false;
    for (auto& c : go->_components) {
      if (wasActive) c->OnHierarchyActiveChanged(false);
      if (c->_live) {
        // Cleared before the callback, so a nested destroy of the same object does not send the
        // notice twice.
        c->_live = false;
        c->OnLiveChanged(false);
      }
    }
  }
  for (auto& r : refs) {
    GameObject* go = r.get();
    if (!go) continue;
    for (auto& c : go->_components) {
      c->_destroyPending = true;
      c->OnDestroyInternal();
    }
  }

  if (Transform* parent = root->_transform->_parent) {
    std::erase(parent->_children, root->_transform);
    root->_transform->_parent = nullptr;
  }
  std::unordered_set<GameObject*> doomed(tree.begin(), tree.end());
  Scene* scene = root->_scene;
  // Children first, so no transform outlives its parent's list.
  std::vector<std::unique_ptr<GameObject>> owned;
  auto& objs = scene->_objects;
  for (auto it = objs.begin(); it != objs.end();) {
    if (doomed.count(it->get())) {
      // Ownership is taken out of the scene before any destructor runs, so the scene's list is not
      // being edited while objects are freed. Only the root's scene is searched, which relies on a
      // subtree sharing one scene, as OnReparented arranges.
      owned.push_back(std::move(*it));
      it = objs.erase(it);
    } else {
      ++it;
    }
  }
  while (!owned.empty()) owned.pop_back();
}

void World::DestroyComponentNow(Component* c) {
  GameObject* go = c->_gameObject;
  if (c->_live) {
    c->_live = false;
    c->OnLiveChanged(false);
  }
  c->OnHierarchyActiveChanged(false);
  c->OnDestroyInternal();
  auto& comps = go->_components;
  auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
  if (it != comps.end()) {
    // Held here until the entry has been erased, so the component's destructor runs when the
    // object no longer lists it.
    std::unique_ptr<Component> doomed = std::move(*it);
    comps.erase(it);
  }
}

void World::MoveSubtree(GameObject* root, Scene* to) {
  Scene* from = root->_scene;
  // More than a shortcut: with equal scenes the loop would append to the very vector it is
  // iterating.
  if (from == to) return;
  std::vector<GameObject*> tree;
  CollectSubtree(root, tree);
  std::unordered_set<GameObject*> moving(tree.begin(), tree.end());
  auto& objs = from->_objects;
  for (auto it = objs.begin(); it != objs.end();) {
    if (moving.count(it->get())) {
      (*it)->_scene = to;
      to->_objects.push_back(std::move(*it));
      it = objs.erase(it);
    } else {
      ++it;
    }
  }
}

void World::MoveToPersistent(GameObject* obj) {
  if (!obj) return;
  // Only whole trees survive a load; a child is lifted out to the root first.
  if (obj->transform()->parent()) obj->transform()->SetParent(nullptr, true);
  MoveSubtree(obj, _persistent.get());
}

void World::OnReparented(GameObject* obj) {
  // A child joins its new parent's scene. An object detached to the root stays in the scene it was
  // in.
  if (Transform* p = obj->transform()->parent()) MoveSubtree(obj, p->gameObject()->scene());
  obj->RefreshHierarchyActive();
}

// ---------------------------------------------------------------- scenes

Scene* World::ResetActiveScene(const std::string& name) {
  // Systems hear of the unload while the scene's objects still exist, so they can let go of them.
  for (EngineSystem* s : _systems) s->OnSceneUnloading(*_active);
  UnloadScene(_active);
  _active = std::make_unique<Scene>();
  _active->_name = name;
  return _active.get();
}

void World::UnloadScene(std::unique_ptr<Scene>& scene) {
  if (!scene) return;
  for (GameObject* root : scene->GetRootGameObjects()) DestroyNow(root);
  // Objects already pending destruction at unload go too.
  while (!scene->_objects.empty()) {
    // Climbs to the root so a whole tree goes at once. Each pass removes at least the front
    // object, which is what ends the loop.
    GameObject* go = scene->_objects.front().get();
    DestroyNow(go->transform()->root()->gameObject());
  }
  scene->_loaded = false;
}

bool World::LoadScene(std::string_view name) {
  if (!_sceneSource || !_sceneSource->Has(name)) {
    Debug::LogError("LoadScene: there is no scene '" + std::string(name) + "' in the project's scene list");
    return false;
  }
  // Parsing happens here, so a bad scene is reported to the caller at once. The switch itself
  // waits in _loads, and true means queued, not loaded.
  auto parsed = _sceneSource->Parse(std::string(name));
  if (!parsed) return false;  // the source said what is wrong
  PendingLoad load;
  load.name = std::string(name);
  load.parsed = std::move(parsed);
  _loads.push_back(std::move(load));
  return true;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  if (!_sceneSource || !_sceneSource->Has(name)) {
    Debug::LogError("LoadSceneAsync: there is no scene '" + std::string(name) + "' in the project's scene list");
    op->MarkDone();
    return op;
  }
  PendingLoad load;
  load.name = std::string(name);
  load.op = op;
  // The worker gets copies of the source pointer and the name, because the string_view may be gone
  // before it runs. The source has to outlive the load.
  SceneSource* source = _sceneSource;
  std::string n(name);
  load.future = std::async(std::launch::async, [source, n] { return source->Parse(n); });
  _loads.push_back(std::move(load));
  return op;
}

void World::ApplyPendingLoad() {
  for (size_t i = 0; i < _loads.size();) {
    PendingLoad& load = _loads[i];
    if (load.op) {
      if (load.future.valid()) {
        // Blocks until the parse is done, so the check below does not depend on how fast the
        // worker was.
        if (_settings.deterministicLoads) load.future.wait();
        if (load.future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
          ++i;
          continue;
        }
        load.parsed = load.future.get();
        if (!load.parsed) {
          load.op->MarkDone();  // failed: the current scene stays
          _loads.erase(_loads.begin() + i);
          continue;
        }
      }
      if (!load.op->allowSceneActivation) {
        // Parsed but held back by the caller. The future is spent by now, so later passes skip
        // straight to this check until activation is allowed.
        load.op->SetProgress(0.9f);
        ++i;
        continue;
      }
    }
    // Taken off the list before building, since callbacks may queue another load and reallocate
    // _loads. The index stays put, so the next entry, including one queued during the build, is
    // handled in this same pass. When several are due, the last one built remains active.
    PendingLoad done = std::move(load);
    _loads.erase(_loads.begin() + i);
    BuildInto(*done.parsed);
    if (done.op) done.op->MarkDone();
  }
}

void World::BuildInto(const ParsedScene& parsed) {
  for (EngineSystem* s : _systems) s->OnSceneUnloading(*_active);
  UnloadScene(_active);
  _active = std::make_unique<Scene>();
  _active->_name = parsed.name;
  _active->_buildIndex = _sceneSource ? _sceneSource->BuildIndex(parsed.name) : -1;
  // The new scene is already the active one here, so Awake and OnEnable, released by EndBuild, see
  // it through the static API.
  BeginBuild();
  _sceneSource->Build(parsed, *_active);
  EndBuild();
}

// ---------------------------------------------------------------- static API

Scene* SceneManager::GetActiveScene() { return World::Current() ? World::Current()->activeScene() : nullptr; }
bool SceneManager::LoadScene(std::string_view name) { return World::Current() && World::Current()->LoadScene(name); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  if (!World::Current()) {
    // With no world the caller still gets an operation, already done, and need not check for null.
    auto op = std::make_shared<AsyncOperation>();
    op->MarkDone();
    return op;
  }
  return World::Current()->LoadSceneAsync(name);
}
bool SceneManager::HasScene(std::string_view name) {
  World* w = World::Current();
  return w && w->sceneSource() && w->sceneSource()->Has(name);
}
int SceneManager::sceneCountInBuildSettings() {
  World* w = World::Current();
  return w && w->sceneSource() ? w->sceneSource()->Count() : 0;
}

void DontDestroyOnLoad(GameObject* obj) {
  if (World* w = World::Current()) w->MoveToPersistent(obj);
}

namespace detail {
std::vector<Scene*> LoadedScenes() { return World::Current() ? World::Current()->loadedScenes() : std::vector<Scene*>{}; }
}  // namespace detail
