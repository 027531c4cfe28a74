// A runtime service that the frame loop calls at fixed points: physics, tweens,
// animation, rendering, audio. The world owns the order; a system only fills in
// the phases it needs.
#pragma once

class Scene;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;

  // Lower numbers run first within every phase.
  virtual int Priority() const { return 0; }

  // Step 1: after input is polled, before Start of new behaviours.
  virtual void OnFrameStart() {}
  // Step 2, once per fixed step, after FixedUpdate of behaviours: push moved
  // transforms, step the simulation, write bodies back, deliver contacts.
  virtual void OnFixedStep(float fixedDeltaTime) {}
  // Step 4, after Update and the routine resume: tweens, animators, skeletons.
  // deltaTime is scaled; unscaledDeltaTime is the real frame time.
  virtual void OnAnimate(float deltaTime, float unscaledDeltaTime) {}
  // Step 6, after LateUpdate: draw the frame (headless or in a window).
  virtual void OnRender() {}
  // Step 7, after destroys and scene switches.
  virtual void OnFrameEnd() {}
  // A scene's objects are about to be destroyed by a scene load.
  virtual void OnSceneUnloading(Scene& scene) {}
};
