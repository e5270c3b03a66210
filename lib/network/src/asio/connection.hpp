// `Connection`: the one TCP connection of the network thread to a game
// server. It connects by host name or address, writes encoded requests
// whole, and reads the stream in chunks of at most 4096 bytes into its
// framing (framing.hpp), which returns the whole messages.
//
// Threads: a connection belongs to the network thread's single-threaded
// `io_context`; its coroutines run there, one operation at a time. Failures
// are `IoError` values carrying the platform's wording (it reaches the player
// as the reason of a disconnection); the end of the stream is its own outcome.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include <asio/awaitable.hpp>
#include <asio/ip/tcp.hpp>
#include <tl/expected.hpp>

#include <kelvanor/network/framing.hpp>

namespace kelvanor::network {

struct IoError {
  std::error_code code;
  std::string text;

  [[nodiscard]] const std::string& message() const { return text; }
};

// The server ended the stream.
struct Closed {};

// What one read gives before framing: the bytes read (at least one), the end
// of the stream, or a read error.
using ReadOutcome = std::variant<std::vector<std::uint8_t>, Closed, IoError>;

class Connection {
 public:
  // Resolves `address` ("host:port"; an address literal needs no lookup)
  // and connects to the first of its addresses that accepts. No time-out of
  // its own, no socket option: `stop`, asked from any thread, cancels the
  // attempt in progress and tries no further address (a name lookup already
  // under way still runs to its end first).
  [[nodiscard]] static asio::awaitable<tl::expected<Connection, IoError>> connect(
      std::string address, bool expect_bare_aid,
      std::optional<std::uint32_t> known_account_id = std::nullopt, std::stop_token stop = {});

  // Traces the message (trace mode `All`) and writes every byte of it.
  [[nodiscard]] asio::awaitable<tl::expected<void, IoError>> send_packet(
      std::span<const std::uint8_t> bytes, packets::PacketVer packetver);

  // One read of at most 4096 bytes, not yet framed: the network loop keeps
  // one pending across its turns and frames the bytes when it serves them.
  [[nodiscard]] asio::awaitable<ReadOutcome> read_chunk();

  // The bytes the server has sent that a read takes at once, 0 on an error.
  [[nodiscard]] std::size_t available();

  // Closes the socket: a pending read or write ends with an error.
  void close();

  [[nodiscard]] Framing& framing() { return framing_; }

 private:
  Connection(asio::ip::tcp::socket socket, Framing framing);

  asio::ip::tcp::socket socket_;
  Framing framing_;
};

// Connects to each endpoint in order until one accepts; the last attempt's
// error when none does, an invalid-input error "could not resolve to any
// address" when there is none. `stop` cancels the attempt in progress (its
// error is the cancellation's) and the endpoints after it.
[[nodiscard]] asio::awaitable<tl::expected<asio::ip::tcp::socket, IoError>> connect_first(
    std::span<const asio::ip::tcp::endpoint> endpoints, std::stop_token stop = {});

}  // namespace kelvanor::network
