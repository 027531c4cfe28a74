/*
 * Checks particle emission, lifetimes, motion and repeatability, mostly by calling Simulate by
 * hand with a fixed time step, so no frame or display is involved. The fixture owns a world and
 * builds systems with common ranges; a test then overrides settings, runs the system for some
 * seconds and looks at its particles. Seeds and settings have to be in place before the particles
 * they should affect are emitted. One test draws real frames instead, because the simulation space
 * shows in where the pixels land.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"

namespace {

class ParticleTest : public ::testing::Test {
 protected:
  // The scene has to be there before Make creates objects, since GameObject::Create is not told
  // which world to use.
  ParticleTest() { world.ResetActiveScene("Particles"); }
  ParticleSystem* Make(bool playOnAwake = true) {
    GameObject* go = GameObject::Create("fx");
    go->SetActive(false);  // set up before it wakes
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->SetPlayOnAwake(playOnAwake);
    ps->SetStartSpeed({1, 4});
    ps->SetSpreadAngle(360);
    ps->SetStartLifetime({0.5f, 1.0f});
    ps->SetEmissionRate(30);
    // Waking comes last, so play on awake already has the caller's value when it counts.
    go->SetActive(true);
    return ps;
  }
  static void Run(ParticleSystem* ps, float seconds, float dt = 1.0f / 60.0f) {
    // Adding 0.5 rounds to the nearest step count: 0.7 s at 1/60 s is 42 steps even if the
    // division comes out slightly below.
    for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i) ps->Simulate(dt);
  }
  World world;
};

// Compares pairwise in storage order and without tolerance: equal seeds must give equal floats,
// not just similar ones.
bool SameParticles(const ParticleSystem& a, const ParticleSystem& b) {
  if (a.particleCount() != b.particleCount()) return false;
  for (int i = 0; i < a.particleCount(); ++i) {
    const auto &p = a.particles()[i], &q = b.particles()[i];
    if (p.position != q.position || p.velocity != q.velocity || p.lifetime != q.lifetime || p.size0 != q.size0)
      return false;
  }
  return true;
}

}  // namespace

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
  ParticleSystem* a = Make();
  ParticleSystem* b = Make();
  ParticleSystem* c = Make();
  a->SetSeed(42);
  b->SetSeed(42);
  c->SetSeed(43);
  Run(a, 0.7f);
  Run(b, 0.7f);
  Run(c, 0.7f);
  // Two empty systems would compare equal, so the test first makes sure there is something to
  // compare.
  ASSERT_GT(a->particleCount(), 5);
  EXPECT_TRUE(SameParticles(*a, *b));
  EXPECT_FALSE(SameParticles(*a, *c));
}

TEST_F(ParticleTest, SystemsWokenInTheSameOrderUnderTheSameWorldSeedMatch) {
  ParticleSystem* first = Make();
  World::Settings s;
  s.seed = 1;  // the fixture's world uses the default seed, which is 1 too
  World other(s);
  other.ResetActiveScene("Other");
  // No seed is set on either system. Each is the first to wake in its own world, so both must
  // derive the same one from world seed 1.
  ParticleSystem* again = Make();
  Run(first, 0.5f);
  Run(again, 0.5f);
  EXPECT_TRUE(SameParticles(*first, *again));
}

TEST_F(ParticleTest, ParticlesNeverOutliveTheirLifetime) {
  ParticleSystem* ps = Make();
  ps->SetLooping(false);
  ps->SetDuration(1.0f);
  int most = 0;
  // 150 steps of 1/60 s are 2.5 s.
  for (int i = 0; i < 150; ++i) {
    ps->Simulate(1.0f / 60.0f);
    most = std::max(most, ps->particleCount());
    for (const auto& p : ps->particles()) {
      // Strictly less: a particle that reaches its lifetime must be gone by the end of that same
      // step.
      ASSERT_LT(p.age, p.lifetime);
      ASSERT_GE(p.lifetime, 0.5f);
      ASSERT_LE(p.lifetime, 1.0f);
    }
  }
  EXPECT_GT(most, 10);
  // 1 s of emission plus at most 1 s of life: all gone after 2.5 s.
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, RateBurstsAndLoopingCycles) {
  ParticleSystem* ps = Make();
  // Nothing dies during the test, so the count is the running total of what was emitted.
  ps->SetStartLifetime({100, 100});
  ps->SetEmissionRate(0);
  ps->SetDuration(1.0f);
  ps->SetBursts({{0.5f, 7}, {0.0f, 5}});  // any order
  ps->Play();
  struct Step {
    float until;
    // With 5 at the start of a cycle and 7 at its middle, the totals go 5, 12, then 17 and 24 in
    // the second cycle. The check at 0.95 shows that the next cycle does not start early.
    int count;
  } steps[] = {{0.25f, 5}, {0.6f, 12}, {0.95f, 12}, {1.1f, 17}, {1.6f, 24}};
  float t = 0;
  for (const Step& s : steps) {
    // The margin keeps rounding in the summed 0.05 steps from causing one step too many.
    while (t + 1e-4f < s.until) {
      ps->Simulate(0.05f);
      t += 0.05f;
    }
    EXPECT_EQ(ps->particleCount(), s.count) << "at " << s.until;
  }
  ps->Clear();
  ps->SetBursts({});
  ps->SetEmissionRate(20);
  ps->SetLooping(false);
  ps->Play();
  // Three times the duration: a system that still looped would reach 60.
  Run(ps, 3.0f, 0.01f);
  EXPECT_NEAR(ps->particleCount(), 20, 1);  // one second of 20 per second
}

TEST_F(ParticleTest, PlayStopEmitAndTheCap) {
  ParticleSystem* ps = Make(false);
  Run(ps, 0.5f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  ps->Emit(3);
  EXPECT_EQ(ps->particleCount(), 3);
  ps->SetMaxParticles(10);
  ps->Emit(50);
  // The 3 living particles count towards the cap, so only 7 of the 50 are added.
  EXPECT_EQ(ps->particleCount(), 10);
  ps->Clear();
  ps->Play();
  Run(ps, 0.2f);
  int emitted = ps->particleCount();
  EXPECT_GT(emitted, 0);
  ps->Stop();
  EXPECT_TRUE(ps->isPlaying());  // the living finish their lives
  Run(ps, 0.1f);
  EXPECT_LE(ps->particleCount(), emitted);
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, GravityPullsAndDragSlows) {
  ParticleSystem* ps = Make(false);
  ps->SetStartSpeed({0, 0});
  ps->SetStartLifetime({10, 10});
  ps->SetGravity({0, -10});
  ps->Emit(1);
  Run(ps, 1.0f);
  EXPECT_NEAR(ps->particles()[0].velocity.y, -10.0f, 0.05f);
  // The exact fall is 5; stepping at 1/60 s is off by about 0.08, hence the wider tolerance.
  EXPECT_NEAR(ps->particles()[0].position.y, -5.0f, 0.2f);
  ps->Clear();
  ps->SetGravity({0, 0});
  ps->SetStartSpeed({10, 10});
  ps->SetDrag(1.0f);
  ps->Emit(1);
  Run(ps, 1.0f);
  float speed = glm::length(ps->particles()[0].velocity);
  // Drag 1 for one second leaves about 10 ÷ e ≈ 3.7, and the bounds allow for the stepping.
  EXPECT_LT(speed, 4.0f);
  EXPECT_GT(speed, 3.0f);
}

// World-space particles stay where they were born; local ones ride along.
TEST_F(RenderFixture, ParticleSimulationSpace) {
  for (ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
    GameObject* go = GameObject::Create("fx");
    go->transform()->SetPosition({-4, 0, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->SetSimulationSpace(space);
    ps->SetPlayOnAwake(false);
    // This object was active from the start, so anything it may already have begun is stopped and
    // cleared before the single particle is emitted.
    ps->Stop(true);
    ps->SetStartSpeed({0, 0});
    ps->SetStartLifetime({10, 10});
    ps->SetStartSize({1, 1});
    ps->SetEndSize({1, 1});
    ps->Emit(1);
    // Moved after the emission: the particle shows at the old place in world space and at the new
    // one in local space.
    go->transform()->SetPosition({4, 2, 0});
    Frame();
    bool local = space == ParticleSpace::Local;
    EXPECT_EQ(RgbAt({-4, 0}), local ? 0u : 0xffffffu);
    EXPECT_EQ(RgbAt({4, 2}), local ? 0xffffffu : 0u);
    // Removed and ticked once, so that the first round's particle is not in the picture of the
    // second.
    Object::Destroy(go);
    Frame();
  }
}

TEST_F(ParticleTest, ARateBeyondAnyCountFillsTheSystemOnceAndNoMore) {
  ParticleSystem* ps = Make();
  ps->SetMaxParticles(50);
  // The rate itself still fits a float, but one frame owes about 5e36 particles. Converting that
  // to int is undefined, so it has to be limited first.
  ps->SetEmissionRate(3e38f);  // the debt of one frame is past what an int holds
  Run(ps, 0.1f);
  EXPECT_EQ(ps->particleCount(), 50);
}
