// Slider: a value between minValue and maxValue shown by a fill rectangle and
// a handle, dragged with the pointer while interactable. The fill's and the
// handle's anchors are set from the value along the slider's direction, inside
// their parents' rectangles (the fill area and the handle slide area).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/event.h"
#include "platform/runtime/ui/RectTransform.h"
#include "platform/runtime/ui/Selectable.h"

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler {
 public:
  static void Reflect(ClassBuilder<Slider>& b);

  float value() const { return _value; }
  // Clamped to the range (and rounded with wholeNumbers); a change moves the
  // fill and handle and runs onValueChanged.
  void SetValue(float v);
  // The same without running onValueChanged.
  void SetValueWithoutNotify(float v);
  // 0 to 1 across the range.
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(Mathf::LerpUnclamped(_minValue, _maxValue, Mathf::Clamp01(t))); }

  float minValue() const { return _minValue; }
  void SetMinValue(float v);
  float maxValue() const { return _maxValue; }
  void SetMaxValue(float v);
  bool wholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool on);
  SliderDirection direction() const { return _direction; }
  void SetDirection(SliderDirection d);

  RectTransform* fillRect() const { return _fillRect.get(); }
  void SetFillRect(RectTransform* r);
  RectTransform* handleRect() const { return _handleRect.get(); }
  void SetHandleRect(RectTransform* r);

  // Runs after every change with the new value: persistent calls whose
  // operation takes a number get the value (others their own argument), then
  // value listeners, then plain listeners of the list.
  EventList& onValueChanged() { return _onValueChanged; }
  void AddValueChangedListener(std::function<void(float)> listener) { _valueListeners.push_back(std::move(listener)); }
  void RemoveAllValueChangedListeners() { _valueListeners.clear(); }

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

 protected:
  void OnLiveChanged(bool live) override;

 private:
  float Snap(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void Notify();
  // The value the pointer at `screen` asks for; false when off the slider's plane.
  bool ValueAt(Vector2 screen, float& out) const;
  RectTransform* DragArea() const;

  float _value = 0;
  float _minValue = 0;
  float _maxValue = 1;
  bool _wholeNumbers = false;
  SliderDirection _direction = SliderDirection::LeftToRight;
  Ref<RectTransform> _fillRect;
  Ref<RectTransform> _handleRect;
  EventList _onValueChanged;
  std::vector<std::function<void(float)>> _valueListeners;
  // Pressing on the handle keeps the grab point under the pointer.
  float _grabOffset = 0;
  std::vector<std::string> _reported;  // failing calls already logged
};
