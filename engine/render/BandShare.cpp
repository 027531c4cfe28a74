/*
 * Plays one recording from several threads, with a Slot per thread serving as its mailbox. A
 * thread without rows raises wanted in another's slot; the owner notices between two records in
 * DrawRows and answers through Give, and Take carries the rows over. Reset and then Assign must be
 * finished before any thread enters Draw.
 */
#include "engine/render/BandShare.h"

#include <algorithm>
#include <thread>

void BandShare::Reset(int threads, int minRows) {
  // Slots hold a mutex and atomics and cannot be moved, so a new count needs a new array.
  if (threads != _threads) _slots = std::make_unique<Slot[]>(static_cast<size_t>(threads));
  _threads = threads;
  _minRows = std::max(1, minRows);
  for (int k = 0; k < threads; ++k) {
    Slot& s = _slots[k];
    s.drawing = s.asked = false;
    s.y0 = s.y1 = 0;
    s.read = 0;
    s.wanted = false;
    s.answer = kWaiting;
  }
}

void BandShare::Assign(int k, int y0, int y1) {
  Slot& s = _slots[k];
  s.drawing = y1 > y0;
  s.y0 = y0;
  s.y1 = y1;
}

void BandShare::Draw(int k, Rasterizer& raster, const RasterRecording& recording) {
  Slot& self = _slots[k];
  if (self.drawing) {
    raster.SetRows(self.y0, self.y1);
    DrawRows(self, raster, recording.Start(), 0);
  } else {
    // Rows are only taken from a finished chain.
    for (RasterRecording::Cursor c = recording.Start(); RasterRecording::Next(c);) {
    }
  }
  // Filled by Take with the giver's place in the chain, so the taken rows go on from there.
  RasterRecording::Cursor cursor;
  for (uint32_t read = 0; Take(k, raster, recording, cursor, read);) DrawRows(self, raster, cursor, read);
}

void BandShare::DrawRows(Slot& self, Rasterizer& raster, RasterRecording::Cursor cursor, uint32_t read) {
  while (raster.PlayNext(cursor)) {
    self.read.store(++read, std::memory_order_relaxed);
    // Asked only between records, so one cursor is right for both halves of a split band.
    if (self.wanted.load(std::memory_order_acquire)) Give(self, raster, cursor, read);
  }
  {
    // Once drawing is false under the lock nobody new can ask; a request made before that is
    // answered by the exchange below.
    std::lock_guard<std::mutex> lock(self.lock);
    self.drawing = false;
    self.y1.store(self.y0.load(std::memory_order_relaxed), std::memory_order_relaxed);  // nothing to take
  }
  // Asked just before the end: nothing left to give.
  if (self.wanted.exchange(false, std::memory_order_acq_rel)) self.answer.store(kRefused, std::memory_order_release);
}

void BandShare::Give(Slot& self, Rasterizer& raster, const RasterRecording::Cursor& cursor, uint32_t read) {
  // Cleared before answering: after the answer another thread may ask, and clearing then would
  // lose its request and leave it waiting forever.
  self.wanted.store(false, std::memory_order_relaxed);
  const int y0 = self.y0.load(std::memory_order_relaxed), y1 = self.y1.load(std::memory_order_relaxed);
  // With a minimum of 16, 31 rows are refused and 32 are split into 16 and 16.
  if (y1 - y0 < 2 * _minRows) {
    self.answer.store(kRefused, std::memory_order_release);
    return;
  }
  const int middle = y0 + (y1 - y0) / 2;
  self.giveY0 = middle;
  self.giveY1 = y1;
  self.giveCursor = cursor;
  self.giveRead = read;
  self.giveTextured = raster.texture() != nullptr;
  if (self.giveTextured) self.giveTexture = *raster.texture();
  self.y1.store(middle, std::memory_order_relaxed);
  // Narrowed before the answer goes out, so the two threads never draw the same row. The release
  // store then makes the give fields visible to the taker.
  raster.SetRows(y0, middle);
  self.answer.store(kGiven, std::memory_order_release);
}

bool BandShare::Take(int k, Rasterizer& raster, const RasterRecording& recording, RasterRecording::Cursor& cursor,
                     uint32_t& read) {
  // Only a thread that has drawn the whole chain takes rows: it is finished.
  const uint64_t records = recording.ChainLength();
  for (;;) {
    // The one with the most left to draw: rows times records to go.
    int best = -1;
    uint64_t most = 0;
    for (int j = 0; j < _threads; ++j) {
      if (j == k) continue;
      const Slot& v = _slots[j];
      const int rows = v.y1.load(std::memory_order_relaxed) - v.y0.load(std::memory_order_relaxed);
      if (rows < 2 * _minRows) continue;
      const uint64_t drawn = std::min<uint64_t>(records, v.read.load(std::memory_order_relaxed));
      // 40 rows with 100 records to go (4000) beat 100 rows with 30 to go (3000). The counts may
      // be stale, which only affects the choice.
      const uint64_t left = uint64_t(rows) * (records - drawn);
      if (left > most) most = left, best = j;
    }
    if (best < 0) return false;
    Slot& v = _slots[best];
    {
      std::lock_guard<std::mutex> lock(v.lock);
      if (!v.drawing || v.asked) continue;
      v.asked = true;
      // Reset before wanted is raised; the other way round could wipe out a quick answer.
      v.answer.store(kWaiting, std::memory_order_relaxed);
      v.wanted.store(true, std::memory_order_release);
    }
    // Answered at its next record, which is never far.
    int answer;
    while ((answer = v.answer.load(std::memory_order_acquire)) == kWaiting) std::this_thread::yield();
    const bool given = answer == kGiven;
    int y0 = 0, y1 = 0;
    if (given) {
      y0 = v.giveY0;
      y1 = v.giveY1;
      cursor = v.giveCursor;
      read = v.giveRead;
      raster.SetTexture(v.giveTextured ? &v.giveTexture : nullptr);
    }
    {
      std::lock_guard<std::mutex> lock(v.lock);
      // Only after the give fields are copied may the next thread ask, as its answer would
      // overwrite them.
      v.asked = false;
    }
    if (!given) continue;
    Slot& self = _slots[k];
    {
      std::lock_guard<std::mutex> lock(self.lock);
      // From here on others can ask this thread for part of the rows it took.
      self.drawing = true;
      self.y0.store(y0, std::memory_order_relaxed);
      self.y1.store(y1, std::memory_order_relaxed);
    }
    raster.SetRows(y0, y1);
    return true;
  }
}
