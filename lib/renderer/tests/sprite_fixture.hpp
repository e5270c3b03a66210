// Small layered sprites made of plain ACT records and image sizes, for the
// composition tests (no GPU needed: the textures are sizes alone).
#pragma once

#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/test_support/sprite_lists.hpp>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::renderer::testing {

// A screen rectangle in pixels at depth `z`, of one colour, with the whole
// texture over it: corners clockwise from the top left, drawn with the
// indices 0 1 2 0 2 3.
inline std::vector<SpriteVertex> rect_vertices(float x, float y, float w, float h, float z,
                                               std::array<float, 4> color) {
  const float corners[4][4] = {
      {x, y, 0, 0}, {x + w, y, 1, 0}, {x + w, y + h, 1, 1}, {x, y + h, 0, 1}};
  std::vector<SpriteVertex> out;
  for (const auto& c : corners) {
    SpriteVertex v;
    v.position[0] = c[0];
    v.position[1] = c[1];
    v.position[2] = z;
    v.tex_coord[0] = c[2];
    v.tex_coord[1] = c[3];
    std::copy(color.begin(), color.end(), std::begin(v.color));
    out.push_back(v);
  }
  return out;
}

// A `w` × `h` image whose bytes count from `seed` in steps of `step`.
inline formats::spr::RgbaImageData counting_image(std::uint32_t w, std::uint32_t h,
                                                  std::uint8_t seed, std::uint8_t step = 7) {
  formats::spr::RgbaImageData out;
  out.width = w;
  out.height = h;
  for (std::uint32_t i = 0; i < w * h * 4; ++i) {
    out.pixels.push_back(static_cast<std::uint8_t>(seed + i * step));
  }
  return out;
}

// A layer showing image `index` (of the palette images for type 0).
inline formats::act::SpriteFrame image_layer(std::int32_t index, std::int32_t type = 0) {
  formats::act::SpriteFrame layer;
  layer.sprite_index = index;
  layer.sprite_type = type;
  return layer;
}

inline formats::act::Motion motion(std::vector<formats::act::SpriteFrame> layers,
                                   std::optional<formats::act::AnchorPoint> attach = {}) {
  formats::act::Motion out;
  out.layers = std::move(layers);
  if (attach) out.attach_points.push_back(*attach);
  return out;
}

inline formats::act::ActFile act_with_rows(std::vector<std::vector<formats::act::Motion>> rows) {
  formats::act::ActFile act;
  for (auto& row : rows) act.actions.push_back({std::move(row)});
  return act;
}

// `count` palette images of 10 × 20 pixels.
inline SpriteTextures textures_of(std::size_t count) {
  return kelvanor::test_support::textures_of_sizes(
      std::vector<std::array<std::uint32_t, 2>>(count, std::array<std::uint32_t, 2>{10, 20}),
      count);
}

// Eight rows (group 0) of one frame with one layer of image 0.
inline formats::act::ActFile one_image_act() {
  std::vector<std::vector<formats::act::Motion>> rows(8);
  for (auto& r : rows) r.push_back(motion({image_layer(0)}));
  return act_with_rows(std::move(rows));
}

// Body, head, three headgears, weapon, weapon trail and shield.
inline EntitySprite seven_layer_sprite() {
  EntitySprite s;
  s.body_textures = textures_of(1);
  s.body_animation = one_image_act();
  for (auto* layer :
       {&s.head, &s.weapon, &s.weapon_trail, &s.head_top, &s.head_mid, &s.head_bottom, &s.shield}) {
    *layer = SpriteLayer{textures_of(1), one_image_act()};
  }
  return s;
}

// Which layer each batch's texture belongs to.
inline std::vector<std::string> batch_names(const EntitySprite& s,
                                            const std::vector<SpriteBatch>& batches) {
  const std::pair<const char*, const std::optional<SpriteLayer>*> layers[] = {
      {"head", &s.head},         {"weapon", &s.weapon},     {"weapon_trail", &s.weapon_trail},
      {"head_top", &s.head_top}, {"head_mid", &s.head_mid}, {"head_bottom", &s.head_bottom},
      {"shield", &s.shield},     {"shadow", &s.shadow}};
  std::vector<std::string> out;
  for (const auto& b : batches) {
    std::string name = "?";
    if (!s.body_textures.bind_groups.empty() && b.texture == &s.body_textures.bind_groups[0]) {
      name = "body";
    }
    for (const auto& [label, layer] : layers) {
      if (*layer && !(*layer)->textures.bind_groups.empty() &&
          b.texture == &(*layer)->textures.bind_groups[0]) {
        name = label;
      }
    }
    out.push_back(name);
  }
  return out;
}

}  // namespace kelvanor::renderer::testing
