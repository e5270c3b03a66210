// Writers of the map files for tests: the ground (GND), the world (RSW) and
// the altitude (GAT) files, laid out byte by byte from plain layout records
// of their own, so that a reader's mistakes cannot mirror into them.
// Test-only.
#pragma once

#include <kelvanor/test_support/fixture_writer.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kelvanor::test_support::map_files {

// ---- Ground (GND)

struct GndSurfaceLayout {
  std::array<float, 4> u{};
  std::array<float, 4> v{};
  std::int16_t texture_id = 0;
  std::int16_t lightmap_id = 0;
  std::array<std::uint8_t, 4> color{};  // blue, green, red, alpha
};

struct GndCellLayout {
  std::array<float, 4> heights{};
  std::int32_t top = -1;
  std::int32_t front = -1;
  std::int32_t right = -1;
};

// Lightmap records are written as given (texel sizes and raw bytes), cells
// in the wide (28-byte) or the narrow (22-byte) form.
struct GndLayout {
  std::uint8_t major = 1;
  std::uint8_t minor = 7;
  std::int32_t width = 0;
  std::int32_t height = 0;
  float zoom = 10;
  std::vector<std::string> textures;
  std::int32_t name_length = 80;
  std::int32_t lightmap_count = 0;
  std::int32_t lightmap_width = 8;
  std::int32_t lightmap_height = 8;
  std::vector<std::uint8_t> lightmap_bytes;
  std::vector<GndSurfaceLayout> surfaces;
  std::vector<GndCellLayout> cells;
  bool wide_cells = true;
};

inline FixtureWriter write_gnd_header(const GndLayout& g, std::int32_t texture_count) {
  FixtureWriter w;
  w.text("GRGN").u8(g.major).u8(g.minor).i32(g.width).i32(g.height).f32(g.zoom);
  w.i32(texture_count).i32(g.name_length);
  return w;
}

inline std::vector<std::uint8_t> write_gnd(const GndLayout& g) {
  auto w = write_gnd_header(g, static_cast<std::int32_t>(g.textures.size()));
  // A damaged (negative) length still gets names of a plausible size.
  const auto field = static_cast<std::size_t>(g.name_length < 0 ? 80 : g.name_length);
  for (const auto& t : g.textures) w.fixed_text(t, field);
  w.i32(g.lightmap_count).i32(g.lightmap_width).i32(g.lightmap_height).i32(0x5A5A5A5A);
  w.bytes(g.lightmap_bytes);
  w.i32(static_cast<std::int32_t>(g.surfaces.size()));
  for (const auto& s : g.surfaces) {
    for (float u : s.u) w.f32(u);
    for (float v : s.v) w.f32(v);
    w.i16(s.texture_id).i16(s.lightmap_id);
    for (auto c : s.color) w.u8(c);
  }
  for (const auto& c : g.cells) {
    for (float h : c.heights) w.f32(h);
    if (g.wide_cells) {
      w.i32(c.top).i32(c.front).i32(c.right);
    } else {
      w.i16(static_cast<std::int16_t>(c.top))
          .i16(static_cast<std::int16_t>(c.front))
          .i16(static_cast<std::int16_t>(c.right));
    }
  }
  return w.take();
}

// ---- Altitude (GAT)

struct GatCellLayout {
  std::array<float, 4> heights{};
  std::uint32_t type = 0;
};

inline FixtureWriter write_gat_header(std::int32_t width, std::int32_t height,
                                      std::uint8_t major = 1, std::uint8_t minor = 2) {
  FixtureWriter w;
  w.text("GRAT").u8(major).u8(minor).i32(width).i32(height);
  return w;
}

inline void write_gat_cell(FixtureWriter& w, const GatCellLayout& cell) {
  for (float h : cell.heights) w.f32(h);
  w.u32(cell.type);
}

// ---- World (RSW)

using Xyz = std::array<float, 3>;

struct RswModelLayout {
  // Written from 1.3 on: name, animation type and speed, block type.
  struct Details {
    std::string name;
    std::int32_t animation_type = 0;
    float animation_speed = 0;
    std::int32_t block_type = 0;
  };
  std::optional<Details> details;
  std::string file_name;
  std::string node_name;
  Xyz position{};
  Xyz rotation{};
  Xyz scale{};
};

struct RswLightLayout {
  std::string name;
  Xyz position{};
  Xyz color{};
  float range = 0;
};

struct RswSoundLayout {
  std::string name;
  std::string file_name;
  Xyz position{};
  float volume = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  float range = 0;
  std::optional<float> cycle;  // written from 2.0 on
};

struct RswEffectLayout {
  std::string name;
  Xyz position{};
  std::uint32_t effect_id = 0;
  float emit_speed = 0;
  std::array<float, 4> parameters{};
};

using RswObjectLayout =
    std::variant<RswModelLayout, RswLightLayout, RswSoundLayout, RswEffectLayout>;

// Exactly the optional parts that are set are written: which a version
// carries is the test's business.
struct RswLayout {
  std::uint8_t major = 2;
  std::uint8_t minor = 1;
  std::optional<std::int32_t> build;
  bool skipped_byte = false;
  std::string ini = "map.ini";
  std::string gnd = "map.gnd";
  std::string third = "map.gat";
  std::optional<std::string> fourth;
  std::optional<float> water_level;
  struct Waves {
    std::int32_t type = 0;
    float height = 0;
    float speed = 0;
    float pitch = 0;
  };
  std::optional<Waves> waves;
  std::optional<std::int32_t> water_animation;
  struct Light {
    std::int32_t longitude = 0;
    std::int32_t latitude = 0;
    Xyz diffuse{};
    Xyz ambient{};
  };
  std::optional<Light> light;
  std::optional<float> opacity;
  std::optional<std::array<std::int32_t, 4>> ground;  // top, bottom, left, right
  bool model_extra_byte = false;
  std::vector<RswObjectLayout> objects;
  std::size_t trailing = 0;  // bytes of 0x77 after the objects
};

struct WrittenRsw {
  std::vector<std::uint8_t> bytes;
  std::size_t count_at = 0;  // where the object count lies
};

// A world layout of the default version (2.1) with every header part that
// version carries, at neutral values: a white sun at (0, 0), no water waves.
inline RswLayout full_rsw_layout() {
  RswLayout l;
  l.fourth = "map.src";
  l.water_level = 0;
  l.waves = RswLayout::Waves{-1, 0, 0, 0};
  l.water_animation = 3;
  l.light = RswLayout::Light{0, 0, {1, 1, 1}, {0.3f, 0.3f, 0.3f}};
  l.opacity = 1;
  l.ground = std::array<std::int32_t, 4>{0, 0, 0, 0};
  return l;
}

inline void write_xyz(FixtureWriter& w, const Xyz& v) { w.f32(v[0]).f32(v[1]).f32(v[2]); }

// One model record without its type; `extra_byte` is the byte some 2.6
// builds put before the file name.
inline void write_rsw_model(FixtureWriter& w, const RswModelLayout& m, bool extra_byte) {
  if (m.details) {
    w.fixed_text(m.details->name, 40)
        .i32(m.details->animation_type)
        .f32(m.details->animation_speed)
        .i32(m.details->block_type);
  }
  if (extra_byte) w.u8(0xAB);
  w.fixed_text(m.file_name, 80).fixed_text(m.node_name, 80);
  write_xyz(w, m.position);
  write_xyz(w, m.rotation);
  write_xyz(w, m.scale);
}

inline WrittenRsw write_rsw(const RswLayout& l) {
  FixtureWriter w;
  w.text("GRSW").u8(l.major).u8(l.minor);
  if (l.build) w.i32(*l.build);
  if (l.skipped_byte) w.u8(0xCD);
  w.fixed_text(l.ini, 40).fixed_text(l.gnd, 40).fixed_text(l.third, 40);
  if (l.fourth) w.fixed_text(*l.fourth, 40);
  if (l.water_level) w.f32(*l.water_level);
  if (l.waves) w.i32(l.waves->type).f32(l.waves->height).f32(l.waves->speed).f32(l.waves->pitch);
  if (l.water_animation) w.i32(*l.water_animation);
  if (l.light) {
    w.i32(l.light->longitude).i32(l.light->latitude);
    write_xyz(w, l.light->diffuse);
    write_xyz(w, l.light->ambient);
  }
  if (l.opacity) w.f32(*l.opacity);
  if (l.ground) {
    for (auto v : *l.ground) w.i32(v);
  }
  const std::size_t count_at = w.size();
  w.u32(static_cast<std::uint32_t>(l.objects.size()));
  for (const auto& object : l.objects) {
    if (const auto* m = std::get_if<RswModelLayout>(&object)) {
      w.i32(1);
      write_rsw_model(w, *m, l.model_extra_byte);
    } else if (const auto* li = std::get_if<RswLightLayout>(&object)) {
      w.i32(2).fixed_text(li->name, 80);
      write_xyz(w, li->position);
      write_xyz(w, li->color);
      w.f32(li->range);
    } else if (const auto* s = std::get_if<RswSoundLayout>(&object)) {
      w.i32(3).fixed_text(s->name, 80).fixed_text(s->file_name, 80);
      write_xyz(w, s->position);
      w.f32(s->volume).u32(s->width).u32(s->height).f32(s->range);
      if (s->cycle) w.f32(*s->cycle);
    } else if (const auto* e = std::get_if<RswEffectLayout>(&object)) {
      w.i32(4).fixed_text(e->name, 80);
      write_xyz(w, e->position);
      w.u32(e->effect_id).f32(e->emit_speed);
      for (float p : e->parameters) w.f32(p);
    }
  }
  w.fill(0x77, l.trailing);
  return {w.take(), count_at};
}

}  // namespace kelvanor::test_support::map_files
