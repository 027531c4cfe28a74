/*
 * Forwards every question about time to the running world. Without one, the answers are fixed:
 * zero for times and the frame count, a 0.02 s fixed step and a scale of 1.
 */
#include "platform/runtime/time.h"

#include "engine/core/World.h"

// Returns the fixed step during a fixed step, so movement code works unchanged in both updates.
float Time::deltaTime() { auto* w = World::Current(); return w ? (w->inFixedStep() ? w->fixedDeltaTime() : w->deltaTime()) : 0.0f; }
float Time::unscaledDeltaTime() { auto* w = World::Current(); return w ? w->unscaledDeltaTime() : 0.0f; }
float Time::fixedDeltaTime() { auto* w = World::Current(); return w ? w->fixedDeltaTime() : 0.02f; }
double Time::time() { auto* w = World::Current(); return w ? w->time() : 0.0; }
double Time::unscaledTime() { auto* w = World::Current(); return w ? w->unscaledTime() : 0.0; }
float Time::timeScale() { auto* w = World::Current(); return w ? w->timeScale() : 1.0f; }
void Time::SetTimeScale(float s) { if (auto* w = World::Current()) w->SetTimeScale(s); }
int64_t Time::frameCount() { auto* w = World::Current(); return w ? w->frameCount() : 0; }
