#include <kelvanor/common/log.hpp>
#include <kelvanor/renderer/gr2_geometry.hpp>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>

namespace kelvanor::renderer::gr2_model {

namespace gr2 = formats::gr2::model;

namespace {

auto gr2_geometry_log() { return common::logger("kelvanor_renderer::gr2_model"); }

bool contains_emblem(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower.find("emblem") != std::string::npos;
}

// The texture a triangle group draws with, through the mesh's material
// bindings; 0 when any step of the way is missing.
std::size_t group_texture(const gr2::Gr2File& file, const gr2::Gr2Mesh& mesh,
                          const gr2::Gr2TriGroup& group) {
  const auto slot = static_cast<std::size_t>(std::max(group.material_index, 0));
  if (slot >= mesh.material_bindings.size()) return 0;
  const auto& material = mesh.material_bindings[slot];
  if (!material || *material >= file.materials.size()) return 0;
  return file.materials[*material].texture.value_or(0);
}

}  // namespace

std::optional<std::size_t> emblem_texture_index(const gr2::Gr2File& file) {
  for (std::size_t i = 0; i < file.textures.size(); ++i) {
    if (contains_emblem(file.textures[i].from_file_name)) return i;
  }
  return std::nullopt;
}

std::vector<Gr2TextureData> decode_textures(const gr2::Gr2File& file) {
  std::vector<Gr2TextureData> out;
  out.reserve(file.textures.size());
  for (const auto& texture : file.textures) {
    auto rgba = texture.to_rgba();
    if (rgba) {
      out.push_back({std::move(*rgba), static_cast<std::uint32_t>(texture.width),
                     static_cast<std::uint32_t>(texture.height)});
      continue;
    }
    gr2_geometry_log()->warn("gr2 texture {} decode failed: {}", texture.from_file_name,
                             rgba.error().to_string());
    out.push_back({{255, 255, 255, 255}, 1, 1});
  }
  return out;
}

std::optional<Gr2Geometry> build_gr2_geometry(const gr2::Gr2File& file, std::size_t model_index) {
  if (model_index >= file.models.size()) return std::nullopt;
  const auto& model = file.models[model_index];
  if (!model.skeleton || *model.skeleton >= file.skeletons.size()) return std::nullopt;
  const auto& skeleton = file.skeletons[*model.skeleton];
  if (skeleton.bones.size() > kMaxBones) {
    gr2_geometry_log()->warn(
        "gr2 model {} has {} bones; bones from {} on share the indices of the first", model.name,
        skeleton.bones.size(), kMaxBones);
  }

  // The vertex format holds one byte per bone index.
  std::unordered_map<std::string, std::uint8_t> bone_map;
  for (std::size_t i = 0; i < skeleton.bones.size(); ++i) {
    bone_map[skeleton.bones[i].name] = static_cast<std::uint8_t>(i);
  }
  const auto emblem = emblem_texture_index(file);

  Gr2Geometry out;
  std::map<std::size_t, std::vector<std::uint32_t>> by_texture;
  for (const std::size_t mesh_index : model.mesh_bindings) {
    if (mesh_index >= file.meshes.size()) return std::nullopt;
    const auto& mesh = file.meshes[mesh_index];
    if (!mesh.primary_vertex_data || *mesh.primary_vertex_data >= file.vertex_datas.size() ||
        !mesh.primary_topology || *mesh.primary_topology >= file.tri_topologies.size()) {
      continue;
    }
    const auto& vertices = file.vertex_datas[*mesh.primary_vertex_data].vertices;
    const auto& topology = file.tri_topologies[*mesh.primary_topology];

    std::vector<std::uint8_t> remap;
    remap.reserve(mesh.bone_bindings.size());
    for (const auto& name : mesh.bone_bindings) {
      const auto it = bone_map.find(name);
      remap.push_back(it == bone_map.end() ? 0 : it->second);
    }

    // A mesh that shows only the emblem is centred on x = 0, so that the
    // emblem picture sits in the middle of its slot.
    float offset = 0.0F;
    const bool emblem_only =
        emblem && !topology.groups.empty() &&
        std::all_of(topology.groups.begin(), topology.groups.end(),
                    [&](const auto& g) { return group_texture(file, mesh, g) == *emblem; });
    if (emblem_only && !vertices.empty()) {
      float low = std::numeric_limits<float>::infinity();
      float high = -std::numeric_limits<float>::infinity();
      for (const auto& v : vertices) {
        low = std::min(low, v.position[0]);
        high = std::max(high, v.position[0]);
      }
      offset = (low + high) / 2.0F;
    }

    const std::size_t base = out.vertices.size();
    if (vertices.size() > std::numeric_limits<std::uint32_t>::max() - base) {
      gr2_geometry_log()->warn("gr2 model {}: mesh {} has too many vertices; skipped", model.name,
                               mesh.name);
      continue;
    }
    for (const auto& v : vertices) {
      Gr2ModelVertex g{};
      g.position[0] = v.position[0] - offset;
      g.position[1] = v.position[1];
      g.position[2] = v.position[2];
      std::copy(v.normal.begin(), v.normal.end(), g.normal);
      std::copy(v.uv.begin(), v.uv.end(), g.tex_coord);
      const bool unweighted = std::all_of(v.bone_weights.begin(), v.bone_weights.end(),
                                          [](std::uint8_t w) { return w == 0; });
      for (int k = 0; k < 4; ++k) {
        g.bone_weights[k] = unweighted ? (k == 0 ? 255 : 0) : v.bone_weights[k];
        const std::uint8_t local = unweighted ? 0 : v.bone_indices[k];
        g.bone_indices[k] = local < remap.size() ? remap[local] : 0;
      }
      out.vertices.push_back(g);
    }

    for (const auto& group : topology.groups) {
      const auto first = static_cast<std::uint64_t>(std::max(group.tri_first, 0));
      const auto count = static_cast<std::uint64_t>(std::max(group.tri_count, 0));
      if (3 * first + 3 * count > topology.indices.size()) continue;
      const auto begin = topology.indices.begin() + static_cast<std::ptrdiff_t>(3 * first);
      const auto end = begin + static_cast<std::ptrdiff_t>(3 * count);
      // GL reads whatever lies past a vertex buffer's end, so an index past
      // this mesh's vertices drops its whole group.
      if (std::any_of(begin, end, [&](std::uint32_t i) { return i >= vertices.size(); })) {
        gr2_geometry_log()->warn(
            "gr2 model {}: a triangle group of mesh {} points past its {} vertices; skipped",
            model.name, mesh.name, vertices.size());
        continue;
      }
      auto& list = by_texture[group_texture(file, mesh, group)];
      for (auto it = begin; it != end; ++it) {
        list.push_back(*it + static_cast<std::uint32_t>(base));
      }
    }
  }
  if (out.vertices.empty()) return std::nullopt;

  for (auto& [texture, list] : by_texture) {
    out.batches.push_back({texture, static_cast<std::uint32_t>(out.indices.size()),
                           static_cast<std::uint32_t>(list.size())});
    out.indices.insert(out.indices.end(), list.begin(), list.end());
  }

  Vec3 low{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
           std::numeric_limits<float>::infinity()};
  Vec3 high = low * -1.0F;
  for (const auto& v : out.vertices) {
    low = {std::min(low.x, v.position[0]), std::min(low.y, v.position[1]),
           std::min(low.z, v.position[2])};
    high = {std::max(high.x, v.position[0]), std::max(high.y, v.position[1]),
            std::max(high.z, v.position[2])};
  }
  out.bounds_centre = (low + high) * 0.5F;
  out.bounds_size = high - low;
  out.bone_count = skeleton.bones.size();
  return out;
}

}  // namespace kelvanor::renderer::gr2_model
