// Reads a container's content into `Gr2File`: the nine root lists by field
// name, then every pointer between objects resolved into a list position.

#include <kelvanor/formats/gr2/model.hpp>

#include "gr2/content_reader.hpp"

#include <algorithm>
#include <unordered_map>

namespace kelvanor::formats::gr2::model {

namespace {

// Pointers kept while reading, resolved into indices at the end.
struct MaterialRefs {
  std::uint64_t texture = 0;
  std::vector<std::uint64_t> maps;
};

struct MeshRefs {
  std::uint64_t vertex_data = 0;
  std::uint64_t topology = 0;
  std::vector<std::uint64_t> materials;  // one per binding; 0 when it has none
};

struct ModelRefs {
  std::uint64_t skeleton = 0;
  std::vector<std::uint64_t> meshes;
};

using OffsetIndex = std::unordered_map<std::uint64_t, std::size_t>;

std::optional<std::size_t> lookup(const OffsetIndex& index, std::uint64_t offset) {
  if (offset == 0) return std::nullopt;
  const auto it = index.find(offset);
  if (it == index.end()) return std::nullopt;
  return it->second;
}

std::vector<std::uint64_t> non_zero(const std::vector<std::uint32_t>& refs) {
  std::vector<std::uint64_t> out;
  for (const auto ref : refs) {
    if (ref != 0) out.push_back(ref);
  }
  return out;
}

// A strict reference named `name` in each element of an object list.
FormatResult<std::vector<std::uint32_t>> reference_in_each(ContentReader& reader,
                                                           const Object& object,
                                                           std::string_view list_name,
                                                           std::string_view name) {
  return reader.object_list<std::uint32_t>(
      object, list_name, [&](const Object& entry) { return reader.strict_ref(entry, name); });
}

FormatResult<Gr2Texture> read_texture(ContentReader& reader, const Object& texture) {
  Gr2Texture out;
  const auto data = reader.data();
  auto& nav = reader.nav();

  // Only the first MIP level of the first image is kept.
  if (const auto images = texture.find("Images")) {
    GR2_TRY_ASSIGN(const auto image_list, reader.array_header(images->offset));
    if (image_list.count >= 1 && image_list.ref != 0) {
      GR2_TRY_ASSIGN(const auto image, nav.object(images->type_ref, image_list.ref));
      if (const auto mips = image.find("MIPLevels")) {
        GR2_TRY_ASSIGN(const auto mip_list, reader.array_header(mips->offset));
        if (mip_list.count >= 1 && mip_list.ref != 0) {
          GR2_TRY_ASSIGN(const auto mip, nav.object(mips->type_ref, mip_list.ref));
          if (const auto pixels = mip.find("Pixels")) {
            GR2_TRY_ASSIGN(const auto pixel_list, reader.array_header(pixels->offset));
            const auto count = static_cast<std::uint64_t>(std::max(pixel_list.count, 0));
            if (pixel_list.ref != 0 && in_range(data, pixel_list.ref, count)) {
              GR2_TRY(reader.charge(count, 1));
              const auto first = data.begin() + pixel_list.ref;
              out.pixels.assign(first, first + static_cast<std::ptrdiff_t>(count));
            }
          }
        }
      }
    }
  }

  // A pixel layout whose type cannot be read leaves the layout values at 0.
  if (const auto layout_field = texture.find("Layout")) {
    if (const auto layout = nav.object(layout_field->type_ref, layout_field->offset)) {
      out.bytes_per_pixel = reader.lenient_i32(*layout, "BytesPerPixel");
      if (const auto bits = layout->find("BitsForComponent")) {
        for (std::size_t i = 0; i < out.bits_for_component.size(); ++i) {
          out.bits_for_component[i] = u32_at(data, saturating_add(bits->offset, 4 * i)).value_or(0);
        }
      }
    }
  }

  out.from_file_name = reader.text(texture, "FromFileName");
  out.width = reader.lenient_i32(texture, "Width");
  out.height = reader.lenient_i32(texture, "Height");
  out.encoding = reader.lenient_i32(texture, "Encoding");
  out.subformat = reader.lenient_i32(texture, "SubFormat");
  return out;
}

FormatResult<Gr2Material> read_material(ContentReader& reader, const Object& material,
                                        MaterialRefs& refs) {
  Gr2Material out;
  refs.texture = reader.lenient_ref(material, "Texture");
  GR2_TRY_ASSIGN(const auto maps, reference_in_each(reader, material, "Maps", "Map"));
  refs.maps = non_zero(maps);
  out.name = reader.text(material, "Name");
  return out;
}

FormatResult<Gr2Bone> read_bone(ContentReader& reader, const Object& bone) {
  Gr2Bone out;
  GR2_TRY_ASSIGN(out.transform, reader.transform(bone, "Transform"));
  if (const auto inverse = bone.find("InverseWorldTransform")) {
    if (!in_range(reader.data(), inverse->offset, 64)) return eof();
    for (std::size_t i = 0; i < out.inverse_world_transform.size(); ++i) {
      out.inverse_world_transform[i] = *f32_at(reader.data(), inverse->offset + 4 * i);
    }
  }
  out.name = reader.text(bone, "Name");
  out.parent_index = reader.lenient_i32(bone, "ParentIndex");
  return out;
}

FormatResult<Gr2Skeleton> read_skeleton(ContentReader& reader, const Object& skeleton) {
  Gr2Skeleton out;
  GR2_TRY_ASSIGN(out.bones, reader.object_list<Gr2Bone>(skeleton, "Bones", [&](const Object& b) {
    return read_bone(reader, b);
  }));
  // The pose code takes a negative parent for the root; a bone naming itself
  // as its parent would otherwise hang from itself.
  for (std::size_t i = 0; i < out.bones.size(); ++i) {
    if (out.bones[i].parent_index >= 0 &&
        static_cast<std::size_t>(out.bones[i].parent_index) == i) {
      out.bones[i].parent_index = -1;
    }
  }
  out.name = reader.text(skeleton, "Name");
  return out;
}

FormatResult<Gr2VertexData> read_vertex_data(ContentReader& reader, const Object& vertex_data) {
  Gr2VertexData out;
  const auto data = reader.data();
  const auto field = vertex_data.find("Vertices");
  if (!field) return out;
  if (!in_range(data, field->offset, 12)) return eof();
  const std::uint64_t element_type = *u32_at(data, field->offset);
  const auto count = static_cast<std::int32_t>(*u32_at(data, field->offset + 4));
  const std::uint32_t ref = *u32_at(data, field->offset + 8);
  if (element_type == 0 || ref == 0) return out;

  GR2_TRY_ASSIGN(const auto stride, reader.nav().type_size(element_type));
  // Placed at offset 0, the fields give each component's offset in a vertex.
  GR2_TRY_ASSIGN(const auto layout, reader.nav().object(element_type, 0));
  const auto uv = layout.find("TextureCoordinates0");
  const auto position = layout.find("Position");
  const auto normal = layout.find("Normal");
  const auto weights = layout.find("BoneWeights");
  const auto indices = layout.find("BoneIndices");
  if (count < 1) return out;

  const auto n = static_cast<std::uint64_t>(count);
  GR2_TRY(reader.check_elements(n, ref, stride));
  GR2_TRY(reader.charge(n, sizeof(Gr2Vertex)));
  out.vertices.reserve(static_cast<std::size_t>(n));

  // The component kinds are not consulted: vectors are 32-bit floats, weights
  // and indices single bytes.
  const auto floats = [&](const std::optional<FieldRef>& component, std::uint64_t base,
                          auto& into) -> FormatResult<void> {
    if (!component) return {};
    const std::uint64_t at = saturating_add(base, component->offset);
    if (!in_range(data, at, 4 * into.size())) return eof();
    for (std::size_t i = 0; i < into.size(); ++i) into[i] = *f32_at(data, at + 4 * i);
    return {};
  };
  // Bytes at or past the end of the data read as 0.
  const auto bytes = [&](const std::optional<FieldRef>& component, std::uint64_t base,
                         std::array<std::uint8_t, 4>& into) {
    if (!component) return;
    const std::uint64_t at = saturating_add(base, component->offset);
    for (std::size_t i = 0; i < into.size(); ++i) {
      const std::uint64_t p = saturating_add(at, i);
      into[i] = p < data.size() ? data[static_cast<std::size_t>(p)] : 0;
    }
  };

  for (std::uint64_t k = 0; k < n; ++k) {
    const std::uint64_t base = ref + k * stride;
    Gr2Vertex v;
    GR2_TRY(floats(uv, base, v.uv));
    GR2_TRY(floats(position, base, v.position));
    GR2_TRY(floats(normal, base, v.normal));
    bytes(weights, base, v.bone_weights);
    bytes(indices, base, v.bone_indices);
    out.vertices.push_back(v);
  }
  return out;
}

// The values of a typed index array, each widened to 32 bits; `used` tells
// whether the array held any (a missing array, a count below 1 or a 0
// reference hold none).
template <typename Value>
FormatResult<bool> read_indices(ContentReader& reader, const Object& topology,
                                std::string_view name, std::vector<std::uint32_t>& out) {
  const auto field = topology.find(name);
  if (!field) return false;
  GR2_TRY_ASSIGN(const auto header, reader.array_header(field->offset));
  if (header.count < 1 || header.ref == 0) return false;
  const auto count = static_cast<std::uint64_t>(header.count);
  if (!in_range(reader.data(), header.ref, sizeof(Value) * count)) return eof();
  GR2_TRY(reader.charge(count, sizeof(std::uint32_t)));
  out.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t k = 0; k < count; ++k) {
    const std::uint64_t at = header.ref + sizeof(Value) * k;
    if constexpr (sizeof(Value) == 4) {
      out.push_back(*u32_at(reader.data(), at));
    } else {
      out.push_back(*u16_at(reader.data(), at));
    }
  }
  return true;
}

FormatResult<Gr2TriTopology> read_topology(ContentReader& reader, const Object& topology) {
  Gr2TriTopology out;
  GR2_TRY_ASSIGN(
      out.groups, reader.object_list<Gr2TriGroup>(topology, "Groups", [&](const Object& g) {
        return FormatResult<Gr2TriGroup>(Gr2TriGroup{reader.lenient_i32(g, "MaterialIndex"),
                                                     reader.lenient_i32(g, "TriFirst"),
                                                     reader.lenient_i32(g, "TriCount")});
      }));
  // The 16-bit list only stands in when the 32-bit one holds nothing.
  GR2_TRY_ASSIGN(const bool wide,
                 read_indices<std::uint32_t>(reader, topology, "Indices", out.indices));
  if (!wide) GR2_TRY(read_indices<std::uint16_t>(reader, topology, "Indices16", out.indices));
  return out;
}

FormatResult<Gr2Mesh> read_mesh(ContentReader& reader, const Object& mesh, MeshRefs& refs) {
  Gr2Mesh out;
  GR2_TRY_ASSIGN(const auto materials,
                 reference_in_each(reader, mesh, "MaterialBindings", "Material"));
  // Every binding keeps its slot, so the groups' material indices stay right.
  refs.materials.assign(materials.begin(), materials.end());
  GR2_TRY_ASSIGN(out.bone_bindings,
                 reader.object_list<std::string>(mesh, "BoneBindings", [&](const Object& b) {
                   return FormatResult<std::string>(reader.text(b, "BoneName"));
                 }));
  out.name = reader.text(mesh, "Name");
  refs.vertex_data = reader.lenient_ref(mesh, "PrimaryVertexData");
  refs.topology = reader.lenient_ref(mesh, "PrimaryTopology");
  return out;
}

FormatResult<Gr2Model> read_model(ContentReader& reader, const Object& model, ModelRefs& refs) {
  Gr2Model out;
  refs.skeleton = reader.lenient_ref(model, "Skeleton");
  GR2_TRY_ASSIGN(const auto meshes, reference_in_each(reader, model, "MeshBindings", "Mesh"));
  refs.meshes = non_zero(meshes);
  GR2_TRY_ASSIGN(out.initial_placement, reader.transform(model, "InitialPlacement"));
  out.name = reader.text(model, "Name");
  return out;
}

// Reads the root list `name`: one record per non-0 reference, whose offset
// goes to `offsets` so that the k-th record belongs to the k-th offset.
template <typename T, typename Read>
FormatResult<void> read_root_list(ContentReader& reader, const Object& root, std::string_view name,
                                  std::vector<T>& records, std::vector<std::uint64_t>& offsets,
                                  Read&& read) {
  const auto field = root.find(name);
  if (!field) return {};
  GR2_TRY_ASSIGN(const auto refs, reader.reference_list(*field));
  offsets = non_zero(refs);
  GR2_TRY(reader.charge(offsets.size(), sizeof(T)));
  records.reserve(offsets.size());
  for (const auto offset : offsets) {
    GR2_TRY_ASSIGN(const auto object, reader.nav().object(field->type_ref, offset));
    GR2_TRY_ASSIGN(auto record, read(object));
    records.push_back(std::move(record));
  }
  return {};
}

// The offset in the data of a reference given as sector and offset.
FormatResult<std::uint64_t> root_offset(const Gr2Container& container, std::uint32_t sector,
                                        std::uint32_t offset) {
  if (sector >= container.sector_offsets.size()) return eof();
  return saturating_add(container.sector_offsets[sector], offset);
}

void resolve_materials(std::vector<Gr2Material>& materials, const std::vector<MaterialRefs>& refs,
                       const OffsetIndex& texture_index, const OffsetIndex& material_index) {
  for (std::size_t i = 0; i < materials.size(); ++i) {
    materials[i].texture = lookup(texture_index, refs[i].texture);
  }
  // A material without a texture takes the texture of the first material it
  // maps that has one. Each pass sees only what earlier passes set, and four
  // passes are enough for the chains real files hold.
  for (int pass = 0; pass < 4; ++pass) {
    std::vector<std::optional<std::size_t>> snapshot;
    snapshot.reserve(materials.size());
    for (const auto& m : materials) snapshot.push_back(m.texture);
    bool gained = false;
    for (std::size_t i = 0; i < materials.size(); ++i) {
      if (materials[i].texture) continue;
      for (const auto map : refs[i].maps) {
        const auto mapped = lookup(material_index, map);
        if (mapped && snapshot[*mapped]) {
          materials[i].texture = snapshot[*mapped];
          gained = true;
          break;
        }
      }
    }
    if (!gained) break;
  }
}

}  // namespace

FormatResult<Gr2File> parse_content(const Gr2Container& container,
                                    std::uint64_t max_content_bytes) {
  Nav nav(container.data);
  ContentReader reader(nav, max_content_bytes);
  GR2_TRY_ASSIGN(const auto type,
                 root_offset(container, container.type_sector, container.type_offset));
  GR2_TRY_ASSIGN(const auto root_object,
                 root_offset(container, container.root_sector, container.root_offset));
  GR2_TRY_ASSIGN(const auto root, nav.object(type, root_object));

  Gr2File file;
  std::vector<std::uint64_t> texture_offsets, material_offsets, skeleton_offsets,
      vertex_data_offsets, topology_offsets, mesh_offsets, model_offsets, track_group_offsets,
      animation_offsets;
  std::vector<MaterialRefs> material_refs;
  std::vector<MeshRefs> mesh_refs;
  std::vector<ModelRefs> model_refs;
  std::vector<std::vector<std::uint64_t>> animation_groups;

  GR2_TRY(read_root_list(reader, root, "Textures", file.textures, texture_offsets,
                         [&](const Object& o) { return read_texture(reader, o); }));
  GR2_TRY(read_root_list(
      reader, root, "Materials", file.materials, material_offsets,
      [&](const Object& o) { return read_material(reader, o, material_refs.emplace_back()); }));
  GR2_TRY(read_root_list(reader, root, "Skeletons", file.skeletons, skeleton_offsets,
                         [&](const Object& o) { return read_skeleton(reader, o); }));
  GR2_TRY(read_root_list(reader, root, "VertexDatas", file.vertex_datas, vertex_data_offsets,
                         [&](const Object& o) { return read_vertex_data(reader, o); }));
  GR2_TRY(read_root_list(reader, root, "TriTopologies", file.tri_topologies, topology_offsets,
                         [&](const Object& o) { return read_topology(reader, o); }));
  GR2_TRY(read_root_list(reader, root, "Meshes", file.meshes, mesh_offsets, [&](const Object& o) {
    return read_mesh(reader, o, mesh_refs.emplace_back());
  }));
  GR2_TRY(read_root_list(reader, root, "Models", file.models, model_offsets, [&](const Object& o) {
    return read_model(reader, o, model_refs.emplace_back());
  }));
  GR2_TRY(read_root_list(reader, root, "TrackGroups", file.track_groups, track_group_offsets,
                         [&](const Object& o) { return read_track_group(reader, o); }));
  GR2_TRY(read_root_list(
      reader, root, "Animations", file.animations, animation_offsets,
      [&](const Object& o) { return read_animation(reader, o, animation_groups.emplace_back()); }));
  // A text that passed the cap came back empty; the parse fails all the same.
  if (reader.over_budget()) {
    return tl::make_unexpected(FormatError::decompression_failed("gr2: content too large"));
  }

  const auto textures = offset_index(texture_offsets);
  const auto materials = offset_index(material_offsets);
  const auto skeletons = offset_index(skeleton_offsets);
  const auto vertex_datas = offset_index(vertex_data_offsets);
  const auto topologies = offset_index(topology_offsets);
  const auto meshes = offset_index(mesh_offsets);
  const auto track_groups = offset_index(track_group_offsets);

  resolve_materials(file.materials, material_refs, textures, materials);
  for (std::size_t i = 0; i < file.meshes.size(); ++i) {
    auto& mesh = file.meshes[i];
    const auto& refs = mesh_refs[i];
    mesh.primary_vertex_data = lookup(vertex_datas, refs.vertex_data);
    mesh.primary_topology = lookup(topologies, refs.topology);
    mesh.material_bindings.reserve(refs.materials.size());
    for (const auto material : refs.materials) {
      mesh.material_bindings.push_back(lookup(materials, material));
    }
  }
  for (std::size_t i = 0; i < file.models.size(); ++i) {
    auto& model = file.models[i];
    model.skeleton = lookup(skeletons, model_refs[i].skeleton);
    for (const auto mesh : model_refs[i].meshes) {
      if (const auto index = lookup(meshes, mesh)) model.mesh_bindings.push_back(*index);
    }
  }
  for (std::size_t i = 0; i < file.animations.size(); ++i) {
    for (const auto group : animation_groups[i]) {
      if (const auto index = lookup(track_groups, group)) {
        file.animations[i].track_groups.push_back(*index);
      }
    }
  }
  return file;
}

FormatResult<Gr2File> Gr2File::parse(const Gr2Container& container) {
  return parse_content(container, kMaxContentBytes);
}

}  // namespace kelvanor::formats::gr2::model
