// A pass's sprites written in place: one vertex array and its runs.
#include <kelvanor/renderer/sprite.hpp>

#include "index_guard.hpp"

#include <algorithm>

namespace kelvanor::renderer {
namespace sprite_list {
namespace {

// Whether the indices are those of quads over their vertices, in order.
bool quad_indices(std::span<const std::uint32_t> indices, std::size_t vertex_count) {
  static constexpr std::array<std::uint32_t, 6> kQuad{0, 1, 2, 0, 2, 3};
  if (vertex_count == 0 || vertex_count % 4 != 0 || indices.size() != vertex_count / 4 * 6) {
    return false;
  }
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] != kQuad[i % 6] + static_cast<std::uint32_t>(i / 6 * 4)) return false;
  }
  return true;
}

}  // namespace
}  // namespace sprite_list

void SpriteList::clear() {
  vertices.clear();
  runs.clear();
  indices.clear();
}

std::span<SpriteVertex, 4> SpriteList::add_clip(const LayerClip& clip,
                                                const SpriteTextures& textures) {
  return add_clip(
      clip, clip.image < textures.bind_groups.size() ? &textures.bind_groups[clip.image] : nullptr);
}

std::span<SpriteVertex, 4> SpriteList::add_clip(const LayerClip& clip,
                                                const gpu::BindGroup* texture, bool additive) {
  const auto first = static_cast<std::uint32_t>(vertices.size());
  runs.push_back({first, 4, 0, 0, texture, additive, false});
  vertices.insert(vertices.end(), clip.vertices.begin(), clip.vertices.end());
  return std::span<SpriteVertex, 4>(vertices.data() + first, 4);
}

void SpriteList::append(const SpriteBatch& batch) {
  if (batch.indices.empty() || !indices_within(batch.indices, batch.vertices.size())) return;
  SpriteRun run;
  run.first_vertex = static_cast<std::uint32_t>(vertices.size());
  run.vertex_count = static_cast<std::uint32_t>(batch.vertices.size());
  run.texture = batch.texture;
  run.additive = batch.additive;
  run.on_top = batch.on_top;
  if (!sprite_list::quad_indices(batch.indices, batch.vertices.size())) {
    run.first_index = static_cast<std::uint32_t>(indices.size());
    run.index_count = static_cast<std::uint32_t>(batch.indices.size());
    for (const auto index : batch.indices) indices.push_back(index + run.first_vertex);
  }
  vertices.insert(vertices.end(), batch.vertices.begin(), batch.vertices.end());
  runs.push_back(run);
}

std::span<SpriteVertex> SpriteList::vertices_from(std::size_t first_run) {
  if (first_run >= runs.size()) return {};
  return std::span(vertices).subspan(runs[first_run].first_vertex);
}

std::span<SpriteRun> SpriteList::runs_from(std::size_t first_run) {
  return std::span(runs).subspan(std::min(first_run, runs.size()));
}

void KeptRuns::keep(const SpriteList& list, std::size_t first_run) {
  runs.clear();
  vertices.clear();
  held = false;
  if (first_run > list.runs.size()) return;
  const auto from = list.runs.begin() + static_cast<std::ptrdiff_t>(first_run);
  const std::uint32_t base = from == list.runs.end()
                                 ? static_cast<std::uint32_t>(list.vertices.size())
                                 : from->first_vertex;
  std::uint32_t next = base;
  for (auto it = from; it != list.runs.end(); ++it) {
    if (!it->quads() || it->first_vertex != next) return;
    next += it->vertex_count;
    auto run = *it;
    run.first_vertex -= base;
    runs.push_back(run);
  }
  if (next != list.vertices.size()) return;
  vertices.assign(list.vertices.begin() + base, list.vertices.end());
  held = true;
}

void KeptRuns::append_to(SpriteList& list) const {
  const auto base = static_cast<std::uint32_t>(list.vertices.size());
  for (auto run : runs) {
    run.first_vertex += base;
    list.runs.push_back(run);
  }
  list.vertices.insert(list.vertices.end(), vertices.begin(), vertices.end());
}

std::vector<SpriteBatch> batches_of(const SpriteList& list) {
  std::vector<SpriteBatch> out;
  out.reserve(list.runs.size());
  for (const auto& run : list.runs) {
    SpriteBatch batch;
    const auto first = list.vertices.begin() + run.first_vertex;
    batch.vertices.assign(first, first + run.vertex_count);
    if (run.quads()) {
      for (std::uint32_t q = 0; q < run.vertex_count / 4; ++q) {
        for (const std::uint32_t i : {0U, 1U, 2U, 0U, 2U, 3U}) batch.indices.push_back(q * 4 + i);
      }
    } else {
      const auto from = list.indices.begin() + run.first_index;
      for (auto it = from; it != from + run.index_count; ++it) {
        batch.indices.push_back(*it - run.first_vertex);
      }
    }
    batch.texture = run.texture;
    batch.additive = run.additive;
    batch.on_top = run.on_top;
    out.push_back(std::move(batch));
  }
  return out;
}

}  // namespace kelvanor::renderer
