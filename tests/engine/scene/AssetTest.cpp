// Assets loaded from the content folder through the registry and loaders.
#include <gtest/gtest.h>

#include "tests/engine/scene/SceneTestSupport.h"

namespace {

// Cases here load assets through the static Assets calls and judge each load by the pointer it
// returns and by the fixture's captured log. A bad file gives null or a default value plus a
// message.
class AssetTest : public SceneTest {};

TEST_F(AssetTest, AJsonAssetGetsItsFieldsAndIsCachedForTheRun) {
  const TestConfig* hero = Assets::Load<TestConfig>("config/hero.json");
  ASSERT_NE(hero, nullptr) << log.All();
  EXPECT_EQ(hero->hp, 12);
  EXPECT_EQ(hero->title, "英雄");
  EXPECT_EQ(hero->tint, Color(1, 0, 0, 1));
  EXPECT_EQ(hero->path(), "config/hero.json");
  EXPECT_EQ(hero->name(), "hero");
  EXPECT_EQ(hero->loadedCalls, 1);
  ASSERT_NE(hero->next, nullptr);
  EXPECT_EQ(hero->next->hp, 4);
  // The path is normalised before the cache lookup, so "./config//hero.json" and
  // "config/hero.json" share one entry and give the same pointer.
  EXPECT_EQ(Assets::Load<TestConfig>("./config//hero.json"), hero) << "one asset per file";
  EXPECT_EQ(Assets::Load<TestConfig>("config/sidekick.json"), hero->next);
  // Two assets, not one: loading the hero also loaded sidekick.json through its "next" field.
  EXPECT_EQ(content->loadedCount(), 2);
  EXPECT_TRUE(log.lines().empty()) << log.All();
}

TEST_F(AssetTest, OtherAreasLoadTheirFilesWithRegisteredLoaders) {
  const NotesAsset* tips = Assets::Load<NotesAsset>("config/tips.notes");
  ASSERT_NE(tips, nullptr) << log.All();
  EXPECT_EQ(tips->lines, (std::vector<std::string>{"first note", "second note"}));
}

struct BadAsset {
  const char* file;
  const char* text;
  const char* message;
};

TEST_F(AssetTest, BrokenAssetsAreNullAndSayWhatAndWhere) {
  TempDir dir(true);
  // Mover is a registered type, but a component, so as an asset it gets the same "unknown asset
  // type" message as Alien. A file with nothing but a newline counts as having no notes.
  const BadAsset cases[] = {
      {"config/broken.json", R"({"type": "TestConfig", "fields": {)", "config/broken.json: not valid JSON"},
      {"config/untyped.json", R"({"fields": {}})", "config/untyped.json: a JSON asset needs a \"type\""},
      {"config/alien.json", R"({"type": "Alien"})", "config/alien.json: unknown asset type 'Alien'"},
      {"config/component.json", R"({"type": "Mover"})", "config/component.json: unknown asset type 'Mover'"},
      {"config/empty.notes", "\n", "config/empty.notes: no notes in the file"},
      {"config/strange.xyz", "?", "config/strange.xyz: no loader for files like this"},
  };
  for (const BadAsset& c : cases) dir.Write(c.file, c.text);
  Open(dir.path());
  for (const BadAsset& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(Assets::LoadAny(c.file), nullptr);
    EXPECT_TRUE(log.Has(c.message)) << log.All();
  }
  // Without this the message from the loop would still be there, and a silent second failure could
  // not be told from a repeated report.
  log.Clear();
  EXPECT_EQ(Assets::LoadAny("config/broken.json"), nullptr);
  EXPECT_TRUE(log.lines().empty()) << "a failure is reported once";

  EXPECT_EQ(Assets::LoadAny("config/missing.json"), nullptr);
  EXPECT_TRUE(log.Has("config/missing.json: cannot open"));
  // In the last path "config" goes one level down, the first ".." returns to the content root and
  // the second leaves it.
  for (const char* outside : {"../project.json", "/etc/passwd", "config/../../x.json"}) {
    EXPECT_EQ(Assets::LoadAny(outside), nullptr) << outside;
  }
  EXPECT_TRUE(log.Has("'/etc/passwd' is not a path inside the content folder"));
  EXPECT_TRUE(log.Has("'config/../../x.json' climbs out of the content folder"));

  // Asking for the wrong class says what the file holds.
  EXPECT_EQ(Assets::Load<NotesAsset>("config/hero.json"), nullptr);
  EXPECT_TRUE(log.Has("'config/hero.json' is a TestConfig, not a NotesAsset")) << log.All();
}

TEST_F(AssetTest, ABadFieldKeepsItsDefaultAndTheRestLoads) {
  TempDir dir(true);
  dir.Write("config/odd.json",
            R"({"type": "TestConfig", "colour": 1, "fields": {"hp": "lots", "title": "kept", "next": "config/odd.json", "speed": 2}})");
  Open(dir.path());
  const TestConfig* odd = Assets::Load<TestConfig>("config/odd.json");
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->hp, 1);
  EXPECT_EQ(odd->title, "kept");
  // A self-reference is refused while odd.json is still loading; following it would never end. The
  // field stays null and the asset itself survives.
  EXPECT_EQ(odd->next, nullptr);
  EXPECT_TRUE(log.Has("config/odd.json: fields.hp: expected an integer, got a string; keeping the default")) << log.All();
  EXPECT_TRUE(log.Has("config/odd.json: fields.next: config/odd.json: refers to itself")) << log.All();
  EXPECT_TRUE(log.Has("config/odd.json: fields.speed: no such field in TestConfig"));
  EXPECT_TRUE(log.Has("config/odd.json: unknown key 'colour'"));
}

// A plain TEST, because the SceneTest fixture opens a content folder. It therefore needs its own
// LogCapture.
TEST(Assets, WithoutAContentFolderNothingLoads) {
  LogCapture log;
  EXPECT_EQ(Assets::LoadAny("config/hero.json"), nullptr);
  EXPECT_TRUE(log.Has("no content folder is open"));
}

}  // namespace
