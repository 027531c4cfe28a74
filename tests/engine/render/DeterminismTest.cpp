#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "RenderFixture.h"
#include "platform/transition.h"

namespace {

// A little level: sky, ground strip, a rope, confetti, sparks and a fish-eye
// in the middle of the run; returns the bytes of the frame after `frames`.
// `busy` adds rows of outlined, rotated, gradient and translucent sprites;
// `threads` is the display's draw threads.
std::vector<uint8_t> RenderRun(uint64_t seed, int frames, bool busy = false, int threads = 0) {
  World::Settings settings;
  settings.seed = seed;
  World world(settings);
  world.ResetActiveScene("Determinism");
  auto display = Display::CreateHeadless(256, 144);
  if (threads > 0) display->SetDrawThreads(threads);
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

  const SpriteShape shapes[] = {SpriteShape::Box, SpriteShape::RoundedBox, SpriteShape::Circle, SpriteShape::Capsule};
  for (int i = 0; busy && i < 90; ++i) {
    GameObject* go = GameObject::Create("Busy");
    go->transform()->SetPosition({-7.5f + float(i % 15), -3.5f + float(i / 15) * 1.3f, 0});
    go->transform()->SetEulerAngles({0, 0, float(i * 23 % 90)});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetShape(shapes[i % 4]);
    r->SetSize({0.9f, 0.7f});
    r->SetFillColor(Color::RGB8(40 + i * 37 % 200, 60 + i * 53 % 180, 50 + i * 71 % 200));
    r->SetColor(Color(1, 1, 1, i % 3 == 0 ? 0.6f : 1.0f));
    r->SetOutlineWidth(i % 2 ? 0.05f : 0.0f);
    r->SetUseGradient(i % 5 == 1);
    r->SetOrderInLayer(i % 4);
  }

  for (int f = 0; f < frames; ++f) {
    if (f == frames - 20) Transition::PlayFishEye(1.0f, 0.08f, 10, 3);
    world.Tick(1.0f / 60.0f);
  }
  return LastFrameBytes(*display);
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

// Bands of rows drawn on several threads leave exactly the bytes one thread
// does, with the fish-eye playing over a busy scene (the last frame is warped).
TEST(RenderDeterminism, BandedThreadsGiveTheSameBytesAsOne) {
  const std::vector<uint8_t> one = RenderRun(7, 45, true, 1);
  for (int threads : {2, 3, 4}) {
    const std::vector<uint8_t> banded = RenderRun(7, 45, true, threads);
    ASSERT_EQ(one.size(), banded.size());
    EXPECT_TRUE(one == banded) << threads << " threads";
  }
  // The busy rows are really drawn.
  EXPECT_FALSE(one == RenderRun(7, 45, false, 1));
}
