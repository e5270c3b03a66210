// The NPC shop window. This form holds whether it is open, which the mouse
// handling reads (a click into the world is ignored while shopping), and
// whether it buys or sells, which its closing tells the server. It lists
// the archive bitmaps it draws with and keeps their look flag, and its
// amount prompt, which Escape closes before the shop.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/game/npc_shop.hpp>
#include <kelvanor/ui_component/game/input_dialog.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

enum class NpcShopMode : std::uint8_t { Buy = 0, Sell = 1, None = 2 };

// The open amount prompt: `index` is a basket position when `from_basket`
// (the amount is taken out), else a row of the shown list (it is added).
struct NpcShopQuantityPrompt {
  bool from_basket = false;
  std::size_t index = 0;
  InputDialog dialog;
};

class NpcShopWindow final : public Window {
 public:
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }

  // Draws nothing yet and asks for nothing; while it draws nothing it takes
  // no input either.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame,
                                                                      const WindowData& data) {
    (void)frame;
    (void)data;
    return {};
  }
  // Declares the shop's modal ids (input only for the shop while it is
  // present). None while the shop draws nothing: a modal set with nothing
  // on screen would lock the game screen.
  void setup_modal(ui_core::UiFrame& frame) { (void)frame; }
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;

  ui_core::Vec2 button_size{42.0F, 20.0F};  // of "btn_ok.bmp"
  bool has_textures = false;

  void open() { open_ = true; }
  // Closes the window and drops its prompt; the mode stays until the next
  // list arrives.
  void close() {
    open_ = false;
    quantity_prompt.reset();
  }
  [[nodiscard]] bool is_open() const { return open_; }
  // Escape on the open shop: closes the amount prompt when one is open (no
  // intent), else asks to close the shop.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> on_escape();

  NpcShopMode mode = NpcShopMode::None;
  // The shop's rows and the basket.
  ::kelvanor::game::NpcShopData data;
  std::optional<NpcShopQuantityPrompt> quantity_prompt;

 private:
  bool open_ = false;
};

}  // namespace kelvanor::ui_component::game
