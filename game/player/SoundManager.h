// SoundManager: the game's one sound service. It plays the effects named by
// SoundType, the runner's run loop, the menu and play music, and the menu
// band's jingles, during which it ducks the music and brings it back to the
// stored music volume. It lives from the first scene to the end of the run;
// callers reach it through Instance and skip their call when it is null.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "game/flow/Enums.h"
#include "game/player/AudioInfo.h"
#include "platform/runtime/audio.h"
#include "platform/runtime/behaviour.h"
#include "platform/runtime/registry.h"

class SoundManager : public Behaviour {
 public:
  // Store keys of the two volumes, floats from 0 to 1, default 1.
  static constexpr const char* KEY_VOLUME_SOUND = "volume-sound";
  static constexpr const char* KEY_VOLUME_MUSIC = "volume-music";
  // The music falls to this volume (or just below) while a jingle plays.
  static constexpr float DUCKED_VOLUME = 0.1f;
  // Seconds the music stays low after a jingle has ended.
  static constexpr float DUCK_TAIL = 1.0f;

  // The service created last, from its Awake to its OnDestroy; null otherwise.
  static inline SoundManager* Instance = nullptr;

  static void Reflect(ClassBuilder<SoundManager>& b);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Plays the first table entry of `type` once on the effects source, over
  // whatever it is playing. Nothing while the sound switch is off; a type
  // without a usable entry plays nothing (warned once per type).
  void OnPlaySound(SoundType type);
  // Starts (true) or stops (false) the music source.
  void OnPlayMusic(bool turn);
  // Sets the sound switch; effects play only while it is on.
  void OnTurnSound(bool turn);
  void OnPlaySoundJump();
  void OnPlaySoundLand();
  // Starts or stops the run source (its looping is scene data).
  void OnPlaySoundRun(bool isPlay);
  // Effect and run volume, 0 to 1; 0 also switches effects off, anything else on.
  void OnSetVolumSound(float volume);
  // Music volume, 0 to 1.
  void OnSetVolumeMusic(float volume);
  // The play music from its start.
  void OnPlayMusicInGame();
  // The menu music from its start; with `band`, one of the two band tunes
  // (entries 0 and 1 of the band list), drawn with equal chance.
  void OnPlayMusicMenu(bool band);
  // Plays band jingle `id` (entries 2 to 5 of the band list) once, with the
  // music ducked for the jingle's length and one second more.
  void OnPlayFXBand(int id);

  // The sound switch, read by the runner before its jump and landing sounds.
  bool IsTurnSound() const { return _isTurnSound; }
  // The runner starts and stops its run sound itself.
  AudioSource* AudioRun() const { return _audioRun.get(); }
  AudioSource* AudioSound() const { return _audioSound.get(); }
  AudioSource* AudioFXBand() const { return _audioFXband.get(); }
  // The music source on the service's own object.
  AudioSource* AudioMusic() const { return _audioSource.get(); }
  // A ducking routine is running.
  bool IsDucking() const { return _duck.IsRunning(); }

 private:
  Routine IEDuckMusic(float delay);
  void PlayMusic(const AudioClip* clip, const char* what);
  // Warns once per missing thing, so a sound asked for every frame does not
  // flood the log.
  void WarnOnce(const std::string& what);

  std::vector<AudioInfo> _listAudio;
  Ref<AudioSource> _audioRun;
  Ref<AudioSource> _audioSound;
  const AudioClip* _audioMenu = nullptr;
  const AudioClip* _audioGamePlay = nullptr;
  std::vector<const AudioClip*> _listMusicBand;
  Ref<AudioSource> _audioFXband;
  Ref<AudioSource> _audioSource;
  bool _isTurnSound = true;

  Coroutine _duck;
  std::set<std::string> _warned;
};
