/*
 * Runs the interface in two halves: OnFrameStart hit-tests the pointers and sends their events,
 * and BuildDrawCommands, called back by the renderer, lays out the canvases and draws them. Both
 * walk the trees with VisitGraphics, so the hit list is the drawing order reversed. The mouse and
 * each finger have their own Pointer record, which goes through Move, Hover, Press and Release.
 * The hit list is kept with a snapshot of what it was built from, and must be brought up to date
 * before ProcessMouse or ProcessTouches, which read _hits directly.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <set>

#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/PointerDispatch.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/WorldPress.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/input.h"
#include "platform/runtime/render/SortingLayers.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/ui/Canvas.h"
#include "platform/runtime/ui/Graphic.h"

namespace {
UiSystem* gCurrent = nullptr;
using PointerDispatch::Event;

// Visits the live graphics of a canvas's tree, parents before children, in
// hierarchy order, with each object's node.
template <class F>
void VisitGraphics(GameObject& go, const UiNode& node, F&& f) {
  for (auto& owned : go.components())
    if (auto* g = dynamic_cast<Graphic*>(owned.get()); g && !g->IsDestroyPending() && g->isActiveAndEnabled())
      f(*g, node);
  for (Transform* child : go.transform()->children()) {
    GameObject* cg = child->gameObject();
    // An inactive or dying child drops its whole subtree, while a disabled Graphic is skipped
    // alone and its object's children are still visited.
    if (!cg->activeInHierarchy() || cg->IsDestroyPending()) continue;
    VisitGraphics(*cg, UiGeometry::ChildNode(node, *cg), f);
  }
}
}  // namespace

UiSystem::UiSystem(World& world, RenderSystem* render) : _world(world), _render(render) {
  _previous = gCurrent;
  gCurrent = this;
  _world.AddSystem(this);
  if (_render) {
    _screen = {static_cast<float>(_render->display().width()), static_cast<float>(_render->display().height())};
    _overlayId = _render->AddOverlayProvider([this](DrawList& list, const RenderView& view) {
      SetScreenSize({static_cast<float>(view.width), static_cast<float>(view.height)});
      BuildDrawCommands(list);
    });
  }
}

UiSystem::~UiSystem() {
  // The provider's lambda holds this pointer, so it has to be removed before the object is gone.
  if (_render) _render->RemoveOverlayProvider(_overlayId);
  _world.RemoveSystem(this);
  if (gCurrent == this) gCurrent = _previous;
}

UiSystem* UiSystem::Current() { return gCurrent; }

void UiSystem::SetScreenSize(Vector2 pixels) {
  // A size with a zero or negative side is ignored and the last good one stands.
  if (pixels.x > 0 && pixels.y > 0) _screen = pixels;
}

void UiSystem::UpdateScreen() {
  if (_render) SetScreenSize({static_cast<float>(_render->display().width()), static_cast<float>(_render->display().height())});
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : FindObjectsOfType<Canvas>())
    if (c->isActiveAndEnabled() && !c->IsDestroyPending() && c->isRootCanvas()) out.push_back(c);
  // A stable sort leaves canvases of equal order in the order they were found.
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  // Callers read scale() and size() straight afterwards, so each canvas must know the current
  // screen first.
  for (Canvas* c : out) c->SetScreenSize(_screen);
  return out;
}

void UiSystem::BuildDrawCommands(DrawList& list) {
  const int layer = SortingLayers::IndexOf("UI");
  for (Canvas* canvas : RootCanvases()) {
    const Affine2 toScreen = UiGeometry::CanvasToScreenDown(*canvas);
    const float scale = canvas->scale();
    const int order = canvas->sortingOrder();
    VisitGraphics(*canvas->gameObject(), UiGeometry::CanvasNode(*canvas), [&](Graphic& g, const UiNode& node) {
      UiDrawContext ctx;
      // The rightmost map applies first: the graphic's space to the canvas, then the canvas to the
      // screen.
      ctx.localToScreen = toScreen * node.localToCanvas;
      ctx.rect = node.rect;
      ctx.sortingLayer = layer;
      ctx.orderInLayer = order;
      ctx.canvasScale = scale;
      g.BuildUiCommands(list, ctx);
    });
  }
}

namespace {
// Visits the live objects of a canvas's tree as VisitGraphics walks them.
template <class F>
void VisitObjects(const GameObject& go, F&& f) {
  f(go);
  for (Transform* child : go.transform()->children()) {
    const GameObject* cg = child->gameObject();
    if (cg->activeInHierarchy() && !cg->IsDestroyPending()) VisitObjects(*cg, f);
  }
}
}  // namespace

void UiSystem::BuildHitList() const {
  ++_hitBuilds;
  _hits.clear();
  _seenObjects.clear();
  _seenGraphics.clear();
  _seenCanvases.clear();
  _hitsRevision = GameObject::hierarchyRevision();
  _hitsScreen = _screen;
  for (Canvas* canvas : RootCanvases()) {
    _seenCanvases.push_back({canvas, canvas->sortingOrder(), canvas->scale(), canvas->size()});
    // Objects without a graphic are recorded as well, since their rectangle, rotation or scale
    // shapes the nodes of their descendants.
    VisitObjects(*canvas->gameObject(), [this](const GameObject& go) {
      SeenObject seen{};
      seen.object = &go;
      seen.rect = go.GetComponent<RectTransform>();
      seen.rotation = go.transform()->localRotation();
      seen.scale = go.transform()->localScale();
      if (seen.rect) {
        seen.anchorMin = seen.rect->anchorMin();
        seen.anchorMax = seen.rect->anchorMax();
        seen.pivot = seen.rect->pivot();
        seen.anchoredPosition = seen.rect->anchoredPosition();
        seen.sizeDelta = seen.rect->sizeDelta();
      }
      _seenObjects.push_back(seen);
    });
    const Affine2 toScreen = UiGeometry::CanvasToScreenUp(*canvas);
    VisitGraphics(*canvas->gameObject(), UiGeometry::CanvasNode(*canvas), [&](Graphic& g, const UiNode& node) {
      // Recorded before the filter below, so that switching raycastTarget on later is noticed and
      // the list is built again.
      _seenGraphics.push_back({&g, g.raycastTarget()});
      if (!g.raycastTarget()) return;
      HitItem item;
      // A map with no inverse, as when a scale is zero, covers no area a pointer could hit, so the
      // graphic is left out.
      if (!UiGeometry::Invert(toScreen * node.localToCanvas, item.screenToLocal)) return;
      item.graphic = &g;
      item.rect = node.rect;
      _hits.push_back(item);
    });
  }
  std::reverse(_hits.begin(), _hits.end());  // topmost first
  _hitsBuilt = true;
}

bool UiSystem::HitsStillHold() const {
  // While the hierarchy's revision stands, nothing seen was destroyed, so
  // the pointers below are still good.
  if (!_hitsBuilt || _hitsRevision != GameObject::hierarchyRevision() || _hitsScreen != _screen) return false;
  // These loops compare flat snapshots with live values, so an unchanged frame skips working out
  // nodes and inverses.
  for (const SeenCanvas& c : _seenCanvases)
    if (c.canvas->sortingOrder() != c.sortingOrder || c.canvas->scale() != c.scale || c.canvas->size() != c.size)
      return false;
  for (const SeenGraphic& g : _seenGraphics)
    if (g.graphic->raycastTarget() != g.raycastTarget) return false;
  for (const SeenObject& seen : _seenObjects) {
    const Transform* t = seen.object->transform();
    if (t->localRotation() != seen.rotation || t->localScale() != seen.scale) return false;
    if (const RectTransform* rt = seen.rect;
        rt && (rt->anchorMin() != seen.anchorMin || rt->anchorMax() != seen.anchorMax || rt->pivot() != seen.pivot ||
               rt->anchoredPosition() != seen.anchoredPosition || rt->sizeDelta() != seen.sizeDelta))
      return false;
  }
  return true;
}

const std::vector<UiSystem::HitItem>& UiSystem::Hits() const {
  if (!_keepHits || !HitsStillHold()) BuildHitList();
  return _hits;
}

Graphic* UiSystem::HitTest(const std::vector<HitItem>& items, Vector2 screenPoint) {
  for (const HitItem& item : items) {
    Graphic* g = item.graphic.get();
    // Checked again because a handler run since the list was built, such as one for an earlier
    // finger this frame, may have destroyed or disabled the graphic.
    if (!g || !g->isActiveAndEnabled() || !g->raycastTarget()) continue;
    if (item.rect.Contains(item.screenToLocal.Apply(screenPoint))) return g;
  }
  return nullptr;
}

Graphic* UiSystem::RaycastAt(Vector2 screenPoint) const { return HitTest(Hits(), screenPoint); }

GameObject* UiSystem::primaryPressed() const {
  // -1 means no finger is primary, so finger ids are taken to be non-negative.
  if (_primaryFinger >= 0) {
    auto it = _fingers.find(_primaryFinger);
    return it == _fingers.end() ? nullptr : it->second.pressed.get();
  }
  return _mouse.pressed.get();
}

PointerEventData UiSystem::DataFor(const Pointer& p) const {
  PointerEventData d;
  d.pointerId = p.id;
  d.position = p.position;
  d.pressPosition = p.pressPosition;
  // Callers set lastPosition before moving: from (100, 50) to (104, 50) the delta is (4, 0).
  d.delta = p.position - p.lastPosition;
  d.pressed = p.pressed.get();
  return d;
}

void UiSystem::OnFrameStart() {
  UpdateScreen();
  // Called only to refresh _hits, which the mouse and touch paths then read.
  Hits();
  // Fingers still on record keep the touch path running for a frame with no touches, so that
  // vanished ones get released.
  if (Input::touchCount() > 0 || !_fingers.empty()) {
    ProcessTouches();
  } else {
    if (_touchMode && Vector2(Input::mousePosition()) != _mouse.position) _touchMode = false;
    if (!_touchMode) ProcessMouse();
    else _primaryOverUi = false;
  }
}

void UiSystem::Hover(Pointer& p, GameObject* control) {
  GameObject* old = p.hovered.get();
  if (old == control) return;
  // Stored before the events go out, so a handler asking for the hovered object already sees the
  // new one.
  p.hovered = control;
  const PointerEventData d = DataFor(p);
  if (old) PointerDispatch::Send(old, Event::Exit, d);
  if (control) PointerDispatch::Send(control, Event::Enter, d);
}

void UiSystem::Press(Pointer& p, GameObject* control, bool hitUi, bool primary) {
  // Position, control and drag flag are set before Down, because DataFor copies the first two into
  // the event.
  p.pressPosition = p.position;
  p.pressed = control;
  p.dragging = false;
  if (control) PointerDispatch::Send(control, Event::Down, DataFor(p));
  else if (!hitUi && primary) {
    // Reached only when nothing was hit: a raycast target without handlers gives a null control
    // but still keeps the press from the world.
    if (_worldPress) _worldPress(p.position);
    else WorldPress::Deliver(p.position);
  }
}

void UiSystem::Move(Pointer& p, Vector2 position) {
  p.position = position;
  GameObject* pressed = p.pressed.get();
  if (!pressed || p.position == p.lastPosition || !PointerDispatch::HasDragHandler(*pressed)) return;
  // There is no distance threshold: the first movement, however small, sends BeginDrag and then
  // Drag in the same call.
  if (!p.dragging) {
    p.dragging = true;
    PointerDispatch::Send(pressed, Event::BeginDrag, DataFor(p));
  }
  PointerDispatch::Send(pressed, Event::Drag, DataFor(p));
}

void UiSystem::Release(Pointer& p, GameObject* control, bool canClick) {
  GameObject* pressed = p.pressed.get();
  if (pressed) {
    const PointerEventData d = DataFor(p);
    PointerDispatch::Send(pressed, Event::Up, d);
    if (p.dragging) PointerDispatch::Send(pressed, Event::EndDrag, d);
    // A press on A lifted over B gives A its Up but no Click. Dragging does not cancel the click
    // if the pointer is lifted over the pressed control.
    if (canClick && control == pressed) PointerDispatch::Send(pressed, Event::Click, d);
  }
  // Cleared last, so handlers for Up, EndDrag and Click can still find the pressed object.
  p.pressed.Reset();
  p.dragging = false;
}

void UiSystem::ProcessMouse() {
  Pointer& m = _mouse;
  m.lastPosition = m.position;
  const Vector2 pos(Input::mousePosition());
  Graphic* hit = HitTest(_hits, pos);
  GameObject* control = hit ? PointerDispatch::ControlOf(hit->gameObject()) : nullptr;
  _primaryOverUi = hit != nullptr;
  Move(m, pos);
  Hover(m, control);
  // Down and up are tested separately, after hovering, so a click within one frame sends Enter,
  // Down, Up and Click in that order.
  if (Input::GetMouseButtonDown(0)) Press(m, control, hit != nullptr, true);
  if (Input::GetMouseButtonUp(0)) Release(m, control, true);
}

void UiSystem::ProcessTouches() {
  _touchMode = true;
  // The mouse lets go when touches take over: its control gets Exit, and a held one gets Up
  // without a Click.
  if (_mouse.hovered) Hover(_mouse, nullptr);
  if (_mouse.pressed) Release(_mouse, nullptr, false);
  // The primary pointer echoes the first finger; remember where, so that only
  // a real mouse moving it ends touch mode.
  _mouse.position = _mouse.lastPosition = Vector2(Input::mousePosition());
  // Fingers in lifted have already had their Up, so the last loop only erases them; those missing
  // from seen still need a release.
  std::set<int64_t> seen, lifted;
  const int n = Input::touchCount();
  for (int i = 0; i < n; ++i) {
    const Touch t = Input::GetTouch(i);
    seen.insert(t.fingerId);
    auto [it, isNew] = _fingers.try_emplace(t.fingerId);
    Pointer& p = it->second;
    p.id = t.fingerId;
    // A new finger starts where it landed, so its first delta is zero and not a jump from (0, 0).
    if (isNew) p.position = t.position;
    p.lastPosition = p.position;
    Graphic* hit = HitTest(_hits, t.position);
    GameObject* control = hit ? PointerDispatch::ControlOf(hit->gameObject()) : nullptr;
    // Only a new finger can become primary. If fingers 0 and 1 are down and 0 lifts, 1 does not
    // inherit the role; the next finger to land in a later frame takes it.
    if (isNew && _primaryFinger < 0) _primaryFinger = t.fingerId;
    const bool primary = _primaryFinger == t.fingerId;
    const bool ending = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    // A finger first seen already moving or lifted (a tap within one frame)
    // touched down first.
    if (t.phase == TouchPhase::Began || isNew) {
      p.position = t.position;
      Hover(p, control);
      Press(p, control, hit != nullptr, primary);
    } else {
      Move(p, t.position);
      // An ending finger is about to lose its hover, so it is not given a new control to enter.
      if (!ending) Hover(p, control);
    }
    if (ending) {
      // A cancelled touch still sends Up, and EndDrag if it was dragging, but never Click.
      Release(p, control, t.phase == TouchPhase::Ended);
      Hover(p, nullptr);
      lifted.insert(t.fingerId);
    }
    if (primary) _primaryOverUi = hit != nullptr && !ending;
  }
  // Lifted fingers are forgotten; one that vanished without ending is lifted
  // without a click.
  for (auto it = _fingers.begin(); it != _fingers.end();) {
    const bool vanished = !seen.count(it->first);
    if (vanished) {
      Release(it->second, nullptr, false);
      Hover(it->second, nullptr);
    }
    if (vanished || lifted.count(it->first)) {
      if (it->first == _primaryFinger) _primaryFinger = -1;
      it = _fingers.erase(it);
    } else {
      ++it;
    }
  }
}
