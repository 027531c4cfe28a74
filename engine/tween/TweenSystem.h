// Advances every tween once a frame, after routines; owns the tween list of
// one world. Creating one makes it the current target of the Tweens API.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "platform/tween.h"

class World;

class TweenSystem final : public EngineSystem {
 public:
  explicit TweenSystem(World& world);
  ~TweenSystem() override;

  static TweenSystem* Current();

  void OnAnimate(float deltaTime, float unscaledDeltaTime) override;
  void Add(std::shared_ptr<detail::TweenState> s) { _tweens.push_back(std::move(s)); }
  int KillTarget(const Object* target, bool complete);
  int activeCount() const;

  static void Finish(detail::TweenState& s, bool runCallback);

 private:
  World& _world;
  TweenSystem* _previous = nullptr;
  std::vector<std::shared_ptr<detail::TweenState>> _tweens;
};
