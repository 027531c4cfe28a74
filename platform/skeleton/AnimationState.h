// AnimationState: plays animations on numbered tracks and poses a Skeleton.
// Track 0 carries the figure's main animation; higher tracks are laid over it
// for the bones and slots their animations key. Replacing an entry crossfades
// bone poses over the mix time of the pair.
//
// Callbacks (completion, events, end) run from Update; they may start, queue
// or clear animations, which takes effect at once for the state and shows at
// the next Apply.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/object.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/TrackEntry.h"

class AnimationState {
 public:
  // `data` gives the animations and the mix table; it must outlive the state.
  explicit AnimationState(const SkeletonData& data);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  const SkeletonData& data() const { return *_data; }

  // Plays `name` on `track` now, replacing (and crossfading from) what the
  // track played; queued entries of the track are dropped. Always restarts,
  // even when the same animation is playing. An unknown name logs a warning
  // and plays nothing: the entry completes at the next Update, so callers
  // that chain on completion go on.
  std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
  // Queues `name` after the last entry of `track`: it starts `delay` seconds
  // after that entry's first completion (a negative delay starts it earlier).
  // On an empty track it starts after `delay` seconds.
  std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay = 0.0f);
  // Stops every track: bones return to the setup pose at the next Apply, slots
  // keep what the animations last gave them.
  void ClearTracks();
  void ClearTrack(int track);
  // The entry playing on `track`, or null.
  std::shared_ptr<TrackEntry> GetCurrent(int track) const;
  int trackCount() const { return static_cast<int>(_tracks.size()); }

  // Advances every track by `deltaTime` seconds (times timeScale and each
  // entry's scale), fires completions and events, moves queued entries in.
  void Update(float deltaTime);
  // Poses the skeleton for the current times: bones from the setup pose plus
  // the tracks, slot colours and attachments where keyed; then world poses.
  void Apply(Skeleton& skeleton);

  float timeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }

  // Mix used for pairs without their own, instead of the data's default.
  void SetDefaultMix(float seconds) { _defaultMix = seconds < 0.0f ? 0.0f : seconds; }
  float defaultMix() const { return _defaultMix; }
  // A pair's own mix, over the data's table.
  void SetMix(std::string_view from, std::string_view to, float seconds);
  float GetMix(std::string_view from, std::string_view to) const;

  // Listeners for every entry of this state, after the entry's own.
  void AddCompleteListener(TrackEntry::Callback fn, Object* owner = nullptr);
  void AddEventListener(TrackEntry::EventCallback fn, Object* owner = nullptr);

 private:
  struct BonePose {
    float x, y, rotation, scaleX, scaleY;
  };
  struct SlotPose {
    bool hasColor = false, hasAttachment = false;
    Color color;
    const std::string* attachment = nullptr;
  };
  struct Notice {
    enum class Kind { Complete, Event, End } kind;
    std::shared_ptr<TrackEntry> entry;
    int eventKey = 0;
  };

  std::shared_ptr<TrackEntry> MakeEntry(int track, std::string_view name, bool loop, const TrackEntry* from);
  void Advance(const std::shared_ptr<TrackEntry>& entry, float realDelta);
  void AdvanceMixes(TrackEntry& entry, float realDelta);
  void EndEntry(const std::shared_ptr<TrackEntry>& entry);
  void EndChain(const std::shared_ptr<TrackEntry>& entry);
  void SampleBones(const TrackEntry& entry, int depth, std::vector<uint8_t>& keyed);
  void SampleSlots(const TrackEntry& entry, int depth);
  void Drain();
  float EntryScale(const TrackEntry& e) const { return _timeScale * e._timeScale; }

  const SkeletonData* _data;
  std::vector<std::shared_ptr<TrackEntry>> _tracks;
  float _timeScale = 1.0f;
  float _defaultMix;
  std::map<std::pair<std::string, std::string>, float> _mixes;  // over the data's table

  std::vector<Notice> _notices;
  bool _draining = false;
  std::vector<TrackEntry::Listener<TrackEntry::Callback>> _onComplete;
  std::vector<TrackEntry::Listener<TrackEntry::EventCallback>> _onEvent;

  // Scratch poses, one row per mix depth, kept between frames.
  std::vector<std::vector<BonePose>> _bonePoses;
  std::vector<std::vector<SlotPose>> _slotPoses;
  std::vector<uint8_t> _keyed;
};
