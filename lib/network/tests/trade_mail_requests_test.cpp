#include <kelvanor/network/sender/mail_misc_requests.hpp>
#include <kelvanor/network/sender/trade_npc_requests.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <kelvanor/test_support/fixture_writer.hpp>

#include "byte_cases.hpp"
#include "log_capture.hpp"

namespace kelvanor::network::sender::trade_mail_requests_test {
namespace {

using test_support::FixtureWriter;
using testing::LogCapture;
using Bytes = std::vector<std::uint8_t>;

using testing::ByteCase;

// U+00E9 and U+AC00: two and three UTF-8 bytes.
constexpr std::string_view kEAcute = "\xC3\xA9";
constexpr std::string_view kHangulA = "\xEA\xB0\x80";

// Each builder against its bytes laid out by hand from the message layouts.
TEST(TradeNpcRequests, EncodeTheirLayouts) {
  const VendingShopItem shop[] = {{2, 1, 1000}, {3, 5, -1}, {-1, 0, 0x01020304}};
  const VendingPurchase purchase[] = {{2, 7}, {1, 3}};
  const NpcPurchase npc_purchase[] = {{3, 501}, {1, 0xFFFF}};
  const NpcSale npc_sale[] = {{7, 2}, {9, 30}};
  const ByteCase cases[] = {
      {"trade request", build_req_exchange_item_packet(2000002),
       FixtureWriter().u16(0xE4).u32(2000002).take()},
      {"trade answer", build_ack_exchange_item_packet(3), {0xE6, 0x00, 0x03}},
      {"trade item, count in 32 bits", build_add_exchange_item_packet(4, 100000),
       FixtureWriter().u16(0xE8).i16(4).i32(100000).take()},
      {"trade ok", build_conclude_exchange_item_packet(), {0xEB, 0x00}},
      {"trade cancel", build_cancel_exchange_item_packet(), {0xED, 0x00}},
      {"trade commit", build_exec_exchange_item_packet(), {0xEF, 0x00}},
      {"shop of three items", build_req_openstore2_packet("Loja", shop),
       FixtureWriter()
           .u16(0x1B2)
           .u16(109)
           .fixed_text("Loja", 80)
           .u8(1)
           .i16(2)
           .i16(1)
           .i32(1000)
           .i16(3)
           .i16(5)
           .i32(-1)
           .i16(-1)
           .i16(0)
           .i32(0x01020304)
           .take()},
      {"shop name cut to 79, '?' beyond one byte",
       build_req_openstore2_packet(std::string(kHangulA) + std::string(100, 's'), {}),
       FixtureWriter().u16(0x1B2).u16(85).u8('?').fill('s', 78).u8(0).u8(1).take()},
      {"shop cancel", build_req_cancel_openstore_packet(),
       FixtureWriter().u16(0x1B2).u16(85).zeros(80).u8(0).take()},
      {"shop close", build_req_closestore_packet(), {0x2E, 0x01}},
      {"shop browse", build_req_buy_frommc_packet(2000002, 20120307),
       FixtureWriter().u16(0x130).u32(2000002).take()},
      {"purchase before 20100105: no shop id",
       build_purchase_frommc_dispatch(2000002, 9, purchase, 20100104),
       FixtureWriter().u16(0x134).u16(16).u32(2000002).i16(2).i16(7).i16(1).i16(3).take()},
      {"purchase from 20100105: the shop id",
       build_purchase_frommc_dispatch(2000002, 9, purchase, 20100105),
       FixtureWriter().u16(0x801).u16(20).u32(2000002).u32(9).i16(2).i16(7).i16(1).i16(3).take()},
      {"talk", build_contact_npc_packet(110000123, 20120307),
       FixtureWriter().u16(0x90).u32(110000123).u8(1).take()},
      {"next", build_npc_next_packet(5), FixtureWriter().u16(0xB9).u32(5).take()},
      {"close", build_npc_close_packet(5), FixtureWriter().u16(0x146).u32(5).take()},
      {"menu", build_npc_menu_select_packet(5, 255),
       FixtureWriter().u16(0xB8).u32(5).u8(255).take()},
      {"number", build_npc_input_number_packet(5, -7),
       FixtureWriter().u16(0x143).u32(5).i32(-7).take()},
      {"text keeps its UTF-8", build_npc_input_string_packet(5, kHangulA),
       FixtureWriter().u16(0x1D5).u16(12).u32(5).text(kHangulA).u8(0).take()},
      {"empty text", build_npc_input_string_packet(5, ""),
       FixtureWriter().u16(0x1D5).u16(9).u32(5).u8(0).take()},
      {"deal type", build_npc_deal_type_packet(5, 1),
       FixtureWriter().u16(0xC5).u32(5).u8(1).take()},
      {"NPC purchase: count first", build_purchase_item_list_packet(npc_purchase),
       FixtureWriter().u16(0xC8).u16(12).i16(3).u16(501).i16(1).u16(0xFFFF).take()},
      {"NPC sale: index first", build_sell_item_list_packet(npc_sale),
       Bytes{0xC9, 0x00, 0x0C, 0x00, 7, 0, 2, 0, 9, 0, 30, 0}},
      {"empty sale", build_sell_item_list_packet({}), Bytes{0xC9, 0x00, 0x04, 0x00}},
      {"progress done", build_progress_done_packet(20120307), {0xF1, 0x02}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.built, c.expected) << c.name;
}

TEST(TradeNpcRequests, OpeningAShopMarksItConfirmed) {
  const VendingShopItem shop[] = {{2, 1, 1000}, {3, 5, 20}, {4, 1, 5}};
  const Bytes bytes = build_req_openstore2_packet("Loja", shop);
  ASSERT_EQ(bytes.size(), 109u);
  EXPECT_EQ(bytes[2] | bytes[3] << 8, 109);
  EXPECT_EQ(bytes[84], 1);
}

// A list is never cut: a server would sell or buy other items than the
// player chose. Past what the 16-bit length holds, nothing is sent.
TEST(TradeNpcRequests, ListsPastTheLengthFieldAreRefused) {
  LogCapture capture(profiling::debug::PacketTrace::None, "kelvanor_network::sender");
  const std::vector<VendingShopItem> fits(8181, VendingShopItem{1, 1, 1});
  const Bytes built = build_req_openstore2_packet("Loja", fits);
  ASSERT_EQ(built.size(), 65533u);
  EXPECT_EQ(built[2] | built[3] << 8, 65533);
  EXPECT_TRUE(capture.lines().empty());

  const std::vector<VendingShopItem> too_many(8182, VendingShopItem{1, 1, 1});
  EXPECT_TRUE(build_req_openstore2_packet("Loja", too_many).empty());
  const std::vector<NpcSale> sales(16383, NpcSale{1, 1});
  EXPECT_TRUE(build_sell_item_list_packet(sales).empty());
  const std::vector<VendingPurchase> purchases(16381, VendingPurchase{1, 1});
  EXPECT_TRUE(build_purchase_frommc_dispatch(1, 2, purchases, 20120307).empty());
  EXPECT_EQ(build_purchase_frommc_dispatch(1, 2, purchases, 20100104).size(), 65532u);
  EXPECT_EQ(
      capture.lines(),
      (std::vector<std::string>{
          "error build_req_openstore2_packet: not built: 65541 bytes do not fit in one message",
          "error build_sell_item_list_packet: not built: 65536 bytes do not fit in one message",
          "error build_purchase_frommc2_packet: not built: 65536 bytes do not fit in one "
          "message"}));
}

TEST(TradeNpcRequests, NpcTextInputIsCutAtACharacterBoundaryToFit) {
  // 9 fixed bytes and the NUL leave 65526 for the text; a two-byte
  // character straddles that limit.
  std::string text(65525, 'a');
  text += kEAcute;
  const Bytes bytes = build_npc_input_string_packet(5, text);
  ASSERT_EQ(bytes.size(), 9u + 65525);
  EXPECT_EQ(bytes[2] | bytes[3] << 8, 9 + 65525);
  EXPECT_EQ(bytes[bytes.size() - 2], 'a');
  EXPECT_EQ(bytes.back(), 0);
}

TEST(MailMiscRequests, EncodeTheirLayouts) {
  const std::string name24(24, 'm');
  const ByteCase cases[] = {
      {"mailbox", build_mail_get_list_packet(), {0x3F, 0x02}},
      {"open", build_mail_open_packet(-2), FixtureWriter().u16(0x241).i32(-2).take()},
      {"take the attachment", build_mail_get_item_packet(7),
       FixtureWriter().u16(0x244).i32(7).take()},
      {"delete", build_mail_delete_packet(7), FixtureWriter().u16(0x243).i32(7).take()},
      {"detach, widened", build_mail_reset_item_packet(255), {0x46, 0x02, 0xFF, 0x00}},
      {"attach", build_mail_add_item_packet(3, 100000),
       FixtureWriter().u16(0x247).i16(3).i32(100000).take()},
      {"mail of 5, 4 and 10 bytes", build_mail_send_packet("Bruno", "Ola!", "0123456789"),
       FixtureWriter()
           .bytes({0x48, 0x02, 0x4F, 0x00})
           .text("Bruno")
           .zeros(19)
           .text("Ola!")
           .zeros(36)
           .u8(10)
           .text("0123456789")
           .take()},
      {"empty mail", build_mail_send_packet("", "", ""),
       FixtureWriter().u16(0x248).u16(69).zeros(65).take()},
      {"30-byte receiver keeps 23 bytes and a NUL",
       build_mail_send_packet(std::string(30, 'r'), "t", ""),
       FixtureWriter().u16(0x248).u16(69).fill('r', 23).u8(0).fixed_text("t", 40).u8(0).take()},
      {"receiver and title are bytes, not characters",
       build_mail_send_packet(kHangulA, kEAcute, kHangulA),
       FixtureWriter()
           .u16(0x248)
           .u16(72)
           .fixed_text(kHangulA, 24)
           .fixed_text(kEAcute, 40)
           .u8(3)
           .text(kHangulA)
           .take()},
      {"mail return, 24 characters without NUL", build_req_mail_return_packet(7, name24 + "xyz"),
       FixtureWriter().u16(0x273).i32(7).text(name24).take()},
      {"quest on", build_active_quest_packet(0x01020304, true),
       FixtureWriter().u16(0x2B6).u32(0x01020304).u8(1).take()},
      {"config", build_config_packet(0, 1), FixtureWriter().u16(0x2D8).i32(0).i32(1).take()},
      {"user count", build_user_count_packet(), {0xC1, 0x00}},
      {"account name", build_account_name_packet(2000001),
       FixtureWriter().u16(0x1DF).u32(2000001).take()},
      {"GM status", build_status_gm_packet("Ana"),
       FixtureWriter().u16(0x213).fixed_text("Ana", 24).take()},
      {"manner by name", build_give_manner_byname_packet(std::string(30, 'n')),
       FixtureWriter().u16(0x212).fill('n', 23).u8(0).take()},
      {"blacksmith rank", build_blacksmith_rank_packet(), {0x17, 0x02}},
      {"alchemist rank", build_alchemist_rank_packet(), {0x18, 0x02}},
      {"taekwon rank", build_taekwon_rank_packet(), {0x25, 0x02}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.built, c.expected) << c.name;
}

TEST(MailSendRequest, CutsTheBodyOnACharacterBoundary) {
  struct Case {
    const char* name;
    std::string body;
    std::size_t kept;
  };
  std::string straddling(198, 'b');
  straddling += kEAcute;  // bytes 199 and 200: the 200th continues a character
  straddling += "tail";
  const Case cases[] = {
      {"250 ASCII bytes", std::string(250, 'b'), 199},
      {"199 bytes whole", std::string(199, 'b'), 199},
      {"the 200th byte continues a character", straddling, 198},
      {"only continuation bytes", std::string(250, '\x80'), 0},
  };
  for (const auto& c : cases) {
    const Bytes bytes = build_mail_send_packet("r", "t", c.body);
    ASSERT_EQ(bytes.size(), 69 + c.kept) << c.name;
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 69 + c.kept) << c.name;
    EXPECT_EQ(bytes[68], c.kept) << c.name;
    EXPECT_EQ(std::string(bytes.begin() + 69, bytes.end()), c.body.substr(0, c.kept)) << c.name;
  }
}

TEST(MannerPointRequest, FlipsTheFlagAndClampsThePoints) {
  struct Case {
    std::uint8_t flag;
    std::int32_t points;
    std::uint8_t type;
    std::int16_t sent;
  };
  const Case cases[] = {
      {1, -5, 0, 0}, {0, 40000, 1, 30000}, {1, 30000, 0, 30000},
      {0, 1, 1, 1},  {1, -32768, 0, 0},    {2, 5, 3, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(build_give_manner_point_packet(0x01020304, c.flag, c.points),
              FixtureWriter().u16(0x149).u32(0x01020304).u8(c.type).i16(c.sent).take())
        << int{c.flag} << " " << c.points;
  }
}

}  // namespace
}  // namespace kelvanor::network::sender::trade_mail_requests_test
