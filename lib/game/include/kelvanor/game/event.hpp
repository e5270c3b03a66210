// The game event: the one value that carries news into the client core.
//
// Owns `GameEvent`, a kind (`GameEventKind`, one of 449 alternatives at fixed
// indices) and, for an alternative with data, its payload: a plain struct
// generated per alternative (<kelvanor/game/events/<family>.hpp>) that names
// its kind as `kKind`. The full list of kinds is in <kelvanor/game/event_kind.hpp>;
// this header only declares the enumeration, so code that moves events around
// does not rebuild when an alternative is added. Handlers `switch` on `kind()`
// and read the payload with `get<P>()`. An event the network made carries
// the number of the connection it came from (`connection()`; 0 for one made
// elsewhere), so that the client can tell what a closed connection still
// sent from the answers of the connection it asked for.
//
// Threads: a value is built on one thread (the network thread, or the main
// thread for interface intents), moved whole through a channel and used or
// dropped on the other. It is never copied and never shared.
// Failure: reading a payload as the wrong type, or building a data-less event
// from a kind that carries data, logs an error at target
// "kelvanor_game::event"; the first gives null, the second the no-op kind
// `Ignored`. Nothing here throws or ends the program.
#pragma once

#include <fmt/core.h>

#include <concepts>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

namespace kelvanor::game::event {

enum class GameEventKind : std::uint16_t;

// The alternative's name ("LoginAccepted"), or "Unknown" for a number that
// is no kind.
[[nodiscard]] std::string_view to_string(GameEventKind kind) noexcept;

// Whether a server's answer of this kind acts while the client shows
// `screen` (its screen byte, <kelvanor/game/screen.hpp>), as the kind's
// declaration says, or else its family's. False for a number that is no
// kind.
[[nodiscard]] bool acts_on_screen(GameEventKind kind, std::uint8_t screen) noexcept;

// Whether a server's event of this kind is the server's news, as its
// declaration says: told whether or not the player asked, it acts as it
// comes; any other server event answers a request of the player's and acts
// only when it takes that request's wait. False for a number that is no
// kind.
[[nodiscard]] bool is_news(GameEventKind kind) noexcept;

// A generated payload: a plain struct that names the kind it belongs to.
template <class P>
concept EventPayload = std::is_class_v<P> && std::is_move_constructible_v<P> && requires {
  { P::kKind } -> std::convertible_to<GameEventKind>;
};

class GameEvent {
 public:
  // An event with data: the payload's own kind.
  template <EventPayload P>
  [[nodiscard]] static GameEvent make(P payload) {
    return GameEvent(P::kKind, std::make_unique<Holder<P>>(std::move(payload)));
  }

  // An event of an alternative that carries nothing. A kind that carries data
  // (or is not a kind) is refused: logged, and `Ignored` is built instead, so
  // a handler never meets a payload-less event of a kind that needs one.
  [[nodiscard]] static GameEvent from_kind(GameEventKind kind);

  GameEvent(GameEvent&&) noexcept = default;
  GameEvent& operator=(GameEvent&&) noexcept = default;
  GameEvent(const GameEvent&) = delete;
  GameEvent& operator=(const GameEvent&) = delete;
  ~GameEvent() = default;

  [[nodiscard]] GameEventKind kind() const noexcept { return kind_; }
  [[nodiscard]] bool has_payload() const noexcept { return payload_ != nullptr; }
  // The connection the event came from: stamped where the network makes
  // it, from the number the connect command gave that connection.
  [[nodiscard]] std::uint32_t connection() const noexcept { return connection_; }
  void set_connection(std::uint32_t connection) noexcept { connection_ = connection; }

  // The payload, when this event is of P's kind; otherwise null after an error
  // line (the caller expected that kind).
  template <EventPayload P>
  [[nodiscard]] P* get() noexcept {
    if (P* payload = get_if<P>()) return payload;
    log_mismatch(kind_, P::kKind);
    return nullptr;
  }
  template <EventPayload P>
  [[nodiscard]] const P* get() const noexcept {
    return const_cast<GameEvent*>(this)->get<P>();
  }

  // The payload, when this event is of P's kind; otherwise null, silently.
  template <EventPayload P>
  [[nodiscard]] P* get_if() noexcept {
    if (kind_ != P::kKind || payload_ == nullptr) return nullptr;
    // The kind names exactly one payload type, and make() stored that type.
    return &static_cast<Holder<P>*>(payload_.get())->value;
  }
  template <EventPayload P>
  [[nodiscard]] const P* get_if() const noexcept {
    return const_cast<GameEvent*>(this)->get_if<P>();
  }

 private:
  struct Payload {
    Payload() = default;
    Payload(const Payload&) = delete;
    Payload& operator=(const Payload&) = delete;
    virtual ~Payload();
  };
  template <class P>
  struct Holder final : Payload {
    explicit Holder(P&& v) : value(std::move(v)) {}
    P value;
  };

  GameEvent(GameEventKind kind, std::unique_ptr<Payload> payload) noexcept
      : kind_(kind), payload_(std::move(payload)) {}

  static void log_mismatch(GameEventKind held, GameEventKind wanted) noexcept;

  GameEventKind kind_;
  std::uint32_t connection_ = 0;
  std::unique_ptr<Payload> payload_;
};

}  // namespace kelvanor::game::event

// Kinds and events print as the kind's name alone: payloads may hold secrets
// (passwords, session codes) and are never printed.
template <>
struct fmt::formatter<kelvanor::game::event::GameEventKind> : fmt::formatter<std::string_view> {
  // Defined with the kinds' names, so that this header needs only fmt's core.
  auto format(kelvanor::game::event::GameEventKind kind, fmt::format_context& ctx) const
      -> fmt::format_context::iterator;
};

template <>
struct fmt::formatter<kelvanor::game::event::GameEvent>
    : fmt::formatter<kelvanor::game::event::GameEventKind> {
  auto format(const kelvanor::game::event::GameEvent& event, fmt::format_context& ctx) const {
    return fmt::formatter<kelvanor::game::event::GameEventKind>::format(event.kind(), ctx);
  }
};
