// Scripted account, character and zone servers on 127.0.0.1 for the tests
// that run the real program: each listens on a port the system picks, takes
// one connection after another on a thread of its own, cuts what the client
// sends into messages with the message library's length tables, decodes
// and records each one, and answers the session's standard requests as a
// server would (login accepted with one character server, the character
// list, the zone hand-over, the map entry at a known cell, the time, the
// walk to a requested cell). A test may add the zone's answers to other
// requests by message name (`SessionServers::answer_zone`), replace the
// zone's (`SessionServers::answer_zone_instead`) or the character server's
// (`SessionServers::answer_character`) or say something
// before its character list (`SessionServers::answer_character_before_list`),
// push a server's own notice at any time (`SessionServer::push`) and close
// its connection (`SessionServer::drop_connection`). The
// zone keeps a clock of its own (`SessionServers::zone_tick`) that its time
// answers and walks give, for the test's own walk and action messages.
// Tests wait on what arrived, with deadlines.
//
// Test-only. The recorded requests are read under a lock from any thread;
// answers may be added from the test's thread while the servers run.
#pragma once

#include <kelvanor/packets/cell.hpp>
#include <kelvanor/packets/messages/account_login.hpp>
#include <kelvanor/packets/messages/character_server.hpp>
#include <kelvanor/packets/messages/map_session.hpp>
#include <kelvanor/packets/messages/movement.hpp>
#include <kelvanor/packets/packets_parser.hpp>
#include <kelvanor/test_support/message_wire.hpp>
#include <kelvanor/test_support/scripted_server.hpp>

#include "support/account_answers.hpp"
#include "support/client_program.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kelvanor::client_core::testing {

// One message the client sent, as the server cut it.
struct ReceivedRequest {
  std::string name;  // the message type's name; "undecodable 0x...." when none
  std::vector<std::uint8_t> bytes;
  bool decoded = false;
};

class SessionServer {
 public:
  // The byte strings a server writes back for one request, in order.
  using Script = std::function<std::vector<std::vector<std::uint8_t>>(const ReceivedRequest&)>;

  SessionServer(std::string role, packets::PacketVer packetver, Script script)
      : role_(std::move(role)), packetver_(packetver), script_(std::move(script)) {
    thread_ = std::jthread([this](std::stop_token stop) { serve(stop); });
  }
  SessionServer(const SessionServer&) = delete;
  SessionServer& operator=(const SessionServer&) = delete;

  [[nodiscard]] std::uint16_t port() const { return listener_.port(); }
  [[nodiscard]] std::string address() const { return listener_.address(); }

  [[nodiscard]] std::vector<ReceivedRequest> received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }
  [[nodiscard]] std::size_t count(std::string_view name) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& request : received_) n += request.name == name ? 1 : 0;
    return n;
  }
  // The first request of that name.
  [[nodiscard]] std::optional<ReceivedRequest> first(std::string_view name) const {
    std::lock_guard lock(mutex_);
    for (const auto& request : received_) {
      if (request.name == name) return request;
    }
    return std::nullopt;
  }
  // The latest request of that name.
  [[nodiscard]] std::optional<ReceivedRequest> last(std::string_view name) const {
    std::lock_guard lock(mutex_);
    for (auto it = received_.rbegin(); it != received_.rend(); ++it) {
      if (it->name == name) return *it;
    }
    return std::nullopt;
  }
  // Waits until `n` requests of that name have arrived.
  bool wait_for(std::string_view name, std::chrono::milliseconds limit, std::size_t n = 1) const {
    return wait_until([&] { return count(name) >= n; }, limit);
  }
  [[nodiscard]] int connections() const { return connections_; }
  // Sends the bytes unasked on the current connection, as a server's own
  // notice (written within one read interval).
  void push(std::vector<std::uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    outbox_.push_back(std::move(bytes));
  }
  // Closes the current connection as a server that went away does (within
  // one read interval); the next one is taken as usual.
  void drop_connection() { drop_ = true; }

  // One line per request (the bytes of one that did not decode), for
  // failure messages.
  [[nodiscard]] std::string transcript() const {
    std::lock_guard lock(mutex_);
    std::string out = fmt::format("{} server ({} connection(s)):\n", role_, connections_.load());
    for (const auto& request : received_) {
      out += fmt::format("  {} ({} bytes)", request.name, request.bytes.size());
      // What could not be decoded is shown whole.
      if (!request.decoded) out += fmt::format(": {:02x}", fmt::join(request.bytes, " "));
      out += "\n";
    }
    return out;
  }

 private:
  void serve(const std::stop_token& stop) {
    using namespace std::chrono_literals;
    while (!stop.stop_requested()) {
      auto peer = listener_.accept(50ms);
      if (!peer) continue;
      ++connections_;
      std::vector<std::uint8_t> buffer;
      while (!stop.stop_requested() && !drop_.exchange(false)) {
        const auto bytes = peer->read_some(50ms);
        if (!bytes) break;  // the client closed the connection
        buffer.insert(buffer.end(), bytes->begin(), bytes->end());
        while (auto request = take_request(buffer)) {
          {
            std::lock_guard lock(mutex_);
            received_.push_back(*request);
          }
          for (const auto& answer : script_(*request)) (void)peer->write(answer);
        }
        std::vector<std::vector<std::uint8_t>> notices;
        {
          std::lock_guard lock(mutex_);
          notices.swap(outbox_);
        }
        for (const auto& notice : notices) (void)peer->write(notice);
      }
    }
  }

  // The first whole message of the buffer, taken out of it; everything left
  // when its length is unknown.
  std::optional<ReceivedRequest> take_request(std::vector<std::uint8_t>& buffer) const {
    namespace parser = packets::packets_parser;
    if (buffer.size() < 2) return std::nullopt;
    const auto id = static_cast<std::uint16_t>(buffer[0] | buffer[1] << 8);
    std::size_t length = buffer.size();
    if (parser::is_variable_length(id, packetver_)) {
      if (buffer.size() < 4) return std::nullopt;
      length = static_cast<std::size_t>(buffer[2] | buffer[3] << 8);
    } else if (const auto fixed = parser::packet_len(id, packetver_)) {
      length = *fixed;
    }
    if (length < 2) length = buffer.size();
    if (buffer.size() < length) return std::nullopt;
    ReceivedRequest request;
    request.bytes.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length));
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length));
    const auto decoded = parser::parse(request.bytes, packetver_);
    if (decoded && (*decoded)->name() != "Unknown") {
      request.name = std::string((*decoded)->name());
      request.decoded = true;
    } else {
      request.name = fmt::format("undecodable 0x{:04x}", id);
    }
    return request;
  }

  std::string role_;
  packets::PacketVer packetver_;
  Script script_;
  test_support::ScriptedServer listener_;
  mutable std::mutex mutex_;
  std::vector<ReceivedRequest> received_;
  std::vector<std::vector<std::uint8_t>> outbox_;
  std::atomic<int> connections_{0};
  std::atomic<bool> drop_{false};
  std::jthread thread_;  // last: stops before what it uses goes
};

// What the scripted servers tell the client.
struct SessionScript {
  packets::PacketVer packetver = 20180620;
  std::uint32_t account_id = 2000001;
  struct Character {
    std::u32string name;
    std::uint32_t gid = 0;
    std::int8_t slot = 0;
    std::uint16_t hair = 0;  // the hair style
  };
  std::vector<Character> characters;
  std::string map = "field";  // without ".gat"
  packets::Cell entry{};      // where the player enters the map
  // The account server answers the login; when false it takes each
  // connection and never says a word.
  bool account_answers = true;
};

// The three servers of one session, answering the standard requests.
class SessionServers {
 public:
  // The byte strings a server writes back for one request, in order.
  using Answers = std::vector<std::vector<std::uint8_t>>;
  // What the zone says to one request: given the request, the messages it
  // writes back (none is an answer too).
  using Answer = std::function<Answers(const ReceivedRequest&)>;

  explicit SessionServers(SessionScript script)
      : script_(std::move(script)),
        started_(std::chrono::steady_clock::now()),
        zone("zone", script_.packetver,
             [this](const ReceivedRequest& r) { return answer_zone(r); }),
        character("character", script_.packetver,
                  [this](const ReceivedRequest& r) { return character_answer(r); }),
        account("account", script_.packetver,
                [this](const ReceivedRequest& r) { return answer_account(r); }) {}

  [[nodiscard]] const SessionScript& script() const { return script_; }

  // From now on every zone request named `name` (a message type's name, as
  // `ReceivedRequest::name` gives it) is answered by `answer` too: its
  // messages are written after the standard answer's, if the request has
  // one. A later answer for the same name replaces the earlier one.
  void answer_zone(std::string name, Answer answer) {
    std::lock_guard lock(answers_mutex_);
    answers_[std::move(name)] = std::move(answer);
  }

  // What the character server says to one request in place of its standard
  // answer: the messages it writes back, or none to give the standard one.
  using Replacement = std::function<std::optional<Answers>(const ReceivedRequest&)>;
  // From now on every character-server request named `name` is answered
  // by `replacement`. A later one for the same name replaces the earlier.
  void answer_character(std::string name, Replacement replacement) {
    std::lock_guard lock(answers_mutex_);
    character_answers_[std::move(name)] = std::move(replacement);
  }

  // From now on every zone request named `name` is answered by
  // `replacement` in place of its standard answer (a refusal of the entry);
  // a replacement that gives none leaves the standard answer. A later one for
  // the same name replaces the earlier.
  void answer_zone_instead(std::string name, Replacement replacement) {
    std::lock_guard lock(answers_mutex_);
    zone_replacements_[std::move(name)] = std::move(replacement);
  }

  // The bare account id a character or zone server sends first.
  [[nodiscard]] std::vector<std::uint8_t> account_id_bytes() const {
    const std::uint32_t id = script_.account_id;
    return {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
            static_cast<std::uint8_t>(id >> 16), static_cast<std::uint8_t>(id >> 24)};
  }

  // From now on, each time the client enters the character server, the
  // server writes `answer`'s messages before its character list (after the
  // account id it starts with). A later answer replaces the earlier one.
  void answer_character_before_list(Answer answer) {
    std::lock_guard lock(answers_mutex_);
    before_list_ = std::move(answer);
  }

  // The zone's clock: its server tick now, in milliseconds, counting on
  // from a fixed tick at the servers' start. The map entry, the time
  // answers and the walk answers carry it, so that walks and actions a test
  // stamps with it start now on the client's synchronised clock.
  [[nodiscard]] std::uint32_t zone_tick() const {
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started_);
    return kServerTick + static_cast<std::uint32_t>(since.count());
  }

  [[nodiscard]] std::string transcript() const {
    return account.transcript() + character.transcript() + zone.transcript();
  }
  // Every request of every server.
  [[nodiscard]] std::vector<ReceivedRequest> received() const {
    auto out = account.received();
    for (const auto* server : {&character, &zone}) {
      const auto more = server->received();
      out.insert(out.end(), more.begin(), more.end());
    }
    return out;
  }

 private:
  // 127.0.0.1 as the messages carry an IPv4 address (first byte lowest).
  static constexpr std::uint32_t kLoopback = 0x0100007F;

  Answers answer_account(const ReceivedRequest& request) const {
    if (request.name != "PacketCaLogin" || !script_.account_answers) return {};
    return {test_support::wire(login_accepted(character.port(), script_.account_id),
                               script_.packetver)};
  }

  Answers character_answer(const ReceivedRequest& request) {
    Replacement replacement;
    {
      std::lock_guard lock(answers_mutex_);
      if (const auto it = character_answers_.find(request.name); it != character_answers_.end()) {
        replacement = it->second;
      }
    }
    if (replacement) {
      if (auto answers = replacement(request)) return std::move(*answers);
    }
    return standard_character_answer(request);
  }

  Answers standard_character_answer(const ReceivedRequest& request) {
    const auto ver = script_.packetver;
    if (request.name == "PacketChEnter") {
      Answers out{account_id_bytes()};
      Answer before;
      {
        std::lock_guard lock(answers_mutex_);
        before = before_list_;
      }
      if (before) {
        for (auto& bytes : before(request)) out.push_back(std::move(bytes));
      }
      packets::PacketHcAcceptEnterNeoUnion list(ver);
      for (const auto& c : script_.characters) {
        packets::CharacterInfoNeoUnion info;
        info.gid = c.gid;
        info.name = test_support::chars<24>(c.name);
        info.char_num = c.slot;
        info.head = c.hair;
        info.level = 10;
        info.last_map =
            test_support::chars<16>(std::u32string(script_.map.begin(), script_.map.end()));
        list.char_info.push_back(info);
      }
      out.push_back(test_support::wire(list, ver));
      return out;
    }
    if (request.name == "PacketChSelectChar") {
      const auto select = packets::PacketChSelectChar::from(request.bytes);
      if (!select) return {};
      packets::PacketHcNotifyZonesvr zone_server;
      for (const auto& c : script_.characters) {
        if (c.slot == static_cast<std::int8_t>(select->char_num)) zone_server.gid = c.gid;
      }
      const std::string map = script_.map + ".gat";
      zone_server.map_name = test_support::chars<16>(std::u32string(map.begin(), map.end()));
      zone_server.addr.ip = kLoopback;
      zone_server.addr.port = static_cast<std::int16_t>(zone.port());
      return {test_support::wire(zone_server, ver)};
    }
    return {};
  }

  Answers answer_zone(const ReceivedRequest& request) {
    Answer added;
    Replacement replacement;
    {
      std::lock_guard lock(answers_mutex_);
      if (const auto it = answers_.find(request.name); it != answers_.end()) added = it->second;
      if (const auto it = zone_replacements_.find(request.name); it != zone_replacements_.end()) {
        replacement = it->second;
      }
    }
    std::optional<Answers> replaced;
    if (replacement) replaced = replacement(request);
    auto out = replaced ? std::move(*replaced) : standard_zone_answer(request);
    if (added) {
      for (auto& bytes : added(request)) out.push_back(std::move(bytes));
    }
    return out;
  }

  Answers standard_zone_answer(const ReceivedRequest& request) {
    const auto ver = script_.packetver;
    if (request.name == "PacketCzEnter2") {
      packets::PacketZcAcceptEnter2 accept;
      accept.start_time = zone_tick();
      accept.pos_dir = test_support::pos_dir(script_.entry.x, script_.entry.y, 0);
      at_ = script_.entry;
      return {account_id_bytes(), test_support::wire(accept, ver)};
    }
    if (request.name == "PacketCzRequestTime") {
      packets::PacketZcNotifyTime time;
      time.time = zone_tick();
      return {test_support::wire(time, ver)};
    }
    if (request.name == "PacketCzRequestMove") {
      const auto move = packets::PacketCzRequestMove::from(request.bytes, ver);
      if (!move) return {};
      const auto to = packets::unpack_cell(move->dest[0], move->dest[1], move->dest[2]);
      packets::PacketZcNotifyPlayermove walk;
      walk.move_start_time = zone_tick();
      walk.move_data = test_support::move_data(at_.x, at_.y, to.x, to.y);
      at_ = to;
      return {test_support::wire(walk, ver)};
    }
    return {};
  }

  static constexpr std::uint32_t kServerTick = 100000;
  SessionScript script_;
  std::chrono::steady_clock::time_point started_;
  packets::Cell at_{};  // the player's cell as the zone server knows it
  std::mutex answers_mutex_;
  std::map<std::string, Answer, std::less<>> answers_;
  std::map<std::string, Replacement, std::less<>> character_answers_;
  std::map<std::string, Replacement, std::less<>> zone_replacements_;
  Answer before_list_;

 public:
  // Declared after what their scripts read, so they start after it exists.
  SessionServer zone;
  SessionServer character;
  SessionServer account;
};

}  // namespace kelvanor::client_core::testing
