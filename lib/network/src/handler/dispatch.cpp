#include <kelvanor/common/log.hpp>
#include <kelvanor/profiling/debug.hpp>

#include "handler/translation.hpp"

namespace kelvanor::network::handler {

spdlog::logger& handler_log() {
  static const auto log = common::logger("kelvanor_network::handler");
  return *log;
}

void TranslationTable::add(const packets::TypeDesc* type, Translate translate) {
  if (!table_.emplace(type, translate).second)
    handler_log().error("second translation for {} refused", type->name);
}

Translate TranslationTable::find(const packets::TypeDesc* type) const {
  const auto found = table_.find(type);
  return found == table_.end() ? nullptr : found->second;
}

const TranslationTable& translations() {
  static const TranslationTable table = [] {
    TranslationTable built;
    register_session_translations(built);
    register_unit_translations(built);
    register_walk_translations(built);
    register_ranking_translations(built);
    register_chat_translations(built);
    register_guild_info_translations(built);
    register_guild_membership_translations(built);
    register_unit_state_translations(built);
    register_skill_use_translations(built);
    register_notice_translations(built);
    register_party_translations(built);
    register_whisper_translations(built);
    register_skill_list_translations(built);
    register_item_service_translations(built);
    register_npc_dialog_translations(built);
    register_item_translations(built);
    register_trade_translations(built);
    register_vending_translations(built);
    register_mail_friend_translations(built);
    register_quest_translations(built);
    register_companion_translations(built);
    return built;
  }();
  return table;
}

void push_kind(Events& out, game::event::GameEventKind kind) {
  out.push_back(GameEvent::from_kind(kind));
}

void push_unknown_code(Events& out, std::string_view message, std::string_view field,
                       std::int64_t value) {
  handler_log().debug("{}: no value for {} {}", message, field, value);
  push_kind(out, game::event::GameEventKind::Ignored);
}

std::optional<models::enums::SkillEnum> skill_of(std::string_view message, std::uint32_t id) {
  if (auto skill = models::enums::SkillEnum::try_from_value(id)) return *skill;
  handler_log().debug("{}: no value for {} {}", message, "skill", id);
  return std::nullopt;
}

Events dispatch_packet(const packets::Packet& message, packets::PacketVer packetver) {
  Events events;
  const packets::AnyRef any = message.as_any();
  if (const Translate translate = translations().find(&any.type())) {
    translate(any, packetver, events);
    return events;
  }
  if (profiling::debug::packet_trace() != profiling::debug::PacketTrace::None)
    handler_log().info("unhandled packet: {}", message.name());
  return events;
}

}  // namespace kelvanor::network::handler
