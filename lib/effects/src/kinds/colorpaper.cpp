#include "kinds/colorpaper.hpp"
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <bit>
#include <cmath>

namespace kelvanor::effects {

namespace {

constexpr std::size_t kPaperChips = 200;
constexpr float kChipFadeIn = 0.019607844F;  // 5/255 a step
constexpr float kChipFadeOut = 0.039215688F;
constexpr float kChipMaxAlpha = 0.98039216F;

// A chip's start within about 22.5 sideways of the spot, 14.3 to 20.8 above.
float chip_x(float unit, float ox) { return (unit * 101.0F - 50.0F) * 0.45F + ox; }
float chip_y(float unit, float oy) { return oy - (unit * 50.0F + 110.0F) * 0.13F; }

}  // namespace

std::vector<Chip> build_paper_chips(Float3 position) {
  const auto [ox, oy, oz] = position;
  std::uint32_t s =
      ((std::bit_cast<std::uint32_t>(oz) ^ std::bit_cast<std::uint32_t>(ox)) & ~1U) ^ 0xC01F3777U;
  std::vector<Chip> chips;
  chips.reserve(kPaperChips);
  for (std::size_t i = 0; i < kPaperChips; ++i) {
    s = lcg_step(s);
    std::uint32_t g = s | 1U;
    std::array<float, 10> r{};
    for (float& value : r) {
      g = lcg_step(g);
      value = lcg_unit_full(g);
    }
    Chip chip;
    chip.x = chip_x(r[0], ox);
    chip.y = chip_y(r[1], oy);
    chip.z = chip_x(r[2], oz);
    chip.fall = (r[3] * 26.0F * 0.01F + 0.25F) * 0.13F;
    chip.half_size = (r[4] * 31.0F * 0.01F + 0.3F) * 1.5F;
    chip.spin = r[5] * 360.0F;
    chip.tilt = r[6] * 4.0F * 45.0F;
    chip.r = r[7] * 0.8F + 0.2F;
    chip.g = r[8] * 0.8F + 0.2F;
    chip.b = r[9] * 0.8F + 0.2F;
    chip.seed = g;
    chips.push_back(chip);
  }
  return chips;
}

bool ColorpaperEffect::step() {
  const auto [ox, oy, oz] = position_;
  bool all_done = true;
  for (Chip& c : chips_) {
    if (c.done) continue;
    c.counter = c.counter < INT32_MAX ? c.counter + 1 : c.counter;
    c.tilt = std::fmod(c.tilt + 2.0F, 360.0F);
    c.y += c.fall;
    if (c.y > oy - 1.3F) {
      c.alpha -= kChipFadeOut;
      if (!(c.alpha > 0.0F)) {
        c.alpha = 0.0F;
        ++c.respawns;
        if (c.respawns < 3) {
          std::uint32_t o = c.seed;
          o = lcg_step(o);
          c.x = chip_x(lcg_unit_full(o), ox);
          o = lcg_step(o);
          c.y = chip_y(lcg_unit_full(o), oy);
          o = lcg_step(o);
          c.z = chip_x(lcg_unit_full(o), oz);
          c.seed = o;
          c.counter = 0;
          c.alpha = kChipFadeIn;
          all_done = false;
          continue;
        }
        if (c.y > oy) c.done = true;
      }
    }
    if (c.counter <= 59) c.alpha = std::min(c.alpha + kChipFadeIn, kChipMaxAlpha);
    all_done = all_done && c.done;
  }
  return all_done;
}

bool ColorpaperEffect::update(const FrameContext& context) {
  // Whole steps only and no remainder carried: above 120 updates a second
  // every update rounds to 0 steps and the chips stand still.
  const std::int32_t n = common::saturating_cast<std::int32_t>(std::round(context.dt * 60.0F));
  bool all_done = std::all_of(chips_.begin(), chips_.end(), [](const Chip& c) { return c.done; });
  // Every chip is done after a few thousand steps, so a huge count stops early.
  for (std::int32_t i = 0; i < n && !all_done; ++i) all_done = step();
  return all_done;
}

void ColorpaperEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const Chip& c : chips_) {
    if (c.done || !(c.alpha > 0.0F)) continue;
    const float tilt = c.tilt * kDegreesToRadians;
    const float cos_tilt = std::cos(tilt);
    const float sin_tilt = std::sin(tilt);
    WorldQuad draw;
    draw.texture = "white02.bmp";
    for (std::size_t k = 0; k < 4; ++k) {
      const float a = (c.spin + 90.0F * static_cast<float>(k)) * kDegreesToRadians;
      const float across = std::sin(a) * c.half_size;
      draw.corners[k] = {c.x + std::cos(a) * c.half_size, c.y + across * cos_tilt,
                         c.z + across * sin_tilt};
    }
    draw.uv = {{{0.0F, 0.0F}, {1.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}}};
    draw.color = {c.r, c.g, c.b, c.alpha};
    draw.blend = DrawBlend::Alpha{};
    list.push(draw);
  }
}

}  // namespace kelvanor::effects
