// The number of cores this process may run on: its CPU affinity on Linux
// (a run pinned to two cores gets two), hardware_concurrency() elsewhere;
// at least 1. Thread pools size themselves by it.
#pragma once

int UsableCores();
