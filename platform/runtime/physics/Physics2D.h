// Physics2D: the world's settings and queries. Everything here talks to the
// physics of the running world; without one, queries find nothing and
// setters do nothing. Queries see the transforms as they are at the call
// (moved objects are brought up to date first), skip disabled colliders and
// inactive objects, and find triggers unless queriesHitTriggers is off.
// Layer masks have bit n set for layer n (the ground layer 8 is 256).
#pragma once

#include <limits>
#include <vector>

#include "platform/runtime/math.h"
#include "platform/runtime/physics/RaycastHit2D.h"

class Collider2D;

class Physics2D {
 public:
  static constexpr int AllLayers = ~0;
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  // Every layer but "Ignore Raycast".
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // World units per second squared; from the project settings.
  static Vector2 gravity();
  static void SetGravity(Vector2 gravity);
  // From the project settings ("queriesHitTriggers", default true).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  // Whether a ray cast that starts inside a collider hits it (at distance 0,
  // normal against the ray). Default true.
  static bool queriesStartInColliders();
  static void SetQueriesStartInColliders(bool hit);

  // Layers 0-31; contacts between them start or stop from the next step.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // The nearest hit along `direction` (need not be unit length) within
  // `distance` world units; a falsy hit when nothing is there or the
  // direction is zero.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                              int layerMask = DefaultRaycastLayers);
  // Every collider the ray meets, nearest first, each once.
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Infinity,
                                              int layerMask = DefaultRaycastLayers);

  // A collider overlapping the circle (the first found), or null.
  static Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, int layerMask = DefaultRaycastLayers);
  // A collider containing the world point, or null.
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = DefaultRaycastLayers);
  // A box of `size` centred on `point`, turned `angle` degrees.
  static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                int layerMask = DefaultRaycastLayers);

  // Pushes transforms moved since the last step to the physics now (queries
  // do this by themselves).
  static void SyncTransforms();
};
