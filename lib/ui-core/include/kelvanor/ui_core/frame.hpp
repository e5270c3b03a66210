// One frame of the immediate-mode interface: `UiFrame` is built once per
// redraw over the input context, the font atlas and the state cache. Windows
// place themselves in it (saved positions, title-bar dragging, keeping on
// screen), register for stacking and hit tests, and call its widgets: text
// runs, buttons, check boxes, a slider, drag handles, text fields, a
// tooltip, a wheel reader and the drag-and-drop of items between windows.
// A widget may use the pointer when it lies inside its rectangle and the
// frame allows it (hovered window, modal set, pop-up blockers); widgets act
// on the press, and a clicked widget takes the keyboard focus. `finish`
// hands back the draw lists and the two pointer flags the client uses to
// share the mouse with the game world.
//
// Threads: main thread only; the frame borrows its context, atlas and cache
// for one redraw and owns only its lists.
// Failure: nothing fails: unknown ids get default records, missing saved
// positions fall back to the default position, windows larger than the
// screen sit at its top-left edge.
#pragma once

#include <kelvanor/ui_core/context.hpp>
#include <kelvanor/ui_core/draw.hpp>
#include <kelvanor/ui_core/draw_data.hpp>
#include <kelvanor/ui_core/font_atlas.hpp>
#include <kelvanor/ui_core/rect.hpp>
#include <kelvanor/ui_core/state.hpp>
#include <kelvanor/ui_core/text_input.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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

// What a clickable widget saw this frame.
struct WidgetResponse {
  bool clicked = false;  // hovered, and the left button was pressed this frame
  bool double_clicked = false;
  bool right_clicked = false;
  bool hovered = false;  // the pointer is inside and the frame lets the widget use it
  bool focused = false;  // the widget holds the focus after the call
};

// What a press-and-drag handle saw this frame.
struct DragResponse {
  Vec2 delta;  // pointer minus the pointer where the drag began
  bool started = false;
  bool dragging = false;
  bool hovered = false;
};

struct SliderResponse {
  bool changed = false;   // the value changed this frame
  bool released = false;  // a drag of this slider ended this frame
};

// Under a slider's id: whether it was being dragged last frame.
struct SliderState {
  bool dragging = false;
};

// Under a drag handle's id: where the pointer was when its drag began.
struct ResizeDragState {
  float start_x = 0.0F;
  float start_y = 0.0F;
  bool active = false;
};

// What a finished or running item drag carries: the source's kind (by
// convention the source window's id) and its value (item index, skill id,
// slot).
struct DragPayload {
  std::uint32_t kind = 0;
  std::uint64_t value = 0;
  friend bool operator==(const DragPayload&, const DragPayload&) = default;
};

// The one item drag of the process (id −1). Idle: neither pending nor
// dragging; the two are never both set.
struct DragState {
  std::optional<std::string> icon;  // archive path drawn at the pointer
  std::uint64_t value = 0;
  float icon_w = 24.0F;
  float icon_h = 24.0F;
  float start_x = 0.0F;  // pointer when the source was pressed
  float start_y = 0.0F;
  std::uint32_t kind = 0;
  bool pending = false;  // pressed; the pointer has not yet moved 5 px
  bool dragging = false;
};

// Where the resize grip's picture lies in the archive.
inline constexpr std::string_view kResizeGripImage = "data/texture/유저인터페이스/btn_resize.bmp";

struct UiFrameOutput {
  std::vector<UiDrawCall> draw_calls;
  std::vector<UiDrawCall> overlay_calls;
  // The pointer lies on a widget, whether or not it may act this frame (a
  // window under a modal prompt is still in the way of the world).
  bool pointer_used = false;
  bool pointer_on_control = false;
  // Every rectangle a widget of the frame tested the pointer against: the
  // interface as the frame drew it. Until the next frame a press is the
  // interface's exactly when the pointer, wherever it has moved since, lies
  // in one of them (`on_interface`).
  std::vector<Rect> pointer_rects;
};

// Whether `point` lies on the interface that `pointer_rects` describes.
[[nodiscard]] bool on_interface(std::span<const Rect> pointer_rects, const Vec2& point);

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
  // Where a window stands: its place once placed, else the saved place it
  // will take; none for a window neither placed nor saved.
  [[nodiscard]] std::optional<Vec2> window_position(WidgetId id) const;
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

  // ---- text runs; (x, y) is the pen on the baseline, empty text draws nothing

  void text(float x, float y, std::string_view text, const Color& color);
  // The atlas's bold glyphs of printable ASCII.
  void text_bold(float x, float y, std::string_view text, const Color& color);
  // Centred in [x, x + width].
  void text_centered(float x, float y, float width, std::string_view text, const Color& color);
  // Ending at `right`.
  void text_right(float right, float y, std::string_view text, const Color& color);
  // With a shadow colour, a copy one pixel to the right is drawn first.
  void text_with_shadow(float x, float y, std::string_view text, const Color& color,
                        const std::optional<Color>& shadow);
  void text_with_outline(float x, float y, std::string_view text, const Color& color,
                         const draw::TextOutline& outline);
  // A text with colour codes, `color` before the first code.
  void colored_text(float x, float y, std::string_view text, const Color& color);

  // ---- clickable widgets

  // The response alone; draws nothing and leaves `pointer_on_control`.
  WidgetResponse interact(WidgetId id, const Rect& rect);
  // The pressed, hovered or normal image; with a caption (translated from
  // the window code's English) or without interface textures, the drawn
  // button.
  WidgetResponse button(WidgetId id, const Rect& rect, std::string_view normal_image,
                        std::string_view hovered_image, std::string_view pressed_image,
                        std::string_view caption);
  // Always the drawn button, the caption as given.
  WidgetResponse text_button(WidgetId id, const Rect& rect, std::string_view caption);
  // Flips `checked` when clicked and draws the new value.
  WidgetResponse checkbox(WidgetId id, const Rect& rect, bool& checked,
                          std::string_view unchecked_image, std::string_view checked_image);
  void draw_checkbox(const Rect& rect, bool checked, std::string_view unchecked_image,
                     std::string_view checked_image);
  void checkbox_display(const Rect& rect, bool checked, std::string_view unchecked_image,
                        std::string_view checked_image);
  // A horizontal slider: dragging sets `value` from the pointer's place
  // along the rectangle, between `min` and `max`.
  SliderResponse slider(WidgetId id, const Rect& rect, float& value, float min, float max);
  // A press inside (when enabled) starts a drag that lasts while the button
  // is held, wherever the pointer goes.
  DragResponse drag_handle(WidgetId id, const Rect& rect, bool enabled);
  // A drag handle drawn as a resize grip.
  DragResponse resize_handle(WidgetId id, const Rect& rect);

  // A one-line text field over `input`: a click takes the focus and places
  // the caret, the focused field takes the frame's keys, the text scrolls
  // sideways to keep the caret visible, and the caret blinks once a second.
  WidgetResponse text_input(WidgetId id, const Rect& rect, TextInput& input,
                            const TextFieldStyle& style);

  // ---- others

  // Where `rect` is drawn the pointer is on the interface, whether or not
  // the widget may act this frame: the rectangle joins the frame's pointer
  // rectangles, of which the output's `pointer_used` is made. Whether the
  // pointer is inside.
  bool claim_pointer(const Rect& rect);

  // This frame's wheel movement when the pointer is inside and available,
  // which then goes to no one else; otherwise 0.
  float take_scroll(const Rect& rect);
  // A box with the text, below and right of (x, y), into `overlay_calls`.
  void tooltip(float x, float y, std::string_view text);

  // ---- item drag and drop (one drag at a time, kept in the cache)

  // Arms a drag from a press on a source's item; it starts once the
  // pointer has moved 5 px with the button held. An empty icon path drags
  // no icon.
  void drag_source(std::uint32_t kind, std::uint64_t value, std::string icon, float icon_w,
                   float icon_h);
  // The payload of a drag released over `rect` this frame.
  std::optional<DragPayload> drop_zone(const Rect& rect);
  // Called once after every window and pop-up: moves an armed drag on,
  // draws the icon at the pointer, and answers the payload of a drag
  // released outside every drop zone.
  std::optional<DragPayload> draw_drag_icon();
  // The payload while a drag is under way.
  [[nodiscard]] std::optional<DragPayload> drag_info();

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
  bool pointer_on_control = false;
  bool popup_layer = false;
  // A dialog or window owns the keyboard this frame: set by the in-game
  // window assembly, and by the client core while an account screen's
  // message dialog is open.
  bool keyboard_claimed = false;

 private:
  std::vector<Rect> pointer_rects_;  // see `claim_pointer`

  // Whether the modal set or a hovered window above bars `id`.
  [[nodiscard]] bool is_barred(WidgetId id) const;
  // The hover rule, the pointer flags and the focus of a clickable widget;
  // `control` also sets `pointer_on_control`.
  WidgetResponse respond(WidgetId id, const Rect& rect, bool control);
  DragState& drag_state();
  // Registers a placed window: stacking entry, current window, rectangle.
  void register_window(WidgetId id, const Rect& rect);
  // Raises the window on a left press inside it.
  void raise_on_press(WidgetId id, const Rect& rect);
  [[nodiscard]] Vec2 centred(float width, float height) const;
};

namespace frame {
// Whether an item drag is under way; false, creating nothing, when the
// cache holds no drag record.
[[nodiscard]] bool drag_active(const StateCache& cache);
}  // namespace frame

}  // namespace kelvanor::ui_core
