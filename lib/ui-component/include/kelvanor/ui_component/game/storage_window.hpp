// The storage window (id 3800). This form holds its open flag and the starting values it lays out
// with, the archive bitmaps it draws with, and the start of storing or taking out an item (a
// single one at once, a stack through its amount prompt); open, it takes its place on the screen
// and draws nothing yet.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/game/character.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

// The amount prompt of a stack: kind 0 takes it out of storage, 1 stores
// it; the item's index, its amount and its name.
struct StorageAmountPrompt {
  std::uint8_t kind = 0;
  std::int16_t index = 0;
  std::int16_t amount = 0;
  std::string name;

  friend bool operator==(const StorageAmountPrompt&, const StorageAmountPrompt&) = default;
};

class StorageWindow final : public InGameWindow {
 public:
  static constexpr ui_core::WidgetId kId = 3800;

  // Its own bitmaps, then the amount prompt's.
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;
  [[nodiscard]] ui_core::Vec2 window_size() const override {
    return {280.0F, static_cast<float>(rows) * 32.0F + 44.0F};
  }
  // Closed: nothing. Open: takes its place on the screen.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(
      ui_core::UiFrame& frame, const WindowData& data) override;
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape(
      const WindowData& data) override {
    (void)data;
    return {};
  }

  // Stores the inventory item at `index`: one at once (the store request),
  // a stack through the amount prompt; nothing for a missing item or an
  // amount below 1.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> begin_deposit_body(
      const ::kelvanor::game::Character& character, std::int16_t index);
  // Takes the storage item at `index` out: the system line "Cannot withdraw:
  // inventory is full." when 100 inventory entries hold no stack it could
  // join, else one at once or a stack through the amount prompt; nothing
  // for a missing item.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> begin_withdraw(
      const ::kelvanor::game::Character& character, std::int16_t index);

  bool open = false;
  std::optional<StorageAmountPrompt> amount_prompt;
  std::size_t rows = 8;                    // visible grid rows
  ui_core::Vec2 tab_size{20.0F, 96.0F};    // of "basic_interface/tab_itm_01.bmp"
  ui_core::Vec2 close_size{42.0F, 20.0F};  // of "basic_interface/btn_close.bmp"
  bool has_textures = false;
};

}  // namespace kelvanor::ui_component::game
