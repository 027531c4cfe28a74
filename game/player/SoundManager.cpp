/*
 * Plays effects, the run sound, music and jingles through four audio sources. Awake publishes
 * Instance, Start applies the volumes stored in PlayerPrefs, and the play and volume methods then
 * skip a source that is not set. Effects also depend on _isTurnSound, which the music, the jingles
 * and the run sound do not consult. OnPlayFXBand starts the IEDuckMusic coroutine and keeps it in
 * _duck, so that at most one routine moves the music volume over time.
 */
#include "game/player/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/runtime.h"
#include "platform/runtime/prefs.h"

void SoundManager::Reflect(ClassBuilder<SoundManager>& b) {
  b.Field("_listAudio", &SoundManager::_listAudio)
      .Field("_audioRun", &SoundManager::_audioRun)
      .Field("_audioSound", &SoundManager::_audioSound)
      .Field("_audioMenu", &SoundManager::_audioMenu)
      .Field("_audioGamePlay", &SoundManager::_audioGamePlay)
      .Field("_listMusicBand", &SoundManager::_listMusicBand)
      .Field("_audioFXband", &SoundManager::_audioFXband)
      .Field("_isTurnSound", &SoundManager::_isTurnSound)
      .Operation("OnPlaySound", &SoundManager::OnPlaySound)
      .Operation("OnPlayMusic", &SoundManager::OnPlayMusic)
      .Operation("OnTurnSound", &SoundManager::OnTurnSound)
      .Operation("OnPlaySoundJump", &SoundManager::OnPlaySoundJump)
      .Operation("OnPlaySoundLand", &SoundManager::OnPlaySoundLand)
      .Operation("OnPlaySoundRun", &SoundManager::OnPlaySoundRun)
      .Operation("OnSetVolumSound", &SoundManager::OnSetVolumSound)
      .Operation("OnSetVolumeMusic", &SoundManager::OnSetVolumeMusic)
      .Operation("OnPlayMusicInGame", &SoundManager::OnPlayMusicInGame)
      .Operation("OnPlayMusicMenu", &SoundManager::OnPlayMusicMenu)
      .Operation("OnPlayFXBand", &SoundManager::OnPlayFXBand);
}

namespace {
// Volumes come from sliders and the store; anything outside 0..1 is brought in.
float Volume01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

// The latest Awake takes Instance; an earlier service is not destroyed here, only no longer
// reachable through it. DontDestroyOnLoad carries the object, and the music source on it, across
// scene changes.
void SoundManager::Awake() {
  Instance = this;
  _audioSource = GetComponent<AudioSource>();
  DontDestroyOnLoad(gameObject());
}

void SoundManager::Start() {
  const float sound = Volume01(PlayerPrefs::GetFloat(KEY_VOLUME_SOUND, 1.0f));
  const float music = Volume01(PlayerPrefs::GetFloat(KEY_VOLUME_MUSIC, 1.0f));
  if (_audioRun) _audioRun->SetVolume(sound);
  if (_audioSound) _audioSound->SetVolume(sound);
  if (_audioSource) _audioSource->SetVolume(music);
  // The switch starts on whatever the stored volume; a stored 0 is silent anyway.
  _isTurnSound = true;

  const std::string at = "SoundManager on '" + gameObject()->name() + "': ";
  if (!_audioSource) Debug::LogWarning(at + "no AudioSource on its own object; the music stays silent");
  if (!_audioSound) Debug::LogWarning(at + "_audioSound is not set; effects stay silent");
  if (!_audioRun) Debug::LogWarning(at + "_audioRun is not set; the run sound stays silent");
  if (!_audioFXband) Debug::LogWarning(at + "_audioFXband is not set; band jingles stay silent");
}

void SoundManager::OnDestroy() {
  // An older service going away must not take the newer one's place.
  if (Instance == this) Instance = nullptr;
}

// The message text is the key: insert reports false for one already in _warned. Messages that
// differ in a type or an id therefore warn separately, once each per service object.
void SoundManager::WarnOnce(const std::string& what) {
  if (!_warned.insert(what).second) return;
  Debug::LogWarning("SoundManager on '" + gameObject()->name() + "': " + what);
}

void SoundManager::OnPlaySound(SoundType type) {
  if (!_isTurnSound) return;
  // The first match wins, so a later entry of the same type is not played.
  auto it = std::find_if(_listAudio.begin(), _listAudio.end(), [type](const AudioInfo& a) { return a.Type == type; });
  if (it == _listAudio.end()) {
    WarnOnce("no clip for " + ToString(type) + " in _listAudio; playing nothing");
    return;
  }
  if (!it->Audio) {
    WarnOnce("the " + ToString(type) + " entry of _listAudio has no clip; playing nothing");
    return;
  }
  if (_audioSound) _audioSound->PlayOneShot(it->Audio);
}

void SoundManager::OnPlayMusic(bool turn) {
  if (!_audioSource) return;
  if (turn) _audioSource->Play();
  else _audioSource->Stop();
}

void SoundManager::OnTurnSound(bool turn) { _isTurnSound = turn; }

void SoundManager::OnPlaySoundJump() {
  if (_isTurnSound) OnPlaySound(SoundType::Jump);
}

void SoundManager::OnPlaySoundLand() {
  if (_isTurnSound) OnPlaySound(SoundType::Landed);
}

// Does not look at the sound switch; a volume of 0 is what silences the run sound.
void SoundManager::OnPlaySoundRun(bool isPlay) {
  if (!_audioRun) return;
  if (isPlay) _audioRun->Play();
  else _audioRun->Stop();
}

void SoundManager::OnSetVolumSound(float volume) {
  volume = Volume01(volume);
  if (_audioRun) _audioRun->SetVolume(volume);
  if (_audioSound) _audioSound->SetVolume(volume);
  // Replaces whatever OnTurnSound set before: 0.2 switches effects on, while 0 and non-finite
  // input switch them off.
  _isTurnSound = volume != 0.0f;
}

void SoundManager::OnSetVolumeMusic(float volume) {
  if (_audioSource) _audioSource->SetVolume(Volume01(volume));
}

// Shared path of the play and menu music. `what` names the field in the warning and so becomes
// part of the WarnOnce key, which gives each missing clip its own warning.
void SoundManager::PlayMusic(const AudioClip* clip, const char* what) {
  if (!_audioSource) return;
  if (!clip) {
    // Silence rather than the previous tune carrying on under the wrong screen.
    _audioSource->Stop();
    WarnOnce(std::string(what) + " has no clip; the music stops");
    return;
  }
  _audioSource->SetClip(clip);
  _audioSource->Play();
}

void SoundManager::OnPlayMusicInGame() { PlayMusic(_audioGamePlay, "_audioGamePlay"); }

void SoundManager::OnPlayMusicMenu(bool band) {
  if (!band) {
    PlayMusic(_audioMenu, "_audioMenu");
    return;
  }
  // With fewer than two entries there is no draw; the null goes to PlayMusic, which stops the
  // music and warns.
  const AudioClip* tune = _listMusicBand.size() >= 2 ? _listMusicBand[Random::Range(0, 1)] : nullptr;
  PlayMusic(tune, "a band tune (_listMusicBand entries 0 and 1)");
}

void SoundManager::OnPlayFXBand(int id) {
  // The range test comes before the index, so -1, or 6 in a list of six, yields null instead of
  // reading outside the vector. An entry that is itself null ends the same way.
  const AudioClip* clip = id >= 0 && id < static_cast<int>(_listMusicBand.size()) ? _listMusicBand[id] : nullptr;
  if (!clip) {
    WarnOnce("_listMusicBand has no clip at " + std::to_string(id) + "; no jingle");
    return;
  }
  // Checked before any ducking: without a jingle source the music must not drop.
  if (!_audioFXband) return;
  // A new jingle replaces the one still playing, and the music follows the
  // new one: one ducking at a time, so two quick jingles never pull the
  // music up while the second is still playing.
  _audioFXband->Stop();
  _audioFXband->PlayOneShot(clip);
  if (_duck.IsRunning()) StopCoroutine(_duck);
  if (_audioSource) _duck = StartCoroutine(IEDuckMusic(clip->length()));
}

// Fades down, waits and fades up, at one volume unit per second. It starts from the source's
// current volume but ends at the stored one, so a routine stopped halfway can be replaced by a new
// one without the lowered volume becoming permanent.
Routine SoundManager::IEDuckMusic(float delay) {
  float v = _audioSource ? _audioSource->volume() : 0.0f;
  // From 1.0 this takes about 0.9 seconds; a volume already at or below DUCKED_VOLUME skips the
  // loop.
  while (v > DUCKED_VOLUME) {
    v -= Time::deltaTime();
    if (_audioSource) _audioSource->SetVolume(v);
    co_await NextFrame();
  }
  // Counted from the end of the fade down, not from the start of the jingle: for a 3 second clip
  // the wait is 4 seconds after the fade.
  co_await WaitForSeconds(delay + DUCK_TAIL);
  // Read now: the music slider may have moved while the jingle played.
  const float target = Volume01(PlayerPrefs::GetFloat(KEY_VOLUME_MUSIC, 1.0f));
  // OnSetVolumeMusic may have set the source during the wait. If the slider went to 0.3, v and
  // target are both 0.3 and no fade follows.
  if (_audioSource) v = _audioSource->volume();
  while (v < target) {
    // The last step lands on the stored volume instead of passing it.
    v = std::min(v + Time::deltaTime(), target);
    if (_audioSource) _audioSource->SetVolume(v);
    co_await NextFrame();
  }
}
