// Tracks: completions, queued animations, crossfades, events, sampled curves.
#include <gtest/gtest.h>

#include "SkeletonTestSupport.h"

namespace {

// Each test starts with a fresh skeleton and a fresh state built from the same parsed data. Update
// moves the track times on and Apply writes the pose into the skeleton, so a test that reads a
// bone has to call Apply after its last Update.
class AnimationStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = skeltest::ParseOrFail(skeltest::kArmJson);
    skeleton = std::make_unique<Skeleton>(*data);
    state = std::make_unique<AnimationState>(*data);
  }
  // Advances in frames of `step` seconds and poses the skeleton.
  void Run(float seconds, float step = 0.05f) {
    // The small margin absorbs rounding in the summed float t. Without it, Run(0.5f) could take an
    // eleventh step of 0.05 and move every expected time by one frame.
    for (float t = 0; t < seconds - 1e-5f; t += step) {
      state->Update(step);
      state->Apply(*skeleton);
    }
  }
  float ArmRotation() { return skeleton->FindBone("arm")->rotation; }

  // Members are destroyed in reverse order, so the data goes last, after the state and the
  // skeleton built from it.
  std::unique_ptr<SkeletonData> data;
  std::unique_ptr<Skeleton> skeleton;
  std::unique_ptr<AnimationState> state;
};

}  // namespace

TEST_F(AnimationStateTest, OnceCompletesOnceAndHoldsTheLastPose) {
  int completions = 0;
  auto entry = state->SetAnimation(0, "Spin", false);
  entry->AddCompleteListener([&](TrackEntry&) { ++completions; });
  Run(0.5f);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(entry->isDone());
  EXPECT_NEAR(ArmRotation(), 45.0f, 1e-3f);
  // The total is now 2.5 s of a 1 s animation. A count still at 1 shows that time running on past
  // the end reports nothing more.
  Run(2.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(entry->isComplete());
  EXPECT_TRUE(entry->isDone());
  EXPECT_NEAR(ArmRotation(), 90.0f, 1e-3f);
  EXPECT_EQ(state->GetCurrent(0), entry);  // a finished entry stays until replaced
}

TEST_F(AnimationStateTest, LoopCompletesAtEveryLoopEndAndWraps) {
  std::vector<int> seen;
  auto entry = state->SetAnimation(0, "Spin", true);
  // The count is read inside the callback, so it already includes the loop that has just ended and
  // the first value seen is 1, not 0.
  entry->AddCompleteListener([&](TrackEntry& e) { seen.push_back(e.completions()); });
  Run(3.5f);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  // The animation time wraps where the track time does not: 3.5 s less three whole loops of 1 s
  // leaves 0.5 s, which is 45 degrees.
  EXPECT_NEAR(entry->animationTime(), 0.5f, 1e-3f);
  EXPECT_NEAR(ArmRotation(), 45.0f, 1e-2f);
  // One long step that crosses two loop ends reports both.
  state->Update(2.0f);
  // The step goes from 3.5 s to 5.5 s and passes the ends at 4 and 5, so the three earlier calls
  // become five.
  EXPECT_EQ(seen.size(), 5u);
}

TEST_F(AnimationStateTest, EntryTimeScaleAndStateTimeScaleMultiply) {
  auto entry = state->SetAnimation(0, "Spin", false);
  entry->SetTimeScale(2.0f);
  state->SetTimeScale(0.5f);
  // The entry advances by 0.25 * 0.5 * 2 = 0.25 s. At 90 degrees a second this is the 22.5 degrees
  // checked after the frozen step.
  state->Update(0.25f);
  EXPECT_NEAR(entry->trackTime(), 0.25f, 1e-6f);
  state->SetTimeScale(0.0f);  // frozen
  state->Update(1.0f);
  state->Apply(*skeleton);
  EXPECT_NEAR(ArmRotation(), 22.5f, 1e-3f);
}

TEST_F(AnimationStateTest, QueuedAnimationFollowsTheFirstCompletionPlusDelay) {
  auto first = state->SetAnimation(0, "Eased", false);
  // A delay of 0 means the moment the entry before it first completes, here 1 s into "Eased".
  auto second = state->AddAnimation(0, "Spin", true, 0.0f);
  auto third = state->AddAnimation(0, "Stepped", false, 0.5f);
  EXPECT_EQ(first->next(), second);
  Run(1.1f);
  EXPECT_EQ(state->GetCurrent(0), second);
  EXPECT_TRUE(first->isEnded());
  EXPECT_NEAR(second->trackTime(), 0.1f, 1e-3f);  // the time past the end carries over
  // A looping entry hands over after its first loop plus the delay.
  Run(1.3f);
  // The looping entry is at 1.4 s, past its first loop end but short of the 1.5 s that the loop
  // plus the 0.5 s delay make.
  EXPECT_EQ(state->GetCurrent(0), second);
  Run(0.2f);
  EXPECT_EQ(state->GetCurrent(0), third);
  // The second entry would have reached 1.6 s, so the 0.1 s past the handover at 1.5 s goes to the
  // third.
  EXPECT_NEAR(third->trackTime(), 0.1f, 1e-3f);
}

TEST_F(AnimationStateTest, AddOnAnEmptyTrackWaitsForItsDelay) {
  // With nothing to wait for, the delay shows as a negative track time: it runs from -0.5 to -0.25
  // after the first Run and to 0.25 after the second.
  auto entry = state->AddAnimation(0, "Spin", false, 0.5f);
  Run(0.25f);
  EXPECT_LT(entry->trackTime(), 0.0f);
  EXPECT_NEAR(ArmRotation(), 0.0f, 1e-4f);  // setup pose while it waits
  Run(0.5f);
  EXPECT_NEAR(entry->trackTime(), 0.25f, 1e-3f);
  EXPECT_NEAR(ArmRotation(), 22.5f, 1e-2f);
}

TEST_F(AnimationStateTest, SetAnimationDropsQueuedEntriesAndEndsThem) {
  state->SetAnimation(0, "Spin", false);
  auto queued = state->AddAnimation(0, "Wave", false, 0.0f);
  int ends = 0;
  queued->AddEndListener([&](TrackEntry&) { ++ends; });
  auto replacement = state->SetAnimation(0, "Eased", false);
  // The end listener has run inside SetAnimation itself, before any Update.
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(queued->isDone());  // a routine waiting on it goes on
  // Three seconds are longer than "Spin" and "Eased" together, so "Wave" would have taken over by
  // now if it were still queued.
  Run(3.0f);
  EXPECT_EQ(state->GetCurrent(0), replacement);
}

TEST_F(AnimationStateTest, CrossfadeIsHalfwayAtHalfTheMix) {
  state->SetAnimation(0, "Spin", false);
  Run(0.5f, 0.25f);  // Spin at 45 degrees
  auto wave = state->SetAnimation(0, "Wave", false);
  EXPECT_FLOAT_EQ(wave->mixDuration(), 0.2f);  // the pair's mix
  ASSERT_NE(wave->mixingFrom(), nullptr);
  state->Update(0.1f);
  state->Apply(*skeleton);
  // Spin has moved on to 54 degrees, Wave holds -90: halfway is -18.
  EXPECT_NEAR(wave->mixAlpha(), 0.5f, 1e-5f);
  EXPECT_NEAR(ArmRotation(), (54.0f + -90.0f) / 2, 1e-2f);
  // The fade reaches its full 0.2 s here. The old entry is let go and the arm shows "Wave" alone.
  state->Update(0.1f);
  state->Apply(*skeleton);
  EXPECT_EQ(wave->mixingFrom(), nullptr);
  EXPECT_NEAR(ArmRotation(), -90.0f, 1e-3f);
}

TEST_F(AnimationStateTest, PairsWithoutMixCutAndDefaultMixCanBeChanged) {
  state->SetAnimation(0, "Wave", false);
  Run(0.1f);
  // A mix belongs to one direction. The data has a pair from "Spin" to "Wave" but none for the way
  // back, so this change uses the default.
  auto spin = state->SetAnimation(0, "Spin", false);
  EXPECT_EQ(spin->mixingFrom(), nullptr);  // data default 0
  state->SetDefaultMix(0.3f);
  auto eased = state->SetAnimation(0, "Eased", false);
  EXPECT_FLOAT_EQ(eased->mixDuration(), 0.3f);
  state->SetMix("Eased", "Spin", 0.05f);
  // Only 0.1 s of the 0.3 s fade has passed, so the next change comes while "Eased" is still
  // mixing in. The pair's 0.05 then wins over the new default.
  Run(0.1f);
  EXPECT_FLOAT_EQ(state->SetAnimation(0, "Spin", false)->mixDuration(), 0.05f);
}

TEST_F(AnimationStateTest, EventsCarryTheirValuesOncePerPass) {
  std::vector<std::string> fired;
  auto entry = state->SetAnimation(0, "Wave", true);
  entry->AddEventListener([&](TrackEntry&, const EventData& ev, const EventKey& key) {
    // The key in "Wave" gives only a name and a time. The 7 and "bang" come from the definition of
    // "hit" in the data and are read through the key.
    fired.push_back(ev.name + ":" + std::to_string(key.intValue) + ":" + key.stringValue);
  });
  int stateWide = 0;
  state->AddEventListener([&](TrackEntry&, const EventData&, const EventKey&) { ++stateWide; });
  Run(0.2f);
  EXPECT_TRUE(fired.empty());
  Run(0.1f);
  EXPECT_EQ(fired, (std::vector<std::string>{"hit:7:bang"}));
  // Time goes from 0.3 s to 0.8 s and passes the event once more, at 0.5 + 0.25 = 0.75 s.
  Run(0.5f);  // the second pass
  EXPECT_EQ(fired.size(), 2u);
  EXPECT_EQ(stateWide, 2);
}

TEST_F(AnimationStateTest, UnknownAnimationWarnsAndCompletesAtOnce) {
  // The catcher has to exist before SetAnimation, because the warning is written during that call.
  skeltest::LogCatcher log;
  int completions = 0;
  auto entry = state->SetAnimation(0, "Nope", false);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(log.Contains("no animation named \"Nope\""));
  entry->AddCompleteListener([&](TrackEntry&) { ++completions; });
  // Completion waits for the next Update instead of happening inside SetAnimation, which gives the
  // caller time to add a listener to the returned entry.
  state->Update(0.016f);
  EXPECT_EQ(completions, 1);
  state->Apply(*skeleton);
  EXPECT_NEAR(ArmRotation(), 0.0f, 1e-5f);
}

TEST_F(AnimationStateTest, CompletionCallbackMayChainTheNextAnimation) {
  // The chained animation of the game: play once, then loop the next.
  auto first = state->SetAnimation(0, "Wave", false);
  // The listener replaces the entry that is reporting its completion, so the state must cope with
  // its track changing in the middle of an Update.
  first->AddCompleteListener([&](TrackEntry&) { state->SetAnimation(0, "Spin", true); });
  Run(0.6f);
  ASSERT_NE(state->GetCurrent(0), nullptr);
  EXPECT_EQ(state->GetCurrent(0)->animationName(), "Spin");
  EXPECT_TRUE(state->GetCurrent(0)->loop());
}

TEST_F(AnimationStateTest, ClearTrackReturnsBonesToSetupButKeepsSlots) {
  state->SetAnimation(0, "Blush", false);
  Run(0.6f);
  EXPECT_EQ(skeleton->FindSlot("arm")->color, Color(1, 0, 0, 1));
  EXPECT_EQ(skeleton->FindSlot("arm")->attachment, "other");
  // "Spin" keys only the arm bone, so the slot's red colour and "other" attachment stay as "Blush"
  // left them.
  state->SetAnimation(0, "Spin", false);
  Run(0.5f);
  state->ClearTracks();
  state->Apply(*skeleton);
  EXPECT_NEAR(ArmRotation(), 0.0f, 1e-5f);
  EXPECT_EQ(skeleton->FindSlot("arm")->color, Color(1, 0, 0, 1));  // slots keep what they were given
  skeleton->SetSlotsToSetupPose();
  EXPECT_EQ(skeleton->FindSlot("arm")->color, Color(0, 1, 0, 1));
  EXPECT_EQ(skeleton->FindSlot("arm")->attachment, "stick");
}

TEST_F(AnimationStateTest, HigherTrackOverridesOnlyWhatItKeys) {
  state->SetAnimation(0, "Spin", false);
  state->SetAnimation(1, "Slide", false);
  Run(0.5f);
  EXPECT_NEAR(ArmRotation(), 45.0f, 1e-3f);  // track 1 does not key the arm
  EXPECT_NEAR(skeleton->FindBone("hand")->y, 1.0f, 1e-3f);
  EXPECT_NEAR(skeleton->FindBone("hand")->scaleX, 2.0f, 1e-3f);
  // Apply alone is enough to show a new alpha. At the same 0.5 s the keyed y of 1 is blended half
  // and half with the setup value 0.
  state->GetCurrent(1)->SetAlpha(0.5f);
  state->Apply(*skeleton);
  EXPECT_NEAR(skeleton->FindBone("hand")->y, 0.5f, 1e-3f);
}

TEST_F(AnimationStateTest, KeysFollowTheirCurves) {
  struct Case {
    const char* animation;
    float time;
    float rotation;
  };
  const Case cases[] = {
      {"Spin", 0.25f, 22.5f},    // linear
      {"Eased", 0.5f, 25.0f},    // InQuad: t squared
      {"Eased", 0.9f, 81.0f},
      {"Stepped", 0.99f, 0.0f},  // holds until the next key
      {"Stepped", 1.0f, 100.0f},
  };
  for (const Case& c : cases) {
    // Every case runs on the same track. No pair in the data joins these animations and the
    // default mix is 0, so each one cuts in and nothing of the case before is blended into the
    // pose.
    state->SetAnimation(0, c.animation, false);
    state->Update(c.time);
    state->Apply(*skeleton);
    EXPECT_NEAR(ArmRotation(), c.rotation, 1e-2f) << c.animation << " at " << c.time;
  }
}

TEST_F(AnimationStateTest, DestroyedStateLeavesEntriesDone) {
  auto entry = state->SetAnimation(0, "Spin", true);
  // The test still holds the entry after the state is gone. A looping entry would otherwise never
  // be done, and a routine waiting on it would hang.
  state.reset();
  EXPECT_TRUE(entry->isDone());
}
