#include <kelvanor/common/log.hpp>
#include <kelvanor/renderer/model_bake.hpp>

#include <fmt/format.h>
#include <cmath>
#include <map>
#include <utility>

namespace kelvanor::renderer {

namespace rsm = formats::rsm;

namespace {

auto model_bake_log() { return common::logger("kelvanor_renderer::model"); }

Vec3 to_render_vec3(formats::Vec3 v) { return {v.x, v.y, v.z}; }

bool has_node_textures(const rsm::RsmFile& model) {
  return model.version_major > 2 || (model.version_major == 2 && model.version_minor >= 3);
}

// Rotations about one axis, angles in degrees.
Mat4 rotation_z(float degrees) {
  const float c = std::cos(degrees * 0.017453292F);
  const float s = std::sin(degrees * 0.017453292F);
  return Mat4::from_columns({c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1});
}
Mat4 rotation_x(float degrees) {
  const float c = std::cos(degrees * 0.017453292F);
  const float s = std::sin(degrees * 0.017453292F);
  return Mat4::from_columns({1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1});
}
Mat4 rotation_y(float degrees) {
  const float c = std::cos(degrees * 0.017453292F);
  const float s = std::sin(degrees * 0.017453292F);
  return Mat4::from_columns({c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1});
}

float model_alpha(const rsm::RsmFile& model) {
  return model.alpha ? static_cast<float>(*model.alpha) / 255.0F : 1.0F;
}

}  // namespace

namespace model {

std::string texture_key(std::string_view texture_name) {
  return fmt::format("data/texture/{}", texture_name);
}

float determinant3(const Mat4& m) {
  return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
         m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
         m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

namespace {

CornerTexture corner_texture(const rsm::RsmNode& node, const rsm::RsmFace& face, std::size_t k) {
  const auto t = face.texture_vertex_ids[k];
  if (t >= node.texture_vertices.size()) return {};
  const auto& record = node.texture_vertices[t];
  return {record.u, record.v, record.color != 0 ? 0.5F : 1.0F};
}

std::string face_texture_key(const rsm::RsmNode& node, const rsm::RsmFile& model,
                             const rsm::RsmFace& face) {
  std::string name;
  if (has_node_textures(model)) {
    if (face.texture_id < node.texture_names.size()) name = node.texture_names[face.texture_id];
  } else {
    const std::int32_t idx =
        face.texture_id < node.texture_ids.size() ? node.texture_ids[face.texture_id] : 0;
    if (idx >= 0 && static_cast<std::size_t>(idx) < model.textures.size()) {
      name = model.textures[static_cast<std::size_t>(idx)];
    }
  }
  return texture_key(name);
}

}  // namespace

std::optional<FaceCorners> face_corners(const rsm::RsmNode& node, const rsm::RsmFile& model,
                                        const rsm::RsmFace& face) {
  for (const auto id : face.vertex_ids) {
    if (id >= node.vertices.size()) return std::nullopt;
  }
  FaceCorners out;
  out.texture_key = face_texture_key(node, model, face);
  out.vertex_ids = face.vertex_ids;
  for (std::size_t k = 0; k < 3; ++k) out.textures.at(k) = corner_texture(node, face, k);
  return out;
}

std::optional<std::string> find_bad_index(const rsm::RsmFile& model) {
  const bool own_textures = has_node_textures(model);
  for (std::size_t n = 0; n < model.nodes.size(); ++n) {
    const auto& node = model.nodes[n];
    if (!own_textures) {
      for (const std::int32_t id : node.texture_ids) {
        if (id < 0 || static_cast<std::size_t>(id) >= model.textures.size()) {
          return fmt::format("node {} names texture {} of {}", n, id, model.textures.size());
        }
      }
    }
    const std::size_t texture_count =
        own_textures ? node.texture_names.size() : node.texture_ids.size();
    for (std::size_t f = 0; f < node.faces.size(); ++f) {
      const auto& face = node.faces[f];
      for (const auto id : face.vertex_ids) {
        if (id >= node.vertices.size()) {
          return fmt::format("face {} of node {} names vertex {} of {}", f, n, id,
                             node.vertices.size());
        }
      }
      for (const auto id : face.texture_vertex_ids) {
        if (id >= node.texture_vertices.size()) {
          return fmt::format("face {} of node {} names texture coordinate {} of {}", f, n, id,
                             node.texture_vertices.size());
        }
      }
      if (face.texture_id >= texture_count) {
        return fmt::format("face {} of node {} names texture {} of {}", f, n, face.texture_id,
                           texture_count);
      }
    }
  }
  return std::nullopt;
}

RswInstances load_rsw_instances(const formats::rsw::RswFile& rsw, const formats::gnd::GndFile& gnd,
                                const formats::GrfArchive& archive) {
  RswInstances out;
  const float s = gnd.zoom / 10.0F;
  const float cx = static_cast<float>(gnd.width) * gnd.zoom * 0.5F;
  const float cz = static_cast<float>(gnd.height) * gnd.zoom * 0.5F;
  std::map<std::string, std::shared_ptr<const rsm::RsmFile>> parsed;
  std::unordered_map<std::string, std::size_t> static_at;
  std::unordered_map<std::string, std::size_t> animated_at;

  for (const auto& object : rsw.objects) {
    const auto* placed = std::get_if<formats::rsw::RswModel>(&object);
    if (placed == nullptr) continue;
    ++out.model_objects;
    std::string path = "data\\model\\" + placed->model_file_name;
    auto found = parsed.find(path);
    if (found == parsed.end()) {
      std::shared_ptr<const rsm::RsmFile> model;
      auto bytes = archive.read_file(path);
      if (!bytes) {
        model_bake_log()->warn("Failed to read RSM {}: {}", path, bytes.error().to_string());
      } else if (auto file = rsm::RsmFile::parse(*bytes); !file) {
        model_bake_log()->warn("Failed to parse RSM {}: {}", path, file.error().to_string());
      } else {
        if (auto bad = find_bad_index(*file)) {
          // Only what the index names is lost (see face_corners).
          model_bake_log()->warn("RSM {} is damaged ({}); drawn without what it lacks", path, *bad);
        }
        model = std::make_shared<const rsm::RsmFile>(std::move(*file));
      }
      found = parsed.emplace(path, std::move(model)).first;
    }
    const auto& model = found->second;
    if (!model) continue;

    const Vec3 p = to_render_vec3(placed->position);
    const Vec3 r = to_render_vec3(placed->rotation);
    const Vec3 k = to_render_vec3(placed->scale);
    ModelInstance instance;
    instance.placement = translation({p.x * s + cx, p.y * s, p.z * s + cz}) * rotation_z(r.z) *
                         rotation_x(r.x) * rotation_y(r.y) * scaling({k.x * s, k.y * s, k.z * s});
    instance.alpha = model_alpha(*model);
    instance.animation_type = placed->animation_type.value_or(0);
    instance.animation_speed = placed->animation_speed.value_or(2.0F);

    const bool animated = placed->animation_type && *placed->animation_type != 0 &&
                          rsm_anim::model_has_moving_track(*model);
    auto& lists = animated ? out.animated_instances : out.static_instances;
    auto& at = animated ? animated_at : static_at;
    const auto [slot, inserted] = at.try_emplace(path, lists.size());
    if (inserted) lists.push_back({path, model, {}});
    lists[slot->second].instances.push_back(instance);
  }
  return out;
}

std::vector<Vec3> corner_normals(const std::vector<rsm::RsmFace>& faces,
                                 const std::vector<Vec3>& positions, float sign, bool smooth) {
  std::vector<Vec3> face_normals;
  face_normals.reserve(faces.size());
  for (const auto& face : faces) {
    const auto& ids = face.vertex_ids;
    if (ids[0] >= positions.size() || ids[1] >= positions.size() || ids[2] >= positions.size()) {
      face_normals.push_back({});
      continue;
    }
    const Vec3 p0 = positions[ids[0]];
    face_normals.push_back(
        normalize_or_zero(cross(positions[ids[1]] - p0, positions[ids[2]] - p0)) * sign);
  }

  std::vector<Vec3> out;
  out.reserve(faces.size() * 3);
  if (!smooth) {
    for (const Vec3 n : face_normals) out.insert(out.end(), {n, n, n});
    return out;
  }
  std::map<std::pair<std::int32_t, std::uint16_t>, Vec3> sums;
  for (std::size_t f = 0; f < faces.size(); ++f) {
    for (const auto id : faces[f].vertex_ids) {
      Vec3& sum = sums[{faces[f].smooth_group, id}];
      sum = sum + face_normals[f];
    }
  }
  for (const auto& face : faces) {
    for (const auto id : face.vertex_ids) {
      out.push_back(normalize_or_zero(sums[{face.smooth_group, id}]));
    }
  }
  return out;
}

void compile_node(const rsm::RsmNode& node, const rsm::RsmFile& model, const Mat4& node_matrix,
                  const ModelBounds& bounds, const Mat4& placement, bool single_node, float alpha,
                  BatchMap& batches) {
  // Centre x and z on the origin and put the bottom (largest y: y grows
  // downward) at y = 0.
  const Mat4 centred =
      translation({-bounds.centre.x, -bounds.max.y, -bounds.centre.z}) * node_matrix;
  const Mat4 full = placement * centred * node_post_matrix(node, single_node);
  const float sign = determinant3(full) < 0.0F ? -1.0F : 1.0F;

  std::vector<Vec3> positions;
  positions.reserve(node.vertices.size());
  for (const auto& v : node.vertices) {
    const Vec4 p = full * Vec4{v.x, v.y, v.z, 1.0F};
    positions.push_back({p.x, p.y, p.z});
  }
  const auto normals = corner_normals(node.faces, positions, sign, model.shade_type == 2);
  const float unlit = model.shade_type == 0 ? 1.0F : 0.0F;

  for (std::size_t j = 0; j < node.faces.size(); ++j) {
    const auto corners = face_corners(node, model, node.faces[j]);
    if (!corners) continue;
    auto& batch = batches.entry(corners->texture_key);
    const auto base = static_cast<std::uint32_t>(batch.vertices.size());
    for (std::size_t k = 0; k < 3; ++k) {
      const Vec3 p = positions[corners->vertex_ids.at(k)];
      const Vec3 n = normals[3 * j + k];
      const auto& t = corners->textures.at(k);
      batch.vertices.push_back(
          ModelVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.u, t.v}, alpha, t.lit_scale, unlit});
    }
    batch.indices.insert(batch.indices.end(), {base, base + 1, base + 2});
  }
}

void compile_instances(const rsm::RsmFile& model, const std::vector<ModelInstance>& instances,
                       BatchMap& batches) {
  if (model.nodes.empty()) return;
  const ModelBounds bounds = calc_bounding_box(model);
  const bool single = model.nodes.size() == 1;
  for (const auto& instance : instances) {
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
      compile_node(model.nodes[i], model, bounds.node_matrices[i], bounds, instance.placement,
                   single, instance.alpha, batches);
    }
  }
}

BakedModels flatten_texture_batches(const BatchMap& batches) {
  BakedModels out;
  flatten_batches(batches, out.vertices, out.indices, out.batches);
  return out;
}

ModelInstance standalone_instance(const rsm::RsmFile& model, Vec3 position, float scale) {
  return {translation(position) * scaling({scale, scale, scale}), model_alpha(model), 0, 2.0F};
}

}  // namespace model

}  // namespace kelvanor::renderer
