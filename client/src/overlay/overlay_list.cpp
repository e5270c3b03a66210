// The overlay step in its drawing order, the speech bubbles, the boards,
// the floor-item label, the cut-ins, the unit boxes and the skill-target
// list.
#include <kelvanor/client_core/overlay.hpp>
#include <kelvanor/effects/casting_effects.hpp>
#include <kelvanor/game/data_table/skill_tables.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/chat_room_board.hpp>
#include <kelvanor/ui_component/game/vending_board.hpp>
#include <kelvanor/ui_component/helper/dialog_container.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace kelvanor::client_core::overlay {

namespace {

using game::EntityType;
namespace board = ui_component::game;

constexpr float kBubbleWrapWidth = 150.0F;
constexpr float kBubblePadding = 4.0F;
constexpr Color kBubbleBox{0.0F, 0.0F, 0.0F, 0.8F};
constexpr Color kWhite{1.0F, 1.0F, 1.0F, 1.0F};
constexpr Color kFloorItemLabel{1.0F, 0.937F, 0.584F, 1.0F};
constexpr Color kUnitBox{1.0F, 0.0F, 0.0F, 0.7F};
constexpr Color kSkillName{0.0F, 1.0F, 0.0F, 1.0F};
constexpr float kEmblemSide = 24.0F;
// The skill-target box's top edge.
constexpr float kSkillBoxTop = 80.0F;

const RenderEntry* entry_of(std::span<const RenderEntry> list, std::uint32_t id) {
  for (const auto& entry : list) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

bool texture_known(const OverlayView& view, const std::string& path) {
  return view.texture_size && view.texture_size(path).has_value();
}

float ratio_or_zero(std::uint32_t value, std::uint32_t max) {
  return max == 0 ? 0.0F : static_cast<float>(value) / static_cast<float>(max);
}

const BarStyle& hp_style(const game::Entity& unit, const client::config::AccessibilityConfig& a) {
  return unit.type == EntityType::Monster ? a.monster_hp_bar : a.hp_bar;
}

// The SP of the player and of the companions, from their own records.
std::optional<float> own_sp_ratio(const GameState& state, std::uint32_t id) {
  if (state.world.entities.player_id() == id) {
    return ratio_or_zero(state.character.sp, state.character.max_sp);
  }
  const auto& companions = state.companions;
  if (companions.homunculus && companions.homunculus->id == id) {
    return ratio_or_zero(companions.homunculus->sp, companions.homunculus->max_sp);
  }
  if (companions.mercenary && companions.mercenary->id == id) {
    return ratio_or_zero(companions.mercenary->sp, companions.mercenary->max_sp);
  }
  return std::nullopt;
}

bool is_companion(const GameState& state, std::uint32_t id) {
  const auto& companions = state.companions;
  return (companions.homunculus && companions.homunculus->id == id) ||
         (companions.mercenary && companions.mercenary->id == id);
}

// Members are listed by account; a unit in view is keyed by its character
// where the two differ.
bool is_party_member(const GameState& state, std::uint32_t id) {
  if (!state.party) return false;
  return state.party->member(state.world.entities.account_id_of(id)) != nullptr;
}

Color name_color(const game::Entity& unit) {
  if ((unit.effect_state & 0x100000) != 0) return {1.0F, 0.0F, 0.0F, 1.0F};
  if ((unit.effect_state & 0x80000) != 0) return {1.0F, 0.392F, 0.722F, 1.0F};
  if (unit.gm_look) return {1.0F, 1.0F, 0.0F, 1.0F};
  switch (unit.type) {
    case EntityType::Npc:
      return {0.584F, 0.722F, 0.969F, 1.0F};
    case EntityType::Monster:
      return {1.0F, 0.765F, 0.765F, 1.0F};
    default:
      return kWhite;
  }
}

bool plate_hidden(std::uint8_t category, const game::display::DisplayOptions& display, bool siege) {
  switch (category) {
    case 0:
      return display.hide_name_player || siege;
    case 1:
      return display.hide_name_npc;
    case 4:
    case 5:
      return display.hide_name_monster;
    case 7:
    case 8:
      return false;
    default:
      return true;  // no plate for the other categories
  }
}

struct Step {
  const GameState& state;
  const client::config::Config& config;
  const HoverRecord& hover;
  const OverlayView& view;
  std::span<const RenderEntry> units;
  std::span<const RenderEntry> floor_items;
  OverheadText text;
  DrawList& list;

  [[nodiscard]] std::optional<std::uint32_t> player_id() const {
    return state.world.entities.player_id();
  }

  void cutins() const {
    for (std::size_t slot = 0; slot < state.cutins.size(); ++slot) {
      const auto& name = state.cutins[slot];
      if (!name) continue;
      auto path = resources::ui::illust::named(*name);
      const auto size = view.texture_size ? view.texture_size(path) : std::nullopt;
      if (!size) continue;
      const auto w = static_cast<float>(size->width);
      const auto h = static_cast<float>(size->height);
      const float x = slot == 0   ? 0.0F
                      : slot == 1 ? std::max((view.width - w) / 2.0F, 0.0F)
                                  : std::max(view.width - w, 0.0F);
      ui_core::draw::push_image_quad(list, x, std::max(view.height - h, 0.0F), w, h,
                                     std::move(path));
    }
  }

  void focus_unit() const {
    if (!hover.focus_unit) return;
    const auto id = *hover.focus_unit;
    const auto& entities = state.world.entities;
    const auto* unit = entities.get(id);
    const auto* entry = entry_of(units, id);
    if (unit == nullptr || entry == nullptr) return;
    const auto& a = config.accessibility;
    const auto& style = hp_style(*unit, a);
    float base = entry->y1 + 5.0F;
    float last_height = style.height;
    const auto category = unit->category();
    const bool with_bars = category == 0 || (category >= 4 && category <= 8);
    if (with_bars && !entities.hides_overhead_ui(id)) {
      if (const auto hp = entity_hp_ratio(state, id)) {
        render_hp_bar(*entry, *hp, style, list);
        base = entry->y1;
        if (const auto sp = own_sp_ratio(state, id)) {
          render_bar(entry->x, entry->y1 + style.height, *sp, a.sp_bar, list);
          base = entry->y1 + style.height;
          last_height = a.sp_bar.height;
        }
      }
    }
    name_plate(*unit, *entry, base + last_height + 13.0F);
  }

  void name_plate(const game::Entity& unit, const RenderEntry& entry, float y1) const {
    if (!unit.name || unit.class_ == 111) return;
    if (plate_hidden(unit.category(), config.display, is_siege_map(state.session))) return;
    const float x1 = entry.x - text.width(*unit.name) / 2.0F;
    text.draw(*unit.name, x1, y1, name_color(unit), list);
    float y2 = y1;
    float left = x1;
    if (auto line = second_plate_line(unit)) {
      const float x2 = entry.x - text.width(line->first) / 2.0F;
      y2 = y1 + view.font.line_height();
      text.draw(line->first, x2, y2, line->second, list);
      left = std::fmin(x1, x2);
      if (std::isnan(left)) left = x1;
    }
    if (unit.guild_id != 0 && unit.emblem_id != 0) {
      push_emblem(unit.guild_id, unit.emblem_id, left - kEmblemSide - 3.0F,
                  (y1 + y2) / 2.0F - kEmblemSide / 2.0F, kEmblemSide, view.texture_size, list);
    }
  }

  void siege_emblems() const {
    if (!is_siege_map(state.session)) return;
    for (const auto& entry : units) {
      const auto* unit = state.world.entities.get(entry.id);
      if (unit == nullptr) continue;
      const bool siege_unit =
          unit->type == EntityType::Player || (unit->class_ >= 1285 && unit->class_ <= 1287);
      if (!siege_unit || unit->guild_id == 0 || unit->emblem_id == 0) continue;
      if ((unit->effect_state & kHidingOptions) != 0) continue;
      push_emblem(unit->guild_id, unit->emblem_id, entry.x - kEmblemSide / 2.0F,
                  entry.y - entry.head_offset - kEmblemSide - 4.0F, kEmblemSide, view.texture_size,
                  list);
    }
  }

  void local_player_bars() const {
    const auto id = player_id();
    if (state.world.entities.player() == nullptr || !id || hover.focus_unit == id) return;
    const auto* entry = entry_of(units, *id);
    if (entry == nullptr) return;
    const auto& a = config.accessibility;
    const auto& c = state.character;
    render_hp_bar(*entry, ratio_or_zero(c.hp, c.max_hp), a.hp_bar, list);
    render_bar(entry->x, entry->y1 + a.hp_bar.height, ratio_or_zero(c.sp, c.max_sp), a.sp_bar,
               list);
  }

  void persistent_bars() const {
    const auto& a = config.accessibility;
    for (const auto& entry : units) {
      if (entry.id == player_id() || entry.id == hover.focus_unit) continue;
      const auto* unit = state.world.entities.get(entry.id);
      if (unit == nullptr) continue;
      const bool companion = is_companion(state, entry.id);
      if (!persistent_bar_eligible(*unit, companion, is_party_member(state, entry.id))) continue;
      const auto hp = entity_hp_ratio(state, entry.id);
      if (!hp) continue;
      const auto& style = hp_style(*unit, a);
      render_hp_bar(entry, *hp, style, list);
      if (companion) {
        render_bar(entry.x, entry.y1 + style.height, own_sp_ratio(state, entry.id).value_or(0.0F),
                   a.sp_bar, list);
      }
    }
  }

  // Cast and progress bars end 2 pixels above the head.
  [[nodiscard]] float over_head(const RenderEntry& entry) const {
    return entry.y - entry.head_offset - config.accessibility.cast_bar.height - 2.0F;
  }

  void progress_and_cast_bars() const {
    const auto& cast = config.accessibility.cast_bar;
    const auto id = player_id();
    if (state.session.progress_bar && id) {
      if (const auto* entry = entry_of(units, *id)) {
        render_bar(entry->x, over_head(*entry), state.session.progress_bar->fraction(), cast, list);
      }
    }
    for (const auto& entry : units) {
      if (!config.display.show_other_cast_bars && entry.id != id) continue;
      const auto* unit = state.world.entities.get(entry.id);
      if (unit == nullptr || !(unit->cast_total > 0.0F)) continue;
      if (unit->skill_in_use &&
          effects::skill_effects::casting_skill(*unit->skill_in_use).hide_cast_bar) {
        continue;
      }
      render_bar(entry.x, over_head(entry), 1.0F - unit->cast_remaining / unit->cast_total, cast,
                 list);
    }
  }

  void speech_bubbles() const {
    for (const auto& entry : units) {
      const auto* unit = state.world.entities.get(entry.id);
      if (unit == nullptr || !unit->chat_bubble) continue;
      build_speech_bubble(unit->chat_bubble->text, entry.x, entry.y - entry.head_offset - 10.0F,
                          view.font, list);
    }
    if (!view.project) return;
    // The talk boxes by unit id, so that overlapping ones stack the same way
    // every frame.
    std::vector<std::pair<std::uint32_t, const TalkBoxBubble*>> boxes;
    for (const auto& [id, box] : state.world.talk_boxes) boxes.emplace_back(id, &box);
    std::sort(boxes.begin(), boxes.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [id, box] : boxes) {
      if (const auto point = view.project(box->position)) {
        build_speech_bubble(box->text, (*point)[0], (*point)[1] - 20.0F, view.font, list);
      }
    }
  }

  void chat_room_boards() const {
    // The registry keeps no order of its own: rooms go by room id, as the
    // board hover test takes them.
    std::vector<const game::chat_room::ChatRoom*> rooms;
    for (const auto& [id, room] : state.chat_rooms.iter()) rooms.push_back(&room);
    std::sort(rooms.begin(), rooms.end(),
              [](const auto* a, const auto* b) { return a->room_id < b->room_id; });
    for (const auto* room : rooms) {
      const auto owner = state.world.entities.resolve_key(room->account_id);
      const auto* entry = entry_of(units, owner);
      if (entry == nullptr) continue;
      ui_component::helper::DialogContainer frame;
      if (view.texture_size) frame.set_texture_sizes(view.texture_size);
      frame.skinned = texture_known(view, std::string(board::chat_room_board::kOpenIcon));
      board::chat_room_board::draw_board(
          list, frame, view.font, entry->x, entry->y, entry->head_offset, room->type, room->title,
          static_cast<std::int16_t>(room->count), static_cast<std::int16_t>(room->limit));
    }
  }

  void floor_item_label() const {
    if (!hover.hovered_floor_item) return;
    const auto id = *hover.hovered_floor_item;
    const auto item = state.world.floor_items.find(id);
    const auto* entry = entry_of(floor_items, id);
    if (item == state.world.floor_items.end() || entry == nullptr) return;
    const auto label = item->second.label(&state.tables.messages);
    if (!label) return;
    text.draw(*label, entry->x - text.width(*label) / 2.0F, entry->y + entry->scale * 20.0F + 4.0F,
              kFloorItemLabel, list);
  }

  void unit_boxes() const {
    const auto boxes = [this](std::span<const RenderEntry> entries) {
      for (const auto& e : entries) {
        const float w = e.x1 - e.x0;
        const float h = e.y1 - e.y0;
        push_flat_quad(list, e.x0, e.y0, w, 1.0F, kUnitBox);
        push_flat_quad(list, e.x0, e.y1 - 1.0F, w, 1.0F, kUnitBox);
        push_flat_quad(list, e.x0, e.y0, 1.0F, h, kUnitBox);
        push_flat_quad(list, e.x1 - 1.0F, e.y0, 1.0F, h, kUnitBox);
        push_flat_quad(list, e.x - 3.0F, e.y - 3.0F, 6.0F, 6.0F, kUnitBox);
      }
    };
    boxes(units);
    boxes(floor_items);
  }
};

// The aimed skill, when the character, a companion or an item grants it.
bool skill_known(const GameState& state, models::enums::SkillEnum skill) {
  const auto has = [skill](std::span<const game::skill::SkillData> list) {
    return std::any_of(list.begin(), list.end(),
                       [skill](const auto& data) { return data.skill == skill; });
  };
  const auto& companions = state.companions;
  return state.skills.get_skill_mut(skill) != nullptr ||
         (companions.mercenary && has(companions.mercenary->skills)) ||
         (companions.homunculus && has(companions.homunculus->skills)) ||
         state.character.item_skills.get(skill).has_value();
}

}  // namespace

void build_speech_bubble(std::string_view text, float x, float y, const ui_core::FontAtlas& font,
                         DrawList& list) {
  const auto measure = [&font](std::string_view line) { return font.measure_text(line); };
  // An empty text has nothing to wrap: its bubble is the bare box.
  std::vector<std::string> lines;
  if (!text.empty()) lines = ui_core::draw::word_wrap(text, kBubbleWrapWidth, measure, false);
  const float lh = font.line_height();
  float widest = 0.0F;
  for (const auto& line : lines) widest = std::max(widest, measure(line));
  const float bw = widest + 2.0F * kBubblePadding;
  const float bh = static_cast<float>(lines.size()) * lh + 2.0F * kBubblePadding;
  const float top = y - bh;
  push_flat_quad(list, x - bw / 2.0F, top, bw, bh, kBubbleBox);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float baseline = top + kBubblePadding + lh / 2.0F + static_cast<float>(i) * lh;
    ui_core::draw::push_glyphs(
        list, ui_core::draw::text_vertices(lines[i], x - measure(lines[i]) / 2.0F, baseline, kWhite,
                                           font));
  }
}

void build_vending_boards(const GameState& state, const OverlayView& view,
                          std::span<const RenderEntry> units, DrawList& list) {
  for (const auto& entry : units) {
    const auto* unit = state.world.entities.get(entry.id);
    if (unit == nullptr || !unit->shop_sign) continue;
    ui_component::helper::DialogContainer frame;
    if (view.texture_size) frame.set_texture_sizes(view.texture_size);
    frame.skinned = texture_known(view, std::string(board::vending_board::kIcon));
    board::vending_board::draw_board(list, frame, view.font, entry.x, entry.y, entry.head_offset,
                                     *unit->shop_sign);
  }
}

DrawList build_overlay_list(const GameState& state, const client::config::Config& config,
                            const HoverRecord& hover, const OverlayView& view,
                            std::span<const RenderEntry> units,
                            std::span<const RenderEntry> floor_items) {
  DrawList list;
  const Step step{state,
                  config,
                  hover,
                  view,
                  units,
                  floor_items,
                  OverheadText{view.font, config.accessibility.bold_name_plates},
                  list};
  step.cutins();
  step.focus_unit();
  step.siege_emblems();
  step.local_player_bars();
  step.persistent_bars();
  step.progress_and_cast_bars();
  step.speech_bubbles();
  build_vending_boards(state, view, units, list);
  step.chat_room_boards();
  step.floor_item_label();
  if (state.show_unit_boxes) step.unit_boxes();
  return list;
}

DrawList build_skill_target_list(const GameState& state, const client::config::Config& config,
                                 const OverlayView& view) {
  DrawList list;
  const auto& actions = state.actions;
  if (actions.targeting_mode == kNoSkill) return list;
  const OverheadText text{view.font, config.accessibility.bold_name_plates};
  const auto level = static_cast<std::int16_t>(actions.targeting_level);
  text.draw(fmt::format("Lv {}", level), static_cast<float>(view.cursor[0]) + 20.0F,
            static_cast<float>(view.cursor[1]) + 2.0F, kWhite, list);
  const auto skill = models::enums::SkillEnum::try_from_value(actions.targeting_skill);
  if (!skill || !skill_known(state, *skill)) return list;
  const auto* names = state.loaded_skill_names();
  std::string label = game::data_table::skill_name_table::format_skill_display_name(*skill, names);
  if (level > 0) label += fmt::format("(Lv {})", level);
  const float lh = view.font.line_height();
  const float tw = view.font.measure_text(label) + 8.0F;
  const float bx = std::floor((view.width - tw) / 2.0F);
  push_flat_quad(list, bx, kSkillBoxTop, tw, lh + 8.0F, kBubbleBox);
  ui_core::draw::push_glyphs(
      list, ui_core::draw::text_vertices(label, bx + 4.0F, kSkillBoxTop + 4.0F + lh / 2.0F,
                                         kSkillName, view.font));
  return list;
}

}  // namespace kelvanor::client_core::overlay
