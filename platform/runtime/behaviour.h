// Behaviour: the base of every game class. The runtime calls its hooks in the
// frame order of docs/architecture.md; override only what the class needs.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/routine.h"

class Collider2D;
struct Collision2D;

class Behaviour : public Component {
 public:
  // Once, when the object is first active (even while the behaviour is disabled).
  virtual void Awake() {}
  // Each time the behaviour becomes enabled on an active object.
  virtual void OnEnable() {}
  // Once, before the first FixedUpdate or Update.
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  // Before the behaviour is freed, if it was ever awake.
  virtual void OnDestroy() {}

  virtual void OnTriggerEnter2D(Collider2D* other) {}
  virtual void OnTriggerStay2D(Collider2D* other) {}
  virtual void OnTriggerExit2D(Collider2D* other) {}
  virtual void OnCollisionEnter2D(const Collision2D& collision) {}
  virtual void OnCollisionExit2D(const Collision2D& collision) {}
  // A press of the primary pointer on one of the object's colliders.
  virtual void OnMouseDown() {}
  // true when the app goes to the background or the window loses focus.
  virtual void OnApplicationPause(bool paused) {}
  // Edit-time layout, run by tools after fields are loaded.
  virtual void OnValidate() {}

  // Runs `routine` at once up to its first wait. Does nothing (and returns an
  // empty Coroutine) when the object is inactive.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& coroutine);
  void StopAllCoroutines();

  bool started() const { return _started; }

 protected:
  void OnAwakeInternal() override;
  void OnLiveChanged(bool live) override;
  void OnHierarchyActiveChanged(bool active) override;
  void OnDestroyInternal() override;

 private:
  friend class World;
  bool _started = false;
  bool _startQueued = false;
  int _liveIndex = -1;  // place in the world's list of live behaviours
};
