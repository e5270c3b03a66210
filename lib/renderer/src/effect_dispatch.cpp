#include <kelvanor/common/log.hpp>
#include <kelvanor/effects/asset_lists.hpp>
#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/device.hpp>
#include <kelvanor/renderer/effect_dispatch.hpp>
#include <kelvanor/renderer/texture_cache.hpp>

#include "effect/primitive_renderers.hpp"
#include "gpu_upload.hpp"
#include "index_guard.hpp"
#include "stable_merge_sort.hpp"

#include <cstring>
#include <utility>

namespace kelvanor::renderer {
namespace {

auto effect_dispatch_log() { return common::logger("kelvanor_renderer::effect_dispatch"); }

// Start capacities of the shared buffers: 4096 vertices and 8192 indices.
constexpr std::size_t kVertexCapacity = 4096;
constexpr std::size_t kIndexCapacity = 8192;

// The overlay sprite pipeline slot of each bucket for billboards: on top
// where the bucket turns the depth test off; the last bucket blends alpha.
constexpr std::array<std::size_t, kBlendBucketCount> kBillboardSlots{0, 4, 2, 5, 0};

// Nearer-last order of two records; ties and NaN depths fall to the order
// numbers. Not a strict weak order with NaN, hence the own merge sort.
bool draws_before(const DrawRecord& a, const DrawRecord& b) {
  if (a.view_z < b.view_z) return true;
  if (b.view_z < a.view_z) return false;
  return a.order < b.order;
}

}  // namespace

float view_z(const Camera& camera, Vec3 point) {
  const auto row = camera.view_matrix().row(2);
  return row.x * point.x + row.y * point.y + row.z * point.z + row.w;
}

std::array<std::vector<std::uint32_t>, kBlendBucketCount> partition_and_sort(
    std::span<const DrawRecord> records) {
  std::array<std::vector<std::uint32_t>, kBlendBucketCount> buckets;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto bucket = flush_index(records[i].bucket);
    // A bucket outside the five is drawn last rather than lost.
    buckets[std::min(bucket, kBlendBucketCount - 1)].push_back(static_cast<std::uint32_t>(i));
  }
  for (auto& bucket : buckets) {
    stable_merge_sort(bucket, [records](std::uint32_t a, std::uint32_t b) {
      return draws_before(records[a], records[b]);
    });
  }
  return buckets;
}

const gpu::BindGroup* lookup_effect_texture(const TextureCache& textures, std::string_view name) {
  if (name.empty()) return nullptr;
  std::size_t start = 0;
  while (true) {
    const auto end = name.find('|', start);
    const auto alternative = name.substr(start, end == std::string_view::npos ? end : end - start);
    if (const auto* found = textures.get(alternative)) return found;
    if (const auto* found = textures.get(effects::effect_texture_path(alternative))) return found;
    if (end == std::string_view::npos) return nullptr;
    start = end + 1;
  }
}

DrawRecord& DrawRecordList::add() {
  if (size_ == records_.size()) {
    ++size_;
    return records_.emplace_back();
  }
  auto& record = records_[size_++];
  record.vertices.clear();
  record.indices.clear();
  record.view_z = 0.0F;
  record.order = 0;
  record.bucket = BlendBucket::AlphaDepth;
  record.kind = 0;
  return record;
}

void DrawRecordList::drop_last() {
  if (size_ == 0) return;
  records_[--size_].texture = {};
}

void DrawRecordList::append(std::vector<DrawRecord>&& more) {
  for (auto& record : more) {
    auto& into = add();
    into = std::move(record);
  }
}

void DrawRecordList::clear() {
  for (std::size_t i = 0; i < size_; ++i) records_[i].texture = {};
  size_ = 0;
}

void pack_records(std::span<const DrawRecord> records, PackedRecords& packed) {
  packed.vertices.clear();
  packed.indices.clear();
  packed.ranges.clear();
  std::size_t vertex_total = 0;
  std::size_t index_total = 0;
  for (const auto& record : records) {
    vertex_total += record.vertices.size();
    index_total += record.indices.size();
  }
  packed.vertices.reserve(vertex_total);
  packed.indices.reserve(index_total);
  packed.ranges.reserve(records.size());
  for (const auto& record : records) {
    PackedRecords::Range range{static_cast<std::uint32_t>(packed.indices.size()), 0};
    if (indices_within(record.indices, record.vertices.size())) {
      const auto base = static_cast<std::uint32_t>(packed.vertices.size());
      packed.vertices.insert(packed.vertices.end(), record.vertices.begin(), record.vertices.end());
      for (const auto index : record.indices) packed.indices.push_back(base + index);
      range.index_count = static_cast<std::uint32_t>(record.indices.size());
    }
    packed.ranges.push_back(range);
  }
}

void build_effect_records(const effects::EffectDrawList& list, const Camera& camera,
                          const TextureCache& textures, const gpu::BindGroup& white,
                          const EffectPrimitiveRegistry& registry, float width, float height,
                          DrawRecordList& out) {
  out.clear();
  const TextureLookup lookup = [&textures](std::string_view name) {
    return lookup_effect_texture(textures, name);
  };
  out.append(
      effect::primitives::prepare_billboard_records(list, camera, width, height, white, lookup));
  for (const auto& [kind, renderer] : registry.iter()) {
    renderer->prepare(list, camera, white, lookup, out);
  }
}

EffectDispatcher::EffectDispatcher(RenderDevice& /*device*/)
    : vertices_(std::make_shared<gpu::Buffer>("effect_dispatch_vertices",
                                              kVertexCapacity * sizeof(SpriteVertex))),
      indices_(std::make_shared<gpu::Buffer>("effect_dispatch_indices",
                                             kIndexCapacity * sizeof(std::uint32_t))),
      vertex_capacity_(kVertexCapacity),
      index_capacity_(kIndexCapacity) {}

void EffectDispatcher::dispatch(std::span<const DrawRecord> records,
                                const gpu::CommandEncoder& encoder, gpu::View color,
                                gpu::View depth, const gpu::BindGroup& globals,
                                const SpriteRenderer& overlay_sprites,
                                const EffectPrimitiveRegistry& registry) {
  if (records.empty()) return;
  const auto sorted = partition_and_sort(records);
  pack_records(records, packed_);
  const auto& packed = packed_;
  if (packed.vertices.empty() || packed.indices.empty()) return;

  struct Span {
    const gpu::BindGroup* texture;
    std::uint32_t first_index;
    std::uint32_t index_count;
    std::uint8_t kind;
    std::size_t bucket;
  };
  std::vector<Span> spans;
  spans.reserve(records.size());
  for (std::size_t bucket = 0; bucket < kBlendBucketCount; ++bucket) {
    for (const auto index : sorted[bucket]) {
      const auto& range = packed.ranges[index];
      if (range.index_count == 0) continue;
      spans.push_back({&records[index].texture, range.first_index, range.index_count,
                       records[index].kind, bucket});
    }
  }

  // The upload is issued after any earlier pass's draws, and GL keeps that
  // order, so one buffer serves the behind and the front dispatch alike.
  const auto vertex_needed = grown(vertex_capacity_, packed.vertices.size());
  if (vertex_needed != vertex_capacity_) {
    vertex_capacity_ = vertex_needed;
    vertices_ = std::make_shared<gpu::Buffer>("effect_dispatch_vertices",
                                              vertex_capacity_ * sizeof(SpriteVertex));
  }
  vertices_->write(0, bytes_of(packed.vertices));
  const auto index_needed = grown(index_capacity_, packed.indices.size());
  if (index_needed != index_capacity_) {
    index_capacity_ = index_needed;
    indices_ = std::make_shared<gpu::Buffer>("effect_dispatch_indices",
                                             index_capacity_ * sizeof(std::uint32_t));
  }
  indices_->write(0, bytes_of(packed.indices));

  auto pass = encoder.begin_render_pass(
      {"effect_unified", {color, std::nullopt}, gpu::DepthAttachment{depth, std::nullopt}});

  const gpu::BindGroup* group0 = nullptr;
  const gpu::Pipeline* pipeline = nullptr;
  std::optional<std::pair<std::uint8_t, std::size_t>> current;
  for (const auto& span : spans) {
    if (!current || current->first != span.kind || current->second != span.bucket) {
      current = {span.kind, span.bucket};
      if (span.kind == kBillboardKind) {
        pipeline = overlay_sprites.pipeline(kBillboardSlots[span.bucket]);
      } else if (const auto* renderer = registry.renderer(span.kind)) {
        // Null when it failed to build, which was logged then.
        pipeline = renderer->pipeline(static_cast<BlendBucket>(span.bucket));
      } else {
        pipeline = nullptr;
        effect_dispatch_log()->error(
            "No primitive renderer registered for kind {}; its draws are skipped",
            static_cast<int>(span.kind));
      }
      if (pipeline != nullptr) {
        // GL keeps the buffers with each pipeline's vertex array.
        pass.set_pipeline(*pipeline);
        pass.set_vertex_buffer(*vertices_);
        pass.set_index_buffer(*indices_);
      }
    }
    if (pipeline == nullptr) continue;
    const auto* wanted = span.kind == kBillboardKind ? &overlay_sprites.uniform_group() : &globals;
    if (group0 != wanted) {
      pass.set_bind_group(0, *wanted);
      group0 = wanted;
    }
    pass.set_bind_group(1, *span.texture);
    pass.draw_indexed(span.first_index, span.index_count);
  }
}

}  // namespace kelvanor::renderer
