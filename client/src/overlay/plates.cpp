// Bars, name plates, emblems and the outlined text of the overlays.
#include <kelvanor/client_core/overlay.hpp>
#include <kelvanor/game/guild.hpp>
#include <kelvanor/ui_core/utf8.hpp>

#include <cmath>

namespace kelvanor::client_core::overlay {

namespace {

constexpr float kLowFraction = 0.25F;
// The outline copies' displacements, drawn in this order.
constexpr std::array<ui_core::Vec2, 8> kOutlineOffsets{{
    {-1.0F, 0.0F},
    {1.0F, 0.0F},
    {0.0F, -1.0F},
    {0.0F, 1.0F},
    {-1.0F, -1.0F},
    {1.0F, -1.0F},
    {-1.0F, 1.0F},
    {1.0F, 1.0F},
}};

Color to_color(const client::config::HexColor& c) { return {c.r, c.g, c.b, c.a}; }

float ratio(std::uint32_t value, std::uint32_t max) {
  return max == 0 ? 0.0F : static_cast<float>(value) / static_cast<float>(max);
}

}  // namespace

void push_flat_quad(DrawList& list, float x, float y, float w, float h, const Color& color) {
  list.push_back(ui_core::draw::to_draw_call(ui_core::draw::quad(x, y, w, h, color),
                                             ui_core::texture_ref::White{}));
}

void render_bar(float x, float y, float fraction, const BarStyle& style, DrawList& list) {
  const float w = style.width;
  const float h = style.height;
  const float x0 = x - w / 2.0F;
  push_flat_quad(list, x0, y, w, h, to_color(style.border_color));
  push_flat_quad(list, x0 + 1.0F, y + 1.0F, w - 2.0F, h - 2.0F, to_color(style.background_color));
  // fmax and fmin drop a NaN: an unknown fraction fills nothing.
  const float c = std::fmin(std::fmax(fraction, 0.0F), 1.0F);
  const auto& fill = c >= kLowFraction ? style.fill_color : style.fill_color_low;
  push_flat_quad(list, x0 + 1.0F, y + 1.0F, c * (w - 2.0F), h - 2.0F, to_color(fill));
}

void render_hp_bar(const RenderEntry& entry, float fraction, const BarStyle& style,
                   DrawList& list) {
  render_bar(entry.x, entry.y1, fraction, style, list);
}

ui_core::draw::TextOutline normal_outline() {
  ui_core::draw::TextOutline outline;
  outline.offsets.assign(kOutlineOffsets.begin(), kOutlineOffsets.end());
  outline.color = {0.0F, 0.0F, 0.0F, 1.0F};
  outline.passes = 1;
  outline.thickness = 1.0F;
  return outline;
}

ui_core::draw::TextOutline bold_outline(const ui_core::FontAtlas& font) {
  auto outline = normal_outline();
  outline.passes = 3;
  outline.thickness = std::round(font.scale());
  return outline;
}

std::string bold_text(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  ui_core::utf8::for_each_char(
      text, [&](char32_t c) { ui_core::utf8::append(out, ui_core::font_atlas::bold_char(c)); });
  return out;
}

void build_outlined_text(std::string_view text, float x, float y, const Color& color,
                         const ui_core::FontAtlas& font, DrawList& list) {
  ui_core::draw::push_outlined_text(text, x, y, color, normal_outline(), font, list);
}

void build_outlined_bold_text(std::string_view text, float x, float y, const Color& color,
                              const ui_core::FontAtlas& font, DrawList& list) {
  ui_core::draw::push_outlined_text(bold_text(text), x, y, color, bold_outline(font), font, list);
}

float bold_width(std::string_view text, const ui_core::FontAtlas& font) {
  return font.measure_text(bold_text(text));
}

float OverheadText::width(std::string_view text) const {
  return bold ? bold_width(text, font) : font.measure_text(text);
}

void OverheadText::draw(std::string_view text, float x, float y, const Color& color,
                        DrawList& list) const {
  if (bold) {
    build_outlined_bold_text(text, x, y, color, font, list);
  } else {
    build_outlined_text(text, x, y, color, font, list);
  }
}

std::optional<std::pair<std::string, Color>> second_plate_line(const game::Entity& unit) {
  if (unit.guild_name) {
    std::string text = "<" + *unit.guild_name + ">";
    if (unit.position_name && !unit.position_name->empty()) {
      text += " [" + *unit.position_name + "]";
    }
    const Color color =
        unit.gm_look ? Color{1.0F, 1.0F, 0.0F, 1.0F} : Color{0.8F, 1.0F, 0.753F, 1.0F};
    return std::pair{std::move(text), color};
  }
  if (unit.monster_information) {
    return std::pair{unit.monster_information->label(), Color{0.9F, 0.9F, 0.9F, 1.0F}};
  }
  return std::nullopt;
}

void push_emblem(std::uint32_t guild_id, std::uint32_t emblem_id, float x, float y, float size,
                 const ui_core::TextureSizeLookup& texture_size, DrawList& list) {
  auto key = game::guild::emblem_texture_key(guild_id, static_cast<std::int32_t>(emblem_id));
  if (!texture_size || !texture_size(key)) return;
  ui_core::draw::push_image_quad(list, x, y, size, size, std::move(key));
}

bool persistent_bar_eligible(const game::Entity& unit, bool companion, bool party_member) {
  bool known = companion || party_member;
  if (const auto& info = unit.monster_information) {
    known = known || (info->hp && info->hp->second != 0) || info->hp_percent.has_value();
  }
  if (!known) return false;
  if ((unit.effect_state & kHidingOptions) != 0) return false;
  return unit.state != game::EntityState::Dead && !unit.dead_pending && !unit.fade_out;
}

std::optional<float> entity_hp_ratio(const GameState& state, std::uint32_t id) {
  const auto& units = state.world.entities;
  if (units.player_id() == id) return ratio(state.character.hp, state.character.max_hp);
  const auto& companions = state.companions;
  if (companions.homunculus && companions.homunculus->id == id) {
    return ratio(companions.homunculus->hp, companions.homunculus->max_hp);
  }
  if (companions.mercenary && companions.mercenary->id == id) {
    return ratio(companions.mercenary->hp, companions.mercenary->max_hp);
  }
  const auto* unit = units.get(id);
  if (unit == nullptr) return std::nullopt;
  if (const auto& info = unit->monster_information) {
    if (info->hp && info->hp->second != 0) return ratio(info->hp->first, info->hp->second);
    if (info->hp_percent) return static_cast<float>(*info->hp_percent) / 100.0F;
    return std::nullopt;
  }
  if (unit->hp && unit->max_hp && *unit->max_hp != 0) return ratio(*unit->hp, *unit->max_hp);
  return std::nullopt;
}

bool is_siege_map(const SessionState& session) {
  return session.map_property_type == 3 || (session.map_property_flags & 0x4) != 0;
}

}  // namespace kelvanor::client_core::overlay
