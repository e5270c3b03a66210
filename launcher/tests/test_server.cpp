#include "test_server.hpp"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <stdexcept>

namespace merovance::testing {
namespace {

std::string bio_text(BIO* bio) {
  char* data = nullptr;
  const long length = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<std::size_t>(length));
}

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(fmt::format("OpenSSL: {} failed", what));
}

void add_extension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  check(ext != nullptr, "extension");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

sockaddr_in loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

int listen_on_loopback(std::uint16_t& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  check(fd >= 0, "socket");
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  auto address = loopback(port);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 16) != 0) {
    ::close(fd);
    // A taken port is a failure a caller may wait out and try again.
    throw std::runtime_error(fmt::format("listening on port {} failed", port));
  }
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

bool write_all(SSL* ssl, std::string_view bytes) {
  while (!bytes.empty()) {
    const int n = SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size()));
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

TestCertificate TestCertificate::make() {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  check(key != nullptr, "key generation");
  X509* cert = X509_new();
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  add_extension(cert, NID_basic_constraints, "critical,CA:TRUE");
  add_extension(cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  check(X509_sign(cert, key, EVP_sha256()) > 0, "signing");

  TestCertificate result;
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, cert);
  result.certificate_pem = bio_text(bio);
  BIO_free(bio);
  bio = BIO_new(BIO_s_mem());
  PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
  result.key_pem = bio_text(bio);
  BIO_free(bio);
  X509_free(cert);
  EVP_PKEY_free(key);
  return result;
}

void TestCertificate::write_ca_file(const std::filesystem::path& path) const {
  std::ofstream(path, std::ios::binary) << certificate_pem;
}

TestServer::TestServer(const TestCertificate& certificate, std::uint16_t port) : port_(port) {
  // A client that hangs up early must not end the test process.
  std::signal(SIGPIPE, SIG_IGN);
  // The port first: a caller that waits for a taken one tries again, and
  // nothing made before a throw here would be freed (no destructor runs).
  listener_ = listen_on_loopback(port_);
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  if (ctx == nullptr) ::close(listener_);
  check(ctx != nullptr, "SSL_CTX_new");
  context_ = ctx;
  BIO* bio = BIO_new_mem_buf(certificate.certificate_pem.data(),
                             static_cast<int>(certificate.certificate_pem.size()));
  X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  bio = BIO_new_mem_buf(certificate.key_pem.data(), static_cast<int>(certificate.key_pem.size()));
  EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  check(cert != nullptr && key != nullptr, "reading the test certificate");
  check(SSL_CTX_use_certificate(ctx, cert) == 1, "SSL_CTX_use_certificate");
  check(SSL_CTX_use_PrivateKey(ctx, key) == 1, "SSL_CTX_use_PrivateKey");
  X509_free(cert);
  EVP_PKEY_free(key);
  thread_ = std::thread([this] { serve(); });
}

TestServer::~TestServer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  released_cv_.notify_all();
  thread_.join();
  ::close(listener_);
  SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

std::string TestServer::url(const std::string& path) const {
  return fmt::format("https://127.0.0.1:{}{}", port_, path);
}

void TestServer::set(const std::string& path, ScriptedResponse response) {
  std::lock_guard lock(mutex_);
  script_[path] = std::move(response);
}

int TestServer::requests(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto it = counts_.find(path);
  return it == counts_.end() ? 0 : it->second;
}

int TestServer::total_requests() const {
  std::lock_guard lock(mutex_);
  int total = 0;
  for (const auto& [path, count] : counts_) total += count;
  return total;
}

void TestServer::release() {
  {
    std::lock_guard lock(mutex_);
    released_ = true;
  }
  released_cv_.notify_all();
}

std::string TestServer::last_request(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto it = last_requests_.find(path);
  return it == last_requests_.end() ? std::string() : it->second;
}

void TestServer::serve() {
  while (!stop_) {
    pollfd poll_fd{listener_, POLLIN, 0};
    if (::poll(&poll_fd, 1, 20) <= 0) continue;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    ++connections_accepted_;
    // A client that stalls must not hang the test.
    timeval timeout{5, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    connections_.emplace_back([this, client] {
      answer(client);
      ::close(client);
    });
  }
  for (auto& connection : connections_) connection.join();
}

bool TestServer::pause(std::chrono::milliseconds period) {
  std::unique_lock lock(mutex_);
  return !released_cv_.wait_for(lock, period, [this] { return stop_.load(); });
}

void TestServer::answer(int client) {
  SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
  SSL_set_fd(ssl, client);
  if (SSL_accept(ssl) == 1) {
    while (answer_one(ssl)) {
    }
  }
  SSL_free(ssl);
  ERR_clear_error();
}

bool TestServer::answer_one(void* handle) {
  auto* ssl = static_cast<SSL*>(handle);
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    const int n = SSL_read(ssl, buffer, sizeof buffer);
    if (n <= 0) return false;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  // "GET /path HTTP/1.1"
  const auto first = request.find(' ');
  const auto second = request.find(' ', first + 1);
  const std::string path = first == std::string::npos || second == std::string::npos
                               ? std::string()
                               : request.substr(first + 1, second - first - 1);
  ScriptedResponse response;
  {
    std::unique_lock lock(mutex_);
    ++counts_[path];
    last_requests_[path] = request;
    if (const auto it = script_.find(path); it != script_.end()) {
      response = it->second;
    } else {
      response.status = 404;
      response.reason = "Not Found";
    }
    if (response.hold) released_cv_.wait(lock, [this] { return released_ || stop_; });
  }
  std::string head = fmt::format("HTTP/1.1 {} {}\r\n", response.status, response.reason);
  if (!response.keep_alive) head += "Connection: close\r\n";
  const std::optional<std::uint64_t> length =
      response.announced_length ? *response.announced_length
                                : std::optional<std::uint64_t>(response.body.size());
  if (length) head += fmt::format("Content-Length: {}\r\n", *length);
  for (const auto& [name, value] : response.headers) head += fmt::format("{}: {}\r\n", name, value);
  head += "\r\n";
  std::string_view body = response.body;
  if (response.drop_after) body = body.substr(0, *response.drop_after);
  if (response.stall_after) body = body.substr(0, *response.stall_after);
  if (!write_all(ssl, head)) return false;
  if (response.trickle) {
    while (!body.empty()) {
      if (!pause(response.trickle->every)) return false;
      const auto piece = body.substr(0, std::max<std::size_t>(response.trickle->bytes, 1));
      if (!write_all(ssl, piece)) return false;
      body.remove_prefix(piece.size());
    }
  } else if (!write_all(ssl, body)) {
    return false;
  }
  if (!response.surplus.empty() && !write_all(ssl, response.surplus)) return false;
  if (response.stall_after) {
    // Until the client gives up (or the receive time-out ends the wait).
    while (SSL_read(ssl, buffer, sizeof buffer) > 0) {
    }
    return false;
  }
  if (response.drop_after) return false;
  if (response.keep_alive) return true;
  SSL_shutdown(ssl);
  return false;
}

std::uint16_t closed_port() {
  std::uint16_t port = 0;
  const int fd = listen_on_loopback(port);
  ::close(fd);
  return port;
}

}  // namespace merovance::testing
