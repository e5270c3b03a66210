#include <merovance/http_client.hpp>

#include "manifest_writer.hpp"
#include "temp_dir.hpp"
#include "test_server.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace http_client_test {
namespace {

using merovance::fetch_manifest;
using merovance::HttpClient;
using merovance::testing::closed_port;
using merovance::testing::manifest_json;
using merovance::testing::redirect_to;
using merovance::testing::respond;
using merovance::testing::respond_status;
using merovance::testing::sample_manifest;
using merovance::testing::TempDir;
using merovance::testing::TestCertificate;
using merovance::testing::TestServer;

constexpr const char* kPath = "/client-manifest.json";

class FetchManifest : public ::testing::Test {
 protected:
  FetchManifest() : server_(certificate()) {
    certificate().write_ca_file(ca_file_);
    server_.set(kPath, respond(manifest_json(sample_manifest())));
  }

  static const TestCertificate& certificate() {
    static const auto cert = TestCertificate::make();
    return cert;
  }

  merovance::Result<merovance::Manifest> fetch(const std::string& url, const std::string& ca_file) {
    auto client = HttpClient::create(ca_file);
    if (!client) return merovance::fail(client.error());
    return fetch_manifest(*client, url);
  }
  merovance::Result<merovance::Manifest> fetch() {
    return fetch(server_.url(kPath), ca_file_.string());
  }

  TempDir dir_;
  std::filesystem::path ca_file_ = dir_ / "ca.pem";
  TestServer server_;
};

TEST_F(FetchManifest, ReadsTheManifestWithTheRunsClient) {
  const auto got = fetch();
  ASSERT_TRUE(got.has_value()) << to_string(got.error());
  EXPECT_EQ(*got, sample_manifest());
  const auto request = server_.last_request(kPath);
  EXPECT_TRUE(request.starts_with("GET /client-manifest.json HTTP/1.1\r\n")) << request;
  EXPECT_NE(request.find("\r\nUser-Agent: Merovance-Updater/0.3\r\n"), std::string::npos)
      << request;
}

TEST_F(FetchManifest, FollowsRedirectsOnHttps) {
  server_.set("/moved", redirect_to(server_.url(kPath)));
  const auto got = fetch(server_.url("/moved"), ca_file_.string());
  ASSERT_TRUE(got.has_value()) << to_string(got.error());
  EXPECT_EQ(got->version, "1.2");
}

TEST_F(FetchManifest, FailuresGiveTheirContext) {
  const TempDir other;
  TestCertificate::make().write_ca_file(other / "other.pem");
  auto bad_schema = sample_manifest();
  bad_schema.schema = 2;
  server_.set("/schema2", respond(manifest_json(bad_schema)));
  server_.set("/garbage", respond("{\"schema\": 1"));
  auto cut = respond(manifest_json(sample_manifest()));
  cut.drop_after = 10;
  server_.set("/cut", cut);
  auto huge = respond(std::string(merovance::kMaxManifestBytes + 1, ' '));
  huge.announced_length = std::optional<std::uint64_t>();
  server_.set("/huge", huge);
  server_.set("/to-http", redirect_to(fmt::format("http://127.0.0.1:{}{}", server_.port(), kPath)));
  server_.set("/long-reason", respond_status(404, std::string(20000, 'r')));
  auto unavailable = respond_status(503, "Service Unavailable");
  unavailable.body = "{}";
  server_.set("/unavailable", unavailable);

  struct Case {
    const char* name;
    std::string url;
    std::string ca_file;
    std::string error;  // the whole chain, or its start when it ends with ": "
  };
  const std::string ca = ca_file_.string();
  const std::vector<Case> cases = {
      {"not found", server_.url("/missing"), ca,
       "o servidor recusou o manifesto: HTTP status 404 Not Found"},
      {"a long reason quoted shortened", server_.url("/long-reason"), ca,
       "o servidor recusou o manifesto: HTTP status 404 " + std::string(99, 'r') + "…" +
           std::string(100, 'r')},
      {"server error", server_.url("/unavailable"), ca,
       "o servidor recusou o manifesto: HTTP status 503 Service Unavailable"},
      {"closed port", fmt::format("https://127.0.0.1:{}{}", closed_port(), kPath), ca,
       "servidor de atualização indisponível: "},
      {"untrusted certificate", server_.url(kPath), (other / "other.pem").string(),
       "servidor de atualização indisponível: "},
      {"redirect away from https", server_.url("/to-http"), ca,
       "servidor de atualização indisponível: "},
      {"not https", fmt::format("http://127.0.0.1:{}{}", server_.port(), kPath), ca,
       "servidor de atualização indisponível: "},
      {"invalid body", server_.url("/garbage"), ca, "manifesto de atualização inválido: "},
      {"body cut short", server_.url("/cut"), ca, "manifesto de atualização inválido: "},
      {"body too long", server_.url("/huge"), ca,
       "manifesto de atualização inválido: the body is longer than 16777216 bytes"},
      {"other schema", server_.url("/schema2"), ca, "formato de manifesto não suportado: 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = fetch(c.url, c.ca_file);
    ASSERT_FALSE(got.has_value());
    const auto text = to_string(got.error());
    if (c.error.ends_with(": ")) {
      EXPECT_TRUE(text.starts_with(c.error)) << text;
      EXPECT_GT(text.size(), c.error.size()) << "the client's own text follows";
    } else {
      EXPECT_EQ(text, c.error);
    }
  }
  EXPECT_EQ(server_.requests(kPath), 0) << "nothing reached the manifest over http or untrusted";
}

}  // namespace
}  // namespace http_client_test
