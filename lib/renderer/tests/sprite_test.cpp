#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/test_support/sprite_lists.hpp>

#include "gl_fixture.hpp"
#include "sprite_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kelvanor::renderer::sprite_test {
namespace {

using kelvanor::formats::act::ActFile;
using kelvanor::formats::act::AnchorPoint;
using kelvanor::formats::act::Motion;
using kelvanor::formats::act::SpriteAnimationState;
using kelvanor::formats::act::SpriteFrame;
using kelvanor::formats::imf::ImfLayerOrder;
using kelvanor::formats::spr::RgbaImageData;
using kelvanor::formats::spr::SpriteData;
using kelvanor::renderer::CompositeClips;
using kelvanor::renderer::EntitySprite;
using kelvanor::renderer::Float2;
using kelvanor::renderer::SpriteBatch;
using kelvanor::renderer::SpriteLayer;
using kelvanor::renderer::SpriteTextures;
using kelvanor::renderer::testing::act_with_rows;
using kelvanor::renderer::testing::batch_names;
using kelvanor::renderer::testing::GlWindow;
using kelvanor::renderer::testing::image_layer;
using kelvanor::renderer::testing::motion;
using kelvanor::renderer::testing::seven_layer_sprite;
using kelvanor::renderer::testing::textures_of;
namespace gpu = kelvanor::renderer::gpu;
namespace sprite = kelvanor::renderer::sprite;

float centre_x(const kelvanor::renderer::LayerClip& clip) {
  return (clip.vertices[0].position[0] + clip.vertices[2].position[0]) * 0.5F;
}
float centre_y(const kelvanor::renderer::LayerClip& clip) {
  return (clip.vertices[0].position[1] + clip.vertices[2].position[1]) * 0.5F;
}

// ---- clips

TEST(SpriteClip, LayerCases) {
  // Two palette images (10 × 20, 30 × 40), then one true-colour image (6 × 8).
  const auto textures = kelvanor::test_support::textures_of_sizes({{10, 20}, {30, 40}, {6, 8}}, 2);
  struct Case {
    const char* name;
    SpriteFrame layer;
    std::optional<std::uint64_t> image;
    float half_w;
    float half_h;
  };
  SpriteFrame none = image_layer(-1);
  SpriteFrame rgba_past = image_layer(1, 1);  // image 2 + 1 = 3 of 3
  SpriteFrame rgba_first = image_layer(0, 1);
  SpriteFrame own_size = image_layer(1);
  own_size.width = 12;
  own_size.height = 14;
  SpriteFrame zero_height = image_layer(0);
  zero_height.width = 40;
  zero_height.height = 0;
  SpriteFrame huge = image_layer(2147483647, 1);
  SpriteFrame scaled = image_layer(0);
  scaled.scale_x = 2.0F;
  scaled.scale_y = 0.5F;
  const Case cases[] = {
      {"negative index", none, std::nullopt, 0, 0},
      {"true-colour index past the images", rgba_past, std::nullopt, 0, 0},
      {"index near 2^31 does not wrap", huge, std::nullopt, 0, 0},
      {"true-colour image follows the palette images", rgba_first, 2, 3, 4},
      {"own width and height", own_size, 1, 6, 7},
      {"width 40 with height 0 uses the image", zero_height, 0, 5, 10},
      {"layer scale", scaled, 0, 10, 5},
  };
  for (const auto& c : cases) {
    const auto clip = sprite::build_clip_quad(c.layer, textures, {100, 50}, 0.25F, {0, 0});
    ASSERT_EQ(clip.has_value(), c.image.has_value()) << c.name;
    if (!clip) continue;
    EXPECT_EQ(clip->image, *c.image) << c.name;
    EXPECT_FLOAT_EQ(clip->vertices[0].position[0], 100 - c.half_w) << c.name;
    EXPECT_FLOAT_EQ(clip->vertices[0].position[1], 50 - c.half_h) << c.name;
    EXPECT_FLOAT_EQ(clip->vertices[2].position[0], 100 + c.half_w) << c.name;
    EXPECT_FLOAT_EQ(clip->vertices[2].position[1], 50 + c.half_h) << c.name;
    EXPECT_FLOAT_EQ(clip->vertices[1].position[2], 0.25F) << c.name;
  }
}

TEST(SpriteClip, PositionMirrorRotationColourAndIndices) {
  const auto textures = kelvanor::test_support::textures_of_sizes({{10, 20}}, 1);
  SpriteFrame layer = image_layer(0);
  layer.x = 3;
  layer.y = -4;
  layer.color = {255, 0, 51, 102};
  auto clip = sprite::build_clip_quad(layer, textures, {100, 50}, 0, {7, 1});
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(centre_x(*clip), 110);
  EXPECT_FLOAT_EQ(centre_y(*clip), 47);
  EXPECT_EQ(clip->indices, (std::array<std::uint32_t, 6>{0, 1, 2, 0, 2, 3}));
  const float expected_colour[4] = {1.0F, 0.0F, 0.2F, 0.4F};
  for (const auto& v : clip->vertices) {
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(v.color[k], expected_colour[k]);
  }
  const float plain_u[4] = {0, 1, 1, 0};
  const float v_coord[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(clip->vertices[i].tex_coord[0], plain_u[i]);
    EXPECT_EQ(clip->vertices[i].tex_coord[1], v_coord[i]);
  }

  layer.mirror = 1;
  clip = sprite::build_clip_quad(layer, textures, {100, 50}, 0, {0, 0});
  ASSERT_TRUE(clip);
  const float mirrored_u[4] = {1, 0, 0, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(clip->vertices[i].tex_coord[0], mirrored_u[i]);
    EXPECT_EQ(clip->vertices[i].tex_coord[1], v_coord[i]);
  }

  // A quarter turn clockwise on screen (y downward): the top-left corner
  // (−5, −10) goes to the top right, (+10, −5) from the centre.
  SpriteFrame turned = image_layer(0);
  turned.rotation = 90;
  clip = sprite::build_clip_quad(turned, textures, {100, 50}, 0, {0, 0});
  ASSERT_TRUE(clip);
  const float expected[4][2] = {{110, 45}, {110, 55}, {90, 55}, {90, 45}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(clip->vertices[i].position[0], expected[i][0], 1e-4) << i;
    EXPECT_NEAR(clip->vertices[i].position[1], expected[i][1], 1e-4) << i;
  }

  // Scaled about the anchor.
  clip = sprite::build_clip_quad_scaled(image_layer(0), textures, {100, 50}, 0, {10, 0}, 2.0F);
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(centre_x(*clip), 120);
  EXPECT_FLOAT_EQ(clip->vertices[0].position[0], 110);
  EXPECT_FLOAT_EQ(clip->vertices[0].position[1], 30);
}

// ---- composite frames

// A head whose frame k of row r sits at x = r × 10 + k × 1000, so that the
// head clip's centre tells which row and frame were taken.
ActFile numbered_act(std::size_t rows, std::size_t frames) {
  std::vector<std::vector<Motion>> all(rows);
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t k = 0; k < frames; ++k) {
      SpriteFrame l = image_layer(0);
      l.x = static_cast<std::int32_t>(r * 10 + k * 1000);
      all[r].push_back(motion({l}));
    }
  }
  return act_with_rows(std::move(all));
}

EntitySprite numbered_sprite(std::size_t rows, std::size_t body_frames, std::size_t head_frames) {
  EntitySprite s;
  s.body_textures = textures_of(1);
  s.body_animation = numbered_act(rows, body_frames);
  s.head = SpriteLayer{textures_of(1), numbered_act(rows, head_frames)};
  return s;
}

TEST(SpriteComposite, HeadDirectionPicksBodyAndHeadFrames) {
  struct Case {
    std::size_t frames;
    std::uint8_t head_direction;
    std::size_t expected;
  };
  for (const auto& c : {Case{3, 1, 1}, Case{3, 5, 2}, Case{3, 0, 0}}) {
    const auto s = numbered_sprite(8, c.frames, c.frames);
    // Standing: the state's frame 2 does not matter.
    const auto out = sprite::build_composite_clips(s, 0, 2, c.head_direction, {0, 0}, 0);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->body_frame, c.expected);
    ASSERT_EQ(out->lists[CompositeClips::kHead].size(), 1U);
    EXPECT_FLOAT_EQ(centre_x(out->lists[CompositeClips::kHead][0]), c.expected * 1000.0F);
  }
  // Walking (group 1) takes the state's frame; a frame past the row is none.
  const auto s = numbered_sprite(16, 3, 3);
  const auto walking = sprite::build_composite_clips(s, 8, 2, 1, {0, 0}, 0);
  ASSERT_TRUE(walking);
  EXPECT_EQ(walking->body_frame, 2U);
  EXPECT_FALSE(sprite::build_composite_clips(s, 8, 3, 1, {0, 0}, 0));
  // Without a head there is no head-direction mode.
  EntitySprite body_only = s;
  body_only.head.reset();
  EXPECT_EQ(sprite::build_composite_clips(body_only, 0, 2, 1, {0, 0}, 0)->body_frame, 2U);
}

TEST(SpriteComposite, HeadgearOfTwiceTheHeadFramesTakesFrameTwiceK) {
  auto s = numbered_sprite(8, 3, 3);
  s.head_top = SpriteLayer{textures_of(1), numbered_act(8, 6)};
  for (std::uint8_t k = 0; k < 3; ++k) {
    const auto out = sprite::build_composite_clips(s, 0, 0, k, {0, 0}, 0);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->lists[CompositeClips::kHeadTop].size(), 1U);
    EXPECT_FLOAT_EQ(centre_x(out->lists[CompositeClips::kHeadTop][0]), 2000.0F * k) << int{k};
  }
}

TEST(SpriteComposite, TaekwonHeadRowOverride) {
  struct Case {
    std::size_t group;
    std::uint32_t frame;
    std::size_t direction;
    std::uint8_t male;
    std::optional<std::size_t> override_row;
  };
  const Case cases[] = {
      {12, 1, 0, 0, 0},
      {12, 1, 2, 1, 6},
      {12, 1, 5, 0, 4},
      {12, 1, 6, 1, 2},
      {11, 4, 0, 0, 6},
      {11, 4, 4, 0, 2},
      {11, 4, 7, 0, 2},
      {11, 3, 1, 1, 6},
      {11, 3, 5, 1, 2},
      {11, 5, 2, 0, 7},
      {11, 5, 5, 0, 1},
      {11, 5, 6, 0, 3},
      {11, 4, 3, 1, 7},
      {11, 4, 7, 1, 3},
      {12, 2, 0, 0, std::nullopt},  // other frame
      {11, 5, 0, 1, std::nullopt},  // 5 is neither 4 − 1 nor 5 XOR 1 for a male
      {10, 1, 0, 0, std::nullopt},  // other group
  };
  auto s = numbered_sprite(13 * 8, 6, 6);
  s.taekwon_pose = 1;
  for (const auto& c : cases) {
    s.male = c.male;
    const std::size_t row = c.group * 8 + c.direction;
    const auto out = sprite::build_composite_clips(s, row, c.frame, 0, {0, 0}, 0);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->lists[CompositeClips::kHead].size(), 1U);
    const float expected =
        c.override_row ? *c.override_row * 10.0F : row * 10.0F + c.frame * 1000.0F;
    EXPECT_FLOAT_EQ(centre_x(out->lists[CompositeClips::kHead][0]), expected)
        << "group " << c.group << " frame " << c.frame << " d " << c.direction << " male "
        << int{c.male};
  }
  // Without the pose flag the head keeps its own row.
  s.taekwon_pose = 0;
  s.male = 0;
  const auto out = sprite::build_composite_clips(s, 12 * 8, 1, 0, {0, 0}, 0);
  EXPECT_FLOAT_EQ(centre_x(out->lists[CompositeClips::kHead][0]), 96 * 10.0F + 1000.0F);
}

TEST(SpriteComposite, AttachPointOffsets) {
  // Walking row 8, frame 0: body attach (10, 20).
  EntitySprite s;
  s.body_textures = textures_of(1);
  s.body_animation = act_with_rows(std::vector<std::vector<Motion>>(9));
  s.body_animation.actions[8].frames = {motion({image_layer(0)}, AnchorPoint{0, 10, 20, 0})};
  s.head_mid = SpriteLayer{textures_of(1), act_with_rows(std::vector<std::vector<Motion>>(9))};
  s.head_mid->animation.actions[8].frames = {motion({image_layer(0)}, AnchorPoint{0, 3, 5, 0})};
  s.weapon = s.head_mid;

  // A head without that row: the headgear hangs on the body directly.
  s.head = SpriteLayer{textures_of(1), ActFile{}};
  auto out = sprite::build_composite_clips(s, 8, 0, 0, {0, 0}, 0);
  ASSERT_TRUE(out);
  EXPECT_TRUE(out->lists[CompositeClips::kHead].empty());
  ASSERT_EQ(out->lists[CompositeClips::kHeadMid].size(), 1U);
  EXPECT_FLOAT_EQ(centre_x(out->lists[CompositeClips::kHeadMid][0]), 7);
  EXPECT_FLOAT_EQ(centre_y(out->lists[CompositeClips::kHeadMid][0]), 15);
  EXPECT_FLOAT_EQ(centre_x(out->lists[CompositeClips::kWeapon][0]), 7);

  // With a head frame at (2, 4) the offset chains: (10 − 2) + (2 − 3),
  // (20 − 4) + (4 − 5).
  s.head->animation = act_with_rows(std::vector<std::vector<Motion>>(9));
  s.head->animation.actions[8].frames = {motion({image_layer(0)}, AnchorPoint{0, 2, 4, 0})};
  out = sprite::build_composite_clips(s, 8, 0, 0, {0, 0}, 0);
  ASSERT_EQ(out->lists[CompositeClips::kHead].size(), 1U);
  EXPECT_FLOAT_EQ(centre_x(out->lists[CompositeClips::kHead][0]), 8);
  EXPECT_FLOAT_EQ(centre_y(out->lists[CompositeClips::kHead][0]), 16);
  EXPECT_FLOAT_EQ(centre_x(out->lists[CompositeClips::kHeadMid][0]), 7);
  EXPECT_FLOAT_EQ(centre_y(out->lists[CompositeClips::kHeadMid][0]), 15);
}

// ---- draw order

SpriteAnimationState facing(std::uint32_t direction) {
  SpriteAnimationState state;
  state.direction = direction;
  return state;
}

TEST(SpriteLayers, DrawOrderFollowsViewAndLayerOrder) {
  auto s = seven_layer_sprite();
  const auto names = [&](const std::vector<SpriteBatch>& b) { return batch_names(s, b); };
  using Names = std::vector<std::string>;
  // Facing 0 seen from sector 0 is ACT direction 4: the shield goes first.
  EXPECT_EQ(names(s.build_layers(facing(0), true, 0, 0, {0, 0}, 0, 1, {0, 0}, 0, false)),
            (Names{"shield", "body", "head", "head_bottom", "head_top", "head_mid", "weapon",
                   "weapon_trail"}));
  // Facing 4 is direction 0: the shield goes last.
  EXPECT_EQ(names(s.build_layers(facing(4), true, 0, 0, {0, 0}, 0, 1, {0, 0}, 0, false)),
            (Names{"body", "head", "head_bottom", "head_top", "head_mid", "weapon", "weapon_trail",
                   "shield"}));
  // Not view-relative: the state's direction is the row.
  EXPECT_EQ(names(s.build_layers(facing(4), false, 0, 0, {0, 0}, 0, 1, {0, 0}, 0, false))[0],
            "shield");
  // Hidden weapon and shield, whatever the direction.
  for (std::uint32_t d = 0; d < 8; ++d) {
    EXPECT_EQ(names(s.build_layers(facing(d), false, 0, 0, {0, 0}, 0, 1, {0, 0}, 0, true)),
              (Names{"body", "head", "head_bottom", "head_top", "head_mid"}));
  }
  // The layer-order flag of row 4, frame 0 puts the head first; a missing
  // row or frame counts as false.
  ImfLayerOrder order;
  order.table = {{false}, {false}, {false}, {false}, {true}};
  s = std::move(s).with_layer_order(order);
  EXPECT_EQ(names(s.build_layers(facing(4), false, 0, 0, {0, 0}, 0, 1, {0, 0}, 0, true))[0],
            "head");
  EXPECT_EQ(names(s.build_layers(facing(5), false, 0, 0, {0, 0}, 0, 1, {0, 0}, 0, true))[0],
            "body");
  order.table = {{}, {}, {}, {}, {}};
  s = std::move(s).with_layer_order(order);
  EXPECT_EQ(names(s.build_layers(facing(4), false, 0, 0, {0, 0}, 0, 1, {0, 0}, 0, true))[0],
            "body");
}

TEST(SpriteLayers, WeaponLight) {
  const auto s = seven_layer_sprite();
  struct Case {
    std::uint8_t light;
    std::vector<bool> weapon_additive;
  };
  for (const auto& c : {Case{0, {false}}, Case{1, {false, true}}, Case{2, {true}}}) {
    const auto batches =
        s.build_layers(facing(4), true, 0, 0, {0, 0}, 0, 1, {0, 0}, c.light, false);
    const auto names = batch_names(s, batches);
    std::vector<bool> additive;
    for (std::size_t i = 0; i < batches.size(); ++i) {
      if (names[i] == "weapon") {
        additive.push_back(batches[i].additive);
      } else {
        EXPECT_FALSE(batches[i].additive) << names[i];
      }
    }
    EXPECT_EQ(additive, c.weapon_additive) << int{c.light};
    if (c.light == 1) {
      // The plain copy is otherwise identical.
      const auto first = std::find(names.begin(), names.end(), "weapon") - names.begin();
      EXPECT_EQ(batches[first].vertices[2].position[0], batches[first + 1].vertices[2].position[0]);
    }
  }
}

TEST(SpriteLayers, ScalingAboutTheAnchorAndDepthPlane) {
  const auto s = seven_layer_sprite();
  const Float2 anchor{200, 300};
  const Float2 gradient{0.001F, -0.002F};
  const float depth = 0.5F;
  const auto plain = s.build_layers(facing(4), true, 0, 0, anchor, depth, 1, {0, 0}, 0, false);
  const auto batches = s.build_layers(facing(4), true, 0, 0, anchor, depth, 2, gradient, 0, false);
  ASSERT_EQ(plain.size(), batches.size());
  for (std::size_t b = 0; b < batches.size(); ++b) {
    EXPECT_TRUE(batches[b].indices == (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    for (std::size_t i = 0; i < 4; ++i) {
      const auto& v = batches[b].vertices[i];
      const auto& p = plain[b].vertices[i];
      EXPECT_FLOAT_EQ(v.position[0], (p.position[0] - anchor[0]) * 2 + anchor[0]);
      EXPECT_FLOAT_EQ(v.position[1], (p.position[1] - anchor[1]) * 2 + anchor[1]);
      EXPECT_NEAR(v.position[2],
                  depth + (v.position[0] - anchor[0]) * gradient[0] +
                      (v.position[1] - anchor[1]) * gradient[1],
                  1e-6);
    }
  }
}

TEST(SpriteLayers, BodyOnlyAndEmptyBodies) {
  EntitySprite body_only;
  body_only.body_textures = textures_of(1);
  body_only.body_animation = numbered_act(8, 1);
  EXPECT_FALSE(body_only.head || body_only.weapon || body_only.weapon_trail || body_only.head_top ||
               body_only.head_mid || body_only.head_bottom || body_only.shield ||
               body_only.shadow || body_only.layer_order);
  const auto batches = body_only.build_batches(facing(0), true, 0, 0, {0, 0}, 0, 1, {0, 0});
  EXPECT_EQ(batch_names(body_only, batches), std::vector<std::string>{"body"});

  EntitySprite no_rows;
  no_rows.body_textures = textures_of(1);
  EXPECT_TRUE(no_rows.build_batches(facing(0), true, 0, 0, {0, 0}, 0, 1, {0, 0}).empty());
  // A row beyond the rows wraps around the body's action count.
  SpriteAnimationState far_group = facing(0);
  far_group.group = 4000000000U;
  EXPECT_EQ(body_only.build_batches(far_group, false, 0, 0, {0, 0}, 0, 1, {0, 0}).size(), 1U);
}

// ---- upload (GL)

class SpriteUpload : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gl.device); }

  static RgbaImageData image(std::uint32_t w, std::uint32_t h, std::uint8_t seed) {
    return testing::counting_image(w, h, seed);
  }
  static SpriteData data(std::size_t indexed, std::size_t rgba) {
    SpriteData out;
    for (std::size_t i = 0; i < indexed + rgba; ++i) {
      out.images.push_back(image(2 + i, 3, static_cast<std::uint8_t>(i * 40)));
    }
    out.indexed_image_count = indexed;
    out.act = numbered_act(8, 1);
    return out;
  }
  static gpu::FilterMode mag_filter(const gpu::BindGroup& group) {
    return gpu::debug::sampler_state(*group.textures().at(0).sampler).mag_filter;
  }

  GlWindow gl = GlWindow::open(32, 32);
  gpu::BindGroupLayout layout{"sprite_texture", {{0, gpu::BindingKind::Texture}}};
};

TEST_F(SpriteUpload, LabelsSizesAndTexels) {
  const auto source = data(3, 2);
  const auto textures = sprite::upload_sprite_textures(source.images, 3, *gl.device, layout);
  ASSERT_EQ(textures.bind_groups.size(), 5U);
  EXPECT_EQ(textures.indexed_count, 3U);
  const char* labels[] = {"spr_idx_0", "spr_idx_1", "spr_idx_2", "spr_rgba_0", "spr_rgba_1"};
  for (std::size_t i = 0; i < 5; ++i) {
    const auto* texture = textures.bind_groups[i].texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(gpu::debug::texture_label(*texture), labels[i]);
    EXPECT_EQ(texture->format(), gpu::TextureFormat::Rgba8UnormSrgb);
    EXPECT_EQ(textures.sizes[i], (std::array<std::uint32_t, 2>{2 + std::uint32_t(i), 3}));
    const auto state = gpu::debug::sampler_state(*textures.bind_groups[i].textures()[0].sampler);
    EXPECT_EQ(state.address_u, gpu::AddressMode::ClampToEdge);
    EXPECT_EQ(state.address_v, gpu::AddressMode::ClampToEdge);
  }
  // The stored texels are the uploaded bytes.
  EXPECT_EQ(textures.bind_groups[4].texture()->read_rgba(0), source.images[4].pixels);
  EXPECT_TRUE(sprite::upload_sprite_textures({}, 0, *gl.device, layout).bind_groups.empty());
}

TEST_F(SpriteUpload, FilterSwitchAppliesToLaterBuildsOnly) {
  ASSERT_TRUE(sprite::filtering(*gl.device));
  const auto linear = sprite::build_entity_sprite(*gl.device, layout, data(1, 0), data(1, 0), {},
                                                  {}, {}, {}, {}, {}, {});
  sprite::set_filtering(*gl.device, false);
  EXPECT_FALSE(sprite::filtering(*gl.device));
  const auto nearest =
      sprite::build_entity_sprite(*gl.device, layout, data(1, 0), {}, {}, {}, {}, {}, {}, {}, {});
  EXPECT_EQ(mag_filter(linear.body_textures.bind_groups[0]), gpu::FilterMode::Linear);
  EXPECT_EQ(mag_filter(linear.head->textures.bind_groups[0]), gpu::FilterMode::Linear);
  EXPECT_EQ(mag_filter(nearest.body_textures.bind_groups[0]), gpu::FilterMode::Nearest);
  EXPECT_EQ(gpu::debug::sampler_state(*nearest.body_textures.bind_groups[0].textures()[0].sampler)
                .min_filter,
            gpu::FilterMode::Nearest);

  // Glyph sheets are nearest whatever the switch says; an explicit filter
  // overrides it.
  sprite::set_filtering(*gl.device, true);
  const auto source = data(1, 0);
  EXPECT_EQ(mag_filter(
                sprite::upload_glyph_textures(source.images, 1, *gl.device, layout).bind_groups[0]),
            gpu::FilterMode::Nearest);
  EXPECT_EQ(mag_filter(
                sprite::upload_sprite_textures_filtered(source.images, 1, *gl.device, layout, false)
                    .bind_groups[0]),
            gpu::FilterMode::Nearest);
}

TEST_F(SpriteUpload, BuildKeepsAnimationsAndLeavesPoseUnset) {
  const auto built = sprite::build_entity_sprite(*gl.device, layout, data(2, 1), {}, data(1, 0), {},
                                                 {}, {}, {}, {}, data(1, 0));
  EXPECT_EQ(built.body_animation, numbered_act(8, 1));
  EXPECT_EQ(built.body_textures.bind_groups.size(), 3U);
  EXPECT_FALSE(built.head);
  ASSERT_TRUE(built.weapon);
  ASSERT_TRUE(built.shadow);
  EXPECT_FALSE(built.shield);
  EXPECT_EQ(built.weapon->animation, numbered_act(8, 1));
  EXPECT_FALSE(built.layer_order);
  EXPECT_EQ(built.taekwon_pose, 0);
  EXPECT_EQ(built.male, 0);
  EXPECT_FALSE(sprite::upload_optional(std::nullopt, *gl.device, layout));
}

}  // namespace
}  // namespace kelvanor::renderer::sprite_test
