// Reminders through the executable: every start of the game schedules eighteen
// more in the data folder's store, and `zandrik notifications` lists them with
// the permission the start asked for.
#include "AppTestSupport.h"

namespace {
using namespace apptest;

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(Notifications, EachStartOfTheGameAddsEighteenThatTheCommandLists) {
  ScratchDir dir;
  const std::string data = dir.File("data");
  const RunResult empty = RunZandrik({"notifications", "--data-dir", data}, dir.Path());
  EXPECT_EQ(empty.status, 0) << empty.output();
  EXPECT_NE(empty.out.find("nothing scheduled"), std::string::npos) << empty.out;

  for (int start = 1; start <= 2; ++start) {
    const RunResult game = RunZandrik({"--headless", "--content", ZK_SOURCE_CONTENT_DIR, "--data-dir", data,
                                       "--frames", "3", "--size", "320x180"},
                                      dir.Path());
    ASSERT_EQ(game.status, 0) << game.output();
  }
  const RunResult listed = RunZandrik({"notifications", "--data-dir", data, "--culture", "zh-CN"}, dir.Path());
  ASSERT_EQ(listed.status, 0) << listed.output();
  EXPECT_NE(listed.out.find("permission android.permission.POST_NOTIFICATIONS: granted"), std::string::npos)
      << listed.out;
  EXPECT_NE(listed.out.find("36 scheduled (dates in zh-CN)"), std::string::npos) << listed.out;
  EXPECT_EQ(Count(listed.out, "\tchannel_zandrik\t"), 36) << listed.out;
  // zh-CN writes 24-hour times: every reminder is in the 17 h or the 21 h slot.
  EXPECT_EQ(Count(listed.out, " 17:") + Count(listed.out, " 21:"), 36) << listed.out;
}
}  // namespace
