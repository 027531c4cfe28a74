// Fetching one remote document: over HTTP or HTTPS with libcurl, or from a
// file: address. Blocking; the remote-configuration service runs it on a
// worker thread. Nothing else is fetched: no other scheme, no redirect to one.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

// The longest a fetch may be given: an hour is past any real transfer, and
// keeps the timeout a small count of milliseconds for the HTTP library.
inline constexpr double kMaxFetchTimeoutSeconds = 3600.0;

struct FetchLimits {
  double timeoutSeconds = 10.0;  // the whole transfer, connection included; 0.001 to kMaxFetchTimeoutSeconds
  size_t maxBytes = 1 << 20;     // a longer body is refused, not cut
};

struct FetchResult {
  bool ok = false;
  std::string body;   // when ok
  std::string error;  // when not: what went wrong, for the log
};

// Whether `address` is one FetchDocument will try: http://, https:// or file:
// (scheme in any case), with no spaces or control characters. False, with the
// reason, otherwise.
bool CheckFetchAddress(std::string_view address, std::string& why);

// The local path a file: address names ("file:///abs/x.json",
// "file://localhost/abs/x.json", "file:relative/x.json"; %XX escapes decoded;
// a ?query or #fragment is no part of it). False, with the reason, for another
// host or a malformed escape.
bool FilePathOfAddress(std::string_view address, std::string& path, std::string& why);

// The address as it may appear in the log: scheme, host and path only, one
// printable line (user names, passwords, ;parameters, queries and fragments
// can carry secrets).
std::string AddressForLog(std::string_view address);

// Fetches `address` within `limits`. `abort` set from another thread stops a
// transfer under way. A reply other than 2xx is a failure.
FetchResult FetchDocument(const std::string& address, const FetchLimits& limits, const std::atomic<bool>& abort);
