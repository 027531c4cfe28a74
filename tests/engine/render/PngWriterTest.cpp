#include "engine/render/PngWriter.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/log.h"

namespace {
// Reads a PNG back as 0xAARRGGBB pixels, tightly packed; empty if SDL_image
// cannot read it.
std::vector<uint32_t> ReadBack(const std::string& path, int& w, int& h) {
  std::vector<uint32_t> out;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return out;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return out;
  w = argb->w;
  h = argb->h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.push_back(static_cast<uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x]);
  SDL_FreeSurface(argb);
  return out;
}

struct Picture {
  int width, height, pitch;
  std::vector<uint32_t> pixels;
  // Noise, flat runs and translucent pixels, in rows wider than the picture.
  Picture(int w, int h, int extra) : width(w), height(h), pitch(w + extra), pixels(size_t(pitch) * size_t(h), 0xDEADBEEF) {
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        seed = seed * 1664525u + 1013904223u;
        uint32_t p = x < w / 2 ? 0xFF2080C0u + uint32_t(y) : seed;  // a flat run, then noise
        if (x % 7 == 0) p = (p & 0x00FFFFFFu) | ((seed >> 8) << 24);  // any alpha
        pixels[size_t(y) * size_t(pitch) + size_t(x)] = p;
      }
  }
  std::vector<uint32_t> Packed() const {
    std::vector<uint32_t> out;
    for (int y = 0; y < height; ++y)
      out.insert(out.end(), pixels.begin() + y * pitch, pixels.begin() + y * pitch + width);
    return out;
  }
};

std::filesystem::path Scratch() {
  auto dir = std::filesystem::temp_directory_path() /
             ("zk_png_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}
}  // namespace

// Every pixel comes back as it went in, alpha included, for sizes around the
// encoder's bands of rows and a row pitch wider than the picture.
TEST(PngWriter, FilesReadBackAsTheSamePixels) {
  const auto dir = Scratch();
  PngWriter writer(2);
  const int sizes[][3] = {{1, 1, 0}, {37, 23, 3}, {160, 16, 0}, {255, 33, 1}, {1280, 17, 0}};
  std::vector<Picture> pictures;
  for (const auto& s : sizes) pictures.emplace_back(s[0], s[1], s[2]);
  for (size_t i = 0; i < pictures.size(); ++i) {
    const Picture& p = pictures[i];
    writer.Write(p.pixels.data(), p.width, p.height, p.pitch, (dir / (std::to_string(i) + ".png")).string());
  }
  ASSERT_TRUE(writer.Finish());
  for (size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(i);
    int w = 0, h = 0;
    const std::vector<uint32_t> back = ReadBack((dir / (std::to_string(i) + ".png")).string(), w, h);
    EXPECT_EQ(w, pictures[i].width);
    EXPECT_EQ(h, pictures[i].height);
    EXPECT_TRUE(back == pictures[i].Packed());
  }
  std::filesystem::remove_all(dir);
}

// A file that cannot be written is reported with its path, Finish says so
// once, and the writer goes on with the next.
TEST(PngWriter, AFailedFileIsReportedAndTheRestAreWritten) {
  const auto dir = Scratch();
  std::vector<std::string> warnings;
  Debug::SetQuiet(true);
  const int sink = Debug::AddSink([&](LogLevel l, std::string_view m) {
    if (l == LogLevel::Warning) warnings.emplace_back(m);
  });
  const Picture p(8, 8, 0);
  PngWriter writer(1);
  const std::string missing = (dir / "no" / "folder" / "a.png").string();
  writer.Write(p.pixels.data(), p.width, p.height, p.pitch, missing);
  writer.Write(p.pixels.data(), p.width, p.height, p.pitch, (dir / "b.png").string());
  EXPECT_FALSE(writer.Finish());
  EXPECT_TRUE(writer.Finish());
  Debug::RemoveSink(sink);
  Debug::SetQuiet(false);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(missing), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir / "b.png"));
  std::filesystem::remove_all(dir);
}
