#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/production.hpp>
#include <kelvanor/game/quest.hpp>
#include <kelvanor/ui_component/game/quest_window.hpp>
#include <kelvanor/ui_component/helper/scrollbar.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
using events::GameEvent;

#define KELVANOR_UI "data/texture/유저인터페이스/"
constexpr std::string_view kQuestCloseOff = KELVANOR_UI "basic_interface/sys_close_off.bmp";
constexpr std::string_view kQuestCloseOn = KELVANOR_UI "basic_interface/sys_close_on.bmp";
constexpr std::array<std::string_view, 3> kQuestTabImages = {
    KELVANOR_UI "basic_interface/tab_que_01.bmp", KELVANOR_UI "basic_interface/tab_que_02.bmp",
    KELVANOR_UI "basic_interface/tab_que_03.bmp"};
constexpr std::array<std::string_view, 3> kQuestViewFaces = {
    KELVANOR_UI "btn_view.bmp", KELVANOR_UI "btn_view_a.bmp", KELVANOR_UI "btn_view_b.bmp"};
constexpr std::array<std::string_view, 3> kQuestCloseFaces = {
    KELVANOR_UI "btn_close.bmp", KELVANOR_UI "btn_close_a.bmp", KELVANOR_UI "btn_close_b.bmp"};

constexpr std::array<std::string_view, 21> kQuestWindowPaths = {
    KELVANOR_UI "basic_interface/titlebar_mid.bmp",
    KELVANOR_UI "basic_interface/btnbar_mid2.bmp",
    KELVANOR_UI "basic_interface/sys_base_off.bmp",
    KELVANOR_UI "basic_interface/sys_base_on.bmp",
    kQuestCloseOff,
    kQuestCloseOn,
    kQuestTabImages[0],
    kQuestTabImages[1],
    kQuestTabImages[2],
    kQuestViewFaces[0],
    kQuestViewFaces[1],
    kQuestViewFaces[2],
    kQuestCloseFaces[0],
    kQuestCloseFaces[1],
    kQuestCloseFaces[2],
    KELVANOR_UI "scroll0up.bmp",
    KELVANOR_UI "scroll0down.bmp",
    KELVANOR_UI "scroll0mid.bmp",
    KELVANOR_UI "scroll0bar_up.bmp",
    KELVANOR_UI "scroll0bar_mid.bmp",
    KELVANOR_UI "scroll0bar_down.bmp",
};
#undef KELVANOR_UI

constexpr float kQuestWidth = 280.0F;
constexpr float kQuestHeight = 200.0F;
constexpr float kQuestTitleHeight = 17.0F;
constexpr float kQuestTabHeight = 31.333334F;
constexpr float kQuestListHeight = 159.0F;
constexpr float kQuestRowHeight = 36.0F;
constexpr std::array<std::string_view, 3> kQuestTabLabels = {"Ativas", "Inativas", "Todas"};

}  // namespace

namespace quest_window {

void fill(ui_core::UiFrame& frame, float x, float y, float w, float h,
          const ui_core::Color& color) {
  chrome::push_quad(frame, x, y, w, h, color);
}

void textured(ui_core::UiFrame& frame, float x, float y, float w, float h, std::string_view path) {
  chrome::draw_textured_quad(frame, x, y, w, h, path);
}

std::string fallback_title(std::uint32_t quest_id) { return fmt::format("Missão {}", quest_id); }

}  // namespace quest_window

std::span<const std::string_view> QuestWindow::grf_texture_paths() { return kQuestWindowPaths; }

std::vector<GameEvent> QuestWindow::build(ui_core::UiFrame& frame, const WindowData& data) {
  std::vector<GameEvent> out;
  if (!open) return out;
  const auto& log = data.quests;
  if (selected && log.get(*selected) == nullptr) selected.reset();
  active_change.reset();
  const chrome::TexturesFlagScope look(frame, has_textures);

  const ui_core::Rect rect =
      frame.window_at(kId, kQuestWidth, kQuestHeight, kQuestTitleHeight, 0, 120);
  (void)frame.interact(kId, rect);
  const float x = rect.x;
  const float y = rect.y;
  chrome::draw_titlebar(frame, x, y, kQuestWidth, kQuestTitleHeight, has_textures);
  frame.text(x + 16, y + 14, "Lista de missões", quest_window::kText);
  if (chrome::title_box(frame, kClose, {x + 266, y + 3, 11, 11}, has_textures, kQuestCloseOn,
                        kQuestCloseOff, U'x')) {
    open = false;
    return out;
  }

  // The tab strip.
  const float strip_top = y + kQuestTitleHeight;
  if (has_textures) {
    quest_window::textured(frame, x, strip_top, 20, 94, kQuestTabImages.at(std::min<int>(tab, 2)));
  } else {
    quest_window::fill(frame, x, strip_top, 20, 94, quest_window::kTabStrip);
  }
  for (std::uint8_t k = 0; k < 3; ++k) {
    const float t = strip_top + kQuestTabHeight * static_cast<float>(k);
    if (!has_textures) {
      quest_window::fill(frame, x + 1, t + 1, 18, kQuestTabHeight - 2,
                         k == tab ? quest_window::kListBackground : quest_window::kPlaceholder);
      chrome::tab_label(frame, {x + 2, t + 1, 17, kQuestTabHeight - 2}, t + kQuestTabHeight / 2 + 4,
                        kQuestTabLabels.at(k), quest_window::kText);
    }
    const auto hit = frame.interact(kFirstTab + k, {x, t, 20, kQuestTabHeight});
    if (hit.hovered) frame.pointer_on_control = true;
    if (hit.clicked && k != tab) {
      tab = k;
      first_row = 0;
    }
  }

  // The list.
  const float list_x = x + 20;
  const float list_y = strip_top;
  quest_window::fill(frame, list_x, list_y, 260, kQuestListHeight, quest_window::kListBackground);
  std::vector<const ::kelvanor::game::Quest*> shown;
  for (const auto& quest : log.quests()) {
    if (tab == 2 || (tab == 0) == quest.active) shown.push_back(&quest);
  }
  float row_width = 260;
  if (shown.size() > kVisibleRows) {
    first_row = helper::scrollbar::scrollbar(frame, {kScrollUp, kScrollDown, kScrollThumb},
                                             first_row, kVisibleRows, shown.size() - kVisibleRows,
                                             {list_x, list_y, 260, kQuestListHeight}, x + 267,
                                             list_y, kQuestListHeight);
    row_width = 247;
  } else {
    first_row = 0;
  }
  const auto& display = data.tables.quests;
  const bool display_loaded = !display.quests.empty();
  for (std::size_t i = 0; i < kVisibleRows && first_row + i < shown.size(); ++i) {
    const auto& quest = *shown[first_row + i];
    const float r = list_y + kQuestRowHeight * static_cast<float>(i);
    if (selected == quest.quest_id) {
      quest_window::fill(frame, list_x, r, row_width, kQuestRowHeight, quest_window::kSelectedRow);
    }
    quest_window::fill(frame, list_x, r + 35, row_width, 1, quest_window::kSeparator);
    const std::string icon = display_loaded ? display.icon_texture(quest.quest_id) : std::string();
    if (display_loaded && has_textures && !icon.empty()) {
      quest_window::textured(frame, x + 24, r + 6, 24, 24, icon);
    } else {
      quest_window::fill(frame, x + 24, r + 6, 24, 24, quest_window::kPlaceholder);
    }
    frame.text(x + 54, r + 22,
               display_loaded ? display.title(quest.quest_id)
                              : quest_window::fallback_title(quest.quest_id),
               quest_window::kText);
    const auto hit = frame.interact(kFirstRow + static_cast<ui_core::WidgetId>(i),
                                    {list_x, r, row_width, kQuestRowHeight});
    if (hit.hovered) frame.pointer_on_control = true;
    if (hit.clicked) selected = quest.quest_id;
    if (hit.right_clicked) {
      selected = quest.quest_id;
      active_change = {quest.quest_id, quest.active ? std::uint8_t{0} : std::uint8_t{1}};
    }
  }
  quest_window::fill(frame, list_x, list_y, 1, kQuestListHeight, quest_window::kSeparator);

  chrome::draw_footer(frame, x, y + 176, kQuestWidth, 24, has_textures);
  if (frame
          .button(kView, {x + 6, y + 178, 42, 20}, kQuestViewFaces[0], kQuestViewFaces[1],
                  kQuestViewFaces[2], "Ver")
          .clicked &&
      selected) {
    out.push_back(GameEvent::make(events::OpenQuestDetail{*selected}));
  }
  if (frame
          .button(kCloseButton, {x + 232, y + 178, 42, 20}, kQuestCloseFaces[0],
                  kQuestCloseFaces[1], kQuestCloseFaces[2], "Fechar")
          .clicked) {
    open = false;
  } else if (active_change) {
    const auto [id, active] = *std::exchange(active_change, std::nullopt);
    out.push_back(GameEvent::make(events::SetQuestActive{id, active}));
  }
  return out;
}

}  // namespace kelvanor::ui_component::game
