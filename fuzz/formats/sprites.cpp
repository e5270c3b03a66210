// Feeds outside bytes to the sprite image, sprite animation, layer-order and
// effect animation readers, and runs what the client does with a parsed
// result: RGBA conversion, the animation queries and the animation clock.
// The first byte picks the reader; the rest is the file.
#include <kelvanor/formats/act.hpp>
#include <kelvanor/formats/imf.hpp>
#include <kelvanor/formats/spr.hpp>
#include <kelvanor/formats/sprite_animation.hpp>
#include <kelvanor/formats/str_effect.hpp>
#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/test_support/sprite_writers.hpp>
#include <kelvanor/test_support/str_writer.hpp>

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

namespace formats = kelvanor::formats;

void run_spr(std::span<const std::uint8_t> bytes) {
  auto file = formats::spr::SprFile::parse(bytes);
  if (!file) return;
  (void)file->to_rgba_images();
  formats::spr::Palette given{};
  given[4] = 255;
  (void)file->to_rgba_images_with_palette(given);
}

void run_act(std::span<const std::uint8_t> bytes) {
  auto file = formats::act::ActFile::parse(bytes);
  if (!file) return;
  const auto& act = *file;
  for (std::uint32_t group = 0; group < 12; ++group) (void)act.action_group_is_static(group);
  for (std::size_t i = 0; i < act.actions.size() && i < 64; ++i) {
    (void)formats::act::atk_keyframe_index(act, i);
    const auto& frames = act.actions[i].frames;
    if (frames.size() >= 3) {
      (void)formats::act::head_chained_attachment_offset(frames[0], frames[1], {1, 0}, frames[2],
                                                         {2, 0.5f});
    }
  }
  // Drive the clock with the file's intervals and a few awkward settings.
  formats::act::SpriteAnimationState state;
  const float steps[] = {0.016f, 0.1f, 0.0f, 5.0f, 0.05f};
  for (std::uint8_t round = 0; round < 16; ++round) {
    state.set_action_clamped(round, static_cast<std::uint8_t>(round % 3), act);
    if (round == 5) state.play_repeated(round, 900.0f, 3);
    if (round == 7) state.speed_factor = 1e-30f;
    if (round == 9) state.frame_limit = 1;
    state.direction = round;
    for (float dt : steps) {
      state.update(dt, act, static_cast<std::uint8_t>(round % 8));
      (void)state.crossed_event_ids(act, round);
      state.update_flat(dt, act);
    }
  }
}

void run_imf(std::span<const std::uint8_t> bytes) {
  auto file = formats::imf::ImfFile::parse(bytes);
  if (!file) return;
  (void)formats::imf::ImfLayerOrder::from_file(*file);
}

void run_str(std::span<const std::uint8_t> bytes) {
  (void)formats::str_effect::StrEffectFile::parse(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  switch (data[0] % 4) {
    case 0:
      run_spr(bytes);
      break;
    case 1:
      run_act(bytes);
      break;
    case 2:
      run_imf(bytes);
      break;
    default:
      run_str(bytes);
      break;
  }
  return 0;
}

namespace sprites_seeds {
using kelvanor::fuzz::prefixed;
// A head-order table of two layers, two actions of three frames.
kelvanor::fuzz::Bytes imf_file() {
  kelvanor::test_support::FixtureWriter w;
  w.f32(1.0f).i32(0).i32(1);
  for (std::int32_t layer = 0; layer < 2; ++layer) {
    w.i32(2);
    for (std::int32_t action = 0; action < 2; ++action) {
      w.i32(3);
      for (std::int32_t frame = 0; frame < 3; ++frame) w.i32(layer ^ (frame & 1)).i32(0).i32(0);
    }
  }
  return w.take();
}
// The first byte picks the reader: 0 sprite, 1 animation, 2 head order, 3 effect.
void fill(kelvanor::fuzz::Seeds& seeds) {
  namespace ts = kelvanor::test_support;
  seeds.input("spr", prefixed({0}, ts::spr_file()));
  seeds.input("spr-old", prefixed({0}, ts::paletteless_spr_file()));
  const std::vector<std::uint8_t> pixels(3 * 2 * 4, 0x7F);
  seeds.input("spr-rgba", prefixed({0}, ts::rgba_spr_file(3, 2, pixels)));
  seeds.input("act", prefixed({1}, ts::one_layer_act_file(8, 3)));
  seeds.input("act-empty", prefixed({1}, ts::act_file(2)));
  seeds.input("imf", prefixed({2}, imf_file()));
  ts::StrLayerLayout layer;
  layer.textures = {"effect\\ring.bmp"};
  layer.keys.resize(2);
  layer.keys[1].frame = 10;
  layer.keys[1].kind = 1;
  seeds.input("str", prefixed({3}, ts::write_str({layer, layer})));
  for (const char* token : {"SP", "AC", "STRM"}) seeds.token(std::string_view(token));
  for (const std::uint32_t version : {0x100, 0x101, 0x200, 0x201, 0x203, 0x204, 0x205}) {
    seeds.le16(version);
  }
  seeds.le32(0x94);
}
}  // namespace sprites_seeds
KELVANOR_FUZZ_SEEDS(sprites_seeds::fill)
