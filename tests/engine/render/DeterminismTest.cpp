#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "platform/runtime.h"
#include "platform/runtime/render.h"
#include "platform/transition.h"

namespace {

// A little level: sky, ground strip, a rope, confetti, sparks and a fish-eye
// in the middle of the run; returns the bytes of the frame after `frames`.
std::vector<uint8_t> RenderRun(uint64_t seed, int frames) {
  World::Settings settings;
  settings.seed = seed;
  World world(settings);
  world.ResetActiveScene("Determinism");
  auto display = Display::CreateHeadless(256, 144);
  RenderSystem render(world, *display);

  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  Camera* camera = cam->AddComponent<Camera>();
  camera->SetUseGradient(true);

  GameObject* ground = GameObject::Create("Ground");
  ground->transform()->SetPosition({0, -4, 0});
  auto* strip = ground->AddComponent<SpriteRenderer>();
  strip->SetShape(SpriteShape::RoundedBox);
  strip->SetSize({1.3f, 1});
  strip->SetTiledWidth(20);
  strip->SetFillColor(Color::RGB8(120, 80, 40));
  strip->SetOutlineWidth(0.05f);

  auto* rope = GameObject::Create("Rope")->AddComponent<LineRenderer>();
  rope->SetPositions({{-3, 2, 0}, {-1, 0.5f, 0}, {1.2f, 1.7f, 0}});
  rope->SetWidth(0.15f);

  GameObject* fx = GameObject::Create("Confetti");
  auto* confetti = fx->AddComponent<ParticleSystem>();
  confetti->SetLook(ParticleLook::Square);
  confetti->SetPalette({Color::RGB8(255, 0, 0), Color::RGB8(0, 200, 0), Color::RGB8(0, 90, 255)});
  confetti->SetEmissionRate(40);
  confetti->SetGravity({0, -4});
  confetti->SetAngularSpeed({-300, 300});
  confetti->SetStartSpeed({2, 5});
  confetti->SetStartSize({0.1f, 0.25f});
  confetti->SetEndSize({0.1f, 0.25f});

  auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
  sparks->SetLook(ParticleLook::Streak);
  sparks->SetAdditive(true);
  sparks->SetBursts({{0.1f, 30}});
  sparks->SetEmissionRate(0);
  sparks->SetStartColor(Color::RGB8(255, 200, 80));
  sparks->SetEndColor(Color::RGB8(255, 60, 0, 0));

  for (int f = 0; f < frames; ++f) {
    if (f == frames - 20) Transition::PlayFishEye(1.0f, 0.08f, 10, 3);
    world.Tick(1.0f / 60.0f);
  }
  SDL_Surface* s = display->lastFrame();
  const uint8_t* p = static_cast<const uint8_t*>(s->pixels);
  return std::vector<uint8_t>(p, p + s->pitch * s->h);
}

}  // namespace

TEST(RenderDeterminism, SameSeedAndFramesGiveTheSameBytes) {
  std::vector<uint8_t> a = RenderRun(7, 45);
  std::vector<uint8_t> b = RenderRun(7, 45);
  ASSERT_EQ(a.size(), b.size());
  EXPECT_TRUE(a == b);
  // The particles really come from the seed: another seed, another picture.
  EXPECT_FALSE(a == RenderRun(8, 45));
}
