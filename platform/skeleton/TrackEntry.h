// TrackEntry: one animation played on a track of an AnimationState — its loop
// flag, time, time scale, mix, and the callbacks of its completion, events and
// end. Held by shared_ptr, so a routine can wait on it with
// `co_await WaitFor(entry)`.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/object.h"
#include "platform/skeleton/SkeletonData.h"

class AnimationState;

class TrackEntry {
 public:
  using Callback = std::function<void(TrackEntry&)>;
  using EventCallback = std::function<void(TrackEntry&, const EventData&, const EventKey&)>;

  // The requested name; animation() is null when the data has no such
  // animation (the entry then plays nothing and completes at once).
  const std::string& animationName() const { return _animationName; }
  const Animation* animation() const { return _animation; }
  int trackIndex() const { return _track; }
  bool loop() const { return _loop; }
  // Seconds of one pass (0 for a missing animation).
  float duration() const { return _animation ? _animation->duration : 0.0f; }

  // Seconds played since the entry started, times its scales; negative while
  // a queued entry waits out its delay.
  float trackTime() const { return _trackTime; }
  // The time inside the animation: wrapped for a loop, held at the end otherwise.
  float animationTime() const;

  // Multiplies the state's time scale for this entry only (0 freezes it).
  float timeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }

  // Crossfade seconds from the entry this one replaces; taken from the data's
  // mix table when the entry is made and may be changed before it starts.
  float mixDuration() const { return _mixDuration; }
  void SetMixDuration(float seconds) { _mixDuration = seconds < 0.0f ? 0.0f : seconds; }
  // For a queued entry: seconds after the previous entry's first completion.
  float delay() const { return _delay; }

  // How strongly a track above 0 covers the tracks below (0..1).
  float alpha() const { return _alpha; }
  void SetAlpha(float alpha) { _alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha); }

  // Completions so far: one per loop for a looping entry, at most one otherwise.
  int completions() const { return _completions; }
  bool isComplete() const { return _completions > 0; }
  // Replaced by another entry, or its track was cleared.
  bool isEnded() const { return _ended; }
  // For WaitFor: the entry completed once, or ended before it could (a routine
  // waiting on an interrupted animation goes on instead of hanging).
  bool isDone() const { return isComplete() || _ended; }

  // Callbacks run from the animation step of the frame, in the order added.
  // With an `owner`, the callback is skipped once that object is destroyed;
  // pass the behaviour whose members the callback touches.
  // Complete: at each loop end of a looping entry, once at the end otherwise.
  void AddCompleteListener(Callback fn, Object* owner = nullptr);
  // Event: an event key of the animation was passed.
  void AddEventListener(EventCallback fn, Object* owner = nullptr);
  // End: the entry was replaced or its track cleared.
  void AddEndListener(Callback fn, Object* owner = nullptr);

  // The entry queued to follow this one on its track, or null.
  const std::shared_ptr<TrackEntry>& next() const { return _next; }
  // The entry this one is crossfading from, or null.
  const std::shared_ptr<TrackEntry>& mixingFrom() const { return _mixingFrom; }
  // Progress of the crossfade, 0..1 (1 when there is none).
  float mixAlpha() const;

 private:
  friend class AnimationState;
  template <class F>
  struct Listener {
    F fn;
    Ref<Object> owner;
    bool hasOwner = false;
  };

  std::string _animationName;
  const Animation* _animation = nullptr;
  int _track = 0;
  bool _loop = false;
  float _trackTime = 0.0f;
  float _timeScale = 1.0f;
  float _mixDuration = 0.0f;
  float _mixTime = 0.0f;
  float _delay = 0.0f;
  float _alpha = 1.0f;
  int _completions = 0;
  float _firedTo = -1.0f;  // track time up to which events and completions were sent
  bool _ended = false;
  std::shared_ptr<TrackEntry> _next;
  std::shared_ptr<TrackEntry> _mixingFrom;
  std::vector<Listener<Callback>> _onComplete;
  std::vector<Listener<EventCallback>> _onEvent;
  std::vector<Listener<Callback>> _onEnd;
};
