// SkeletonSystemLink: a figure component's place in the engine's skeleton
// system while it is live (the system is the engine's; figures only hold this).
#pragma once

class SkeletonSystem;

struct SkeletonSystemLink {
  SkeletonSystem* system = nullptr;
  int index = -1;
};
