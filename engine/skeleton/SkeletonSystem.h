// SkeletonSystem: advances every live skeletal figure (world and user
// interface) once a frame, in the animation step, where their completion and
// event callbacks run. Creating one adds it to the world and makes it the
// system figures register with; destroying it restores the previous one.
//
//   World world;
//   SkeletonSystem skeletons(world);  // adopts figures that are already live
#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "platform/skeleton/SkeletonLink.h"

class World;
class SkeletonPlayer;

class SkeletonSystem final : public EngineSystem {
 public:
  explicit SkeletonSystem(World& world);
  ~SkeletonSystem() override;
  SkeletonSystem(const SkeletonSystem&) = delete;
  SkeletonSystem& operator=(const SkeletonSystem&) = delete;

  static SkeletonSystem* Current();

  // After animators (priority 0), so a clip's event that starts an animation
  // shows in the same frame.
  int Priority() const override { return 10; }
  void OnAnimate(float deltaTime, float unscaledDeltaTime) override;

  int figureCount() const;

  // Used by the figure components from their live hooks. Register adds the
  // figure to the current system (if there is one); Unregister removes it
  // from the system it joined. A system going away clears its links.
  static void Register(SkeletonPlayer* player, SkeletonSystemLink& link);
  static void Unregister(SkeletonSystemLink& link);

 private:
  struct Entry {
    SkeletonPlayer* player = nullptr;
    SkeletonSystemLink* link = nullptr;
  };
  void Compact();

  World& _world;
  SkeletonSystem* _previous = nullptr;
  std::vector<Entry> _figures;
  bool _holes = false;
  bool _iterating = false;
};
