/*
 * Plays skeleton animations on numbered tracks, each with a current entry, a queue behind it
 * (_next) and a chain of entries fading out (_mixingFrom). Update moves time, brings queued
 * entries in and collects notices; Apply samples the tracks into a skeleton without moving time.
 * Callbacks never run in the middle of a change: methods push to _notices and call Drain as their
 * last step, so a callback may call back into the state. The state keeps a pointer to its
 * SkeletonData, which must outlive it.
 */
#include "platform/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/runtime/log.h"

namespace {

// Index of the last key at or before t, or -1 when t is before the first key.
template <class Key>
int KeyAt(const std::vector<Key>& keys, float t) {
  // upper_bound needs the keys sorted by time. With keys at 0, 0.5 and 1, t = 0.5 finds the third,
  // so the result is 1; a t before 0 gives -1.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  return static_cast<int>(it - keys.begin()) - 1;
}

// The keyed value at t: held before the first and after the last key, eased between.
template <class Key, class Lerp>
auto Sample(const std::vector<Key>& keys, float t, Lerp lerp) {
  const int i = KeyAt(keys, t);
  // `keys` must not be empty, as front() has nothing to return then; callers test that first.
  // Between keys at 1 and 2, t = 1.25 enters the curve as 0.25.
  if (i < 0) return keys.front().value;
  if (i + 1 >= static_cast<int>(keys.size())) return keys[i].value;
  const Key& k0 = keys[i];
  const Key& k1 = keys[i + 1];
  const float span = k1.time - k0.time;
  const float w = span > 0 ? k0.curve.Apply((t - k0.time) / span) : 1.0f;
  return lerp(k0.value, k1.value, w);
}

float LerpF(float a, float b, float w) { return a + (b - a) * w; }
Vector2 LerpV(Vector2 a, Vector2 b, float w) { return a + (b - a) * w; }
// Takes the shorter way round: from 350 to 10 the difference is 20, so half way is 360, not 180.
float LerpAngle(float a, float b, float w) { return a + Mathf::DeltaAngle(a, b) * w; }

// A crossfade chain deeper than this drops its oldest entries: an animation
// restarted every few frames would otherwise pile up fading poses.
constexpr int kMaxMixDepth = 4;

template <class L, class F>
void AddListener(std::vector<L>& list, F fn, Object* owner) {
  L l;
  l.fn = std::move(fn);
  l.owner = owner;
  // An owner that is gone reads as null just like one never given, so whether there was one is
  // stored apart.
  l.hasOwner = owner != nullptr;
  list.push_back(std::move(l));
}

template <class L>
bool OwnerGone(const L& l) {
  return l.hasOwner && !l.owner.get();
}

}  // namespace

// ---------------------------------------------------------------- TrackEntry

float TrackEntry::animationTime() const {
  // A negative track time is a start delay still running and reads as 0. With a duration of 2, a
  // track time of 5 gives 1 when looping and 2 otherwise.
  if (_trackTime <= 0.0f) return 0.0f;
  const float dur = duration();
  if (dur <= 0.0f) return 0.0f;
  if (_loop) return std::fmod(_trackTime, dur);
  return std::min(_trackTime, dur);
}

float TrackEntry::mixAlpha() const {
  if (!_mixingFrom || _mixDuration <= 0.0f) return 1.0f;
  return std::min(1.0f, _mixTime / _mixDuration);
}

void TrackEntry::AddCompleteListener(Callback fn, Object* owner) { AddListener(_onComplete, std::move(fn), owner); }
void TrackEntry::AddEventListener(EventCallback fn, Object* owner) { AddListener(_onEvent, std::move(fn), owner); }
void TrackEntry::AddEndListener(Callback fn, Object* owner) { AddListener(_onEnd, std::move(fn), owner); }

// ---------------------------------------------------------------- AnimationState

AnimationState::AnimationState(const SkeletonData& data) : _data(&data), _defaultMix(data.defaultMix()) {}

AnimationState::~AnimationState() {
  // Routines may still hold entries: they must read as done, but no callback
  // runs, since the objects they would touch may be going away with us.
  for (auto& track : _tracks) {
    for (auto e = track; e; e = e->_next) {
      e->_ended = true;
      for (auto f = e->_mixingFrom; f; f = f->_mixingFrom) f->_ended = true;
    }
  }
}

float AnimationState::GetMix(std::string_view from, std::string_view to) const {
  auto it = _mixes.find({std::string(from), std::string(to)});
  if (it != _mixes.end()) return it->second;
  float seconds = _defaultMix;
  _data->FindMix(from, to, seconds);
  return seconds;
}

void AnimationState::SetMix(std::string_view from, std::string_view to, float seconds) {
  _mixes[{std::string(from), std::string(to)}] = seconds < 0.0f ? 0.0f : seconds;
}

void AnimationState::AddCompleteListener(TrackEntry::Callback fn, Object* owner) {
  AddListener(_onComplete, std::move(fn), owner);
}
void AnimationState::AddEventListener(TrackEntry::EventCallback fn, Object* owner) {
  AddListener(_onEvent, std::move(fn), owner);
}

std::shared_ptr<TrackEntry> AnimationState::MakeEntry(int track, std::string_view name, bool loop,
                                                       const TrackEntry* from) {
  auto e = std::make_shared<TrackEntry>();
  e->_animationName = std::string(name);
  e->_animation = _data->FindAnimation(name);
  if (!e->_animation)
    Debug::LogWarning("Skeleton \"" + _data->skeletonName() + "\" (" + _data->path() + ") has no animation named \"" +
                      std::string(name) + "\"; track " + std::to_string(track) + " plays nothing");
  e->_track = track;
  e->_loop = loop;
  e->_mixDuration = from ? GetMix(from->_animationName, name) : 0.0f;
  return e;
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  if (track < 0) {
    Debug::LogWarning("AnimationState: track " + std::to_string(track) + " does not exist; track 0 is used");
    track = 0;
  }
  if (static_cast<int>(_tracks.size()) <= track) _tracks.resize(track + 1);
  std::shared_ptr<TrackEntry> current = _tracks[track];
  // An entry still waiting out its delay has not been shown, so there is nothing to fade from and
  // the new one starts without a mix.
  const bool started = current && current->_trackTime >= 0.0f;
  auto entry = MakeEntry(track, name, loop, started ? current.get() : nullptr);
  if (current) {
    // Queued entries get their End notices before the current one. They are unlinked because the
    // old entry may live on as the fading one.
    EndChain(current->_next);
    current->_next = nullptr;
    EndEntry(current);
    if (started && entry->_mixDuration > 0.0f) {
      entry->_mixingFrom = current;
      // Keep the chain short: cut what lies beyond the deepest allowed entry.
      TrackEntry* e = current.get();
      // `current` counts as depth 1, so the fourth entry loses its link and at most four fading
      // entries remain.
      for (int depth = 1; e && e->_mixingFrom; ++depth, e = e->_mixingFrom.get())
        if (depth >= kMaxMixDepth) e->_mixingFrom = nullptr;
    }
  }
  _tracks[track] = entry;
  // Callbacks run once the new entry is in place, so an End listener that calls GetCurrent already
  // sees it.
  Drain();
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  if (track < 0) {
    Debug::LogWarning("AnimationState: track " + std::to_string(track) + " does not exist; track 0 is used");
    track = 0;
  }
  if (static_cast<int>(_tracks.size()) <= track) _tracks.resize(track + 1);
  std::shared_ptr<TrackEntry> last = _tracks[track];
  if (!last) {
    auto entry = MakeEntry(track, name, loop, nullptr);
    entry->_delay = delay;
    // On an empty track the delay is a countdown below zero: 0.5 starts at -0.5 and shows nothing
    // until the time reaches 0. A negative delay starts at once.
    entry->_trackTime = -std::max(0.0f, delay);
    _tracks[track] = entry;
    return entry;
  }
  while (last->_next) last = last->_next;
  auto entry = MakeEntry(track, name, loop, last.get());
  entry->_delay = delay;
  last->_next = entry;
  return entry;
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || track >= static_cast<int>(_tracks.size()) || !_tracks[track]) return;
  // The move empties the track before any callback runs, and the local pointer keeps the entry
  // alive meanwhile.
  std::shared_ptr<TrackEntry> current = std::move(_tracks[track]);
  EndChain(current->_next);
  current->_next = nullptr;
  EndEntry(current);
  current->_mixingFrom = nullptr;
  Drain();
}

void AnimationState::ClearTracks() {
  for (int i = 0; i < static_cast<int>(_tracks.size()); ++i) {
    if (!_tracks[i]) continue;
    std::shared_ptr<TrackEntry> current = std::move(_tracks[i]);
    EndChain(current->_next);
    current->_next = nullptr;
    EndEntry(current);
    current->_mixingFrom = nullptr;
  }
  // One Drain after the loop: an animation set by an End listener could otherwise be cleared again
  // by a later step of it.
  Drain();
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
  if (track < 0 || track >= static_cast<int>(_tracks.size())) return nullptr;
  return _tracks[track];
}

void AnimationState::EndEntry(const std::shared_ptr<TrackEntry>& entry) {
  // The flag limits each entry to one End notice, however often it is ended. The notice shares
  // ownership, so the entry lives until its listeners have run.
  if (!entry || entry->_ended) return;
  entry->_ended = true;
  _notices.push_back({Notice::Kind::End, entry, 0});
}

void AnimationState::EndChain(const std::shared_ptr<TrackEntry>& entry) {
  for (auto e = entry; e; e = e->_next) EndEntry(e);
}

// ---------------------------------------------------------------- time

void AnimationState::Update(float deltaTime) {
  if (deltaTime < 0.0f) deltaTime = 0.0f;
  for (size_t i = 0; i < _tracks.size(); ++i) {
    std::shared_ptr<TrackEntry> entry = _tracks[i];
    if (!entry) continue;
    AdvanceMixes(*entry, deltaTime);
    Advance(entry, deltaTime);
    // Queued entries move in once the current one has completed its first
    // pass plus their delay; the time beyond that carries over.
    while (entry->_next) {
      std::shared_ptr<TrackEntry> next = entry->_next;
      // Example at scale 1: duration 1 and delay 0.25 give 1.25, so at track time 1.35 the next
      // entry starts 0.1 in. A delay of -0.25 starts it from 0.75, before the pass ends.
      const float threshold = std::max(0.0f, entry->duration() + next->_delay);
      if (entry->_trackTime < 0.0f || entry->_trackTime < threshold) break;
      const float scale = EntryScale(*entry);
      // Divided by the old scale, the excess is real time again; Advance and the mix time below
      // apply the next entry's scale to it.
      const float overflow = scale > 0.0f ? (entry->_trackTime - threshold) / scale : 0.0f;
      entry->_next = nullptr;
      EndEntry(entry);
      if (next->_mixDuration > 0.0f) {
        next->_mixingFrom = entry;
        // AdvanceMixes has already run for this track, so the new mix gets its share of the step
        // here.
        next->_mixTime = overflow * EntryScale(*next);
      }
      _tracks[i] = next;
      next->_trackTime = 0.0f;
      Advance(next, overflow);
      entry = next;
    }
  }
  Drain();
}

void AnimationState::AdvanceMixes(TrackEntry& entry, float realDelta) {
  TrackEntry* from = entry._mixingFrom.get();
  if (!from) return;
  entry._mixTime += realDelta * EntryScale(entry);
  // The fading entry keeps moving, but its events and completions are over.
  from->_trackTime += realDelta * EntryScale(*from);
  AdvanceMixes(*from, realDelta);
  if (entry._mixTime >= entry._mixDuration) entry._mixingFrom = nullptr;
}

void AnimationState::Advance(const std::shared_ptr<TrackEntry>& self, float realDelta) {
  TrackEntry& entry = *self;
  const float scale = EntryScale(entry);
  const float cur = entry._trackTime + realDelta * scale;
  entry._trackTime = cur;
  // _firedTo marks how far events have been reported. While a delay runs, or when a step does not
  // move time, nothing is due.
  if (cur < 0.0f || cur <= entry._firedTo) return;
  const float from = entry._firedTo;  // events in (from, cur] are due
  entry._firedTo = cur;

  const Animation* anim = entry._animation;
  const float dur = entry.duration();
  auto fireEvents = [&](float base, float lo, float hi) {
    if (!anim) return;
    for (size_t k = 0; k < anim->events.size(); ++k) {
      const float t = base + anim->events[k].time;
      if (t > lo && t <= hi) _notices.push_back({Notice::Kind::Event, self, static_cast<int>(k)});
    }
  };
  auto complete = [&] {
    ++entry._completions;
    _notices.push_back({Notice::Kind::Complete, self, 0});
  };

  if (!entry._loop) {
    // A non-looping entry goes on counting past its end, so events stop at the duration and the
    // completion count allows a single Complete.
    fireEvents(0.0f, from, std::min(cur, dur));
    if (entry._completions == 0 && cur >= dur) complete();
    return;
  }
  if (dur <= 0.0f) {
    complete();  // an empty loop completes once per step that moves it
    return;
  }
  // A huge step (a stalled frame at high speed) cannot flood the callbacks. In
  // doubles and clamped before the conversion: a tiny duration would overflow it.
  const double firstLoop = from < 0.0f ? 0.0 : std::floor(static_cast<double>(from) / dur);
  if (!(firstLoop < 1e15)) return;
  const long first = static_cast<long>(firstLoop);
  const long end = static_cast<long>(std::min(std::floor(static_cast<double>(cur) / dur), firstLoop + 1000.0));
  // With a duration of 1, from 0.8 and cur 2.1, passes 0 to 2 are walked: Complete is queued at 1
  // and at 2, each after the events of its own pass. At most 1001 passes are walked per call, and
  // those beyond are not caught up later, as _firedTo already stands at cur.
  for (long k = first; k <= end; ++k) {
    const float base = static_cast<float>(k) * dur;
    fireEvents(base, from, cur);
    const float loopEnd = base + dur;
    if (loopEnd > from && loopEnd <= cur) complete();
  }
}

void AnimationState::Drain() {
  // A callback that sets or clears an animation comes back here and returns at once. Its notices
  // join the list, and the running loop, which reads the size anew each time, delivers them in
  // order.
  if (_draining) return;
  _draining = true;
  for (size_t i = 0; i < _notices.size(); ++i) {
    const Notice n = _notices[i];  // a copy: callbacks may queue more notices
    TrackEntry& e = *n.entry;
    switch (n.kind) {
      case Notice::Kind::Complete:
        // The count is taken first, so a listener added by a callback does not hear this notice.
        // The function is copied before the call because such an addition may move the list's
        // elements.
        for (size_t j = 0, count = e._onComplete.size(); j < count; ++j) {
          if (OwnerGone(e._onComplete[j])) continue;
          auto fn = e._onComplete[j].fn;
          if (fn) fn(e);
        }
        for (size_t j = 0, count = _onComplete.size(); j < count; ++j) {
          if (OwnerGone(_onComplete[j])) continue;
          auto fn = _onComplete[j].fn;
          if (fn) fn(e);
        }
        break;
      case Notice::Kind::Event: {
        if (!e._animation || n.eventKey >= static_cast<int>(e._animation->events.size())) break;
        const EventKey& key = e._animation->events[n.eventKey];
        const EventData& ev = _data->events()[key.event];
        for (size_t j = 0, count = e._onEvent.size(); j < count; ++j) {
          if (OwnerGone(e._onEvent[j])) continue;
          auto fn = e._onEvent[j].fn;
          if (fn) fn(e, ev, key);
        }
        for (size_t j = 0, count = _onEvent.size(); j < count; ++j) {
          if (OwnerGone(_onEvent[j])) continue;
          auto fn = _onEvent[j].fn;
          if (fn) fn(e, ev, key);
        }
        break;
      }
      case Notice::Kind::End:
        for (size_t j = 0, count = e._onEnd.size(); j < count; ++j) {
          if (OwnerGone(e._onEnd[j])) continue;
          auto fn = e._onEnd[j].fn;
          if (fn) fn(e);
        }
        break;
    }
  }
  _notices.clear();
  _draining = false;
}

// ---------------------------------------------------------------- pose

void AnimationState::SampleBones(const TrackEntry& entry, int depth, std::vector<uint8_t>& keyed) {
  // Each depth of the crossfade has its own buffer, kept between calls. The recursion may resize
  // the outer vector and move the buffers, so `pose` is limited to the block below and fetched
  // again after the recursive call.
  if (static_cast<int>(_bonePoses.size()) < depth + 2) _bonePoses.resize(depth + 2);
  const auto& bones = _data->bones();
  {
    auto& pose = _bonePoses[depth];
    pose.resize(bones.size());
    for (size_t b = 0; b < bones.size(); ++b)
      pose[b] = {bones[b].x, bones[b].y, bones[b].rotation, bones[b].scaleX, bones[b].scaleY};
    if (const Animation* anim = entry._animation) {
      const float t = entry.animationTime();
      for (const BoneTimeline& tl : anim->bones) {
        BonePose& p = pose[tl.bone];
        // Marks are shared by the whole chain, so Apply also writes bones that only a fading
        // animation keys; those fade towards the setup pose.
        keyed[tl.bone] = 1;
        // Keys are relative to the setup pose: a setup rotation of 30 and a key of 15 give 45, and
        // a setup scale of 2 with a key of 0.5 gives 1. LerpF rather than LerpAngle lets keys from
        // 0 to 360 make a full turn.
        if (!tl.rotate.empty()) p.rotation += Sample(tl.rotate, t, LerpF);
        if (!tl.translate.empty()) {
          const Vector2 v = Sample(tl.translate, t, LerpV);
          p.x += v.x;
          p.y += v.y;
        }
        if (!tl.scale.empty()) {
          const Vector2 v = Sample(tl.scale, t, LerpV);
          p.scaleX *= v.x;
          p.scaleY *= v.y;
        }
      }
    }
  }
  const TrackEntry* from = entry._mixingFrom.get();
  const float a = entry.mixAlpha();
  if (!from || a >= 1.0f) return;
  SampleBones(*from, depth + 1, keyed);
  auto& pose = _bonePoses[depth];
  const auto& fromPose = _bonePoses[depth + 1];
  for (size_t b = 0; b < pose.size(); ++b) {
    const BonePose& f = fromPose[b];
    BonePose& p = pose[b];
    p.x = LerpF(f.x, p.x, a);
    p.y = LerpF(f.y, p.y, a);
    p.rotation = LerpAngle(f.rotation, p.rotation, a);
    p.scaleX = LerpF(f.scaleX, p.scaleX, a);
    p.scaleY = LerpF(f.scaleY, p.scaleY, a);
  }
}

void AnimationState::SampleSlots(const TrackEntry& entry, int depth) {
  if (static_cast<int>(_slotPoses.size()) < depth + 2) _slotPoses.resize(depth + 2);
  const auto& slots = _data->slots();
  {
    auto& pose = _slotPoses[depth];
    pose.assign(slots.size(), SlotPose{});
    if (const Animation* anim = entry._animation) {
      const float t = entry.animationTime();
      for (const SlotTimeline& tl : anim->slots) {
        SlotPose& p = pose[tl.slot];
        if (!tl.color.empty()) {
          p.hasColor = true;
          p.color = Sample(tl.color, t, Mathf::LerpColor);
        }
        if (!tl.attachment.empty()) {
          const int k = KeyAt(tl.attachment, t);
          // Before its first key an attachment timeline changes nothing, unlike a colour, which
          // holds its first key.
          if (k >= 0) {
            p.hasAttachment = true;
            p.attachment = &tl.attachment[k].name;
          }
        }
      }
    }
  }
  const TrackEntry* from = entry._mixingFrom.get();
  const float a = entry.mixAlpha();
  if (!from || a >= 1.0f) return;
  SampleSlots(*from, depth + 1);
  auto& pose = _slotPoses[depth];
  const auto& fromPose = _slotPoses[depth + 1];
  // What only the fading animation keyed fades back to the setup pose; a
  // keyed attachment switches halfway through the crossfade.
  for (size_t s = 0; s < pose.size(); ++s) {
    const SlotPose& f = fromPose[s];
    SlotPose& p = pose[s];
    if (f.hasColor) {
      const Color target = p.hasColor ? p.color : slots[s].color;
      p.color = Mathf::LerpColor(f.color, target, a);
      p.hasColor = true;
    }
    if (f.hasAttachment) {
      if (a < 0.5f) {
        p.attachment = f.attachment;
      } else if (!p.hasAttachment) {
        p.attachment = &slots[s].attachment;
      }
      p.hasAttachment = true;
    }
  }
}

void AnimationState::Apply(Skeleton& skeleton) {
  // Bones start from the setup pose on every call, so nothing carries over from the last one.
  // Slots are not reset here and keep what they had until a track keys them.
  skeleton.SetBonesToSetupPose();
  auto& bones = skeleton.bones();
  auto& slots = skeleton.slots();
  for (size_t i = 0; i < _tracks.size(); ++i) {
    const TrackEntry* entry = _tracks[i].get();
    if (!entry || entry->_trackTime < 0.0f) continue;
    const float alpha = i == 0 ? 1.0f : entry->_alpha;
    if (alpha <= 0.0f) continue;

    _keyed.assign(bones.size(), 0);
    SampleBones(*entry, 0, _keyed);
    const auto& pose = _bonePoses[0];
    for (size_t b = 0; b < bones.size(); ++b) {
      // Track 0 sets every bone; a layer only the bones its animations key.
      if (i != 0 && !_keyed[b]) continue;
      Bone& bone = bones[b];
      const BonePose& p = pose[b];
      // Each track blends over the result of those below: x at 40 from track 0 and 60 from a layer
      // at alpha 0.5 gives 50.
      bone.x = LerpF(bone.x, p.x, alpha);
      bone.y = LerpF(bone.y, p.y, alpha);
      bone.rotation = LerpAngle(bone.rotation, p.rotation, alpha);
      bone.scaleX = LerpF(bone.scaleX, p.scaleX, alpha);
      bone.scaleY = LerpF(bone.scaleY, p.scaleY, alpha);
    }

    SampleSlots(*entry, 0);
    const auto& slotPose = _slotPoses[0];
    for (size_t s = 0; s < slots.size(); ++s) {
      const SlotPose& p = slotPose[s];
      if (p.hasColor) slots[s].color = alpha >= 1.0f ? p.color : Mathf::LerpColor(slots[s].color, p.color, alpha);
      // Names cannot be blended, so a layer's attachment is taken from alpha 0.5 up; the
      // comparison spares a copy of an equal name.
      if (p.hasAttachment && alpha >= 0.5f && slots[s].attachment != *p.attachment) slots[s].attachment = *p.attachment;
    }
  }
  skeleton.UpdateWorldTransform();
}
