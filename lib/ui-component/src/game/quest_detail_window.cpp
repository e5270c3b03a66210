#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/quest.hpp>
#include <kelvanor/ui_component/game/quest_detail_window.hpp>
#include <kelvanor/ui_component/game/quest_window.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>
#include <kelvanor/ui_core/draw.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;

#define KELVANOR_UI "data/texture/유저인터페이스/basic_interface/"
constexpr std::string_view kDetailBackground = KELVANOR_UI "quest_window.bmp";
constexpr std::string_view kDetailCloseOff = KELVANOR_UI "sys_close_off.bmp";
constexpr std::string_view kDetailCloseOn = KELVANOR_UI "sys_close_on.bmp";
#undef KELVANOR_UI
constexpr std::array<std::string_view, 3> kQuestDetailWindowPaths = {
    kDetailBackground, kDetailCloseOff, kDetailCloseOn};

constexpr float kDetailWidth = 350.0F;
constexpr float kDetailHeight = 375.0F;
constexpr float kDetailTitleHeight = 20.0F;
constexpr float kDetailLineStep = 14.0F;
constexpr std::size_t kDetailObjectives = 3;

}  // namespace

namespace quest_window {

std::string expiry_text(std::uint32_t seconds) {
  using namespace std::chrono;
  const sys_seconds at{std::chrono::seconds{seconds}};
  const auto day = floor<days>(at);
  const year_month_day date{day};
  const hh_mm_ss time{at - day};
  return fmt::format("~ {:04}/{:02}/{:02} {:02}:{:02}", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                     time.hours().count(), time.minutes().count());
}

}  // namespace quest_window

std::span<const std::string_view> QuestDetailWindow::grf_texture_paths() {
  return kQuestDetailWindowPaths;
}

std::vector<events::GameEvent> QuestDetailWindow::build(ui_core::UiFrame& frame,
                                                        const WindowData& data) {
  if (!open_) return {};
  const ::kelvanor::game::Quest* quest = quest_id ? data.quests.get(*quest_id) : nullptr;
  if (quest == nullptr) {
    open_ = false;
    return {};
  }
  const chrome::TexturesFlagScope look(frame, has_textures);
  const ui_core::Rect rect =
      frame.window_at(kId, kDetailWidth, kDetailHeight, kDetailTitleHeight, 370, 60);
  (void)frame.interact(kId, rect);
  const float x = rect.x;
  const float y = rect.y;
  if (has_textures) {
    quest_window::textured(frame, x, y, kDetailWidth, kDetailHeight, kDetailBackground);
  } else {
    quest_window::fill(frame, x, y, kDetailWidth, kDetailHeight, quest_window::kListBackground);
    quest_window::fill(frame, x, y, kDetailWidth, 1, quest_window::kSeparator);
  }
  if (chrome::title_box(frame, kClose, {x + 336, y + 4, 11, 11}, has_textures, kDetailCloseOn,
                        kDetailCloseOff, U'x')) {
    open_ = false;
    return {};
  }

  const auto& display = data.tables.quests;
  const bool display_loaded = !display.quests.empty();
  const std::uint32_t id = quest->quest_id;
  if (has_textures) {
    quest_window::textured(frame, x + 15, y + 30, 90, 60,
                           display_loaded ? display.image_texture(id) : std::string());
  } else {
    quest_window::fill(frame, x + 15, y + 30, 90, 60, quest_window::kPlaceholder);
  }
  frame.text(x + 120, y + 70, display_loaded ? display.title(id) : quest_window::fallback_title(id),
             quest_window::kText);
  if (quest->end_time != 0) {
    frame.text(x + 120, y + 68, quest_window::expiry_text(quest->end_time), quest_window::kExpiry);
  }
  if (display_loaded) frame.colored_text(x + 25, y + 154, display.summary(id), quest_window::kText);

  if (cached_quest != static_cast<std::int64_t>(id)) {
    description_lines = ui_core::draw::word_wrap(
        display_loaded ? display.description(id) : std::string(), kWrapWidth,
        [&font = frame.font](std::string_view text) { return font.measure_text(text); }, false);
    cached_quest = id;
  }
  // Every line is drawn, a long description running over the counters.
  for (std::size_t k = 0; k < description_lines.size(); ++k) {
    frame.colored_text(x + 25, y + 160 + kDetailLineStep * static_cast<float>(k),
                       description_lines[k], quest_window::kText);
  }

  const std::size_t shown = std::min(quest->objectives.size(), kDetailObjectives);
  for (std::size_t k = 0; k < shown; ++k) {
    const auto& objective = quest->objectives[k];
    const float line_y = y + 338 + kDetailLineStep * static_cast<float>(k);
    frame.text(x + 25, line_y, objective.name, quest_window::kText);
    frame.text(x + 180, line_y, fmt::format("{}/{}", objective.count, objective.goal),
               quest_window::kText);
  }
  return {};
}

}  // namespace kelvanor::ui_component::game
