// Registers every game class with the type registry; the executable and the
// game tests call it once at start-up.
#pragma once

void RegisterGameTypes();
