// Composition of a unit's layered frame from an arbitrary sprite image file
// and animation: the first two bytes say where the image file ends and the
// animation begins, the last bytes feed the pose flags and the head-order
// table. Every row and frame is composed from three view directions, with
// and without the weapon and shield, under each weapon light.
#include <kelvanor/formats/act.hpp>
#include <kelvanor/formats/spr.hpp>
#include <kelvanor/renderer/sprite.hpp>

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using kelvanor::formats::act::ActFile;
using kelvanor::formats::act::SpriteAnimationState;
using kelvanor::formats::spr::SprFile;
using kelvanor::renderer::EntitySprite;
using kelvanor::renderer::SpriteLayer;
using kelvanor::renderer::SpriteTextures;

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
  const auto textures = SpriteTextures::from_sizes(sizes, indexed);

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
  return 0;
}
