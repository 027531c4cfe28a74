// SettingCtrl: the settings panel of the menu. Two sliders set the effect and
// music volumes (stored at every change, so they survive a restart) with an
// on and an off icon each, and a pair of buttons switches vibration. The panel
// is shown by activating it and leaves through its "hide" animation, which
// ends with OnHide.
#pragma once

#include "game/flow/UIButton.h"
#include "platform/runtime/animator.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/ui/Slider.h"

class SettingCtrl : public Behaviour {
 public:
  // Store key of the vibration switch: int, 1 on, 0 (the default) off. The
  // runner vibrates on a fall out of the level while it is not 0.
  static constexpr const char* KEY_VIBRATE = "vibrate";

  static void Reflect(ClassBuilder<SettingCtrl>& b);

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  // Slider handlers, n from 0 to 1: store the volume, hand it to the sound
  // service if there is one, and show the on icon for n above 0, else the off icon.
  void OnChangeVolumeSound(float n);
  void OnChangeVolumeMusic(float n);
  // Plays the "hide" animation, which ends with OnHide.
  void OnClickClose();
  // Deactivates the panel.
  void OnHide();
  // The button shown while vibration is on: switches it off.
  void OnClickVibrateOn();
  // The button shown while vibration is off: switches it on.
  void OnClickVibrateOff();

 private:
  static void ShowIcons(const Ref<GameObject>& on, const Ref<GameObject>& off, float n);
  void ShowVibrate(bool on);

  Ref<Slider> _sliderSound;
  Ref<Slider> _sliderMusic;
  Ref<GameObject> _icSoundOn;
  Ref<GameObject> _icSoundOff;
  Ref<GameObject> _icMusicOn;
  Ref<GameObject> _icMusicOff;
  Ref<UIButton> _btnClose;
  Ref<UIButton> _btnVibrateOn;
  Ref<UIButton> _btnVibrateOff;
  Ref<Animator> _myAnim;
};
