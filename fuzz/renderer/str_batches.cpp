// The batches of an arbitrary effect animation: the bytes are read as an
// STR file and, when they parse, each layer gets 0 to 3 texture slots (some
// empty), chosen by the input's first byte. The batches are built at
// several elapsed times (0, 1.5 s, 1e9 s, NaN), looping and not, so that
// any key value (NaN frames, huge speeds, negative texture frames in every
// animation mode) is reached. No GL is touched.
#include <kelvanor/formats/str_effect.hpp>
#include <kelvanor/fuzz/seeds.hpp>
#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/effect/str_pipeline.hpp>
#include <kelvanor/test_support/str_writer.hpp>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace effect = kelvanor::renderer::effect;
  if (size == 0) return 0;
  const std::uint8_t shape = data[0];
  auto file = kelvanor::formats::str_effect::StrEffectFile::parse({data + 1, size - 1});
  if (!file) return 0;

  effect::StrEffectEntry entry;
  for (std::size_t l = 0; l < file->layers.size(); ++l) {
    const std::size_t slots = (shape + l) % 4;
    auto& layer = entry.textures.emplace_back();
    for (std::size_t i = 0; i < slots; ++i) {
      if (((shape >> (i + 2)) & 1U) != 0) {
        layer.emplace_back(kelvanor::renderer::gpu::BindGroup{});
      } else {
        layer.emplace_back();
      }
    }
    entry.texture_names.push_back(file->layers[l].texture_names);
  }
  entry.file = std::move(*file);
  effect::StrEffectCache cache;
  cache.insert("fx", std::move(entry));

  const kelvanor::renderer::Camera camera;
  const float times[] = {0.0F, 1.5F, 1.0e9F, std::numeric_limits<float>::quiet_NaN()};
  for (const float elapsed : times) {
    for (const bool loop : {false, true}) {
      const effect::StrEmitterInput input{"fx", {0.0F, 0.0F, 0.0F}, elapsed, loop};
      const auto batches = effect::build_str_effect_batches(std::span(&input, 1), cache, camera,
                                                            320.0F, 240.0F, 10.0F);
      for (const auto& batch : batches) {
        if (batch.vertices.size() != 4 || batch.indices.size() != 6 || batch.texture == nullptr) {
          __builtin_trap();
        }
      }
    }
  }
  return 0;
}

namespace str_batches_seeds {
// The first byte shapes the texture slots; the rest is the effect file.
void fill(kelvanor::fuzz::Seeds& seeds) {
  namespace ts = kelvanor::test_support;
  ts::StrLayerLayout layer;
  layer.textures = {"effect\\ring.bmp", "effect\\spark.bmp"};
  layer.keys.resize(3);
  layer.keys[1].frame = 10;
  layer.keys[1].kind = 1;
  layer.keys[2].frame = 20;
  layer.keys[2].texture_mode = 1;
  for (const std::uint8_t shape : {0x00, 0x1D, 0xFF}) {
    seeds.input("shape-" + std::to_string(shape),
                kelvanor::fuzz::prefixed({shape}, ts::write_str({layer, layer})));
  }
  seeds.token("STRM");
  seeds.le32(0x94);
}
}  // namespace str_batches_seeds
KELVANOR_FUZZ_SEEDS(str_batches_seeds::fill)
