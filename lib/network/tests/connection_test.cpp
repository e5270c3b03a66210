#include "asio/connection.hpp"

#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/read.hpp>
#include <asio/socket_base.hpp>
#include <asio/write.hpp>

#include <string>
#include <thread>

#include <kelvanor/packets/messages/account_login.hpp>
#include <kelvanor/packets/messages/character_server.hpp>
#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "account_messages.hpp"
#include "log_capture.hpp"

namespace kelvanor::network::connection_test {
namespace {

using asio::ip::tcp;
using profiling::debug::PacketTrace;
using test_support::FixtureWriter;
using testing::LogCapture;
using Bytes = std::vector<std::uint8_t>;

constexpr packets::PacketVer kPacketVer = 20120307;

// Runs one coroutine of the code under test to its end on `io`.
template <class T>
T run(asio::io_context& io, asio::awaitable<T> task) {
  std::optional<T> result;
  asio::co_spawn(
      io, [&]() -> asio::awaitable<void> { result.emplace(co_await std::move(task)); },
      [](const std::exception_ptr& error) {
        if (error) std::rethrow_exception(error);
      });
  io.restart();
  io.run();
  return std::move(*result);
}

// A listening socket on 127.0.0.1 with a port of the system's choosing; the
// kernel completes a client's connect before `accept` is called.
struct Listener {
  explicit Listener(asio::io_context& io)
      : acceptor(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {}
  [[nodiscard]] std::string address() const {
    return "127.0.0.1:" + std::to_string(acceptor.local_endpoint().port());
  }
  tcp::acceptor acceptor;
};

std::uint16_t closed_port(asio::io_context& io) {
  Listener listener(io);
  return listener.acceptor.local_endpoint().port();
}

// What one receive gives: the whole messages now buffered (possibly none),
// the end of the stream, or a read error.
using RecvOutcome = std::variant<Messages, Closed, IoError>;

// One read and the messages it completes, as the network loop serves them.
asio::awaitable<RecvOutcome> receive(Connection& connection, packets::PacketVer packetver) {
  ReadOutcome outcome = co_await connection.read_chunk();
  if (auto* bytes = std::get_if<std::vector<std::uint8_t>>(&outcome)) {
    co_return connection.framing().receive(*bytes, packetver);
  }
  if (std::holds_alternative<Closed>(outcome)) co_return Closed{};
  co_return std::get<IoError>(std::move(outcome));
}

std::string names(const RecvOutcome& outcome) {
  if (std::holds_alternative<Closed>(outcome)) return "closed";
  if (const auto* error = std::get_if<IoError>(&outcome)) return "error: " + error->message();
  std::string out;
  for (const auto& message : std::get<Messages>(outcome)) out += std::string(message->name()) + ";";
  return out;
}

TEST(Connection, ARefusedPortGivesThePlatformsError) {
  asio::io_context io;
  const auto port = closed_port(io);
  auto connection = run(io, Connection::connect("127.0.0.1:" + std::to_string(port), false));
  ASSERT_FALSE(connection);
  EXPECT_TRUE(connection.error().code == std::errc::connection_refused)
      << connection.error().code.message();
  EXPECT_EQ(connection.error().message(), "Connection refused");
}

TEST(Connection, MalformedAddressesAreInvalidInput) {
  asio::io_context io;
  for (const char* address :
       {"127.0.0.1", "127.0.0.1:", "127.0.0.1:65536", "127.0.0.1:x1", "127.0.0.1:-1"}) {
    auto connection = run(io, Connection::connect(address, false));
    ASSERT_FALSE(connection) << address;
    EXPECT_TRUE(connection.error().code == std::errc::invalid_argument)
        << connection.error().code.message();
  }
}

TEST(Connection, AddressesAreTriedInOrderUntilOneAccepts) {
  asio::io_context io;
  const std::vector<tcp::endpoint> none;
  auto empty = run(io, connect_first(none));
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.error().message(), "could not resolve to any address");
  EXPECT_TRUE(empty.error().code == std::errc::invalid_argument) << empty.error().code.message();

  Listener listener(io);
  const auto loopback = asio::ip::address_v4::loopback();
  const std::vector<tcp::endpoint> refused = {{loopback, closed_port(io)},
                                              {loopback, closed_port(io)}};
  auto all_refused = run(io, connect_first(refused));
  ASSERT_FALSE(all_refused);
  EXPECT_TRUE(all_refused.error().code == std::errc::connection_refused)
      << all_refused.error().code.message();

  const std::vector<tcp::endpoint> second_accepts = {refused[0],
                                                     listener.acceptor.local_endpoint()};
  auto socket = run(io, connect_first(second_accepts));
  ASSERT_TRUE(socket) << socket.error().message();
  EXPECT_EQ(socket->remote_endpoint(), listener.acceptor.local_endpoint());
}

TEST(Connection, SendWritesEveryByteInOrder) {
  asio::io_context io;
  Listener listener(io);
  auto connection = run(io, Connection::connect(listener.address(), false));
  ASSERT_TRUE(connection) << connection.error().message();
  tcp::socket server = listener.acceptor.accept();
  Bytes received;
  std::thread reader([&] {
    std::error_code ec;
    asio::read(server, asio::dynamic_buffer(received), ec);  // until the end of the stream
  });

  Bytes sent;
  {
    Connection client = std::move(*connection);  // closed at the end of the block
    for (int i = 0; i < 40; ++i) {
      const Bytes message = FixtureWriter().u16(0x0066).u8(static_cast<std::uint8_t>(i)).take();
      const Bytes large(20000, static_cast<std::uint8_t>(i));
      for (const Bytes* bytes : {&message, &large}) {
        auto result = run(io, client.send_packet(*bytes, kPacketVer));
        EXPECT_TRUE(result) << result.error().message();
        if (result) sent.insert(sent.end(), bytes->begin(), bytes->end());
      }
    }
  }
  reader.join();
  EXPECT_EQ(received, sent);
}

TEST(Connection, ReceivesMessagesThenTheEndOfTheStream) {
  asio::io_context io;
  Listener listener(io);
  auto connection = run(io, Connection::connect(listener.address(), true, 0x04030201));
  ASSERT_TRUE(connection) << connection.error().message();
  tcp::socket server = listener.acceptor.accept();
  asio::write(server, asio::buffer(FixtureWriter().u32(0x04030201).u16(0x006c).u8(1).take()));
  EXPECT_EQ(names(run(io, receive(*connection, kPacketVer))), "PacketHcRefuseEnter;");
  asio::write(server, asio::buffer(FixtureWriter().u16(0x0283).u32(9).take()));
  server.close();
  EXPECT_EQ(names(run(io, receive(*connection, kPacketVer))), "PacketZcAid;");
  EXPECT_EQ(names(run(io, receive(*connection, kPacketVer))), "closed");
}

TEST(Connection, AResetIsAReadError) {
  asio::io_context io;
  Listener listener(io);
  auto connection = run(io, Connection::connect(listener.address(), false));
  ASSERT_TRUE(connection) << connection.error().message();
  tcp::socket server = listener.acceptor.accept();
  server.set_option(asio::socket_base::linger(true, 0));  // close sends a reset
  server.close();
  const auto outcome = run(io, receive(*connection, kPacketVer));
  ASSERT_TRUE(std::holds_alternative<IoError>(outcome)) << names(outcome);
  EXPECT_TRUE(std::get<IoError>(outcome).code == std::errc::connection_reset)
      << std::get<IoError>(outcome).code.message();
  EXPECT_EQ(std::get<IoError>(outcome).message(), "Connection reset by peer");
}

// The hex forms a secret could take in any trace line.
std::vector<std::string> byte_forms(const Bytes& bytes) {
  std::string run_form, list_form;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
    run_form += (i > 0 ? " " : "") + std::string(hex);
    list_form += (i > 0 ? ", " : "") + std::string(hex);
  }
  return {run_form, list_form};
}

// A login and the way to the character server with every trace line on: no
// line shows the password or the authentication code, in any form.
TEST(Connection, TheTraceOfALoginShowsNoSecret) {
  constexpr std::int32_t kAuthCode = 0x5ec2e7a1;
  constexpr std::uint32_t kAccountId = 2000001;
  LogCapture capture(PacketTrace::All);
  asio::io_context io;

  Listener account_server(io);
  auto account = run(io, Connection::connect(account_server.address(), false));
  ASSERT_TRUE(account);
  tcp::socket account_side = account_server.acceptor.accept();
  packets::PacketCaLogin login;
  login.id_ = {U'p', U'l', U'a', U'y', U'e', U'r'};
  login.passwd = {U'h', U'u', U'n', U't', U'e', U'r', U'2'};
  login.fill_raw();
  ASSERT_TRUE(run(io, account->send_packet(login.raw(), kPacketVer)));
  Bytes request(55);
  asio::read(account_side, asio::buffer(request));
  EXPECT_EQ(request, login.raw());
  asio::write(account_side, asio::buffer(testing::accept_login_bytes(kAuthCode, kAccountId)));
  EXPECT_EQ(names(run(io, receive(*account, kPacketVer))), "PacketAcAcceptLogin;");

  Listener char_server(io);
  auto character = run(io, Connection::connect(char_server.address(), true, kAccountId));
  ASSERT_TRUE(character);
  tcp::socket char_side = char_server.acceptor.accept();
  packets::PacketChEnter enter;
  enter.aid = kAccountId;
  enter.auth_code = kAuthCode;
  enter.sex = 1;
  enter.fill_raw();
  ASSERT_TRUE(run(io, character->send_packet(enter.raw(), kPacketVer)));
  asio::write(char_side, asio::buffer(FixtureWriter().u32(kAccountId).u16(0x006c).u8(0).take()));
  EXPECT_EQ(names(run(io, receive(*character, kPacketVer))), "PacketHcRefuseEnter;");

  const auto lines = capture.lines();
  EXPECT_GE(lines.size(), 6u);
  const Bytes password = {'h', 'u', 'n', 't', 'e', 'r', '2'};
  const Bytes auth = {0xa1, 0xe7, 0xc2, 0x5e};
  std::vector<std::string> secrets = {"hunter2", std::to_string(kAuthCode)};
  for (const auto& bytes : {password, auth}) {
    for (auto& form : byte_forms(bytes)) secrets.push_back(form);
    for (auto& form : byte_forms(Bytes(bytes.begin(), bytes.begin() + 2))) secrets.push_back(form);
  }
  for (const auto& line : lines) {
    for (const auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace kelvanor::network::connection_test
