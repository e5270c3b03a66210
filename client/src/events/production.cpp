#include "events/production.hpp"

#include "events/system_messages.hpp"

#include <kelvanor/game/data_table/skill_tables.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/skill.hpp>
#include <kelvanor/models/enums/effect_id.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/item_list_selection_window.hpp>
#include <kelvanor/ui_component/game/make_item_window.hpp>
#include <kelvanor/ui_component/game/vending_setup_window.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core {

namespace {

namespace ev = game::event;
using ui_component::game::ListRow;
using EffectId = models::enums::EffectId;

constexpr std::uint16_t kCantMakeMessage = 424;
constexpr std::uint16_t kIdentifiedMessage = 491;
constexpr std::uint16_t kIdentifyFailedMessage = 492;
constexpr std::uint16_t kRefineSuccessMessage = 498;
constexpr std::uint16_t kRefineFailureMessage = 499;
constexpr std::uint16_t kRepairFailedMessage = 814;

}  // namespace

std::pair<std::string, std::optional<std::string>> App::resolve_name_icon(std::uint16_t item_id,
                                                                          bool identified) const {
  const auto& tables = game.game_state.tables;
  return {tables.item_names.get_name_or_id_for(item_id, identified),
          tables.item_resources.item_icon_path(item_id)};
}

ListRow App::refine_row(const game::event::RefineItemRow& weapon) const {
  auto [name, icon] = resolve_name_icon(weapon.item_id, true);
  ListRow row;
  row.name = weapon.refine > 0 ? fmt::format("+{} {}", weapon.refine, name) : std::move(name);
  row.icon_path = std::move(icon);
  row.cards = weapon.cards;
  row.index = weapon.index;
  row.item_id = weapon.item_id;
  row.refine = weapon.refine;
  return row;
}

ListRow App::simple_row(std::uint16_t item_id) const {
  auto [name, icon] = resolve_name_icon(item_id, true);
  ListRow row;
  row.name = std::move(name);
  row.icon_path = std::move(icon);
  row.item_id = item_id;
  return row;
}

void App::show_cant_make_item() {
  const auto text = game.game_state.tables.messages.get(kCantMakeMessage);
  if (!text) return;
  world.windows.confirm_dialog.show(std::string(*text), false,
                                    [](ui_component::game::ConfirmResult /*answer*/) {});
}

namespace events::production {

namespace {

using system_messages::kCyan;
using system_messages::kRed;

// The rows of weapons to refine or repair; none for an empty list.
std::vector<ListRow> weapon_rows(const App& app, const std::vector<ev::RefineItemRow>& weapons) {
  std::vector<ListRow> rows;
  rows.reserve(weapons.size());
  for (const auto& weapon : weapons) rows.push_back(app.refine_row(weapon));
  return rows;
}

void spawn_on_player(App& app, EffectId effect) {
  if (const auto player = app.game.game_state.world.entities.player_id()) {
    if (app.game.game_state.world.entities.get(*player) != nullptr) {
      app.world.effect_queue.spawn_on(effect, *player);
    }
  }
}

}  // namespace

std::optional<ListRow> inventory_item_row(const App& app, std::uint16_t index) {
  const auto* item =
      app.game.game_state.character.inventory.get_item(static_cast<std::int16_t>(index));
  if (item == nullptr) return std::nullopt;
  ListRow row;
  row.name = item->name;
  row.icon_path = item->icon_path();
  row.item_id = item->item_id;
  row.index = index;
  return row;
}

void on_identify_list(App& app, EventLoop& /*loop*/, const ev::IdentifyListReceived& p) {
  std::vector<ListRow> rows;
  rows.reserve(p.inventory_indices.size());
  for (const auto index : p.inventory_indices) {
    auto row = inventory_item_row(app, index);
    if (!row) {
      row.emplace();
      std::tie(row->name, row->icon_path) = app.resolve_name_icon(0, false);
      row->index = index;
    }
    rows.push_back(std::move(*row));
  }
  app.world.windows.item_list_selection.open("Identify", kIdentifyKind, 0, std::move(rows));
}

void on_item_identified(App& app, EventLoop& /*loop*/, const ev::ItemIdentified& p) {
  if (!p.success) {
    app.add_msg_string_line(kIdentifyFailedMessage, {}, kRed);
    return;
  }
  auto& state = app.game.game_state;
  if (auto icon = state.character.inventory.apply_identify(p.index, &state.tables)) {
    app.preload_item_icons({std::move(*icon)});
  }
  app.add_msg_string_line(kIdentifiedMessage, {}, kCyan);
}

void on_arrow_list(App& app, EventLoop& /*loop*/, const ev::ArrowListReceived& p) {
  auto& actions = app.game.game_state.actions;
  const auto skill = std::exchange(actions.production_skill, kNoSkill);
  std::vector<ListRow> rows;
  rows.reserve(p.item_ids.size());
  for (const auto item_id : p.item_ids) rows.push_back(app.simple_row(item_id));
  auto& window = app.world.windows.item_list_selection;
  if (skill == kElementalConverterSkill) {
    window.open("Elemental Converter", kElementalConverterKind, 0, std::move(rows));
  } else {
    window.open("Make Arrow", kMakeArrowKind, 0, std::move(rows));
  }
}

void on_makable_items(App& app, EventLoop& /*loop*/, const ev::MakableItemsReceived& p) {
  if (p.item_ids.empty()) {
    app.show_cant_make_item();
    return;
  }
  std::vector<ui_component::game::ProducibleRow> rows;
  std::vector<std::string> icons;
  rows.reserve(p.item_ids.size());
  for (const auto item_id : p.item_ids) {
    auto [name, icon] = app.resolve_name_icon(item_id, true);
    if (icon) icons.push_back(*icon);
    rows.push_back({item_id, std::move(name), std::move(icon)});
  }
  app.preload_item_icons(std::move(icons));
  app.world.windows.make_item.open(std::move(rows), app.game.game_state.character.inventory);
}

void on_item_made(App& app, EventLoop& /*loop*/, const ev::ItemMadeResult& p) {
  switch (p.result) {
    case 0:
      spawn_on_player(app, EffectId::Refineok);
      break;
    case 1:
      spawn_on_player(app, EffectId::Refinefail);
      break;
    case 2:
      spawn_on_player(app, EffectId::PharmacyOk);
      break;
    default:
      // Negative results are 16-bit values of 32768 and above.
      spawn_on_player(app, EffectId::PharmacyFail);
      break;
  }
}

void on_refinable_items(App& app, EventLoop& /*loop*/, const ev::RefinableItemsReceived& p) {
  if (p.rows.empty()) {
    app.show_cant_make_item();
    return;
  }
  app.world.windows.item_list_selection.open("Refine Weapon", kRefineKind, 0,
                                             weapon_rows(app, p.rows));
}

void on_weapon_refined(App& app, EventLoop& /*loop*/, const ev::WeaponRefineResult& p) {
  struct Line {
    std::uint16_t message;
    std::array<float, 4> colour;
  };
  static constexpr std::array<Line, 4> kLines{
      {{911, kCyan}, {912, kDarkCyan}, {913, kPink}, {914, kPink}}};
  if (p.message_code < 0 || p.message_code >= static_cast<std::int32_t>(kLines.size())) return;
  const auto& line = kLines[static_cast<std::size_t>(p.message_code)];
  const std::array<std::string, 1> name{app.resolve_name_icon(p.item_id, true).first};
  app.add_msg_string_line(line.message, name, line.colour);
}

void on_item_refined(App& app, EventLoop& /*loop*/, const ev::ItemRefineResult& p) {
  if (p.result == 0) {
    spawn_on_player(app, EffectId::Refineok);
    app.add_msg_string_line(kRefineSuccessMessage, {}, kCyan);
  } else if (p.result == 1) {
    spawn_on_player(app, EffectId::Refinefail);
    app.add_msg_string_line(kRefineFailureMessage, {}, kCyan);
  }
  app.game.game_state.character.inventory.set_refine(p.index, p.refine_level);
}

void on_repairable_items(App& app, EventLoop& /*loop*/, const ev::RepairableItemsReceived& p) {
  const auto target = std::exchange(app.game.game_state.actions.repair_target, std::nullopt);
  if (p.rows.empty()) {
    app.show_cant_make_item();
    return;
  }
  app.world.windows.item_list_selection.open("Repair Weapon", kRepairKind, target.value_or(0),
                                             weapon_rows(app, p.rows));
}

void on_item_repaired(App& app, EventLoop& /*loop*/, const ev::ItemRepairResult& p) {
  app.world.sound_queue.ui(kRepairSound);
  // Message 814 minus the result, the result being 1 for a repair.
  if (p.success) {
    app.add_msg_string_line(kRepairFailedMessage - 1, {}, kCyan);
  } else {
    app.add_msg_string_line(kRepairFailedMessage, {}, kRed);
  }
}

void on_auto_spell_list(App& app, EventLoop& /*loop*/, const ev::AutoSpellListReceived& p) {
  const auto& names = app.game.game_state.tables.skill_names;
  std::vector<ListRow> rows;
  rows.reserve(p.skills.size());
  for (const auto skill : p.skills) {
    ListRow row;
    row.name = game::data_table::skill_name_table::format_skill_display_name(skill, &names);
    row.icon_path = game::skill::skill_icon_path(skill);
    row.skill_id = static_cast<std::uint16_t>(skill.id());
    rows.push_back(std::move(row));
  }
  app.world.windows.item_list_selection.open("Auto Spell", kAutoSpellKind, 0, std::move(rows));
}

void on_vending_setup(App& app, EventLoop& /*loop*/, const ev::VendingSetupOpened& p) {
  app.world.windows.vending_setup.open(
      static_cast<std::uint16_t>(std::max<std::int16_t>(p.slot_count, 0)));
}

}  // namespace events::production

}  // namespace kelvanor::client_core
