// Trade, shops and the item services in the real program, as a player uses
// them: kelvanor-client started in a folder of its own, driven only by key
// and button events through the X server, against scripted servers on
// 127.0.0.1. On the map the player accepts a trade request with Enter and
// offers a stack in the trade window, locks and cancels it, buys from an
// NPC's shop, uses the storage with its password, the cart and the cart
// change, inserts a card, sets up its own shop from the cart, closes it,
// and buys from another player's shop. Where a unit carries one id, a
// player asked to trade who accepts with the answer naming the character
// is named by the trade window, and while the trade is open another
// player's trade question is answered no unseen.
#include <kelvanor/models/enums/skill_enums.hpp>
#include <kelvanor/packets/messages/inventory.hpp>
#include <kelvanor/packets/messages/name.hpp>
#include <kelvanor/packets/messages/npc_dialog.hpp>
#include <kelvanor/packets/messages/status.hpp>
#include <kelvanor/packets/messages/storage_cart.hpp>
#include <kelvanor/packets/messages/trade_vending.hpp>

#include "support/cursor_sprite.hpp"
#include "support/enter_map.hpp"
#include "support/looks_on_screen.hpp"
#include "support/player_session.hpp"
#include "support/running_client.hpp"
#include "support/screen_checks.hpp"
#include "support/unit_messages.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

// Each topic's names stand in a namespace of their own: the unity build
// compiles several test files as one.
namespace kelvanor::client_core::trade_end_to_end {
namespace {

using namespace std::chrono_literals;
using test_support::Capture;
using test_support::Rgba;
using testing::CursorShape;
using testing::is_panel;
using testing::kQuestionX;
using testing::kQuestionY;
using testing::PixelBox;
using testing::ReceivedRequest;
using testing::rgb;
using testing::RunningClient;
using testing::SessionServers;
using testing::text_of;

constexpr int kW = RunningClient::kWidth;
constexpr int kH = RunningClient::kHeight;

constexpr char kStoragePassword[] = "kv7q";

TEST(TradeEndToEnd, TradeBuyUseTheStorageAndTheCartInsertACardAndVend) {
  const auto script = testing::two_character_script();
  auto files = testing::session_files();
  // The knife the NPC sells, the sword and the piece on sale.
  testing::add_knife(files);
  RunningClient client(script, files);
  ASSERT_TRUE(client.start());
  auto& x = *client.x;
  auto& servers = client.servers;
  const auto login = testing::bruno_login();
  ASSERT_TRUE(testing::enter_map(client, login));

  // The inventory's place on the left edge, below the basic information
  // panel.
  constexpr int kInventoryX = 40;
  constexpr int kInventoryY = 152;
  const Rgba without_inventory = client.last.at(kInventoryX, kInventoryY);
  const Rgba panel = testing::panel_body();

  // Another player asks to trade: the question stands in the middle of the
  // screen, Enter accepts it, and the trade the server then opens brings
  // up the inventory beside it.
  packets::PacketZcReqExchangeItem2 trade_request;
  std::copy_n(U"Bia", 3, trade_request.name_.begin());
  trade_request.gid = 150777;
  trade_request.level = 30;
  servers.zone.push(test_support::wire(trade_request, script.packetver));
  ASSERT_TRUE(client.wait_for_pixel(kQuestionX + 3, kQuestionY + 3, rgb(51, 51, 71)));
  x.tap("Return");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzAckExchangeItem", RunningClient::kDeadline));
  const auto trade_answer =
      packets::PacketCzAckExchangeItem::from(servers.zone.first("PacketCzAckExchangeItem")->bytes);
  ASSERT_TRUE(trade_answer);
  EXPECT_EQ(trade_answer->result, 3);
  packets::PacketZcAckExchangeItem2 trade_opened;
  trade_opened.result = 3;
  trade_opened.gid = 150777;
  trade_opened.level = 30;
  servers.zone.push(test_support::wire(trade_opened, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return !test_support::colors_close(c.at(kInventoryX, kInventoryY), without_inventory, 8);
      },
      "the inventory window beside the opened trade"));

  // The trade window stands at the right edge under the basic information
  // window, at (140, 120), its title under the hotkey bar's first place up
  // to three rows: "Travar" asks to lock the offer, the zone's word locks
  // the player's column (grey), and "Cancelar" ends the trade and takes the
  // window away.
  constexpr int kTradeX = kW - 500;
  constexpr int kTradeY = 120;
  const Rgba trade_body = rgb(250, 251, 255);
  const Rgba locked_grey = rgb(199, 199, 199);
  ASSERT_TRUE(client.wait_for_pixel(kTradeX + 400, kTradeY + 100, trade_body));
  // A stack of five potions in the inventory's first cell (its grid starts
  // at (32, 141) without the archive's pictures), its amount drawn there.
  packets::PacketZcNormalItemlist3 trade_stock;
  trade_stock.item_info.push_back(testing::five_potions());
  servers.zone.push(test_support::wire(trade_stock, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return c.any_in(44, 153, 22, 16, rgb(0, 0, 0), 90); },
      "the stack's amount in the inventory"));
  // Dragged onto the player's column, it asks for the amount, five
  // preselected: "2" and Enter offer two.
  ASSERT_TRUE(testing::drag_through(client, {48, 157}, {120, 220}, {kTradeX + 120, kTradeY + 150}));
  // The amount prompt stands, its field taking the keys, a frame after the
  // drop; it reads the keys typed in the frame of the Enter.
  ASSERT_TRUE(testing::frame_passed(client));
  x.type("2");
  x.tap("Return");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzAddExchangeItem", RunningClient::kDeadline));
  const auto offered =
      packets::PacketCzAddExchangeItem::from(servers.zone.first("PacketCzAddExchangeItem")->bytes);
  ASSERT_TRUE(offered);
  EXPECT_EQ(offered->index, 7);
  EXPECT_EQ(offered->count, 2);
  ASSERT_TRUE(testing::click_at(client, kTradeX + 27, kTradeY + 342));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzConcludeExchangeItem", RunningClient::kDeadline));
  packets::PacketZcConcludeExchangeItem trade_locked;
  trade_locked.who = 0;
  servers.zone.push(test_support::wire(trade_locked, script.packetver));
  ASSERT_TRUE(client.wait_for_pixel(kTradeX + 60, kTradeY + 230, locked_grey));
  ASSERT_TRUE(testing::click_at(client, kTradeX + 473, kTradeY + 342));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzCancelExchangeItem", RunningClient::kDeadline));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return !test_support::colors_close(c.at(kTradeX + 400, kTradeY + 100), trade_body, 8) &&
               !test_support::colors_close(c.at(kTradeX + 60, kTradeY + 230), locked_grey, 8);
      },
      "the trade window gone after Cancelar"));

  // An NPC offers a knife (a weapon, bought one at a time): the shop's list
  // stands at (100, 100) and its basket, both two rows high, beside it,
  // pushed in from (390, 100) to (360, 100) by the window's right edge.
  // A double click on the row puts the knife into the basket, "Comprar"
  // sends the basket and the shop closes at once. The probe is the grey
  // right edge of the basket's body.
  constexpr int kBasketProbeX = 639;
  constexpr int kBasketProbeY = 150;
  const Rgba basket_edge = rgb(194, 194, 194);
  const Rgba without_shop = client.last.at(kBasketProbeX, kBasketProbeY);
  EXPECT_FALSE(test_support::colors_close(without_shop, basket_edge, 8));
  packets::PacketZcPcPurchaseItemlist offer;
  packets::PurchaseItem knife;
  knife.price = 1000;
  knife.discountprice = 900;
  knife.atype = 5;  // a weapon
  knife.itid = 1201;
  offer.item_list.push_back(knife);
  servers.zone.push(test_support::wire(offer, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return test_support::colors_close(c.at(kBasketProbeX, kBasketProbeY), basket_edge, 8);
      },
      "the NPC shop's basket"));
  const auto basket_row_ink = [](const Capture& c) {
    return c.any_in(370, 124, 260, 28, rgb(0, 0, 0), 90);
  };
  EXPECT_FALSE(basket_row_ink(client.last));
  ASSERT_TRUE(testing::click_at(client, 240, 138, 2));
  ASSERT_TRUE(client.wait_for_screen(basket_row_ink, "the knife in the basket"));
  ASSERT_TRUE(testing::click_at(client, 557, 205));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzPcPurchaseItemlist", RunningClient::kDeadline));
  const auto bought = packets::PacketCzPcPurchaseItemlist::from(
      servers.zone.first("PacketCzPcPurchaseItemlist")->bytes);
  ASSERT_TRUE(bought);
  ASSERT_EQ(bought->item_list.size(), 1U);
  EXPECT_EQ(bought->item_list[0].count, 1);
  EXPECT_EQ(bought->item_list[0].itid, 1201);
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return test_support::colors_close(c.at(kBasketProbeX, kBasketProbeY), without_shop, 8);
      },
      "the NPC shop closed after the purchase"));

  // The zone asks for the storage password: its window stands at (260,
  // 180), the typed password goes out masked on screen, and once the zone
  // accepts it the window goes.
  EXPECT_FALSE(is_panel(client.last, 300, 246));
  packets::PacketZcReqStorePassword asked;
  asked.info = 1;
  servers.zone.push(test_support::wire(asked, script.packetver));
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return is_panel(c, 300, 246); },
                                     "the storage password window"));
  x.type(kStoragePassword);
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return c.any_in(366, 206, 40, 14, rgb(0, 0, 0), 90); },
      "the masked storage password"));
  x.tap("Return");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzAckStorePassword", RunningClient::kDeadline));
  const auto answer = packets::PacketCzAckStorePassword::from(
      servers.zone.first("PacketCzAckStorePassword")->bytes);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->atype, 3);
  EXPECT_EQ(text_of(answer->password), kStoragePassword);
  packets::PacketZcResultStorePassword accepted;
  accepted.result = 6;
  servers.zone.push(test_support::wire(accepted, script.packetver));
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !is_panel(c, 300, 246); },
                                     "the storage password window closed"));

  // The storage opens with two potions: its window stands at (320, 136),
  // the first tab's rows listing them. A double click on the single one
  // takes it out; Escape closes storage.
  EXPECT_FALSE(is_panel(client.last, 560, 340) && is_panel(client.last, 560, 200));
  packets::PacketZcStoreNormalItemlist3 stored;
  packets::NormalitemExtrainfo3 single;
  single.index = 1;
  single.itid = 501;
  single.atype = 0;  // healing
  single.is_identified = true;
  single.count = 1;
  stored.item_info.push_back(single);
  auto stored_stack = single;
  stored_stack.index = 2;
  stored_stack.count = 3;
  stored.item_info.push_back(stored_stack);
  servers.zone.push(test_support::wire(stored, script.packetver));
  packets::PacketZcNotifyStoreitemCountinfo counts;
  counts.cur_count = 2;
  counts.max_count = 600;
  servers.zone.push(test_support::wire(counts, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return is_panel(c, 560, 340) && is_panel(c, 560, 200); },
      "the storage window"));
  // The rows' names, black, right of their slots.
  EXPECT_TRUE(client.last.any_in(386, 156, 60, 16, rgb(0, 0, 0), 90)) << "the first row's name";
  EXPECT_TRUE(client.last.any_in(386, 188, 60, 16, rgb(0, 0, 0), 90)) << "the second row's name";
  ASSERT_TRUE(testing::click_at(client, 470, 169, 2));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzMoveItemFromStoreToBody", RunningClient::kDeadline));
  const auto taken = packets::PacketCzMoveItemFromStoreToBody::from(
      servers.zone.first("PacketCzMoveItemFromStoreToBody")->bytes, script.packetver);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->index, 1);
  EXPECT_EQ(taken->count, 1);
  x.move_to(10, 470);
  x.tap("Escape");
  ASSERT_TRUE(servers.zone.wait_for("PacketCzCloseStore", RunningClient::kDeadline));
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return !is_panel(c, 560, 340) || !is_panel(c, 560, 200); },
      "the storage window closed by Escape"));
  EXPECT_EQ(servers.zone.count("PacketCzMoveItemFromStoreToBody"), 1U);

  // The player gets a pushcart: Alt+W shows the cart window at (80, 120)
  // with its stack of 30 and its weight in whole units; a double click
  // takes the whole stack, and Escape hides the window.
  EXPECT_FALSE(is_panel(client.last, 258, 240));
  packets::PacketZcStateChange pushcart;
  pushcart.aid = script.account_id;
  pushcart.effect_state = 0x0008;
  servers.zone.push(test_support::wire(pushcart, script.packetver));
  packets::PacketZcCartNormalItemlist3 in_cart;
  auto cart_stack = single;
  cart_stack.index = 3;
  cart_stack.count = 30;
  in_cart.item_info.push_back(cart_stack);
  servers.zone.push(test_support::wire(in_cart, script.packetver));
  packets::PacketZcNotifyCartitemCountinfo cart_counts;
  cart_counts.cur_count = 1;
  cart_counts.max_count = 100;
  cart_counts.cur_weight = 1234;
  cart_counts.max_weight = 80000;
  servers.zone.push(test_support::wire(cart_counts, script.packetver));
  // The key is tapped until the window shows: the option reaches the
  // client some frames after it is sent.
  bool cart_shown = false;
  for (int tries = 0; tries < 20 && !cart_shown; ++tries) {
    x.tap_with("Alt_L", "w");
    cart_shown = static_cast<bool>(client.wait_for_screen(
        [&](const Capture& c) { return is_panel(c, 258, 240); }, "the cart window", 1s));
  }
  ASSERT_TRUE(cart_shown);
  EXPECT_TRUE(client.last.any_in(84, 277, 40, 12, rgb(0, 0, 0), 90)) << "the cart's weight";
  ASSERT_TRUE(testing::click_at(client, 108, 157, 2));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzMoveItemFromCartToBody", RunningClient::kDeadline));
  const auto from_cart = packets::PacketCzMoveItemFromCartToBody::from(
      servers.zone.first("PacketCzMoveItemFromCartToBody")->bytes);
  ASSERT_TRUE(from_cart);
  EXPECT_EQ(from_cart->index, 3);
  EXPECT_EQ(from_cart->count, 30);
  x.move_to(10, 470);
  x.tap("Escape");
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !is_panel(c, 258, 240); },
                                     "the cart window hidden by Escape"));

  // At base level 45 the cart change on the hotkey bar's second place
  // (F2) opens the cart choice at (200, 160): carts 1 and 2 in black,
  // the others greyed with their levels. A click on cart 2 asks for it
  // and closes the choice.
  EXPECT_FALSE(is_panel(client.last, 366, 300));
  packets::PacketZcParChange level;
  level.var_id = 11;
  level.count = 45;
  servers.zone.push(test_support::wire(level, script.packetver));
  packets::PacketZcShortcutKeyListV2 hotkeys;
  hotkeys.short_cut_key.resize(38);
  hotkeys.short_cut_key[1].is_skill = 1;
  hotkeys.short_cut_key[1].id = static_cast<std::uint32_t>(
      models::enums::SkillEnum(models::enums::SkillEnum::McChangecart).id());
  hotkeys.short_cut_key[1].count = 1;
  servers.zone.push(test_support::wire(hotkeys, script.packetver));
  bool choice_shown = false;
  for (int tries = 0; tries < 20 && !choice_shown; ++tries) {
    x.tap("F2");
    choice_shown = static_cast<bool>(client.wait_for_screen(
        [&](const Capture& c) { return is_panel(c, 366, 300); }, "the cart choice", 1s));
  }
  ASSERT_TRUE(choice_shown);
  const auto cart_row_ink = [&](int row, Rgba color, int tolerance) {
    return client.last.any_in(254, 193 + 44 * row, 50, 16, color, tolerance);
  };
  EXPECT_TRUE(cart_row_ink(0, rgb(0, 0, 0), 60)) << "cart 1 in black";
  EXPECT_TRUE(cart_row_ink(1, rgb(0, 0, 0), 60)) << "cart 2 in black";
  EXPECT_FALSE(cart_row_ink(4, rgb(0, 0, 0), 60)) << "cart 5 greyed";
  EXPECT_TRUE(cart_row_ink(4, rgb(128, 128, 128), 40)) << "cart 5 greyed";
  ASSERT_TRUE(testing::click_at(client, 285, 183 + 44 + 21));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzReqChangecart", RunningClient::kDeadline));
  const auto change =
      packets::PacketCzReqChangecart::from(servers.zone.first("PacketCzReqChangecart")->bytes);
  ASSERT_TRUE(change);
  EXPECT_EQ(change->num, 2);
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !is_panel(c, 366, 300); },
                                     "the cart choice closed"));

  // A card goes into a sword: a double click on the card in the
  // inventory's "Etc" tab asks the zone which items can take it, the zone
  // names the sword, the card-insert dialog lists it in the middle of the
  // screen, and a double click on its row inserts the card.
  packets::PacketZcEquipmentItemlist3 gear;
  packets::EquipmentitemExtrainfo301 sword;
  sword.index = 3;
  sword.itid = 1201;
  sword.atype = 5;  // weapon
  sword.is_identified = true;
  sword.location = 2;
  gear.item_info.push_back(sword);
  servers.zone.push(test_support::wire(gear, script.packetver));
  packets::NormalitemExtrainfo3 card;
  card.index = 9;
  card.itid = 4001;
  card.atype = 6;  // card
  card.is_identified = true;
  card.count = 1;
  auto items = trade_stock;
  items.item_info.push_back(card);
  servers.zone.push(test_support::wire(items, script.packetver));
  // The inventory stands open at (0, 120) since the trade: its tab column
  // is 20 wide, the "Etc" tab the third of three 24 high, the first cell
  // at (32, 141).
  ASSERT_TRUE(testing::click_at(client, 10, 197));
  // The press raises the inventory over the panel, its title bar showing.
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return !test_support::colors_close(c.at(150, 122), panel, 8); },
      "the inventory over the panel"));
  // The card reaches the client some frames after the zone sends it: each
  // try picks the tab again (it stays picked) before the double click.
  bool card_used = false;
  for (int tries = 0; tries < 20 && !card_used; ++tries) {
    if (tries > 0) {
      ASSERT_TRUE(testing::click_at(client, 10, 197));
    }
    ASSERT_TRUE(testing::click_at(client, 48, 157, 2));
    card_used = servers.zone.wait_for("PacketCzReqItemcompositionList", 500ms);
  }
  ASSERT_TRUE(card_used);
  const auto composition_asked = packets::PacketCzReqItemcompositionList::from(
      servers.zone.first("PacketCzReqItemcompositionList")->bytes);
  ASSERT_TRUE(composition_asked);
  EXPECT_EQ(composition_asked->card_index, 9);
  packets::PacketZcItemcompositionList fits;
  fits.itidlist = {3};
  servers.zone.push(test_support::wire(fits, script.packetver));
  // The dialog with one row: 250 x 76 in the middle, its body light
  // between grey edges, the row from (199, 221), 246 x 28.
  constexpr int kCardX = (kW - 250) / 2;
  constexpr int kCardY = (kH - 76) / 2;
  const Rgba light_body = rgb(250, 251, 255);
  const auto card_dialog_shown = [&](const Capture& c) {
    return test_support::colors_close(c.at(kCardX, kCardY + 33), rgb(194, 194, 194), 8) &&
           test_support::colors_close(c.at(kCardX + 2, kCardY + 33), light_body, 8);
  };
  ASSERT_TRUE(client.wait_for_screen(card_dialog_shown, "the card-insert dialog"));
  ASSERT_TRUE(testing::click_at(client, kCardX + 125, kCardY + 33, 2));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzReqItemcomposition", RunningClient::kDeadline));
  const auto insert = packets::PacketCzReqItemcomposition::from(
      servers.zone.first("PacketCzReqItemcomposition")->bytes);
  ASSERT_TRUE(insert);
  EXPECT_EQ(insert->card_index, 9);
  EXPECT_EQ(insert->equip_index, 3);
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !card_dialog_shown(c); },
                                     "the card-insert dialog gone"));

  // The zone lets the player set up a shop of two slots: the setup window
  // stands at (100, 70) and its available-items window, pushed in to
  // (355, 70) by the screen's right edge, over it. Dragged down by its
  // title (left of the minimap) to (355, 300), the latter shows the cart's stack of 30 in its
  // first cell; dragged onto the first slot, the stack leaves the grid.
  // A price of 1000, the name "Loja" and OK ask the zone to open the shop
  // with the whole stack, and both windows go.
  const auto setup_shown = [&](const Capture& c) { return is_panel(c, 520, 240); };
  EXPECT_FALSE(setup_shown(client.last));
  packets::PacketZcOpenstore may_vend;
  may_vend.itemcount = 2;
  servers.zone.push(test_support::wire(may_vend, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(setup_shown, "the vending setup window"));
  ASSERT_TRUE(testing::drag_through(client, {450, 78}, {450, 200}, {450, 308}));
  const auto stack_in_grid = [](const Capture& c) {
    return c.any_in(368, 343, 22, 14, rgb(0, 0, 0), 90);
  };
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return is_panel(c, 630, 440) && stack_in_grid(c); },
      "the available items moved down, the stack in the first cell"));
  ASSERT_TRUE(testing::drag_through(client, {379, 341}, {250, 240}, {119, 137}));
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !stack_in_grid(c); },
                                     "the staged stack gone from the grid"));
  // Each field has taken the keyboard once a frame has seen its click.
  ASSERT_TRUE(testing::click_at(client, 480, 137));
  x.type("1000");
  ASSERT_TRUE(testing::click_at(client, 300, 101));
  x.type("Loja");
  ASSERT_TRUE(testing::click_at(client, 467, 270));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzReqOpenstore2", RunningClient::kDeadline));
  const auto opened_shop =
      packets::PacketCzReqOpenstore2::from(servers.zone.first("PacketCzReqOpenstore2")->bytes);
  ASSERT_TRUE(opened_shop);
  EXPECT_EQ(std::u32string(opened_shop->store_name.data(), 5), std::u32string(U"Loja", 5));
  EXPECT_TRUE(opened_shop->result);
  ASSERT_EQ(opened_shop->store_list.size(), 1U);
  EXPECT_EQ(opened_shop->store_list[0].index, 3);
  EXPECT_EQ(opened_shop->store_list[0].count, 30);
  EXPECT_EQ(opened_shop->store_list[0].price, 1000);
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) { return !setup_shown(c) && !is_panel(c, 630, 440); },
      "the vending windows closed after OK"));

  // The zone confirms the player's own shop with one stack of 30 at 1,000:
  // the own shop window stands at (300, 100), 300 x 79 with its one row,
  // its bare body below the row. Its Close button, bottom-right below the
  // minimap, asks the zone to close the shop, and the window goes.
  const auto own_shop_shown = [&](const Capture& c) {
    return is_panel(c, 420, 148) && is_panel(c, 420, 170);
  };
  EXPECT_FALSE(own_shop_shown(client.last));
  packets::PacketZcPcPurchaseMyitemlist own_items;
  own_items.aid = 150001;
  packets::PurchaseMyitem own_stack;
  own_stack.price = 1000;
  own_stack.index = 3;
  own_stack.count = 30;
  own_stack.itid = 1201;
  own_stack.is_identified = 1;
  own_items.item_list.push_back(own_stack);
  servers.zone.push(test_support::wire(own_items, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(own_shop_shown, "the own shop window"));
  // The row's name, black, right of where an icon stands.
  EXPECT_TRUE(client.last.any_in(330, 126, 60, 16, rgb(0, 0, 0), 90)) << "the own shop's row";
  ASSERT_TRUE(testing::click_at(client, 574, 164));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzReqClosestore", RunningClient::kDeadline));
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !own_shop_shown(c); },
                                     "the own shop window closed"));
  EXPECT_EQ(servers.zone.count("PacketCzReqClosestore"), 1U);

  // Another player's shop: its list stands at (260, 120) and the buying
  // list, pushed in by the screen's edge, at (360, 120) over its right part.
  // The one piece on sale, dragged from the list's first row into the
  // buying list right of the shop, is staged at once; Buy sends it with the
  // vendor's account and shop ids, and both windows go.
  const auto vendor_shop_shown = [&](const Capture& c) {
    return is_panel(c, 300, 300) && is_panel(c, 600, 300);
  };
  EXPECT_FALSE(vendor_shop_shown(client.last));
  // The vendor stands in view with its shop's sign: a click on the board
  // asks for the shop's list.
  servers.zone.push(
      testing::unit_standing({.id = 150777, .account = 150777, .at = {5, 2, 0}}, script.packetver));
  servers.zone.push(testing::shop_sign(150777, U"Pocoes", script.packetver));
  ASSERT_TRUE(client.wait_for_screen(
      [](const Capture& c) { return testing::board_in(c).has_value(); }, "the vendor's board"));
  const auto board = *testing::board_in(client.last);
  ASSERT_TRUE(testing::click_at(client, board.centre_x(), board.centre_y()));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzReqBuyFrommc", RunningClient::kDeadline));
  servers.zone.push(testing::vendor_shop_items(150777, 91, script.packetver));
  ASSERT_TRUE(client.wait_for_screen(vendor_shop_shown, "the vending shop and its buying list"));
  // The buying list's first line: its name right of the slot, at (396, 143).
  const auto piece_staged = [](const Capture& c) {
    return c.any_in(398, 148, 60, 18, rgb(0, 0, 0), 90);
  };
  EXPECT_FALSE(piece_staged(client.last));
  ASSERT_TRUE(testing::drag_through(client, {300, 158}, {450, 230}, {590, 250}));
  ASSERT_TRUE(client.wait_for_screen(piece_staged, "the piece in the buying list"));
  ASSERT_TRUE(testing::click_at(client, 555, 422));
  ASSERT_TRUE(servers.zone.wait_for("PacketCzPcPurchaseItemlistFrommc2", RunningClient::kDeadline));
  const auto vendor_purchase = packets::PacketCzPcPurchaseItemlistFrommc2::from(
      servers.zone.first("PacketCzPcPurchaseItemlistFrommc2")->bytes);
  ASSERT_TRUE(vendor_purchase);
  EXPECT_EQ(vendor_purchase->aid, 150777U);
  EXPECT_EQ(vendor_purchase->unique_id, 91U);
  ASSERT_EQ(vendor_purchase->item_list.size(), 1U);
  EXPECT_EQ(vendor_purchase->item_list[0].count, 1);
  EXPECT_EQ(vendor_purchase->item_list[0].index, 4);
  ASSERT_TRUE(client.wait_for_screen([&](const Capture& c) { return !vendor_shop_shown(c); },
                                     "the vending shop closed after Buy"));
  EXPECT_EQ(servers.zone.count("PacketCzPcPurchaseItemlistFrommc2"), 1U);

  EXPECT_EQ(client.program->log().find(kStoragePassword), std::string::npos);
  EXPECT_EQ(servers.zone.count("PacketCzAckExchangeItem"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzAddExchangeItem"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzConcludeExchangeItem"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzCancelExchangeItem"), 1U);
  EXPECT_EQ(servers.zone.count("PacketCzReqItemcomposition"), 1U);
  testing::expect_clean_session(client, login);
}

// At packet version 20111102 a unit carries one id, its account: the
// player asks Bia, known by her account alone, to trade from her menu
// ("Deal"), and the trade window's title names her both when she accepts
// with the plain answer, which names nobody and carries no level, and with
// the longer one, which names her character, a number the client cannot
// place; but hers was the one request awaited, so the answer is hers, and
// so is the level it carries: the title shows "Nv.20", as when her own
// question, accepted, is answered naming the character it named at level
// 20. Her titles are the ones trades she asked for show, unlike Cid's.
// While the trade is open, her own trade question closes unasked and Cid's
// is answered no, neither shown.
TEST(TradeEndToEnd, WhereAUnitCarriesOneIdTheOneAskedIsNamedByTheLongerAnswer) {
  constexpr std::uint32_t kBiaAccount = 2000777;
  constexpr std::uint32_t kBiaCharacter = 150777;
  constexpr std::uint16_t kSwordsman = 1;
  constexpr std::array<std::uint8_t, 3> kBiaColour{0, 90, 255};
  auto script = testing::two_character_script();
  script.packetver = 20111102;
  auto files = testing::session_files();
  testing::add_player_look(files, kSwordsman, true, kBiaColour, 20, 40);
  RunningClient client(script, files);
  const auto ver = script.packetver;
  client.servers.answer_zone("PacketCzReqname", [ver](const ReceivedRequest& r) {
    SessionServers::Answers out;
    if (const auto asked = packets::PacketCzReqname::from(r.bytes, ver);
        asked && asked->aid == kBiaAccount) {
      out.push_back(testing::unit_name(kBiaAccount, U"Bia", ver));
    }
    return out;
  });
  ASSERT_TRUE(client.start());
  auto& zone = client.servers.zone;
  auto& x = *client.x;
  const auto login = testing::bruno_login();
  ASSERT_TRUE(testing::enter_map(client, login));
  constexpr int kGroundX = 230;
  constexpr int kGroundY = 235;
  ASSERT_TRUE(client.point_at(kGroundX, kGroundY,
                              testing::cursor_shows(CursorShape::Normal, kGroundX, kGroundY),
                              "the normal cursor over the ground"));
  const auto bia = testing::show_unit(
      client, {.id = kBiaAccount, .job = kSwordsman, .at = {5, 2, 0}}, kBiaColour);
  ASSERT_TRUE(bia);
  // Her name, asked for once the pointer rests on her, stands under her.
  const int bx = bia->centre_x();
  const int by = bia->centre_y();
  ASSERT_TRUE(client.point_at(bx, by, testing::cursor_shows(CursorShape::Normal, bx, by),
                              "the normal cursor over Bia"));
  ASSERT_TRUE(zone.wait_for("PacketCzReqname", RunningClient::kDeadline));
  const PixelBox under{bia->left - 40, bia->bottom + 1, bia->right + 40, bia->bottom + 40};
  ASSERT_TRUE(client.wait_for_screen(
      [&](const Capture& c) {
        return testing::pixels_where(
                   c, [](Rgba p) { return test_support::colors_close(p, rgb(255, 255, 255), 30); },
                   under) > 5;
      },
      "Bia's name under her"));

  // The trade window, as low as the screen keeps it, and its title bar.
  const PixelBox title{kW - 500, kH - 355, kW - 1, kH - 355 + 15};
  const Rgba trade_body = rgb(250, 251, 255);
  const auto trade_shown = [&](const Capture& c) {
    return test_support::colors_close(c.at(kW - 100, kH - 255), trade_body, 8);
  };
  std::size_t deals = 0;
  const auto accepted_after_deal =
      [&](const testing::MessageBytes& answer) -> ::testing::AssertionResult {
    if (auto chosen = testing::choose_in_player_menu(client, *bia, testing::PlayerMenuRow::kDeal);
        !chosen) {
      return chosen;
    }
    if (!zone.wait_for("PacketCzReqExchangeItem", RunningClient::kDeadline, ++deals)) {
      return ::testing::AssertionFailure() << "no trade request";
    }
    const auto asked =
        packets::PacketCzReqExchangeItem::from(zone.last("PacketCzReqExchangeItem")->bytes);
    if (!asked || asked->aid != kBiaAccount) {
      return ::testing::AssertionFailure() << "the trade request is not for Bia's account";
    }
    if (auto rested = client.point_at(
            kGroundX, kGroundY, testing::cursor_shows(CursorShape::Normal, kGroundX, kGroundY),
            "the normal cursor over the ground");
        !rested) {
      return rested;
    }
    zone.push(answer);
    return client.wait_for_screen(trade_shown, "the trade window");
  };
  const auto cancelled = [&] {
    zone.push(test_support::wire(packets::PacketZcCancelExchangeItem{}, ver));
    return client.wait_for_screen([&](const Capture& c) { return !trade_shown(c); },
                                  "the trade window closed");
  };

  // A trade question under a name, of Bia's number (so that two titles
  // differ by the name alone), accepted with Enter; the plain answer then
  // opens the trade with the one who asked.
  packets::PacketZcAckExchangeItem plain;
  plain.result = 3;
  const auto question = [&](std::u32string_view name) {
    packets::PacketZcReqExchangeItem2 asks;
    std::copy(name.begin(), name.end(), asks.name_.begin());
    asks.gid = kBiaAccount;
    asks.level = 30;
    return test_support::wire(asks, ver);
  };
  std::size_t answers = 0;
  const auto accepted_question =
      [&](std::u32string_view name,
          const testing::MessageBytes& answer) -> ::testing::AssertionResult {
    zone.push(question(name));
    if (auto shown = client.wait_for_screen(testing::question_shown, "the trade question");
        !shown) {
      return shown;
    }
    x.tap("Return");
    if (!zone.wait_for("PacketCzAckExchangeItem", RunningClient::kDeadline, ++answers)) {
      return ::testing::AssertionFailure() << "no answer to the trade question";
    }
    zone.push(answer);
    return client.wait_for_screen(trade_shown, "the trade window");
  };
  ASSERT_TRUE(accepted_question(U"Cid", test_support::wire(plain, ver)));
  const Capture cid = client.last;
  ASSERT_TRUE(cancelled());
  ASSERT_TRUE(accepted_question(U"Bia", test_support::wire(plain, ver)));
  const Capture named = client.last;
  ASSERT_TRUE(cancelled());
  ASSERT_GT(testing::pixels_changed(named, client.last, title), 100) << "no title drawn";
  ASSERT_GT(testing::pixels_changed(cid, named, title), 20) << "the title names nobody";
  // The longer answer naming the character her question named: her level
  // beside her name.
  packets::PacketZcAckExchangeItem2 at_twenty;
  at_twenty.result = 3;
  at_twenty.gid = kBiaAccount;
  at_twenty.level = 20;
  ASSERT_TRUE(accepted_question(U"Bia", test_support::wire(at_twenty, ver)));
  const Capture twenty = client.last;
  ASSERT_TRUE(cancelled());
  ASSERT_GT(testing::pixels_changed(named, twenty, title), 20) << "no level in the title";

  const auto names_bia = [&](const Capture& c) {
    return testing::pixels_changed(named, c, title) == 0;
  };
  ASSERT_TRUE(accepted_after_deal(test_support::wire(plain, ver)));
  ASSERT_TRUE(client.wait_for_screen(names_bia, "the trade window naming Bia"));
  ASSERT_TRUE(cancelled());
  // The longer answer, to her one request awaited, is hers: "Nv.20".
  packets::PacketZcAckExchangeItem2 longer;
  longer.result = 3;
  longer.gid = kBiaCharacter;
  longer.level = 20;
  const auto bia_at_twenty = [&](const Capture& c) {
    return testing::pixels_changed(twenty, c, title) == 0;
  };
  ASSERT_TRUE(accepted_after_deal(test_support::wire(longer, ver)));
  ASSERT_TRUE(client.wait_for_screen(bia_at_twenty, "the trade window naming Bia, Nv.20"));
  zone.push(question(U"Bia"));
  zone.push(question(U"Cid"));
  ASSERT_TRUE(zone.wait_for("PacketCzAckExchangeItem", RunningClient::kDeadline, ++answers));
  const auto refusal =
      packets::PacketCzAckExchangeItem::from(zone.last("PacketCzAckExchangeItem")->bytes);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->result, 4);
  ASSERT_TRUE(testing::frame_passed(client));
  EXPECT_FALSE(testing::question_shown(client.last));
  EXPECT_TRUE(bia_at_twenty(client.last));
  ASSERT_TRUE(cancelled());
  EXPECT_EQ(zone.count("PacketCzAckExchangeItem"), answers);
  EXPECT_EQ(zone.count("PacketCzReqExchangeItem"), 2U);
  const auto log = client.program->log();
  EXPECT_EQ(log.find("answers nothing the client awaits"), std::string::npos) << log;
  testing::expect_clean_session(client, login);
}

}  // namespace
}  // namespace kelvanor::client_core::trade_end_to_end
