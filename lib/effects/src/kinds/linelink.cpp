#include "frame_steps.hpp"
#include "quad_uv.hpp"

#include <kelvanor/common/numeric.hpp>
#include "kinds/linelink.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

namespace {

using models::enums::EffectId;

constexpr LinelinkParams kLinelink{"alpha_center.tga", 0.4F,          120.0F,
                                   {210, 225, 255},    {30, 80, 255}, 0};
constexpr LinelinkParams kLinelink2{"alpha_center.tga", 0.2F, 0.0F, {0, 100, 150}, {255, 50, 0}, 1};
constexpr LinelinkParams kLinelink3{"alpha_center.tga", 0.7F,           0.0F,
                                    {255, 89, 182},     {255, 89, 182}, 2};

constexpr int kLinkTubeSides = 16;
// The link shoots out over this many steps.
constexpr float kLinkShootSteps = 15.0F;

Float4 link_colour(const std::array<std::uint8_t, 3>& rgb, float alpha) {
  return {static_cast<float>(rgb[0]) / 255.0F, static_cast<float>(rgb[1]) / 255.0F,
          static_cast<float>(rgb[2]) / 255.0F, alpha};
}

}  // namespace

const LinelinkParams* linelink_params(EffectId id) {
  switch (id) {
    case EffectId::Linelink:
      return &kLinelink;
    case EffectId::Linelink2:
      return &kLinelink2;
    case EffectId::Linelink3:
      return &kLinelink3;
    default:
      return nullptr;
  }
}

LinelinkEffect::LinelinkEffect(const LinelinkParams& params, Float3 source, Float3 target)
    : params_(&params),
      source_(source),
      target_(target),
      alpha_(params.start_alpha),
      radius_(params.radius) {}

void LinelinkEffect::set_link_endpoints(std::array<float, 3> from, std::array<float, 3> to) {
  source_ = from;
  target_ = to;
}

bool LinelinkEffect::update(const FrameContext& context) {
  elapsed_frames_ += context.dt * 60.0F;
  const auto whole = common::saturating_cast<std::uint32_t>(elapsed_frames_);
  if (whole <= last_whole_frame_) return false;
  const std::uint32_t n = whole - last_whole_frame_;
  last_whole_frame_ = whole;
  for (std::uint32_t i = 0; i < n; ++i) {
    steps_ += 1.0F;
    const auto f = common::saturating_cast<std::uint32_t>(steps_);
    switch (params_->mode) {
      case 0:
        alpha_ = std::clamp(alpha_ + (f % 10U < 5U ? 2.0F : -2.0F), 0.0F, 255.0F);
        break;
      case 2:
        if (steps_ <= 80.0F) alpha_ += 1.0F;
        radius_ += sin_deg(static_cast<float>(f % 360U)) * 0.005F;
        break;
      default:
        if (steps_ < 20.0F) alpha_ += 6.0F;
        if (steps_ > 40.0F) alpha_ = std::max(alpha_ - 3.0F, 0.0F);
        break;
    }
  }
  return false;
}

void LinelinkEffect::collect_cylinder(float radius, Float4 color, Float3 far_end, float angle,
                                      EffectDrawList& list) const {
  const float ca = std::cos(angle);
  const float sa = std::sin(angle);
  const auto ring_offset = [radius, ca, sa](int k) {
    const float phi = static_cast<float>(k) / static_cast<float>(kLinkTubeSides) * 6.2831855F;
    const float across = std::cos(phi) * radius;
    return Float3{across * ca, std::sin(phi) * radius, across * sa};
  };
  const auto at = [](const Float3& base, const Float3& offset) {
    return Float3{base[0] + offset[0], base[1] + offset[1], base[2] + offset[2]};
  };
  Float3 previous = ring_offset(0);
  for (int k = 1; k <= kLinkTubeSides; ++k) {
    const Float3 current = ring_offset(k);
    WorldQuad q;
    q.texture = params_->texture;
    q.corners = {at(source_, previous), at(source_, current), at(far_end, current),
                 at(far_end, previous)};
    q.uv = kRoundQuadUvs;
    q.color = color;
    q.blend = DrawBlend::Additive{};
    list.push(q);
    previous = current;
  }
}

void LinelinkEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  if (!(alpha_ > 0.0F)) return;
  Float3 far_end = target_;
  if (steps_ < kLinkShootSteps) {
    const float share = sin_deg(6.0F * steps_);
    for (std::size_t i = 0; i < 3; ++i) far_end[i] = source_[i] + (target_[i] - source_[i]) * share;
  }
  const float angle = std::atan2(source_[2] - target_[2], source_[0] - target_[0]) + 1.5707964F;
  collect_cylinder(radius_, link_colour(params_->inner, std::min(alpha_ / 255.0F, 1.0F)), far_end,
                   angle, list);
  collect_cylinder(2.0F * radius_,
                   link_colour(params_->outer, std::min(2.0F * alpha_ / 255.0F, 1.0F)), far_end,
                   angle, list);
}

}  // namespace kelvanor::effects
