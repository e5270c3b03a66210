// The framed box behind small dialogs and boards: a nine-piece frame cut
// from the archive's "sysbox" pictures (corners at their own size, edges and
// centre stretched), or a dark texture-less box when those pictures are
// missing or the owner does not want the skinned look this frame. It writes
// into any draw-call list (the frame's, or the list of boards drawn over the
// world), so it needs no frame.
//
// Threads: main thread only.
// Failure: nothing fails; a missing corner picture keeps the texture-less
// look, a box smaller than its corners loses its middle row or column.
#pragma once

#include <kelvanor/ui_core/draw.hpp>
#include <kelvanor/ui_core/draw_data.hpp>
#include <kelvanor/ui_core/font_atlas.hpp>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::ui_component::helper {

struct DialogContainer {
  // The three corner sizes were found; false until `set_texture_sizes`
  // succeeds.
  bool has_textures = false;
  float left = 0.0F;    // width of the left column
  float right = 0.0F;   // width of the right column
  float top = 0.0F;     // height of the top row
  float bottom = 0.0F;  // height of the bottom row
  // The owner wants the skinned look; set before every draw.
  bool skinned = false;

  // The nine pieces: top row left to right, middle row, bottom row.
  [[nodiscard]] static std::span<const std::string_view> grf_texture_paths();
  // Takes the column and row sizes from the top-left, top-right and
  // bottom-left corners, in that order, stopping at the first missing one;
  // `has_textures` tells whether all three were found.
  void set_texture_sizes(const ui_core::TextureSizeLookup& lookup);
  // Appends the box over (x, y, w, h): the skinned frame, whole pixels,
  // in the tint; otherwise the dark box, untinted, at the exact position.
  void draw(std::vector<ui_core::UiDrawCall>& list, float x, float y, float w, float h,
            const ui_core::Color& tint) const;
};

namespace dialog_container {
// Appends one textured quad with its corners at the given edges.
void push_bounds(std::vector<ui_core::UiDrawCall>& list, std::string path, float left, float top,
                 float right, float bottom, const ui_core::Color& tint);
}  // namespace dialog_container

}  // namespace kelvanor::ui_component::helper
