// The intents of the inventory, trade, mail, storage, cart, card-insert and
// item-information windows: the requests they send and what they remember
// or show.
#include "events/intents.hpp"
#include "support/awaited.hpp"
#include "support/chat_log.hpp"
#include "support/intent_fixture.hpp"
#include "support/map_archive.hpp"

#include <kelvanor/game/book.hpp>
#include <kelvanor/game/entity.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/network/sender/item_requests.hpp>
#include <kelvanor/network/sender/mail_misc_requests.hpp>
#include <kelvanor/network/sender/trade_npc_requests.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/test_support/temp_dir.hpp>
#include <kelvanor/ui_component/game/book_window.hpp>
#include <kelvanor/ui_component/game/cart_window.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/item_info_window.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::client_core::events_intents_items_test {
namespace {

namespace ev = game::event;
namespace sender = network::sender;
using ev::GameEventKind;
using Fixture = testing::IntentFixture;
using testing::intent_of;
using testing::intent_of_kind;
using Bytes = Fixture::Bytes;
constexpr std::uint32_t kVersion = Fixture::kVersion;
constexpr std::uint32_t kAccount = 2000001;

void log_in(App& app) {
  network::Session session;
  session.account_id = kAccount;
  app.game.game_state.session.login_session = session;
}

game::Entity& add_player(App& app, std::uint32_t id, std::uint32_t option) {
  auto& entities = app.game.game_state.world.entities;
  entities.insert(
      game::Entity::new_(id, game::EntityType::Player, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0, 0));
  auto& unit = *entities.get_mut(id);
  unit.effect_state = option;
  return unit;
}

TEST(ItemIntents, EachRowSendsItsRequest) {
  struct Case {
    const char* name;
    std::function<void(App&)> setup;
    std::function<GameEvent()> intent;
    std::vector<Bytes> expected;
  };
  const Case cases[] = {
      {"use item with the session's account",
       log_in,
       intent_of(ev::UseItem{7}),
       {sender::build_use_item_packet(7, kAccount, kVersion)}},
      {"use item without a session sends account 0",
       nullptr,
       intent_of(ev::UseItem{7}),
       {sender::build_use_item_packet(7, 0, kVersion)}},
      {"use item while hidden sends nothing",
       [](App& app) {
         log_in(app);
         add_player(app, 150001, 0x02);
         app.game.game_state.world.entities.set_player_id(150001);
       },
       intent_of(ev::UseItem{7}),
       {}},
      {"equip",
       nullptr,
       intent_of(ev::EquipItem{9, 0x0100}),
       {sender::build_equip_item_packet(9, 0x0100)}},
      {"take off", nullptr, intent_of(ev::UnequipItem{9}), {sender::build_unequip_item_packet(9)}},
      {"drop",
       nullptr,
       intent_of(ev::DropItem{4, 3}),
       {sender::build_drop_item_packet(4, 3, kVersion)}},
      {"pick up",
       nullptr,
       intent_of(ev::PickUpItem{9001}),
       {sender::build_pickup_item_packet(9001, kVersion)}},
      {"trade item",
       nullptr,
       intent_of(ev::AddTradeItem{5, 120}),
       {sender::build_add_exchange_item_packet(5, 120)}},
      {"trade lock",
       nullptr,
       intent_of_kind(GameEventKind::ConcludeTrade),
       {sender::build_conclude_exchange_item_packet()}},
      {"trade cancel",
       nullptr,
       intent_of_kind(GameEventKind::CancelTrade),
       {sender::build_cancel_exchange_item_packet()}},
      {"trade done",
       nullptr,
       intent_of_kind(GameEventKind::ExecuteTrade),
       {sender::build_exec_exchange_item_packet()}},
      {"mail list",
       nullptr,
       intent_of_kind(GameEventKind::RequestMailList),
       {sender::build_mail_get_list_packet()}},
      {"mail open", nullptr, intent_of(ev::OpenMail{31}), {sender::build_mail_open_packet(31)}},
      {"mail delete",
       nullptr,
       intent_of(ev::DeleteMail{31}),
       {sender::build_mail_delete_packet(31)}},
      {"mail attachment taken",
       nullptr,
       intent_of(ev::TakeMailAttachment{31}),
       {sender::build_mail_get_item_packet(31)}},
      {"mail attachment reset",
       nullptr,
       intent_of(ev::ResetMailAttachment{2}),
       {sender::build_mail_reset_item_packet(2)}},
      {"mail attachment added",
       nullptr,
       intent_of(ev::AddMailAttachment{6, 40}),
       {sender::build_mail_add_item_packet(6, 40)}},
      {"mail sent",
       nullptr,
       intent_of(ev::SendMail{"Bia", "Oi", "Tudo bem?"}),
       {sender::build_mail_send_packet("Bia", "Oi", "Tudo bem?")}},
      {"mail returned",
       nullptr,
       intent_of(ev::ReturnMail{31, "Bia"}),
       {sender::build_req_mail_return_packet(31, "Bia")}},
      {"to storage",
       nullptr,
       intent_of(ev::MoveItemToStorage{3, 2}),
       {sender::build_move_item_body_to_store_packet(3, 2, kVersion)}},
      {"from storage",
       nullptr,
       intent_of(ev::MoveItemFromStorage{3, 2}),
       {sender::build_move_item_store_to_body_packet(3, 2, kVersion)}},
      {"storage closed",
       nullptr,
       intent_of_kind(GameEventKind::CloseStorage),
       {sender::build_close_store_packet(kVersion)}},
      {"to cart",
       nullptr,
       intent_of(ev::MoveItemToCart{3, 2}),
       {sender::build_move_item_body_to_cart_packet(3, 2, kVersion)}},
      {"from cart",
       nullptr,
       intent_of(ev::MoveItemFromCart{3, 2}),
       {sender::build_move_item_cart_to_body_packet(3, 2, kVersion)}},
      {"storage to cart",
       nullptr,
       intent_of(ev::MoveStorageItemToCart{3, 2}),
       {sender::build_move_item_store_to_cart_packet(3, 2, kVersion)}},
      {"cart to storage",
       nullptr,
       intent_of(ev::MoveCartItemToStorage{3, 2}),
       {sender::build_move_item_cart_to_store_packet(3, 2, kVersion)}},
      {"cart off from the cart window",
       nullptr,
       intent_of_kind(GameEventKind::RemoveCart),
       {sender::build_cartoff_packet()}},
      {"cart off from the equipment window",
       nullptr,
       intent_of_kind(GameEventKind::RemoveCartFromEquipment),
       {sender::build_cartoff_packet()}},
      {"cart type", nullptr, intent_of(ev::ChangeCart{3}), {sender::build_change_cart_packet(3)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fixture;
    if (c.setup) c.setup(fixture.app());
    std::vector<GameEvent> list;
    list.push_back(c.intent());
    fixture.run(std::move(list));
    EXPECT_EQ(fixture.sent(), c.expected);
    EXPECT_FALSE(fixture.saved());
    EXPECT_TRUE(fixture.app().world.sound_queue.drain().empty());
  }
}

TEST(ItemIntents, TradeRequestRemembersThePartner) {
  // The request names the partner by account: in view under that id, in
  // view under its character with the account as alias, not in view.
  // The character is known where the unit is keyed by it.
  struct Case {
    const char* name;
    std::optional<std::uint32_t> unit;
    std::string partner;
    std::optional<std::uint32_t> character;
  };
  constexpr std::uint32_t kAccount = 2000777;
  for (const auto& c : {Case{"keyed by account", kAccount, "Bia", std::nullopt},
                        Case{"account is an alias", 150777, "Bia", 150777},
                        Case{"not in view", std::nullopt, "", std::nullopt}}) {
    SCOPED_TRACE(c.name);
    Fixture fixture;
    auto& app = fixture.app();
    if (c.unit) {
      add_player(app, *c.unit, 0).name = "Bia";
      app.game.game_state.world.entities.register_account_id(kAccount, *c.unit);
    }
    fixture.run_one(ev::RequestTrade{kAccount});
    const auto* request = testing::awaited_record(app, ServerWait::Stage::TradeRequest);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->named.account_id, kAccount);
    EXPECT_EQ(request->named.name, c.partner);
    EXPECT_EQ(request->named.character_id, c.character);
    EXPECT_EQ(fixture.sent(), std::vector<Bytes>{sender::build_req_exchange_item_packet(kAccount)});
  }
}

// One card's list at a time: a second card waits for the first card's
// list, which keeps its card for the dialog it opens.
TEST(ItemIntents, CardInsertionAsksOneCardsListAtATime) {
  Fixture fixture;
  auto& app = fixture.app();
  fixture.run_one(ev::RequestCardInsertList{4});
  fixture.run_one(ev::RequestCardInsertList{6});
  const auto* asked = testing::awaited_record(app, ServerWait::Stage::CardInsertList);
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->named.object_id, 4U);
  fixture.run_one(ev::InsertCard{4, 11});
  EXPECT_EQ(fixture.sent(), (std::vector<Bytes>{sender::build_card_composition_list_packet(4),
                                                sender::build_card_composition_packet(4, 11)}));
}

TEST(ItemIntents, CartWindowFlips) {
  Fixture fixture;
  fixture.run_kind(GameEventKind::ToggleCart);
  EXPECT_TRUE(fixture.app().world.windows.cart.open);
  fixture.run_kind(GameEventKind::ToggleCart);
  EXPECT_FALSE(fixture.app().world.windows.cart.open);
}

TEST(ItemIntents, SystemLineGoesToTheChat) {
  Fixture fixture;
  fixture.run_one(ev::SystemMessage{"Cannot withdraw: inventory is full."});
  EXPECT_EQ(testing::system_texts(fixture.app().world.windows.chat),
            std::vector<std::string>{"Cannot withdraw: inventory is full."});
}

game::Item item(std::int16_t index, std::uint16_t id) {
  game::Item i;
  i.index = index;
  i.item_id = id;
  i.amount = 1;
  i.name = "Livro";
  i.resource_name = "livro";
  return i;
}

// An archive with the book of item 7001 and nothing for 7002.
struct BookArchive {
  BookArchive() {
    testing::ArchiveFiles files;
    const std::string book = "%ff0000Capitulo 1\nFim";
    files[resources::table::book(7001)] = {book.begin(), book.end()};
    files["data/texture/ground.bmp"] = {0};
    archive = testing::write_archive(dir.path() / "data.grf", files);
  }
  test_support::TempDir dir;
  std::shared_ptr<const formats::GrfArchive> archive;
};

TEST(ItemInfoIntents, InventoryItemShowsWithWhetherItHasABook) {
  BookArchive books;
  struct Case {
    const char* name;
    bool archive;
    std::uint16_t item_id;
    bool has_book;
  };
  const Case cases[] = {
      {"a book in the archive", true, 7001, true},
      {"no book in the archive", true, 7002, false},
      {"no archive", false, 7001, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fixture;
    auto& app = fixture.app();
    if (c.archive) app.assets.archive = books.archive;
    app.game.game_state.character.inventory.add_item(item(12, c.item_id));
    fixture.run_one(ev::ShowInventoryItemInfo{12});
    const auto& window = app.world.windows.item_info;
    ASSERT_TRUE(window.main_view);
    ASSERT_TRUE(window.main_view->item);
    EXPECT_EQ(window.main_view->item->item_id, c.item_id);
    EXPECT_EQ(window.main_view->has_book, c.has_book);
    EXPECT_EQ(window.pending_texture_paths(),
              std::vector<std::string>{resources::ui::collection::named("livro")});
  }
  // An index the inventory lacks changes nothing.
  Fixture fixture;
  fixture.run_one(ev::ShowInventoryItemInfo{12});
  EXPECT_FALSE(fixture.app().world.windows.item_info.main_view);
}

TEST(ItemInfoIntents, CarriedItemCardAndIllustration) {
  BookArchive books;
  Fixture fixture;
  auto& app = fixture.app();
  app.assets.archive = books.archive;
  auto& window = app.world.windows.item_info;

  fixture.run_one(ev::ShowItemInfo{item(-1, 7001)});
  ASSERT_TRUE(window.main_view);
  EXPECT_TRUE(window.main_view->has_book);

  // The card view opens beside the item, wanting the card's collection
  // picture.
  auto& tables = app.game.game_state.tables;
  tables.item_resources.identified[4001] = "poring_card";
  tables.card_illustrations.names[4001] = "poring";
  const auto picture = tables.card_illustrations.illustration_path(4001);
  ASSERT_TRUE(picture);
  fixture.run_one(ev::ShowCardInfo{4001});
  ASSERT_TRUE(window.card_view);
  EXPECT_EQ(window.card_view->item_id, 4001);
  EXPECT_TRUE(window.main_view);
  EXPECT_EQ(window.pending_card_texture_paths(),
            std::vector<std::string>{resources::ui::collection::named("poring_card")});

  // Titled "Item #" and the id without an item name; asked again it
  // hides, and shows again under the table's name.
  fixture.run_one(ev::ShowItemIllustration{4001});
  ASSERT_TRUE(window.illustration);
  EXPECT_EQ(window.illustration->item_id, 4001);
  EXPECT_EQ(window.illustration->title, "Item #4001");
  EXPECT_EQ(window.pending_illustration_texture_paths(), std::vector<std::string>{*picture});
  tables.item_names.identified[4001] = "Carta Poring";
  fixture.run_one(ev::ShowItemIllustration{4001});
  EXPECT_FALSE(window.illustration);
  fixture.run_one(ev::ShowItemIllustration{4001});
  ASSERT_TRUE(window.illustration);
  EXPECT_EQ(window.illustration->title, "Carta Poring");

  // No illustration: nothing changes.
  window.close_illustration();
  fixture.run_one(ev::ShowItemIllustration{4002});
  EXPECT_FALSE(window.illustration);
  EXPECT_TRUE(fixture.sent().empty());
}

TEST(ItemInfoIntents, ReadingABookShowsItAndClosesTheItemWindow) {
  BookArchive books;
  struct Case {
    const char* name;
    bool archive;
    std::uint16_t item_id;
    bool shown;
  };
  const Case cases[] = {
      {"a book in the archive", true, 7001, true},
      {"a book the archive lacks", true, 7002, false},
      {"no archive", false, 7001, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fixture;
    auto& app = fixture.app();
    if (c.archive) app.assets.archive = books.archive;
    auto& windows = app.world.windows;
    windows.item_info.show(item(12, c.item_id), app.game.game_state.tables,
                           app.game.game_state.character.name_cache, true);
    fixture.run_one(ev::ReadBook{c.item_id});
    EXPECT_EQ(windows.book.is_open(), c.shown);
    EXPECT_EQ(windows.item_info.main_view.has_value(), !c.shown);
    if (c.shown) {
      EXPECT_EQ(windows.book.book->lines, (std::vector<std::string>{"Capitulo 1", "Fim"}));
      EXPECT_EQ(windows.book.book->colour, (std::array<float, 3>{1.0F, 0.0F, 0.0F}));
    }
  }
}

}  // namespace
}  // namespace kelvanor::client_core::events_intents_items_test
