// The pieces of the client's frame that need no window: the frame clock
// (elapsed time, the smoothed frames per second and the capped step), the
// debug lines of the in-game screen and where each is drawn, and the
// per-frame records that the frame's steps hand one another.
//
// Threads: main thread only.
// Failure: nothing here fails.
#pragma once

#include <kelvanor/game/cursor.hpp>
#include <kelvanor/game/event.hpp>
#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/ui_core/draw_data.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvanor::client_core {

// The longest step the simulation takes in one frame, in seconds.
inline constexpr float kMaxFrameStep = 0.1F;

struct FrameStep {
  float raw = 0.0F;  // seconds since the last frame, never negative
  float dt = 0.0F;   // `raw` capped at `kMaxFrameStep`
};

// Measures the frame that ends at `now` from `last_frame` (which becomes
// `now`) and smooths `fps`: the first frame with a positive step sets it to
// 1 / step, later ones blend a tenth of 1 / step into it.
FrameStep advance_frame_clock(std::chrono::steady_clock::time_point& last_frame,
                              std::chrono::steady_clock::time_point now, float& fps);

// What the ping lines read of the session's server clock.
struct PingReading {
  bool known = false;       // the server clock has been synchronised
  bool compensate = false;  // the latency compensation of the last sync
  std::uint32_t server_tick = 0;
  std::uint32_t local_ms_at_sync = 0;
  std::uint32_t last_rtt_ms = 0;
  float avg_rtt_ms = 0.0F;
};

// The debug lines in drawing order: "fps: …" with the fps overlay on, then
// the four network-timing lines with the ping overlay on. `local_ms` is the
// whole milliseconds since the client started.
[[nodiscard]] std::vector<std::string> debug_lines(bool fps_overlay, float fps, bool ping_overlay,
                                                   const PingReading& ping, std::uint32_t local_ms);

struct DebugLinePlace {
  float x = 0.0F;  // left end of the line, logical pixels
  float y = 0.0F;  // baseline
};

// Line `index` of the debug lines, `width` wide, right-aligned to end 140
// pixels left of the screen's right edge (at 0 at the least).
[[nodiscard]] DebugLinePlace debug_line_place(std::size_t index, float width,
                                              float logical_screen_width);

// One quad of a sprite drawn in screen space (the mouse cursor, the target
// cursors): its vertices in screen pixels, indices and the image of the
// sprite's textures it shows.
struct SpriteQuad {
  std::vector<renderer::SpriteVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::size_t texture_index = 0;
};

using RenderEntry = game::cursor::RenderEntry;

// What the current screen's interface produced this frame.
struct ScreenUi {
  std::vector<game::event::GameEvent> intents;
  std::vector<ui_core::UiDrawCall> draw_calls;
  std::vector<ui_core::UiDrawCall> top_calls;
  bool pointer_over_ui = false;  // the pointer is over interface content
  bool pointer_taken = false;    // the interface took a mouse press
  // Where the interface takes the pointer, as drawn (`ui_core::on_interface`).
  std::vector<ui_core::Rect> pointer_rects;
};

}  // namespace kelvanor::client_core
