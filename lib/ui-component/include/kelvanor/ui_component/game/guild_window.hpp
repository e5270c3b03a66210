// The guild window. This form holds the open flag and the page and scroll
// position that opening it resets; the tabs join it with the window itself.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::game {

class GuildWindow {
 public:
  // Back to the first page, scrolled to the top.
  void reset_view() {
    page = 0;
    scroll = 0.0F;
  }

  bool open = false;
  std::uint8_t page = 0;
  float scroll = 0.0F;
  // The member heads the client core draws among the window's calls: per
  // member id the screen point of its head, inserted where the frame's
  // window calls numbered `preview_index` when the window drew.
  bool member_heads = false;
  std::vector<std::pair<std::uint32_t, std::array<float, 2>>> heads;
  std::optional<std::size_t> preview_index;
};

}  // namespace kelvanor::ui_component::game
