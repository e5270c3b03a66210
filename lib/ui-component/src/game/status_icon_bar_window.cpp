#include <kelvanor/game/character.hpp>
#include <kelvanor/game/status_icon.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/status_icon_bar_window.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace draw = ui_core::draw;
using ::kelvanor::game::status_icon::StatusIconCategory;
using ::kelvanor::game::status_icon::StatusIconRecord;

constexpr float kStatusIconSize = 24.0F;
constexpr float kStatusIconStep = 28.0F;
constexpr float kStatusColumnTop = 144.0F;
constexpr float kStatusRightMargin = 44.0F;
constexpr float kStatusBottomMargin = 60.0F;
constexpr std::int64_t kLastMinuteMs = 60000;

ui_core::Color category_color(StatusIconCategory category, float alpha) {
  switch (category) {
    case StatusIconCategory::Buff:
      return {0.61F, 0.79F, 0.61F, alpha};
    case StatusIconCategory::Debuff:
      return {0.98F, 0.39F, 0.39F, alpha};
    case StatusIconCategory::Other:
      break;
  }
  return {0.75F, 0.75F, 0.98F, alpha};
}

// The name, then each line of the description, in a dark box left of the
// icon at (x0, y), never left of x = 2; on the overlay list.
void status_tooltip(ui_core::UiFrame& frame, const StatusIconRecord& record, float x0, float y) {
  struct Line {
    std::string_view text;
    ui_core::Color color;
  };
  std::vector<Line> lines{{record.name, category_color(record.category, 1.0F)}};
  if (!record.description.empty()) {
    std::string_view rest = record.description;
    while (true) {
      const auto cut = rest.find('\n');
      lines.push_back({rest.substr(0, cut), {0.85F, 0.85F, 0.85F, 1.0F}});
      if (cut == std::string_view::npos) break;
      rest.remove_prefix(cut + 1);
    }
  }
  float widest = 0.0F;
  for (const auto& line : lines) widest = std::max(widest, frame.font.measure_text(line.text));
  const float line_height = frame.font.line_height();
  const float w = widest + 12.0F;
  const float h = static_cast<float>(lines.size()) * line_height + 12.0F;
  const float bx = std::max(2.0F, x0 - w - 6.0F);
  draw::push_flat_quad(frame.overlay_calls, bx, y, w, h, {0.0F, 0.0F, 0.0F, 0.85F});
  for (std::size_t k = 0; k < lines.size(); ++k) {
    draw::push_glyphs(frame.overlay_calls,
                      draw::text_vertices(lines[k].text, bx + 6.0F,
                                          y + 6.0F + static_cast<float>(k + 1) * line_height,
                                          lines[k].color, frame.font));
  }
}

}  // namespace

StatusIconBarWindow::Wipe StatusIconBarWindow::wipe_at(std::uint64_t start, std::uint64_t end,
                                                       std::uint64_t now) {
  const auto signed_ms = [](std::uint64_t v) { return static_cast<std::int64_t>(v); };
  const std::int64_t remaining = std::max<std::int64_t>(0, signed_ms(end) - signed_ms(now));
  Wipe wipe;
  if (remaining <= kLastMinuteMs) {
    wipe.last_minute = true;
    wipe.fraction =
        std::max(0.0F, 1.0F - static_cast<float>(remaining) / static_cast<float>(kLastMinuteMs));
  } else {
    std::int64_t span =
        std::max<std::int64_t>(0, signed_ms(end) - kLastMinuteMs - signed_ms(start));
    if (span == 0) span = 1;
    const std::int64_t ran = std::max<std::int64_t>(0, signed_ms(now) - signed_ms(start));
    wipe.fraction = static_cast<float>(static_cast<double>(ran) / static_cast<double>(span));
  }
  wipe.fraction = std::min(wipe.fraction, 1.0F);
  return wipe;
}

std::vector<::kelvanor::game::event::GameEvent> StatusIconBarWindow::build(ui_core::UiFrame& frame,
                                                                           const WindowData& data) {
  const auto& statuses = data.character.active_statuses;
  const auto now = static_cast<std::uint64_t>(std::max(0.0, std::round(frame.time * 1000.0)));
  const ui_core::Vec2 screen = frame.ctx.screen_size;
  float x0 = screen.x - kStatusRightMargin;
  float y = kStatusColumnTop;
  for (std::size_t position = 0; position < statuses.size(); ++position) {
    const auto& status = statuses[position];
    const StatusIconRecord* record =
        ::kelvanor::game::status_icon::status_icon_info(status.status_id);
    if (record == nullptr) continue;
    if (y + kStatusIconSize > screen.y - kStatusBottomMargin) {
      x0 -= kStatusIconStep;
      y = kStatusColumnTop;
    }
    if (status.icon_ready != 0) {
      draw::push_image_quad(frame.draw_calls, x0, y, kStatusIconSize, kStatusIconSize,
                            resources::texture::effect::named(record->icon));
    } else {
      draw::push_flat_quad(frame.draw_calls, x0, y, kStatusIconSize, kStatusIconSize,
                           category_color(record->category, 0.55F));
    }
    if (status.timed) {
      const Wipe wipe = wipe_at(status.start, status.end, now);
      if (wipe.fraction > 0.0F) {
        const ui_core::Color color = wipe.last_minute ? ui_core::Color{1.0F, 0.59F, 0.2F, 0.65F}
                                                      : ui_core::Color{1.0F, 1.0F, 1.0F, 0.65F};
        const float half = kStatusIconSize / 2.0F;
        frame.draw_calls.push_back(draw::to_draw_call(
            draw::square_wedge_vertices(x0 + half, y + half, half,
                                        -std::numbers::pi_v<float> / 2.0F,
                                        wipe.fraction * 2.0F * std::numbers::pi_v<float>, color),
            ui_core::texture_ref::White{}));
      }
    }
    const auto id = static_cast<ui_core::WidgetId>(kFirstIconId + position);
    if (frame.interact(id, {x0, y, kStatusIconSize, kStatusIconSize}).hovered) {
      frame.pointer_on_control = true;
      status_tooltip(frame, *record, x0, y);
    }
    y += kStatusIconStep;
  }
  return {};
}

}  // namespace kelvanor::ui_component::game
