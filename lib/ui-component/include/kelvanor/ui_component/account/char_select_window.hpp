// The character select screen: the account's characters in nine slots,
// three a page, with page arrows; the selected character's figures; OK to
// play, Criar for an empty slot, Excluir to delete, Voltar to go back; and
// the delete prompt that asks for the birth date, drawn over the dimmed
// window. The window draws no character sprites: the client core draws
// them after the frame where `visible_slot_views` says, between the
// window's draw calls and the prompt's (`sprite_split`).
//
// Threads: main thread only, while the frame is built or between frames.
// Failure: nothing fails; the birth date goes out as typed (the server
// judges it), an error for a closed prompt is dropped, and an id that is
// not in the list changes nothing.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/game/event_records.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/draw.hpp>
#include <kelvanor/ui_core/frame.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::account {

namespace char_select_id {
inline constexpr ui_core::WidgetId kOk = 200;
inline constexpr ui_core::WidgetId kBack = 201;
inline constexpr ui_core::WidgetId kCreate = 202;
inline constexpr ui_core::WidgetId kDelete = 203;
inline constexpr ui_core::WidgetId kPagePrevious = 204;
inline constexpr ui_core::WidgetId kPageNext = 205;
inline constexpr ui_core::WidgetId kPromptOk = 206;
inline constexpr ui_core::WidgetId kPromptCancel = 207;
inline constexpr ui_core::WidgetId kPromptField = 208;
inline constexpr ui_core::WidgetId kWindow = 210;
inline constexpr ui_core::WidgetId kFirstSlot = 220;  // position j of the page is 220 + j
}  // namespace char_select_id

// Where the client core draws the character of one occupied slot of the
// current page.
struct CharSlotView {
  std::size_t list_index = 0;  // into `characters`
  float x = 0.0F;              // the slot box's horizontal centre
  float y = 0.0F;
  bool selected = false;
  friend bool operator==(const CharSlotView&, const CharSlotView&) = default;
};

// The open delete prompt.
struct DeletePrompt {
  ui_core::TextInput input;  // the birth date: digits only, 8 bytes
  std::optional<std::string> error;
  std::uint32_t char_id = 0;
};

struct CharSelectWindow final : Window {
  // The lowest slot number among the characters is selected (0 for none).
  explicit CharSelectWindow(std::vector<::kelvanor::game::event::CharacterInfo> characters_);

  // Draws the window (and the prompt when it was open as the frame began)
  // and returns its intents.
  std::vector<::kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame);

  // The occupied positions of the current page, in order.
  [[nodiscard]] std::vector<CharSlotView> visible_slot_views() const;

  // Opens the prompt for `char_id` afresh, clearing the status line; the
  // prompt already open for that id is left as it is.
  void open_delete_dialog(std::uint32_t char_id);
  void close_delete_dialog();
  // The prompt's error line; dropped while the prompt is closed.
  void set_delete_dialog_error(std::string text);
  void set_delete_status(std::string text);
  // Removes every character with that id; the selection stays.
  void remove_character(std::uint32_t char_id);

  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  // The window reads no bitmap sizes.
  static constexpr bool kTextureSizeStep = false;
  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }

  // One flat quad, and one quad of an archive picture in white.
  static void push_color_quad(ui_core::UiFrame& frame, float x, float y, float width, float height,
                              const ui_core::Color& color);
  static void push_quad(ui_core::UiFrame& frame, float x, float y, float width, float height,
                        std::string_view path);

  // The selected slot number, `page` × 3 + `page_index`.
  [[nodiscard]] std::size_t selected_slot() const { return page * 3 + page_index; }
  // The index of the slot's character: the first in list order.
  [[nodiscard]] std::optional<std::size_t> character_in_slot(std::size_t slot) const;

  // The draw calls the frame held when the window was complete, before the
  // prompt, in the last build.
  std::optional<std::size_t> sprite_split;
  std::optional<DeletePrompt> delete_prompt;
  std::vector<::kelvanor::game::event::CharacterInfo> characters;  // in the server's order
  std::optional<std::string> status_text;
  std::size_t total_slots = 9;
  std::size_t page = 0;
  std::size_t page_index = 0;  // 0 to 2
  ui_core::Vec2 position;      // the window's top-left in the last frame
  bool has_textures = false;

 private:
  // Moves the selection by `d` slots, wrapping over `total_slots`.
  void move_selection(std::int64_t d);
};

}  // namespace kelvanor::ui_component::account
