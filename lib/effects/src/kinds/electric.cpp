#include "frame_steps.hpp"

#include <kelvanor/effects/draw_fields.hpp>
#include "kinds/electric.hpp"
#include "kinds/spike_util.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kelvanor::effects {

namespace {

constexpr electric::Params kElectricRing{0, 0.0F, 0.4F, -2.0F, 9.0F, 180.0F, 25, 5.0F,
                                         4, 2.0F, 0.3F, 0,     0,    0,      1};
constexpr electric::Params kElectricAimed{1, 15.0F, 0.6F, -8.0F, 18.0F, 360.0F, 10, 15.0F,
                                          6, 5.0F,  0.5F, 1,     1,     1,      0};

// Height factors of the ring's arcs: four groups (rows) of eight aims.
constexpr std::array<std::array<float, 8>, 4> kElectricRingHeightFactors{{
    {0.02F, 0.07F, 0.1F, 0.04F, 0.07F, 0.04F, 0.04F, 0.02F},
    {0.06F, 0.05F, 0.1F, 0.04F, 0.0F, 0.1F, 0.08F, 0.09F},
    {0.0F, 0.07F, 0.06F, 0.04F, 0.03F, 0.1F, 0.04F, 0.05F},
    {0.0F, 0.08F, 0.07F, 0.01F, 0.1F, 0.06F, 0.09F, 0.04F},
}};

constexpr std::size_t kElectricAimedArcs = 8;
// Samples 1 to 19 are drawn; sample 20 is kept but never shown.
constexpr std::size_t kArcDrawnSamples = 19;

// A jitter of -0.3 to 0.3 in steps of 0.1, scaled to the effect's jitter.
float arc_jitter(std::uint32_t hash, float scale) {
  return (static_cast<float>(hash % 7U) * 0.1F - 0.3F) * scale;
}

}  // namespace

std::vector<electric::Arc> electric::make_arcs(std::uint32_t first, std::uint32_t end, float aim) {
  std::vector<electric::Arc> arcs;
  if (end > first) arcs.reserve(end - first);
  for (std::uint32_t i = first; i < end; ++i) {
    electric::Arc arc;
    arc.samples[0] = (i % 2U) == 1U ? 180.0F : 0.0F;
    arc.aim = aim;
    const std::uint32_t h = electric::mix(0x7F4A7C15U + (i ^ 0xE1ECU) * 0x9E3779B1U);
    arc.height_factor = 0.2F + 0.01F * static_cast<float>(h % 6U);
    arcs.push_back(arc);
  }
  return arcs;
}

ElectricEffect::ElectricEffect(std::vector<electric::Arc> arcs, const electric::Params& params,
                               std::uint32_t rotation, Float3 position)
    : arcs_(std::move(arcs)), params_(params), rotation_(rotation), position_(position) {}

std::unique_ptr<ElectricEffect> ElectricEffect::new_ring(Float3 position) {
  std::vector<electric::Arc> arcs;
  arcs.reserve(32);
  for (std::size_t g = 0; g < kElectricRingHeightFactors.size(); ++g) {
    for (std::size_t k = 0; k < kElectricRingHeightFactors[g].size(); ++k) {
      electric::Arc arc;
      arc.aim = 45.0F * static_cast<float>(k);
      arc.height_factor = kElectricRingHeightFactors[g][k];
      arc.counter = -(20 + static_cast<std::int32_t>(g));
      arcs.push_back(arc);
    }
  }
  return std::unique_ptr<ElectricEffect>(
      new ElectricEffect(std::move(arcs), kElectricRing, 0, position));
}

std::unique_ptr<ElectricEffect> ElectricEffect::new_aimed(Float3 source, Float3 target) {
  const float aim = std::atan2(target[2] - source[2], target[0] - source[0]) / kDegreesToRadians;
  return std::unique_ptr<ElectricEffect>(new ElectricEffect(
      electric::make_arcs(0, kElectricAimedArcs, aim), kElectricAimed, 1, source));
}

void ElectricEffect::step() {
  ++frames_;
  const std::uint32_t spread = std::max(params_.alpha_growth_spread, 1U);
  for (std::size_t w = 0; w < arcs_.size(); ++w) {
    electric::Arc& arc = arcs_[w];
    const std::int32_t c = arc.counter;
    arc.counter = c + 1;
    if (c < 0) continue;
    arc.radius += params_.radius_growth;
    if (c == 0) {
      float h = arc.samples[0];
      for (int n = 0; n < 21; ++n) {
        h += params_.angle_step;
        if (h > params_.angle_limit) {
          h = params_.angle_limit;
          continue;
        }
        for (std::size_t j = 20; j >= 2; --j) arc.samples[j] = arc.samples[j - 1];
        arc.samples[1] = h;
      }
      arc.samples[0] = h;
    } else if (rotation_ != 0) {
      for (float& sample : arc.samples) sample = wrap360(sample + 8.0F);
    }
    if (static_cast<std::int64_t>(arc.counter) <= params_.alpha_growth_frames) {
      const std::uint32_t key =
          (31U * frames_ + static_cast<std::uint32_t>(w)) * 0x9E3779B1U + 0x7F4A7C15U;
      arc.alpha += static_cast<float>(electric::mix(key) % spread) + params_.alpha_growth_base;
    }
    if (params_.decay_by_radius != 0 ? arc.radius > 15.0F : arc.counter >= 21) {
      arc.alpha -= params_.alpha_decay;
    }
    arc.alpha = std::clamp(arc.alpha, 0.0F, 255.0F);
  }
}

bool ElectricEffect::update(const FrameContext& context) {
  const float before = elapsed_;
  elapsed_ += context.dt;
  const auto finished = [this] {
    return frames_ != 0 && std::all_of(arcs_.begin(), arcs_.end(), [](const electric::Arc& arc) {
             return arc.counter > 0 && arc.alpha <= 0.0F;
           });
  };
  // A finished effect stays finished, so the rest of a long frame is not
  // stepped.
  for (std::uint32_t n = whole_frame_steps(before, elapsed_); n > 0 && !finished(); --n) step();
  return finished();
}

void ElectricEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const std::uint32_t s0 = 0x1D81F5C6U - frames_ * 0x099CBA6DU;
  const float jitter_scale = params_.jitter / 0.3F;
  const float height_scale = params_.fixed_height_on != 0 ? params_.fixed_height : 0.0F;
  for (std::size_t a = 0; a < arcs_.size(); ++a) {
    const electric::Arc& arc = arcs_[a];
    if (arc.counter <= 0 || !(arc.alpha > 0.0F)) continue;
    std::uint32_t s = s0 + static_cast<std::uint32_t>(a) * 0x5C5581D4U;
    const float bulge =
        (params_.fixed_height_on != 0 ? height_scale : arc.radius) * arc.height_factor;
    const float aim = arc.aim * kDegreesToRadians;
    const float cos_aim = std::cos(aim);
    const float sin_aim = std::sin(aim);
    LineStrip strip;
    strip.points.reserve(kArcDrawnSamples);
    std::vector<Float4> colours;
    colours.reserve(kArcDrawnSamples);
    for (std::size_t i = 1; i <= kArcDrawnSamples; ++i) {
      const float fi = static_cast<float>(i);
      const float m = arc.samples[i];
      const std::uint32_t o = electric::mix(s);
      const std::uint32_t t = o * 0x9E3779B1U;
      const float jx = arc_jitter(electric::mix(t + 0x1D81F5C6U), jitter_scale);
      const float jy = arc_jitter(electric::mix(t - 0x44469089U), jitter_scale);
      const float jz = arc_jitter(electric::mix(t + 0x59F0E928U), jitter_scale);
      float share = 0.0F;
      if (params_.radius_by_index != 0) {
        share = fi / 5.0F;
      } else if (m > 0.0F) {
        share = m / 90.0F;
      }
      const float reach = arc.radius * share;
      const float lift = sin_deg(m) * bulge;
      strip.points.push_back({position_[0] + cos_aim * reach + jx,
                              position_[1] + params_.vertical_offset - lift + jy,
                              position_[2] + sin_aim * reach + jz});
      float red = 6.0F * fi / 255.0F;
      float green = red;
      if (params_.random_colours != 0) {
        red = static_cast<float>(o % 121U) / 255.0F;
        green = static_cast<float>(electric::mix(o * 0x9E3779B1U + 0x7F4A7C15U) % 121U) / 255.0F;
      }
      float dim = 5.0F * fi;
      if (params_.alpha_by_index != 0) dim = i <= 9 ? 135.0F - 15.0F * fi : 15.0F * (fi - 10.0F);
      colours.push_back({red, green, 1.0F, clamp_unit((arc.alpha - dim) / 255.0F * 2.5F)});
      s += 0x9E3779B1U;
    }
    float length = 0.0F;
    for (std::size_t i = 1; i < strip.points.size(); ++i) {
      const Float3& p = strip.points[i - 1];
      const Float3& q = strip.points[i];
      length += std::sqrt((q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) +
                          (q[2] - p[2]) * (q[2] - p[2]));
    }
    const float mean_segment = length / static_cast<float>(strip.points.size() - 1);
    strip.point_colors = std::move(colours);
    strip.texture = "elec1.tga";
    strip.color = {1.0F, 1.0F, 1.0F, std::min(arc.alpha / 255.0F, 1.0F)};
    strip.blend = DrawBlend::Additive{};
    strip.uv_scale = 1.0F / std::max(mean_segment, 0.001F);
    strip.width = 0.35F;
    // The texture runs along the strip in v.
    strip.uv_along_v = line_strip_uv_along_v(false);
    list.push(std::move(strip));
  }
}

}  // namespace kelvanor::effects
