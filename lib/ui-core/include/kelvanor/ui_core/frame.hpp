// One frame of the immediate-mode interface: `UiFrame` is built once per
// redraw over the input context, the font atlas and the state cache. Windows
// place themselves in it (saved positions, title-bar dragging, keeping on
// screen), register for stacking and hit tests, and their widgets ask it
// whether they may use the pointer (hovered window, modal set, pop-up
// blockers) and append draw calls. `finish` hands back the draw lists and the
// two pointer flags the client uses to share the mouse with the game world.
//
// Threads: main thread only; the frame borrows its context, atlas and cache
// for one redraw and owns only its lists.
// Failure: nothing fails: unknown ids get default records, missing saved
// positions fall back to the default position, windows larger than the
// screen sit at its top-left edge.
#pragma once

#include <kelvanor/ui_core/context.hpp>
#include <kelvanor/ui_core/draw_data.hpp>
#include <kelvanor/ui_core/font_atlas.hpp>
#include <kelvanor/ui_core/rect.hpp>
#include <kelvanor/ui_core/state.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kelvanor::ui_core {

// Stacking class: every `Normal` window lies below every `Above` window,
// every `Above` below every `Topmost`.
enum class WindowOrder : std::uint8_t { Normal = 0, Above = 1, Topmost = 2 };

// The window whose title bar is being dragged (cache id −6).
struct WindowDragOwner {
  std::optional<WidgetId> id;
};

// The stacking list, bottom first, and a raise to apply next frame (id −2).
// Entries are never removed: a closed window keeps its place.
struct ZOrder {
  std::vector<std::pair<WidgetId, WindowOrder>> entries;
  std::optional<WidgetId> pending_raise;
};

// Window rectangles of last frame and this frame, and the windows that
// never count as hovered (id −3).
struct WindowRects {
  std::unordered_map<WidgetId, Rect> prev_rects;
  std::unordered_map<WidgetId, Rect> rects;
  std::unordered_set<WidgetId> prev_passthrough;
  std::unordered_set<WidgetId> passthrough;
};

// Pop-up rectangles that block the pointer this frame, and those registered
// this frame for the next (id −5).
struct PopupBlockers {
  std::vector<Rect> active;
  std::vector<Rect> next;
};

// The focus carried from frame to frame (id −4); only ever set.
struct FocusState {
  std::optional<WidgetId> id;
};

struct UiFrameOutput {
  std::vector<UiDrawCall> draw_calls;
  std::vector<UiDrawCall> overlay_calls;
  bool pointer_used = false;
  bool pointer_on_control = false;
};

class UiFrame {
 public:
  // Starts a frame: focus from `forced_focus` or the cache; a title-bar drag
  // whose button is up ends here.
  UiFrame(UiContext& ctx, const FontAtlas& font, StateCache& cache, float time,
          bool textures_loaded, std::optional<WidgetId> forced_focus,
          const WindowPositions& saved_positions);
  UiFrame(const UiFrame&) = delete;
  UiFrame& operator=(const UiFrame&) = delete;

  // Ends the frame, handing over its lists and flags.
  [[nodiscard]] UiFrameOutput finish() &&;

  // A movable window: placed once (saved position, else the default), moved
  // by its title bar (the top `title_height` pixels), kept on screen.
  Rect window_at(WidgetId id, float width, float height, float title_height, float default_x,
                 float default_y);
  // `window_at` centred on the screen by default.
  Rect window(WidgetId id, float width, float height, float title_height);
  // A window fixed at (x, y): no dragging, no clamping.
  Rect window_fixed(WidgetId id, float width, float height, float x, float y);
  Rect window_centered(WidgetId id, float width, float height);
  // An account-screen window: fixed in the centre while the context's
  // `fixed_account_windows` is set, else movable from the centre.
  Rect window_account(WidgetId id, float width, float height, float title_height);

  // Makes `id` the current window with rectangle `rect`, nothing else.
  void enter_window(WidgetId id, const Rect& rect);
  // As `enter_window`; the window never counts as hovered.
  void enter_window_passthrough(WidgetId id, const Rect& rect);

  // Sets the position of a window not yet placed.
  void seed_window_position(WidgetId id, float x, float y);
  void set_window_position(WidgetId id, float x, float y);
  void cancel_window_drag(WidgetId id);
  void cancel_current_window_drag();

  // Applies last frame's raise and answers the stacking order, bottom first.
  [[nodiscard]] std::vector<WidgetId> get_z_order();
  // Adds the window when absent and raises it from the next frame.
  void bring_to_front(WidgetId id);
  void ensure_in_z_order(WidgetId id);
  // Adds the window with a class when absent; a present one keeps its class.
  void ensure_in_z_order_with(WidgetId id, WindowOrder order);
  // Rolls last frame's window rectangles and pop-ups over and finds the
  // topmost window under the pointer.
  void compute_hovered_window(std::span<const WidgetId> order);

  // Whether the widget being built may use the pointer.
  [[nodiscard]] bool pointer_available() const;
  // Whether the current window is barred from the pointer by the modal set
  // or a window above it (pop-ups aside).
  [[nodiscard]] bool is_current_window_occluded() const;
  // Every later widget of the frame may use the pointer; `rect` blocks the
  // windows under it from the next frame.
  void begin_popup_layer(const Rect& rect);
  // Only these windows react while the list is not empty.
  void set_modal(std::span<const WidgetId> ids);
  // Gives the keyboard to `id`, from now on and in later frames.
  void set_focus(WidgetId id);

  std::vector<UiDrawCall> draw_calls;
  std::vector<UiDrawCall> overlay_calls;  // drawn after `draw_calls` (tooltips)
  std::vector<WidgetId> order_snapshot;   // bottom first
  std::vector<WidgetId> modal_ids;        // empty: no modal set
  std::optional<WidgetId> focus;
  std::optional<WidgetId> drag_started_by;
  std::optional<WidgetId> current_window;
  std::optional<WidgetId> hovered_window;
  UiContext& ctx;
  const FontAtlas& font;
  StateCache& cache;
  const WindowPositions& saved_positions;
  float time = 0.0F;  // seconds since the client started
  bool textures_loaded = false;
  bool pointer_used = false;
  bool pointer_on_control = false;
  bool popup_layer = false;
  // Read and set only by the in-game window assembly: a window owns the
  // keyboard this frame.
  bool keyboard_claimed = false;

 private:
  // Whether the modal set or a hovered window above bars `id`.
  [[nodiscard]] bool is_barred(WidgetId id) const;
  // Registers a placed window: stacking entry, current window, rectangle.
  void register_window(WidgetId id, const Rect& rect);
  // Raises the window on a left press inside it.
  void raise_on_press(WidgetId id, const Rect& rect);
  [[nodiscard]] Vec2 centred(float width, float height) const;
};

}  // namespace kelvanor::ui_core
