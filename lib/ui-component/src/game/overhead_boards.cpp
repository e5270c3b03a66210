#include <kelvanor/ui_component/game/chat_room_board.hpp>
#include <kelvanor/ui_component/game/vending_board.hpp>
#include <kelvanor/ui_component/helper/head_board.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace kelvanor::ui_component::game {

void vending_board::draw_board(std::vector<ui_core::UiDrawCall>& list,
                               const helper::DialogContainer& frame, const ui_core::FontAtlas& font,
                               float x, float y, float lift, std::string_view title) {
  const auto cut = helper::head_board::truncate_to_width(title, kTitleWidth, font);
  helper::head_board::draw_board(list, frame, font, x, y, lift, kIcon, cut);
}

std::vector<std::string> vending_board::grf_texture_paths() {
  const std::array<std::string_view, 1> icon = {kIcon};
  return helper::head_board::grf_texture_paths(icon);
}

std::vector<std::string> chat_room_board::grf_texture_paths() {
  const std::array<std::string_view, 2> icons = {kOpenIcon, kClosedIcon};
  return helper::head_board::grf_texture_paths(icons);
}

std::string chat_room_board::sign_text(const ui_core::FontAtlas& font, std::uint8_t kind,
                                       std::string_view title, std::int16_t count,
                                       std::int16_t limit) {
  const std::string counts = kind == 3 ? std::string() : fmt::format(" ({}/{})", count, limit);
  const float room = std::max(kTextWidth - font.measure_text(counts), 0.0F);
  return helper::head_board::truncate_to_width(title, room, font) + counts;
}

void chat_room_board::draw_board(std::vector<ui_core::UiDrawCall>& list,
                                 const helper::DialogContainer& frame,
                                 const ui_core::FontAtlas& font, float x, float y, float lift,
                                 std::uint8_t kind, std::string_view title, std::int16_t count,
                                 std::int16_t limit) {
  const auto icon = kind == 0 ? kClosedIcon : kOpenIcon;
  helper::head_board::draw_board(list, frame, font, x, y, lift, icon,
                                 sign_text(font, kind, title, count, limit));
}

}  // namespace kelvanor::ui_component::game
