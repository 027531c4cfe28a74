#include "engine/render/PngWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/render/Cores.h"
#include "platform/runtime/log.h"

namespace {

// Big-endian, as PNG wants its numbers.
void Put32(uint8_t* at, uint32_t v) {
  for (int k = 0; k < 4; ++k) at[k] = uint8_t(v >> (24 - 8 * k));
}

// Writes a chunk at `at` (length, type, data, CRC of type and data); returns
// where it ends.
uint8_t* Chunk(uint8_t* at, const char type[4], const uint8_t* data, uint32_t size) {
  Put32(at, size);
  std::memcpy(at + 4, type, 4);
  if (size) std::memcpy(at + 8, data, size);
  Put32(at + 8 + size, static_cast<uint32_t>(crc32(0, at + 4, size + 4)));
  return at + 12 + size;
}

// A deflate stream of one block with the fixed codes, written bit by bit
// from the least significant end as the format wants.
class FixedDeflate {
 public:
  explicit FixedDeflate(uint8_t* out) : _out(out), _start(out) {
    static const Tables tables;
    _t = &tables;
    Put(3, 3);  // last block, fixed codes
  }
  void Literal(uint8_t b) { Put(_t->literal[b], _t->literalBits[b]); }
  // A run of `n` copies of the byte just written (distance 1).
  void Repeat(size_t n) {
    while (n >= 3) {
      // Pieces of at most 258; never leave 1 or 2 for the last piece.
      size_t len = n <= 258 ? n : (n - 258 < 3 ? n - 3 : 258);
      Put(_t->match[len], _t->matchBits[len]);
      n -= len;
    }
    while (n-- > 0) Literal(_last);
  }
  void Last(uint8_t b) { _last = b; }
  // End of block, the rest of the bits; the bytes written.
  size_t Finish() {
    Put(0, 7);
    while (_bits > 0) {
      *_out++ = uint8_t(_acc);
      _acc >>= 8;
      _bits = _bits > 8 ? _bits - 8 : 0;
    }
    return size_t(_out - _start);
  }

 private:
  struct Tables {
    uint32_t literal[256];
    uint8_t literalBits[256];
    uint32_t match[259];  // length code, its extra bits, distance code 0
    uint8_t matchBits[259];
    static uint32_t Reversed(uint32_t code, int bits) {
      uint32_t r = 0;
      for (int i = 0; i < bits; ++i) r |= ((code >> i) & 1u) << (bits - 1 - i);
      return r;
    }
    Tables() {
      for (int v = 0; v < 256; ++v) {
        const bool low = v < 144;
        literalBits[v] = low ? 8 : 9;
        literal[v] = Reversed(low ? 0x30u + uint32_t(v) : 0x190u + uint32_t(v - 144), literalBits[v]);
      }
      static const int kBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
      static const int kExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
      for (int len = 3; len <= 258; ++len) {
        int k = 28;
        while (kBase[k] > len) --k;
        const int symbol = 257 + k;
        // Symbols 257-279 have 7-bit codes from 0, 280-287 8-bit codes from 0xC0.
        const int bits = symbol < 280 ? 7 : 8;
        const uint32_t code = Reversed(symbol < 280 ? uint32_t(symbol - 256) : 0xC0u + uint32_t(symbol - 280), bits);
        match[len] = code | (uint32_t(len - kBase[k]) << bits);  // then the 5 bits of distance code 0
        matchBits[len] = uint8_t(bits + kExtra[k] + 5);
      }
    }
  };
  void Put(uint32_t code, int bits) {
    _acc |= uint64_t(code) << _bits;
    _bits += bits;
    if (_bits >= 32) {
      const uint32_t word = uint32_t(_acc);
      std::memcpy(_out, &word, 4);  // little-endian, as the stream's byte order
      _out += 4;
      _acc >>= 32;
      _bits -= 32;
    }
  }
  const Tables* _t;
  uint8_t* _out;
  uint8_t* _start;
  uint64_t _acc = 0;
  int _bits = 0;
  uint8_t _last = 0;
};

}  // namespace

bool EncodePng(const uint32_t* pixels, int width, int height, int pitch, std::vector<uint8_t>& out) {
  out.clear();
  if (!pixels || width <= 0 || height <= 0) return false;

  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
  const uint8_t header[13] = {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w),
                              uint8_t(h >> 24), uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h),
                              8,   // bits per channel
                              6,   // RGBA
                              0,   // deflate
                              0,   // adaptive filtering
                              0};  // not interlaced
  // Written in a buffer of this thread's that keeps its size (at most 9 bits
  // a byte, plus the headers), then copied out.
  const size_t raw = size_t(height) * (1 + size_t(width) * 4);
  thread_local std::vector<uint8_t> buffer;
  if (buffer.size() < raw + raw / 8 + 256) buffer.resize(raw + raw / 8 + 256);
  uint8_t* const start = buffer.data();
  std::memcpy(start, kSignature, 8);
  uint8_t* at = start + 8;
  at = Chunk(at, "IHDR", header, sizeof header);
  uint8_t* const idat = at;  // length, "IDAT", zlib header, deflate, checksum, CRC
  std::memcpy(idat + 4, "IDAT", 4);
  idat[8] = 0x78;  // deflate, 32K window
  idat[9] = 0x01;  // fastest; (0x78 << 8 | 0x01) is a multiple of 31

  // Each row is the "Sub" filter byte, then every pixel as R G B A minus the
  // pixel to its left: a flat run of colour becomes a run of zero bytes,
  // written as one repeat of the byte before. The checksum of the raw
  // stream follows the same runs (a run of n zeros adds n times the first
  // sum to the second).
  FixedDeflate deflate(idat + 10);
  uint64_t s1 = 1, s2 = 0;
  constexpr uint64_t kMod = 65521;
  uint8_t last = 0;
  for (int y = 0; y < height; ++y) {
    const uint32_t* src = pixels + ptrdiff_t(y) * pitch;
    deflate.Literal(1);
    s1 += 1;
    s2 += s1;
    last = 1;
    uint32_t left = 0;
    for (int x = 0; x < width;) {
      const uint32_t p = src[x];
      if (p == left) {
        int end = x + 1;
        while (end < width && src[end] == left) ++end;
        size_t zeros = size_t(end - x) * 4;
        s2 += zeros * s1;
        if (last != 0) {
          deflate.Literal(0);
          --zeros;
        }
        deflate.Last(0);
        deflate.Repeat(zeros);
        last = 0;
        x = end;
        continue;
      }
      // Four bytewise differences without borrows between bytes; then
      // B G R A in memory becomes R G B A.
      const uint32_t d = ((p | 0x80808080u) - (left & 0x7F7F7F7Fu)) ^ ((p ^ ~left) & 0x80808080u);
      const uint8_t bytes[4] = {uint8_t(d >> 16), uint8_t(d >> 8), uint8_t(d), uint8_t(d >> 24)};
      for (uint8_t v : bytes) {
        deflate.Literal(v);
        s1 += v;
        s2 += s1;
      }
      last = bytes[3];
      left = p;
      ++x;
    }
    s1 %= kMod;
    s2 %= kMod;
  }
  const size_t packed = 2 + deflate.Finish();
  uint8_t* tail = idat + 8 + packed;
  Put32(tail, uint32_t((s2 << 16) | s1));
  const uint32_t dataSize = uint32_t(packed + 4);
  Put32(idat, dataSize);
  Put32(idat + 8 + dataSize, static_cast<uint32_t>(crc32(0, idat + 4, dataSize + 4)));
  at = Chunk(idat + 12 + dataSize, "IEND", nullptr, 0);
  out.assign(start, at);
  return true;
}

PngWriter::PngWriter(int threads) {
  const int n = threads > 0 ? threads : std::min(UsableCores(), 3);
  _maxQueued = static_cast<size_t>(2 * n);
  for (int i = 0; i < n; ++i) _threads.emplace_back([this] { Loop(); });
}

PngWriter::~PngWriter() {
  Finish();
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _work.notify_all();
  for (std::thread& t : _threads) t.join();
}

void PngWriter::Write(const uint32_t* pixels, int width, int height, int pitch, std::string path) {
  Job job;
  job.width = width;
  job.height = height;
  job.path = std::move(path);
  job.pixels.resize(size_t(std::max(width, 0)) * size_t(std::max(height, 0)));
  for (int y = 0; y < height; ++y)
    std::memcpy(job.pixels.data() + size_t(y) * size_t(width), pixels + ptrdiff_t(y) * pitch, size_t(width) * 4);
  std::unique_lock lock(_mutex);
  _room.wait(lock, [this] { return _queue.size() < _maxQueued; });
  _queue.push_back(std::move(job));
  lock.unlock();
  _work.notify_one();
}

bool PngWriter::Finish() {
  std::unique_lock lock(_mutex);
  _room.wait(lock, [this] { return _queue.empty() && _busy == 0; });
  const bool ok = !_failed;
  _failed = false;
  return ok;
}

void PngWriter::Loop() {
  std::vector<uint8_t> file;
  for (;;) {
    Job job;
    {
      std::unique_lock lock(_mutex);
      _work.wait(lock, [this] { return _stop || !_queue.empty(); });
      if (_queue.empty()) return;
      job = std::move(_queue.front());
      _queue.pop_front();
      ++_busy;
    }
    _room.notify_all();
    std::string problem;
    if (!EncodePng(job.pixels.data(), job.width, job.height, job.width, file)) {
      problem = "cannot encode the frame";
    } else if (FILE* f = std::fopen(job.path.c_str(), "wb")) {
      const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
      if (std::fclose(f) != 0 || !written) problem = std::strerror(errno);
    } else {
      problem = std::strerror(errno);
    }
    if (!problem.empty()) Debug::LogWarning("Display: cannot write screenshot '" + job.path + "': " + problem);
    {
      std::lock_guard lock(_mutex);
      --_busy;
      if (!problem.empty()) _failed = true;
    }
    _room.notify_all();
  }
}
