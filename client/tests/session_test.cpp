// Session changes, the map load without a window, and the map's music.
#include <kelvanor/client_core/app.hpp>
#include <kelvanor/game/hotkey.hpp>
#include <kelvanor/test_support/fake_audio_output.hpp>
#include <kelvanor/test_support/temp_dir.hpp>
#include <kelvanor/test_support/wav_writer.hpp>
#include <kelvanor/ui_component/game/card_insert_dialog.hpp>
#include <kelvanor/ui_component/game/cart_select_window.hpp>
#include <kelvanor/ui_component/game/cart_window.hpp>
#include <kelvanor/ui_component/game/chat_room_member_window.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/drop_quantity_dialog.hpp>
#include <kelvanor/ui_component/game/guild_expel_dialog.hpp>
#include <kelvanor/ui_component/game/guild_window.hpp>
#include <kelvanor/ui_component/game/homun_skill_window.hpp>
#include <kelvanor/ui_component/game/homun_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/item_list_selection_window.hpp>
#include <kelvanor/ui_component/game/mailbox_window.hpp>
#include <kelvanor/ui_component/game/make_item_window.hpp>
#include <kelvanor/ui_component/game/map_missing_window.hpp>
#include <kelvanor/ui_component/game/mercenary_skill_window.hpp>
#include <kelvanor/ui_component/game/mercenary_window.hpp>
#include <kelvanor/ui_component/game/npc_dialog_window.hpp>
#include <kelvanor/ui_component/game/npc_shop_window.hpp>
#include <kelvanor/ui_component/game/pet_window.hpp>
#include <kelvanor/ui_component/game/skill_talkbox_dialog.hpp>
#include <kelvanor/ui_component/game/storage_password_window.hpp>
#include <kelvanor/ui_component/game/storage_window.hpp>
#include <kelvanor/ui_component/game/system_menu.hpp>
#include <kelvanor/ui_component/game/trade_window.hpp>
#include <kelvanor/ui_component/game/vending_shop_window.hpp>
#include <kelvanor/ui_component/game/warp_list_window.hpp>
#include <kelvanor/ui_component/game/world_map_window.hpp>

#include "events/connection_switch.hpp"
#include "events/map_exit.hpp"
#include "events/waits.hpp"
#include "support/awaited.hpp"
#include "support/fake_effect_holder.hpp"
#include "support/map_archive.hpp"
#include "ui/questions.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

namespace kelvanor::client_core {
namespace {

using client::config::Config;

// Without a window, with a sound manager over an output that plays nowhere
// (its clock `clock`, when given).
std::unique_ptr<App> windowless_app(Config config = Config::default_(),
                                    const test_support::ManualClock& clock = {}) {
  config.grf_paths.clear();
  return App::create(std::move(config), test_support::open_fake_sound_manager(clock.fn()));
}

game::Entity unit(std::uint32_t id) {
  return game::Entity::new_player(id, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0);
}

using events::map_exit::MapExit;

constexpr unsigned way_bit(MapExit way) { return 1U << static_cast<unsigned>(way); }

// The ways of leaving a map, as bits of the set of ways that clear a piece
// of state.
enum LeftBy : unsigned {
  kAfterFull = way_bit(MapExit::kSessionEnd),        // back to character select
  kAfterMapChange = way_bit(MapExit::kMapChange),    // to another map of the same zone server
  kAfterServerMove = way_bit(MapExit::kServerMove),  // to another zone server
  kAfterEntry = way_bit(MapExit::kEntry),            // into the game from an account screen
  // The map scope every way forgets.
  kAfterEveryWay = kAfterFull | kAfterMapChange | kAfterServerMove | kAfterEntry,
  // What an NPC, a player or the game asked on the map left.
  kAfterGameDialogs = kAfterFull | kAfterServerMove | kAfterEntry,
};

// One piece of state: how a test gives it a value, whether it is back at
// its start value, and the ways of leaving a map after which the player
// must find it so.
struct Field {
  const char* name;
  std::function<void(App&)> seed;
  std::function<bool(const App&)> cleared;
  unsigned cleared_by;
};

const GameState& gs(const App& app) { return app.game.game_state; }

std::vector<Field> session_fields() {
  using S = std::shared_ptr<UnitSprite>;
  return {
      {"units", [](App& a) { a.game.game_state.world.entities.insert(unit(7)); },
       [](const App& a) { return gs(a).world.entities.get(7) == nullptr; }, kAfterEveryWay},
      // A room is a board over its owner and goes with it; the player's own
      // room goes along with the player, and the one the player sits in
      // stays until the server closes it.
      {"chat rooms of the units left behind",
       [](App& a) {
         a.game.game_state.world.entities.insert(unit(7));
         a.game.game_state.chat_rooms.upsert({"Sala", 70, 7, 20, 1, 1});
       },
       [](const App& a) { return gs(a).chat_rooms.get(70) == nullptr; }, kAfterEveryWay},
      {"the player's own chat room",
       [](App& a) {
         auto& entities = a.game.game_state.world.entities;
         entities.insert(unit(1));
         entities.set_player_id(1);
         a.game.game_state.chat_rooms.upsert({"Minha", 10, 1, 20, 1, 1});
       },
       [](const App& a) { return gs(a).chat_rooms.get(10) == nullptr; }, kAfterFull},
      {"the chat room the player sits in",
       [](App& a) {
         a.game.game_state.chat_rooms.upsert({"Outra", 80, 8, 20, 2, 1});
         a.world.windows.chat_room_member.open_joined(80, "Outra", 20, true, {}, "ana");
       },
       [](const App& a) { return gs(a).chat_rooms.get(80) == nullptr; }, kAfterFull},
      {"floor items", [](App& a) { a.game.game_state.world.floor_items.insert_or_assign(1, {}); },
       [](const App& a) { return gs(a).world.floor_items.empty(); }, kAfterEveryWay},
      {"character name", [](App& a) { a.game.game_state.character.name = "ana"; },
       [](const App& a) { return gs(a).character.name.empty(); }, kAfterFull},
      {"unit sprites", [](App& a) { a.game.game_state.sprites.unit_sprites[7] = S{}; },
       [](const App& a) { return gs(a).sprites.unit_sprites.empty(); }, kAfterEveryWay},
      // The frames composed last hold their sprites alive.
      {"composed unit frames",
       [](App& a) { (void)a.assets.scene_storage.unit_frames.entry_at(0, 7); },
       [](const App& a) { return a.assets.scene_storage.unit_frames.empty(); }, kAfterEveryWay},
      {"carts", [](App& a) { a.game.game_state.sprites.carts[7] = nullptr; },
       [](const App& a) { return gs(a).sprites.carts.empty(); }, kAfterEveryWay},
      {"named sprites", [](App& a) { a.game.game_state.sprites.by_name["x"] = S{}; },
       [](const App& a) { return gs(a).sprites.by_name.empty(); }, kAfterFull | kAfterMapChange},
      {"tracked boss",
       [](App& a) {
         a.game.game_state.tracked_boss = {{"orc", 1}};
       },
       [](const App& a) { return !gs(a).tracked_boss; }, kAfterEveryWay},
      {"digit clock", [](App& a) { a.game.game_state.digit_clock.emplace(std::uint8_t{0}, 3); },
       [](const App& a) { return !gs(a).digit_clock.has_value(); }, kAfterFull},
      {"floor-item sprites", [](App& a) { a.game.game_state.assets.floor_item_sprites[501] = S{}; },
       [](const App& a) { return gs(a).assets.floor_item_sprites.empty(); }, kAfterEveryWay},
      {"world map", [](App& a) { a.world.windows.world_map.open = true; },
       [](const App& a) { return !a.world.windows.world_map.open; }, kAfterFull},
      {"drop awaited",
       [](App& a) {
         testing::WaitsSeam::records(a.game.game_state.session.waits)
             .push_back(ServerWait{ServerWait::Stage::ItemDrop});
       },
       [](const App& a) { return !gs(a).session.waits.awaits(ServerWait::Stage::ItemDrop); },
       kAfterEveryWay},
      {"attack target", [](App& a) { a.game.game_state.actions.attack_target = 9; },
       [](const App& a) { return !gs(a).actions.attack_target; }, kAfterEveryWay},
      {"queued move",
       [](App& a) {
         a.game.game_state.actions.queued_move = {{1, 2}};
         a.game.game_state.actions.queued_move_awaited_state = 3;
       },
       [](const App& a) {
         return !gs(a).actions.queued_move && gs(a).actions.queued_move_awaited_state == 255;
       },
       kAfterEveryWay},
      {"marriage proposal",
       [](App& a) { a.game.game_state.actions.marriage_proposal_pending = true; },
       [](const App& a) { return !gs(a).actions.marriage_proposal_pending; }, kAfterEveryWay},
      {"skill targeting", [](App& a) { a.game.game_state.actions.targeting_mode = 1; },
       [](const App& a) { return gs(a).actions.targeting_mode == kNoSkill; }, kAfterEveryWay},
      {"companion move", [](App& a) { a.game.game_state.actions.pending_companion_move = 0; },
       [](const App& a) { return gs(a).actions.pending_companion_move == 2; }, kAfterEveryWay},
      {"capture roulette", [](App& a) { a.game.game_state.companions.capture_roulette = 0; },
       [](const App& a) {
         return gs(a).companions.capture_roulette == Companions::kRouletteClosed;
       },
       kAfterFull},
      {"homunculus",
       [](App& a) {
         a.game.game_state.companions.homunculus = game::companion::HomunculusState::new_(3);
       },
       [](const App& a) { return !gs(a).companions.homunculus; }, kAfterFull},
      {"pet", [](App& a) { a.game.game_state.companions.pet = 4; },
       [](const App& a) { return !gs(a).companions.pet; }, kAfterEveryWay},
      {"party", [](App& a) { a.game.game_state.party.emplace("p"); },
       [](const App& a) { return !gs(a).party; }, kAfterFull},
      {"guild", [](App& a) { a.game.game_state.guild.emplace(); },
       [](const App& a) { return !gs(a).guild; }, kAfterFull},
      {"friends", [](App& a) { a.game.game_state.friends.upsert({}); },
       [](const App& a) { return gs(a).friends.friends().empty(); }, kAfterFull},
      {"quest markers",
       [](App& a) {
         a.game.game_state.sprites.quest_markers.insert_or_assign(1, {0, 0, 2, 1});
       },
       [](const App& a) { return gs(a).sprites.quest_markers.empty(); }, kAfterEveryWay},
      {"current map", [](App& a) { a.game.game_state.session.current_map = "prontera"; },
       [](const App& a) { return !gs(a).session.current_map; }, kAfterFull | kAfterServerMove},
      {"progress bar",
       [](App& a) {
         a.game.game_state.session.progress_bar = game::progress_bar::ProgressBar::new_(100);
       },
       [](const App& a) { return !gs(a).session.progress_bar; }, kAfterEveryWay},
      {"map properties",
       [](App& a) {
         a.game.game_state.session.map_property_flags = 5;
         a.game.game_state.session.map_property_type = 1;
       },
       [](const App& a) {
         return gs(a).session.map_property_flags == 0 && gs(a).session.map_property_type == 0;
       },
       kAfterEveryWay},
      {"screen ripple", [](App& a) { a.game.game_state.session.screen_ripple = true; },
       [](const App& a) { return !gs(a).session.screen_ripple; }, kAfterFull},
      {"map loaded", [](App& a) { a.game.game_state.session.map_loaded = true; },
       [](const App& a) { return !gs(a).session.map_loaded; }, kAfterFull},
      {"layout applied", [](App& a) { a.screens.window_layout_applied = true; },
       [](const App& a) { return !a.screens.window_layout_applied; }, kAfterFull},
      {"damage numbers", [](App& a) { a.game.game_state.damage_numbers.numbers.emplace_back(); },
       [](const App& a) { return gs(a).damage_numbers.numbers.empty(); }, kAfterEveryWay},
      // Every prompt that holds an index into the character's items.
      {"trade amount prompt",
       [](App& a) { a.world.windows.trade.open_qty_dialog(3, 20, "Flecha"); },
       [](const App& a) { return !a.world.windows.trade.quantity_prompt.has_value(); },
       kAfterEveryWay},
      {"drop amount prompt", [](App& a) { a.world.windows.drop_quantity.emplace(3, 20, "Flecha"); },
       [](const App& a) { return !a.world.windows.drop_quantity; }, kAfterGameDialogs},
      {"card insert dialog",
       [](App& a) {
         a.world.windows.card_insert.emplace().open(4001, "Carta", {{"Faca", std::nullopt, 5}});
       },
       [](const App& a) { return !a.world.windows.card_insert; }, kAfterGameDialogs},
      {"guild expel prompt", [](App& a) { a.world.windows.guild_expel.emplace(1, 2, "Bia"); },
       [](const App& a) { return !a.world.windows.guild_expel; }, kAfterGameDialogs},
      {"skill talk-box prompt",
       [](App& a) {
         a.world.windows.skill_talkbox.emplace(
             models::enums::SkillEnum(models::enums::SkillEnum::MgFirewall), 1, 2, 3);
       },
       [](const App& a) { return !a.world.windows.skill_talkbox; }, kAfterGameDialogs},
      {"cart take prompt",
       [](App& a) { a.world.windows.inventory.open_cart_qty_dialog(3, 20, "Flecha"); },
       [](const App& a) { return !a.world.windows.inventory.qty_dialog; }, kAfterGameDialogs},
      {"cart put prompt",
       [](App& a) {
         a.world.windows.cart.open_qty_dialog(ui_component::game::CartWindow::kFromInventory, 3, 20,
                                              "Flecha");
       },
       [](const App& a) { return !a.world.windows.cart.qty_dialog; }, kAfterGameDialogs},
      {"storage amount prompt",
       [](App& a) {
         a.world.windows.storage.open_qty_dialog(ui_component::game::StorageWindow::kFromInventory,
                                                 3, 20, "Flecha");
       },
       [](const App& a) { return !a.world.windows.storage.qty_dialog; }, kAfterGameDialogs},
      {"mail amount prompt",
       [](App& a) {
         a.world.windows.mailbox.amount_prompt = ui_component::game::amount_prompt(
             ui_component::game::MailboxWindow::kAmountPrompt, 20, "Flecha", {});
       },
       [](const App& a) { return !a.world.windows.mailbox.amount_prompt; }, kAfterGameDialogs},
      {"shop amount prompt",
       [](App& a) {
         a.world.windows.vending_shop.prompt = ui_component::game::amount_prompt(
             ui_component::game::vending_shop_window::kAmountPrompt, 20, "Flecha", {});
       },
       [](const App& a) { return !a.world.windows.vending_shop.prompt; }, kAfterGameDialogs},
      {"item list choice",
       [](App& a) {
         a.world.windows.item_list_selection.open("Identificar", 0, {{"Faca", std::nullopt}});
       },
       [](const App& a) { return !a.world.windows.item_list_selection.open_; }, kAfterGameDialogs},
      // What the windows show of the guild, the companions and the hotkeys.
      {"guild window", [](App& a) { a.world.windows.guild.open = true; },
       [](const App& a) { return !a.world.windows.guild.open; }, kAfterFull},
      {"homunculus window", [](App& a) { a.world.windows.homunculus.open = true; },
       [](const App& a) { return !a.world.windows.homunculus.open; }, kAfterFull},
      {"homunculus skill window", [](App& a) { a.world.windows.homun_skill.open = true; },
       [](const App& a) { return !a.world.windows.homun_skill.open; }, kAfterFull},
      {"mercenary window", [](App& a) { a.world.windows.mercenary.open = true; },
       [](const App& a) { return !a.world.windows.mercenary.open; }, kAfterFull},
      {"mercenary skill window", [](App& a) { a.world.windows.mercenary_skill.open = true; },
       [](const App& a) { return !a.world.windows.mercenary_skill.open; }, kAfterFull},
      {"pet window", [](App& a) { a.world.windows.pet.open = true; },
       [](const App& a) { return !a.world.windows.pet.open; }, kAfterFull},
      {"pet's name and hunger",
       [](App& a) {
         a.game.game_state.companions.pet_state.name = "Poring";
         a.game.game_state.companions.pet_state.fullness = 80;
       },
       [](const App& a) {
         const auto& pet = gs(a).companions.pet_state;
         return pet.name.empty() && pet.fullness == 0;
       },
       kAfterFull},
      {"hatching egg", [](App& a) { a.game.game_state.companions.pending_pet_egg = 4; },
       [](const App& a) { return !gs(a).companions.pending_pet_egg; }, kAfterFull},
      {"hotkey slots beyond the server's 27",
       [](App& a) {
         a.world.windows.hotkey_bar.slots[30] = {game::hotkey::HotkeySlot::kItem, 501};
       },
       [](const App& a) {
         return std::ranges::all_of(a.world.windows.hotkey_bar.slots, [](const auto& slot) {
           return slot == game::hotkey::HotkeySlot{};
         });
       },
       kAfterFull},
      {"storage password window",
       [](App& a) { a.world.windows.storage_password.password.text = "1234"; },
       [](const App& a) { return a.world.windows.storage_password.password.text.empty(); },
       kAfterEveryWay},
      {"cut-ins", [](App& a) { a.game.game_state.cutins[1] = "npc"; },
       [](const App& a) { return !gs(a).cutins[1]; }, kAfterEveryWay},
      // Drawn on the minimap, the mark that stays until removed too; a move
      // within the same map keeps them.
      {"minimap marks",
       [](App& a) { a.game.game_state.minimap_marks.apply(3, 1, 4, 5, 0xFF0000, 0); },
       [](const App& a) { return gs(a).minimap_marks.iter().empty(); }, kAfterEveryWay},
      {"effect queue",
       [](App& a) { a.world.effect_queue.spawn_on_keyed(models::enums::EffectId::Hit1, 1, 2); },
       [](const App& a) { return a.world.effect_queue.requests().empty(); }, kAfterEveryWay},
      {"status aura keys",
       [](App& a) {
         a.game.game_state.effect_keys.status_auras[{1, 2}] = 3;
       },
       [](const App& a) { return gs(a).effect_keys.status_auras.empty(); }, kAfterEveryWay},
      {"PK-rank aura keys",
       [](App& a) {
         a.game.game_state.effect_keys.pk_rank_auras[1] = {2, 3};
       },
       [](const App& a) { return gs(a).effect_keys.pk_rank_auras.empty(); }, kAfterEveryWay},
      {"map-wide effect keys",
       [](App& a) {
         a.game.game_state.effect_keys.map_wide[models::enums::EffectId::Hit1] = 4;
         a.game.game_state.effect_keys.counter = 5;
       },
       [](const App& a) {
         return gs(a).effect_keys.map_wide.empty() && gs(a).effect_keys.counter == 0;
       },
       kAfterEveryWay},
      // What an NPC or a player asked on the map left: it answers nobody on
      // another zone server or in a new game; the inventory window, which
      // the saved layout opens again at the entry.
      {"NPC conversation", [](App& a) { a.world.windows.npc_dialog.data.open_text(9, "Olá"); },
       [](const App& a) { return !a.world.windows.npc_dialog.is_showing(); }, kAfterGameDialogs},
      {"NPC shop", [](App& a) { a.world.windows.npc_shop.data.open_buy(9, {}); },
       [](const App& a) { return !a.world.windows.npc_shop.is_open(); }, kAfterGameDialogs},
      // Another player's trade question, and its requester: every way
      // forgets the requester, so the question closes with it.
      {"question and its answer",
       [](App& a) {
         a.game.game_state.arm_confirm(a.world.windows, "Do you want to trade with Bia?",
                                       confirm::trade_request());
       },
       [](const App& a) {
         return !a.world.windows.confirm_dialog.state && !gs(a).confirms.confirm;
       },
       kAfterEveryWay},
      {"trade requester",
       [](App& a) {
         a.game.game_state.confirms.trade_request_pending = true;
         a.game.game_state.confirms.trade_partner_id = 3;
         a.game.game_state.confirms.trade_partner_name = "Bia";
       },
       [](const App& a) {
         const auto& confirms = gs(a).confirms;
         return !confirms.trade_request_pending && confirms.trade_partner_id == 0 &&
                !confirms.trade_partner_name;
       },
       kAfterEveryWay},
      {"system menu's question",
       [](App& a) {
         a.world.windows.system_menu.visible = true;
         a.world.windows.system_menu.confirmation_state =
             ui_component::game::SystemMenu::kAskCharacterSelect;
       },
       [](const App& a) {
         const auto& menu = a.world.windows.system_menu;
         return !menu.asks() && !menu.visible;
       },
       kAfterGameDialogs},
      {"inventory window", [](App& a) { a.world.windows.inventory.open = true; },
       [](const App& a) { return !a.world.windows.inventory.open; }, kAfterEntry},
  };
}

// A piece of state the next map's value replaces: how a test gives it
// Prontera's value, how it reads, and what it reads after each way of
// leaving the map.
struct ReplacedField {
  const char* name;
  std::function<void(App&)> seed;
  std::function<std::string(const App&)> reads;
  std::map<MapExit, std::string> after;
};

std::vector<ReplacedField> replaced_fields() {
  return {
      // Prontera's grid is 3 cells wide, Geffen's 8.
      {"walk grid",
       [](App& a) { a.game.game_state.session.walk_grid.emplace().width = 3; },
       [](const App& a) -> std::string {
         const auto& grid = gs(a).session.walk_grid;
         return grid ? fmt::format("{} cells wide", grid->width) : "none";
       },
       {{MapExit::kSessionEnd, "none"},
        {MapExit::kMapChange, "8 cells wide"},
        {MapExit::kServerMove, "3 cells wide"},
        {MapExit::kEntry, "3 cells wide"}}},
      // Prontera's light has red 0.5, Geffen's 0.8, no map's 1; "applied"
      // once a frame has applied it.
      {"map light",
       [](App& a) {
         a.game.game_state.schedulers.light.red = 0.5F;
         a.game.game_state.schedulers.light.changed = false;
       },
       [](const App& a) {
         const auto& light = gs(a).schedulers.light;
         return fmt::format("red {:.1f}, {}", light.red, light.changed ? "to apply" : "applied");
       },
       {{MapExit::kSessionEnd, "red 1.0, to apply"},
        {MapExit::kMapChange, "red 0.8, to apply"},
        {MapExit::kServerMove, "red 0.5, applied"},
        {MapExit::kEntry, "red 0.5, applied"}}},
  };
}

// Every listed field is seeded on the map "prontera"; each way of leaving
// it returns exactly the fields its column names to their start values, and
// leaves each field the next map replaces reading what its row names for
// that way. The archive holds "geffen", the map changed to, under a light
// of its own.
TEST(SessionChange, EachWayOfLeavingAMapClearsWhatThePlayerMustNotFindAfterIt) {
  struct Way {
    const char* after;
    MapExit exit;
    void (*leave)(App&);
  };
  const Way ways[] = {
      {" after the return to character select", MapExit::kSessionEnd,
       [](App& a) { events::map_exit::leave_map(a, MapExit::kSessionEnd); }},
      {" after a move to another map", MapExit::kMapChange,
       [](App& a) { a.handle_map_changed("geffen.gat", 2, 2); }},
      {" after a move to another zone server", MapExit::kServerMove,
       [](App& a) { a.handle_zone_server_changed("geffen.gat", 0x0100007F, 5121); }},
      {" after the entry from an account screen", MapExit::kEntry,
       [](App& a) {
         a.game.game_state.session.screen = screen::kCharSelect;
         events::map_exit::leave_map(a, MapExit::kEntry);
       }},
  };
  test_support::TempDir dir;
  auto files = testing::base_files();
  testing::add_map(files, "geffen", {0.8F, 0.6F, 0.4F});
  const auto archive = testing::write_archive(dir.path() / "data.grf", files);
  for (const auto& way : ways) {
    auto app = windowless_app();
    app->assets.archive = archive;
    const auto fields = session_fields();
    const auto replaced = replaced_fields();
    for (const auto& f : fields) f.seed(*app);
    for (const auto& f : replaced) f.seed(*app);
    for (const auto& f : fields) ASSERT_FALSE(f.cleared(*app)) << f.name << " is not seeded";
    way.leave(*app);
    for (const auto& f : fields) {
      EXPECT_EQ(f.cleared(*app), (f.cleared_by & way_bit(way.exit)) != 0) << f.name << way.after;
    }
    for (const auto& f : replaced)
      EXPECT_EQ(f.reads(*app), f.after.at(way.exit)) << f.name << way.after;
  }
}

// Every question of the window set's table of questions, each opened as
// the player meets it: a lost connection in game drops them all unanswered,
// and the notice of the loss is the one thing left to answer. A question
// the table gains without a way to open it here fails the test, and so
// does one a window can hold that the table lost: opened alone, it must
// stand in the table's row of its name.
TEST(SessionChange, ALostConnectionDropsEveryQuestionTheWindowsHold) {
  using namespace ui_component::game;
  const std::map<std::string_view, std::function<void(App&)>> open_question = {
      {"the yes-or-no question",
       [](App& a) {
         a.game.game_state.arm_confirm(a.world.windows, "Do you want to trade with Bia?",
                                       confirm::trade_request());
       }},
      {"the system menu's confirmation",
       [](App& a) {
         a.world.windows.system_menu.visible = true;
         a.world.windows.system_menu.confirmation_state = SystemMenu::kAskQuit;
       }},
      {"the NPC's conversation",
       [](App& a) { a.world.windows.npc_dialog.data.open_text(9, "Quantos?"); }},
      {"the NPC's shop", [](App& a) { a.world.windows.npc_shop.data.open_buy(9, {}); }},
      {"the storage password", [](App& a) { a.world.windows.storage_password.open = true; }},
      {"the amount to drop",
       [](App& a) { a.world.windows.drop_quantity.emplace(3, 20, "Flecha"); }},
      {"the guild expulsion", [](App& a) { a.world.windows.guild_expel.emplace(1, 2, "Bia"); }},
      {"the item a card goes into",
       [](App& a) {
         a.world.windows.card_insert.emplace().open(4001, "Carta", {{"Faca", std::nullopt, 5}});
       }},
      {"the ground skill's text",
       [](App& a) {
         a.world.windows.skill_talkbox.emplace(
             models::enums::SkillEnum(models::enums::SkillEnum::MgFirewall), 1, 2, 3);
       }},
      {"the amount taken from the cart",
       [](App& a) { a.world.windows.inventory.open_cart_qty_dialog(3, 20, "Flecha"); }},
      {"the cart's amount",
       [](App& a) {
         a.world.windows.cart.open_qty_dialog(CartWindow::kFromInventory, 3, 20, "Flecha");
       }},
      {"the storage's amount",
       [](App& a) {
         a.world.windows.storage.open_qty_dialog(StorageWindow::kFromInventory, 3, 20, "Flecha");
       }},
      {"the mail's amount",
       [](App& a) {
         a.world.windows.mailbox.amount_prompt =
             amount_prompt(MailboxWindow::kAmountPrompt, 20, "Flecha", {});
       }},
      {"the trade's amount",
       [](App& a) { a.world.windows.trade.open_qty_dialog(3, 20, "Flecha"); }},
      {"the warp destinations", [](App& a) { a.world.windows.warp_list.open(27, {"prontera"}); }},
      {"the item-list choice",
       [](App& a) { a.world.windows.item_list_selection.open("Identify", 0, {{.name = "Faca"}}); }},
      {"the cart choice", [](App& a) { a.world.windows.cart_select.open = true; }},
      {"the items to make",
       [](App& a) {
         a.world.windows.make_item.open({{.item_id = 1201}}, a.game.game_state.character.inventory);
       }},
      {"the amount bought from a shop",
       [](App& a) {
         a.world.windows.vending_shop.prompt =
             amount_prompt(vending_shop_window::kAmountPrompt, 20, "Flecha", {});
       }},
  };
  const auto questions = ui::questions::all();
  for (const auto& [what, open] : open_question) {
    auto alone = windowless_app();
    open(*alone);
    const auto row = std::ranges::find(questions, what, &ui::questions::Question::what);
    ASSERT_NE(row, questions.end()) << what << " has no row in the table";
    EXPECT_TRUE(row->open(*alone)) << what << " opened is not its row's";
  }
  auto app = windowless_app();
  auto& windows = app->world.windows;
  app->game.game_state.session.screen = screen::kInGame;
  for (const auto& question : questions) {
    const auto opener = open_question.find(question.what);
    ASSERT_NE(opener, open_question.end()) << "no way to open " << question.what;
    opener->second(*app);
    ASSERT_TRUE(question.open(*app)) << question.what << " is not open";
  }
  events::waits::lose_connection(*app, "the connection was reset");
  for (const auto& question : questions) {
    // The yes-or-no question's dialog now shows the notice.
    if (question.what == "the yes-or-no question") continue;
    EXPECT_FALSE(question.open(*app)) << question.what << " is still open";
  }
  ASSERT_TRUE(windows.confirm_dialog.state);
  EXPECT_EQ(windows.confirm_dialog.state->message,
            "Disconnected from server: the connection was reset");
  EXPECT_FALSE(app->game.game_state.confirms.confirm) << "the question's answer is still armed";
}

// The new effect queue takes the player's skill-effects setting, whatever
// the old one was switched to.
TEST(SessionChange, FullChangeKeepsTheEffectsSettingAndStartsTheLoginMusicOnce) {
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "effects shown" : "effects off");
    test_support::TempDir dir;
    auto files = testing::base_files();
    files["data/wav/bgm/01.mp3"] = test_support::ramp_wav(10);
    Config config = Config::default_();
    config.show_skill_effects = shown;
    auto app = windowless_app(config);
    app->assets.archive = testing::write_archive(dir.path() / "data.grf", files);
    app->world.effect_queue.enabled = !shown;
    events::map_exit::leave_map(*app, MapExit::kSessionEnd);
    EXPECT_EQ(app->world.effect_queue.enabled, shown);
    EXPECT_EQ(app->assets.sound.current_bgm(), "01.mp3");
    events::map_exit::leave_map(*app, MapExit::kSessionEnd);
    EXPECT_EQ(app->assets.sound.current_bgm(), "01.mp3");
    EXPECT_FALSE(app->assets.sound.take_bgm_retry().has_value());
  }
}

TEST(SessionChange, ClearMapActorsKeepsThePlayerAndItsSprite) {
  auto app = windowless_app();
  auto& state = app->game.game_state;
  state.world.entities.insert(unit(1));
  state.world.entities.insert(unit(2));
  state.world.entities.set_player_id(1);
  const auto sprite = std::shared_ptr<UnitSprite>(std::make_shared<int>(1), nullptr);
  state.sprites.unit_sprites[1] = sprite;
  state.sprites.unit_sprites[2] = sprite;
  app->assets.scene_storage.unit_frames.entry_at(1, 2).sprite = sprite;
  state.sprites.carts[1] = nullptr;
  state.world.floor_items.insert_or_assign(4, {});
  state.companions.pet = 3;
  state.guild.emplace();
  state.guild->members.push_back({});
  state.guild->members.back().has_position = true;

  app->clear_map_actors();
  EXPECT_NE(state.world.entities.get(1), nullptr);
  EXPECT_EQ(state.world.entities.get(2), nullptr);
  EXPECT_EQ(state.sprites.unit_sprites.size(), 1U);
  EXPECT_TRUE(state.sprites.unit_sprites.contains(1));
  EXPECT_TRUE(app->assets.scene_storage.unit_frames.empty()) << "a sprite held past its map";
  EXPECT_TRUE(state.sprites.carts.empty());
  EXPECT_TRUE(state.world.floor_items.empty());
  EXPECT_FALSE(state.companions.pet);
  EXPECT_FALSE(state.guild->members.front().has_position);
}

// Cases: a map name and the music-name key it gives.
TEST(MapMusic, KeyIsTheLowerCaseFileStemWithRsw) {
  const std::pair<const char*, const char*> cases[] = {{"data/Foo.Bar.gat", "foo.bar.rsw"},
                                                       {"prontera", "prontera.rsw"},
                                                       {"a\\B\\Moc_Fild01", "moc_fild01.rsw"},
                                                       {"dir.x/Town", "town.rsw"},
                                                       {"", ".rsw"}};
  for (const auto& [name, key] : cases) EXPECT_EQ(music_key(name), key) << name;
}

TEST(MapMusic, LocalFileFirstThenTheArchiveAndNoRestartOfThePlayingTrack) {
  test_support::TempDir dir;
  auto files = testing::base_files();
  files["bgm\\12.mp3"] = test_support::ramp_wav(10);
  files["data/wav/bgm/13.mp3"] = test_support::ramp_wav(10);
  Config config = Config::default_();
  config.bgm_path = (dir.path() / "music").string();
  std::filesystem::create_directories(config.bgm_path);
  const auto write = [](const std::filesystem::path& path) {
    const auto bytes = test_support::ramp_wav(10);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  };
  write(dir.path() / "music" / "11.mp3");
  write(dir.path() / "outside.mp3");
  const test_support::ManualClock clock;
  auto app = windowless_app(config, clock);
  app->assets.archive = testing::write_archive(dir.path() / "data.grf", files);
  auto& sound = app->assets.sound;

  for (const char* track : {"11.mp3", "12.mp3", "13.mp3"}) {
    app->play_bgm_track(track);
    EXPECT_EQ(sound.current_bgm(), track);
    EXPECT_FALSE(sound.take_bgm_retry().has_value()) << track;
  }
  // A name that climbs out of the music folder is not read from disk.
  app->play_bgm_track("../outside.mp3");
  EXPECT_EQ(sound.current_bgm(), "13.mp3");
  clock.advance(std::chrono::seconds(10));
  EXPECT_EQ(sound.take_bgm_retry(), "../outside.mp3");

  // The playing track is not loaded again, even once its file is gone.
  app->play_bgm_track("11.mp3");
  std::filesystem::remove(dir.path() / "music" / "11.mp3");
  app->play_bgm_track("11.mp3");
  EXPECT_EQ(sound.current_bgm(), "11.mp3");
  EXPECT_FALSE(sound.take_bgm_retry().has_value());
}

TEST(MapLoad, WithoutArchiveTheMapIsNotEnteredAndTheNoticeNamesIt) {
  auto app = windowless_app();
  app->load_map("prontera");
  EXPECT_FALSE(app->game.game_state.session.map_loaded);
  EXPECT_FALSE(app->game.game_state.session.walk_grid.has_value());
  const auto& notice = app->world.windows.map_missing;
  EXPECT_TRUE(notice.is_open());
  EXPECT_EQ(notice.map_name(), "prontera");
}

// A map the archive lacks leaves no map behind but the last one's ground,
// dimmed behind the notice: nothing of the last map is walked on, placed
// or lit by.
TEST(MapLoad, MissingMapOpensTheNoticeAndForgetsTheLastMapsGridCoordinatesAndLight) {
  test_support::TempDir dir;
  auto files = testing::base_files();
  testing::add_map(files, "town", {0.8F, 0.6F, 0.4F}, {0.1F, 0.2F, 0.3F});
  auto app = windowless_app();
  app->assets.archive = testing::write_archive(dir.path() / "data.grf", files);
  app->load_map("town");
  const auto& session = app->game.game_state.session;
  const auto& light = app->game.game_state.schedulers.light;
  ASSERT_TRUE(session.walk_grid.has_value());
  ASSERT_TRUE(session.coordinates.has_value());
  ASSERT_TRUE(static_cast<bool>(app->world.ground_sampler));
  ASSERT_FLOAT_EQ(light.red, 0.8F);
  app->game.game_state.schedulers.light.changed = false;

  app->load_map("nowhere");
  const auto& notice = app->world.windows.map_missing;
  EXPECT_TRUE(notice.is_open());
  EXPECT_EQ(notice.map_name(), "nowhere");
  EXPECT_TRUE(session.map_loaded) << "the last ground is no longer shown behind the notice";
  EXPECT_FALSE(session.walk_grid.has_value());
  EXPECT_FALSE(session.coordinates.has_value());
  EXPECT_FALSE(session.lightmap.has_value());
  EXPECT_FALSE(static_cast<bool>(app->world.ground_sampler));
  EXPECT_FLOAT_EQ(light.red, 1.0F);
  EXPECT_FLOAT_EQ(light.blend[0], 0.3F);
  EXPECT_TRUE(light.changed);

  // The next map that loads closes the notice.
  app->load_map("town");
  EXPECT_TRUE(session.map_loaded);
  EXPECT_TRUE(session.walk_grid.has_value());
  EXPECT_FALSE(notice.is_open());
}

TEST(MapLoad, EffectsBuiltAfterTheLoadSitOnItsGroundWhenItHasAWalkGrid) {
  test_support::TempDir dir;
  auto files = testing::base_files();
  testing::add_map(files, "town");
  testing::add_map(files, "cave");
  files.erase("data/cave.gat");
  auto app = windowless_app();
  app->assets.archive = testing::write_archive(dir.path() / "data.grf", files);
  testing::FakeEffects fx(app->assets.effect_holder);
  using models::enums::EffectId;

  app->load_map("town");
  const auto on_town = fx.spawn(EffectId::Hit1, effects::attach::WorldPos{});
  ASSERT_TRUE(on_town->sampler);
  EXPECT_FLOAT_EQ((*on_town->sampler)(15.0F, 25.0F), app->world.ground_sampler(15.0F, 25.0F));

  app->load_map("cave");
  ASSERT_FALSE(app->game.game_state.session.walk_grid.has_value());
  EXPECT_FALSE(fx.spawn(EffectId::Hit1, effects::attach::WorldPos{})->sampler);
  EXPECT_TRUE(on_town->sampler);  // an effect keeps the sampler it was given
}

TEST(MapLoad, LoadsTheMapSideAndPlaysItsMusic) {
  test_support::TempDir dir;
  auto files = testing::base_files();
  testing::add_map(files, "town", {0.8F, 0.6F, 0.4F}, {0.1F, 0.2F, 0.3F});
  files["data/wav/bgm/31.mp3"] = test_support::ramp_wav(10);
  auto app = windowless_app();
  app->assets.archive = testing::write_archive(dir.path() / "data.grf", files);
  app->assets.music_names = {{"town.rsw", "31.mp3"}};
  app->load_map("Town");

  const auto& state = app->game.game_state;
  EXPECT_TRUE(state.session.map_loaded);
  ASSERT_TRUE(state.session.walk_grid.has_value());
  EXPECT_EQ(state.session.walk_grid->width, 8);
  EXPECT_TRUE(state.session.coordinates.has_value());
  EXPECT_TRUE(static_cast<bool>(app->world.ground_sampler));
  EXPECT_FALSE(state.session.indoor);
  const auto& light = state.schedulers.light;
  EXPECT_FLOAT_EQ(light.red, 0.8F);
  EXPECT_FLOAT_EQ(light.target_red, 0.8F);
  EXPECT_FLOAT_EQ(light.green, 0.6F);
  EXPECT_FLOAT_EQ(light.blue, 0.4F);
  EXPECT_EQ(light.blend, (std::array<float, 3>{0.1F, 0.2F, 0.3F}));
  EXPECT_TRUE(light.changed);
  EXPECT_EQ(app->assets.sound.current_bgm(), "31.mp3");
}

TEST(WindowLayout, CaptureCopiesTheSwitchesAndKeepsTheSizeWithoutAWindowedWindow) {
  for (const bool fullscreen : {false, true}) {
    Config config = Config::default_();
    config.fullscreen = fullscreen;
    config.screen_width = 800;
    config.screen_height = 600;
    auto app = windowless_app(config);
    // As a map entry leaves them: holding the player's choice.
    app->screens.in_game_settings_applied = true;
    app->world.windows.no_item_amount_question = true;
    app->capture_window_state();
    EXPECT_TRUE(app->screens.config.no_item_amount_question);
    EXPECT_EQ(app->screens.config.screen_width, 800U);
    EXPECT_EQ(app->screens.config.screen_height, 600U);
  }
}

// A start closed before any map (at the login screen, after a failed
// login) writes back the hotkey rows, battle mode and the amount question
// the file gave it, not the defaults the game screen's objects start with.
TEST(WindowLayout, AStartClosedBeforeAnyMapKeepsTheInGameSettings) {
  test_support::TempDir dir;
  Config config = Config::default_();
  config.hotkey_visible_rows = 2;
  config.battle_mode = true;
  config.no_item_amount_question = true;
  auto app = windowless_app(config);
  app->screens.config_path = dir.path() / "config.json";
  app->capture_window_state();
  app->save_settings();
  const auto saved = Config::load_or_default(dir.path() / "config.json");
  EXPECT_EQ(saved.hotkey_visible_rows, 2);
  EXPECT_TRUE(saved.battle_mode);
  EXPECT_TRUE(saved.no_item_amount_question);
}

TEST(MapLoad, PreloadingNoIconsDoesNothing) {
  auto app = windowless_app();
  app->preload_item_icons({});
  app->preload_item_icons({"data/texture/a.bmp"});
  SUCCEED();
}

}  // namespace
}  // namespace kelvanor::client_core
