#include <kelvanor/ui_component/game/item_pickup_notification.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <fmt/format.h>

#include <cmath>

namespace kelvanor::ui_component::game {

namespace {

constexpr float kNoticeTop = 50.0F;
constexpr float kNoticeHeight = 32.0F;
constexpr float kNoticeIconSize = 24.0F;
constexpr float kNoticeIconWidth = 28.0F;  // the icon and its gap
constexpr float kNoticePadding = 4.0F;

}  // namespace

std::span<const std::string_view> ItemPickupNotification::grf_texture_paths() {
  return helper::DialogContainer::grf_texture_paths();
}

void ItemPickupNotification::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  notice_frame.skinned = true;
  notice_frame.set_texture_sizes(lookup);
}

std::vector<::kelvanor::game::event::GameEvent> ItemPickupNotification::build(
    ui_core::UiFrame& frame, const WindowData& data) {
  (void)data;
  if (!item_name) return {};
  const float now = frame.time;
  if (!started) {
    started = true;
    start_time = now;
  }
  const float elapsed = now - start_time;
  if (elapsed > kShowSeconds) {
    item_name.reset();
    icon_path.reset();
    return {};
  }

  const std::string text = fmt::format("{} - {} obtained.", *item_name, amount);
  const float alpha =
      elapsed > kShowSeconds - 1.0F ? 1.0F - (elapsed - (kShowSeconds - 1.0F)) : 1.0F;
  const float icon_width = icon_path ? kNoticeIconWidth : 0.0F;
  const float width = frame.font.measure_text(text) + icon_width + 2.0F * kNoticePadding;
  const float x = std::floor((frame.ctx.screen_size.x - width) / 2.0F);
  const ui_core::Color tint{1.0F, 1.0F, 1.0F, alpha};

  notice_frame.draw(frame.draw_calls, x, kNoticeTop, width, kNoticeHeight, tint);
  const float inner_top = kNoticeTop + kNoticePadding;
  if (icon_path) {
    ui_core::draw::push_image_quad(frame.draw_calls, x + kNoticePadding, inner_top, kNoticeIconSize,
                                   kNoticeIconSize, *icon_path, tint);
  }
  const float line = frame.font.line_height();
  // Black reads on the light skinned frame, white on the dark box.
  const bool skinned = notice_frame.skinned && notice_frame.has_textures;
  const ui_core::Color ink =
      skinned ? ui_core::Color{0.0F, 0.0F, 0.0F, alpha} : ui_core::Color{1.0F, 1.0F, 1.0F, alpha};
  frame.text(x + kNoticePadding + icon_width, inner_top + (kNoticeIconSize - line) / 2.0F + line,
             text, ink);
  return {};
}

}  // namespace kelvanor::ui_component::game
