/*
 * Keeps a number within a range, shows it by moving the anchors of a fill and a handle, and
 * changes it by pointer. A press or drag becomes a value in ValueAt, and value changes end in Set,
 * which snaps, stores, updates the visuals and then notifies, in that order. The fill and handle
 * are placed relative to their parents, so the parent's rectangle is also what pointer positions
 * are measured against.
 */
#include "platform/runtime/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/registry.h"

// Writing "value" as a property is silent, while the SetValue operation notifies listeners.
void Slider::Reflect(ClassBuilder<Slider>& b) {
  b.Base<Selectable>()
      .Property("minValue", &Slider::minValue, &Slider::SetMinValue)
      .Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
      .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
      .Property("direction", &Slider::direction, &Slider::SetDirection)
      .Property("value", &Slider::value, &Slider::SetValueWithoutNotify)
      .Field("fillRect", &Slider::_fillRect)
      .Field("handleRect", &Slider::_handleRect)
      .Field("onValueChanged", &Slider::_onValueChanged)
      .Operation("SetValue", &Slider::SetValue);
}

namespace {
int AxisOf(SliderDirection d) {
  return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
}  // namespace

// The bounds may be given in either order, so they are sorted before clamping. NaN and infinities
// become the lower bound. With whole numbers on, 3.4 in 0 to 10 becomes 3.
float Slider::Snap(float v) const {
  const float lo = std::min(_minValue, _maxValue), hi = std::max(_minValue, _maxValue);
  if (!std::isfinite(v)) v = lo;
  v = Mathf::Clamp(v, lo, hi);
  return _wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

// The visuals are updated even if the value stays the same, because a bound may have moved: 5 sits
// at 0.5 in 0 to 10 but at 0.25 in 0 to 20. Listeners run last, so they find the slider already up
// to date.
void Slider::Set(float v, bool notify) {
  v = Snap(v);
  const bool changed = v != _value;
  _value = v;
  UpdateVisuals();
  if (changed && notify) Notify();
}

float Slider::normalizedValue() const {
  if (_maxValue == _minValue) return 0;
  return Mathf::Clamp01((_value - _minValue) / (_maxValue - _minValue));
}

void Slider::SetMinValue(float v) {
  _minValue = v;
  Set(_value, true);
}

void Slider::SetMaxValue(float v) {
  _maxValue = v;
  Set(_value, true);
}

void Slider::SetWholeNumbers(bool on) {
  _wholeNumbers = on;
  Set(_value, true);
}

void Slider::SetDirection(SliderDirection d) {
  _direction = d;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
  _fillRect = r;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
  _handleRect = r;
  UpdateVisuals();
}

// The other axis keeps anchors 0 to 1, so both parts stretch across it. At 0.25 the fill spans 0
// to 0.25 left to right, or 0.75 to 1 when reversed, and the handle's two anchors meet at 0.25 or
// 0.75.
void Slider::UpdateVisuals() {
  const int axis = AxisOf(_direction);
  const bool reversed = Reversed(_direction);
  const float n = normalizedValue();
  if (RectTransform* fill = _fillRect.get()) {
    Vector2 lo{0, 0}, hi{1, 1};
    if (reversed) lo[axis] = 1 - n;
    else hi[axis] = n;
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = _handleRect.get()) {
    Vector2 lo{0, 0}, hi{1, 1};
    lo[axis] = hi[axis] = reversed ? 1 - n : n;
    handle->SetAnchors(lo, hi);
  }
}

// Runs the persistent calls first, then the listeners that take the value, then the plain ones.
// The persistent calls are made here by hand so that they can receive the value and failures can
// be logged.
void Slider::Notify() {
  // Work on copies: a listener may change the slider or its lists.
  const std::vector<PersistentCall> calls = _onValueChanged.persistentCalls();
  const TypeRegistry& registry = TypeRegistry::Global();
  for (const PersistentCall& call : calls) {
    Object* target = call.target.get();
    if (!target) continue;
    const ClassInfo* info = registry.FindFor(target);
    const OperationInfo* op = info ? info->FindOperation(call.method) : nullptr;
    std::string why;
    if (!op) {
      why = "no operation '" + call.method + "'";
    } else {
      Value arg = call.argument;
      // A stored argument wins; the slider's value is passed only if none is stored and the
      // operation takes a float.
      if (arg.isNone() && op->argument.kind == ValueKind::Float) arg = Value::MakeFloat(_value);
      if (op->call(target, arg, why)) continue;
    }
    // Once per call: a drag would repeat it every frame.
    const std::string key = std::to_string(target->slot()) + "." + call.method;
    if (std::find(_reported.begin(), _reported.end(), key) != _reported.end()) continue;
    _reported.push_back(key);
    auto* comp = dynamic_cast<Component*>(target);
    const std::string who = comp && comp->gameObject() ? comp->gameObject()->name() : target->name();
    Debug::LogWarning("Slider '" + gameObject()->name() + "': onValueChanged call to '" + who + "'." + call.method +
                      " failed: " + why);
  }
  const std::vector<std::function<void(float)>> listeners = _valueListeners;
  // The value is read anew for each listener, so if one changes it, those after it get the new
  // value.
  for (const auto& l : listeners) l(_value);
  if (_onValueChanged.listenerCount() > 0) {
    // The copy is stripped of its persistent calls, which already ran above and would otherwise
    // run twice.
    EventList plain = _onValueChanged;
    plain.SetPersistentCalls({});
    plain.Invoke();
  }
}

// The handle's parent is preferred, then the fill's, and the slider's own rectangle is the last
// resort.
RectTransform* Slider::DragArea() const {
  for (RectTransform* r : {_handleRect.get(), _fillRect.get()}) {
    if (!r) continue;
    if (Transform* p = r->transform()->parent())
      if (auto* area = p->gameObject()->GetComponent<RectTransform>()) return area;
  }
  return GetComponent<RectTransform>();
}

bool Slider::ValueAt(Vector2 screen, float& out) const {
  RectTransform* area = DragArea();
  Vector2 local;
  if (!area || !area->ScreenToLocal(screen, local)) return false;
  const Rect r = area->rect();
  const int axis = AxisOf(_direction);
  const float extent = r.size()[axis];
  // Written as a negation so that a NaN extent is refused along with zero.
  if (!(std::fabs(extent) > 0)) return false;
  // With a 200 wide area starting at -100, local x 0 gives 0.5; less a grab offset of 0.05 that is
  // 0.45, or 4.5 in a range of 0 to 10.
  float t = (local[axis] - r.min()[axis]) / extent;
  if (Reversed(_direction)) t = 1 - t;
  out = Mathf::LerpUnclamped(_minValue, _maxValue, Mathf::Clamp01(t - _grabOffset));
  return true;
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  // A key holding the slider has no position to slide to.
  if (!IsInteractable() || e.pointerId < 0) return;
  // Cleared first because ValueAt subtracts it, and an old offset would spoil the new reading.
  // Grabbing the handle at 4.5 while the value is 4, in 0 to 10, stores 0.05, so a later drag to
  // 6.5 sets 6.
  _grabOffset = 0;
  float v = 0;
  if (RectTransform* handle = _handleRect.get(); handle && handle->ContainsScreenPoint(e.position)) {
    // Grabbing the handle keeps it under the finger instead of jumping.
    if (ValueAt(e.position, v) && _maxValue != _minValue) _grabOffset = (v - _value) / (_maxValue - _minValue);
    return;
  }
  if (ValueAt(e.position, v)) SetValue(v);
}

void Slider::OnDrag(const PointerEventData& e) {
  // Checked on each move, since the slider may be switched off in the middle of a drag.
  if (!IsInteractable() || e.pointerId < 0) return;
  float v = 0;
  if (ValueAt(e.position, v)) SetValue(v);
}

void Slider::OnLiveChanged(bool live) {
  Selectable::OnLiveChanged(live);
  if (live) UpdateVisuals();
}
