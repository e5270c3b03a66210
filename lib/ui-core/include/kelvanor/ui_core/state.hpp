// The toolkit's memory between frames: `StateCache` keeps small records of
// any type under (widget id, record type), one record of each type per id,
// for windows (position, drag), the toolkit's own bookkeeping (stacking,
// focus, pop-ups) and stateful widgets.
//
// Threads: main thread only; lent mutably to one frame at a time.
// Failure: asking for a record never fails: `get_or_default` creates the
// default, `get` answers nothing.
#pragma once

#include <kelvanor/ui_core/rect.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace kelvanor::ui_core {

// A window's registry number or a widget's number chosen by its window.
using WidgetId = std::uint32_t;

// The six largest ids hold the toolkit's own records (written −1 to −6).
namespace state_id {
inline constexpr WidgetId kDragState = 4294967295U;        // −1
inline constexpr WidgetId kZOrder = 4294967294U;           // −2
inline constexpr WidgetId kWindowRects = 4294967293U;      // −3
inline constexpr WidgetId kFocusState = 4294967292U;       // −4
inline constexpr WidgetId kPopupBlockers = 4294967291U;    // −5
inline constexpr WidgetId kWindowDragOwner = 4294967290U;  // −6
}  // namespace state_id

// Where a window is and whether its title bar is being dragged.
struct WindowState {
  float x = 0.0F;  // top-left corner
  float y = 0.0F;
  float grab_dx = 0.0F;  // pointer minus corner when the drag began
  float grab_dy = 0.0F;
  bool positioned = false;  // the position has been set once
  bool dragging = false;
};

// Window id → top-left corner.
using WindowPositions = std::unordered_map<WidgetId, Vec2>;

class StateCache {
 public:
  StateCache() = default;
  StateCache(const StateCache&) = delete;
  StateCache& operator=(const StateCache&) = delete;
  StateCache(StateCache&&) = default;
  StateCache& operator=(StateCache&&) = default;

  // Drops every record.
  void clear() { records_.clear(); }

  // The T stored under `id`, stored first as T's default when absent. The
  // reference is valid until the next call on the cache.
  template <typename T>
  T& get_or_default(WidgetId id) {
    auto& slot = records_[Key{id, std::type_index(typeid(T))}];
    if (slot) {
      if (auto* holder = dynamic_cast<Holder<T>*>(slot.get())) return holder->value;
      log_type_mismatch();
    }
    auto holder = std::make_unique<Holder<T>>();
    T& value = holder->value;
    slot = std::move(holder);
    return value;
  }

  // The T stored under `id`, or nullptr; never creates a record.
  template <typename T>
  [[nodiscard]] const T* get(WidgetId id) const {
    const auto it = records_.find(Key{id, std::type_index(typeid(T))});
    if (it == records_.end()) return nullptr;
    const auto* holder = dynamic_cast<const Holder<T>*>(it->second.get());
    return holder ? &holder->value : nullptr;
  }

  // Stores `value` under `id`, dropping the T stored before.
  template <typename T>
  void set(WidgetId id, T value) {
    auto holder = std::make_unique<Holder<T>>();
    holder->value = std::move(value);
    records_[Key{id, std::type_index(typeid(T))}] = std::move(holder);
  }

  // The position of every stored `WindowState`, placed or not.
  [[nodiscard]] WindowPositions extract_window_positions() const;

 private:
  struct Record {
    virtual ~Record() = default;
  };
  template <typename T>
  struct Holder final : Record {
    T value{};
  };
  struct Key {
    WidgetId id;
    std::type_index type;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<std::type_index>{}(k.type) * 31U + std::hash<WidgetId>{}(k.id);
    }
  };

  // A record of another type under a type's key: cannot happen, since the
  // type is part of the key; logged and replaced by the default.
  static void log_type_mismatch();

  std::unordered_map<Key, std::unique_ptr<Record>, KeyHash> records_;
};

}  // namespace kelvanor::ui_core
