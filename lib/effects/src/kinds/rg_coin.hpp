// Coins, or shields and swords, bursting out of a point in every direction,
// each starting at its own frame, spinning and fading as it flies. Every
// effect of one identifier scatters its pieces the same way.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

namespace rg_coin {

// `count` pieces of one picture and size.
struct CoinGroup {
  std::string_view texture;
  std::size_t count = 0;
  float size = 0.0F;
};

struct Coin {
  std::string_view texture;
  float size = 0.0F;
  float start_frame = 0.0F;
  float elevation = 0.0F;  // radians
  float azimuth = 0.0F;
  float roll = 0.0F;
  float tilt = 0.0F;
};

}  // namespace rg_coin

struct RgCoinStyle {
  std::span<const rg_coin::CoinGroup> groups;
  std::string_view overlay;  // effect-animation file shown besides; empty for none
  Float3 rgb{};
  float speed = 0.0F;
  float spin = 0.0F;  // degrees per frame
  float drop = 0.0F;
  std::uint32_t base_start = 0;  // frames
  float peak = 0.0F;             // opacity × 255
  bool billboards = false;       // camera-facing pieces; else flat squares spinning upright
};

// The style of EF_RG_COIN, EF_RG_COIN2, EF_RG_COIN3 or EF_INTIMIDATE; null
// for other identifiers.
[[nodiscard]] const RgCoinStyle* rg_coin_style(models::enums::EffectId id);

class RgCoinEffect : public Effect {
 public:
  RgCoinEffect(Float3 position, const RgCoinStyle& style);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] std::optional<std::string> str_overlay() const override;

  [[nodiscard]] const std::vector<rg_coin::Coin>& coins() const noexcept { return coins_; }

 private:
  std::vector<rg_coin::Coin> coins_;
  RgCoinStyle style_;
  Float3 position_{};
  float elapsed_ = 0.0F;  // seconds
};

}  // namespace kelvanor::effects
