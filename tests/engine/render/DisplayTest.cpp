#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/Shapes.h"

TEST(DisplaySize, ParsesWidthByHeight) {
  struct Case {
    const char* text;
    bool ok;
    int w, h;
  } cases[] = {
      {"1280x720", true, 1280, 720}, {"640X360", true, 640, 360}, {"1920x1080", true, 1920, 1080},
      {"1280", false, 0, 0},         {"x720", false, 0, 0},       {"12a0x720", false, 0, 0},
      {"-5x10", false, 0, 0},        {"0x0", false, 0, 0},        {"1280x720x3", false, 0, 0},
      {"", false, 0, 0},             {"1280x", false, 0, 0},      {"99999x720", false, 0, 0},
  };
  for (const Case& c : cases) {
    int w = 1, h = 2;
    EXPECT_EQ(ParseDisplaySize(c.text, w, h), c.ok) << c.text;
    EXPECT_EQ(w, c.ok ? c.w : 1) << c.text;
    EXPECT_EQ(h, c.ok ? c.h : 2) << c.text;
  }
}

TEST(DisplayCreate, FallsBackToHeadlessWithoutADisplay) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  std::vector<std::string> lines;
  Debug::SetQuiet(true);
  int sink = Debug::AddSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
  Display::Options options;
  options.width = 200;
  options.height = 100;
  auto d = Display::Create(options);
  options.headless = true;
  auto quiet = Display::Create(options);
  Debug::RemoveSink(sink);
  Debug::SetQuiet(false);
  EXPECT_TRUE(d->headless());
  EXPECT_EQ(d->width(), 200);
  EXPECT_EQ(d->height(), 100);
  ASSERT_EQ(lines.size(), 1u);  // asking for headless is not news
  EXPECT_EQ(lines[0], "no display: running headless");
}

TEST(DisplayEvents, ReportsPauseOncePerChangeAndTogglesOnTheKeys) {
  auto d = Display::CreateHeadless(64, 64);
  std::vector<bool> reports;
  d->SetPauseCallback([&](bool paused) { reports.push_back(paused); });
  auto window = [&](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return d->HandleEvent(e);
  };
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  window(SDL_WINDOWEVENT_MINIMIZED);
  window(SDL_WINDOWEVENT_RESTORED);      // still not focused: still paused
  window(SDL_WINDOWEVENT_FOCUS_GAINED);  // now back
  window(SDL_WINDOWEVENT_MINIMIZED);
  window(SDL_WINDOWEVENT_RESTORED);
  EXPECT_EQ(reports, (std::vector<bool>{true, false, true, false}));

  auto key = [&](SDL_Keycode sym, Uint16 mod, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return d->HandleEvent(e);
  };
  EXPECT_TRUE(key(SDLK_F11, KMOD_NONE));
  EXPECT_TRUE(key(SDLK_RETURN, KMOD_LALT));
  EXPECT_FALSE(key(SDLK_RETURN, KMOD_NONE));
  EXPECT_FALSE(key(SDLK_F11, KMOD_NONE, 1));  // a held key toggles once
  EXPECT_FALSE(key(SDLK_SPACE, KMOD_NONE));
}

// Threads gather parts of a list and draw bands of rows. Here the list is a
// row of translucent boxes fading in from left to right, each a command of
// its own and each joining the polygon of the boxes before it (they share
// an edge and the fade), so every part boundary falls inside one polygon;
// then textured, additive and replacing commands. Any number of threads
// leaves the bytes of one, and every pixel of the row is blended once.
TEST(DisplayThreads, PartsAndBandsGiveTheBytesOfOneThread) {
  constexpr int kW = 240, kH = 160;
  auto frame = [](int threads) {
    auto d = Display::CreateHeadless(kW, kH);
    d->SetDrawThreads(threads);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 200));
    const uint32_t tex = d->CreateTexture(s);
    SDL_FreeSurface(s);
    DrawList list;
    auto fade = [](float x) { return Rgba8{255, 255, 255, uint8_t(60 + x / 2)}; };
    for (int i = 0; i < 40; ++i) {
      // The first triangle holds the edge shared with the box before.
      list.Begin(DrawSpace::Screen, 0, 0);
      const float x0 = 10 + 5.0f * i, x1 = x0 + 5;
      list.AddVertex({x0, 20}, fade(x0));
      list.AddVertex({x1, 20}, fade(x1));
      list.AddVertex({x0, 90}, fade(x0));
      list.AddVertex({x1, 90}, fade(x1));
      list.AddTriangle(0, 1, 2);
      list.AddTriangle(1, 3, 2);
    }
    list.Begin(DrawSpace::Screen, 0, 0, tex);
    Shapes::TexturedQuad(list, {20, 60}, {120, 150}, {0, 0}, {1, 1}, Color::White());
    list.Begin(DrawSpace::Screen, 0, 0, 0, DrawBlend::Additive);
    Shapes::FillCircle(list, {150, 100}, 40, Color(0.2f, 0.5f, 1, 0.7f));
    list.Begin(DrawSpace::Screen, 0, 0, tex);
    Shapes::TexturedQuad(list, {160, 100}, {230, 130}, {0, 0}, {1, 1}, Color(1, 1, 1, 0.5f));
    list.Begin(DrawSpace::Screen, 0, 0, 0, DrawBlend::Replace);
    Shapes::FillBox(list, {200, 140}, {30, 20}, Color(0, 1, 0, 0.4f));
    d->Clear(Color::Black());
    d->Draw(list, RenderView{});
    d->Present();
    std::vector<uint32_t> px(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) px[size_t(y) * kW + x] = d->ReadPixel(x, y).value_or(0);
    return px;
  };
  const std::vector<uint32_t> one = frame(1);
  for (int y = 20; y < 55; ++y)
    for (int x = 10; x < 210; x += 3) ASSERT_NEAR(int(one[size_t(y) * kW + x] & 0xFF), 60 + x / 2.0, 2) << x;
  for (int threads : {2, 3, 4, 7}) EXPECT_TRUE(frame(threads) == one) << threads << " threads";
}

TEST_F(RenderFixture, TexturedCommandsDrawTheTexture) {
  // What the text renderer does with a glyph surface.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
  uint32_t tex = display->CreateTexture(s);
  SDL_FreeSurface(s);
  ASSERT_NE(tex, 0u);
  render.AddOverlayProvider([tex](DrawList& list, const RenderView&) {
    list.Begin(DrawSpace::Screen, SortingLayers::IndexOf("UI"), 0, tex);
    Shapes::TexturedQuad(list, {10, 10}, {50, 30}, {0, 0}, {1, 1}, Color::White());
  });
  Frame();
  EXPECT_EQ(Rgb(30, 20), 0x00ff00u);
  EXPECT_EQ(Rgb(60, 20), 0x000000u);
  display->DestroyTexture(tex);
  Frame();  // a command naming a released texture is skipped
  EXPECT_EQ(Rgb(30, 20), 0x000000u);
}
