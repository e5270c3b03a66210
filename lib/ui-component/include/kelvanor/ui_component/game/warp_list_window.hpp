// The list of warp destinations a skill offers: a small centred box that
// cannot be dragged, one row per map, OK and Cancel. The choice or the
// refusal goes back with the skill id as an intent; Up, Down and Enter work
// without the pointer. While open it claims the whole screen for the
// pointer (id 4603).
//
// Threads: main thread only. Failure: nothing fails; without a skill
// (0xFFFF) or with a selection outside the list it closes without an
// intent.
#pragma once

#include <kelvanor/game/event.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::game {

namespace warp_list_id {
inline constexpr ui_core::WidgetId kWindow = 4600;
inline constexpr ui_core::WidgetId kOk = 4601;
inline constexpr ui_core::WidgetId kCancel = 4602;
inline constexpr ui_core::WidgetId kScreenClaim = 4603;
inline constexpr ui_core::WidgetId kFirstRow = 4610;  // + destination index
}  // namespace warp_list_id

class WarpListWindow final : public Window {
 public:
  struct Destination {
    std::string map_name;      // as received; what is sent back
    std::string display_name;  // `display_name(map_name)`
  };

  // The message box, then OK and Cancel (normal, hovered, pressed).
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  static constexpr bool kTextureSizeStep = true;

  [[nodiscard]] bool has_grf_textures() const override { return has_textures; }
  void set_has_grf_textures(bool loaded) override { has_textures = loaded; }
  // The button size from "btn_ok.bmp" when found.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup) override;

  // A map name as shown: a name longer than 3 bytes loses a final ".gat",
  // ".rsw" or ".gnd" (lower case only); any other stays whole.
  [[nodiscard]] static std::string display_name(std::string_view name);

  // Offers the destinations of the skill, the first one selected; opens
  // only when there is one.
  void open(std::uint16_t skill, const std::vector<std::string>& names);
  // Draws the open list and returns this frame's intents.
  [[nodiscard]] std::vector<::kelvanor::game::event::GameEvent> build(ui_core::UiFrame& frame,
                                                                      const WindowData& data);
  // Sends the selected map for the skill (nothing without one), then closes
  // and forgets the destinations.
  void confirm(std::vector<::kelvanor::game::event::GameEvent>& events);
  // Refuses the offer: "cancel" for the skill (nothing without one), then
  // closes and forgets the destinations.
  void cancel(std::vector<::kelvanor::game::event::GameEvent>& events);

  std::vector<Destination> destinations;
  std::size_t selection = 0;
  ui_core::Vec2 button_size{42.0F, 20.0F};  // of "btn_ok.bmp"
  std::uint16_t skill_id = 0xFFFF;          // none until the first `open`
  bool has_textures = false;
  bool open_ = false;
};

}  // namespace kelvanor::ui_component::game
