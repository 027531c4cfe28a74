// A tiny world with a headless 320 × 180 display, a render system and a main
// camera of orthographic size 5 (18 pixels per world unit), for render tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "platform/runtime.h"
#include "platform/runtime/render.h"

// The bytes of a display's last frame.
inline std::vector<uint8_t> LastFrameBytes(Display& display) {
  SDL_Surface* s = display.lastFrame();
  const uint8_t* p = static_cast<const uint8_t*>(s->pixels);
  return std::vector<uint8_t>(p, p + s->pitch * s->h);
}

class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;

  RenderFixture() {
    world.ResetActiveScene("RenderTest");
    cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    camera = cameraObject->AddComponent<Camera>();
    camera->SetBackgroundColor(Color::Black());
  }

  // A box sprite of one colour.
  SpriteRenderer* AddBox(const char* name, Vector2 position, Vector2 size, Color color) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition({position.x, position.y, 0});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetShape(SpriteShape::Box);
    r->SetSize(size);
    r->SetFillColor(color);
    return r;
  }

  void Frame(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Tick(1.0f / 60.0f);
  }

  // 0xRRGGBB of a pixel of the last frame.
  uint32_t Rgb(int x, int y) { return display->ReadPixel(x, y).value_or(0xdeadbeef) & 0xffffffu; }
  // The pixel under a world point.
  uint32_t RgbAt(Vector2 world) {
    Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
    return Rgb(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
  }
  std::vector<uint8_t> FrameBytes() { return LastFrameBytes(*display); }

  World world;
  std::unique_ptr<Display> display = Display::CreateHeadless(kWidth, kHeight);
  RenderSystem render{world, *display};
  GameObject* cameraObject = nullptr;
  Camera* camera = nullptr;
};
