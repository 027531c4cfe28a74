// How the runner is dressed: the selected hero's skin from creation on, a
// fresh default figure at every respawn in the table's colours and shares,
// only the worn hero's effects switched on, a skin tried at a stand kept
// through respawns and dropped with the level; and the shipped prefab's hero
// effects, which must be drawn-only children of the figure.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/scene/AssetDatabase.h"
#include "engine/scene/JsonSceneSource.h"
#include "game/flow/Const.h"
#include "game/player/RegisteredCall.h"
#include "platform/runtime/random.h"
#include "platform/runtime/render/ParticleSystem.h"
#include "platform/runtime/render/SpriteRenderer.h"
#include "platform/runtime/render/VectorSprite.h"
#include "tests/engine/services/LogCapture.h"
#include "tests/game/player/RunnerFixture.h"

using namespace runner_test;

namespace {

// The default figure's looks: Skin1 in four tints, Skin2 in orange.
struct Look {
  const char* name;
  const char* skin;
  Color tint;
  double share;
};
const Look kLooks[] = {
    {"green", "Skin1", Color(0, 1, 0, 1), 0.1525},
    {"yellow", "Skin1", Color(255 / 255.0f, 235 / 255.0f, 4 / 255.0f, 1), 0.1525},
    {"cyan", "Skin1", Color(37 / 255.0f, 193 / 255.0f, 255 / 255.0f, 1), 0.1525},
    {"red", "Skin1", Color(1, 0, 0, 1), 0.1525},
    {"orange", "Skin2", Color(1, 0.394f, 0, 1), 0.39},
};

class StickmanSkins : public RunnerTest {
 protected:
  // The code-built runner with two hero effects on its figure, Iron's and
  // Wanda's, switched off as in the prefab; created with "hero-selected" =
  // `hero`.
  StickmanCtrl* DressedRunner(int hero, Vector2 start = {0, 1}) {
    PlayerPrefs::SetInt(Const::KEY_HERO_SELECTED, hero);
    world->BeginBuild();  // the runner wakes only once its effects are listed
    MakeRunner(start);
    Transform* figureAt = runner->Figure()->transform();
    ironFx = Effect("FxIron", figureAt);
    wandaFx = Effect("FxWanda", figureAt);
    const ClassInfo* info = TypeRegistry::Global().FindFor(runner);
    const FieldInfo* list = info->FindField("_fxPremiums");
    std::string why;
    const Value records = Value::MakeList({Record(HeroType::Iron, ironFx), Record(HeroType::Wanda, wandaFx)});
    EXPECT_TRUE(list->set(static_cast<Object*>(runner), records, why)) << why;
    world->EndBuild();
    return runner;
  }
  static GameObject* Effect(const char* name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetActive(false);
    go->AddComponent<ParticleSystem>();
    return go;
  }
  static Value Record(HeroType hero, GameObject* fx) {
    return Value::MakeStruct({{"Hero", Value::MakeInt(static_cast<int>(hero))}, {"Fx", Value::MakeObject(fx)}});
  }
  // Which of the two effects are on: "", "Iron", "Wanda" or "Iron+Wanda".
  std::string EffectsOn() const {
    std::string on;
    if (ironFx->activeSelf()) on = "Iron";
    if (wandaFx->activeSelf()) on += on.empty() ? "Wanda" : "+Wanda";
    return on;
  }

  // A try-skin stand standing on the floor at x, free, offering `skin` of `hero`.
  // A free stand that offers `hero`: every other hero is open, so that is
  // the one it draws.
  Component* Stand(const std::string& skin, HeroType hero, float x) {
    for (int h = 1; h < kHeroCount; ++h)
      PlayerPrefs::SetInt(Keys::HeroOpen(static_cast<HeroType>(h)), h == static_cast<int>(hero) ? 0 : 1);
    const ClassInfo* info = TypeRegistry::Global().Find("TrySkinCtrl");
    EXPECT_TRUE(info && info->makeComponent);
    GameObject* go = Trigger("Stand", "TrySkin", {x, 0.75f}, {1, 1.5f});
    Component* stand = go->AddComponentRaw(info->makeComponent());
    SetValue(stand, "Unlock", Value::MakeInt(static_cast<int>(UnlockTypes::Free)));
    Frames(1);  // the stand draws its hero before its first frame
    EXPECT_EQ(RegisteredCall::Get(stand, "SkinID").text, skin);
    return stand;
  }
  static void SetValue(Object* target, const char* field, const Value& v) {
    const FieldInfo* f = TypeRegistry::Global().FindFor(target)->FindField(field);
    ASSERT_TRUE(f) << field;
    std::string why;
    ASSERT_TRUE(f->set(target, v, why)) << field << ": " << why;
  }
  void RunInto(float x) {
    runner->OnControllMove(1);
    for (int i = 0; i < 300 && Position().x < x - 0.6f; ++i) Frames(1);
    Frames(2);
    runner->OnStop();
  }
  // Falls onto the kill floor below the level and lands again at the
  // respawn point.
  void DieAndRespawn() {
    GameObject* pit = Trigger("Floor", "Floor", {Position().x, -3}, {4, 1});
    runner->transform()->SetPosition({Position().x, -2.6f, 0});
    for (int i = 0; i < 600 && runner->MyState() != State::Dead; ++i) Frames(1);
    ASSERT_EQ(runner->MyState(), State::Dead);
    GameObject::Destroy(pit);
    for (int i = 0; i < 600 && runner->transform()->localScale().x > 0.99f; ++i) Frames(1);
    ASSERT_LT(runner->transform()->localScale().x, 0.99f) << "no respawn";
    Seconds(1.2f);
    ASSERT_EQ(runner->MyState(), State::Idle);
  }

  std::string Skin() const { return runner->Figure()->skeleton()->skinName(); }
  Color Tint() const { return runner->Figure()->skeleton()->color(); }

  GameObject* ironFx = nullptr;
  GameObject* wandaFx = nullptr;
};

}  // namespace

TEST_F(StickmanSkins, CreationWearsTheSelectedHero) {
  struct Case {
    int hero;
    const char* skin;
    const char* effects;
  };
  const Case cases[] = {
      {1, "Skin3", "Iron"},
      {5, "Skin7", "Wanda"},
      {53, "Skin55", ""},  // no effect of its own
  };
  for (const Case& c : cases) {
    world->ResetActiveScene("Level");
    DressedRunner(c.hero);
    EXPECT_EQ(Skin(), c.skin) << "hero " << c.hero;
    EXPECT_EQ(Tint(), Color::White()) << "hero " << c.hero;
    EXPECT_FALSE(runner->IsDefaulSkin()) << "hero " << c.hero;
    EXPECT_EQ(EffectsOn(), c.effects) << "hero " << c.hero;
    Seconds(1.2f);
    EXPECT_EQ(Skin(), c.skin) << "hero " << c.hero << ": the reset at creation keeps the hero";
  }
}

// A stored hero the figure has no skin for is named in a warning; the runner
// wears the default figure and the stored choice is left as it is.
TEST_F(StickmanSkins, AStoredHeroWithoutASkinWearsTheDefaultFigure) {
  for (int hero : {99, -3}) {
    LogCapture log;
    world->ResetActiveScene("Level");
    DressedRunner(hero);
    EXPECT_EQ(log.Count(LogLevel::Warning, {"\"hero-selected\" is " + std::to_string(hero), "Skin"}), 1)
        << log.Dump();
    EXPECT_TRUE(runner->IsDefaulSkin()) << "hero " << hero;
    EXPECT_TRUE(Skin() == "Skin1" || Skin() == "Skin2") << "hero " << hero << " wears " << Skin();
    EXPECT_EQ(EffectsOn(), "");
    EXPECT_EQ(PlayerPrefs::GetInt(Const::KEY_HERO_SELECTED, 0), hero) << "the stored choice is kept";
  }
}

TEST_F(StickmanSkins, TheDefaultHeroDrawsAFreshFigureAtEveryRespawn) {
  DressedRunner(0);
  EXPECT_TRUE(runner->IsDefaulSkin());
  Random::InitState(20240611);
  constexpr int kResets = 4000;
  std::map<std::string, int> seen;
  int changes = 0;
  std::string last;
  for (int i = 0; i < kResets; ++i) {
    runner->OnReset();
    const Look* look = nullptr;
    for (const Look& l : kLooks)
      if (Skin() == l.skin && Tint() == l.tint) look = &l;
    ASSERT_TRUE(look) << "reset " << i << " wears " << Skin() << " tinted " << Tint().r << ", " << Tint().g << ", "
                      << Tint().b << ", " << Tint().a << ": not one of the default figures";
    ++seen[look->name];
    changes += last != look->name;
    last = look->name;
    ASSERT_EQ(EffectsOn(), "") << "reset " << i;
  }
  for (const Look& l : kLooks)
    EXPECT_NEAR(seen[l.name] / double(kResets), l.share, 0.025) << l.name;
  // Independent draws change the look at about 1 - (4 × 0.1525² + 0.39²) = 75 % of resets.
  EXPECT_NEAR(changes / double(kResets), 0.755, 0.03);
}

TEST_F(StickmanSkins, OnlyTheWornHerosEffectsAreOn) {
  DressedRunner(0);
  struct Step {
    const char* skin;
    HeroType hero;
    const char* effects;
  };
  const Step steps[] = {
      {"Skin3", HeroType::Iron, "Iron"},
      {"Skin7", HeroType::Wanda, "Wanda"},
      {"Skin3", HeroType::Iron, "Iron"},
      {"Skin55", HeroType::Missfortune, ""},  // a hero without an entry: every effect off
      {"Skin7", HeroType::Wanda, "Wanda"},
      {"Skin1", HeroType::Default, ""},
  };
  for (const Step& s : steps) {
    runner->OnChangeSkin(s.skin, Color::White(), s.hero);
    EXPECT_EQ(EffectsOn(), s.effects) << ToString(s.hero);
    EXPECT_EQ(Skin(), s.skin) << ToString(s.hero);
  }
  // A tint other than white is applied as given.
  const Color half(0.5f, 0.25f, 1, 0.75f);
  runner->OnChangeSkin("Skin3", half, HeroType::Iron);
  EXPECT_EQ(Tint(), half);
}

TEST_F(StickmanSkins, ATriedSkinStaysThroughRespawnsAndGoesWithTheLevel) {
  struct Case {
    int selected;
    const char* selectedSkin;  // "" for the default figure
    const char* selectedEffects;
  };
  const Case cases[] = {{0, "", ""}, {1, "Skin3", "Iron"}};
  for (const Case& c : cases) {
    world->ResetActiveScene("Level");
    Floor();
    DressedRunner(c.selected, {-3, 1});
    Seconds(1.2f);
    ASSERT_EQ(runner->MyState(), State::Idle);
    Stand("Skin7", HeroType::Wanda, 2);
    RunInto(2);
    EXPECT_EQ(Skin(), "Skin7") << "selected " << c.selected;
    EXPECT_EQ(Tint(), Color::White());
    EXPECT_EQ(EffectsOn(), "Wanda");
    EXPECT_FALSE(runner->IsDefaulSkin());

    for (int death = 0; death < 3; ++death) {
      DieAndRespawn();
      EXPECT_EQ(Skin(), "Skin7") << "selected " << c.selected << ", respawn " << death + 1;
      EXPECT_EQ(Tint(), Color::White());
      EXPECT_EQ(EffectsOn(), "Wanda");
    }
    EXPECT_EQ(PlayerPrefs::GetInt(Const::KEY_HERO_SELECTED, -1), c.selected) << "the stand does not select";

    // The next level's runner is dressed from the selection again.
    world->ResetActiveScene("Next level");
    DressedRunner(PlayerPrefs::GetInt(Const::KEY_HERO_SELECTED, 0));
    if (*c.selectedSkin) {
      EXPECT_EQ(Skin(), c.selectedSkin);
      EXPECT_FALSE(runner->IsDefaulSkin());
    } else {
      EXPECT_TRUE(Skin() == "Skin1" || Skin() == "Skin2") << Skin();
      EXPECT_TRUE(runner->IsDefaulSkin());
    }
    EXPECT_EQ(EffectsOn(), c.selectedEffects);
  }
}

// The shipped prefab: every effect record names a distinct hero and an
// object under the figure (so it turns with the runner) that draws and has
// nothing physical; created with its hero selected only that effect is on,
// and it shows something.
TEST_F(StickmanSkins, ThePrefabsEffectsAreDrawnOnlyChildrenOfTheFigure) {
  LogCapture log;
  AssetDatabase content{ZK_SOURCE_CONTENT_DIR};
  JsonSceneSource scenes{content};
  world->SetSceneSource(&scenes);
  Floor();

  auto spawn = [&](int hero) -> StickmanCtrl* {
    PlayerPrefs::SetInt(Const::KEY_HERO_SELECTED, hero);
    GameObject* go = InstantiatePrefab("Runner", {0, 1, 0});
    EXPECT_TRUE(go) << log.Dump();
    return go ? go->GetComponent<StickmanCtrl>() : nullptr;
  };
  struct Entry {
    int hero;
    GameObject* fx;
  };
  auto records = [](StickmanCtrl* r) {
    std::vector<Entry> out;
    const FieldInfo* f = TypeRegistry::Global().FindFor(r)->FindField("_fxPremiums");
    for (const Value& item : f->get(static_cast<const Object*>(r)).items)
      out.push_back({static_cast<int>(item.Member("Hero")->integer), dynamic_cast<GameObject*>(item.Member("Fx")->object)});
    return out;
  };

  StickmanCtrl* plain = spawn(0);
  ASSERT_TRUE(plain);
  const std::vector<Entry> entries = records(plain);
  EXPECT_GE(entries.size(), 4u);
  std::set<int> heroes;
  for (const Entry& e : entries) {
    EXPECT_TRUE(heroes.insert(e.hero).second) << "hero " << e.hero << " listed twice";
    EXPECT_GT(e.hero, 0);
    EXPECT_LT(e.hero, kHeroCount);
    ASSERT_TRUE(e.fx) << "hero " << e.hero << ": no effect object";
    EXPECT_TRUE(e.fx->transform()->IsChildOf(plain->Figure()->transform())) << e.fx->name();
    EXPECT_FALSE(e.fx->activeSelf()) << e.fx->name() << " is on without its hero";
    EXPECT_TRUE(e.fx->GetComponentsInChildren<Collider2D>(true).empty()) << e.fx->name();
    EXPECT_TRUE(e.fx->GetComponentsInChildren<Rigidbody2D>(true).empty()) << e.fx->name();
    EXPECT_FALSE(e.fx->GetComponentsInChildren<Renderer>(true).empty()) << e.fx->name() << " draws nothing";
  }
  std::vector<int> listed;
  for (const Entry& e : entries) listed.push_back(e.hero);
  GameObject::Destroy(plain->gameObject());
  Frames(1);

  for (int hero : listed) {
    StickmanCtrl* r = spawn(hero);
    ASSERT_TRUE(r);
    int on = 0;
    GameObject* shown = nullptr;
    for (const Entry& e : records(r))
      if (e.fx->activeSelf()) {
        ++on;
        shown = e.fx;
        EXPECT_EQ(e.hero, hero) << e.fx->name() << " is on with hero " << hero;
      }
    ASSERT_EQ(on, 1) << "hero " << hero;
    // Particles are simulated by the render system, absent here: run them by hand.
    for (ParticleSystem* p : shown->GetComponentsInChildren<ParticleSystem>()) {
      for (int i = 0; i < 30; ++i) p->Simulate(kFrame);
      EXPECT_GT(p->particleCount(), 0) << p->gameObject()->name();
    }
    for (SpriteRenderer* sprite : shown->GetComponentsInChildren<SpriteRenderer>())
      if (!sprite->image().empty()) {
        EXPECT_TRUE(Assets::Load<VectorSprite>("sprites/" + sprite->image() + ".json")) << sprite->image();
      }
    GameObject::Destroy(r->gameObject());
    Frames(1);
  }
  // The runner says it has no respawn point here (no level around it); the
  // effects themselves load without a word.
  for (const auto& line : log.lines())
    if (line.text.rfind("StickmanCtrl on ", 0) != 0) {
      EXPECT_EQ(line.level, LogLevel::Info) << line.text;
    }
}
