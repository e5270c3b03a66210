// The update run's HTTP client and the manifest request.
//
// Owns: `HttpClient`, one per run, reused for every request of the run (the
// connection is kept between requests, unless a response left bytes behind
// on it). User-Agent "Merovance-Updater/0.3", 20 s to connect, 7200 s per
// request, a transfer that stalls or crawls ended early (`StallLimit`,
// `MinimumRate`), server certificates and host names verified; only https
// and http are spoken, redirects are followed up to 10.
// Threads: one client belongs to one thread at a time.
// Failure: a request fails with the stage it reached, so callers can tell
// "no response" from a failure after the response began.
#pragma once

#include <merovance/error.hpp>
#include <merovance/manifest.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>

namespace merovance {

// What a run stopped on request (the window closed) fails with.
inline constexpr const char* kCancelled = "atualização cancelada";

// The final response's status line and the one header the run looks at.
struct ResponseHead {
  int status = 0;
  std::string reason;
  std::optional<std::uint64_t> content_length;  // none when not announced
};

// "HTTP status 404 Not Found".
[[nodiscard]] std::string status_text(const ResponseHead& head);

// Receives one response. Either call may stop the transfer with an error,
// which the request then returns as it is.
class ResponseSink {
 public:
  virtual ~ResponseSink() = default;
  // Once, when the final response's headers are complete, before any body.
  [[nodiscard]] virtual Result<void> on_head(const ResponseHead& head) = 0;
  [[nodiscard]] virtual Result<void> on_body(std::span<const std::uint8_t> bytes) = 0;
};

struct TransferError {
  enum class Stage : std::uint8_t {
    kNoResponse,  // resolving, connecting, TLS, time-out: no response head
    kBody,        // the transfer broke after the head
    kSink,        // the sink stopped it; `error` is the sink's own
  };
  Stage stage = Stage::kNoResponse;
  Error error;
};

// A request that moves fewer than `min_bytes` (sent and received) within any
// `period` has stalled: it fails with "transferência parada: menos de
// {min_bytes} bytes em {period} s" instead of waiting for the overall limit.
// The check runs about once a second while nothing arrives.
struct StallLimit {
  std::uint64_t min_bytes = 1024;
  std::chrono::milliseconds period{30000};
};

// A request that moves less than `bytes_per_second` on average over a
// `period` (fewer than that rate's bytes before the period has passed,
// counted afresh whenever they have arrived) fails with "transferência lenta
// demais: menos de {bytes_per_second} bytes/s em média durante {period} s".
// It ends a server that trickles just enough to pass the stall limit, which
// would otherwise hold the run for the request's two-hour limit. No real
// connection is this slow.
struct MinimumRate {
  std::uint64_t bytes_per_second = 1024;
  std::chrono::milliseconds period{60000};
};

class HttpClient {
 public:
  enum class Schemes : std::uint8_t { kHttpsOnly, kHttpOrHttps };

  // `ca_file`: a PEM file of trusted authorities; empty for the system's set.
  // Fails with "falha inicializando o HTTPS" in front of the library's text.
  // A stop requested on `stop` ends the request under way within about a
  // second, with "atualização cancelada".
  [[nodiscard]] static Result<HttpClient> create(const std::string& ca_file, StallLimit stall = {},
                                                 MinimumRate rate = {}, std::stop_token stop = {});

  HttpClient(HttpClient&&) noexcept;
  HttpClient& operator=(HttpClient&&) = delete;
  ~HttpClient();

  // GET `url`; the request and its redirects are limited to `schemes`.
  [[nodiscard]] tl::expected<void, TransferError> get(const std::string& url, Schemes schemes,
                                                      ResponseSink& sink);

 private:
  struct Impl;
  explicit HttpClient(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The largest manifest body read.
inline constexpr std::size_t kMaxManifestBytes = std::size_t{16} << 20;

// Fetches the manifest over https and checks its `schema`: no response gives
// "servidor de atualização indisponível", a status 400-599 "o servidor recusou
// o manifesto", a body that cannot be read or read as a manifest (or is longer
// than `kMaxManifestBytes`) "manifesto de atualização inválido", each in
// front of the client's or reader's text; a `schema` other than 1 gives
// "formato de manifesto não suportado: {schema}" alone. While the body
// arrives, `on_progress` is told now and then the bytes received so far and
// the length the server announced (0 when it announced none).
using TransferProgress = std::function<void(std::uint64_t received, std::uint64_t total)>;
[[nodiscard]] Result<Manifest> fetch_manifest(HttpClient& client, const std::string& url,
                                              const TransferProgress& on_progress = {});

}  // namespace merovance
