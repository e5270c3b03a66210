// Baking static models on the CPU: the map's model objects placed in world
// space, every node of every static instance turned into world-space
// vertices with corner normals, grouped into one batch per texture, and
// flattened into one vertex and one index list. The GPU side is
// `ModelRenderer` (model.hpp).
//
// Pure except for reading model files from the archive and logging: any
// thread. Failure: an unreadable or unparsable model file is logged once
// and every object naming it is left out. A face index outside its node's
// lists is logged once per file and costs only that face (a vertex) or
// falls back (a texture coordinate or a texture): the bake copies every
// corner it emits into lists of its own, so no index ever reaches past a
// GPU buffer.
#pragma once

#include <kelvanor/formats/gnd.hpp>
#include <kelvanor/formats/grf.hpp>
#include <kelvanor/formats/rsm.hpp>
#include <kelvanor/formats/rsw.hpp>
#include <kelvanor/renderer/math.hpp>
#include <kelvanor/renderer/model_transform.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelvanor::renderer {

// The "model" pipeline's vertex: 44 bytes.
struct ModelVertex {
  float position[3];
  float normal[3];
  float tex_coord[2];
  float alpha;
  float lit_scale;
  float unlit;
};
static_assert(sizeof(ModelVertex) == 44);

struct ModelInstance {
  Mat4 placement;
  float alpha = 1.0F;
  std::int32_t animation_type = 0;
  float animation_speed = 2.0F;
};

namespace model {
// One texture's run of indices (the ground has its own batches).
struct DrawBatch {
  std::string texture_key;
  std::uint32_t first_index = 0;
  std::uint32_t index_count = 0;

  friend bool operator==(const DrawBatch&, const DrawBatch&) = default;
};

}  // namespace model

// Texture key → vertices and local indices, kept in the order keys first
// appear so that batches come out in a fixed order.
template <typename Vertex>
class BasicBatchMap {
 public:
  struct Entry {
    std::string key;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
  };
  Entry& entry(const std::string& key) {
    const auto [it, inserted] = index_.try_emplace(key, entries_.size());
    if (inserted) entries_.push_back({key, {}, {}});
    return entries_[it->second];
  }
  [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};
using BatchMap = BasicBatchMap<ModelVertex>;

namespace model {
// The entries one after another: one batch per key, local indices offset
// by the vertices before them.
template <typename Vertex>
void flatten_batches(const BasicBatchMap<Vertex>& batches, std::vector<Vertex>& vertices,
                     std::vector<std::uint32_t>& indices, std::vector<DrawBatch>& out) {
  for (const auto& entry : batches.entries()) {
    out.push_back({entry.key, static_cast<std::uint32_t>(indices.size()),
                   static_cast<std::uint32_t>(entry.indices.size())});
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), entry.vertices.begin(), entry.vertices.end());
    for (const auto index : entry.indices) indices.push_back(index + base);
  }
}
}  // namespace model

struct BakedModels {
  std::vector<ModelVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<model::DrawBatch> batches;
};

// A path's instances in the order the path first appears in the world file.
struct InstanceList {
  std::string path;
  std::shared_ptr<const formats::rsm::RsmFile> model;
  std::vector<ModelInstance> instances;
};

struct RswInstances {
  std::size_t model_objects = 0;
  std::vector<InstanceList> static_instances;
  std::vector<InstanceList> animated_instances;
};

namespace model {

// The archive path of a model texture.
[[nodiscard]] std::string texture_key(std::string_view texture_name);

// The first face index that points outside the node's vertices, texture
// coordinates or textures (or a node texture id outside the model's
// textures), described for the log; none when every index is in range.
[[nodiscard]] std::optional<std::string> find_bad_index(const formats::rsm::RsmFile& model);

// Reads, parses and places every model object of the world file; each
// distinct path is read once. Instances whose object animates and whose
// model has a moving track go to the animated list.
[[nodiscard]] RswInstances load_rsw_instances(const formats::rsw::RswFile& rsw,
                                              const formats::gnd::GndFile& gnd,
                                              const formats::GrfArchive& archive);

// Three normals per face: the face normal × `sign`, or with `smooth` the
// normalised sum per (smoothing group, vertex id); (0, 0, 0) where there is
// no usable normal.
[[nodiscard]] std::vector<Vec3> corner_normals(const std::vector<formats::rsm::RsmFace>& faces,
                                               const std::vector<Vec3>& positions, float sign,
                                               bool smooth);

// What a corner takes from its texture vertex: the coordinates, and the
// light factor (0.5 where the stored colour is not 0); (0, 0) and 1.0 when
// the face names no texture vertex of the node.
struct CornerTexture {
  float u = 0.0F;
  float v = 0.0F;
  float lit_scale = 1.0F;
};
// A face as both bakes (static and animated) draw it: the archive path of
// the texture it names (the model's or the node's own list, by the file's
// version; "data/texture/" alone when it names none), its three vertex ids
// and what each corner takes from its texture vertex.
struct FaceCorners {
  std::string texture_key;
  std::array<std::uint16_t, 3> vertex_ids{};
  std::array<CornerTexture, 3> textures{};
};
// None when a vertex id lies outside the node's vertices: that face alone
// is left out, the rest of the model is drawn.
[[nodiscard]] std::optional<FaceCorners> face_corners(const formats::rsm::RsmNode& node,
                                                      const formats::rsm::RsmFile& model,
                                                      const formats::rsm::RsmFace& face);
// The determinant of the upper-left 3 × 3.
[[nodiscard]] float determinant3(const Mat4& m);

// One node of one placed instance into the batch map.
void compile_node(const formats::rsm::RsmNode& node, const formats::rsm::RsmFile& model,
                  const Mat4& node_matrix, const ModelBounds& bounds, const Mat4& placement,
                  bool single_node, float alpha, BatchMap& batches);

// Every node of every instance of one model.
void compile_instances(const formats::rsm::RsmFile& model,
                       const std::vector<ModelInstance>& instances, BatchMap& batches);

[[nodiscard]] BakedModels flatten_texture_batches(const BatchMap& batches);

// The placement of a standalone model: Translation(position) × uniform scale.
[[nodiscard]] ModelInstance standalone_instance(const formats::rsm::RsmFile& model, Vec3 position,
                                                float scale);

}  // namespace model

}  // namespace kelvanor::renderer
