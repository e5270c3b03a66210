#include <kelvanor/game/emotion.hpp>
#include <kelvanor/ui_component/game/hotkey_config_window.hpp>
#include <kelvanor/ui_component/helper/window_chrome.hpp>

#include "game/window_place.hpp"

#include <fmt/format.h>

#include <array>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;
namespace chrome = helper::window_chrome;
namespace keybinding = ::kelvanor::game::keybinding;
using hotkey_config_window::EmotionRow;
using hotkey_config_window::Row;
using hotkey_config_window::RowTarget;
using keybinding::HotkeyAction;
using keybinding::KeyChord;

#define KELVANOR_UI "data/texture/유저인터페이스/"
constexpr std::string_view kKeysCloseOff = KELVANOR_UI "basic_interface/sys_close_off.bmp";
constexpr std::string_view kKeysCloseOn = KELVANOR_UI "basic_interface/sys_close_on.bmp";
constexpr std::array<std::string_view, 3> kKeysOk = {
    KELVANOR_UI "btn_ok.bmp", KELVANOR_UI "btn_ok_a.bmp", KELVANOR_UI "btn_ok_b.bmp"};
constexpr std::array<std::string_view, 3> kKeysCancel = {
    KELVANOR_UI "btn_cancel.bmp", KELVANOR_UI "btn_cancel_a.bmp", KELVANOR_UI "btn_cancel_b.bmp"};
constexpr std::array<std::string_view, 3> kKeysReset = {
    KELVANOR_UI "btn_reset.bmp", KELVANOR_UI "btn_reset_a.bmp", KELVANOR_UI "btn_reset_b.bmp"};
constexpr std::array<std::string_view, 14> kHotkeyConfigWindowPaths = {
    KELVANOR_UI "basic_interface/titlebar_mid.bmp",
    KELVANOR_UI "basic_interface/sys_base_off.bmp",
    KELVANOR_UI "basic_interface/sys_base_on.bmp",
    kKeysCloseOff,
    kKeysCloseOn,
    kKeysOk[0],
    kKeysOk[1],
    kKeysOk[2],
    kKeysCancel[0],
    kKeysCancel[1],
    kKeysCancel[2],
    kKeysReset[0],
    kKeysReset[1],
    kKeysReset[2],
};
#undef KELVANOR_UI

constexpr float kKeysWidth = 380.0F;
constexpr float kKeysHeight = 451.0F;
constexpr float kKeysTitleHeight = 17.0F;
constexpr float kKeysFooterTop = 421.0F;
constexpr float kKeysFooterHeight = 30.0F;
constexpr ui_core::Color kKeysText = {0.0F, 0.0F, 0.0F, 1.0F};
constexpr ui_core::Color kKeysLight = {1.0F, 1.0F, 0.87F, 1.0F};
constexpr ui_core::Color kKeysGreyTab = {0.72F, 0.72F, 0.72F, 1.0F};
constexpr ui_core::Color kKeysCellEdge = {0.55F, 0.55F, 0.6F, 1.0F};
constexpr ui_core::Color kKeysCapturing = {0.78F, 0.86F, 1.0F, 1.0F};
constexpr ui_core::Color kKeysMessage = {0.75F, 0.15F, 0.15F, 1.0F};

}  // namespace

namespace hotkey_config_window {

std::string emote_label(std::uint8_t emotion) {
  for (const auto& entry : ::kelvanor::game::emotion::emotion_table()) {
    if (entry.emotion == emotion) return fmt::format("/{}", entry.command);
  }
  return fmt::format("emoção {}", emotion);
}

std::string_view action_label(HotkeyAction action) { return action.label(); }

}  // namespace hotkey_config_window

std::span<const std::string_view> HotkeyConfigWindow::grf_texture_paths() {
  return kHotkeyConfigWindowPaths;
}

void HotkeyConfigWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, kKeysOk[0], ok_button_size);
  read_size(lookup, kKeysReset[0], reset_button_size);
}

void HotkeyConfigWindow::set_bindings(const keybinding::KeyBindings& keys,
                                      const keybinding::EmotionKeys& emotions) {
  bindings = keys;
  emotion_bindings = emotions;
  page = 0;
  capturing.reset();
  message.reset();
}

void HotkeyConfigWindow::toggle() {
  if (open) {
    close();
  } else {
    open = true;
  }
}

void HotkeyConfigWindow::close() {
  open = false;
  capturing.reset();
  message.reset();
}

void HotkeyConfigWindow::capture_key(KeyChord chord) {
  if (!capturing) return;
  if (const auto* action = std::get_if<HotkeyAction>(&*capturing)) {
    if (chord.is_reserved()) {
      message = "Tecla reservada";
      return;
    }
    if (const auto other = bindings.conflict(chord, *action)) {
      message = fmt::format("Já atribuída a {}", hotkey_config_window::action_label(*other));
      return;
    }
    bindings.set(*action, std::move(chord));
  } else {
    const std::uint8_t emotion = std::get<EmotionRow>(*capturing).emotion;
    if (chord.is_reserved_trigger()) {
      message = "Tecla reservada";
      return;
    }
    if (const auto other = emotion_bindings.conflict(chord, emotion)) {
      message = fmt::format("Já atribuída a {}", hotkey_config_window::emote_label(*other));
      return;
    }
    emotion_bindings.set(emotion, std::move(chord));
  }
  capturing.reset();
  message.reset();
}

std::optional<std::pair<keybinding::KeyBindings, keybinding::EmotionKeys>>
HotkeyConfigWindow::take_dirty_bindings() {
  if (!dirty) return std::nullopt;
  dirty = false;
  return std::pair{bindings, emotion_bindings};
}

std::vector<Row> HotkeyConfigWindow::rows() const {
  std::vector<Row> out;
  const auto copy = [](const KeyChord* chord) {
    return chord != nullptr ? std::optional<KeyChord>(*chord) : std::nullopt;
  };
  if (tab == kEmotionTabIndex) {
    for (const auto& entry : ::kelvanor::game::emotion::emotion_table()) {
      out.push_back({hotkey_config_window::emote_label(entry.emotion),
                     copy(emotion_bindings.get(entry.emotion)), EmotionRow{entry.emotion}});
    }
  } else {
    for (std::size_t i = 0; i < HotkeyAction::kCount; ++i) {
      const HotkeyAction action(static_cast<HotkeyAction::Member>(i));
      out.push_back({std::string(action.label()), copy(bindings.get(action)), action});
    }
  }
  return out;
}

std::size_t HotkeyConfigWindow::page_count() const {
  const std::size_t count = tab == kEmotionTabIndex
                                ? ::kelvanor::game::emotion::emotion_table().size()
                                : HotkeyAction::kCount;
  const std::size_t pages =
      (count + hotkey_config_window::kRowsPerPage - 1) / hotkey_config_window::kRowsPerPage;
  return pages == 0 ? 1 : pages;
}

std::vector<events::GameEvent> HotkeyConfigWindow::build(ui_core::UiFrame& frame,
                                                         const WindowData& /*data*/) {
  if (!open) return {};
  const chrome::TexturesFlagScope look(frame, has_textures);
  const ui_core::Rect rect =
      place_centred_window(frame, kId, kKeysWidth, kKeysHeight, kKeysTitleHeight);
  const float x = rect.x;
  const float y = rect.y;
  chrome::draw_container(frame, x, y + kKeysTitleHeight, kKeysWidth,
                         kKeysFooterTop - kKeysTitleHeight, has_textures);
  chrome::draw_titlebar(frame, x, y, kKeysWidth, kKeysTitleHeight, has_textures);
  frame.text(x + 16, y + 14, "Configuração de atalhos", kKeysText);
  if (chrome::title_box(frame, kClose, {x + 366, y + 3, 11, 11}, has_textures, kKeysCloseOn,
                        kKeysCloseOff, U'x')) {
    close();
    return {};
  }

  // Tabs.
  const auto tab_button = [&](ui_core::WidgetId id, std::uint8_t index, float tx,
                              std::string_view caption) {
    const ui_core::Rect r{x + tx, y + 17, 190, 20};
    const auto hit = frame.interact(id, r);
    if (hit.hovered) frame.pointer_on_control = true;
    chrome::push_quad(frame, r.x, r.y, r.width, r.height, tab == index ? kKeysLight : kKeysGreyTab);
    frame.text(r.x + 10, y + 31, caption, kKeysText);
    if (hit.clicked && tab != index) {
      tab = index;
      page = 0;
      capturing.reset();
      message.reset();
    }
  };
  tab_button(kInterfaceTab, kInterfaceTabIndex, 0, "Interface");
  tab_button(kEmotionTab, kEmotionTabIndex, 190, "Emoções");

  // Rows of the page, in two columns.
  const auto all = rows();
  const std::size_t pages = page_count();
  if (page >= pages) page = 0;
  const std::size_t first = page * hotkey_config_window::kRowsPerPage;
  const std::size_t count =
      std::min(hotkey_config_window::kRowsPerPage, all.size() - std::min(first, all.size()));
  const std::size_t left = (count + 1) / 2;
  for (std::size_t k = 0; k < count; ++k) {
    const Row& row = all[first + k];
    const bool right = k >= left;
    const float cx = x + (right ? 190.0F : 8.0F);
    const float top = y + 45 + 20.0F * static_cast<float>(right ? k - left : k);
    frame.text(cx, top + 12, row.label, kKeysText);
    const ui_core::Rect cell{cx + 100, top, 82, 16};
    const auto hit = frame.interact(kCell0 + static_cast<ui_core::WidgetId>(k), cell);
    if (hit.hovered) frame.pointer_on_control = true;
    const bool captured = capturing && *capturing == row.target;
    chrome::push_quad(frame, cell.x, cell.y, cell.width, cell.height, kKeysCellEdge);
    chrome::push_quad(frame, cell.x + 1, cell.y + 1, 80, 14,
                      captured ? kKeysCapturing : kKeysLight);
    const std::string shown = captured    ? std::string("...")
                              : row.chord ? row.chord->display()
                                          : std::string("não definido");
    frame.text(cell.x + 4, top + 12, shown, kKeysText);
    if (hit.clicked) {
      capturing = row.target;
      message.reset();
    }
  }

  // Page controls.
  if (pages >= 2) {
    frame.text(x + 296, y + 31, fmt::format("{} / {}", page + 1, pages), kKeysText);
    const bool back = frame.text_button(kPageBack, {x + 340, y + 19, 16, 15}, "<").clicked;
    const bool forward = frame.text_button(kPageForward, {x + 360, y + 19, 16, 15}, ">").clicked;
    const std::size_t before = page;
    if (back && page > 0) --page;
    if (forward && page + 1 < pages) ++page;
    if (page != before) {
      capturing.reset();
      message.reset();
    }
  }

  if (message) frame.text(x + 8, y + 417, *message, kKeysMessage);

  // Footer.
  const float footer_y = y + kKeysFooterTop;
  chrome::draw_footer(frame, x, footer_y, kKeysWidth, kKeysFooterHeight, has_textures);
  const auto [rw, rh] = reset_button_size;
  if (frame
          .button(kReset, {x + 8, footer_y + (kKeysFooterHeight - rh) / 2, rw, rh}, kKeysReset[0],
                  kKeysReset[1], kKeysReset[2], "restaurar")
          .clicked) {
    if (tab == kEmotionTabIndex) {
      emotion_bindings = {};
    } else {
      bindings = keybinding::KeyBindings::defaults();
    }
    capturing.reset();
    message.reset();
  }
  const auto [bw, bh] = ok_button_size;
  const float by = footer_y + (kKeysFooterHeight - bh) / 2;
  const float shut_x = x + kKeysWidth - 8 - bw;
  const float cancel_x = shut_x - 4 - bw;
  const float ok_x = cancel_x - 4 - bw;
  const bool shut = frame.text_button(kShut, {shut_x, by, bw, bh}, "fechar").clicked;
  const bool cancel = frame
                          .button(kCancel, {cancel_x, by, bw, bh}, kKeysCancel[0], kKeysCancel[1],
                                  kKeysCancel[2], "cancelar")
                          .clicked;
  const bool ok =
      frame.button(kOk, {ok_x, by, bw, bh}, kKeysOk[0], kKeysOk[1], kKeysOk[2], "ok").clicked;
  if (ok) {
    dirty = true;
    close();
  } else if (shut || cancel) {
    close();
  }
  return {};
}

}  // namespace kelvanor::ui_component::game
