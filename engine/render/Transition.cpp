/*
 * Forwards the static transition calls to the current RenderSystem's fish-eye effect; without a
 * RenderSystem nothing plays and isPlaying is false.
 */
#include "platform/transition.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

void Transition::PlayFishEye(float duration, float size, float zoom, float colourSeparation,
                             std::string_view sceneToLoad) {
  RenderSystem* rs = RenderSystem::Current();
  if (!rs) {
    // Nothing to draw on: keep the game's flow and load straight away.
    if (!sceneToLoad.empty())
      if (World* w = World::Current()) w->LoadScene(sceneToLoad);
    return;
  }
  // The scene name is copied into a string, since the caller's view may end before the effect
  // does.
  rs->fishEye().Play({duration, size, zoom, colourSeparation}, std::string(sceneToLoad));
}

bool Transition::isPlaying() {
  RenderSystem* rs = RenderSystem::Current();
  return rs && rs->fishEye().isPlaying();
}

void Transition::Stop() {
  if (RenderSystem* rs = RenderSystem::Current()) rs->fishEye().Stop();
}
