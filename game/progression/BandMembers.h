// The four members of the menu band. The pianist (red) and the drummer
// (yellow) grow over five steps: the first two dress their stage (their
// upgrade animator), the last three bring in and play their instrument. Each
// guitarist (cyan, green) joins in one advert. A member that plays stays a
// player and goes on from one idle to the next for ever.
#pragma once

#include <array>
#include <string>

#include "game/progression/StickmanMenu.h"

template <class C>
class ClassBuilder;

// What tells one member from another: its store key, its animations, its
// jingles and its name in the "unlock_band" event.
struct BandMemberLooks {
  const char* key;    // steps bought, in the store
  const char* color;  // "color" of "unlock_band"
  std::array<const char*, 3> unlockAnims;  // steps 3, 4, 5 (guitars: the first only)
  std::array<const char*, 2> playerIdles;  // steps 3 and 4 (five-step members)
  const char* idlePrefix;                  // then idlePrefix + a number from idleFrom to idleTo
  int idleFrom, idleTo;
  int fxStep4, fxStep5;  // jingles (guitars: fxStep4 on joining)
};

// Red and yellow: five steps, each paid as its Unlock says.
class SteppedUpgrade : public StickmanMenu {
 public:
  static constexpr int kPlayerStep = 3;

  explicit SteppedUpgrade(const BandMemberLooks& looks) : _looks(looks) {}
  static void Reflect(ClassBuilder<SteppedUpgrade>& b);

  void Start() override;
  void OnClickUpgrade() override;
  void ShowHint() override;

  // The upgrade animator's rest state for the step bought; from step 3 on the
  // figure plays.
  void OnPlayIdleAnim();
  // What a step just bought shows: animator state, animation, jingle; then
  // the step is stored and the button priced for the next one.
  void OnPlayOpenAnim();
  // Plays `anim` once (after clearing the tracks once, when an upgrade
  // animation has played), then the next idle, chosen afresh each time.
  void OnPlayAnim(const std::string& anim);

  const BandMemberLooks& looks() const { return _looks; }

 protected:
  std::string NextPlayerIdle() override;

 private:
  void Bought();

  const BandMemberLooks& _looks;
};

// Cyan and green: one step, always one rewarded advert.
class GuitarUpgrade : public StickmanMenu {
 public:
  explicit GuitarUpgrade(const BandMemberLooks& looks) : _looks(looks) {}
  static void Reflect(ClassBuilder<GuitarUpgrade>& b);

  void Start() override;
  void OnClickUpgrade() override;
  void ShowHint() override;
  void OnPlayAnim(const std::string& anim);

  const BandMemberLooks& looks() const { return _looks; }

 protected:
  std::string NextPlayerIdle() override;

 private:
  void Joined();

  const BandMemberLooks& _looks;
};

class RedUpgrade : public SteppedUpgrade {
 public:
  RedUpgrade();
  static void Reflect(ClassBuilder<RedUpgrade>& b);
};

class YellowUpgrade : public SteppedUpgrade {
 public:
  YellowUpgrade();
  static void Reflect(ClassBuilder<YellowUpgrade>& b);
};

class CyanUpgrade : public GuitarUpgrade {
 public:
  CyanUpgrade();
  static void Reflect(ClassBuilder<CyanUpgrade>& b);
};

class GreenUpgrade : public GuitarUpgrade {
 public:
  GreenUpgrade();
  static void Reflect(ClassBuilder<GreenUpgrade>& b);
};
