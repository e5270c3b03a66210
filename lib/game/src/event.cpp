#include <kelvanor/common/log.hpp>
#include <kelvanor/game/event.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/screen.hpp>

#include "event_kind_table.hpp"

#include <fmt/format.h>

#include <cstddef>
#include <exception>

namespace kelvanor::game::event {
namespace {

constexpr std::string_view kLogTarget = "kelvanor_game::event";

const detail::KindInfo* find(GameEventKind kind) noexcept {
  const auto table = detail::kind_table();
  const auto index = static_cast<std::size_t>(kind);
  return index < table.size() ? &table[index] : nullptr;
}

}  // namespace

std::string_view to_string(GameEventKind kind) noexcept {
  const detail::KindInfo* info = find(kind);
  return info != nullptr ? info->name : std::string_view("Unknown");
}

// One bit a screen: the screens' set must fit the table's byte.
static_assert(screen::kCount <= 8 * sizeof(detail::KindInfo::screens));

bool acts_on_screen(GameEventKind kind, std::uint8_t screen) noexcept {
  const detail::KindInfo* info = find(kind);
  return info != nullptr && screen < screen::kCount && (info->screens & (1U << screen)) != 0;
}

bool is_news(GameEventKind kind) noexcept {
  const detail::KindInfo* info = find(kind);
  return info != nullptr && info->news;
}

GameEvent::Payload::~Payload() = default;

GameEvent GameEvent::from_kind(GameEventKind kind) {
  const detail::KindInfo* info = find(kind);
  if (info != nullptr && info->payload == detail::PayloadShape::kNone) {
    return GameEvent(kind, nullptr);
  }
  const char* why = info == nullptr ? "is no event kind" : "carries data";
  common::logger(kLogTarget)
      ->error("cannot build event {} ({}) without data: it {}; Ignored built instead",
              to_string(kind), static_cast<unsigned>(kind), why);
  return GameEvent(GameEventKind::Ignored, nullptr);
}

void GameEvent::log_mismatch(GameEventKind held, GameEventKind wanted) noexcept {
  try {
    common::logger(kLogTarget)
        ->error("event {} read as {}: no payload of that kind", to_string(held), to_string(wanted));
  } catch (const std::exception&) {
    // A failed log line must not turn a checked read into a crash.
  }
}

}  // namespace kelvanor::game::event

auto fmt::formatter<kelvanor::game::event::GameEventKind>::format(
    kelvanor::game::event::GameEventKind kind, fmt::format_context& ctx) const
    -> fmt::format_context::iterator {
  return fmt::formatter<std::string_view>::format(kelvanor::game::event::to_string(kind), ctx);
}
