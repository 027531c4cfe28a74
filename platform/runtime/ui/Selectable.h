// Selectable: the base of controls (Button, Slider). It follows the pointer
// (inside, pressed), can be switched off with `interactable`, tints its target
// graphic by state, and can be held by a key binding or a replay exactly as a
// finger holds it. Subclasses (the game's own buttons too) override the
// pointer handlers and call the base first.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/input.h"
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"
#include "platform/runtime/ui/Graphic.h"
#include "platform/runtime/ui/PointerEvents.h"

template <class C>
class ClassBuilder;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
enum class SelectableTransition { None, ColorTint };

// Tints per state; the tint is colour × colorMultiplier, faded over
// fadeDuration seconds of real time.
struct ColorBlock {
  Color normalColor = Color(1, 1, 1, 1);
  Color highlightedColor = Color(0.96f, 0.96f, 0.96f, 1);
  Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
  Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;

  static void Reflect(ClassBuilder<ColorBlock>& b);
  bool operator==(const ColorBlock&) const = default;
};

class Selectable : public Behaviour, public IPointerHandler, public IPressable {
 public:
  static void Reflect(ClassBuilder<Selectable>& b);

  bool interactable() const { return _interactable; }
  void SetInteractable(bool on);
  // Interactable, enabled and on an active object: what reacts to pointers.
  bool IsInteractable() const;

  SelectableTransition transition() const { return _transition; }
  void SetTransition(SelectableTransition t);
  const ColorBlock& colors() const { return _colors; }
  void SetColors(const ColorBlock& c);
  // The graphic tinted by state; unset: the object's own Graphic.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* g);

  SelectionState currentSelectionState() const;
  bool isPointerInside() const { return _pointerInside; }
  bool isPointerDown() const { return _pointerDown; }

  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

  // A key or a replay holds the control: enter and down now; the release
  // sends up, the click and exit, as a finger lifting.
  void PressFromBinding() override;
  void ReleaseFromBinding() override;
  // Interactable, and where a finger could press it: a screen drawn over the
  // control's centre (a loading curtain, a panel's dim) takes the press.
  bool AcceptsBindingPress() const override;

 protected:
  // Forgets the pointer when the control stops being live (a press held
  // while its panel closes must not stay down).
  void OnLiveChanged(bool live) override;
  // Shows `state` (the tint, by default); instant skips the fade.
  virtual void DoStateTransition(SelectionState state, bool instant);
  void RefreshState(bool instant);

 private:
  bool _interactable = true;
  SelectableTransition _transition = SelectableTransition::ColorTint;
  ColorBlock _colors;
  Ref<Graphic> _targetGraphic;
  bool _pointerInside = false;
  bool _pointerDown = false;
};
