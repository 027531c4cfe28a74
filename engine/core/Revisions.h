// Counters of changes anywhere in the object model, for systems that keep
// work from one step to the next: one that remembers the value it last saw
// knows, with one comparison, whether anything of that kind changed since.
#pragma once

#include <cstdint>

// The newest Transform::poseVersion() given out: unchanged while no
// transform anywhere moved.
uint64_t LatestPoseVersion();
// Grows whenever an object's layer changes.
uint64_t LayerRevision();
