/*
 * Produces repeatable random numbers from a small seeded state, and lets the static Random
 * functions share the running world's generator. Every draw advances that state, so a sequence
 * repeats only when both the seed and the order of calls are the same.
 */
#include "platform/runtime/random.h"

#include "engine/core/World.h"

// PCG32 (XSH RR): small, fast and identical everywhere.
void RandomSource::Seed(uint64_t initState, uint64_t stream) {
  _state = 0;
  // The increment must be odd, or the generator would not pass through all its states.
  _inc = (stream << 1u) | 1u;
  NextU32();
  _state += initState;
  NextU32();
}

uint32_t RandomSource::NextU32() {
  uint64_t old = _state;
  _state = old * 6364136223846793005ULL + _inc;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  // The mask keeps the second shift at 0 rather than 32 when `rot` is 0; shifting by 32 would be
  // undefined.
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

int RandomSource::Range(int a, int b) {
  if (b < a) std::swap(a, b);
  // Both ends are included, and the full int range holds 2^32 values, hence 64 bits. In that one
  // case a raw draw is already the offset.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
  if (span > 0xFFFFFFFFull) return static_cast<int>(static_cast<int64_t>(a) + NextU32());
  // Rejection keeps every value equally likely.
  uint32_t s = static_cast<uint32_t>(span);
  // The highest draw that leaves each remainder equally often. For a span of 6 it is 4294967291,
  // so the top four draws are thrown away and repeated.
  uint32_t limit = static_cast<uint32_t>((0x100000000ull / s) * s - 1);
  uint32_t r;
  do r = NextU32();
  while (r > limit);
  return static_cast<int>(static_cast<int64_t>(a) + r % s);
}

// Dividing by 2^32 - 1 makes the largest draw exactly 1, so both 0 and 1 can occur.
float RandomSource::Value() { return static_cast<float>(NextU32() / 4294967295.0); }

float RandomSource::Range(float a, float b) {
  double t = NextU32() / 4294967295.0;
  return static_cast<float>(a + (static_cast<double>(b) - a) * t);
}

namespace {
RandomSource& Shared() {
  static RandomSource fallback(1);  // only when no world runs
  World* w = World::Current();
  return w ? w->random() : fallback;
}
}  // namespace

void Random::InitState(uint64_t seed) { Shared().Seed(seed); }
int Random::Range(int a, int b) { return Shared().Range(a, b); }
float Random::Range(float a, float b) { return Shared().Range(a, b); }
float Random::value() { return Shared().Value(); }
