// Routines: waits on scaled and real time, frames, conditions and children;
// stopped by deactivation and destruction, not by disabling.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "platform/runtime.h"

namespace {
// Steps a World in frames of 1/60 s and checks when routines resume. The Sequencer's routines add
// a string to steps after their waits, so the list shows both the order and, for the timed
// routine, the frame. StartCoroutine runs a routine up to its first wait, and later resumptions
// happen inside Tick. The handle it returns tells whether the routine is still running after its
// object is deactivated or destroyed. A last test covers the random source's sequences and ranges.
constexpr float kRoutineFrame = 1.0f / 60.0f;

class Sequencer : public Behaviour {
 public:
  std::vector<std::string> steps;
  // Polled by IEFlag's wait, so a test releases the routine by setting it and ticking the world.
  bool flag = false;

  Routine IETimed() {
    steps.push_back("start@" + std::to_string(Time::frameCount()));
    co_await WaitForSeconds(0.5f);
    steps.push_back("half@" + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    steps.push_back("next@" + std::to_string(Time::frameCount()));
  }
  Routine IEFlag() {
    co_await WaitUntil([this] { return flag; });
    steps.push_back("flag");
  }
  Routine IEChild() {
    co_await WaitForSeconds(0.1f);
    steps.push_back("child");
  }
  Routine IEParent() {
    // Awaiting another routine runs it as a child; this one goes on only when the child has
    // finished, so "child" comes before "parent".
    co_await IEChild();
    steps.push_back("parent");
  }
  Routine IERealTime() {
    co_await WaitForSecondsRealtime(0.25f);
    steps.push_back("real");
  }
  Routine IEEndOfFrame(int* drawnBefore) {
    co_await WaitForEndOfFrame{};
    steps.push_back("eof");
    (void)drawnBefore;
  }
};

int Frames(World& w, int n) {
  for (int i = 0; i < n; ++i) w.Tick(kRoutineFrame);
  return n;
}
}  // namespace

TEST(Routines, RunAtOnceThenWaitScaledSecondsAndFrames) {
  World world;
  auto* s = GameObject::Create("S")->AddComponent<Sequencer>();
  world.Tick(kRoutineFrame);  // frame 1
  s->StartCoroutine(s->IETimed());
  ASSERT_EQ(s->steps.size(), 1u) << "runs up to its first wait at once";
  EXPECT_EQ(s->steps[0], "start@1");
  // Started at 1/60 s, the 0.5 s wait ends 30 frames later, and 1 + 30 gives frame 31.
  Frames(world, 30);  // time 0.5167 at frame 31
  ASSERT_EQ(s->steps.size(), 2u);
  EXPECT_EQ(s->steps[1], "half@31");
  world.Tick(kRoutineFrame);
  EXPECT_EQ(s->steps[2], "next@32");
}

TEST(Routines, TimeScaleZeroHoldsScaledWaitsButNotRealTime) {
  World world;
  auto* s = GameObject::Create("S")->AddComponent<Sequencer>();
  s->StartCoroutine(s->IETimed());
  s->StartCoroutine(s->IERealTime());
  world.SetTimeScale(0.0f);
  // These 120 frames make 2 s of unscaled time, well past the 0.25 s real-time wait, while scaled
  // time stands still.
  Frames(world, 120);
  EXPECT_EQ(s->steps, (std::vector<std::string>{"start@0", "real"}));
  world.SetTimeScale(1.0f);
  // About 0.67 s of scaled time is enough for the 0.5 s wait and the frame after it, which add
  // "half" and "next" to the two steps already there.
  Frames(world, 40);
  EXPECT_EQ(s->steps.size(), 4u);
}

TEST(Routines, StopWithDeactivationAndDestructionButNotWithDisabling) {
  World world;
  GameObject* go = GameObject::Create("S");
  auto* s = go->AddComponent<Sequencer>();
  Coroutine c = s->StartCoroutine(s->IEFlag());
  s->SetEnabled(false);
  s->flag = true;
  world.Tick(kRoutineFrame);
  world.Tick(kRoutineFrame);
  EXPECT_EQ(s->steps, std::vector<std::string>{"flag"}) << "a disabled behaviour's routines keep running";

  s->flag = false;
  s->SetEnabled(true);
  c = s->StartCoroutine(s->IEFlag());
  go->SetActive(false);
  // Deactivation stops the routine at once, without waiting for a Tick.
  EXPECT_FALSE(c.IsRunning());
  go->SetActive(true);
  // With the flag set, a routine that had survived would add a second "flag" in the next frames.
  s->flag = true;
  Frames(world, 3);
  EXPECT_EQ(s->steps.size(), 1u) << "reactivation does not bring a stopped routine back";

  s->flag = false;
  c = s->StartCoroutine(s->IEFlag());
  Object::Destroy(go);
  // Destroy takes effect at the end of the frame, so the handle is checked only after a Tick.
  world.Tick(kRoutineFrame);
  EXPECT_FALSE(c.IsRunning());
  world.Tick(kRoutineFrame);
  EXPECT_EQ(world.routines().count(), 0u) << "nothing of a destroyed object stays scheduled";
}

TEST(Routines, InactiveObjectsStartNothingAndChildrenResumeTheirParent) {
  World world;
  GameObject* go = GameObject::Create("S");
  auto* s = go->AddComponent<Sequencer>();
  s->StartCoroutine(s->IEParent());
  // The child's 0.1 s wait takes about six frames: five reach only 0.083 s, and three more carry
  // it past the end.
  Frames(world, 5);
  EXPECT_TRUE(s->steps.empty());
  Frames(world, 3);
  EXPECT_EQ(s->steps, (std::vector<std::string>{"child", "parent"}));

  go->SetActive(false);
  // Starting on an inactive object returns a handle that is not running, and IEFlag is never
  // scheduled.
  EXPECT_FALSE(s->StartCoroutine(s->IEFlag()).IsRunning());
}

TEST(Routines, EndOfFrameResumesInTheSameFrame) {
  World world;
  auto* s = GameObject::Create("S")->AddComponent<Sequencer>();
  s->StartCoroutine(s->IEEndOfFrame(nullptr));
  world.Tick(kRoutineFrame);
  EXPECT_EQ(s->steps, std::vector<std::string>{"eof"});
}

TEST(Routines, ARoutineThatDeactivatesItsOwnObjectEndsSafely) {
  struct SelfOff : Behaviour {
    int after = 0;
    Routine IEOff() {
      co_await NextFrame{};
      gameObject()->SetActive(false);
      ++after;  // still runs: the routine ends at its next wait
      co_await NextFrame{};
      ++after;
    }
  };
  World world;
  auto* s = GameObject::Create("S")->AddComponent<SelfOff>();
  s->StartCoroutine(s->IEOff());
  // More frames than both waits need, so a routine that wrongly went on would have raised the
  // count to 2.
  Frames(world, 4);
  EXPECT_EQ(s->after, 1);
}

TEST(Random, SeededSequencesRepeatAndRangesIncludeBothEnds) {
  RandomSource a(42), b(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextU32(), b.NextU32());

  RandomSource r(7);
  bool sawLow = false, sawHigh = false;
  // With four values, 2000 draws leave practically no chance of missing an end, and the fixed seed
  // makes the outcome the same on each run.
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(1, 4);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 4);
    sawLow |= v == 1;
    sawHigh |= v == 4;
    float f = r.Range(0.5f, 1.5f);
    ASSERT_GE(f, 0.5f);
    ASSERT_LE(f, 1.5f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(r.Range(3, 3), 3);
  // Bounds given in reverse order still yield a value between them.
  int swapped = r.Range(5, 2);
  EXPECT_TRUE(swapped >= 2 && swapped <= 5);

  // The sequence is part of replays: it must not change between builds or platforms.
  // These are the published first outputs of PCG32 seeded with state 42, stream 54.
  RandomSource golden;
  golden.Seed(42, 54);
  for (uint32_t expected : {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu})
    EXPECT_EQ(golden.NextU32(), expected);
}
