// An HTTPS server inside the test process: a self-signed certificate for
// 127.0.0.1 made with OpenSSL, a listening socket on a random port, and
// answers from a script kept per path.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace merovance::testing {

// A key and a self-signed certificate naming 127.0.0.1 and localhost, both PEM.
struct TestCertificate {
  std::string certificate_pem;
  std::string key_pem;

  [[nodiscard]] static TestCertificate make();
  // Writes the certificate as a CA file for the client.
  void write_ca_file(const std::filesystem::path& path) const;
};

struct ScriptedResponse {
  int status = 200;
  std::string reason = "OK";
  std::string body;
  // The Content-Length sent: the body's length by default; none sends no
  // length (the body ends when the connection closes).
  std::optional<std::optional<std::uint64_t>> announced_length;
  // Closes the connection after this many body bytes.
  std::optional<std::size_t> drop_after;
  // Sends this many body bytes, then nothing more, until the client hangs up.
  std::optional<std::size_t> stall_after;
  // Sends the body `bytes` at a time, waiting `every` before each piece.
  struct Trickle {
    std::size_t bytes = 1;
    std::chrono::milliseconds every{0};
  };
  std::optional<Trickle> trickle;
  // Bytes sent after the body, past the announced length, on their own.
  std::string surplus;
  // Keeps the connection open for the client's next request.
  bool keep_alive = false;
  std::vector<std::pair<std::string, std::string>> headers;
  // Waits for `TestServer::release` before answering.
  bool hold = false;
};

// A 200 response with `body` and its length.
inline ScriptedResponse respond(std::string body) {
  ScriptedResponse response;
  response.body = std::move(body);
  return response;
}

inline ScriptedResponse respond_status(int status, std::string reason) {
  ScriptedResponse response;
  response.status = status;
  response.reason = std::move(reason);
  return response;
}

inline ScriptedResponse redirect_to(std::string location) {
  auto response = respond_status(302, "Found");
  response.headers.emplace_back("Location", std::move(location));
  return response;
}

// Each connection is answered on a thread of its own, one request after the
// other while the responses keep it alive.
class TestServer {
 public:
  // Listens on `port` of 127.0.0.1; 0 picks a free one.
  explicit TestServer(const TestCertificate& certificate, std::uint16_t port = 0);
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;
  ~TestServer();

  [[nodiscard]] std::uint16_t port() const { return port_; }
  [[nodiscard]] std::string url(const std::string& path) const;

  // Unknown paths answer 404.
  void set(const std::string& path, ScriptedResponse response);
  [[nodiscard]] int requests(const std::string& path) const;
  // Lets held responses go.
  void release();
  [[nodiscard]] int total_requests() const;
  // How many connections were accepted.
  [[nodiscard]] int connections() const { return connections_accepted_; }
  // The request line and headers last received for `path`.
  [[nodiscard]] std::string last_request(const std::string& path) const;

 private:
  void serve();
  void answer(int client);
  // One request of a connection; false once the connection is done.
  bool answer_one(void* ssl);
  // Waits `period` unless the server stops first; false when it stops.
  bool pause(std::chrono::milliseconds period);

  void* context_ = nullptr;  // SSL_CTX
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_accepted_{0};
  mutable std::mutex mutex_;
  std::condition_variable released_cv_;
  bool released_ = false;
  std::map<std::string, ScriptedResponse> script_;
  std::map<std::string, int> counts_;
  std::map<std::string, std::string> last_requests_;
  std::vector<std::thread> connections_;  // the serving thread's alone
  std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens.
[[nodiscard]] std::uint16_t closed_port();

}  // namespace merovance::testing
