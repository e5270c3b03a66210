// The markers of identifiers without a kind of their own: a pink square that
// stays until the runtime removes it by the identifier's lifetime. The hybrid
// marker also names the identifier's animation file, which the runtime plays
// beside it.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace kelvanor::effects {

// The marker both placeholders draw at their position.
[[nodiscard]] Billboard placeholder_marker(Float3 position);

class PlaceholderEffect : public Effect {
 public:
  explicit PlaceholderEffect(Float3 position) : position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] bool is_placeholder() const override { return true; }

 private:
  Float3 position_;
};

class HybridPlaceholderEffect : public Effect {
 public:
  // `str_name` is static text (an alias of the effect tables), not copied.
  HybridPlaceholderEffect(std::string_view str_name, Float3 position)
      : str_name_(str_name), position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] bool is_placeholder() const override { return true; }
  [[nodiscard]] std::optional<std::string> str_overlay() const override {
    return std::string(str_name_);
  }

 private:
  std::string_view str_name_;
  Float3 position_;
};

}  // namespace kelvanor::effects
