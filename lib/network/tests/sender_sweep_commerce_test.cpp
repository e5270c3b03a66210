// The sweep's entries of the trade, vending, NPC, mail, quest and remaining
// requests.
#include <kelvanor/network/sender/mail_misc_requests.hpp>
#include <kelvanor/network/sender/text.hpp>
#include <kelvanor/network/sender/trade_npc_requests.hpp>
#include <kelvanor/packets/messages/administration.hpp>
#include <kelvanor/packets/messages/battle_event.hpp>
#include <kelvanor/packets/messages/mail_auction_quest.hpp>
#include <kelvanor/packets/messages/npc_dialog.hpp>
#include <kelvanor/packets/messages/trade_vending.hpp>
#include <kelvanor/test_support/fixture_writer.hpp>

#include "sender_sweep.hpp"

namespace kelvanor::network::sender::sweep {

namespace {

// A request of its id alone.
template <class T>
BuilderEntry id_only_entry(std::string name, Bytes (*build)()) {
  return fixed_entry<T>(std::move(name), build, [](const auto&) {});
}

}  // namespace

void add_trade_npc_requests(std::vector<BuilderEntry>& list) {
  list.push_back(fixed_entry<p::PacketCzReqExchangeItem>(
      "build_req_exchange_item_packet", [] { return build_req_exchange_item_packet(2000002); },
      [](const auto& m) { EXPECT_EQ(m.aid, 2000002u); }));
  list.push_back(fixed_entry<p::PacketCzAckExchangeItem>(
      "build_ack_exchange_item_packet", [] { return build_ack_exchange_item_packet(3); },
      [](const auto& m) { EXPECT_EQ(m.result, 3); }));
  list.push_back(fixed_entry<p::PacketCzAddExchangeItem>(
      "build_add_exchange_item_packet", [] { return build_add_exchange_item_packet(4, 100000); },
      [](const auto& m) {
        EXPECT_EQ(m.index, 4);
        EXPECT_EQ(m.count, 100000);
      }));
  list.push_back(id_only_entry<p::PacketCzConcludeExchangeItem>(
      "build_conclude_exchange_item_packet", build_conclude_exchange_item_packet));
  list.push_back(id_only_entry<p::PacketCzCancelExchangeItem>("build_cancel_exchange_item_packet",
                                                              build_cancel_exchange_item_packet));
  list.push_back(id_only_entry<p::PacketCzExecExchangeItem>("build_exec_exchange_item_packet",
                                                            build_exec_exchange_item_packet));
  list.push_back(fixed_entry<p::PacketCzReqOpenstore2>(
      "build_req_openstore2_packet",
      [] {
        const VendingShopItem items[] = {{2, 1, 1000}, {3, 5, -1}};
        return build_req_openstore2_packet("Loja", items);
      },
      [](const auto& m) {
        EXPECT_EQ(m.store_name, to_char_array<80>("Loja"));
        EXPECT_TRUE(m.result);
        ASSERT_EQ(m.store_list.size(), 2u);
        EXPECT_EQ(m.store_list[1].index, 3);
        EXPECT_EQ(m.store_list[1].count, 5);
        EXPECT_EQ(m.store_list[1].price, -1);
      }));
  list.push_back(fixed_entry<p::PacketCzReqOpenstore2>(
      "build_req_cancel_openstore_packet", build_req_cancel_openstore_packet, [](const auto& m) {
        EXPECT_EQ(m.store_name, to_char_array<80>(""));
        EXPECT_FALSE(m.result);
        EXPECT_TRUE(m.store_list.empty());
      }));
  list.push_back(id_only_entry<p::PacketCzReqClosestore>("build_req_closestore_packet",
                                                         build_req_closestore_packet));
  list.push_back(fixed_entry<p::PacketCzReqBuyFrommc>(
      "build_req_buy_frommc_packet", [] { return build_req_buy_frommc_packet(2000002, 20120307); },
      [](const auto& m) { EXPECT_EQ(m.aid, 2000002u); }));
  // The purchase's form changes at 20100105: both forms, swept over their
  // edge.
  static constexpr testing::expected_ids::Band kPurchaseForms[] = {{0, 0x0134}, {20100105, 0x0801}};
  list.push_back({"build_purchase_frommc_dispatch",
                  &p::PacketCzPcPurchaseItemlistFrommc2::type_desc(), kPurchaseForms,
                  [](PacketVer pv) {
                    const VendingPurchase items[] = {{2, 7}, {1, 3}};
                    return build_purchase_frommc_dispatch(2000002, 9, items, pv);
                  },
                  [](PacketVer pv) -> const p::TypeDesc* {
                    if (pv < 20100105) return &p::PacketCzPcPurchaseItemlistFrommc::type_desc();
                    return &p::PacketCzPcPurchaseItemlistFrommc2::type_desc();
                  },
                  fields<p::PacketCzPcPurchaseItemlistFrommc, p::PacketCzPcPurchaseItemlistFrommc2>(
                      [](const auto& m) {
                        EXPECT_EQ(m.aid, 2000002u);
                        if constexpr (requires { m.unique_id; }) {
                          EXPECT_EQ(m.unique_id, 9u);
                        }
                        ASSERT_EQ(m.item_list.size(), 2u);
                        EXPECT_EQ(m.item_list[0].count, 2);
                        EXPECT_EQ(m.item_list[0].index, 7);
                      })});
  list.push_back(fixed_entry<p::PacketCzContactnpc>(
      "build_contact_npc_packet", [] { return build_contact_npc_packet(110000123, 20120307); },
      [](const auto& m) {
        EXPECT_EQ(m.naid, 110000123u);
        EXPECT_EQ(m.atype, 1);
      }));
  list.push_back(fixed_entry<p::PacketCzReqNextScript>(
      "build_npc_next_packet", [] { return build_npc_next_packet(5); },
      [](const auto& m) { EXPECT_EQ(m.naid, 5u); }));
  list.push_back(fixed_entry<p::PacketCzCloseDialog>(
      "build_npc_close_packet", [] { return build_npc_close_packet(5); },
      [](const auto& m) { EXPECT_EQ(m.naid, 5u); }));
  list.push_back(fixed_entry<p::PacketCzChooseMenu>(
      "build_npc_menu_select_packet", [] { return build_npc_menu_select_packet(5, 2); },
      [](const auto& m) {
        EXPECT_EQ(m.naid, 5u);
        EXPECT_EQ(m.num, 2);
      }));
  list.push_back(fixed_entry<p::PacketCzInputEditdlg>(
      "build_npc_input_number_packet", [] { return build_npc_input_number_packet(5, -7); },
      [](const auto& m) {
        EXPECT_EQ(m.naid, 5u);
        EXPECT_EQ(m.value, -7);
      }));
  list.push_back(fixed_entry<p::PacketCzInputEditdlgstr>(
      "build_npc_input_string_packet", [] { return build_npc_input_string_packet(5, "Sim"); },
      [](const auto& m) {
        EXPECT_EQ(m.naid, 5u);
        EXPECT_EQ(text_of(m.msg), "Sim");
      }));
  list.push_back(fixed_entry<p::PacketCzAckSelectDealtype>(
      "build_npc_deal_type_packet", [] { return build_npc_deal_type_packet(5, 1); },
      [](const auto& m) {
        EXPECT_EQ(m.naid, 5u);
        EXPECT_EQ(m.atype, 1);
      }));
  list.push_back(fixed_entry<p::PacketCzPcPurchaseItemlist>(
      "build_purchase_item_list_packet",
      [] {
        const NpcPurchase items[] = {{3, 501}};
        return build_purchase_item_list_packet(items);
      },
      [](const auto& m) {
        ASSERT_EQ(m.item_list.size(), 1u);
        EXPECT_EQ(m.item_list[0].count, 3);
        EXPECT_EQ(m.item_list[0].itid, 501);
      }));
  list.push_back(fixed_entry<p::PacketCzPcSellItemlist>(
      "build_sell_item_list_packet",
      [] {
        const NpcSale items[] = {{7, 2}};
        return build_sell_item_list_packet(items);
      },
      [](const auto& m) {
        ASSERT_EQ(m.item_list.size(), 1u);
        EXPECT_EQ(m.item_list[0].index, 7);
        EXPECT_EQ(m.item_list[0].count, 2);
      }));
  list.push_back(fixed_entry<p::PacketCzProgress>(
      "build_progress_done_packet", [] { return build_progress_done_packet(20120307); },
      [](const auto&) {}));
}

void add_mail_misc_requests(std::vector<BuilderEntry>& list) {
  list.push_back(id_only_entry<p::PacketCzMailGetList>("build_mail_get_list_packet",
                                                       build_mail_get_list_packet));
  list.push_back(fixed_entry<p::PacketCzMailOpen>(
      "build_mail_open_packet", [] { return build_mail_open_packet(7); },
      [](const auto& m) { EXPECT_EQ(m.mail_id, 7); }));
  list.push_back(fixed_entry<p::PacketCzMailGetItem>(
      "build_mail_get_item_packet", [] { return build_mail_get_item_packet(7); },
      [](const auto& m) { EXPECT_EQ(m.mail_id, 7); }));
  list.push_back(fixed_entry<p::PacketCzMailDelete>(
      "build_mail_delete_packet", [] { return build_mail_delete_packet(7); },
      [](const auto& m) { EXPECT_EQ(m.mail_id, 7); }));
  list.push_back(fixed_entry<p::PacketCzMailResetItem>(
      "build_mail_reset_item_packet", [] { return build_mail_reset_item_packet(2); },
      [](const auto& m) { EXPECT_EQ(m.atype, 2); }));
  list.push_back(fixed_entry<p::PacketCzMailAddItem>(
      "build_mail_add_item_packet", [] { return build_mail_add_item_packet(3, 100000); },
      [](const auto& m) {
        EXPECT_EQ(m.index, 3);
        EXPECT_EQ(m.count, 100000);
      }));
  // The server reads the mail with a one-byte body length, which the
  // decoder's type of this id does not: its bytes are checked as laid out.
  BuilderEntry mail_send = fixed_entry<p::PacketCzMailSend>(
      "build_mail_send_packet", [] { return build_mail_send_packet("Bruno", "Ola!", "Oi"); },
      [](const auto&) {});
  mail_send.check_bytes = [](const Bytes& bytes) {
    EXPECT_EQ(bytes, test_support::FixtureWriter()
                         .u16(0x248)
                         .u16(71)
                         .fixed_text("Bruno", 24)
                         .fixed_text("Ola!", 40)
                         .u8(2)
                         .text("Oi")
                         .take());
  };
  list.push_back(std::move(mail_send));
  list.push_back(fixed_entry<p::PacketCzReqMailReturn>(
      "build_req_mail_return_packet", [] { return build_req_mail_return_packet(7, "Bruno"); },
      [](const auto& m) {
        EXPECT_EQ(m.mail_id, 7);
        EXPECT_EQ(m.receive_name, to_char_array_full<24>("Bruno"));
      }));
  list.push_back(fixed_entry<p::PacketCzActiveQuest>(
      "build_active_quest_packet", [] { return build_active_quest_packet(1001, true); },
      [](const auto& m) {
        EXPECT_EQ(m.quest_id, 1001u);
        EXPECT_TRUE(m.active);
      }));
  list.push_back(fixed_entry<p::PacketCzConfig>(
      "build_config_packet", [] { return build_config_packet(3, 1); },
      [](const auto& m) {
        EXPECT_EQ(m.config, 3);
        EXPECT_EQ(m.value, 1);
      }));
  list.push_back(
      id_only_entry<p::PacketCzReqUserCount>("build_user_count_packet", build_user_count_packet));
  list.push_back(fixed_entry<p::PacketCzReqAccountname>(
      "build_account_name_packet", [] { return build_account_name_packet(2000001); },
      [](const auto& m) { EXPECT_EQ(m.aid, 2000001u); }));
  list.push_back(fixed_entry<p::PacketCzReqStatusGm>(
      "build_status_gm_packet", [] { return build_status_gm_packet("Ana"); },
      [](const auto& m) { EXPECT_EQ(m.char_name, to_char_array<24>("Ana")); }));
  list.push_back(fixed_entry<p::PacketCzReqGiveMannerPoint>(
      "build_give_manner_point_packet", [] { return build_give_manner_point_packet(9, 1, 5); },
      [](const auto& m) {
        EXPECT_EQ(m.other_aid, 9u);
        EXPECT_EQ(m.atype, 0);
        EXPECT_EQ(m.point, 5);
      }));
  list.push_back(fixed_entry<p::PacketCzReqGiveMannerByname>(
      "build_give_manner_byname_packet", [] { return build_give_manner_byname_packet("Ana"); },
      [](const auto& m) { EXPECT_EQ(m.char_name, to_char_array<24>("Ana")); }));
  list.push_back(id_only_entry<p::PacketCzBlacksmithRank>("build_blacksmith_rank_packet",
                                                          build_blacksmith_rank_packet));
  list.push_back(id_only_entry<p::PacketCzAlchemistRank>("build_alchemist_rank_packet",
                                                         build_alchemist_rank_packet));
  list.push_back(id_only_entry<p::PacketCzTaekwonRank>("build_taekwon_rank_packet",
                                                       build_taekwon_rank_packet));
}

}  // namespace kelvanor::network::sender::sweep
