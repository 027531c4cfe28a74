// Crossfades between animations: short into quick actions, longer out of
// them, none where the game moves the runner itself as the animation ends.
#include "Figure.h"

namespace figure {

namespace {

void Pairs(Json& pairs, const std::vector<std::string>& from, const std::vector<std::string>& to, double seconds) {
  for (const std::string& f : from)
    for (const std::string& t : to)
      if (f != t) pairs.push_back({{"from", f}, {"to", t}, {"duration", seconds}});
}

}  // namespace

Json MixTable() {
  const std::vector<std::string> idles = {"Idle1", "Idle2", "Idle3"};
  const std::vector<std::string> runs = {"Run", "Run_ice", "Careful_walk", "Push"};
  const std::vector<std::string> jumps = {"Jump1", "Jump2", "Jump3", "Jump4"};
  const std::vector<std::string> falls = {"Fall1", "Fall2", "Fall3"};
  const std::vector<std::string> lands = {"Land1", "Land2", "Land3", "Unbalance"};
  const std::vector<std::string> wins = {"Win1", "Win2", "Win3"};
  const std::string m = "Menu Movement/";
  const std::vector<std::string> walks = {m + "Walk", m + "Walk2", m + "Walk3", m + "Walk4"};
  std::vector<std::string> menuFlourishes;
  for (int i = 2; i <= 7; ++i) menuFlourishes.push_back(m + "Idle" + std::to_string(i));

  Json pairs = Json::array();
  Pairs(pairs, idles, runs, 0.1);
  Pairs(pairs, runs, runs, 0.12);
  Pairs(pairs, runs, {"Idle1"}, 0.2);
  // A jump springs at once; the air poses blend slowly; a landing hits at once.
  Pairs(pairs, idles, jumps, 0.06);
  Pairs(pairs, runs, jumps, 0.06);
  Pairs(pairs, lands, jumps, 0.06);
  Pairs(pairs, jumps, falls, 0.3);
  Pairs(pairs, jumps, jumps, 0.2);
  Pairs(pairs, falls, falls, 0.25);
  Pairs(pairs, falls, lands, 0.04);
  Pairs(pairs, jumps, lands, 0.04);
  Pairs(pairs, lands, {"Idle1"}, 0.25);
  Pairs(pairs, lands, runs, 0.12);
  Pairs(pairs, wins, idles, 0.3);
  Pairs(pairs, {"Set_free"}, wins, 0.2);
  Pairs(pairs, {"Climb_up"}, {"Jump1"}, 0.1);
  Pairs(pairs, {"Hanging"}, {"Climb"}, 0.15);
  // The game lifts the runner 1.8 onto the candle as Climb completes.
  Pairs(pairs, {"Climb"}, {"Idle1"}, 0);
  // A respawn starts from nothing (the runner grows in from scale 0).
  Pairs(pairs, {"Fall Die", "Die", "Lose"}, {"Jump1", "Jump2", "Jump3"}, 0);
  Pairs(pairs, walks, {m + "Idle1"}, 0.3);
  Pairs(pairs, {m + "Idle1"}, walks, 0.25);
  Pairs(pairs, {m + "Idle1"}, menuFlourishes, 0.25);
  Pairs(pairs, menuFlourishes, {m + "Idle1"}, 0.3);
  Pairs(pairs, walks, {m + "Run"}, 0.2);
  Pairs(pairs, {m + "Run", m + "Idle1"}, {m + "Jump_In_MineCraft"}, 0.12);
  return {{"default", 0.15}, {"pairs", pairs}};
}

}  // namespace figure
