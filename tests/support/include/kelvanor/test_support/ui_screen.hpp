// Scripted interface frames for the tests of the toolkit and its windows:
// an 800 x 600 screen over the fake font atlas whose input goes through the
// context's own events between frames, each frame running the in-game
// calling order (stacking order, hovered window, then the build); and
// readers of the draw calls a frame made; scripted window frames that also
// give the decoded text runs and the intents the windows returned. Test-only;
// not thread-safe.
#pragma once

#include <kelvanor/ui_core/frame.hpp>

#include <kelvanor/test_support/fake_font_atlas.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kelvanor::ui_core {
// Readable failure messages.
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}
}  // namespace kelvanor::ui_core

namespace kelvanor::test_support {

using ui_core::Color;
using ui_core::Rect;
using ui_core::StateCache;
using ui_core::UiContext;
using ui_core::UiDrawCall;
using ui_core::UiFrame;
using ui_core::UiFrameOutput;
using ui_core::UiVertex;
using ui_core::WidgetId;
using ui_core::WindowPositions;
namespace event = ui_core::event;
namespace texture_ref = ui_core::texture_ref;

// The characters of a glyph call as the fake atlas lays them out: the low
// byte of each quad's character (so ASCII reads back as itself; spaces have
// no quad).
inline std::string glyph_text(const UiDrawCall& call) {
  std::string out;
  for (std::size_t i = 0; i < call.vertices.size(); i += 4) {
    const UiVertex& v = call.vertices[i];
    const auto column = static_cast<int>(v.tex_coord[0] * 16.0F + 0.5F);
    const auto row = static_cast<int>(v.tex_coord[1] * 16.0F + 0.5F);
    out.push_back(static_cast<char>(row * 16 + column));
  }
  return out;
}

inline bool is_text(const UiDrawCall& call) {
  return std::holds_alternative<texture_ref::FontAtlas>(call.texture);
}

// The text runs of a draw list in drawing order, read back as `glyph_text`.
inline std::vector<std::string> text_runs(const std::vector<UiDrawCall>& calls) {
  std::vector<std::string> runs;
  for (const UiDrawCall& call : calls) {
    if (is_text(call)) runs.push_back(glyph_text(call));
  }
  return runs;
}

// A text run where it was drawn: its characters (as `glyph_text`, so
// without spaces), the pen on the baseline where its first glyph stands
// (with the fake atlas's default glyph offset) and its colour.
struct PlacedText {
  std::string text;
  float x = 0.0F;
  float y = 0.0F;
  Color color{};
};

inline std::vector<PlacedText> placed_texts(const std::vector<UiDrawCall>& calls) {
  const FakeFontAtlas font;
  std::vector<PlacedText> out;
  for (const UiDrawCall& call : calls) {
    if (!is_text(call) || call.vertices.empty()) continue;
    const UiVertex& first = call.vertices.front();
    out.push_back({glyph_text(call),
                   first.position[0] - font.offset_x,
                   first.position[1] - font.offset_y,
                   {first.color[0], first.color[1], first.color[2], first.color[3]}});
  }
  return out;
}

// The text runs whose baseline is at `y`, left to right.
inline std::vector<PlacedText> runs_at(const std::vector<UiDrawCall>& calls, float y) {
  std::vector<PlacedText> out;
  for (auto& run : placed_texts(calls)) {
    if (run.y == y) out.push_back(run);
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
  return out;
}

// The first run reading `text` (spaces left out), or none.
inline std::optional<PlacedText> find_text(const std::vector<UiDrawCall>& calls,
                                           std::string_view text) {
  std::string wanted;
  for (const char c : text) {
    if (c != ' ') wanted.push_back(c);
  }
  for (auto& run : placed_texts(calls)) {
    if (run.text == wanted) return run;
  }
  return std::nullopt;
}

// One scripted frame of windows: the frame's draw lists, their text runs,
// and the intents the windows returned, in building order.
template <class Events>
struct WindowFrame {
  UiFrameOutput output;
  std::vector<std::string> texts;          // of the main list
  std::vector<std::string> overlay_texts;  // tooltips and drags
  Events events;

  [[nodiscard]] const std::vector<UiDrawCall>& calls() const { return output.draw_calls; }
  [[nodiscard]] bool shows(std::string_view text) const {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
};

struct Screen {
  FakeFontAtlas font;
  StateCache cache;
  WindowPositions saved;
  UiContext ctx{800, 600};
  float time = 1.5F;
  bool textures_loaded = false;

  UiFrameOutput frame(const std::function<void(UiFrame&)>& build, bool ordered = true,
                      std::optional<WidgetId> forced_focus = std::nullopt) {
    UiFrame f(ctx, font, cache, time, textures_loaded, forced_focus, saved);
    if (ordered) {
      const auto order = f.get_z_order();
      f.compute_hovered_window(order);
    }
    build(f);
    auto out = std::move(f).finish();
    ctx.end_frame();
    return out;
  }
  // One frame building the in-game windows in order with the same window
  // data, as the in-game assembly does; their intents are appended in
  // building order. As there, the dragged item's icon comes last, which
  // also turns a press on an item into a drag once the pointer moves.
  template <class Data, class First, class... Rest>
  auto windows_frame(const Data& data, First& first, Rest&... rest) {
    using Events = decltype(first.build(std::declval<UiFrame&>(), data));
    WindowFrame<Events> result;
    result.output = frame([&](UiFrame& f) {
      const auto build_one = [&](auto& window) {
        auto events = window.build(f, data);
        for (auto& e : events) result.events.push_back(std::move(e));
      };
      build_one(first);
      (build_one(rest), ...);
      (void)f.draw_drag_icon();
    });
    result.texts = text_runs(result.output.draw_calls);
    result.overlay_texts = text_runs(result.output.overlay_calls);
    return result;
  }

  // Where window `id` was placed in the last frame; none when it was not.
  [[nodiscard]] std::optional<Rect> window_rect(WidgetId id) const {
    const auto* rects = cache.get<ui_core::WindowRects>(ui_core::state_id::kWindowRects);
    if (rects == nullptr) return std::nullopt;
    const auto it = rects->rects.find(id);
    if (it == rects->rects.end()) return std::nullopt;
    return it->second;
  }
  // The stacking order, bottom first.
  [[nodiscard]] std::vector<WidgetId> stacking() const {
    std::vector<WidgetId> ids;
    if (const auto* order = cache.get<ui_core::ZOrder>(ui_core::state_id::kZOrder)) {
      for (const auto& [id, layer] : order->entries) ids.push_back(id);
    }
    return ids;
  }

  // A left click at (x, y) after a frame that places the windows; `frame`
  // runs one frame and gives what the test reads of it. What the frame that
  // saw the press gave.
  template <class Frame>
  auto click_at(float x, float y, const Frame& frame) {
    (void)frame();
    pointer(x, y);
    press();
    auto out = frame();
    release();
    return out;
  }

  void pointer(float x, float y) { ctx.handle_event(event::PointerMoved{x, y}); }
  void press() { ctx.handle_event(event::MouseButton{event::PointerButton::Left, true}); }
  void release() { ctx.handle_event(event::MouseButton{event::PointerButton::Left, false}); }
  // A left press that the client gives to the world, as it does when the
  // interface did not have the pointer in the last frame.
  void world_press() {
    press();
    ctx.give_press_to_world();
  }
  void right_press() { ctx.handle_event(event::MouseButton{event::PointerButton::Right, true}); }
  void type(std::string_view text) {
    ctx.handle_event(event::Key{std::nullopt, event::CharacterKey{std::string(text)},
                                std::string(text), true, false});
  }
  void key(event::NamedKey named) {
    ctx.handle_event(event::Key{std::nullopt, named, std::nullopt, true, false});
  }
};

// A drag of `kind` carrying `value` from another window: pressed 20 pixels
// left of (x, y), moved there and released; `build` builds the windows of
// each of the two frames. The windows' next frame sees the drop.
template <class Build>
void drop_at(Screen& s, float x, float y, std::uint32_t kind, std::uint64_t value,
             const Build& build) {
  const auto drag_frame = [&](bool start) {
    s.frame([&](UiFrame& f) {
      build(f);
      if (start) f.drag_source(kind, value, "", 24, 24);
      (void)f.draw_drag_icon();
    });
  };
  s.pointer(x - 20, y);
  s.press();
  drag_frame(true);
  s.pointer(x, y);
  drag_frame(false);
  s.release();
}

// Two clicks at (x, y) before the next frame: that frame sees a double
// click.
inline void double_click_at(Screen& s, float x, float y) {
  s.pointer(x, y);
  s.press();
  s.release();
  s.press();
  s.release();
}

// The main draw calls of one frame on a fresh screen with the pointer at
// (x, y).
inline std::vector<UiDrawCall> drawn(const std::function<void(UiFrame&)>& build, float x = -100,
                                     float y = -100) {
  Screen s;
  s.pointer(x, y);
  return s.frame(build).draw_calls;
}

// The bounding box of a draw call's vertices.
inline Rect bounds(const UiDrawCall& call) {
  float x0 = call.vertices.at(0).position[0];
  float y0 = call.vertices.at(0).position[1];
  float x1 = x0;
  float y1 = y0;
  for (const UiVertex& v : call.vertices) {
    x0 = std::min(x0, v.position[0]);
    y0 = std::min(y0, v.position[1]);
    x1 = std::max(x1, v.position[0]);
    y1 = std::max(y1, v.position[1]);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

inline Color color_of(const UiVertex& v) {
  return {v.color[0], v.color[1], v.color[2], v.color[3]};
}

// The colour of a call's topmost vertex (the first one when several are).
inline Color top_color(const UiDrawCall& call) {
  const auto top = std::min_element(
      call.vertices.begin(), call.vertices.end(),
      [](const UiVertex& a, const UiVertex& b) { return a.position[1] < b.position[1]; });
  return color_of(*top);
}

inline void expect_color(const Color& got, const Color& want) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << "channel " << i;
}

// One connected shape of a call (triangles sharing vertices: a fan, a
// quad): its bounds and the colour of its topmost vertex.
struct Shape {
  Rect bounds;
  Color top;
};

// The shapes of the calls in drawing order, whether each was drawn by a
// call of its own or several share one call.
inline std::vector<Shape> shapes(const std::vector<UiDrawCall>& calls) {
  std::vector<Shape> out;
  for (const UiDrawCall& call : calls) {
    // Union-find over the vertices: each triangle joins its three corners.
    std::vector<std::size_t> parent(call.vertices.size());
    for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = i;
    const auto root = [&](std::size_t v) {
      while (parent[v] != v) v = parent[v] = parent[parent[v]];
      return v;
    };
    for (std::size_t t = 0; t + 2 < call.indices.size(); t += 3) {
      const std::size_t a = root(call.indices[t]);
      parent[root(call.indices[t + 1])] = a;
      parent[root(call.indices[t + 2])] = a;
    }
    // Shapes in the order of their first vertex.
    std::map<std::size_t, UiDrawCall> parts;
    std::vector<std::size_t> order;
    for (std::size_t v = 0; v < call.vertices.size(); ++v) {
      const std::size_t r = root(v);
      if (parts.find(r) == parts.end()) order.push_back(r);
      parts[r].vertices.push_back(call.vertices[v]);
    }
    for (const std::size_t r : order) out.push_back({bounds(parts[r]), top_color(parts[r])});
  }
  return out;
}

inline bool is_white(const UiDrawCall& call) {
  return std::holds_alternative<texture_ref::White>(call.texture);
}
// The image path of a call, or "" for another texture.
inline std::string image_of(const UiDrawCall& call) {
  const auto* path = std::get_if<texture_ref::Path>(&call.texture);
  return path ? path->path : std::string();
}

// How many quads the calls drawing the image `path` hold.
inline std::size_t image_quads(const std::vector<UiDrawCall>& calls, std::string_view path) {
  std::size_t quads = 0;
  for (const UiDrawCall& call : calls) {
    if (image_of(call) == path) quads += call.vertices.size() / 4;
  }
  return quads;
}

// The border rectangle of the drawn button whose caption reads `caption`
// (its three shapes come just before the caption).
inline std::optional<Rect> captioned_button(const std::vector<UiDrawCall>& calls,
                                            const std::string& caption) {
  for (std::size_t i = 3; i < calls.size(); ++i) {
    if (is_text(calls[i]) && glyph_text(calls[i]) == caption) return bounds(calls[i - 3]);
  }
  return std::nullopt;
}

// A texture size lookup over a table.
inline ui_core::TextureSizeLookup size_lookup(std::map<std::string, ui_core::TextureSize> sizes) {
  return
      [sizes = std::move(sizes)](const std::string& path) -> std::optional<ui_core::TextureSize> {
        const auto it = sizes.find(path);
        if (it == sizes.end()) return std::nullopt;
        return it->second;
      };
}

}  // namespace kelvanor::test_support
