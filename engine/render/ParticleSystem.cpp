/*
 * Spawns short-lived particles at a steady rate and in timed bursts, moves them, and turns the
 * live ones into draw commands. Play arms emission; Simulate then ages the particles and adds new
 * ones through Emit and Spawn, and BuildDrawCommands reads the result without changing it. The
 * emission clock, the fractional debt and the next-burst index belong together: Play resets all
 * three, and Simulate carries them across cycle ends. Random draws come from the system's own
 * generator, so their order decides how a seeded run looks.
 */
#include "platform/runtime/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderView.h"
#include "engine/render/Shapes.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/transform.h"

// Plain fields with no setter: negative values are caught later, when ParticleSystem::SetBursts
// clamps its copy.
void ParticleBurst::Reflect(ClassBuilder<ParticleBurst>& b) {
  b.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

void ParticleSystem::Reflect(ClassBuilder<ParticleSystem>& b) {
  using P = ParticleSystem;
  b.Base<Renderer>()
      .Property("duration", &P::duration, &P::SetDuration)
      .Property("looping", &P::looping, &P::SetLooping)
      .Property("playOnAwake", &P::playOnAwake, &P::SetPlayOnAwake)
      .Property("maxParticles", &P::maxParticles, &P::SetMaxParticles)
      .Property("emissionRate", &P::emissionRate, &P::SetEmissionRate)
      .Property("bursts", &P::bursts, &P::SetBursts)
      .Property("emitShape", &P::emitShape, &P::SetEmitShape)
      .Property("shapeRadius", &P::shapeRadius, &P::SetShapeRadius)
      .Property("shapeSize", &P::shapeSize, &P::SetShapeSize)
      .Property("direction", &P::direction, &P::SetDirection)
      .Property("spreadAngle", &P::spreadAngle, &P::SetSpreadAngle)
      .Property("simulationSpace", &P::simulationSpace, &P::SetSimulationSpace)
      .Property("startLifetime", &P::startLifetime, &P::SetStartLifetime)
      .Property("startSpeed", &P::startSpeed, &P::SetStartSpeed)
      .Property("startSize", &P::startSize, &P::SetStartSize)
      .Property("endSize", &P::endSize, &P::SetEndSize)
      .Property("angularSpeed", &P::angularSpeed, &P::SetAngularSpeed)
      .Property("gravity", &P::gravity, &P::SetGravity)
      .Property("drag", &P::drag, &P::SetDrag)
      .Property("startColor", &P::startColor, &P::SetStartColor)
      .Property("endColor", &P::endColor, &P::SetEndColor)
      .Property("palette", &P::palette, &P::SetPalette)
      .Property("look", &P::look, &P::SetLook)
      .Property("streakLength", &P::streakLength, &P::SetStreakLength)
      .Property("additive", &P::additive, &P::SetAdditive)
      .Operation("Play", &P::Play)
      .Operation("Stop", &P::Stop)
      .Operation("Emit", &P::Emit)
      .Operation("Clear", &P::Clear);
}

// Raises both ends to `lo` before ordering them, so the result satisfies lo <= x <= y. With lo =
// 0, (5, -2) becomes (5, 0), then (0, 5).
Vector2 ParticleSystem::Ordered(Vector2 r, float lo) {
  r.x = std::max(r.x, lo);
  r.y = std::max(r.y, lo);
  if (r.y < r.x) std::swap(r.x, r.y);
  return r;
}

void ParticleSystem::SetBursts(std::vector<ParticleBurst> bursts) {
  for (ParticleBurst& b : bursts) {
    b.time = std::max(0.0f, b.time);
    b.count = std::max(0, b.count);
  }
  // Simulate walks the bursts with one forward index, so they must be in time order; the stable
  // sort keeps equal times in the order given.
  std::stable_sort(bursts.begin(), bursts.end(),
                   [](const ParticleBurst& l, const ParticleBurst& r) { return l.time < r.time; });
  _bursts = std::move(bursts);
  // Replacing the list mid-cycle skips bursts already behind the clock. One exactly at `_time`
  // stays due, because Simulate leaves a segment's end to the next step.
  _nextBurst = 0;
  while (_nextBurst < _bursts.size() && _bursts[_nextBurst].time < _time) ++_nextBurst;
}

void ParticleSystem::OnAwakeInternal() {
  // A stream of its own, taken from the world's seeded generator: runs with
  // the same seed build the same particles, and one system's use does not
  // shift another's numbers.
  if (World* w = World::Current()) {
    // Two separate statements fix which draw becomes the high half. Seeding comes before Play so
    // that emission starts on the new stream.
    uint64_t hi = w->random().NextU32();
    uint64_t lo = w->random().NextU32();
    _random.Seed((hi << 32) | lo);
  }
  if (_playOnAwake) Play();
}

// Rewinds the emission clock but leaves living particles alone, so a restart overlaps with what is
// still in the air.
void ParticleSystem::Play() {
  _time = 0;
  _emitDebt = 0;
  _nextBurst = 0;
  _emitting = true;
}

// Without `clear`, living particles stay and Simulate goes on ageing them until they expire.
void ParticleSystem::Stop(bool clear) {
  _emitting = false;
  if (clear) _particles.clear();
}

void ParticleSystem::Emit(int n) {
  for (int i = 0; i < n; ++i) Spawn();
}

float ParticleSystem::Pick(Vector2 range) {
  float u = _random.Value();
  return range.x + (range.y - range.x) * u;
}

void ParticleSystem::Spawn() {
  // A full system drops the particle before any random number is drawn.
  if (static_cast<int>(_particles.size()) >= _maxParticles) return;
  Particle p;
  Vector2 offset(0, 0);
  switch (_emitShape) {
    case ParticleEmitShape::Point: break;
    case ParticleEmitShape::Circle: {
      float a = _random.Value() * 2.0f * Mathf::PI;
      // The square root offsets the ring area growing with radius: a draw of 0.25 gives half the
      // radius, which encloses a quarter of the disc.
      float r = _shapeRadius * std::sqrt(_random.Value());  // even over the disc's area
      offset = {std::cos(a) * r, std::sin(a) * r};
      break;
    }
    case ParticleEmitShape::Box:
      offset = {(_random.Value() - 0.5f) * _shapeSize.x, (_random.Value() - 0.5f) * _shapeSize.y};
      break;
  }
  // `_spreadAngle` is the full width of the cone: direction 90 with spread 30 gives 75 to 105
  // degrees.
  float angle = (_direction + (_random.Value() - 0.5f) * _spreadAngle) * Mathf::Deg2Rad;
  float speed = Pick(_startSpeed);
  Vector2 velocity(std::cos(angle) * speed, std::sin(angle) * speed);
  p.lifetime = Pick(_startLifetime);
  // One draw serves both sizes, so a particle keeps its place in each range: with start (1, 3),
  // end (0, 2) and u = 0.5 it goes from 2 to 1.
  float u = _random.Value();
  p.size0 = _startSize.x + (_startSize.y - _startSize.x) * u;
  p.size1 = _endSize.x + (_endSize.y - _endSize.x) * u;
  p.spin = Pick(_angularSpeed);
  p.angle = _random.Value() * 360.0f;
  if (!_palette.empty()) p.tint = _palette[_random.Range(0, static_cast<int>(_palette.size()) - 1)];

  // World particles are fixed in the world at birth and do not follow the object afterwards; local
  // ones stay in its coordinates and are transformed when drawn.
  if (_space == ParticleSpace::World && gameObject()) {
    Vector3 wp = transform()->TransformPoint({offset.x, offset.y, 0});
    Vector3 wv = transform()->TransformDirection({velocity.x, velocity.y, 0});
    p.position = {wp.x, wp.y};
    p.velocity = {wv.x, wv.y};
  } else {
    p.position = offset;
    p.velocity = velocity;
  }
  _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  // Written as a negation so that a NaN step is rejected along with zero and negative ones.
  if (!(dt > 0.0f)) return;
  // Age and move; the dead leave without disturbing the order of the rest.
  size_t w = 0;
  // Clamped so that strong drag halts a particle instead of reversing it: drag 4 with dt 0.5 would
  // give -1.
  const float keep = std::max(0.0f, 1.0f - _drag * dt);
  for (size_t i = 0; i < _particles.size(); ++i) {
    Particle p = _particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity = (p.velocity + _gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.angle += p.spin * dt;
    _particles[w++] = p;
  }
  _particles.resize(w);

  // Comes after the movement loop, so a stopped system still plays out its particles. Those
  // emitted below are not moved until the next step.
  if (!_emitting) return;
  float t0 = _time;
  float t1 = _time + dt;
  // One pass per cycle touched by the step. With duration 1, time 0.9 and dt 0.3, a looping system
  // covers 0.9 to 1.0, then 0 to 0.2.
  while (true) {
    const float segEnd = std::min(t1, _duration);
    // The fraction carries over: rate 10 over 0.25 s owes 2.5, so 2 come out and 0.5 waits.
    _emitDebt += _emissionRate * (segEnd - t0);
    // No more than the system can hold come out at once, however high the rate.
    const float due = std::floor(_emitDebt);
    // The negated test also catches NaN, and keeps a value too large for int away from the cast;
    // the remaining debt is then dropped.
    const bool flood = !(due <= static_cast<float>(_maxParticles));
    const int n = flood ? _maxParticles : static_cast<int>(due);
    _emitDebt = flood ? 0.0f : _emitDebt - static_cast<float>(n);
    Emit(n);
    const bool cycleEnds = t1 >= _duration;
    // A burst at the segment's end waits for the next step, except at the cycle's end, where one
    // timed exactly at `_duration` must fire now. Later ones never fire.
    while (_nextBurst < _bursts.size() &&
           (_bursts[_nextBurst].time < segEnd || (cycleEnds && _bursts[_nextBurst].time <= _duration))) {
      Emit(_bursts[_nextBurst].count);
      ++_nextBurst;
    }
    if (!cycleEnds) {
      _time = t1;
      return;
    }
    if (!_looping) {
      _time = _duration;
      _emitting = false;
      return;
    }
    t1 -= _duration;
    t0 = 0;
    _nextBurst = 0;
    // The step ended exactly on the boundary; bursts at time 0 fire on the next step.
    if (t1 <= 0.0f) {
      _time = 0;
      return;
    }
  }
}

void ParticleSystem::BuildDrawCommands(DrawList& list, const RenderView& view) {
  if (_particles.empty()) return;
  list.Begin(DrawSpace::World, sortingLayerIndex(), orderInLayer(), 0,
             _additive ? DrawBlend::Additive : DrawBlend::Alpha);
  const bool local = _space == ParticleSpace::Local;
  if (local) list.SetTransform(Affine2::FromMatrix(transform()->localToWorldMatrix()));
  for (const Particle& p : _particles) {
    float t = p.age / p.lifetime;
    float size = p.size0 + (p.size1 - p.size0) * t;
    if (size <= 0.0f) continue;
    Color c = Mathf::LerpColor(_startColor, _endColor, t) * p.tint;
    if (c.a <= 0.0f) continue;
    // A streak trails behind its position, so its length counts too: size 0.5, speed 4 and streak
    // length 0.25 reach 1.5. Local particles skip the view test because their positions are not
    // world coordinates.
    float reach = size + (_look == ParticleLook::Streak ? glm::length(p.velocity) * _streakLength : 0.0f);
    if (!local && !view.Overlaps(p.position, {reach, reach})) continue;
    switch (_look) {
      case ParticleLook::Circle: Shapes::FillCircle(list, p.position, size * 0.5f, c); break;
      case ParticleLook::Square: {
        float a = p.angle * Mathf::Deg2Rad;
        // `ax` is half an edge along the spin angle and `ay` the same turned by 90 degrees, so the
        // four corners run in order around the square.
        Vector2 ax = Vector2(std::cos(a), std::sin(a)) * (size * 0.5f);
        Vector2 ay(-ax.y, ax.x);
        const Vector2 quad[4] = {p.position - ax - ay, p.position + ax - ay, p.position + ax + ay,
                                 p.position - ax + ay};
        Shapes::FillPolygon(list, quad, c);
        break;
      }
      case ParticleLook::Streak:
        Shapes::Line(list, p.position - p.velocity * _streakLength, p.position, size, c, LineCap::Round);
        break;
    }
  }
}
