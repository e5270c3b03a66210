// Composition of a unit's layered frame from an arbitrary sprite image file
// and animation: the first two bytes say where the image file ends and the
// animation begins, the last bytes feed the pose flags, the head-order table
// and the body modifiers. Every row and frame is composed from three view
// directions, with and without the weapon and shield, under each weapon
// light; then every row goes through the actor composition, the portrait,
// the head offset and the pick box. Last, the same sprite is drawn as a
// sprite effect, a sprite burst and a sprite-particle draw whose action,
// frame, times, scales and colours come from the input (huge values, NaN and
// infinities included).
#include <kelvanor/formats/act.hpp>
#include <kelvanor/formats/spr.hpp>
#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/effect/holder.hpp>
#include <kelvanor/renderer/effect_sprite.hpp>
#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/test_support/sprite_lists.hpp>
#include <kelvanor/test_support/sprite_writers.hpp>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace {

using kelvanor::effects::SpriteParticle;
using kelvanor::formats::act::ActFile;
using kelvanor::formats::act::SpriteAnimationState;
using kelvanor::formats::spr::SprFile;
using kelvanor::renderer::BurstEmitter;
using kelvanor::renderer::Camera;
using kelvanor::renderer::EntitySprite;
using kelvanor::renderer::SprEmitter;
using kelvanor::renderer::SpriteEffectEmitter;
using kelvanor::renderer::SpriteLayer;
using kelvanor::renderer::SpriteTextures;
using kelvanor::renderer::effect::BodyChannels;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::span bytes(data, size);
  const std::size_t split = std::min<std::size_t>((data[0] | (data[1] << 8)), size - 2);
  const auto spr = SprFile::parse(bytes.subspan(2, split));
  const auto act = ActFile::parse(bytes.subspan(2 + split));
  if (!act) return 0;

  std::vector<std::array<std::uint32_t, 2>> sizes;
  std::uint64_t indexed = 0;
  if (spr) {
    for (const auto& image : spr->indexed_images) sizes.push_back({image.width, image.height});
    indexed = sizes.size();
    for (const auto& image : spr->rgba_images) sizes.push_back({image.width, image.height});
  }
  const auto textures = kelvanor::test_support::textures_of_sizes(sizes, indexed);

  EntitySprite sprite;
  sprite.body_textures = textures;
  sprite.body_animation = *act;
  for (auto* layer : {&sprite.head, &sprite.weapon, &sprite.weapon_trail, &sprite.head_top,
                      &sprite.head_mid, &sprite.head_bottom, &sprite.shield}) {
    *layer = SpriteLayer{textures, *act};
  }
  const std::uint8_t flags = data[size - 1];
  sprite.taekwon_pose = flags & 1;
  sprite.male = (flags >> 1) & 1;
  // The head-order table from the input's bytes, shaped like the animation.
  kelvanor::formats::imf::ImfLayerOrder order;
  std::size_t bit = 0;
  for (const auto& action : act->actions) {
    auto& row = order.table.emplace_back();
    for (std::size_t f = 0; f < action.frames.size(); ++f, ++bit) {
      row.push_back(((data[(bit / 8) % size] >> (bit % 8)) & 1) != 0);
    }
  }
  sprite = std::move(sprite).with_layer_order(std::move(order));

  for (std::size_t r = 0; r < act->actions.size(); ++r) {
    SpriteAnimationState state;
    state.group = static_cast<std::uint32_t>(r / 8);
    state.direction = static_cast<std::uint32_t>(r % 8);
    // One frame past the end as well.
    for (std::size_t f = 0; f <= act->actions[r].frames.size(); ++f) {
      state.frame = static_cast<std::uint32_t>(f);
      for (const std::uint8_t view : {0, 3, 7}) {
        for (const bool hide : {false, true}) {
          for (const std::uint8_t light : {0, 1, 2}) {
            const auto batches = sprite.build_layers(state, true, view, view, {320, 240}, 0.5F,
                                                     1.5F, {0.001F, -0.001F}, light, hide);
            for (const auto& b : batches) {
              for (const auto i : b.indices) {
                if (i >= b.vertices.size()) __builtin_trap();
              }
            }
          }
        }
      }
    }
  }
  // Body modifiers from the input's last bytes, NaN and infinities
  // included, with zero-scale copies.
  const auto float_at = [&](std::size_t k) {
    std::uint32_t bits = 0;
    for (std::size_t b = 0; b < 4; ++b) {
      bits |= static_cast<std::uint32_t>(data[(size - 1 - (k * 4 + b) % size)]) << (8 * b);
    }
    float value = 0;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
  };
  BodyChannels channels;
  channels.yaw = float_at(0);
  channels.angle = float_at(1);
  channels.scale = float_at(2);
  channels.edge_jitter = {float_at(3), float_at(4), float_at(5), float_at(6)};
  channels.vertical_third = float_at(7);
  channels.vertical_offset = float_at(8);
  channels.vertical_factor = float_at(9);
  channels.extra_factor = float_at(10);
  channels.light = {float_at(11), 1.0F, 0.5F};
  channels.tint = std::array<std::uint8_t, 3>{data[0], data[1], flags};
  channels.weapon_light = flags % 3;
  for (std::size_t c = 0; c < 3; ++c) {
    kelvanor::effects::BodyCopy copy;
    copy.offset = {float_at(12 + c), float_at(13 + c)};
    copy.scale = {c == 0 ? 0.0F : float_at(14 + c), float_at(15 + c)};
    copy.outline = c == 1 ? float_at(16) : 0.0F;
    copy.alpha = float_at(17 + c);
    copy.behind = static_cast<std::uint8_t>(c % 2);
    copy.body_only = static_cast<std::uint8_t>((flags >> c) & 1);
    channels.copies.push_back(copy);
  }
  for (std::size_t r = 0; r < act->actions.size(); ++r) {
    SpriteAnimationState state;
    state.group = static_cast<std::uint32_t>(r / 8);
    state.direction = static_cast<std::uint32_t>(r % 8);
    state.frame = flags % 4;
    const float scale = float_at(20);
    (void)kelvanor::test_support::actor_batches(sprite, state, static_cast<std::uint8_t>(r % 8),
                                                flags, {320, 240}, 0.5F, scale,
                                                {float_at(21), float_at(22)}, channels);
    (void)sprite.build_head_batches(state, true, 1, flags, {50, 50}, float_at(23), 0.5F);
    (void)sprite.compute_head_offset(state, true, 2, flags, {320, 240}, 0.5F, scale);
    kelvanor::renderer::SpriteComposition measured;
    (void)sprite.measure(state, false, 3, flags, {320, 240}, 0.5F, scale, float_at(24), measured);
  }

  // The sprite as an effect: texture bindings exist (empty) so that every
  // clip can become a batch or a record.
  const auto u64_at = [&](std::size_t k) {
    return (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(float_at(k))) << 32) |
           std::bit_cast<std::uint32_t>(float_at(k + 1));
  };
  kelvanor::renderer::EffectSpriteEntry entry{textures, *act};
  entry.textures.bind_groups.resize(sizes.size());
  kelvanor::renderer::EffectSpriteCache cache;
  cache.insert("fx", std::move(entry));
  Camera camera;
  camera.yaw = float_at(25);
  SprEmitter effect_spr;
  effect_spr.sprite = "fx";
  effect_spr.loop = (flags & 4) != 0;
  effect_spr.on_top = (flags & 8) != 0;
  effect_spr.position = {float_at(26), float_at(27), float_at(28)};
  effect_spr.scale = float_at(29);
  effect_spr.frame_delay = float_at(30);
  effect_spr.elapsed = float_at(31);
  effect_spr.color = {float_at(32), 1.0F, 1.0F, float_at(33)};
  effect_spr.action = u64_at(34);
  effect_spr.offset = {static_cast<std::int32_t>(u64_at(36)),
                       static_cast<std::int32_t>(u64_at(37))};
  BurstEmitter burst;
  burst.sprite = "fx";
  burst.shrink = (flags & 16) != 0;
  burst.twinkle = (flags & 32) != 0;
  burst.base_alpha = float_at(38);
  burst.size = float_at(39);
  burst.frame_delay = float_at(40);
  for (std::size_t p = 0; p < 3; ++p) {
    burst.particles.push_back({p == 0 ? std::optional<float>(float_at(41)) : std::nullopt,
                               {float_at(42 + p), float_at(43 + p), float_at(44 + p)},
                               p == 2 ? 0.0F : float_at(45 + p),
                               p == 2 ? 0.0F : float_at(46 + p)});
  }
  const std::vector<SpriteEffectEmitter> emitters{effect_spr, burst};
  kelvanor::renderer::EmitterDrawList draws;
  kelvanor::renderer::collect_sprite_effect_draws(emitters, cache, camera, 320, 240, draws);
  std::vector<kelvanor::renderer::SpriteBatch> batches;
  kelvanor::renderer::build_emitter_batches(draws.draws, batches);
  for (const auto& b : batches) {
    for (const auto i : b.indices) {
      if (i >= b.vertices.size()) __builtin_trap();
    }
  }
  SpriteParticle particle;
  particle.sprite = "fx";
  particle.aim = flags & 1;
  particle.aim_target = {float_at(48), float_at(49), float_at(50)};
  particle.action = u64_at(51);
  particle.frame = u64_at(53);
  particle.color = {float_at(55), 1.0F, 1.0F, 1.0F};
  particle.position = effect_spr.position;
  particle.scale = float_at(56);
  particle.bucket_flag = data[0];
  const std::vector<kelvanor::effects::EffectPrimitiveDraw> front{particle};
  for (const auto& r :
       kelvanor::renderer::prepare_sprite_particle_records(front, cache, camera, 320, 240)) {
    for (const auto i : r.indices) {
      if (i >= r.vertices.size()) __builtin_trap();
    }
  }
  return 0;
}

namespace sprite_compose_seeds {
// The sprite's length in two bytes, the sprite, the animation; the last
// byte doubles as the pose flags.
void fill(kelvanor::fuzz::Seeds& seeds) {
  namespace ts = kelvanor::test_support;
  seeds.input("one-frame", kelvanor::fuzz::length_split(ts::spr_file(), ts::one_layer_act_file()));
  seeds.input("eight-actions",
              kelvanor::fuzz::length_split(ts::spr_file(), ts::one_layer_act_file(8, 3)));
  const std::vector<std::uint8_t> pixels(2 * 2 * 4, 0xC0);
  seeds.input("rgba", kelvanor::fuzz::length_split(ts::rgba_spr_file(2, 2, pixels),
                                                   ts::one_layer_act_file(2, 2)));
  for (const char* token : {"SP", "AC"}) seeds.token(std::string_view(token));
}
}  // namespace sprite_compose_seeds
KELVANOR_FUZZ_SEEDS(sprite_compose_seeds::fill)
