#include "engine/render/PngWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/render/Cores.h"
#include "platform/runtime/log.h"

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  out.insert(out.end(), b, b + 4);
}

// Appends a chunk: length, type, data, CRC of type and data.
void Chunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
  Put32(out, static_cast<uint32_t>(size));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  if (size) out.insert(out.end(), data, data + size);
  Put32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(size + 4))));
}

}  // namespace

bool EncodePng(const uint32_t* pixels, int width, int height, int pitch, std::vector<uint8_t>& out) {
  out.clear();
  if (!pixels || width <= 0 || height <= 0) return false;
  z_stream z{};
  if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return false;

  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.insert(out.end(), kSignature, kSignature + 8);
  const uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
  const uint8_t header[13] = {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w),
                              uint8_t(h >> 24), uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h),
                              8,   // bits per channel
                              6,   // RGBA
                              0,   // deflate
                              0,   // adaptive filtering
                              0};  // not interlaced
  Chunk(out, "IHDR", header, sizeof header);

  // The IDAT chunk is written in place: its length is known at the end.
  const size_t idat = out.size();
  Put32(out, 0);
  out.insert(out.end(), {'I', 'D', 'A', 'T'});
  const size_t dataStart = out.size();

  // Rows go through zlib a band at a time (a band stays in the cache), as
  // RGBA bytes behind the "Sub" filter byte: each pixel minus the one to its
  // left, so a flat run of colour is a run of zeros, which the run-length
  // strategy takes at memory speed.
  const size_t rowBytes = 1 + size_t(width) * 4;
  constexpr int kBand = 16;
  thread_local std::vector<uint8_t> band;
  band.resize(rowBytes * kBand);
  bool ok = true;
  for (int y0 = 0; y0 < height && ok; y0 += kBand) {
    const int rows = std::min(kBand, height - y0);
    for (int r = 0; r < rows; ++r) {
      const uint32_t* src = pixels + ptrdiff_t(y0 + r) * pitch;
      uint8_t* row = band.data() + size_t(r) * rowBytes;
      row[0] = 1;  // Sub
      uint32_t left = 0;
      for (int x = 0; x < width; ++x) {
        const uint32_t p = src[x];
        // Four bytewise differences without borrows between bytes, then
        // B G R A in memory becomes R G B A.
        const uint32_t d = ((p | 0x80808080u) - (left & 0x7F7F7F7Fu)) ^ ((p ^ ~left) & 0x80808080u);
        const uint32_t rgba = (d & 0xFF00FF00u) | ((d & 0xFFu) << 16) | ((d >> 16) & 0xFFu);
        std::memcpy(row + 1 + size_t(x) * 4, &rgba, 4);
        left = p;
      }
    }
    z.next_in = band.data();
    z.avail_in = static_cast<uInt>(rowBytes * size_t(rows));
    const int flush = y0 + rows >= height ? Z_FINISH : Z_NO_FLUSH;
    for (;;) {
      const size_t at = out.size();
      out.resize(at + std::max<size_t>(65536, z.avail_in / 2));
      z.next_out = out.data() + at;
      z.avail_out = static_cast<uInt>(out.size() - at);
      const int r = deflate(&z, flush);
      out.resize(out.size() - z.avail_out);
      if (r == Z_STREAM_END) break;
      if (r != Z_OK && r != Z_BUF_ERROR) {
        ok = false;
        break;
      }
      if (flush == Z_NO_FLUSH && z.avail_in == 0) break;
    }
  }
  deflateEnd(&z);
  if (!ok) {
    out.clear();
    return false;
  }
  const size_t dataSize = out.size() - dataStart;
  for (int k = 0; k < 4; ++k) out[idat + size_t(k)] = uint8_t(dataSize >> (24 - 8 * k));
  Put32(out, static_cast<uint32_t>(crc32(0, out.data() + idat + 4, static_cast<uInt>(dataSize + 4))));
  Chunk(out, "IEND", nullptr, 0);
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
