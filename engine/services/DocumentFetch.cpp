/*
 * Fetches one document into memory, from a local file or over HTTP with libcurl. FetchDocument
 * checks the address first and then picks the reader by scheme. Both readers hold the body to the
 * same byte limit and report through FetchResult, with the body left empty on failure. During a
 * transfer, curl calls back into OnBody and OnProgress, which share a Transfer on the stack of
 * FetchHttp.
 */
#include "engine/services/DocumentFetch.h"

#include <curl/curl.h>

#include <cctype>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/runtime/log.h"

namespace fs = std::filesystem;

namespace {
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Bytes(size_t n) { return std::to_string(n) + " bytes"; }

// A path as a failure reason may show it: without ;parameters (where a token
// may ride along), one printable line.
std::string PathForLog(std::string_view path) { return Debug::Printable(path.substr(0, path.find(';'))); }

FetchResult ReadFile(std::string_view address, const FetchLimits& limits) {
  FetchResult r;
  std::string path;
  if (!FilePathOfAddress(address, path, r.error)) return r;
  std::error_code ec;
  // A FIFO or a device would block or never end; only plain files are documents.
  fs::file_status st = fs::status(path, ec);
  if (ec || !fs::exists(st)) {
    r.error = "no file " + PathForLog(path);
    return r;
  }
  if (!fs::is_regular_file(st)) {
    r.error = PathForLog(path) + " is not a regular file";
    return r;
  }
  // An early way out that spares reading a large file. If the size cannot be had, the check after
  // the read still enforces the limit.
  const uintmax_t size = fs::file_size(path, ec);
  if (!ec && size > limits.maxBytes) {
    r.error = "the document is larger than " + Bytes(limits.maxBytes);
    return r;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    r.error = "cannot read " + PathForLog(path);
    return r;
  }
  // Read one byte past the limit: the file may have grown since it was measured.
  r.body.resize(limits.maxBytes + 1);
  // A file shorter than the buffer ends the read with the eof and fail bits set, which is the
  // normal case. That is why gcount gives the length and only bad() counts as an error.
  in.read(r.body.data(), static_cast<std::streamsize>(r.body.size()));
  r.body.resize(static_cast<size_t>(in.gcount()));
  if (in.bad()) {
    r.error = "cannot read " + PathForLog(path);
    r.body.clear();
    return r;
  }
  if (r.body.size() > limits.maxBytes) {
    r.error = "the document is larger than " + Bytes(limits.maxBytes);
    r.body.clear();
    return r;
  }
  r.ok = true;
  return r;
}

// State shared with the curl callbacks. It must outlive curl_easy_perform, and abort must be set
// before the transfer starts, as OnProgress reads it without a null check.
struct Transfer {
  std::string body;
  size_t maxBytes = 0;
  bool tooLarge = false;
  const std::atomic<bool>* abort = nullptr;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Tested before appending, so body never grows past the limit; a body of exactly maxBytes is
  // accepted.
  if (t->body.size() + n > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  t->body.append(data, n);
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  // A nonzero result makes curl stop with CURLE_ABORTED_BY_CALLBACK, which FetchHttp reports as
  // canceled.
  return t->abort->load() ? 1 : 0;
}

FetchResult FetchHttp(const std::string& address, const FetchLimits& limits, const std::atomic<bool>& abort) {
  FetchResult r;
  CURL* h = curl_easy_init();
  if (!h) {
    r.error = "cannot start an HTTP transfer";
    return r;
  }
  Transfer t;
  t.maxBytes = limits.maxBytes;
  t.abort = &abort;
  char errorText[CURL_ERROR_SIZE] = {};
  // Clamped before the conversion: a huge value would overflow the count and
  // turn the timeout off.
  const double seconds = limits.timeoutSeconds > 0.001 ? std::min(limits.timeoutSeconds, kMaxFetchTimeoutSeconds) : 0.001;
  // Rounded up, so a fraction of a millisecond cannot become 0, which curl takes as no timeout:
  // 0.0015 s gives 2 ms, and the lower bound of 0.001 s gives 1.
  const long timeoutMs = static_cast<long>(std::ceil(seconds * 1000.0));

  curl_easy_setopt(h, CURLOPT_URL, address.c_str());
  // Redirects stay on the web: a server may not send the game to file: or elsewhere.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  // Loopback never goes through a proxy.
  curl_easy_setopt(h, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  // Signals do not mix with worker threads; timeouts still hold without them.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  // Stops early when the server declares a length that is too large. A reply without a declared
  // length is caught by OnBody instead.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(h, CURLOPT_USERAGENT, "zandrik");
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
  // Curl calls the progress function only when this is 0; otherwise abort would go unseen.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);

  const CURLcode code = curl_easy_perform(h);
  long status = 0;
  // The status belongs to the handle, so it has to be read before the cleanup.
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(h);

  // tooLarge is tested first because curl reports the stop from OnBody as a plain write error,
  // which would hide the real reason.
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    r.error = "the document is larger than " + Bytes(limits.maxBytes);
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    char secs[32];
    std::snprintf(secs, sizeof secs, "%g", seconds);
    r.error = std::string("timed out after ") + secs + " s";
  } else if (code == CURLE_ABORTED_BY_CALLBACK) {
    r.error = "canceled";
  } else if (code != CURLE_OK) {
    // curl's own text may quote what the server sent: one printable line.
    r.error = Debug::Printable(errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code)));
  } else if (status < 200 || status > 299) {
    r.error = "the server answered HTTP " + std::to_string(status);
  } else {
    r.ok = true;
    r.body = std::move(t.body);
  }
  return r;
}
}  // namespace

bool CheckFetchAddress(std::string_view address, std::string& why) {
  if (address.empty()) {
    why = "no address";
    return false;
  }
  // Read as unsigned char so that bytes from 0x80 up pass; as negative values they would fall
  // under the 0x20 test.
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7f) {
      why = "the address has spaces or control characters";
      return false;
    }
  if (StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://")) return true;
  if (StartsWithNoCase(address, "file:")) {
    std::string path;
    // The decoded path is dropped here; only the verdict and the reason count. ReadFile decodes
    // the address again.
    return FilePathOfAddress(address, path, why);
  }
  why = "only http, https and file: addresses are fetched";
  return false;
}

bool FilePathOfAddress(std::string_view address, std::string& path, std::string& why) {
  if (!StartsWithNoCase(address, "file:")) {
    why = "not a file: address";
    return false;
  }
  // A query or fragment is not part of the file's path.
  std::string_view rest = address.substr(5);
  // Cut before decoding, so an escaped %23 or %3F stays in the file name as # or ?.
  rest = rest.substr(0, rest.find_first_of("?#"));
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const size_t slash = rest.find('/');
    std::string_view host = rest.substr(0, slash);
    // The length test makes this a whole match, since StartsWithNoCase alone would accept
    // localhost.example too.
    if (!host.empty() && !(host.size() == 9 && StartsWithNoCase(host, "localhost"))) {
      why = "a file: address names a file on this machine only";
      return false;
    }
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  }
  std::string decoded;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      decoded += rest[i];
      continue;
    }
    // Both digits must lie inside the text, so an address ending in %4 is malformed. For %2E the
    // digits are 2 and 14, giving 2 * 16 + 14 = 46, a dot.
    const int hi = i + 2 < rest.size() ? HexDigit(rest[i + 1]) : -1;
    const int lo = i + 2 < rest.size() ? HexDigit(rest[i + 2]) : -1;
    if (hi < 0 || lo < 0) {
      why = "the file: address has a malformed %-escape";
      return false;
    }
    const char c = static_cast<char>(hi * 16 + lo);
    // A zero byte would end the path early once it is handed on as a C string.
    if (c == '\0') {
      why = "the file: address has a malformed %-escape";
      return false;
    }
    decoded += c;
    i += 2;
  }
  if (decoded.empty()) {
    why = "the file: address names no file";
    return false;
  }
  // Set only on success; after a failure the caller's path is unchanged.
  path = std::move(decoded);
  return true;
}

std::string AddressForLog(std::string_view address) {
  // Path parameters (";token=...") carry secrets as often as a query does.
  std::string_view a = address.substr(0, address.find_first_of("?#;"));
  const size_t scheme = a.find("://");
  if (scheme != std::string_view::npos) {
    const size_t hostStart = scheme + 3;
    const size_t hostEnd = a.find('/', hostStart);
    const size_t at = a.substr(0, hostEnd).rfind('@');
    if (at != std::string_view::npos && at >= hostStart)
      return Debug::Printable(std::string(a.substr(0, hostStart)) + std::string(a.substr(at + 1)));
  }
  return Debug::Printable(a);
}

FetchResult FetchDocument(const std::string& address, const FetchLimits& limits, const std::atomic<bool>& abort) {
  std::string why;
  if (!CheckFetchAddress(address, why)) return {false, {}, why};
  // The time limit and abort apply to HTTP only; a file read is bounded by its size.
  if (StartsWithNoCase(address, "file:")) return ReadFile(address, limits);
  return FetchHttp(address, limits, abort);
}
