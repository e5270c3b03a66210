#include <kelvanor/ui_component/game/world_map_window.hpp>

#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/data_table/map_tables.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/party.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/map_arrow.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
using ::kelvanor::game::data_table::WorldMapRect;
using ui_core::Color;

constexpr std::array<std::string_view, 6> kWorldMapWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_on.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp",
    "data/texture/유저인터페이스/map/map_arrow.bmp",
};
constexpr std::string_view kWorldMapCloseOn =
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp";
constexpr std::string_view kWorldMapCloseOff =
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp";

constexpr std::array<Color, 6> kPartyDotColors = {{
    {0.3F, 0.85F, 1.0F, 1.0F},
    {1.0F, 0.6F, 0.2F, 1.0F},
    {0.55F, 1.0F, 0.45F, 1.0F},
    {1.0F, 0.45F, 0.85F, 1.0F},
    {0.95F, 0.9F, 0.35F, 1.0F},
    {0.6F, 0.6F, 1.0F, 1.0F},
}};
constexpr Color kWorldMapEmpty{0.05F, 0.06F, 0.09F, 1.0F};
constexpr Color kWorldMapFrame{0.55F, 0.5F, 0.4F, 1.0F};
constexpr Color kWorldMapGold{1.0F, 0.85F, 0.2F, 1.0F};
constexpr Color kWorldMapHover{1.0F, 1.0F, 1.0F, 0.8F};
constexpr Color kWorldMapWhite{1.0F, 1.0F, 1.0F, 1.0F};
constexpr Color kWorldMapBlack{0.0F, 0.0F, 0.0F, 1.0F};
constexpr Color kPreviewPanel{0.04F, 0.04F, 0.06F, 0.92F};
constexpr Color kPreviewEmpty{0.1F, 0.1F, 0.12F, 1.0F};
constexpr Color kPreviewNote{0.6F, 0.6F, 0.6F, 1.0F};
constexpr float kPreviewWidth = 140.0F;
constexpr float kPreviewHeight = 154.0F;
constexpr float kPreviewImage = 128.0F;

// A one-pixel outline: top, bottom, left and right lines.
void world_map_outline(ui_core::UiFrame& frame, const ui_core::Rect& r, const Color& color) {
  chrome::push_quad(frame, r.x, r.y, r.width, 1, color);
  chrome::push_quad(frame, r.x, r.y + r.height - 1, r.width, 1, color);
  chrome::push_quad(frame, r.x, r.y, 1, r.height, color);
  chrome::push_quad(frame, r.x + r.width - 1, r.y, 1, r.height, color);
}

// A map's rectangle on the screen: the picture's pixels scaled by `s` from
// the image area's corner, at least one pixel each way.
ui_core::Rect world_map_screen_rect(const WorldMapRect& r, float x, float y, float s) {
  const float left = r.x_min;
  const float top = r.y_min;
  const float width = std::max(static_cast<float>(r.x_max) - left, 0.0F);
  const float height = std::max(static_cast<float>(r.y_max) - top, 0.0F);
  return {x + left * s, y + WorldMapWindow::kTitleHeight + top * s, std::max(width * s, 1.0F),
          std::max(height * s, 1.0F)};
}

// A map's shown name: the name table's, else the name as given.
std::string world_map_shown_name(const WindowData& data, const std::string& map) {
  if (const auto name = data.tables.map_names.display_name(map)) return std::string(*name);
  return map;
}

bool world_map_listed(const std::vector<std::string>& list, std::string_view path) {
  return std::find(list.begin(), list.end(), path) != list.end();
}

// A point on the world picture from the pointer, in whole pixels.
std::uint16_t world_map_pixel(float offset, float s) {
  const float v = offset / s;
  if (!(v > 0.0F)) return 0;
  return static_cast<std::uint16_t>(std::min(v, 65535.0F));
}

struct WorldMapDot {
  std::string name;
  float x = 0.0F;
  float y = 0.0F;
  Color color{};
};

}  // namespace

std::span<const std::string_view> WorldMapWindow::grf_texture_paths() {
  return kWorldMapWindowPaths;
}

Color WorldMapWindow::party_dot_color(std::uint32_t member_id) {
  return kPartyDotColors.at(member_id % kPartyDotColors.size());
}

void WorldMapWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  const auto size = lookup(std::string(kWorldImage));
  if (size && size->width != 0 && size->height != 0) {
    texture_size = {static_cast<float>(size->width), static_cast<float>(size->height)};
  }
}

void WorldMapWindow::request(const std::string& path, std::vector<events::GameEvent>& intents) {
  if (world_map_listed(requested_textures, path)) return;
  requested_textures.push_back(path);
  intents.push_back(events::GameEvent::make(events::LoadWorldMapTexture{path}));
}

void WorldMapWindow::texture_loaded(const std::string& path, bool loaded) {
  if (!world_map_listed(requested_textures, path)) requested_textures.push_back(path);
  if (loaded && !world_map_listed(loaded_textures, path)) loaded_textures.push_back(path);
}

std::vector<events::GameEvent> WorldMapWindow::build(ui_core::UiFrame& frame,
                                                     const WindowData& data) {
  std::vector<events::GameEvent> intents;
  if (!open) return intents;
  const bool image_loaded = world_map_listed(loaded_textures, kWorldImage);
  if (!image_loaded) request(std::string(kWorldImage), intents);
  const chrome::TexturesFlagScope look(frame, textures_loaded);

  // The picture scaled to fit the screen less a margin and the title strip.
  const float sw = frame.ctx.screen_size.x;
  const float sh = frame.ctx.screen_size.y;
  const float aw = std::max(sw - 32.0F, 64.0F);
  const float ah = std::max(sh - 32.0F - kTitleHeight, 64.0F);
  const float sx = aw / texture_size.x;
  const float sy = ah / texture_size.y;
  const float s = sy < sx ? sy : sx;
  const float iw = std::floor(texture_size.x * s);
  const float ih = std::floor(texture_size.y * s);
  outer_size = {iw, ih + kTitleHeight};

  const float default_x = std::floor(std::max((sw - iw) / 2.0F, 0.0F));
  const float default_y = std::floor(std::max((sh - ih - kTitleHeight) / 2.0F, 0.0F));
  const ui_core::Rect win =
      frame.window_at(kId, iw, ih + kTitleHeight, kTitleHeight, default_x, default_y);
  (void)frame.interact(kId, win);
  const float x = win.x;
  const float y = win.y;
  const ui_core::Rect image{x, y + kTitleHeight, iw, ih};

  if (image_loaded) {
    chrome::draw_textured_quad(frame, image.x, image.y, iw, ih, kWorldImage);
  } else {
    chrome::push_quad(frame, image.x, image.y, iw, ih, kWorldMapEmpty);
  }
  world_map_outline(frame, image, kWorldMapFrame);
  chrome::draw_titlebar(frame, x, y, iw, kTitleHeight, textures_loaded);
  std::string title = "World Map";
  if (current_map) {
    const auto name = world_map_shown_name(data, *current_map);
    if (!name.empty()) title = "World Map - " + name;
  }
  frame.text(x + 20.0F, y + 15.0F, title, kWorldMapBlack);

  const ui_core::Rect close_box{x + iw - 15.0F, y + 4.0F, 11.0F, 11.0F};
  const auto close_hit = frame.interact(kCloseId, close_box);
  chrome::draw_sys_button(frame, close_box.x, close_box.y, close_box.width, close_box.height,
                          close_hit.hovered, frame.textures_loaded, kWorldMapCloseOn,
                          kWorldMapCloseOff, U'x');
  if (close_hit.clicked) {
    close();
    return intents;
  }

  const auto& positions = data.tables.map_positions;
  if (positions.rects.empty()) return intents;

  const auto here_key =
      current_map ? std::optional(::kelvanor::game::map_key(*current_map)) : std::nullopt;
  const float map_w = static_cast<float>(std::max(map_size[0], 1));
  const float map_h = static_cast<float>(std::max(map_size[1], 1));
  std::optional<ui_core::Rect> here;
  if (current_map) {
    if (const auto r = positions.rect(*current_map)) here = world_map_screen_rect(*r, x, y, s);
  }
  if (here) {
    world_map_outline(frame, *here, kWorldMapGold);
    world_map_outline(frame, {here->x - 1, here->y - 1, here->width + 2, here->height + 2},
                      kWorldMapGold);
    if (player_position) {
      const float fx = std::clamp((*player_position)[0] / map_w, 0.0F, 1.0F);
      const float fy = std::clamp((*player_position)[1] / map_h, 0.0F, 1.0F);
      push_map_arrow(frame.draw_calls, here->x + here->width * fx,
                     here->y + here->height * (1.0F - fy), player_direction, 1.0F);
    }
  }

  std::vector<WorldMapDot> dots;
  if (data.party != nullptr) {
    for (const auto& member : data.party->members) {
      if (member.status != 1 || member.account_id == data.account_id) continue;
      const auto r = positions.rect(member.map_name);
      if (!r) continue;
      WorldMapDot dot{member.name, 0, 0, party_dot_color(member.account_id)};
      if (here_key != ::kelvanor::game::map_key(member.map_name)) {
        dot.x = x + static_cast<float>(r->x_min + r->x_max) / 2.0F * s;
        dot.y = y + kTitleHeight + static_cast<float>(r->y_min + r->y_max) / 2.0F * s;
      } else {
        const auto mr = world_map_screen_rect(*r, x, y, s);
        dot.x = mr.x + mr.width * std::min(static_cast<float>(member.x) / map_w, 1.0F);
        dot.y = mr.y + mr.height * (1.0F - std::min(static_cast<float>(member.y) / map_h, 1.0F));
      }
      dots.push_back(std::move(dot));
    }
  }
  for (const auto& dot : dots) {
    chrome::push_quad(frame, dot.x - 3.0F, dot.y - 3.0F, 6.0F, 6.0F, kWorldMapWhite);
    chrome::push_quad(frame, dot.x - 2.0F, dot.y - 2.0F, 4.0F, 4.0F, dot.color);
  }

  const auto image_hit = frame.interact(kImageAreaId, image);
  if (image_hit.hovered) {
    const auto pointer = frame.ctx.pointer;
    const auto found = positions.at_pixel(world_map_pixel(pointer.x - x, s),
                                          world_map_pixel(pointer.y - y - kTitleHeight, s));
    if (found) {
      const auto& [key, world_rect] = *found;
      const auto r = world_map_screen_rect(world_rect, x, y, s);
      world_map_outline(frame, r, kWorldMapHover);
      std::string tip = world_map_shown_name(data, key);
      for (const auto& dot : dots) {
        if (dot.x >= r.x && dot.x < r.x + r.width && dot.y >= r.y && dot.y < r.y + r.height) {
          tip += " / " + dot.name;
        }
      }
      frame.tooltip(pointer.x, pointer.y, tip);
      if (image_hit.clicked) {
        selected_map = key;
        request(resources::ui::minimap::of(key), intents);
      }
    }
  }

  if (selected_map) {
    const float px = x + iw - 146.0F;
    const float py = y + kTitleHeight + ih - 160.0F;
    chrome::push_quad(frame, px, py, kPreviewWidth, kPreviewHeight, kPreviewPanel);
    world_map_outline(frame, {px, py, kPreviewWidth, kPreviewHeight}, kWorldMapFrame);
    const auto preview = resources::ui::minimap::of(*selected_map);
    if (world_map_listed(loaded_textures, preview)) {
      chrome::draw_textured_quad(frame, px + 6.0F, py + 6.0F, kPreviewImage, kPreviewImage,
                                 preview);
    } else {
      chrome::push_quad(frame, px + 6.0F, py + 6.0F, kPreviewImage, kPreviewImage, kPreviewEmpty);
      frame.text_centered(px + 6.0F, py + 6.0F + 64.0F, kPreviewImage, "no minimap", kPreviewNote);
    }
    frame.text_centered(px + 6.0F, py + 146.0F, kPreviewImage,
                        world_map_shown_name(data, *selected_map), kWorldMapWhite);
  }
  return intents;
}

}  // namespace kelvanor::ui_component::game
