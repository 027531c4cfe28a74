// The menu band: a pianist, a drummer and two guitarists. Each upgrade
// animation brings the instrument in; the idles play it and follow one
// another, so every idle starts and ends in the same playing pose.
#include "Figure.h"
#include "Moves.h"

namespace figure {

namespace {

using E = Ease;
// Poses the figure at each instrument and strings the poses together into finished animations.
// Small functions build a Body for a seat or stance, others place the hands on keys, drums or
// strings, and PianoRun, DrumBeat and Strums repeat that on a beat. An animation shows its slots
// at time 0 and then appends its keys forward in time, because Anim::ToJson throws on a key out of
// order. BandAnimations collects the animations into one list.
constexpr double kBeat = 0.25;

// ---- piano ----------------------------------------------------------------
const std::string kPiano = "Piano/";
constexpr double kKeysY = 0.8;  // wrists just over the keys

// The seated pose under the piano keys of this section. The hip drops 0.36 while both feet are
// given as points at ground height, so a change of lean does not ask the feet to move.
Body AtPiano(double lean = 10) {
  return Body().Hip(-0.08, -0.36).FootF(0.3, rig::kGround).FootB(0.16, rig::kGround).Lean(lean).Nod(8);
}
// Hands on the keys: `lo` and `hi` run along the keyboard (0 near, 1 far),
// `up` lifts each hand off the keys.
Body Keys(Body b, double back, double front, double upBack = 0, double upFront = 0) {
  // A position of 0 to 1 maps to x 0.22 to 0.40, so the rest pose at 0.3 and 0.7 puts the wrists
  // at x 0.274 and 0.346. Values outside 0 to 1 are not clamped.
  return b.HandB(0.22 + 0.18 * back, kKeysY + upBack).HandF(0.22 + 0.18 * front, kKeysY + upFront);
}
Body PianoRest() { return Keys(AtPiano(), 0.3, 0.7); }

void ShowPiano(Anim& a) {
  a.Show("propBack", 0, "bench");
  a.Show("instrument", 0, "piano");
  a.Show("instrumentDeco", 0, "pianoKeys");
  a.Show("instrumentTop", 0, "metronome");
  a.Show("eye", 0, "eye");
}

// Hands taking turns on the keys, `beat` seconds apart, from `from` to `to`.
void PianoRun(Anim& a, double from, double to, double beat, double lean, double sway, double reach) {
  // Times come from i * beat rather than a running sum, so rounding errors do not pile up. The
  // small tolerance keeps a beat that lands on `to` out of the run, which leaves that moment free
  // for the caller's next key.
  for (int i = 0; from + i * beat < to - 1e-6; ++i) {
    const double t = from + i * beat;
    // One sine drives lean, nod and both hands, so they drift together without repeating every few
    // beats. At i = 0 it is 0 and the run starts from the plain pose.
    const double s = std::sin(i * 0.9);
    const bool backHand = i % 2 == 0;
    Body b = AtPiano(lean + sway * s).Nod(8 + 6 * s);
    // The hands move towards each other as s rises, the front one half as far. With reach 0.35 and
    // s near 1 the back hand is at 0.65 and the front at 0.525, so they cross slightly. Only the
    // hand whose turn it is lifts by 0.05.
    a.Key(t, Keys(b, 0.3 + reach * s, 0.7 - reach * s * 0.5, backHand ? 0.05 : 0, backHand ? 0 : 0.05),
          E::InOutSine);
  }
}

Anim PianoUnlock1() {
  Anim a(kPiano + "Piano_unlock1", 2.4);
  ShowPiano(a);
  // The prop grows from nothing during the first 0.45 seconds. OutBack carries it a little past
  // its target before it settles.
  a.Key(0, Stand().PropScale(0), E::OutBack);
  a.Key(0.45, Stand().Lean(-4).Nod(-10).ArmF(120, 20).ArmB(100, 20), E::InOutSine);
  a.Key(0.85, Body(AtPiano()).ArmF(40, 60).ArmB(30, 60), E::InOutSine);
  // Beats fall at 1.1, 1.35, 1.6, 1.85 and 2.1, which leaves 0.3 seconds to settle into the rest
  // pose at 2.4.
  PianoRun(a, 1.1, 2.2, kBeat, 10, 3, 0.2);
  a.Key(2.4, PianoRest());
  return a;
}

Anim PianoUnlock2() {
  // Big chords: hands high, then down hard, three times.
  Anim a(kPiano + "Piano_unlock2", 2.2);
  ShowPiano(a);
  a.Key(0, PianoRest(), E::InOutSine);
  for (int i = 0; i < 3; ++i) {
    const double t = 0.25 + i * 0.6;
    // The ease belongs to the key it leaves, so InCubic here shapes the fall: slow at the top,
    // fastest as the hands hit the keys 0.25 seconds later. The lifts are at 0.25, 0.85 and 1.45,
    // the chords at 0.5, 1.1 and 1.7.
    a.Key(t, Body(AtPiano(-6)).Nod(-14).ArmF(150, 30).ArmB(135, 30), E::InCubic);
    a.Key(t + 0.25, Keys(AtPiano(18).Nod(24), 0.2, 0.8), E::OutQuad);
  }
  a.Key(2.2, PianoRest());
  return a;
}

Anim PianoUnlock3() {
  // A sweep along the keys, a bow from the bench, a final chord.
  Anim a(kPiano + "Piano_unlock3", 2.8);
  ShowPiano(a);
  a.Key(0, PianoRest(), E::InOutSine);
  // Both hands gather at the near end, x 0.22. By the next key the front hand has run the full
  // width to x 0.40 while the back hand follows only to 0.274.
  a.Key(0.3, Keys(AtPiano(4), 0.0, 0.0, 0.02, 0.0), E::InOutQuad);
  a.Key(0.8, Keys(AtPiano(16).Nod(16), 0.3, 1.0, 0.06, 0.0), E::InOutSine);
  // The hip goes up from -0.36 to -0.30 here, a small rise off the bench before the bow at lean
  // 55.
  a.Key(1.2, Body(AtPiano(-4)).Hip(-0.06, -0.3).Nod(-16).ArmF(150, 20).ArmB(-30, 20), E::InOutSine);
  a.Key(1.7, Body(AtPiano(55)).Hip(-0.06, -0.32).Nod(30).ArmF(60, 70).ArmB(-40, 20), E::InOutSine);
  a.Key(2.2, Body(AtPiano(-8)).Nod(-10).ArmF(150, 30).ArmB(140, 30), E::InCubic);
  a.Key(2.45, Keys(AtPiano(16).Nod(20), 0.1, 0.9), E::InOutSine);
  a.Key(2.8, PianoRest());
  return a;
}

// `n` becomes part of the animation's name, so each call needs a number that no other piano idle
// uses, including 3 and 4, which have functions of their own.
Anim PianoIdle(int n, double beat, double lean, double sway, double reach) {
  Anim a(kPiano + "Piano_idle" + std::to_string(n), 2.0);
  ShowPiano(a);
  a.Key(0, PianoRest(), E::InOutSine);
  // The run starts one beat after the opening rest key and stops half a beat before the end, so no
  // beat lands on the closing key. With a beat of 0.25 the keys run from 0.25 to 1.75, seven in
  // all.
  PianoRun(a, beat, 2.0 - beat * 0.5, beat, lean, sway, reach);
  a.Key(2.0, PianoRest());
  return a;
}

Anim PianoIdle3() {
  // Crossing hands: the back hand reaches over to the far keys.
  Anim a(kPiano + "Piano_idle3", 2.0);
  ShowPiano(a);
  a.Key(0, PianoRest(), E::InOutSine);
  for (int i = 0; i < 6; ++i) {
    const bool over = i % 2 == 0;
    // On even steps the back hand lies on the far keys at x 0.40, past the front hand at x 0.301,
    // which lifts by 0.04 to let it through. On odd steps the back hand returns to x 0.274, raised
    // by 0.06.
    a.Key(0.25 + i * 0.25, Keys(AtPiano(over ? 14 : 9).Nod(over ? 14 : 6), over ? 1.0 : 0.3, 0.45,
                                over ? 0.0 : 0.06, over ? 0.04 : 0.0),
          E::InOutSine);
  }
  a.Key(2.0, PianoRest());
  return a;
}

Anim PianoIdle4() {
  // Plays with one hand and waves to the crowd with the other.
  Anim a(kPiano + "Piano_idle4", 2.0);
  ShowPiano(a);
  a.Key(0, PianoRest(), E::InOutSine);
  for (int i = 0; i < 6; ++i) {
    Body b = AtPiano(4).Nod(-8);
    // The playing hand is placed by point and the waving arm by angles. The hand steps through x
    // 0.22, 0.27 and 0.32 while its height alternates, so the same position and height do not
    // recur within the six keys.
    b.HandB(0.22 + 0.05 * (i % 3), kKeysY + (i % 2 ? 0.05 : 0)).ArmF(i % 2 ? 150 : 165, i % 2 ? 20 : 45);
    a.Key(0.25 + i * 0.25, b, E::InOutSine);
  }
  a.Key(2.0, PianoRest());
  return a;
}

// ---- drums ----------------------------------------------------------------
const std::string kDrum = "Drum/";

// The drummer sits as low as the pianist but further back and with the feet closer in. DrumBeat
// replaces the front foot's point on even hits.
Body AtDrums(double lean = 8) {
  return Body().Hip(-0.12, -0.36).FootF(0.22, rig::kGround).FootB(0.04, rig::kGround).Lean(lean).Nod(6);
}
// Stick hands: 0 rests over the snare, 1 is raised; `crash` reaches for the cymbal.
Body Sticks(Body b, double back, double front, bool crash = false) {
  // Raising a stick by 1 lifts the hand 0.16 and moves it 0.02 forward. A crash gives the front
  // hand a fixed point instead, so `front` then has no effect.
  b.HandB(0.1 + 0.02 * back, 0.72 + 0.16 * back);
  if (crash) b.HandF(0.36, 1.0);
  else b.HandF(0.16 + 0.02 * front, 0.74 + 0.16 * front);
  return b;
}
Body DrumRest() { return Sticks(AtDrums(), 0.3, 0.3); }

void ShowDrums(Anim& a) {
  a.Show("propBack", 0, "stool");
  a.Show("instrument", 0, "bassDrum");
  a.Show("instrumentDeco", 0, "snare");
  a.Show("instrumentTop", 0, "cymbal");
  a.Show("handFrontItem", 0, "drumstick");
  a.Show("handBackItem", 0, "drumstick");
  a.Show("eye", 0, "eye");
}

// A beat: hands alternating on the snare, a crash every `crashEvery` hits,
// the kick foot tapping on the beat.
void DrumBeat(Anim& a, double from, double to, double beat, double lean, int crashEvery, double nod) {
  // As in PianoRun, `to` itself is left out. Runs can therefore be joined end to end, as in
  // Drum_unlock2, where one stops at 1.0 and the next starts there without a doubled key.
  for (int i = 0; from + i * beat < to - 1e-6; ++i) {
    const double t = from + i * beat;
    const bool down = i % 2 == 0;
    // A `crashEvery` of 0 means no crashes, and testing it first also avoids a modulo by zero.
    // With 4, the crashes fall on i = 3, 7 and so on.
    const bool crash = crashEvery > 0 && i % crashEvery == crashEvery - 1;
    // On even hits the back stick is down and the front one raised, with the body leaning 3
    // further in; odd hits swap the sticks and lean 2 back. The nod returns by only half its
    // depth.
    Body b = Sticks(AtDrums(lean + (down ? 3 : -2)).Nod(6 + (down ? nod : -nod * 0.5)), down ? 0 : 1,
                    down ? 1 : 0, crash);
    if (down) b.FootF(0.22, rig::kGround + 0.02);
    a.Key(t, b, down ? E::OutQuad : E::InQuad);
  }
}

Anim DrumUnlock1() {
  Anim a(kDrum + "Drum_unlock1", 2.4);
  ShowDrums(a);
  a.Key(0, Stand().PropScale(0), E::OutBack);
  a.Key(0.45, Stand().Lean(-4).Nod(-10).ArmF(140, 30).ArmB(120, 30), E::InOutSine);
  a.Key(0.85, Sticks(AtDrums(), 1, 1), E::InOutSine);
  DrumBeat(a, 1.05, 2.2, kBeat, 8, 4, 4);
  a.Key(2.4, DrumRest());
  return a;
}

Anim DrumUnlock2() {
  // A roll that speeds up into a crash.
  Anim a(kDrum + "Drum_unlock2", 2.2);
  ShowDrums(a);
  a.Key(0, DrumRest(), E::InOutSine);
  DrumBeat(a, 0.2, 1.0, 0.2, 10, 0, 4);
  // The beat halves from 0.2 to 0.1, and the last hit is at 1.5. That leaves 0.2 seconds to wind
  // up for the crash at 1.7.
  DrumBeat(a, 1.0, 1.6, 0.1, 14, 0, 6);
  a.Key(1.7, Sticks(AtDrums(4).Nod(-12), 1, 0, true), E::OutBack);
  a.Key(2.2, DrumRest());
  return a;
}

Anim DrumUnlock3() {
  // Sticks twirled overhead between fills.
  Anim a(kDrum + "Drum_unlock3", 2.6);
  ShowDrums(a);
  a.Key(0, DrumRest(), E::InOutSine);
  DrumBeat(a, 0.2, 0.9, 0.125, 10, 3, 5);
  a.Key(1.0, Body(AtDrums(-8)).Nod(-16).ArmF(170, 20).ArmB(150, 20), E::InOutSine);
  a.Key(1.25, Body(AtDrums(-8)).Nod(-16).ArmF(160, 60).ArmB(140, 60), E::InOutSine);
  a.Key(1.5, Body(AtDrums(-8)).Nod(-16).ArmF(170, 20).ArmB(150, 20), E::InQuad);
  // With a crash every 2 hits, the crashes are on i = 1, 3 and 5, at 1.775, 2.025 and 2.275. The
  // earlier fill crashes on every third hit.
  DrumBeat(a, 1.65, 2.4, 0.125, 12, 2, 6);
  a.Key(2.6, DrumRest());
  return a;
}

Anim DrumIdle(int n, double beat, double lean, int crashEvery, double nod) {
  Anim a(kDrum + "Drum_idle" + std::to_string(n), 2.0);
  ShowDrums(a);
  a.Key(0, DrumRest(), E::InOutSine);
  DrumBeat(a, beat, 2.0 - beat * 0.5, beat, lean, crashEvery, nod);
  a.Key(2.0, DrumRest());
  return a;
}

// ---- guitars --------------------------------------------------------------
// Fretting hand on the neck (`fret` 0 near the body, 1 near the head), picking
// hand over the strings (`strum` -1 to 1 across them).
Body OnGuitar(Body b, double strum, double fret = 0.4) {
  // Both hand points are worked out from the body as passed in, so lean, hip and guitar angle must
  // be final before this call. Changing them afterwards would leave the hands at points meant for
  // the old pose. A `fret` of 0.4 is 0.30 along the guitar.
  const V2 f = GuitarPoint(b, {0.22 + 0.2 * fret, 0.035});
  const V2 s = GuitarPoint(b, {0.0, 0.07 * strum});
  return b.HandB(f.x, f.y).HandF(s.x, s.y);
}

void ShowGuitar(Anim& a, const char* which) {
  a.Show("guitar", 0, which);
  a.Show("eye", 0, "eye");
}

// Strums down and up every `beat`, the body moved by `body(i)`.
template <class BodyAt>
void Strums(Anim& a, double from, double to, double beat, BodyAt body) {
  // The body for beat i is built first and the hands are fitted to it, so `body` may tilt the
  // guitar or jump freely. Odd beats strum to 1 and even beats to -1, which lets a callback
  // testing i % 2 move in step with the strum. The fret stays within 0.15 to 0.45.
  for (int i = 0; from + i * beat < to - 1e-6; ++i)
    a.Key(from + i * beat, OnGuitar(body(i), i % 2 ? 1.0 : -1.0, 0.3 + 0.15 * std::sin(i * 1.3)), E::InOutSine);
}

Body GuitarStand() { return Stand().Lean(4).Nod(10); }
Body GuitarRest() { return OnGuitar(GuitarStand(), 0); }

Anim GuitarUnlock(const std::string& name, const char* which, bool rock) {
  Anim a(name, 2.4);
  ShowGuitar(a, which);
  a.Key(0, Stand().GuitarScale(0), E::OutBack);
  a.Key(0.45, Stand().Lean(-4).Nod(-10).ArmF(150, 20).ArmB(130, 20), E::InOutSine);
  a.Key(0.8, GuitarRest(), E::InOutSine);
  // The rock version fits six strums between 1.0 and 1.75, the other four at the normal beat. A
  // strum at 1.9 is excluded, so the key at 2.0 follows cleanly.
  Strums(a, 1.0, 1.9, rock ? 0.15 : kBeat, [&](int i) {
    return rock ? Body(GuitarStand()).Nod(i % 2 ? 30 : 0).Lean(i % 2 ? 14 : 2) : GuitarStand().Nod(i % 2 ? 14 : 6);
  });
  // A strum of 1.2 deliberately swings past the usual -1 to 1 range, to 0.084 across the strings.
  a.Key(2.0, OnGuitar(GuitarStand().Lean(-8).Nod(-14), 1.2), E::OutQuad);
  // The last chord rings out, the picking hand thrown up.
  const Body ring = GuitarStand().Lean(-10).Nod(-16);
  // The point 0.42 along the neck equals a fret of 1 in OnGuitar. It is set directly because
  // OnGuitar would also put the picking hand back on the strings.
  const V2 chord = GuitarPoint(ring, {0.42, 0.035});
  a.Key(2.15, Body(ring).ArmF(165, 10).HandB(chord.x, chord.y), E::InOutSine);
  a.Key(2.4, GuitarRest());
  return a;
}

Anim GuitarIdle(const std::string& name, const char* which, double beat, std::function<Body(int)> body) {
  Anim a(name, 2.0);
  ShowGuitar(a, which);
  a.Key(0, GuitarRest(), E::InOutSine);
  Strums(a, beat, 2.0 - beat * 0.5, beat, body);
  a.Key(2.0, GuitarRest());
  return a;
}

std::vector<Anim> Guitars() {
  const std::string p1 = "Guitar_player1/", p2 = "Guitar_player2/";
  std::vector<Anim> v;
  v.push_back(GuitarUnlock(p1 + "Guitar_unlock1", "acoustic", false));
  // Player 1: easy-going.
  v.push_back(GuitarIdle(p1 + "Guitar_idle1", "acoustic", kBeat, [](int i) {
    Body b = GuitarStand();
    if (i % 2) b.FootF(0.03, rig::kGround + 0.05);
    return b;
  }));
  v.push_back(GuitarIdle(p1 + "Guitar_idle2", "acoustic", kBeat, [](int i) { return GuitarStand().Nod(i % 2 ? 22 : 4); }));
  v.push_back(GuitarIdle(p1 + "Guitar_idle3", "acoustic", 0.2, [](int i) {
    return Body().Hip(-0.03, -0.02).Plant().Lean(i % 2 ? -10 : -6).Nod(-6);
  }));
  // Strums calls OnGuitar after this pose is built, so the hands follow the bobbing hip and the
  // guitar angle of 22.
  v.push_back(GuitarIdle(p1 + "Guitar_idle4", "acoustic", kBeat, [](int i) {
    return Body().Hip(0, i % 2 ? -0.08 : -0.02).Plant().Lean(6).Nod(8).Guitar(22);
  }));
  v.push_back(GuitarIdle(p1 + "Guitar_idle5", "acoustic", kBeat, [](int i) {
    Body b = GuitarStand();
    // With seven beats from 0.25 to 1.75, this picks i = 1 and 5, giving hops at 0.5 and 1.5.
    if (i % 4 == 1) b.Move(0, 0.16).LegF(20, 40).LegB(-10, 40);
    return b;
  }));
  v.push_back(GuitarUnlock(p2 + "Guitar_unlock2", "electric", true));
  // Player 2: a rocker.
  v.push_back(GuitarIdle(p2 + "Guitar_idle6", "electric", 0.125, [](int i) {
    return GuitarStand().Lean(i % 2 ? 18 : 4).Nod(i % 2 ? 40 : -4);
  }));
  v.push_back(GuitarIdle(p2 + "Guitar_idle7", "electric", 0.2, [](int i) {
    return Body().Hip(0, -0.04).Stance(-0.2, 0.16).Lean(-16).Nod(-24).Guitar(38 + (i % 2 ? 4 : 0));
  }));
  v.push_back(GuitarIdle(p2 + "Guitar_idle8", "electric", 0.2, [](int i) {
    return Body().Hip(-0.06, -0.36).FootF(0.3, rig::kGround).FootB(-0.42, 0.07).Lean(-12).Nod(-16 + (i % 2 ? 8 : 0));
  }));
  v.push_back(GuitarIdle(p2 + "Guitar_idle9", "electric", kBeat, [](int i) {
    Body b = GuitarStand().Lean(8);
    // The leap on i = 1 and 5 is followed at once by a crouch on i = 2 and 6, so each jump has a
    // landing 0.25 seconds later.
    if (i % 4 == 1) b.Move(0, 0.3).LegF(70, 10).LegB(-40, 70).Nod(-10);
    if (i % 4 == 2) b.Hip(0, -0.12).Plant();
    return b;
  }));
  {
    // Windmill: the picking arm swings full circles, then digs into the strings.
    Anim a(p2 + "Guitar_idle10", 2.0);
    ShowGuitar(a, "electric");
    a.Key(0, GuitarRest(), E::InOutSine);
    for (int i = 0; i < 2; ++i) {
      const double t = 0.2 + i * 0.8;
      const Body s = GuitarStand().Lean(-6).Nod(-12);
      const V2 f = GuitarPoint(s, {0.34, 0.035});
      // The arm goes round in quarter turns with linear eases, so it does not slow at each key.
      // The first two quarters take 0.15 seconds and the last 0.1. The fretting hand keeps one
      // point because all four keys share the body `s`.
      a.Key(t, Body(s).ArmF(90, 10).HandB(f.x, f.y), E::Linear);
      a.Key(t + 0.15, Body(s).ArmF(180, 10).HandB(f.x, f.y), E::Linear);
      a.Key(t + 0.3, Body(s).ArmF(270, 10).HandB(f.x, f.y), E::Linear);
      a.Key(t + 0.4, Body(s).ArmF(360, 10).HandB(f.x, f.y), E::InQuad);
      a.Key(t + 0.55, OnGuitar(GuitarStand().Lean(16).Nod(26), 1.0), E::InOutSine);
    }
    a.Key(2.0, GuitarRest());
    v.push_back(a);
  }
  return v;
}

}  // namespace

std::vector<Anim> BandAnimations() {
  // The shared idle functions supply the regular variants, and idles 3 and 4 of the piano come
  // from their own functions. List order carries through to the animation gallery's cells.
  std::vector<Anim> v = {PianoUnlock1(), PianoUnlock2(), PianoUnlock3(),
                         PianoIdle(1, kBeat, 10, 3, 0.15), PianoIdle(2, 0.125, 12, 5, 0.25),
                         PianoIdle3(), PianoIdle4(), PianoIdle(5, 0.2, 16, 8, 0.35),
                         DrumUnlock1(), DrumUnlock2(), DrumUnlock3(),
                         DrumIdle(1, kBeat, 8, 4, 3), DrumIdle(2, 0.2, 10, 4, 5), DrumIdle(3, 0.125, 10, 8, 4),
                         DrumIdle(4, 0.25, 6, 2, 8), DrumIdle(5, 0.1, 12, 6, 5)};
  // Guitars returns a temporary list that lives until the loop ends, so its animations can be
  // moved out instead of copied.
  for (Anim& a : Guitars()) v.push_back(std::move(a));
  return v;
}

}  // namespace figure
