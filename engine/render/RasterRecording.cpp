#include "engine/render/RasterRecording.h"

#include <chrono>
#include <cstring>
#include <thread>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Each record is preceded by its size; a size of 0 sends the reader on to the
// start of the next block.
constexpr size_t kPrefix = sizeof(uint64_t);
// Hardware prefetchers stay within a page of memory.
constexpr uintptr_t kPage = 4096;
// Readers catch up with the writer all the time, for a few microseconds:
// sleeping for so short a wait would cost more than it saves.
constexpr auto kSpinFor = std::chrono::microseconds(200);

void Store(std::byte* at, uint64_t word) {
#if defined(__x86_64__)
  _mm_stream_si64(reinterpret_cast<long long*>(at), static_cast<long long>(word));
#else
  std::memcpy(at, &word, sizeof word);
#endif
}

void Relax() {
#if defined(__x86_64__)
  _mm_pause();
#else
  std::this_thread::yield();
#endif
}

}  // namespace

void RasterRecording::Clear() {
  _block = 0;
  _offset = 0;
  _appended = 0;
  _page = 0;
  _beforePage = _beforeLastPage = 0;
  _next = nullptr;
  _published.store(0, std::memory_order_relaxed);
  _finished.store(false, std::memory_order_relaxed);
}

void RasterRecording::Append(const void* record, size_t bytes) {
  // A block always keeps room for the prefix that moves readers on.
  if (_blocks[_block] && _offset + kPrefix + bytes + kPrefix > BlockSize(_block)) {
    Store(_blocks[_block].get() + _offset, 0);
    ++_block;
    _offset = 0;
  }
  if (!_blocks[_block]) _blocks[_block].reset(new std::byte[BlockSize(_block)]);
  std::byte* at = _blocks[_block].get() + _offset;
  if (const uintptr_t page = reinterpret_cast<uintptr_t>(at) / kPage; page != _page) {
    _page = page;
    _beforeLastPage = _beforePage;
    _beforePage = _appended;
    PublishUpTo(_beforeLastPage);
  }
  Store(at, bytes);
  const auto* from = static_cast<const std::byte*>(record);
  for (size_t i = 0; i < bytes; i += 8) {
    uint64_t word;
    std::memcpy(&word, from + i, 8);
    Store(at + kPrefix + i, word);
  }
  _offset += kPrefix + bytes;
  ++_appended;
}

void RasterRecording::Finish(const RasterRecording* next) {
  _next = next;
  PublishUpTo(_appended);
  _finished.store(true, std::memory_order_seq_cst);
  if (_sleepers.load(std::memory_order_seq_cst) > 0) {
    { std::lock_guard<std::mutex> lock(_mutex); }
    _wake.notify_all();
  }
}

void RasterRecording::PublishUpTo(uint32_t records) {
  if (records == _published.load(std::memory_order_relaxed)) return;
#if defined(__x86_64__)
  _mm_sfence();  // streamed stores are not ordered by the publication
#endif
  _published.store(records, std::memory_order_seq_cst);
  if (_sleepers.load(std::memory_order_seq_cst) > 0) {
    // Taking the lock orders this with a reader about to sleep.
    { std::lock_guard<std::mutex> lock(_mutex); }
    _wake.notify_all();
  }
}

uint32_t RasterRecording::WaitBeyond(uint32_t seen) const {
  auto ready = [&](std::memory_order order) { return _published.load(order) > seen || _finished.load(order); };
  const auto until = std::chrono::steady_clock::now() + kSpinFor;
  for (int spin = 1; !ready(std::memory_order_acquire); ++spin) {
    Relax();
    if (spin % 64 == 0 && std::chrono::steady_clock::now() > until) {
      std::unique_lock<std::mutex> lock(_mutex);
      _sleepers.fetch_add(1, std::memory_order_seq_cst);
      while (!ready(std::memory_order_seq_cst)) _wake.wait(lock);
      _sleepers.fetch_sub(1, std::memory_order_seq_cst);
      break;
    }
  }
  return _published.load(std::memory_order_acquire);
}

const std::byte* RasterRecording::Next(Cursor& c) {
  while (c.recording && c.read == c.available) {
    c.available = c.recording->WaitBeyond(c.read);
    if (c.available == c.read) c = Cursor{c.recording->_next};  // finished and read
  }
  if (!c.recording) return nullptr;
  const RasterRecording& r = *c.recording;
  uint64_t size = 0;
  std::memcpy(&size, r._blocks[c.block].get() + c.offset, kPrefix);
  if (size == 0) {
    ++c.block;
    c.offset = 0;
    std::memcpy(&size, r._blocks[c.block].get(), kPrefix);
  }
  const std::byte* at = r._blocks[c.block].get() + c.offset + kPrefix;
  c.offset += kPrefix + size;
  ++c.read;
  return at;
}

uint32_t RasterRecording::ChainLength() const {
  uint32_t n = 0;
  for (const RasterRecording* r = this; r; r = r->_next) n += r->_published.load(std::memory_order_acquire);
  return n;
}
