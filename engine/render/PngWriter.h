// PngWriter: writes frames as PNG files on worker threads, so that a run
// capturing every frame does not wait for the compressor. A frame is copied
// when it is queued (the caller may draw the next one at once); a file is
// complete once Finish() has returned. The encoding is lossless and fast
// rather than small: a filter that turns the game's flat runs of colour into
// runs of zeros, and deflate's fixed codes with each run written as one
// repeat (a frame in a few milliseconds where SDL_image took 45).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// 32-bit ARGB pixels (`pitch` in pixels) as a complete PNG file, 8-bit RGBA.
// False only if zlib fails.
bool EncodePng(const uint32_t* pixels, int width, int height, int pitch, std::vector<uint8_t>& out);

class PngWriter {
 public:
  // `threads` encoders (0: one per core the process may run on, at most 3).
  explicit PngWriter(int threads = 0);
  ~PngWriter();  // finishes what was queued
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  // Queues a copy of the pixels for `path`. Waits while a few frames per
  // encoder are already waiting, so memory stays bounded when encoding is
  // slower than drawing.
  void Write(const uint32_t* pixels, int width, int height, int pitch, std::string path);
  // Waits until every queued file is written. False if any write failed
  // since the last call (each failure is logged with its path).
  bool Finish();

 private:
  struct Job {
    std::vector<uint32_t> pixels;  // tightly packed rows
    int width = 0, height = 0;
    std::string path;
  };
  void Loop();

  std::mutex _mutex;
  std::condition_variable _work;  // a job was queued, or stop
  std::condition_variable _room;  // a job was taken or done
  std::deque<Job> _queue;
  size_t _busy = 0;               // jobs being encoded
  size_t _maxQueued = 2;
  bool _failed = false;
  bool _stop = false;
  std::vector<std::thread> _threads;
};
