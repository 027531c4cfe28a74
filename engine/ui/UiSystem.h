// UiSystem: runs the user interface. At the start of each frame (right after
// input) it hit-tests the mouse and the fingers against every root canvas and
// sends the pointer events (see platform/runtime/ui/EventSystem.h); presses
// that hit no raycast target go to the world (OnMouseDown, see WorldPress.h). When drawing, it
// lays out each root canvas for the frame's screen and appends its graphics to
// the draw list in screen space, canvases in sorting order, children after
// parents. Creating one adds it to the world (and, given a render system, as
// its overlay) and makes it the current one; destroying it undoes that.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/Affine2.h"
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"
#include "platform/runtime/ui/PointerEvents.h"
#include "platform/runtime/ui/RectTransform.h"

class Canvas;
class DrawList;
class GameObject;
class Graphic;
class RenderSystem;
class World;
struct RenderView;

class UiSystem final : public EngineSystem {
 public:
  // Called with the screen point (pixels, y up) of a primary-pointer press
  // that hit no raycast target. Unset (the default): WorldPress::Deliver,
  // OnMouseDown on the collider under the press.
  using WorldPressHandler = std::function<void(Vector2 screenPoint)>;

  // `render` may be null (tests without a display): then SetScreenSize tells
  // the screen and nothing is drawn unless BuildDrawCommands is called.
  UiSystem(World& world, RenderSystem* render = nullptr);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  static UiSystem* Current();

  // After the input system (-1000), before everything else.
  int Priority() const override { return -900; }
  void OnFrameStart() override;

  // The screen canvases cover, pixels (the render system's drawable when there
  // is one; it is kept up to date from the frames drawn).
  void SetScreenSize(Vector2 pixels);
  Vector2 screenSize() const { return _screen; }

  // Appends every root canvas's commands (the overlay provider).
  void BuildDrawCommands(DrawList& list);

  // Root canvases, in drawing order (lowest sorting order first).
  std::vector<Canvas*> RootCanvases() const;
  // The topmost live raycast-target graphic at a screen point (y up), or null.
  Graphic* RaycastAt(Vector2 screenPoint) const;

  void SetWorldPressHandler(WorldPressHandler handler) { _worldPress = std::move(handler); }

  // The primary pointer's state (the mouse, or the first finger).
  bool primaryOverUi() const { return _primaryOverUi; }
  GameObject* hoveredObject() const { return _mouse.hovered.get(); }
  GameObject* primaryPressed() const;
  // How many times the hit list has been built (it is kept while nothing it
  // depends on changes).
  int hitListBuilds() const { return _hitBuilds; }
  // Off: built afresh for every frame and every raycast (the benchmark
  // compares).
  void SetKeepHitList(bool keep) { _keepHits = keep; }

 private:
  struct Pointer {
    int64_t id = 0;
    Ref<GameObject> hovered;
    Ref<GameObject> pressed;
    Vector2 position{0, 0};
    Vector2 lastPosition{0, 0};
    Vector2 pressPosition{0, 0};
    bool dragging = false;
  };
  struct HitItem {
    Ref<Graphic> graphic;
    Affine2 screenToLocal;
    Rect rect;
  };
  // What one object of a canvas tree gave the hit list: its shape in the
  // canvas (rotation and scale, its RectTransform's fields; the local
  // position is not read inside a canvas).
  struct SeenObject {
    const GameObject* object;
    const RectTransform* rect;  // null: the parent's rectangle
    Quaternion rotation;
    Vector3 scale;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    bool operator==(const SeenObject&) const = default;
  };
  struct SeenGraphic {
    const Graphic* graphic;
    bool raycastTarget;
  };
  struct SeenCanvas {
    const Canvas* canvas;
    int sortingOrder;
    float scale;
    Vector2 size;
  };

  void UpdateScreen();
  // The hit list, built again only when something it was built from changed:
  // the hierarchy (activation, components, parents, sibling order), the
  // screen, a root canvas's order or scaling, an object's rotation, scale or
  // rectangle, a graphic's raycastTarget.
  const std::vector<HitItem>& Hits() const;
  bool HitsStillHold() const;
  void BuildHitList() const;
  static Graphic* HitTest(const std::vector<HitItem>& items, Vector2 screenPoint);
  PointerEventData DataFor(const Pointer& p) const;
  void ProcessMouse();
  void ProcessTouches();
  void Hover(Pointer& p, GameObject* control);
  void Press(Pointer& p, GameObject* control, bool hitUi, bool primary);
  void Move(Pointer& p, Vector2 position);
  void Release(Pointer& p, GameObject* control, bool canClick);

  World& _world;
  RenderSystem* _render = nullptr;
  int _overlayId = 0;
  UiSystem* _previous = nullptr;
  Vector2 _screen{1920, 1080};
  WorldPressHandler _worldPress;

  // Raycast targets, topmost first, and what they were built from.
  mutable std::vector<HitItem> _hits;
  mutable bool _hitsBuilt = false;
  mutable uint64_t _hitsRevision = 0;
  mutable Vector2 _hitsScreen{0, 0};
  mutable std::vector<SeenObject> _seenObjects;
  mutable std::vector<SeenGraphic> _seenGraphics;
  mutable std::vector<SeenCanvas> _seenCanvases;
  mutable int _hitBuilds = 0;
  bool _keepHits = true;
  Pointer _mouse;
  // Fingers were seen and the mouse has not moved since: the primary pointer
  // then only echoes the first finger, and must not hover.
  bool _touchMode = false;
  std::map<int64_t, Pointer> _fingers;
  int64_t _primaryFinger = -1;
  bool _primaryOverUi = false;
};
