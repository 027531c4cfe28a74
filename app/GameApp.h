// Assembles the runtime (world, systems, store, content) for one run of the
// game and drives its frames.
#pragma once

#include "app/AppOptions.h"

// Runs the game; returns the process exit status.
int RunGame(const AppOptions& options);
