// The requests of skills, companions, items, NPCs, shops, chat and chat rooms
// that the client's mouse, hotkey and window actions send.
//
// Until their encoders are written, each returns a short marker instead of a
// message: 0xFF, the builder's own number (below), then every argument
// little-endian at its own width (a text as its 16-bit byte length and its
// bytes; a list as its 16-bit entry count and the entries' bytes). The markers are never valid
// messages, so a server drops them; tests tell the calls apart by them.
//
// Plain functions; any thread.
#pragma once

#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/network/sender/session_requests.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kelvanor::network::sender {

// The builder numbers the markers carry.
enum class PendingRequest : std::uint8_t {
  CancelLockon = 1,
  CompanionMove,
  CompanionMoveToOwner,
  CompanionAttack,
  ContactNpc,
  MarryRequest,
  PickupItem,
  ProgressDone,
  ReqBuyFrommc,
  ReqEnterRoom,
  Trycapture,
  UseSkill,
  UseSkillToGround,
  Chat,
  NpcNext,
  NpcClose,
  NpcMenuSelect,
  SelectWarppoint,
  NpcInputNumber,
  NpcInputString,
  NpcDealType,
  PurchaseItemList,
  SellItemList,
  CreateChatroom,
  ChangeChatroom,
  ExitRoom,
  ExpelChatMember,
  ChangeChatOwner,
};

// One entry of an NPC shop's purchase or sale list, as the request carries
// it.
using ShopEntry = std::array<std::uint8_t, 4>;

[[nodiscard]] RequestBytes build_cancel_lockon_packet(std::uint32_t packetver);
[[nodiscard]] RequestBytes build_companion_move_packet(std::uint32_t companion_id, std::uint16_t x,
                                                       std::uint16_t y);
[[nodiscard]] RequestBytes build_companion_move_to_owner_packet(std::uint32_t companion_id,
                                                                std::uint32_t packetver);
[[nodiscard]] RequestBytes build_companion_attack_packet(std::uint32_t companion_id,
                                                         std::uint32_t target_id,
                                                         std::uint32_t packetver);
[[nodiscard]] RequestBytes build_contact_npc_packet(std::uint32_t npc_id, std::uint32_t packetver);
[[nodiscard]] RequestBytes build_marry_request_packet(std::uint32_t account_id,
                                                      std::uint32_t packetver);
[[nodiscard]] RequestBytes build_pickup_item_packet(std::uint32_t item_id, std::uint32_t packetver);
[[nodiscard]] RequestBytes build_progress_done_packet(std::uint32_t packetver);
[[nodiscard]] RequestBytes build_req_buy_frommc_packet(std::uint32_t vendor_id,
                                                       std::uint32_t packetver);
[[nodiscard]] RequestBytes build_req_enter_room_packet(std::uint32_t room_id,
                                                       std::uint32_t packetver);
[[nodiscard]] RequestBytes build_trycapture_packet(std::uint32_t target_id,
                                                   std::uint32_t packetver);
[[nodiscard]] RequestBytes build_use_skill_packet(models::enums::SkillEnum skill,
                                                  std::uint16_t level, std::uint32_t target_id,
                                                  std::uint32_t packetver);
[[nodiscard]] RequestBytes build_use_skill_to_ground_packet(models::enums::SkillEnum skill,
                                                            std::uint16_t level, std::uint16_t x,
                                                            std::uint16_t y,
                                                            std::uint32_t packetver);

// Chat: the whole line as sent.
[[nodiscard]] RequestBytes build_chat_packet(std::string_view text, std::uint32_t packetver);

// NPC dialogs.
[[nodiscard]] RequestBytes build_npc_next_packet(std::uint32_t npc_id, std::uint32_t packetver);
[[nodiscard]] RequestBytes build_npc_close_packet(std::uint32_t npc_id, std::uint32_t packetver);
[[nodiscard]] RequestBytes build_npc_menu_select_packet(std::uint32_t npc_id, std::uint8_t choice,
                                                        std::uint32_t packetver);
[[nodiscard]] RequestBytes build_select_warppoint_packet(std::uint16_t skill_id,
                                                         std::string_view map_name,
                                                         std::uint32_t packetver);
[[nodiscard]] RequestBytes build_npc_input_number_packet(std::uint32_t npc_id, std::int32_t number,
                                                         std::uint32_t packetver);
[[nodiscard]] RequestBytes build_npc_input_string_packet(std::uint32_t npc_id,
                                                         std::string_view text,
                                                         std::uint32_t packetver);
[[nodiscard]] RequestBytes build_npc_deal_type_packet(std::uint32_t npc_id, std::uint8_t deal_type,
                                                      std::uint32_t packetver);

// NPC shops; an empty list closes the purchase or the sale.
[[nodiscard]] RequestBytes build_purchase_item_list_packet(std::span<const ShopEntry> entries,
                                                           std::uint32_t packetver);
[[nodiscard]] RequestBytes build_sell_item_list_packet(std::span<const ShopEntry> entries,
                                                       std::uint32_t packetver);

// Chat rooms.
[[nodiscard]] RequestBytes build_create_chatroom_packet(std::string_view title, std::uint16_t limit,
                                                        std::uint8_t is_public,
                                                        std::string_view password,
                                                        std::uint32_t packetver);
[[nodiscard]] RequestBytes build_change_chatroom_packet(std::string_view title, std::uint16_t limit,
                                                        std::uint8_t is_public,
                                                        std::string_view password,
                                                        std::uint32_t packetver);
[[nodiscard]] RequestBytes build_exit_room_packet(std::uint32_t packetver);
[[nodiscard]] RequestBytes build_expel_chat_member_packet(std::string_view name,
                                                          std::uint32_t packetver);
[[nodiscard]] RequestBytes build_change_chat_owner_packet(std::string_view name,
                                                          std::uint32_t packetver);

}  // namespace kelvanor::network::sender
