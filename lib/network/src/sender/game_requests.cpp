#include <kelvanor/network/sender/game_requests.hpp>

#include <type_traits>

namespace kelvanor::network::sender {

namespace {

template <typename T>
void put(RequestBytes& out, T value) {
  static_assert(std::is_unsigned_v<T>);
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
}

void put(RequestBytes& out, std::string_view text) {
  put(out, static_cast<std::uint16_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

void put(RequestBytes& out, std::span<const ShopEntry> entries) {
  put(out, static_cast<std::uint16_t>(entries.size()));
  for (const auto& entry : entries) out.insert(out.end(), entry.begin(), entry.end());
}

template <typename... Args>
RequestBytes marker(PendingRequest which, Args... args) {
  RequestBytes out{0xFF, static_cast<std::uint8_t>(which)};
  (put(out, args), ...);
  return out;
}

}  // namespace

RequestBytes build_chat_packet(std::string_view text, std::uint32_t packetver) {
  return marker(PendingRequest::Chat, text, packetver);
}
RequestBytes build_npc_next_packet(std::uint32_t npc_id, std::uint32_t packetver) {
  return marker(PendingRequest::NpcNext, npc_id, packetver);
}
RequestBytes build_npc_close_packet(std::uint32_t npc_id, std::uint32_t packetver) {
  return marker(PendingRequest::NpcClose, npc_id, packetver);
}
RequestBytes build_npc_menu_select_packet(std::uint32_t npc_id, std::uint8_t choice,
                                          std::uint32_t packetver) {
  return marker(PendingRequest::NpcMenuSelect, npc_id, choice, packetver);
}
RequestBytes build_select_warppoint_packet(std::uint16_t skill_id, std::string_view map_name,
                                           std::uint32_t packetver) {
  return marker(PendingRequest::SelectWarppoint, skill_id, map_name, packetver);
}
RequestBytes build_npc_input_number_packet(std::uint32_t npc_id, std::int32_t number,
                                           std::uint32_t packetver) {
  return marker(PendingRequest::NpcInputNumber, npc_id, static_cast<std::uint32_t>(number),
                packetver);
}
RequestBytes build_npc_input_string_packet(std::uint32_t npc_id, std::string_view text,
                                           std::uint32_t packetver) {
  return marker(PendingRequest::NpcInputString, npc_id, text, packetver);
}
RequestBytes build_npc_deal_type_packet(std::uint32_t npc_id, std::uint8_t deal_type,
                                        std::uint32_t packetver) {
  return marker(PendingRequest::NpcDealType, npc_id, deal_type, packetver);
}
RequestBytes build_purchase_item_list_packet(std::span<const ShopEntry> entries,
                                             std::uint32_t packetver) {
  return marker(PendingRequest::PurchaseItemList, entries, packetver);
}
RequestBytes build_sell_item_list_packet(std::span<const ShopEntry> entries,
                                         std::uint32_t packetver) {
  return marker(PendingRequest::SellItemList, entries, packetver);
}
RequestBytes build_create_chatroom_packet(std::string_view title, std::uint16_t limit,
                                          std::uint8_t is_public, std::string_view password,
                                          std::uint32_t packetver) {
  return marker(PendingRequest::CreateChatroom, title, limit, is_public, password, packetver);
}
RequestBytes build_change_chatroom_packet(std::string_view title, std::uint16_t limit,
                                          std::uint8_t is_public, std::string_view password,
                                          std::uint32_t packetver) {
  return marker(PendingRequest::ChangeChatroom, title, limit, is_public, password, packetver);
}
RequestBytes build_exit_room_packet(std::uint32_t packetver) {
  return marker(PendingRequest::ExitRoom, packetver);
}
RequestBytes build_expel_chat_member_packet(std::string_view name, std::uint32_t packetver) {
  return marker(PendingRequest::ExpelChatMember, name, packetver);
}
RequestBytes build_change_chat_owner_packet(std::string_view name, std::uint32_t packetver) {
  return marker(PendingRequest::ChangeChatOwner, name, packetver);
}

RequestBytes build_cancel_lockon_packet(std::uint32_t packetver) {
  return marker(PendingRequest::CancelLockon, packetver);
}
RequestBytes build_companion_move_packet(std::uint32_t companion_id, std::uint16_t x,
                                         std::uint16_t y) {
  return marker(PendingRequest::CompanionMove, companion_id, x, y);
}
RequestBytes build_companion_move_to_owner_packet(std::uint32_t companion_id,
                                                  std::uint32_t packetver) {
  return marker(PendingRequest::CompanionMoveToOwner, companion_id, packetver);
}
RequestBytes build_companion_attack_packet(std::uint32_t companion_id, std::uint32_t target_id,
                                           std::uint32_t packetver) {
  return marker(PendingRequest::CompanionAttack, companion_id, target_id, packetver);
}
RequestBytes build_contact_npc_packet(std::uint32_t npc_id, std::uint32_t packetver) {
  return marker(PendingRequest::ContactNpc, npc_id, packetver);
}
RequestBytes build_marry_request_packet(std::uint32_t account_id, std::uint32_t packetver) {
  return marker(PendingRequest::MarryRequest, account_id, packetver);
}
RequestBytes build_pickup_item_packet(std::uint32_t item_id, std::uint32_t packetver) {
  return marker(PendingRequest::PickupItem, item_id, packetver);
}
RequestBytes build_progress_done_packet(std::uint32_t packetver) {
  return marker(PendingRequest::ProgressDone, packetver);
}
RequestBytes build_req_buy_frommc_packet(std::uint32_t vendor_id, std::uint32_t packetver) {
  return marker(PendingRequest::ReqBuyFrommc, vendor_id, packetver);
}
RequestBytes build_req_enter_room_packet(std::uint32_t room_id, std::uint32_t packetver) {
  return marker(PendingRequest::ReqEnterRoom, room_id, packetver);
}
RequestBytes build_trycapture_packet(std::uint32_t target_id, std::uint32_t packetver) {
  return marker(PendingRequest::Trycapture, target_id, packetver);
}
RequestBytes build_use_skill_packet(models::enums::SkillEnum skill, std::uint16_t level,
                                    std::uint32_t target_id, std::uint32_t packetver) {
  return marker(PendingRequest::UseSkill, skill.id(), level, target_id, packetver);
}
RequestBytes build_use_skill_to_ground_packet(models::enums::SkillEnum skill, std::uint16_t level,
                                              std::uint16_t x, std::uint16_t y,
                                              std::uint32_t packetver) {
  return marker(PendingRequest::UseSkillToGround, skill.id(), level, x, y, packetver);
}

}  // namespace kelvanor::network::sender
