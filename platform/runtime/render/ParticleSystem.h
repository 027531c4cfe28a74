// ParticleSystem: bursts and streams of small shapes (confetti, a blast,
// sparks, a wind stream, a melon burst). Each system draws its numbers from a
// generator of its own, seeded from the world's random when it wakes, so the
// same seed and the same frames give the same particles.
//
// Ranges are Vector2(min, max): each particle picks a value in between.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/math.h"
#include "platform/runtime/random.h"
#include "platform/runtime/render/Renderer.h"

enum class ParticleEmitShape { Point, Circle, Box };
enum class ParticleLook { Circle, Square, Streak };
enum class ParticleSpace { World, Local };

template <class C>
class ClassBuilder;

// `count` particles `time` seconds into each cycle.
struct ParticleBurst {
  static void Reflect(ClassBuilder<ParticleBurst>& b);
  float time = 0;
  int count = 10;
};

class ParticleSystem final : public Renderer {
 public:
  static void Reflect(ClassBuilder<ParticleSystem>& b);

  struct Particle {
    Vector2 position;  // world, or local with ParticleSpace::Local
    Vector2 velocity;  // units per second
    float age = 0, lifetime = 1;  // seconds
    float size0 = 0.1f, size1 = 0.1f;
    float angle = 0, spin = 0;  // degrees, degrees per second
    Color tint = Color::White();
  };

  // Starts the cycle from time 0 (again, if it was playing).
  void Play();
  // Stops emitting; alive particles live out their lifetime unless `clear`.
  void Stop(bool clear = false);
  // Emits n particles at once, playing or not (up to maxParticles alive).
  void Emit(int n);
  void Clear() { _particles.clear(); }

  bool isEmitting() const { return _emitting; }
  // Emitting, or particles still alive.
  bool isPlaying() const { return _emitting || !_particles.empty(); }
  // Seconds into the current cycle.
  float time() const { return _time; }
  int particleCount() const { return static_cast<int>(_particles.size()); }
  const std::vector<Particle>& particles() const { return _particles; }

  // Advances emission and motion by dt scaled seconds. The RenderSystem calls
  // it once a frame for live systems; tests and tools may call it directly.
  void Simulate(float dt);
  // Restarts the generator (Awake seeds it from the world's random).
  void SetSeed(uint64_t seed) { _random.Seed(seed); }

  // ---- the cycle
  float duration() const { return _duration; }  // seconds of one emission cycle, > 0
  void SetDuration(float s) { _duration = s > 0.001f ? s : 0.001f; }
  bool looping() const { return _looping; }  // start the cycle again when it ends
  void SetLooping(bool on) { _looping = on; }
  bool playOnAwake() const { return _playOnAwake; }
  void SetPlayOnAwake(bool on) { _playOnAwake = on; }
  int maxParticles() const { return _maxParticles; }  // emission waits while this many live
  void SetMaxParticles(int n) { _maxParticles = n < 0 ? 0 : n; }

  // ---- emission
  float emissionRate() const { return _emissionRate; }  // particles per second
  void SetEmissionRate(float r) { _emissionRate = r < 0 ? 0 : r; }
  const std::vector<ParticleBurst>& bursts() const { return _bursts; }
  void SetBursts(std::vector<ParticleBurst> bursts);
  ParticleEmitShape emitShape() const { return _emitShape; }
  void SetEmitShape(ParticleEmitShape s) { _emitShape = s; }
  float shapeRadius() const { return _shapeRadius; }  // Circle: start inside this radius
  void SetShapeRadius(float r) { _shapeRadius = r < 0 ? 0 : r; }
  Vector2 shapeSize() const { return _shapeSize; }  // Box: start inside this box
  void SetShapeSize(Vector2 s) { _shapeSize = glm::abs(s); }
  // Degrees from +x in the object's frame (90 = up), and the full width of
  // the cone around it (360 = every way).
  float direction() const { return _direction; }
  void SetDirection(float deg) { _direction = deg; }
  float spreadAngle() const { return _spreadAngle; }
  void SetSpreadAngle(float deg) { _spreadAngle = Mathf::Clamp(deg, 0, 360); }
  // World: particles stay where they were born when the object moves.
  // Local: they move with the object.
  ParticleSpace simulationSpace() const { return _space; }
  void SetSimulationSpace(ParticleSpace s) { _space = s; }

  // ---- each particle
  Vector2 startLifetime() const { return _startLifetime; }  // seconds
  void SetStartLifetime(Vector2 r) { _startLifetime = Ordered(r, 0.001f); }
  Vector2 startSpeed() const { return _startSpeed; }  // units per second
  void SetStartSpeed(Vector2 r) { _startSpeed = Ordered(r, -1e9f); }
  Vector2 startSize() const { return _startSize; }  // diameter, units
  void SetStartSize(Vector2 r) { _startSize = Ordered(r, 0); }
  Vector2 endSize() const { return _endSize; }  // at the end of life, same pick as startSize
  void SetEndSize(Vector2 r) { _endSize = Ordered(r, 0); }
  Vector2 angularSpeed() const { return _angularSpeed; }  // degrees per second (confetti spin)
  void SetAngularSpeed(Vector2 r) { _angularSpeed = Ordered(r, -1e9f); }
  // World acceleration, units per second²: (0, -9.8) falls, (4, 0) is a wind.
  Vector2 gravity() const { return _gravity; }
  void SetGravity(Vector2 g) { _gravity = g; }
  float drag() const { return _drag; }  // fraction of the speed lost per second
  void SetDrag(float d) { _drag = d < 0 ? 0 : d; }
  // Colour over life, startColor → endColor (alpha included).
  const Color& startColor() const { return _startColor; }
  void SetStartColor(const Color& c) { _startColor = c; }
  const Color& endColor() const { return _endColor; }
  void SetEndColor(const Color& c) { _endColor = c; }
  // When not empty each particle is also tinted by one of these, picked at random.
  const std::vector<Color>& palette() const { return _palette; }
  void SetPalette(std::vector<Color> colors) { _palette = std::move(colors); }
  ParticleLook look() const { return _look; }
  void SetLook(ParticleLook l) { _look = l; }
  float streakLength() const { return _streakLength; }  // Streak: seconds of travel drawn
  void SetStreakLength(float s) { _streakLength = s < 0 ? 0 : s; }
  bool additive() const { return _additive; }  // add light instead of covering (sparks)
  void SetAdditive(bool on) { _additive = on; }

  void BuildDrawCommands(DrawList& list, const RenderView& view) override;

 protected:
  void OnAwakeInternal() override;

 private:
  static Vector2 Ordered(Vector2 r, float lo);
  void Spawn();
  float Pick(Vector2 range);

  float _duration = 5.0f;
  bool _looping = true;
  bool _playOnAwake = true;
  int _maxParticles = 1000;
  float _emissionRate = 10.0f;
  std::vector<ParticleBurst> _bursts;
  ParticleEmitShape _emitShape = ParticleEmitShape::Point;
  float _shapeRadius = 0.5f;
  Vector2 _shapeSize{1, 1};
  float _direction = 90.0f;
  float _spreadAngle = 360.0f;
  ParticleSpace _space = ParticleSpace::World;
  Vector2 _startLifetime{1, 1};
  Vector2 _startSpeed{5, 5};
  Vector2 _startSize{0.1f, 0.1f};
  Vector2 _endSize{0.1f, 0.1f};
  Vector2 _angularSpeed{0, 0};
  Vector2 _gravity{0, 0};
  float _drag = 0;
  Color _startColor = Color::White();
  Color _endColor = Color::White();
  std::vector<Color> _palette;
  ParticleLook _look = ParticleLook::Circle;
  float _streakLength = 0.05f;
  bool _additive = false;

  RandomSource _random;
  std::vector<Particle> _particles;
  float _time = 0;
  float _emitDebt = 0;
  size_t _nextBurst = 0;
  bool _emitting = false;
};
