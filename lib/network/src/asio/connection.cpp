#include "asio/connection.hpp"

#include <array>
#include <charconv>
#include <memory>
#include <stop_token>
#include <vector>

#include <asio/buffer.hpp>
#include <asio/error.hpp>
#include <asio/ip/address.hpp>
#include <asio/post.hpp>
#include <asio/redirect_error.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include "trace.hpp"

namespace kelvanor::network {
namespace {

using asio::ip::tcp;

constexpr std::size_t kReadChunk = 4096;

// Asio's own category of operating-system errors compares equal to no
// `std::errc` value: such codes are carried in the standard's category.
IoError io_error(const std::error_code& code) {
  if (code.category() == asio::error::get_system_category())
    return IoError{std::error_code(code.value(), std::system_category()), code.message()};
  return IoError{code, code.message()};
}

IoError invalid_input(std::string text) {
  return IoError{std::make_error_code(std::errc::invalid_argument), std::move(text)};
}

}  // namespace

Connection::Connection(tcp::socket socket, Framing framing)
    : socket_(std::move(socket)), framing_(std::move(framing)) {}

asio::awaitable<tl::expected<tcp::socket, IoError>> connect_first(
    std::span<const tcp::endpoint> endpoints, std::stop_token stop) {
  const auto executor = co_await asio::this_coro::executor;
  std::optional<IoError> last;
  for (const auto& endpoint : endpoints) {
    if (stop.stop_requested()) {
      co_return tl::make_unexpected(io_error(asio::error::operation_aborted));
    }
    auto socket = std::make_shared<tcp::socket>(executor);
    // The stop may come from any thread; the socket is only touched on its
    // own. The attempt is pending before the posted cancel can run.
    const std::stop_callback cancel_on_stop(stop,
                                            [executor, weak = std::weak_ptr<tcp::socket>(socket)] {
                                              asio::post(executor, [weak] {
                                                if (const auto pending = weak.lock()) {
                                                  std::error_code ignored;
                                                  pending->cancel(ignored);
                                                }
                                              });
                                            });
    std::error_code ec;
    co_await socket->async_connect(endpoint, asio::redirect_error(asio::use_awaitable, ec));
    if (!ec) co_return std::move(*socket);
    last = io_error(ec);
  }
  if (!last) last = invalid_input("could not resolve to any address");
  co_return tl::make_unexpected(std::move(*last));
}

asio::awaitable<tl::expected<Connection, IoError>> Connection::connect(
    std::string address, bool expect_bare_aid, std::optional<std::uint32_t> known_account_id,
    std::stop_token stop) {
  const auto colon = address.rfind(':');
  if (colon == std::string::npos)
    co_return tl::make_unexpected(invalid_input("invalid socket address"));
  const std::string host = address.substr(0, colon);
  const std::string port = address.substr(colon + 1);
  std::uint16_t port_number = 0;
  const auto [end, parse_error] =
      std::from_chars(port.data(), port.data() + port.size(), port_number);
  if (port.empty() || parse_error != std::errc{} || end != port.data() + port.size())
    co_return tl::make_unexpected(invalid_input("invalid port value"));

  std::vector<tcp::endpoint> endpoints;
  std::error_code ec;
  if (const auto literal = asio::ip::make_address(host, ec); !ec) {
    endpoints.emplace_back(literal, port_number);
  } else {
    tcp::resolver resolver(co_await asio::this_coro::executor);
    ec.clear();
    const auto results = co_await resolver.async_resolve(
        host, port, tcp::resolver::numeric_service, asio::redirect_error(asio::use_awaitable, ec));
    if (ec) co_return tl::make_unexpected(io_error(ec));
    for (const auto& entry : results) endpoints.push_back(entry.endpoint());
  }

  auto socket = co_await connect_first(endpoints, std::move(stop));
  if (!socket) co_return tl::make_unexpected(std::move(socket.error()));
  co_return Connection(std::move(*socket), Framing(expect_bare_aid, known_account_id));
}

asio::awaitable<tl::expected<void, IoError>> Connection::send_packet(
    std::span<const std::uint8_t> bytes, packets::PacketVer packetver) {
  trace_send(bytes, packetver);
  std::size_t written = 0;
  while (written < bytes.size()) {
    std::error_code ec;
    const std::size_t n = co_await socket_.async_write_some(
        asio::buffer(bytes.subspan(written).data(), bytes.size() - written),
        asio::redirect_error(asio::use_awaitable, ec));
    if (ec) co_return tl::make_unexpected(io_error(ec));
    if (n == 0) {
      co_return tl::make_unexpected(
          IoError{std::make_error_code(std::errc::io_error), "failed to write whole buffer"});
    }
    written += n;
  }
  co_return tl::expected<void, IoError>{};
}

asio::awaitable<ReadOutcome> Connection::read_chunk() {
  std::vector<std::uint8_t> chunk(kReadChunk);
  std::error_code ec;
  const std::size_t n = co_await socket_.async_read_some(
      asio::buffer(chunk), asio::redirect_error(asio::use_awaitable, ec));
  if (ec == asio::error::eof || (!ec && n == 0)) co_return Closed{};
  if (ec) co_return io_error(ec);
  chunk.resize(n);
  co_return chunk;
}

std::size_t Connection::available() {
  std::error_code ec;
  const std::size_t n = socket_.available(ec);
  return ec ? 0 : n;
}

void Connection::close() {
  std::error_code ignored;
  socket_.shutdown(tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
}

}  // namespace kelvanor::network
