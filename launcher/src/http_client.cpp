#include <merovance/http_client.hpp>

#include "progress.hpp"

#include <curl/curl.h>
#include <fmt/format.h>
#include <poll.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <mutex>
#include <string_view>

namespace merovance {
namespace {

constexpr const char* kUserAgent = "Merovance-Updater/0.3";
constexpr long kConnectTimeoutSeconds = 20;
constexpr long kRequestTimeoutSeconds = 7200;
constexpr long kMaxRedirects = 10;
constexpr const char* kSetupFailed = "falha inicializando o HTTPS";

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                           text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

// Watches one request for moving fewer than `min_bytes` (sent and received)
// within `period`; the count starts afresh each time that many have moved.
class ProgressWatch {
 public:
  ProgressWatch(std::uint64_t min_bytes, std::chrono::milliseconds period,
                std::chrono::steady_clock::time_point start)
      : min_bytes_(min_bytes), period_(period), window_start_(start) {}

  // `moved`: the bytes sent and received so far. False once too few moved.
  bool moving(curl_off_t moved, std::chrono::steady_clock::time_point now) {
    // A redirect starts the counts again.
    if (moved < window_bytes_) window_bytes_ = moved;
    if (static_cast<std::uint64_t>(moved - window_bytes_) >= min_bytes_) {
      window_start_ = now;
      window_bytes_ = moved;
      return true;
    }
    tripped_ = now - window_start_ >= period_;
    return !tripped_;
  }

  [[nodiscard]] bool tripped() const { return tripped_; }
  [[nodiscard]] double seconds() const { return std::chrono::duration<double>(period_).count(); }

 private:
  std::uint64_t min_bytes_;
  std::chrono::milliseconds period_;
  std::chrono::steady_clock::time_point window_start_;
  curl_off_t window_bytes_ = 0;
  bool tripped_ = false;
};

std::uint64_t bytes_in(const MinimumRate& rate) {
  const auto milliseconds =
      static_cast<std::uint64_t>(std::max<std::int64_t>(rate.period.count(), 0));
  if (rate.bytes_per_second >
      std::numeric_limits<std::uint64_t>::max() / std::max<std::uint64_t>(milliseconds, 1)) {
    return std::numeric_limits<std::uint64_t>::max();
  }
  return rate.bytes_per_second * milliseconds / 1000;
}

// The two watches of one request: a stall, and a crawl just above it.
class TransferWatch {
 public:
  TransferWatch(const StallLimit& stall, const MinimumRate& rate)
      : stall_(stall.min_bytes, stall.period, std::chrono::steady_clock::now()),
        slow_(bytes_in(rate), rate.period, std::chrono::steady_clock::now()),
        stall_bytes_(stall.min_bytes),
        rate_(rate.bytes_per_second) {}

  // False once either watch has tripped.
  bool moving(curl_off_t moved) {
    const auto now = std::chrono::steady_clock::now();
    return stall_.moving(moved, now) && slow_.moving(moved, now);
  }

  [[nodiscard]] bool tripped() const { return stall_.tripped() || slow_.tripped(); }

  [[nodiscard]] std::string message() const {
    if (stall_.tripped()) {
      return fmt::format("transferência parada: menos de {} bytes em {:g} s", stall_bytes_,
                         stall_.seconds());
    }
    return fmt::format("transferência lenta demais: menos de {} bytes/s em média durante {:g} s",
                       rate_, slow_.seconds());
  }

 private:
  ProgressWatch stall_;
  ProgressWatch slow_;
  std::uint64_t stall_bytes_;
  std::uint64_t rate_;
};

// One transfer: the header block being read, and where the response goes.
struct Transfer {
  Transfer(const StallLimit& limit, const MinimumRate& rate, std::stop_token stop_token)
      : watch(limit, rate), stop(std::move(stop_token)) {}

  TransferWatch watch;
  std::stop_token stop;
  bool cancelled = false;
  ResponseSink* sink = nullptr;
  bool head_done = false;
  ResponseHead head;
  bool chunked = false;
  bool location = false;
  std::optional<Error> sink_error;

  void status_line(std::string_view line) {
    head = ResponseHead{};
    chunked = false;
    location = false;
    // "HTTP/1.1 404 Not Found"
    const auto first_space = line.find(' ');
    if (first_space == std::string_view::npos) return;
    auto rest = line.substr(first_space + 1);
    const auto code_end = rest.find(' ');
    const auto code = rest.substr(0, code_end);
    std::from_chars(code.data(), code.data() + code.size(), head.status);
    if (code_end != std::string_view::npos)
      head.reason = std::string(trim(rest.substr(code_end + 1)));
  }

  void header_line(std::string_view line) {
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return;
    const auto name = line.substr(0, colon);
    const auto value = trim(line.substr(colon + 1));
    if (name.size() == 14 && starts_with_nocase(name, "content-length")) {
      std::uint64_t length = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
      if (ec == std::errc() && end == value.data() + value.size()) head.content_length = length;
    } else if (name.size() == 17 && starts_with_nocase(name, "transfer-encoding")) {
      chunked = true;
    } else if (name.size() == 8 && starts_with_nocase(name, "location")) {
      location = true;
    }
  }

  // The end of a header block: the head of the final response unless curl
  // goes on to another (an interim 1xx, or a redirect it follows).
  bool end_of_block() {
    if (head.status / 100 == 1) return true;
    if (head.status / 100 == 3 && location) return true;
    // A length beside a transfer coding is not the body's length.
    if (chunked) head.content_length.reset();
    return deliver_head();
  }

  bool deliver_head() {
    head_done = true;
    if (auto accepted = sink->on_head(head); !accepted) {
      sink_error = std::move(accepted.error());
      return false;
    }
    return true;
  }
};

std::size_t on_header(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  if (transfer.head_done) return length;  // trailers
  const std::string_view line(buffer, length);
  if (line.starts_with("HTTP/")) {
    transfer.status_line(trim(line));
  } else if (trim(line).empty()) {
    if (!transfer.end_of_block()) return 0;
  } else {
    transfer.header_line(line);
  }
  return length;
}

std::size_t on_write(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  if (!transfer.head_done && !transfer.deliver_head()) return 0;
  if (length == 0) return 0;
  auto taken =
      transfer.sink->on_body(std::span(reinterpret_cast<const std::uint8_t*>(buffer), length));
  if (!taken) {
    transfer.sink_error = std::move(taken.error());
    return 0;
  }
  return length;
}

int on_progress(void* user, curl_off_t /*download_total*/, curl_off_t downloaded,
                curl_off_t /*upload_total*/, curl_off_t uploaded) {
  auto& transfer = *static_cast<Transfer*>(user);
  if (transfer.stop.stop_requested()) {
    transfer.cancelled = true;
    return 1;
  }
  return transfer.watch.moving(downloaded + uploaded) ? 0 : 1;
}

// Whether the HTTP/1 connection kept from the last request has bytes
// waiting (or has been closed). A response that ran past its announced
// length leaves its surplus there, and the next request would read it as
// its own response. Later versions frame every response.
bool connection_spoiled(CURL* handle) {
  long version = 0;
  curl_socket_t socket = CURL_SOCKET_BAD;
  if (curl_easy_getinfo(handle, CURLINFO_HTTP_VERSION, &version) != CURLE_OK ||
      (version != CURL_HTTP_VERSION_1_0 && version != CURL_HTTP_VERSION_1_1) ||
      curl_easy_getinfo(handle, CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK ||
      socket == CURL_SOCKET_BAD) {
    return false;
  }
  pollfd entry{socket, POLLIN, 0};
  return ::poll(&entry, 1, 0) > 0;
}

CURLcode global_init() {
  static std::once_flag once;
  static CURLcode result = CURLE_OK;
  std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
  return result;
}

}  // namespace

std::string status_text(const ResponseHead& head) {
  if (head.reason.empty()) return fmt::format("HTTP status {}", head.status);
  return fmt::format("HTTP status {} {}", head.status, shorten_middle(head.reason));
}

struct HttpClient::Impl {
  CURL* handle = nullptr;
  StallLimit stall;
  MinimumRate rate;
  std::stop_token stop;
  char error_buffer[CURL_ERROR_SIZE] = {};

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    if (handle != nullptr) curl_easy_cleanup(handle);
  }
};

HttpClient::HttpClient(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
HttpClient::HttpClient(HttpClient&&) noexcept = default;
HttpClient::~HttpClient() = default;

Result<HttpClient> HttpClient::create(const std::string& ca_file, StallLimit stall,
                                      MinimumRate rate, std::stop_token stop) {
  if (const auto code = global_init(); code != CURLE_OK) {
    return fail(Error(curl_easy_strerror(code)).context(kSetupFailed));
  }
  auto impl = std::make_unique<Impl>();
  impl->handle = curl_easy_init();
  if (impl->handle == nullptr) return fail(Error("curl_easy_init failed").context(kSetupFailed));
  impl->stall = stall;
  impl->rate = rate;
  impl->stop = std::move(stop);
  CURL* h = impl->handle;
  CURLcode code = CURLE_OK;
  const auto set = [&](CURLoption option, auto value) {
    if (code == CURLE_OK) code = curl_easy_setopt(h, option, value);
  };
  set(CURLOPT_ERRORBUFFER, impl->error_buffer);
  set(CURLOPT_USERAGENT, kUserAgent);
  set(CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  set(CURLOPT_TIMEOUT, kRequestTimeoutSeconds);
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  set(CURLOPT_NOSIGNAL, 1L);  // the run is on a worker thread
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, kMaxRedirects);
  // A proxy's answer to CONNECT is not the server's response.
  set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  set(CURLOPT_HEADERFUNCTION, &on_header);
  set(CURLOPT_WRITEFUNCTION, &on_write);
  set(CURLOPT_XFERINFOFUNCTION, &on_progress);
  set(CURLOPT_NOPROGRESS, 0L);
  if (!ca_file.empty()) set(CURLOPT_CAINFO, ca_file.c_str());
  if (code != CURLE_OK) return fail(Error(curl_easy_strerror(code)).context(kSetupFailed));
  return HttpClient(std::move(impl));
}

tl::expected<void, TransferError> HttpClient::get(const std::string& url, Schemes schemes,
                                                  ResponseSink& sink) {
  // A spoiled connection goes with the handle that holds it: a copy keeps
  // the options and starts without connections.
  const bool spoiled = connection_spoiled(impl_->handle);
  bool fresh_connection = false;
  if (spoiled) {
    if (CURL* copy = curl_easy_duphandle(impl_->handle); copy != nullptr) {
      curl_easy_cleanup(impl_->handle);
      impl_->handle = copy;
    } else {
      fresh_connection = true;
    }
  }
  CURL* h = impl_->handle;
  Transfer transfer(impl_->stall, impl_->rate, impl_->stop);
  transfer.sink = &sink;
  const char* allowed = schemes == Schemes::kHttpsOnly ? "https" : "https,http";
  CURLcode code = curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  if (code == CURLE_OK) code = curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, allowed);
  if (code == CURLE_OK) code = curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, allowed);
  if (code == CURLE_OK) code = curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  if (code == CURLE_OK)
    code = curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, fresh_connection ? 1L : 0L);
  if (code == CURLE_OK) code = curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
  if (code == CURLE_OK) code = curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
  if (code == CURLE_OK) code = curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
  if (code == CURLE_OK) {
    impl_->error_buffer[0] = '\0';
    code = curl_easy_perform(h);
  }
  // A zero-length body of a final response that ended without a header
  // block curl reported (it cannot happen over HTTP/1.1, but costs nothing).
  if (code == CURLE_OK && !transfer.head_done) {
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    transfer.head.status = static_cast<int>(status);
    (void)transfer.deliver_head();
  }
  if (transfer.sink_error) {
    return tl::make_unexpected(TransferError{TransferError::Stage::kSink, *transfer.sink_error});
  }
  if (code == CURLE_OK) return {};
  std::string text = impl_->error_buffer;
  if (transfer.cancelled) {
    text = kCancelled;
  } else if (transfer.watch.tripped()) {
    text = transfer.watch.message();
  } else if (text.empty()) {
    text = curl_easy_strerror(code);
  }
  const auto stage =
      transfer.head_done ? TransferError::Stage::kBody : TransferError::Stage::kNoResponse;
  return tl::make_unexpected(TransferError{stage, Error(std::move(text))});
}

namespace {

// Collects the manifest body, refusing an error status and an endless body.
class ManifestSink final : public ResponseSink {
 public:
  explicit ManifestSink(const TransferProgress& on_progress) : on_progress_(on_progress) {}

  Result<void> on_head(const ResponseHead& head) override {
    if (head.status >= 400 && head.status <= 599) {
      return fail(Error(status_text(head)).context("o servidor recusou o manifesto"));
    }
    total_ = head.content_length.value_or(0);
    return {};
  }
  Result<void> on_body(std::span<const std::uint8_t> bytes) override {
    if (bytes.size() > kMaxManifestBytes - body.size()) {
      return fail(Error(fmt::format("the body is longer than {} bytes", kMaxManifestBytes))
                      .context("manifesto de atualização inválido"));
    }
    body.insert(body.end(), bytes.begin(), bytes.end());
    if (on_progress_ && pacer_.due(body.size())) on_progress_(body.size(), total_);
    return {};
  }

  std::vector<std::uint8_t> body;

 private:
  const TransferProgress& on_progress_;
  ProgressPacer pacer_;
  std::uint64_t total_ = 0;
};

}  // namespace

Result<Manifest> fetch_manifest(HttpClient& client, const std::string& url,
                                const TransferProgress& on_progress) {
  ManifestSink sink(on_progress);
  if (auto done = client.get(url, HttpClient::Schemes::kHttpsOnly, sink); !done) {
    auto& failure = done.error();
    switch (failure.stage) {
      case TransferError::Stage::kNoResponse:
        return fail(std::move(failure.error).context("servidor de atualização indisponível"));
      case TransferError::Stage::kBody:
        return fail(std::move(failure.error).context("manifesto de atualização inválido"));
      case TransferError::Stage::kSink:
        return fail(std::move(failure.error));
    }
  }
  auto manifest =
      read_manifest(sink.body).map_error(with_context("manifesto de atualização inválido"));
  if (!manifest) return manifest;
  if (manifest->schema != 1) {
    return fail(fmt::format("formato de manifesto não suportado: {}", manifest->schema));
  }
  return manifest;
}

}  // namespace merovance
