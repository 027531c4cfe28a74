// Tweens: eases and durations, delays, time scale, completion, death with the
// target, stepped integers and short-way rotations.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "platform/runtime.h"
#include "platform/tween.h"

namespace {
// Runs tweens in a simulated world of fixed 1/60 second frames and reads the animated value after
// a chosen time. Tests that animate something make a TweenWorld first, then create objects and
// start tweens through static calls; time moves on only in Run.
constexpr float kFrame = 1.0f / 60.0f;

struct TweenWorld {
  World world;
  // Built from world, so world has to be declared first: it is then constructed before the tween
  // system and destroyed after it.
  TweenSystem tweens{world};
  void Run(float seconds) {
    // Rounded because the float division can land just under a whole number, and cutting 35.999
    // down would lose one of the 36 frames in 0.6 seconds.
    int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) world.Tick(kFrame);
  }
};
}  // namespace

TEST(Tweens, DefaultEaseIsOutQuadAndTheEndIsExact) {
  TweenWorld w;
  Transform* t = GameObject::Create("Panel")->transform();
  int completions = 0;
  Tweens::LocalMoveY(t, 2.0f, 1.0f).OnComplete([&] { ++completions; });
  w.Run(0.5f);
  EXPECT_NEAR(t->localPosition().y, 2.0f * 0.75f, 1e-4f);  // out-quad at half way
  w.Run(0.6f);
  EXPECT_EQ(t->localPosition().y, 2.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST(Tweens, EasesTable) {
  struct Case { Ease ease; float t; float expected; };
  // In-out-quad is 2 * t * t in the first half and its mirror image in the second: 0.25 gives
  // 0.125, and 0.75 gives 1 - 0.125 = 0.875.
  for (Case c : {Case{Ease::Linear, 0.25f, 0.25f}, Case{Ease::InQuad, 0.5f, 0.25f}, Case{Ease::OutQuad, 0.5f, 0.75f},
                 Case{Ease::InOutQuad, 0.25f, 0.125f}, Case{Ease::InOutQuad, 0.75f, 0.875f},
                 Case{Ease::OutBack, 1.0f, 1.0f}, Case{Ease::InBack, 0.0f, 0.0f}}) {
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f) << static_cast<int>(c.ease) << " at " << c.t;
  }
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f) << "out-back overshoots before settling";
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f) << "in-back pulls back first";
}

TEST(Tweens, DelayStartsFromWhereTheValueIsWhenItEnds) {
  TweenWorld w;
  Transform* t = GameObject::Create("Coin")->transform();
  Tweens::LocalMoveX(t, 10.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  w.Run(0.25f);
  EXPECT_EQ(t->localPosition().x, 0.0f);
  t->SetLocalPosition({4, 0, 0});  // moved by something else during the delay
  // The delay ends 0.25 seconds into this run and the start value is read then: 4 + (10 - 4) * 0.5
  // = 7. A start value taken at creation would give 5. One frame moves 0.1, within the tolerance.
  w.Run(0.25f + 0.5f);
  EXPECT_NEAR(t->localPosition().x, 7.0f, 0.15f);  // half way from 4 to 10
}

TEST(Tweens, TimeScaleZeroFreezesScaledTweensOnly) {
  TweenWorld w;
  Transform* a = GameObject::Create("A")->transform();
  Transform* b = GameObject::Create("B")->transform();
  Tweens::LocalMoveX(a, 1.0f, 0.5f);
  // SetUpdate(true) puts this tween on unscaled time, so it finishes while the other stands still.
  Tweens::LocalMoveX(b, 1.0f, 0.5f).SetUpdate(true);
  w.world.SetTimeScale(0.0f);
  w.Run(1.0f);
  EXPECT_EQ(a->localPosition().x, 0.0f);
  EXPECT_EQ(b->localPosition().x, 1.0f);
}

TEST(Tweens, DieSilentlyWithTheirTarget) {
  TweenWorld w;
  GameObject* go = GameObject::Create("Gone");
  bool called = false;
  Tween tw = Tweens::Scale(go->transform(), 3.0f, 1.0f).OnComplete([&] { called = true; });
  w.Run(0.2f);
  Object::Destroy(go);
  w.Run(1.0f);
  EXPECT_FALSE(called);
  EXPECT_FALSE(tw.IsActive());
}

TEST(Tweens, IntegersAreSteppedAndKillCanCompleteAtOnce) {
  TweenWorld w;
  GameObject* owner = GameObject::Create("Counter");
  int shown = 100;
  std::vector<int> seen;
  // Half way from 100 to 111 is 105.5, so the range below accepts rounding either way. The owner
  // argument is what Kill finds the tween by.
  Tweens::To<int>([&] { return shown; }, [&](int v) { shown = v; seen.push_back(v); }, 111, 1.0f, owner)
      .SetEase(Ease::Linear);
  w.Run(0.5f);
  EXPECT_GE(shown, 104);
  EXPECT_LE(shown, 106);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);

  bool done = false;
  Tween tw = Tweens::To<float>([] { return 0.0f; }, [&](float) {}, 1.0f, 5.0f, owner).OnComplete([&] { done = true; });
  // Passing true jumps both tweens to their end and runs the completion callback, although the
  // second has not had a frame yet. The result is the number of tweens killed.
  EXPECT_EQ(Tweens::Kill(owner, true), 2);
  EXPECT_EQ(shown, 111);
  EXPECT_TRUE(done);
  EXPECT_FALSE(tw.IsActive());
}

TEST(Tweens, RotationTurnsTheShortWay) {
  TweenWorld w;
  Transform* t = GameObject::Create("Wheel")->transform();
  t->SetLocalEulerAngles({0, 0, 350});
  Tweens::LocalRotate(t, {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
  w.Run(0.5f);
  float z = t->localEulerAngles().z;
  // From 350 to 10 is 20 degrees forwards or 340 backwards. The midpoint may read just above 0 or
  // just below 360, so both sides are accepted.
  EXPECT_TRUE(z < 1.0f || z > 359.0f) << "half way through 0, not through 180: " << z;
  w.Run(0.6f);
  EXPECT_NEAR(t->localEulerAngles().z, 10.0f, 1e-3f);
}

#include "platform/runtime/render.h"
#include "platform/runtime/ui.h"

TEST(Tweens, SpriteColourAlphaAndImageFill) {
  TweenWorld w;
  GameObject* go = GameObject::Create("Curtain");
  auto* sprite = go->AddComponent<SpriteRenderer>();
  sprite->SetColor(Color(1, 1, 1, 1));
  auto* image = GameObject::Create("Bar")->AddComponent<Image>();
  image->SetFillAmount(0.0f);

  Tweens::ColorTo(sprite, Color(1, 0, 0, 1), 0.5f).SetEase(Ease::Linear);
  // Both tweens write the sprite's colour, so the delay lets the first finish before the fade
  // starts. The fade ends at 0.5 + 1.0 = 1.5 seconds, the total time run.
  Tweens::Fade(sprite, 0.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
  Tweens::FillAmount(image, 1.0f, 1.0f).SetEase(Ease::Linear);
  w.Run(0.5f);
  EXPECT_NEAR(sprite->color().g, 0.0f, 1e-4f);
  EXPECT_NEAR(sprite->color().a, 1.0f, 1e-4f);
  EXPECT_NEAR(image->fillAmount(), 0.5f, 0.02f);
  w.Run(1.0f);
  EXPECT_NEAR(sprite->color().a, 0.0f, 1e-4f);
  EXPECT_EQ(sprite->color().r, 1.0f) << "fading keeps the colour";
  EXPECT_EQ(image->fillAmount(), 1.0f);
}
