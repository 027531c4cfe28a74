// The rating panel from its shipped prefab against the store stand-in: five
// stars (the start) lead to the store's review sheet, fewer close the panel
// without the store hearing of it, and a store that cannot review sends the
// player to the app's store page with the panel left open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/services/EmbeddedReview.h"
#include "game/services/ReviewGameCtrl.h"
#include "platform/runtime.h"
#include "tests/game/services/ShippedPrefabWorld.h"
#include "platform/runtime/ui/Button.h"

namespace {
const char* kStorePage = "open url: https://play.google.com/store/apps/details?id=com.zandrik.runner";

// A store that answers the request and fails the launch.
class FailingLaunch final : public ReviewService {
 public:
  // Installs itself as the current store and puts the former one back when destroyed, so nested
  // stores have to go in reverse order of creation.
  FailingLaunch() : _previous(Current()) { SetCurrent(this); }
  ~FailingLaunch() override { SetCurrent(_previous); }
  std::shared_ptr<ReviewOperation<ReviewInfo>> RequestReviewFlow() override {
    auto op = std::make_shared<ReviewOperation<ReviewInfo>>();
    // Both operations are finished before they are returned, so the caller receives a result that
    // is already there and no later frame has to complete it.
    op->Finish(ReviewErrorCode::NoError, {1});
    return op;
  }
  std::shared_ptr<ReviewOperation<>> LaunchReviewFlow(const ReviewInfo&) override {
    ++launches;
    auto op = std::make_shared<ReviewOperation<>>();
    op->Finish(ReviewErrorCode::InternalError);
    return op;
  }
  // The id differs from the one in kStorePage, so the logged address shows which store it came
  // from.
  std::string AppDetailsAddress() const override { return "https://play.google.com/store/apps/details?id=test.app"; }
  int launches = 0;

 private:
  ReviewService* _previous;
};

class ReviewPromptTest : public ShippedPrefabWorld {
 protected:
  ReviewPromptTest() {
    // dataDir has its value already, as member initialisers run before the constructor body.
    // Clearing it keeps reviews left by an earlier process with the same id out of the counts.
    std::filesystem::remove_all(dataDir);
  }
  ~ReviewPromptTest() override { std::filesystem::remove_all(dataDir); }

  void SetUp() override {
    GameObject* canvas = InstantiatePrefab("RatePanel", {0, 0, 0});
    ASSERT_NE(canvas, nullptr) << log.Dump();
    Transform* rate = canvas->transform()->Find("Rate");
    ASSERT_NE(rate, nullptr);
    panel = rate->gameObject();
    panel->SetActive(true);  // as the game controller opens it
    ctrl = panel->GetComponent<ReviewGameCtrl>();
    world.Tick(kFrame);
  }

  // Takes a full path from the root object, so it reaches the store's sheet as well as the panel.
  // Null means that the object is not found or has no Button.
  Button* At(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    return go ? go->GetComponent<Button>() : nullptr;
  }
  // Searches below the panel and also finds children that are switched off, which Filled needs
  // because the Fill of an empty star is inactive.
  GameObject* InPanel(const std::string& path) {
    Transform* t = panel->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  // Object names count from 1 but ctrl->star() counts from 0: Star(3) leaves star() at 2.
  void Star(int n) { InPanel("Window/Stars/Star" + std::to_string(n))->GetComponent<Button>()->Click(); }
  void Rate() { At("RateCanvas/Rate/Window/BtnRate")->Click(); }
  std::vector<bool> Filled() {
    std::vector<bool> out;
    for (int n = 1; n <= 5; ++n)
      out.push_back(InPanel("Window/Stars/Star" + std::to_string(n) + "/Fill")->activeSelf());
    return out;
  }
  // The review routine: the end of the frame, a second, the request.
  void Seconds(float s) { Frames(static_cast<int>(s * 60) + 2); }
  std::vector<std::string> Reviews() {
    // If no review was ever written the file does not exist, the first getline fails and the list
    // is empty. Each line is one review.
    std::ifstream in(std::filesystem::path(dataDir) / EmbeddedReview::kFileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::string dataDir = (std::filesystem::temp_directory_path() / ("zk-review-" + std::to_string(::getpid()))).string();
  GameObject* panel = nullptr;
  ReviewGameCtrl* ctrl = nullptr;
};
}  // namespace

TEST_F(ReviewPromptTest, RatingAtOnceGivesFiveStarsAndTheStoresSheet) {
  EmbeddedReview store({}, dataDir, &world);
  EXPECT_EQ(ctrl->star(), 4);
  EXPECT_EQ(Filled(), std::vector<bool>(5, true));
  Rate();
  Seconds(1.1f);
  EXPECT_EQ(log.Count(LogLevel::Info, {"Start Review"}), 1);
  ASSERT_NE(store.sheet(), nullptr) << "the store shows its sheet over the game";
  EXPECT_TRUE(panel->activeSelf()) << "open while the store's flow runs";

  // The player rates four stars on the store's sheet and submits.
  At("StoreReviewSheet/Sheet/Stars/Star4")->Click();
  At("StoreReviewSheet/Sheet/BtnSubmit")->Click();
  world.Tick(kFrame);
  world.Tick(kFrame);
  EXPECT_EQ(store.sheet(), nullptr);
  EXPECT_FALSE(panel->activeSelf()) << "a finished review closes the panel";
  const auto reviews = Reviews();
  ASSERT_EQ(reviews.size(), 1u);
  // The four comes from the store's own sheet; the five stars chosen on the panel only decide
  // whether the store is asked.
  EXPECT_NE(reviews[0].find("\"stars\":4"), std::string::npos) << reviews[0];
  EXPECT_EQ(log.Count(LogLevel::Info, {kStorePage}), 0);
}

TEST_F(ReviewPromptTest, FewerThanFiveStarsCloseThePanelWithoutAnyReview) {
  EmbeddedReview store({}, dataDir, &world);
  struct Case {
    std::vector<int> stars;  // chosen in order, 1 to 5
    std::vector<bool> filled;
  };
  // The case {5, 1} goes down again: choosing star 1 has to empty the four above it, not just fill
  // its own, and star() becomes 0.
  for (const Case& c : {Case{{4}, {true, true, true, true, false}},
                        Case{{5, 1}, {true, false, false, false, false}},
                        Case{{3}, {true, true, true, false, false}}}) {
    panel->SetActive(true);
    for (int n : c.stars) Star(n);
    EXPECT_EQ(Filled(), c.filled);
    EXPECT_EQ(ctrl->star(), c.stars.back() - 1);
    Rate();
    // Checked before any tick, so the click itself closes the panel. The frames that follow show
    // that no delayed routine was started.
    EXPECT_FALSE(panel->activeSelf());
    Seconds(1.1f);
    EXPECT_EQ(log.Count(LogLevel::Info, {"Start Review"}), 0);
    EXPECT_EQ(store.sheet(), nullptr);
  }
  // Reopened, it shows the stars as last chosen.
  panel->SetActive(true);
  EXPECT_EQ(Filled(), (std::vector<bool>{true, true, true, false, false}));
  EXPECT_TRUE(Reviews().empty());
}

TEST_F(ReviewPromptTest, AStoreThatCannotReviewOpensTheStorePageAndLeavesThePanelOpen) {
  {
    // No review service at all, then a store without the review flow.
    Rate();
    Seconds(1.1f);
    EXPECT_EQ(log.Count(LogLevel::Info, {"Review Fail"}), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, {kStorePage}), 1);
    EXPECT_TRUE(panel->activeSelf());

    // The false switches off the review flow, so the request fails as it did with no service. This
    // store goes at the end of the block, before FailingLaunch installs itself.
    EmbeddedReview store({false}, dataDir, &world);
    Rate();
    Seconds(1.1f);
    EXPECT_EQ(log.Count(LogLevel::Info, {"Review Fail"}), 2);
    EXPECT_EQ(log.Count(LogLevel::Info, {kStorePage}), 2);
    EXPECT_EQ(store.sheet(), nullptr);
    EXPECT_TRUE(panel->activeSelf()) << "it can be rated again";
  }
  FailingLaunch store;
  Rate();
  Seconds(1.1f);
  EXPECT_EQ(store.launches, 1);
  // The count stays at 2 from the clicks above. A failed launch opens the store page just the
  // same, but without the message.
  EXPECT_EQ(log.Count(LogLevel::Info, {"Review Fail"}), 2) << "only a failed request says so";
  EXPECT_EQ(log.Count(LogLevel::Info, {"open url: https://play.google.com/store/apps/details?id=test.app"}), 1);
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(ReviewPromptTest, NotNowOnTheStoresSheetEndsTheFlowAndRecordsNothing) {
  EmbeddedReview store({}, dataDir, &world);
  Rate();
  Seconds(1.1f);
  ASSERT_NE(store.sheet(), nullptr);
  EXPECT_FALSE(At("StoreReviewSheet/Sheet/BtnSubmit")->interactable()) << "nothing to submit before a star";
  At("StoreReviewSheet/Sheet/BtnNotNow")->Click();
  world.Tick(kFrame);
  world.Tick(kFrame);
  EXPECT_EQ(store.sheet(), nullptr);
  // Declining finishes the flow just as a rating does, so the panel closes in both cases; only the
  // review file shows the difference.
  EXPECT_FALSE(panel->activeSelf()) << "the game cannot tell a rating from none";
  EXPECT_TRUE(Reviews().empty());
}

TEST_F(ReviewPromptTest, RatingTwiceWhileTheFlowRunsShowsOneSheetThatEndsBoth) {
  EmbeddedReview store({}, dataDir, &world);
  Rate();
  // Half a second, so the second click lands inside the first routine's wait. The 68 frames after
  // it make 98 in all, past the end of both waits at about 60 and 90.
  Frames(30);
  Rate();  // a second routine beside the first
  Seconds(1.1f);
  EXPECT_EQ(log.Count(LogLevel::Info, {"Start Review"}), 2);
  GameObject* sheet = store.sheet();
  ASSERT_NE(sheet, nullptr);
  Seconds(0.6f);
  EXPECT_EQ(store.sheet(), sheet) << "the second launch joins the sheet on screen";
  EXPECT_TRUE(panel->activeSelf());
  At("StoreReviewSheet/Sheet/Stars/Star5")->Click();
  At("StoreReviewSheet/Sheet/BtnSubmit")->Click();
  Frames(2);
  EXPECT_FALSE(panel->activeSelf());
  // One submit completes both launches but writes a single line.
  EXPECT_EQ(Reviews().size(), 1u);
}
