// The runtime's uniform random source. The same seed gives the same sequence on
// every platform: no standard distributions, whose output differs by library.
#pragma once

#include <cstdint>

// A small PCG32 generator, for code that wants a stream of its own.
class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
  void Seed(uint64_t seed) { Seed(seed, 54); }
  // The reference generator's two-part seed: a start state and a stream.
  void Seed(uint64_t initState, uint64_t stream);
  uint32_t NextU32();
  // Both ends included.
  int Range(int minInclusive, int maxInclusive);
  // Both ends included.
  float Range(float min, float max);
  // In [0, 1].
  float Value();

 private:
  uint64_t _state = 0;
  uint64_t _inc = 0;
};

// The shared generator of the running world, seeded by --seed.
class Random {
 public:
  static void InitState(uint64_t seed);
  // An integer from a to b, both ends included (b < a swaps them).
  static int Range(int a, int b);
  // A float from a to b, both ends included.
  static float Range(float a, float b);
  static float value();
};
