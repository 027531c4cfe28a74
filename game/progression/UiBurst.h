// UiBurst: a firework of confetti drawn in a user-interface canvas, for
// panels that cover the world (a world particle effect would be hidden under
// them). Play() throws `_count` pieces out from the object's pivot; they fall,
// spin and fade over `_lifetime` seconds of real time, so a burst plays while
// the game is paused too.
#pragma once

#include <vector>

#include "platform/runtime/behaviour.h"
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"
#include "platform/runtime/ui/Image.h"

template <class C>
class ClassBuilder;

class UiBurst : public Behaviour {
 public:
  static void Reflect(ClassBuilder<UiBurst>& b);

  void Play();
  void Update() override;
  bool isPlaying() const { return _age < _lifetime && !_pieces.empty(); }

 private:
  struct Piece {
    Ref<Image> image;
    Vector2 velocity{0, 0};
    float spin = 0;
  };

  int _count = 48;
  float _lifetime = 1.4f;
  Vector2 _speed{500, 1300};  // canvas units a second, from and to
  float _gravity = 1600;
  float _size = 22;
  std::vector<Color> _palette{Color(1, 0.79f, 0.16f, 1), Color(1, 0.35f, 0.37f, 1), Color(0.18f, 0.77f, 0.71f, 1),
                              Color(0.61f, 0.36f, 0.9f, 1), Color(1, 1, 1, 1)};
  std::vector<Piece> _pieces;
  float _age = 0;
};
