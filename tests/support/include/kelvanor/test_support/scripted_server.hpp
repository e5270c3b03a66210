// A scripted game server for tests: a listening socket on 127.0.0.1 at a
// port the system picks, and the accepted connections, driven step by step
// by the test (read so many bytes, write these, close); and a listener that
// never answers a connect. Plain blocking sockets with deadlines; every wait
// ends by its deadline, so a client that misbehaves fails the test instead
// of hanging it.
//
// Test-only. One object belongs to one thread at a time.
#pragma once

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::test_support {

using namespace std::chrono_literals;

// One accepted connection.
class ScriptedPeer {
 public:
  explicit ScriptedPeer(int fd) : fd_(fd) {}
  ScriptedPeer(ScriptedPeer&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  ScriptedPeer& operator=(ScriptedPeer other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~ScriptedPeer() { close(); }

  // Exactly `count` bytes; nullopt when the client closed first or the
  // deadline passed.
  std::optional<std::vector<std::uint8_t>> read_exact(std::size_t count,
                                                      std::chrono::milliseconds timeout = 10s) {
    std::vector<std::uint8_t> out;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (out.size() < count) {
      if (!wait_readable(deadline)) return std::nullopt;
      std::uint8_t buffer[4096];
      const auto n = ::recv(fd_, buffer, std::min(sizeof buffer, count - out.size()), 0);
      if (n <= 0) return std::nullopt;
      out.insert(out.end(), buffer, buffer + n);
    }
    return out;
  }

  // Whatever arrives within `window` (to show that nothing does).
  std::vector<std::uint8_t> read_for(std::chrono::milliseconds window) {
    std::vector<std::uint8_t> out;
    const auto deadline = std::chrono::steady_clock::now() + window;
    while (wait_readable(deadline)) {
      std::uint8_t buffer[4096];
      const auto n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      out.insert(out.end(), buffer, buffer + n);
    }
    return out;
  }

  // The bytes that arrive first within `timeout` (empty when none did);
  // nullopt once the client has closed its side.
  std::optional<std::vector<std::uint8_t>> read_some(std::chrono::milliseconds timeout) {
    if (!wait_readable(std::chrono::steady_clock::now() + timeout)) {
      return std::vector<std::uint8_t>{};
    }
    std::uint8_t buffer[4096];
    const auto n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) return std::nullopt;
    return std::vector<std::uint8_t>(buffer, buffer + n);
  }

  // Whether the client closes its side (or resets) before the deadline.
  bool wait_closed(std::chrono::milliseconds timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (wait_readable(deadline)) {
      std::uint8_t buffer[4096];
      if (::recv(fd_, buffer, sizeof buffer, 0) <= 0) return true;
    }
    return false;
  }

  bool write(std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
      const auto n = ::send(fd_, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
      if (n <= 0) return false;
      written += static_cast<std::size_t>(n);
    }
    return true;
  }

  // Writes `bytes` over and over, adding each byte sent to `written`, until
  // the client ends the connection (true) or `stop` is set (false): a
  // server that floods a client that has gone.
  bool write_until_closed(std::span<const std::uint8_t> bytes, std::atomic<std::size_t>& written,
                          const std::atomic<bool>& stop) {
    std::size_t at = 0;
    while (!bytes.empty() && !stop) {
      pollfd entry{fd_, POLLOUT, 0};
      if (::poll(&entry, 1, 50) <= 0) continue;
      const auto n = ::send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
      if (n <= 0) return true;
      written += static_cast<std::size_t>(n);
      at = (at + static_cast<std::size_t>(n)) % bytes.size();
    }
    return false;
  }

  // Ends the stream politely (the client reads its end).
  void close() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  }

  // Ends the connection with a reset (the client's read fails).
  void reset() {
    if (fd_ < 0) return;
    const linger abort_on_close{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
    close();
  }

 private:
  bool wait_readable(std::chrono::steady_clock::time_point deadline) const {
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() < 0) return false;
      pollfd entry{fd_, POLLIN, 0};
      const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
      if (ready > 0) return true;
      if (ready == 0) return false;
    }
  }

  int fd_;
};

namespace scripted_server_detail {

// A socket listening on 127.0.0.1 at a port the system picks, with room for
// `backlog` connections not yet accepted; `address` is where it listens.
inline int listen_on_loopback(int backlog, sockaddr_in& address) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  address = sockaddr_in{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  ::listen(fd, backlog);
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  return fd;
}

}  // namespace scripted_server_detail

class ScriptedServer {
 public:
  ScriptedServer() {
    sockaddr_in address{};
    fd_ = scripted_server_detail::listen_on_loopback(8, address);
    port_ = ntohs(address.sin_port);
  }
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;
  ~ScriptedServer() { ::close(fd_); }

  [[nodiscard]] std::uint16_t port() const { return port_; }
  [[nodiscard]] std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

  // The next client; nullopt when none connects before the deadline.
  std::optional<ScriptedPeer> accept(std::chrono::milliseconds timeout = 10s) {
    pollfd entry{fd_, POLLIN, 0};
    if (::poll(&entry, 1, static_cast<int>(timeout.count())) <= 0) return std::nullopt;
    const int client = ::accept(fd_, nullptr, nullptr);
    if (client < 0) return std::nullopt;
    const int one = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return ScriptedPeer(client);
  }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

// A port on 127.0.0.1 that nobody listens on (it was free a moment ago).
inline std::uint16_t closed_port() {
  ScriptedServer probe;
  return probe.port();
}

// A listener on 127.0.0.1 that never accepts and whose queue is already
// full: a connect to it is neither accepted nor refused, so the connecting
// side waits until its system gives up (minutes).
class FullListener {
 public:
  FullListener() {
    sockaddr_in address{};
    fd_ = scripted_server_detail::listen_on_loopback(0, address);
    port_ = ntohs(address.sin_port);
    // Connections the system completes for the listener fill its queue; the
    // first one left waiting shows that it is full.
    for (int attempt = 0; attempt < 16; ++attempt) {
      const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(filler, reinterpret_cast<const sockaddr*>(&address), sizeof address);
      pollfd entry{filler, POLLOUT, 0};
      if (::poll(&entry, 1, 200) > 0) {
        fillers_.push_back(filler);
        continue;
      }
      ::close(filler);
      full_ = true;
      break;
    }
  }
  FullListener(const FullListener&) = delete;
  FullListener& operator=(const FullListener&) = delete;
  ~FullListener() {
    for (const int filler : fillers_) ::close(filler);
    ::close(fd_);
  }

  // Whether connects to it hang (the queue filled up).
  [[nodiscard]] bool full() const { return full_; }
  [[nodiscard]] std::uint16_t port() const { return port_; }
  [[nodiscard]] std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

  // Whether a connect to it from this machine is waiting for an answer: a
  // socket in the state SYN_SENT towards its port.
  [[nodiscard]] bool connect_pending() const {
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the heading
    char port_text[8];
    std::snprintf(port_text, sizeof port_text, ":%04X", port_);
    while (std::getline(table, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state;
      fields >> slot >> local >> remote >> state;
      if (state == "02" && remote.ends_with(port_text)) return true;
    }
    return false;
  }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
  std::vector<int> fillers_;
  bool full_ = false;
};

}  // namespace kelvanor::test_support
