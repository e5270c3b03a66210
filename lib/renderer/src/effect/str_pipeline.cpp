#include <kelvanor/common/log.hpp>
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/asset_lists.hpp>
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/profiling/debug.hpp>
#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/effect/str_pipeline.hpp>
#include <kelvanor/renderer/texture.hpp>
#include <kelvanor/resources/paths.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kelvanor::renderer::effect {
namespace str_pipeline_detail {

auto str_log() { return common::logger("kelvanor_renderer::effect::str_pipeline"); }

using formats::str_effect::EffectFrame;
using formats::str_effect::EffectLayer;
using formats::str_effect::StrEffectFile;

constexpr float kStrTwoPi = 6.2831855F;
// STR positions are relative to the middle of a 640 × 640 canvas.
constexpr float kStrCanvasCentre = 320.0F;
// A tile size of 10 gives the scale of a sprite effect (7.5 pixels per unit).
constexpr float kStrScaleDivisor = 75.0F;
// Layers fainter than one step of a 4-bit alpha are not drawn.
constexpr float kStrMinAlpha = 1.0F / 17.0F;
// Drawn just in front of the effect's point.
constexpr float kStrDepthBias = 0.001F;

constexpr std::int32_t kBaseKey = 0;
constexpr std::int32_t kDeltaKey = 1;

// Loads the picture of one texture slot; empty (with a warning) when it
// cannot be read or decoded.
std::optional<gpu::BindGroup> load_str_texture(std::string_view texture_name,
                                               const StrEffectCache::FileReader& read,
                                               RenderDevice& device,
                                               const gpu::BindGroupLayout& layout,
                                               gpu::FilterMode filter) {
  const std::string path = effects::effect_texture_path(texture_name);
  const auto bytes = read(path);
  if (!bytes) {
    str_log()->warn("STR texture missing: {} ({})", path, bytes.error().to_string());
    return std::nullopt;
  }
  auto decoded = texture::decode_image(*bytes, path);
  if (!decoded) {
    if (texture::format_from_extension(path)) {
      str_log()->warn("STR texture decode failed: {} ({})", path, decoded.error());
    } else {
      str_log()->warn("STR texture decode failed: {}", path);
    }
    return std::nullopt;
  }
  texture::key_effect_texture(decoded->image, decoded->opaque_source);
  const auto& image = decoded->image;
  return texture::create_texture_bind_group_from_rgba(
      device, image.pixels, image.width, image.height, layout, path, filter,
      gpu::TextureFormat::Rgba8UnormSrgb, gpu::AddressMode::ClampToEdge);
}

// The values a layer shows this frame.
struct LayerValues {
  std::array<float, 2> position{};
  std::array<float, 4> corner_x{};
  std::array<float, 4> corner_y{};
  std::array<float, 4> color{};
  float angle = 0.0F;
  std::uint64_t texture = 0;
};

float clamp_unit(float v) {
  // Written so that NaN gives 0.
  if (!(v > 0.0F)) return 0.0F;
  return v < 1.0F ? v : 1.0F;
}

std::uint64_t truncate_index(float v) { return common::saturating_cast<std::uint64_t>(v); }

// The texture index of an interpolated layer by the delta's animation mode.
std::uint64_t animated_texture(const EffectFrame& base, const EffectFrame& delta, float t,
                               std::uint64_t count) {
  switch (delta.texture_animation_mode) {
    case 1:
      return truncate_index(base.texture_index + delta.texture_index * t);
    case 2:
      return std::min(truncate_index(base.texture_index + delta.texture_animation_speed * t),
                      count - 1);
    case 3:
      return truncate_index(base.texture_index + delta.texture_animation_speed * t) % count;
    case 4: {
      // Runs backwards and wraps below zero.
      const std::int64_t v = common::saturating_cast<std::int32_t>(
          base.texture_index - delta.texture_animation_speed * t);
      const auto n = static_cast<std::int64_t>(count);
      return static_cast<std::uint64_t>(((v % n) + n) % n);
    }
    default:
      return 0;
  }
}

LayerValues base_values(const EffectFrame& key) {
  return {key.position, key.corner_x, key.corner_y,
          key.color,    key.rotation, truncate_index(key.texture_index)};
}

template <std::size_t N>
std::array<float, N> advanced(const std::array<float, N>& base, const std::array<float, N>& delta,
                              float t) {
  std::array<float, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = base[i] + delta[i] * t;
  return out;
}

// The values of the layer at frame `f` and the key whose blend it uses; none
// when the layer shows nothing.
std::optional<std::pair<LayerValues, const EffectFrame*>> layer_at(const EffectLayer& layer,
                                                                   float f) {
  const auto& keys = layer.keyframes;
  std::optional<std::size_t> base;
  std::optional<std::size_t> delta;
  std::int32_t all_max = 0;
  std::int32_t base_max = 0;
  bool any_base = false;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto& key = keys[i];
    all_max = i == 0 ? key.frame : std::max(all_max, key.frame);
    if (key.key_type == kBaseKey) {
      base_max = any_base ? std::max(base_max, key.frame) : key.frame;
      any_base = true;
    }
    if (!(static_cast<float>(key.frame) <= f)) continue;
    if (key.key_type == kBaseKey) base = i;
    if (key.key_type == kDeltaKey) delta = i;
  }
  if (!base) return std::nullopt;
  const auto& b = keys[*base];
  if (!delta) {
    if (f > static_cast<float>(all_max)) return std::nullopt;
    return std::pair{base_values(b), &b};
  }
  const auto& d = keys[*delta];
  if (*delta == *base + 1 && d.frame == b.frame) {
    const float t = f - static_cast<float>(b.frame);
    const std::uint64_t count = std::max<std::uint64_t>(layer.texture_names.size(), 1);
    LayerValues v{advanced(b.position, d.position, t), advanced(b.corner_x, d.corner_x, t),
                  advanced(b.corner_y, d.corner_y, t), advanced(b.color, d.color, t),
                  b.rotation + d.rotation * t,         animated_texture(b, d, t, count)};
    return std::pair{v, &b};
  }
  if (b.frame >= base_max) return std::nullopt;
  return std::pair{base_values(b), &b};
}

struct StrBlend {
  bool additive = true;
  bool key_alpha = true;
};

StrBlend blend_of(const EffectFrame& key) {
  const auto src = key.source_blend;
  const auto dst = key.destination_blend;
  if (src == 12) return {false, true};
  if (src == 5) return {dst != 6, true};
  if (src == 2) {
    if (dst == 1) return {false, false};
    if (dst == 2) return {true, false};
  }
  return {true, true};
}

// The layer's quad, or nothing when it is not drawn.
std::optional<SpriteBatch> layer_batch(const EffectLayer& layer,
                                       const std::vector<std::optional<gpu::BindGroup>>& slots,
                                       float f, std::array<float, 2> anchor, float s, float z) {
  const auto shown = layer_at(layer, f);
  if (!shown) return std::nullopt;
  const auto& [v, key] = *shown;
  if (v.texture >= slots.size() || !slots[v.texture]) return std::nullopt;
  std::array<float, 4> color{};
  for (std::size_t i = 0; i < 4; ++i) color[i] = clamp_unit(v.color[i] / 255.0F);
  if (color[3] < kStrMinAlpha) return std::nullopt;
  const auto blend = blend_of(*key);
  if (!blend.key_alpha) color[3] = 1.0F;

  const float theta = v.angle * kStrTwoPi / 1024.0F;
  const float c = std::cos(theta);
  const float sn = std::sin(theta);
  const float ox = anchor[0] + (v.position[0] - kStrCanvasCentre) * s;
  const float oy = anchor[1] + (v.position[1] - kStrCanvasCentre) * s;
  SpriteBatch batch;
  batch.vertices.reserve(4);
  // Corners 0, 1, 3, 2: the texture's top left, top right, bottom left and
  // bottom right.
  constexpr std::array<std::size_t, 4> kCorner{0, 1, 3, 2};
  constexpr std::array<std::array<float, 2>, 4> kUv{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
  for (std::size_t i = 0; i < 4; ++i) {
    const float x = v.corner_x[kCorner[i]] * s;
    const float y = v.corner_y[kCorner[i]] * s;
    SpriteVertex vertex;
    vertex.position[0] = ox + x * c - y * sn;
    vertex.position[1] = oy + x * sn + y * c;
    vertex.position[2] = z;
    vertex.tex_coord[0] = kUv[i][0];
    vertex.tex_coord[1] = kUv[i][1];
    std::copy(color.begin(), color.end(), vertex.color);
    batch.vertices.push_back(vertex);
  }
  batch.indices = {0, 1, 2, 1, 3, 2};
  batch.texture = &*slots[v.texture];
  batch.additive = blend.additive;
  batch.on_top = false;
  return batch;
}

}  // namespace str_pipeline_detail

namespace str_pipe = str_pipeline_detail;

const StrEffectEntry* StrEffectCache::get(std::string_view name) const {
  const auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : &it->second;
}

bool StrEffectCache::load(std::string_view name, std::span<const std::string_view> aliases,
                          const formats::grf::GrfArchive& archive, RenderDevice& device,
                          const gpu::BindGroupLayout& layout) {
  const FileReader read = [&archive](std::string_view path) { return archive.read_file(path); };
  return load(name, aliases, read, device, layout);
}

bool StrEffectCache::load(std::string_view name, std::span<const std::string_view> aliases,
                          const FileReader& read, RenderDevice& device,
                          const gpu::BindGroupLayout& layout) {
  if (entries_.find(name) != entries_.end()) return true;
  if (failed_.contains(name)) return false;

  std::optional<str_pipe::StrEffectFile> file;
  std::string_view winner;
  std::string last_error;
  std::size_t tried = 0;
  const auto try_candidate = [&](std::string_view candidate) {
    ++tried;
    const std::string path = resources::texture::effect::str_file(candidate);
    const auto bytes = read(path);
    if (!bytes) {
      last_error = path + ": " + bytes.error().to_string();
      return false;
    }
    auto parsed = str_pipe::StrEffectFile::parse(*bytes);
    if (!parsed) {
      last_error = "parse: " + parsed.error().to_string();
      return false;
    }
    file = std::move(*parsed);
    winner = candidate;
    return true;
  };
  if (!try_candidate(name)) {
    for (const auto alias : aliases) {
      if (try_candidate(alias)) break;
    }
  }
  if (!file) {
    str_pipe::str_log()->warn("STR file missing (tried {} name(s)): {} ({})", tried, name,
                              last_error);
    failed_.emplace(name);
    return false;
  }

  StrEffectEntry entry;
  const auto filter = filtering_ ? gpu::FilterMode::Linear : gpu::FilterMode::Nearest;
  entry.texture_names.reserve(file->layers.size());
  entry.textures.reserve(file->layers.size());
  for (const auto& layer : file->layers) {
    auto& slots = entry.textures.emplace_back();
    slots.reserve(layer.texture_names.size());
    for (const auto& texture_name : layer.texture_names) {
      slots.push_back(str_pipe::load_str_texture(texture_name, read, device, layout, filter));
    }
    entry.texture_names.push_back(layer.texture_names);
  }
  if (winner != name && profiling::debug::trace_effects()) {
    str_pipe::str_log()->info("STR resolved via alias: {} -> {}", name, winner);
  }
  entry.file = std::move(*file);
  insert(std::string(name), std::move(entry));
  return true;
}

void StrEffectCache::insert(std::string name, StrEffectEntry entry) {
  entries_.insert_or_assign(std::move(name), std::move(entry));
}

void StrEffectCache::set_filtering(bool linear) {
  if (linear == filtering_) return;
  filtering_ = linear;
  entries_.clear();
}

std::vector<SpriteBatch> build_str_effect_batches(std::span<const StrEmitterInput> inputs,
                                                  const StrEffectCache& cache, const Camera& camera,
                                                  float width, float height, float size_factor) {
  std::vector<SpriteBatch> batches;
  if (inputs.empty() || cache.size() == 0) return batches;
  const float cot = std::cos(camera.fov / 2.0F) / std::sin(camera.fov / 2.0F);
  const Vec4 depth_row = camera.view_matrix().row(2);
  for (const auto& input : inputs) {
    const auto* entry = cache.get(input.name);
    if (entry == nullptr) continue;
    const auto [px, py, pz] = input.position;
    const auto projected = camera.world_to_screen_with_depth(px, py, pz, width, height);
    if (!projected) continue;
    // Distance in front of the eye: view space looks down -z.
    const float w = -(depth_row.x * px + depth_row.y * py + depth_row.z * pz + depth_row.w);

    const auto& file = entry->file;
    float f = static_cast<float>(file.frame_rate) * input.elapsed;
    const auto last = static_cast<float>(file.last_frame);
    if (file.last_frame != 0 && f >= last) {
      if (!input.loop) continue;
      f = std::fmod(f, last);
    }
    const float s =
        (w > 0.0F ? cot / w * height * 0.5F : 1.0F) * size_factor / str_pipe::kStrScaleDivisor;
    const float z = projected->ndc_depth - str_pipe::kStrDepthBias;
    const std::size_t layers = std::min(file.layers.size(), entry->textures.size());
    for (std::size_t l = 0; l < layers; ++l) {
      auto batch = str_pipe::layer_batch(file.layers[l], entry->textures[l], f,
                                         {projected->x, projected->y}, s, z);
      if (batch) batches.push_back(std::move(*batch));
    }
  }
  return batches;
}

}  // namespace kelvanor::renderer::effect
