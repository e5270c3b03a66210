// What the translations of received messages share: the table that maps a
// message type to its translation, one registration function per message
// family, and the small pieces every translation uses. Internal to the
// network library.
//
// A family's translations live in their own source, with one registration
// function; adding a family adds that source and one line in dispatch.cpp.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <spdlog/logger.h>

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/network/handler.hpp>
#include <kelvanor/packets/message_support.hpp>

namespace kelvanor::packets {
class EQUIPSLOTINFO;
}  // namespace kelvanor::packets

namespace kelvanor::network::handler {

// Reads the message (known to be of the registered type) and appends its
// events.
using Translate = void (*)(packets::AnyRef message, packets::PacketVer packetver, Events& out);

class TranslationTable {
 public:
  // Registers `F` for messages of type `T`:
  // `void F(const T& message, packets::PacketVer packetver, Events& out)`.
  template <class T, auto F>
  void on() {
    add(&T::type_desc(), &invoke<T, F>);
  }

  // A second translation for one type is refused with an error line: the
  // first stays.
  void add(const packets::TypeDesc* type, Translate translate);
  [[nodiscard]] Translate find(const packets::TypeDesc* type) const;
  [[nodiscard]] std::size_t size() const { return table_.size(); }

 private:
  template <class T, auto F>
  static void invoke(packets::AnyRef message, packets::PacketVer packetver, Events& out) {
    F(*message.get<T>(), packetver, out);
  }

  std::unordered_map<const packets::TypeDesc*, Translate> table_;
};

// The one table of every registered translation, built on first use.
[[nodiscard]] const TranslationTable& translations();

// The registration functions, one per family of translations.
void register_session_translations(TranslationTable& table);
void register_unit_translations(TranslationTable& table);
void register_walk_translations(TranslationTable& table);
void register_ranking_translations(TranslationTable& table);
void register_chat_translations(TranslationTable& table);
void register_guild_info_translations(TranslationTable& table);
void register_guild_membership_translations(TranslationTable& table);
void register_unit_state_translations(TranslationTable& table);
void register_skill_use_translations(TranslationTable& table);
void register_notice_translations(TranslationTable& table);
void register_party_translations(TranslationTable& table);
void register_whisper_translations(TranslationTable& table);
void register_skill_list_translations(TranslationTable& table);
void register_item_service_translations(TranslationTable& table);
void register_npc_dialog_translations(TranslationTable& table);
void register_item_translations(TranslationTable& table);
void register_trade_translations(TranslationTable& table);
void register_vending_translations(TranslationTable& table);
void register_mail_friend_translations(TranslationTable& table);
void register_quest_translations(TranslationTable& table);
void register_companion_translations(TranslationTable& table);

// The logger of "kelvanor_network::handler".
[[nodiscard]] spdlog::logger& handler_log();

template <game::event::EventPayload P>
void push(Events& out, P payload) {
  out.push_back(GameEvent::make(std::move(payload)));
}

// An event of an alternative without data.
void push_kind(Events& out, game::event::GameEventKind kind);

// A message carrying a code that the client has no value for: it yields
// `Ignored`, after a debug line naming the message, the field and the value.
void push_unknown_code(Events& out, std::string_view message, std::string_view field,
                       std::int64_t value);

// A variable-length text up to its first NUL (all of it when it has none).
[[nodiscard]] inline std::string before_nul(std::string_view text) {
  return std::string(text.substr(0, text.find('\0')));
}

// The bits of a signed 16-bit field, read as unsigned.
[[nodiscard]] inline std::uint16_t bits16(std::int16_t value) {
  return static_cast<std::uint16_t>(value);
}

// A cell coordinate that cannot be below 0: negative values become 0, the
// rest keep their low 16 bits.
[[nodiscard]] inline std::uint16_t cell_at_least_zero(std::int64_t value) {
  return static_cast<std::uint16_t>(std::max<std::int64_t>(value, 0));
}

// The card item ids of an item's four slots, in slot order.
[[nodiscard]] std::array<std::uint16_t, 4> cards_of(const packets::EQUIPSLOTINFO& slot);

// The skill of a message's skill id, or none (after the debug line of
// `push_unknown_code`) when the id is no skill the client knows.
[[nodiscard]] std::optional<models::enums::SkillEnum> skill_of(std::string_view message,
                                                               std::uint32_t id);

}  // namespace kelvanor::network::handler
