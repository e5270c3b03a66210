// An update server in the test process with its certificate authority, an
// empty installation folder, and helpers to publish files and a manifest.
#pragma once

#include <merovance/manifest.hpp>
#include <merovance/options.hpp>
#include <merovance/ui_message.hpp>

#include "manifest_writer.hpp"
#include "temp_dir.hpp"
#include "test_server.hpp"

#include <fmt/format.h>
#include <openssl/sha.h>

#include <string>
#include <vector>

namespace merovance::testing {

// The digest computed by OpenSSL's one-shot call, apart from the launcher's.
inline std::string sha256_hex(const std::string& bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  std::string hex;
  for (const auto byte : digest) hex += fmt::format("{:02x}", byte);
  return hex;
}

// `size` bytes of a pattern that `seed` varies.
inline std::string pattern(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + seed) % 251);
  return bytes;
}

inline const TestCertificate& shared_certificate() {
  static const auto certificate = TestCertificate::make();
  return certificate;
}

inline std::vector<UiMessage> drain(UiReceiver& receiver) {
  std::vector<UiMessage> messages;
  while (auto message = receiver.try_receive()) messages.push_back(std::move(*message));
  return messages;
}

inline std::vector<std::string> statuses(const std::vector<UiMessage>& messages) {
  std::vector<std::string> texts;
  for (const auto& m : messages) {
    if (const auto* status = std::get_if<UiMessage::Status>(&m.value))
      texts.push_back(status->text);
  }
  return texts;
}

inline std::vector<UiMessage::Progress> progress_of(const std::vector<UiMessage>& messages) {
  std::vector<UiMessage::Progress> found;
  for (const auto& m : messages) {
    if (const auto* p = std::get_if<UiMessage::Progress>(&m.value)) found.push_back(*p);
  }
  return found;
}

class UpdateFixture {
 public:
  UpdateFixture() : server(shared_certificate()) {
    shared_certificate().write_ca_file(dir / "ca.pem");
    std::filesystem::create_directories(game());
  }

  [[nodiscard]] std::filesystem::path game() const { return dir / "game"; }

  // Serves `content` and returns the manifest entry of `path` for it.
  ManagedFile serve(const std::string& path, const std::string& content) {
    const auto url_path = fmt::format("/files/{}", served_++);
    server.set(url_path, respond(content));
    return ManagedFile{path, server.url(url_path), content.size(), sha256_hex(content)};
  }

  void publish(const Manifest& manifest) {
    server.set("/client-manifest.json", respond(manifest_json(manifest)));
  }

  [[nodiscard]] UpdateOptions options() const {
    UpdateOptions options;
    options.manifest_url = server.url("/client-manifest.json");
    options.ca_file = (dir / "ca.pem").string();
    options.install_dir = game();
    return options;
  }

  TempDir dir;
  TestServer server;

 private:
  int served_ = 0;
};

}  // namespace merovance::testing
