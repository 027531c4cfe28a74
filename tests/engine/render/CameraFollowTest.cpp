/*
 * Moves a target transform about, ticks a world and checks where the follow component puts the
 * camera. The fixture builds one runner and one camera that follows it; each test adjusts the
 * settings, advances whole frames and reads the camera's x and y. The first frame puts the camera
 * straight on its target and later ones ease, so tests of movement run one frame before they move
 * the runner.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"

namespace {

// The pointers refer to objects inside the world and are usable only as long as those objects
// exist.
class CameraFollowTest : public ::testing::Test {
 protected:
  CameraFollowTest() {
    world.ResetActiveScene("Follow");
    runner = GameObject::Create("Runner")->transform();
    GameObject* cam = GameObject::Create("Main Camera");
    camera = cam->AddComponent<Camera>();  // 1280 × 720 until drawn: 8.89 × 5 half extents
    follow = cam->AddComponent<CameraFollow>();
    follow->SetTarget(runner);
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) world.Tick(1.0f / 60.0f);
  }
  Vector2 CameraAt() const {
    Vector3 p = camera->transform()->position();
    return {p.x, p.y};
  }
  World world;
  Transform* runner = nullptr;
  Camera* camera = nullptr;
  CameraFollow* follow = nullptr;
};

}  // namespace

TEST_F(CameraFollowTest, StartsOnTheTargetAndKeepsItsDepth) {
  runner->SetPosition({3, 4, 0});
  camera->transform()->SetPosition({0, 0, -10});
  follow->SetOffset({0, 1});
  // The smooth time is still at its default, so arriving in a single frame shows that the first
  // one does not ease.
  Frame();
  EXPECT_NEAR(CameraAt().x, 3, 1e-5);
  EXPECT_NEAR(CameraAt().y, 5, 1e-5);
  EXPECT_FLOAT_EQ(camera->transform()->position().z, -10);
}

TEST_F(CameraFollowTest, EasesTowardsAJumpWithoutOvershoot) {
  follow->SetSmoothTime(0.25f);
  // Uses up the initial snap while the runner is at the origin; without it the jump below would be
  // covered at once.
  Frame();
  runner->SetPosition({10, -4, 0});
  float lastX = 0, lastY = 0;
  // 180 frames are 3 seconds, twelve times the smooth time, enough to close to within 0.01.
  for (int i = 0; i < 180; ++i) {
    Frame();
    Vector2 c = CameraAt();
    ASSERT_GE(c.x, lastX);  // always closing in...
    ASSERT_LE(c.x, 10.0f);  // ...never past the target
    ASSERT_LE(c.y, lastY);
    ASSERT_GE(c.y, -4.0f);
    lastX = c.x;
    lastY = c.y;
    // Six frames, or 0.1 seconds, after the jump the camera must still be clearly short of x 10.
    if (i == 5) {
      EXPECT_LT(c.x, 9.0f);  // it does ease, it does not jump
    }
  }
  EXPECT_NEAR(lastX, 10, 0.01);
  EXPECT_NEAR(lastY, -4, 0.01);
}

TEST_F(CameraFollowTest, ZeroSmoothTimeSnaps) {
  follow->SetSmoothTime(0);
  Frame();
  runner->SetPosition({-7, 2, 0});
  Frame();
  EXPECT_NEAR(CameraAt().x, -7, 1e-5);
  EXPECT_NEAR(CameraAt().y, 2, 1e-5);
}

TEST_F(CameraFollowTest, StaysInsideTheLevelBounds) {
  follow->SetSmoothTime(0);
  follow->SetUseBounds(true);
  follow->SetBoundsMin({-20, -5});
  follow->SetBoundsMax({20, 30});
  // Half the view's width is 5 × 16 / 9, about 8.89. Keeping the view inside the bounds limits the
  // camera's centre to x -11.11 to 11.11 and y 0 to 25, which is where the clamped cases end up.
  const float halfW = 5.0f * 1280.0f / 720.0f;
  struct Case {
    Vector2 target;
    Vector2 expected;
  } cases[] = {
      {{0, 10}, {0, 10}},                   // well inside
      {{100, 10}, {20 - halfW, 10}},        // past the right end
      {{-100, 10}, {-20 + halfW, 10}},      // past the left end
      {{5, -50}, {5, 0}},                   // below the floor: the view's bottom on it
      {{5, 80}, {5, 25}},                   // above the top
  };
  // With no smoothing each case lands in one frame, whatever position the case before left.
  for (const Case& c : cases) {
    runner->SetPosition({c.target.x, c.target.y, 0});
    Frame();
    EXPECT_NEAR(CameraAt().x, c.expected.x, 1e-4) << c.target.x << "," << c.target.y;
    EXPECT_NEAR(CameraAt().y, c.expected.y, 1e-4) << c.target.x << "," << c.target.y;
  }
  // A level narrower than the view is centred.
  follow->SetBoundsMin({-4, -5});
  // The bounds are now 10 wide and the view about 17.8, so no position fits. The camera takes the
  // middle, (-4 + 6) / 2 = 1, however far away the target is.
  follow->SetBoundsMax({6, 30});
  runner->SetPosition({100, 10, 0});
  Frame();
  EXPECT_NEAR(CameraAt().x, 1, 1e-4);
}

TEST_F(CameraFollowTest, LooksAheadWhereTheTargetFaces) {
  follow->SetSmoothTime(0);
  follow->SetLookAhead(2);
  runner->SetPosition({1, 0, 0});
  Frame();
  EXPECT_NEAR(CameraAt().x, 3, 1e-4);
  // Half a turn about y reverses the target's facing, so the 2 ahead is now subtracted: 1 - 2 = -1
  // instead of 1 + 2 = 3.
  runner->SetEulerAngles({0, 180, 0});  // the game turns a figure around this way
  Frame();
  EXPECT_NEAR(CameraAt().x, -1, 1e-4);
}

TEST_F(CameraFollowTest, ALostTargetLeavesTheCameraWhereItIs) {
  runner->SetPosition({4, 1, 0});
  Frame();
  Object::Destroy(runner->gameObject());
  // Several frames run after the target is gone, so a camera drifting back towards the origin
  // would show.
  Frame(3);
  // The component must report no target by now, and the local runner pointer is not used again.
  EXPECT_FALSE(follow->target());
  EXPECT_NEAR(CameraAt().x, 4, 1e-5);
  EXPECT_NEAR(CameraAt().y, 1, 1e-5);
}
