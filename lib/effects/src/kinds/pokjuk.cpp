#include "frame_steps.hpp"
#include "quad_uv.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/pokjuk.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

namespace {

constexpr float kPokjukRise = 154.0F;             // frames from launch to burst
constexpr float kPokjukRelaunch = 1200.0F;        // frames between a rocket's launches
constexpr float kPokjukShellFade = 0.005870612F;  // alpha per frame
constexpr float kPokjukShellAlpha = 0.98039216F;  // 250 / 255

constexpr std::array<Float3, 5> kPokjukColors{
    Float3{0.27450982F, 0.27450982F, 1.0F}, Float3{1.0F, 0.27450982F, 0.27450982F},
    Float3{0.27450982F, 1.0F, 0.27450982F}, Float3{1.0F, 1.0F, 0.3529412F},
    Float3{1.0F, 0.27450982F, 1.0F}};

// The k-th generator state after `s`.
std::uint32_t pokjuk_lcg(std::uint32_t s, int k) noexcept {
  for (int i = 0; i < k; ++i) s = lcg_step(s);
  return s;
}

Billboard pokjuk_billboard(std::string_view texture, const Float3& at, const Float3& rgb,
                           float alpha, float rotation) {
  auto b = whole_texture_square<Billboard>(texture, at, 2.0F, {rgb[0], rgb[1], rgb[2], alpha},
                                           DrawBlend::Additive{});
  b.rotation = rotation;
  return b;
}

}  // namespace

std::vector<pokjuk::Rocket> pokjuk::make_rockets(std::uint32_t first, std::uint32_t end) {
  std::vector<Rocket> rockets;
  for (std::uint32_t i = first; i < end; ++i) {
    Rocket rocket;
    rocket.launch_frame = static_cast<float>(i + 1U) * 300.0F;
    rockets.push_back(std::move(rocket));
  }
  return rockets;
}

std::vector<pokjuk::Shell> pokjuk::make_shells(std::uint32_t& seed, Float3 at, std::uint32_t first,
                                               std::uint32_t end) {
  std::vector<Shell> shells;
  shells.reserve(end > first ? end - first : 0U);
  for (std::uint32_t i = first; i < end; ++i) {
    const std::uint32_t s = seed;
    const std::uint32_t s5 = pokjuk_lcg(s, 5);
    Shell shell;
    shell.texture = kTextures[s5 % kTextures.size()];
    shell.position = at;
    shell.azimuth = 360.0F * lcg_unit_full(pokjuk_lcg(s, 1));
    shell.elevation = 360.0F * lcg_unit_full(pokjuk_lcg(s, 2));
    shell.speed = 0.4F + 0.4F * lcg_unit_full(pokjuk_lcg(s, 3));
    shell.rotation = 360.0F * lcg_unit_full(pokjuk_lcg(s, 4));
    shell.alpha = kPokjukShellAlpha;
    shells.push_back(shell);
    seed = s5;
  }
  return shells;
}

std::uint32_t pokjuk::seed_of(Float3 centre) noexcept {
  const auto mixed = common::saturating_cast<std::int32_t>(centre[2] * 97.0F + centre[0] * 41.0F);
  return (static_cast<std::uint32_t>(mixed) & ~1U) ^ 0x2468ACE1U;
}

PokjukEffect::PokjukEffect(Float3 centre)
    : rockets_(pokjuk::make_rockets(0, 4)), centre_(centre), seed_(pokjuk::seed_of(centre)) {}

void PokjukEffect::launch(pokjuk::Rocket& rocket) {
  const std::uint32_t s = seed_;
  rocket.position = {centre_[0] + lcg_unit_full(pokjuk_lcg(s, 1)) * 300.0F - 150.0F,
                     centre_[1] - 14.0F,
                     centre_[2] + lcg_unit_full(pokjuk_lcg(s, 2)) * 300.0F - 150.0F};
  seed_ = pokjuk_lcg(s, 3);
  rocket.color = kPokjukColors[seed_ % kPokjukColors.size()];
  rocket.age = 0.0F;
  rocket.texture = pokjuk::kTextures[0];
  rocket.state = pokjuk::RocketState::Rising;
}

bool PokjukEffect::update(const FrameContext& context) {
  const float k = context.dt * 60.0F;
  frames_ += k;
  for (pokjuk::Rocket& rocket : rockets_) {
    switch (rocket.state) {
      case pokjuk::RocketState::Waiting:
        if (frames_ >= rocket.launch_frame) launch(rocket);
        break;
      case pokjuk::RocketState::Rising:
        rocket.age += k;
        rocket.position[1] -= 0.25F * k;
        rocket.texture =
            pokjuk::kTextures[common::saturating_cast<std::uint64_t>(rocket.age * 0.5F) %
                              pokjuk::kTextures.size()];
        if (rocket.age >= kPokjukRise) {
          rocket.shells = pokjuk::make_shells(seed_, rocket.position, 0, 16);
          rocket.state = pokjuk::RocketState::Burst;
        }
        break;
      case pokjuk::RocketState::Burst: {
        const float slow = std::pow(0.98F, k);
        for (pokjuk::Shell& shell : rocket.shells) {
          const float az = shell.azimuth * kDegreesToRadians;
          const float el = shell.elevation * kDegreesToRadians;
          shell.position[1] -= (std::sin(el) * shell.speed + 0.02F) * k;
          shell.position[0] += std::cos(az) * std::cos(el) * shell.speed * k;
          shell.position[2] += std::sin(az) * std::cos(el) * shell.speed * k;
          shell.speed *= slow;
          shell.rotation = wrap360(shell.rotation + 5.0F * k);
          shell.alpha = std::max(shell.alpha - kPokjukShellFade * k, 0.0F);
        }
        const bool faded = std::all_of(rocket.shells.begin(), rocket.shells.end(),
                                       [](const pokjuk::Shell& s) { return !(s.alpha > 0.0F); });
        if (faded) {
          rocket.shells.clear();
          rocket.launch_frame += kPokjukRelaunch;
          rocket.state = pokjuk::RocketState::Waiting;
        }
        break;
      }
    }
  }
  return false;
}

void PokjukEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const pokjuk::Rocket& rocket : rockets_) {
    if (rocket.state == pokjuk::RocketState::Rising) {
      list.push(pokjuk_billboard(rocket.texture, rocket.position, rocket.color, 1.0F, 0.0F));
    }
    for (const pokjuk::Shell& shell : rocket.shells) {
      if (!(shell.alpha > 0.0F)) continue;
      list.push(pokjuk_billboard(shell.texture, shell.position, rocket.color, shell.alpha,
                                 shell.rotation * kDegreesToRadians));
    }
  }
}

}  // namespace kelvanor::effects
