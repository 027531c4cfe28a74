#include <gtest/gtest.h>

#include <string>

#include "RenderFixture.h"
#include "engine/core/SceneSource.h"
#include "platform/transition.h"

namespace {

// Knows one scene, "Next", holding one object "Arrived".
class OneSceneSource : public SceneSource {
 public:
  bool Has(std::string_view name) const override { return name == "Next"; }
  int BuildIndex(std::string_view name) const override { return name == "Next" ? 0 : -1; }
  int Count() const override { return 1; }
  std::unique_ptr<ParsedScene> Parse(const std::string& name) override {
    auto p = std::make_unique<ParsedScene>();
    p->name = name;
    return p;
  }
  void Build(const ParsedScene&, Scene&) override { GameObject::Create("Arrived"); }
};

class TransitionTest : public RenderFixture {
 protected:
  TransitionTest() {
    world.SetSceneSource(&source);
    // A small red disc in the middle of black.
    SpriteRenderer* dot = AddBox("dot", {0, 0}, {0.5f, 0.5f}, Color::RGB8(255, 0, 0));
    dot->SetShape(SpriteShape::Circle);
  }
  OneSceneSource source;
};

}  // namespace

TEST_F(TransitionTest, PlaysForItsDurationInRealTime) {
  world.SetTimeScale(0);  // a paused game still gets its transition
  Transition::PlayFishEye(0.5f, 0.08f, 10, 3);
  EXPECT_TRUE(Transition::isPlaying());
  Frame(29);
  EXPECT_TRUE(Transition::isPlaying());
  Frame(2);
  EXPECT_FALSE(Transition::isPlaying());
}

TEST_F(TransitionTest, ItsFrameTextureIsMadeBeforeItsFirstFrameAndKept) {
  // Made with the render system: the first transition frame only draws.
  const uint32_t id = render.frameTexture();
  ASSERT_NE(id, 0u);
  SDL_Surface* texture = display->texture(id);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->w, kWidth);
  EXPECT_EQ(texture->h, kHeight);
  Frame();
  Transition::PlayFishEye(0.2f, 0.08f, 10, 3);
  Frame();
  EXPECT_TRUE(Transition::isPlaying());
  EXPECT_EQ(render.frameTexture(), id);
  EXPECT_EQ(display->texture(id), texture);  // the same pixels, not made again
  Frame(20);
  EXPECT_FALSE(Transition::isPlaying());
  EXPECT_EQ(render.frameTexture(), id);
}

TEST_F(TransitionTest, SwellsTheMiddleAndSplitsColoursAtThePeakThenSettles) {
  Frame();
  std::vector<uint8_t> before = FrameBytes();
  // 10 px out of the 4.5 px dot: black before.
  EXPECT_EQ(Rgb(170, 90), 0u);
  Transition::PlayFishEye(1.0f, 0.08f, 10, 3);
  Frame(30);  // the peak
  EXPECT_EQ(Rgb(170, 90) >> 16, 255u);  // the dot is magnified
  Frame(31);
  EXPECT_FALSE(Transition::isPlaying());
  EXPECT_TRUE(FrameBytes() == before);
}

TEST_F(TransitionTest, ColourSeparationOffsetsRedAgainstBlue) {
  // White on black: without separation every pixel is grey (r == b).
  SpriteRenderer* disc = AddBox("disc", {0, 0}, {3, 3}, Color::White());
  disc->SetShape(SpriteShape::Circle);
  auto channelsDiffer = [this] {
    int differ = 0;
    for (int y = 0; y < kHeight; y += 3)
      for (int x = 0; x < kWidth; x += 3) {
        uint32_t c = Rgb(x, y);
        if (((c >> 16) & 0xff) != (c & 0xff)) ++differ;
      }
    return differ;
  };
  Transition::PlayFishEye(1.0f, 0.08f, 10, 0);
  Frame(30);
  int without = channelsDiffer();
  Transition::PlayFishEye(1.0f, 0.08f, 10, 6);
  Frame(30);
  int with = channelsDiffer();
  // The red dot in the middle differs in both; the white rim only with separation.
  EXPECT_GT(with, without + 20);
}

TEST_F(TransitionTest, LoadsTheSceneAtThePeakOnlyWhenAsked) {
  Transition::PlayFishEye(1.0f, 0.08f, 10, 3);
  Frame(70);
  EXPECT_EQ(GameObject::Find("Arrived"), nullptr);

  Transition::PlayFishEye(1.0f, 0.08f, 10, 3, "Next");
  Frame(20);
  EXPECT_EQ(GameObject::Find("Arrived"), nullptr);
  Frame(15);
  EXPECT_NE(GameObject::Find("Arrived"), nullptr);
  EXPECT_TRUE(Transition::isPlaying());  // and it plays on over the new scene
}

TEST_F(TransitionTest, StopEndsItWithoutLoading) {
  Transition::PlayFishEye(1.0f, 0.08f, 10, 3, "Next");
  Frame(10);
  Transition::Stop();
  EXPECT_FALSE(Transition::isPlaying());
  Frame(60);
  EXPECT_EQ(GameObject::Find("Arrived"), nullptr);
}

TEST(TransitionWithoutRenderer, LoadsAtOnceAndDrawsNothing) {
  World world;
  world.ResetActiveScene("Headless");
  OneSceneSource source;
  world.SetSceneSource(&source);
  ASSERT_EQ(RenderSystem::Current(), nullptr);
  Transition::PlayFishEye(1.0f, 0.08f, 10, 3, "Next");
  EXPECT_FALSE(Transition::isPlaying());
  world.Tick(1.0f / 60.0f);
  EXPECT_NE(GameObject::Find("Arrived"), nullptr);
}
