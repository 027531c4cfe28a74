// RasterRecording: what a Rasterizer gathered, kept as a stream of records
// for others to draw, each into its own band of rows and on its own thread,
// while the rest is still being gathered. One writer, any number of readers.
// Recordings chain: a finished one may name the recording that goes on
// after it (a frame's list gathered in parts by several threads).
//
// Records never move once written (the stream grows by new blocks), so a
// reader may read every record published so far while the writer appends.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

class RasterRecording {
 public:
  RasterRecording() = default;
  RasterRecording(const RasterRecording&) = delete;
  RasterRecording& operator=(const RasterRecording&) = delete;

  // Starts over, keeping the memory. Nobody may be reading.
  void Clear();

  // ---- the writer
  // Appends a record of `bytes` (a multiple of 8, at most kMaxRecord).
  // Records are published (made readable) as the writer moves on, a page
  // behind it: readers right behind the writer, and the prefetcher ahead of
  // them, would take the lines it is still writing away from it. They are
  // written around the cache for the same reason: they are read by other
  // cores, now and in the frame before.
  static constexpr size_t kMaxRecord = 4096;
  void Append(const void* record, size_t bytes);
  // Publishes everything and ends the recording; readers go on with `next`
  // (null: nothing more).
  void Finish(const RasterRecording* next = nullptr);

  // ---- readers
  // A reader's place: a recording of the chain and a record in it.
  struct Cursor {
    const RasterRecording* recording = nullptr;
    int block = 0;
    size_t offset = 0;
    uint32_t read = 0;       // records read in `recording`
    uint32_t available = 0;  // records known to be published there
  };
  Cursor Start() const { return Cursor{this}; }
  // The next record of the chain (its bytes, as appended), waiting for the
  // writer if need be; null once every recording of the chain is finished
  // and read.
  static const std::byte* Next(Cursor& cursor);
  // Records in the chain from here, for a reader that has read it all.
  uint32_t ChainLength() const;

 private:
  static constexpr size_t kFirstBlock = size_t(64) << 10;  // doubles per block
  static constexpr int kBlocks = 32;
  static size_t BlockSize(int k) { return kFirstBlock << k; }
  void PublishUpTo(uint32_t records);
  // Records published: more than `seen`, or all of them once finished
  // (then possibly `seen`).
  uint32_t WaitBeyond(uint32_t seen) const;

  // What readers keep reading, the writer's place and what both touch each
  // on lines of their own: a line one writes and others read bounces
  // between their cores.
  alignas(64) std::unique_ptr<std::byte[]> _blocks[kBlocks];
  alignas(64) int _block = 0;
  size_t _offset = 0;
  uint32_t _appended = 0;
  uintptr_t _page = 0;           // the page the writer is on
  uint32_t _beforePage = 0;      // records before it
  uint32_t _beforeLastPage = 0;  // records before the one it left
  alignas(64) std::atomic<uint32_t> _published{0};
  std::atomic<bool> _finished{false};
  const RasterRecording* _next = nullptr;  // set before _finished
  // Readers that gave up spinning and sleep until the next publication.
  mutable std::atomic<int> _sleepers{0};
  alignas(64) mutable std::mutex _mutex;
  mutable std::condition_variable _wake;
};
