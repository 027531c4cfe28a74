/*
 * The Linux affinity mask, when it can be read, overrides the standard library's count, which is 0
 * when unknown.
 */
#include "engine/render/Cores.h"

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

int UsableCores() {
  unsigned cores = std::thread::hardware_concurrency();
#if defined(__linux__)
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = static_cast<unsigned>(CPU_COUNT(&allowed));
#endif
  return static_cast<int>(std::max(cores, 1u));
}
