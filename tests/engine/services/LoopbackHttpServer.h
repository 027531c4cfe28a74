// A tiny HTTP server for tests: listens on 127.0.0.1 on a free port, answers
// one connection at a time with what the test's handler says, and stops when
// it goes out of scope. Every wait is bounded, so a broken client cannot hang
// a test.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The constructor binds, learns its port and starts one thread. That thread accepts a connection,
// reads the request up to its blank line, records the first line, asks the handler for a Reply,
// sends it and closes the connection. The handler runs on this thread, so whatever it shares with
// the test needs its own guarding, while requests() and requestLines() can be read from the test
// at any time. Check ok() before using Url(), since a failed bind leaves the port at 0.
class LoopbackHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    // Without a length the body ends when the connection closes.
    bool sendLength = true;
    std::vector<std::string> headers;  // extra "Name: value" lines
    // Accept the request and never answer (until the server stops).
    bool hang = false;

    static Reply Body(std::string body, int status = 200) {
      Reply r;
      r.status = status;
      r.body = std::move(body);
      return r;
    }
    static Reply WithoutLength(std::string body) {
      Reply r = Body(std::move(body));
      r.sendLength = false;
      return r;
    }
    static Reply Redirect(std::string location) {
      Reply r = Body("", 302);
      r.headers.push_back("Location: " + location);
      return r;
    }
    static Reply Hang() {
      Reply r;
      r.hang = true;
      return r;
    }
  };
  using Handler = std::function<Reply(const std::string& requestLine)>;

  explicit LoopbackHttpServer(Handler handler) : _handler(std::move(handler)) {
    _listen = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, so parallel tests do not collide; getsockname()
    // below then tells which it was.
    addr.sin_port = 0;
    if (::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(_listen, 8) != 0) {
      ::close(_listen);
      _listen = -1;
      return;
    }
    socklen_t len = sizeof addr;
    ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    // Started last, when the socket and port are set. After a failed bind there is no thread,
    // hence the joinable() test in the destructor.
    _thread = std::thread([this] { Serve(); });
  }

  ~LoopbackHttpServer() {
    // The order matters: raise the flag, wait for the thread, then close the socket. Closing first
    // would let the descriptor number be reused while the thread still polls it.
    _stop = true;
    if (_thread.joinable()) _thread.join();
    if (_listen >= 0) ::close(_listen);
  }

  bool ok() const { return _listen >= 0; }
  std::string Url(const std::string& path = "/config.json") const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
  }
  int requests() const { return _requests; }
  std::vector<std::string> requestLines() const {
    std::lock_guard lock(_mutex);
    return _lines;
  }

 private:
  // False on a timeout or a failed poll. Callers wait in slices of 50 ms so that they notice _stop
  // soon after it is raised.
  bool WaitReadable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
  }

  void Serve() {
    while (!_stop) {
      if (!WaitReadable(_listen, 50)) continue;
      int c = ::accept(_listen, nullptr, nullptr);
      if (c < 0) continue;
      Handle(c);
      ::close(c);
    }
  }

  void Handle(int c) {
    std::string request;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Reading ends at the blank line after the headers, so a request body is not waited for. The
    // size limit, the two-second deadline and _stop end the loop for a client that never sends
    // that line.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 &&
           std::chrono::steady_clock::now() < deadline && !_stop) {
      if (!WaitReadable(c, 50)) continue;
      char buf[4096];
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      // A client that leaves before finishing its headers is neither counted nor passed to the
      // handler.
      if (n <= 0) return;
      request.append(buf, static_cast<size_t>(n));
    }
    const std::string line = request.substr(0, request.find("\r\n"));
    {
      // The line is stored before the counter rises, so a test that sees requests() reach 1 also
      // finds that line. The lock is released before the handler runs, which may thus call
      // requestLines() itself.
      std::lock_guard lock(_mutex);
      _lines.push_back(line);
    }
    ++_requests;
    Reply reply = _handler(line);
    if (reply.hang) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!_stop && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nConnection: close\r\n";
    if (reply.sendLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    for (const std::string& h : reply.headers) head += h + "\r\n";
    head += "\r\n";
    if (!SendAll(c, head)) return;
    SendAll(c, reply.body);
  }

  // send() may take only part of the data: if 4000 of 10000 bytes go out, the next round sends
  // 6000 from offset 4000. Empty data succeeds without a call.
  bool SendAll(int c, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size() && !_stop) {
      // The client may hang up early (a body it refuses): no SIGPIPE then.
      ssize_t n = ::send(c, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  Handler _handler;
  int _listen = -1;
  int _port = 0;
  std::atomic<bool> _stop{false};
  std::atomic<int> _requests{0};
  mutable std::mutex _mutex;
  std::vector<std::string> _lines;
  std::thread _thread;
};
