/*
 * Keeps the panel's sliders, icons and vibrate buttons in step with the stored preferences. Awake
 * caches the animator, which OnEnable uses to play the opening; Start loads the stored values into
 * the controls and then attaches the listeners. From there a slider change is clamped, stored,
 * passed to the sound service if one exists and shown by the icons, while a vibrate click swaps
 * the buttons and stores the switch. Closing goes through the animator when it can, and otherwise
 * straight to OnHide.
 */
#include "game/player/SettingCtrl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/player/ServiceCalls.h"
#include "game/player/SoundManager.h"
#include "game/services/Analytics.h"
#include "platform/runtime/log.h"
#include "platform/runtime/prefs.h"

void SettingCtrl::Reflect(ClassBuilder<SettingCtrl>& b) {
  b.Field("_sliderSound", &SettingCtrl::_sliderSound)
      .Field("_sliderMusic", &SettingCtrl::_sliderMusic)
      .Field("_icSoundOn", &SettingCtrl::_icSoundOn)
      .Field("_icSoundOff", &SettingCtrl::_icSoundOff)
      .Field("_icMusicOn", &SettingCtrl::_icMusicOn)
      .Field("_icMusicOff", &SettingCtrl::_icMusicOff)
      .Field("_btnClose", &SettingCtrl::_btnClose)
      .Field("_btnVibrateOn", &SettingCtrl::_btnVibrateOn)
      .Field("_btnVibrateOff", &SettingCtrl::_btnVibrateOff)
      .Operation("OnChangeVolumeSound", &SettingCtrl::OnChangeVolumeSound)
      .Operation("OnChangeVolumeMusic", &SettingCtrl::OnChangeVolumeMusic)
      .Operation("OnClickClose", &SettingCtrl::OnClickClose)
      .Operation("OnHide", &SettingCtrl::OnHide)
      .Operation("OnClickVibrateOn", &SettingCtrl::OnClickVibrateOn)
      .Operation("OnClickVibrateOff", &SettingCtrl::OnClickVibrateOff);
}

namespace {
// Clamping alone would let NaN through, so non-finite input becomes 0: 1.7 gives 1, -0.2 gives 0,
// and infinity gives 0, not 1.
float SettingsVolume01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

void SettingCtrl::Awake() { _myAnim = GetComponent<Animator>(); }

// The interstitial attempt and the tracking event happen with or without an animator.
void SettingCtrl::OnEnable() {
  if (_myAnim) _myAnim->SetTrigger("show");
  ServiceCalls::ShowInterstitial();
  Analytics::TrackEvent(AttributionKey::SettingsOpen);
}

void SettingCtrl::Start() {
  // With nothing stored yet, both volumes start at full.
  const float sound = SettingsVolume01(PlayerPrefs::GetFloat(SoundManager::KEY_VOLUME_SOUND, 1.0f));
  const float music = SettingsVolume01(PlayerPrefs::GetFloat(SoundManager::KEY_VOLUME_MUSIC, 1.0f));
  // Silently: showing the stored volumes must not write them back or touch
  // the sound service.
  if (_sliderSound) _sliderSound->SetValueWithoutNotify(sound);
  if (_sliderMusic) _sliderMusic->SetValueWithoutNotify(music);
  // The icons match the sliders from the first opening on, not only after
  // the first change.
  ShowIcons(_icSoundOn, _icSoundOff, sound);
  ShowIcons(_icMusicOn, _icMusicOff, music);

  // Listeners hold a checked reference: a slider may outlive the panel.
  Ref<SettingCtrl> self = this;
  if (_sliderSound) _sliderSound->AddValueChangedListener([self](float n) { if (self) self->OnChangeVolumeSound(n); });
  if (_sliderMusic) _sliderMusic->AddValueChangedListener([self](float n) { if (self) self->OnChangeVolumeMusic(n); });
  if (_btnClose) _btnClose->onClick().AddListener([self] { if (self) self->OnClickClose(); });
  if (_btnVibrateOn) _btnVibrateOn->onClick().AddListener([self] { if (self) self->OnClickVibrateOn(); });
  if (_btnVibrateOff) _btnVibrateOff->onClick().AddListener([self] { if (self) self->OnClickVibrateOff(); });

  // An unset switch reads as 0, so the off button is the one shown first.
  ShowVibrate(PlayerPrefs::GetInt(KEY_VIBRATE, 0) != 0);

  // Missing parts are only reported: their uses are guarded, so the rest of the panel keeps
  // working.
  const std::string at = "SettingCtrl on '" + gameObject()->name() + "': ";
  if (!_sliderSound) Debug::LogWarning(at + "_sliderSound is not set");
  if (!_sliderMusic) Debug::LogWarning(at + "_sliderMusic is not set");
  if (!_btnClose) Debug::LogWarning(at + "_btnClose is not set");
  if (!_btnVibrateOn || !_btnVibrateOff) Debug::LogWarning(at + "a vibrate button is not set");
  if (!_myAnim) Debug::LogWarning(at + "no Animator on its own object; the panel opens and closes without animation");
}

// The comparison with 0 is exact, so even 0.01 shows the on icon; callers pass volumes already
// clamped.
void SettingCtrl::ShowIcons(const Ref<GameObject>& on, const Ref<GameObject>& off, float n) {
  if (on) on->SetActive(n != 0.0f);
  if (off) off->SetActive(n == 0.0f);
}

// Driving both buttons from one flag leaves just the button for the current state showing.
void SettingCtrl::ShowVibrate(bool on) {
  if (_btnVibrateOn) _btnVibrateOn->gameObject()->SetActive(on);
  if (_btnVibrateOff) _btnVibrateOff->gameObject()->SetActive(!on);
}

// The value is clamped here because this is also a registered operation, reachable without the
// slider.
void SettingCtrl::OnChangeVolumeSound(float n) {
  n = SettingsVolume01(n);
  PlayerPrefs::SetFloat(SoundManager::KEY_VOLUME_SOUND, n);
  if (SoundManager* sound = SoundManager::Instance) sound->OnSetVolumSound(n);
  ShowIcons(_icSoundOn, _icSoundOff, n);
}

void SettingCtrl::OnChangeVolumeMusic(float n) {
  n = SettingsVolume01(n);
  PlayerPrefs::SetFloat(SoundManager::KEY_VOLUME_MUSIC, n);
  if (SoundManager* sound = SoundManager::Instance) sound->OnSetVolumeMusic(n);
  ShowIcons(_icMusicOn, _icMusicOff, n);
}

void SettingCtrl::OnClickClose() {
  // The "hide" animation ends with OnHide; without one nothing would ever
  // call it, so the panel closes at once.
  const AnimatorController* c = _myAnim ? _myAnim->controller() : nullptr;
  // A disabled animator, or a controller without a "hide" parameter, would not play the animation,
  // so both cases fall through to OnHide.
  if (c && _myAnim->isActiveAndEnabled() && c->FindParameter("hide") >= 0) _myAnim->SetTrigger("hide");
  else OnHide();
}

void SettingCtrl::OnHide() { gameObject()->SetActive(false); }

// The handler is named after the state being left: clicking the on button stores 0.
void SettingCtrl::OnClickVibrateOn() {
  ShowVibrate(false);
  PlayerPrefs::SetInt(KEY_VIBRATE, 0);
}

void SettingCtrl::OnClickVibrateOff() {
  ShowVibrate(true);
  PlayerPrefs::SetInt(KEY_VIBRATE, 1);
}
