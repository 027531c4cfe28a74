/*
 * Throws a burst of small images outward and moves them by hand each frame. Play fills the pool up
 * to `_count`, gives every living piece a fresh direction, spin, colour and size, and sets `_age`
 * to 0; Update then advances them until `_age` reaches `_lifetime` and hides them. Calling Play
 * during a burst restarts the same pieces from the centre.
 */
#include "game/progression/UiBurst.h"

#include <cmath>

#include "platform/runtime/gameobject.h"
#include "platform/runtime/random.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/time.h"
#include "platform/runtime/ui/RectTransform.h"

void UiBurst::Reflect(ClassBuilder<UiBurst>& b) {
  b.Field("_count", &UiBurst::_count)
      .Field("_lifetime", &UiBurst::_lifetime)
      .Field("_speed", &UiBurst::_speed)
      .Field("_gravity", &UiBurst::_gravity)
      .Field("_size", &UiBurst::_size)
      .Field("_palette", &UiBurst::_palette)
      .Operation("Play", &UiBurst::Play);
}

void UiBurst::Play() {
  // The pieces are made once and thrown again by every later burst.
  while (static_cast<int>(_pieces.size()) < _count) {
    GameObject* go = GameObject::Create("Piece", transform());
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    Image* img = go->AddComponent<Image>();
    // The confetti must not catch presses meant for the panel beneath it.
    img->SetRaycastTarget(false);
    _pieces.push_back(Piece{Ref<Image>(img)});
  }
  for (size_t i = 0; i < _pieces.size(); ++i) {
    Piece& p = _pieces[i];
    Image* img = p.image.get();
    if (!img) continue;
    const float angle = Random::Range(0.0f, 6.2831853f);
    const float speed = Random::Range(_speed.x, _speed.y);
    // Flattens the circle of directions and lifts it: at speed 1000 a piece aimed straight up
    // starts at 800 + 350 = 1150, one aimed straight down at -800 + 350 = -450.
    p.velocity = Vector2(std::cos(angle) * speed, std::sin(angle) * speed * 0.8f + 350.0f);
    p.spin = Random::Range(-540.0f, 540.0f);
    img->SetShape(i % 3 == 0 ? ImageShape::Ellipse : ImageShape::Box);
    // Setting the whole colour also undoes the alpha that the last burst faded out.
    img->SetColor(_palette.empty() ? Color::White() : _palette[i % _palette.size()]);
    const float s = _size * Random::Range(0.6f, 1.2f);
    if (RectTransform* rt = img->gameObject()->GetComponent<RectTransform>()) {
      rt->SetAnchoredPosition({0, 0});
      rt->SetSizeDelta({s, s * (i % 3 == 0 ? 1.0f : 0.55f)});
    }
    img->transform()->SetLocalEulerAngles({0, 0, 0});
    img->gameObject()->SetActive(true);
  }
  _age = 0;
}

void UiBurst::Update() {
  if (_pieces.empty() || _age >= _lifetime) return;
  const float dt = Time::unscaledDeltaTime();
  _age += dt;
  const float fade = std::fmax(0.0f, 1.0f - _age / _lifetime);
  for (Piece& p : _pieces) {
    Image* img = p.image.get();
    if (!img) continue;
    // The frame that crosses the lifetime hides the pieces; later frames stop at the test at the
    // top.
    if (_age >= _lifetime) {
      img->gameObject()->SetActive(false);
      continue;
    }
    p.velocity.y -= _gravity * dt;
    // Exponential drag depends on elapsed time, not on the number of frames.
    p.velocity *= std::exp(-1.5f * dt);
    if (RectTransform* rt = img->gameObject()->GetComponent<RectTransform>())
      rt->SetAnchoredPosition(rt->anchoredPosition() + p.velocity * dt);
    Vector3 e = img->transform()->localEulerAngles();
    img->transform()->SetLocalEulerAngles({0, 0, e.z + p.spin * dt});
    Color c = img->color();
    // Alpha falls in a straight line, 0.5 at 0.7 s of 1.4, and replaces whatever alpha the palette
    // gave.
    c.a = fade;
    img->SetColor(c);
  }
}
