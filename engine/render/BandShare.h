// BandShare: the rows of a target shared out among threads drawing one
// RasterRecording. Each thread draws a band of rows, every record in order;
// one that runs out of rows asks the busiest of the others for the lower
// half of what it has left, and goes on from the record that one reached.
// Every row still gets every record once and in order, by one thread at a
// time, so the bytes are those of a single pass however the rows move.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "engine/render/RasterRecording.h"
#include "engine/render/Rasterizer.h"

class BandShare {
 public:
  // For `threads` threads (ids 0 .. threads - 1); no band is cut below
  // `minRows` rows. Nobody may be drawing.
  void Reset(int threads, int minRows);
  // Gives thread k rows [y0, y1) to draw from the first record on.
  void Assign(int k, int y0, int y1);
  // Thread k draws its rows, if it has any, into `raster` (whose target is
  // set) from the start of `recording`'s chain, then takes rows from others
  // until none are worth taking.
  void Draw(int k, Rasterizer& raster, const RasterRecording& recording);

 private:
  // A thread's rows, and the place where another thread asks for part of
  // them and gets its answer.
  struct alignas(64) Slot {
    std::mutex lock;
    bool drawing = false;  // under lock: owns rows [y0, y1)
    bool asked = false;    // under lock: a thread waits for an answer
    std::atomic<int> y0{0}, y1{0};
    std::atomic<uint32_t> read{0};  // records of the chain drawn, for choosing whom to ask
    alignas(64) std::atomic<bool> wanted{false};
    std::atomic<int> answer{0};  // kWaiting, kGiven or kRefused
    int giveY0 = 0, giveY1 = 0;
    RasterRecording::Cursor giveCursor;
    uint32_t giveRead = 0;
    PixelBuffer giveTexture;
    bool giveTextured = false;
  };
  static constexpr int kWaiting = 0, kGiven = 1, kRefused = 2;

  void DrawRows(Slot& self, Rasterizer& raster, RasterRecording::Cursor cursor, uint32_t read);
  // Answers a waiting thread between two records.
  void Give(Slot& self, Rasterizer& raster, const RasterRecording::Cursor& cursor, uint32_t read);
  bool Take(int k, Rasterizer& raster, const RasterRecording& recording, RasterRecording::Cursor& cursor,
            uint32_t& read);

  std::unique_ptr<Slot[]> _slots;
  int _threads = 0;
  int _minRows = 1;
};
